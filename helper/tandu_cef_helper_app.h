#pragma once

#include <memory>

#include "platform/browser/app.h"

namespace TanduRodado::CEFBrowser {

class CTanduCEFRenderProcessHandler;

// The helper program's app: every browser sub-process it runs gets the
// bridge's render-process handler.
//   return CRendererProcess::ExecuteProcess(args, std::make_shared<CTanduCEFHelperApp>(), nullptr);
class CTanduCEFHelperApp : public platform::browser::CApp {
 public:
  CTanduCEFHelperApp();

  std::shared_ptr<platform::browser::CRenderProcessHandler> GetRenderProcessHandler() override;

 private:
  std::shared_ptr<CTanduCEFRenderProcessHandler> m_renderProcessHandler;
};

}  // namespace TanduRodado::CEFBrowser
