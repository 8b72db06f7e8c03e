#pragma once

#include <memory>

namespace platform::browser {

class CBrowser;
class CFrame;
class CRequest;
class CResponse;

// Sees the main resource's response of each load: its status and header
// lines, where the Set-Cookie lines are the cookies the response stored in
// the engine's form (the engine hands responses on without them); true asks
// for the request to be restarted (the layer never restarts). UI thread.
class CResourceRequestHandler {
 public:
  virtual ~CResourceRequestHandler() = default;

  virtual bool OnResourceResponse(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&,
                                  const std::shared_ptr<CRequest>&, const std::shared_ptr<CResponse>&) {
    return false;
  }
};

}  // namespace platform::browser
