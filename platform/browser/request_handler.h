#pragma once

#include <memory>
#include <string>

namespace platform::browser {

class CBrowser;
class CFrame;
class CRequest;
class CResourceRequestHandler;

// Asked before every navigation of every frame, redirects included (true
// cancels it, ending the load with error -3), and for the handler of each
// request's responses. OnBeforeBrowse runs on the UI thread,
// GetResourceRequestHandler on the IO thread.
class CRequestHandler {
 public:
  virtual ~CRequestHandler() = default;

  virtual bool OnBeforeBrowse(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&,
                              const std::shared_ptr<CRequest>&, bool, bool) {
    return false;
  }
  virtual std::shared_ptr<CResourceRequestHandler> GetResourceRequestHandler(const std::shared_ptr<CBrowser>&,
                                                                             const std::shared_ptr<CFrame>&,
                                                                             const std::shared_ptr<CRequest>&, bool,
                                                                             bool, const std::string&, bool&) {
    return nullptr;
  }
  // The renderer of the browser ended without being asked to.
  virtual void OnRenderProcessTerminated(const std::shared_ptr<CBrowser>&) {}
};

}  // namespace platform::browser
