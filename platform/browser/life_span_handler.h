#pragma once

#include <memory>
#include <string>

namespace platform::browser {

class CBrowser;
class CFrame;

// Told when the browser exists and when it is gone, and asked about popups
// (true from OnBeforePopup cancels it). UI thread.
class CLifeSpanHandler {
 public:
  virtual ~CLifeSpanHandler() = default;

  virtual bool OnBeforePopup(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&, int, const std::string&,
                             const std::string&, bool) {
    return false;
  }
  virtual void OnAfterCreated(const std::shared_ptr<CBrowser>&) {}
  virtual bool DoClose(const std::shared_ptr<CBrowser>&) { return false; }
  virtual void OnBeforeClose(const std::shared_ptr<CBrowser>&) {}
};

}  // namespace platform::browser
