#include "platform/browser/renderer_process.h"

#include <fcntl.h>

#include <cstdlib>

#include "platform/browser/app.h"
#include "platform/browser/command_line.h"
#include "platform/browser/renderer_main.h"

namespace platform::browser {

namespace {

// The descriptor of "--tnd-ipc-fd": digits only, above the standard three,
// and open; -1 otherwise.
int IpcDescriptor(const CCommandLine& commandLine) {
  const std::string text = commandLine.GetSwitchValue("tnd-ipc-fd");
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  const int fd = std::atoi(text.c_str());
  return fd >= 3 && ::fcntl(fd, F_GETFD) != -1 ? fd : -1;
}

}  // namespace

int CRendererProcess::ExecuteProcess(const SMainArgs& args, const std::shared_ptr<CApp>& app, void*) {
  CCommandLine commandLine(args.argc, args.argv);
  const std::string type = commandLine.GetSwitchValue("type");
  if (type.empty()) {
    return -1;
  }
  if (app) {
    app->OnBeforeCommandLineProcessing(type, commandLine);
  }
  if (type != "renderer") {
    return kExitDone;
  }
  const int fd = IpcDescriptor(commandLine);
  if (fd < 0) {
    return kExitBadArguments;
  }
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  const auto main = std::make_shared<CRendererMain>(fd, app ? app->GetRenderProcessHandler() : nullptr);
  return main->Run();
}

}  // namespace platform::browser
