#pragma once

#include <memory>

#include "platform/browser/browser_records.h"

namespace platform::browser {

class CApp;

// The sub-process entry of the stand-in, called first thing by the helper
// program's main. Without a "--type" switch this is the browser process
// and -1 comes back at once. A renderer ("--type=renderer" with
// "--tnd-ipc-fd=N") serves its browser over the socket until it is told to
// close or quit (exit code 0), loses the socket (3), or is given bad
// arguments (2), a first frame that is not a hello (4) or a frame the
// browser may not send (5). Other process types have nothing to do and end
// with 0.
class CRendererProcess {
 public:
  static constexpr int kExitDone = 0;
  static constexpr int kExitBadArguments = 2;
  static constexpr int kExitConnectionLost = 3;
  static constexpr int kExitBadHello = 4;
  static constexpr int kExitBadFrame = 5;

  static int ExecuteProcess(const SMainArgs& args, const std::shared_ptr<CApp>& app, void* sandboxInfo);
};

}  // namespace platform::browser
