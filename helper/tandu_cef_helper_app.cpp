#include "helper/tandu_cef_helper_app.h"

#include "helper/tandu_cef_render_process_handler.h"

namespace TanduRodado::CEFBrowser {

CTanduCEFHelperApp::CTanduCEFHelperApp() : m_renderProcessHandler(std::make_shared<CTanduCEFRenderProcessHandler>()) {}

std::shared_ptr<platform::browser::CRenderProcessHandler> CTanduCEFHelperApp::GetRenderProcessHandler() {
  return m_renderProcessHandler;
}

}  // namespace TanduRodado::CEFBrowser
