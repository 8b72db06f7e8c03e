#pragma once

namespace tndpokerlib {

// An object the web view service calls once per pass of its frame pump,
// on the main thread.
class ITanduWebViewServiceEngineView {
 public:
  virtual ~ITanduWebViewServiceEngineView() = default;
  virtual void OnEngineFrame() = 0;
};

}  // namespace tndpokerlib
