#pragma once

#include <memory>
#include <string>

#include "platform/browser/browser_records.h"

namespace platform::browser {

class CBrowser;
class CFrame;

// Told about loads, in this order for a main-frame document: loading state
// on, load start, load end (or load error instead of start and end), loading
// state off. Sub-frames get start and end or error only. UI thread.
class CLoadHandler {
 public:
  virtual ~CLoadHandler() = default;

  virtual void OnLoadingStateChange(const std::shared_ptr<CBrowser>&, bool, bool, bool) {}
  virtual void OnLoadStart(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&, ETransitionType) {}
  virtual void OnLoadEnd(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&, int) {}
  virtual void OnLoadError(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&, int, const std::string&,
                           const std::string&) {}
};

}  // namespace platform::browser
