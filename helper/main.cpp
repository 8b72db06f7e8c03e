#include <memory>

#include "helper/tandu_cef_helper_app.h"
#include "platform/browser/renderer_process.h"
#include "platform/system.h"

// The browser's sub-process program: whatever the browser starts it as, the
// framework's sub-process entry runs it, and its result is the exit code.
int main(int argc, char** argv) {
  platform::system::IgnoreBrokenPipes();
  const platform::browser::SMainArgs args{argc, argv};
  return platform::browser::CRendererProcess::ExecuteProcess(
      args, std::make_shared<TanduRodado::CEFBrowser::CTanduCEFHelperApp>(), nullptr);
}
