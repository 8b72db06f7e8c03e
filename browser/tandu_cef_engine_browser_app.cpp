#include "browser/tandu_cef_engine_browser_app.h"

#include "browser/tandu_cef_engine_impl.h"
#include "platform/browser/command_line.h"

namespace TanduRodado::CEFEngine {

void CTanduCEFEngineBrowserApp::OnBeforeCommandLineProcessing(const std::string& processType,
                                                              platform::browser::CCommandLine& commandLine) {
  if (processType.empty()) {
    commandLine.AppendSwitch("use-mock-keychain");
  }
}

std::shared_ptr<platform::browser::CBrowserProcessHandler> CTanduCEFEngineBrowserApp::GetBrowserProcessHandler() {
  return m_engine;
}

}  // namespace TanduRodado::CEFEngine
