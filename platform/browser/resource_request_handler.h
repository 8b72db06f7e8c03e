#pragma once

#include <memory>

namespace platform::browser {

class CBrowser;
class CFrame;
class CRequest;
class CResponse;

// Sees each response of a request before the browser uses it; true asks for
// the request to be restarted (the stand-in never restarts). IO thread.
class CResourceRequestHandler {
 public:
  virtual ~CResourceRequestHandler() = default;

  virtual bool OnResourceResponse(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&,
                                  const std::shared_ptr<CRequest>&, const std::shared_ptr<CResponse>&) {
    return false;
  }
};

}  // namespace platform::browser
