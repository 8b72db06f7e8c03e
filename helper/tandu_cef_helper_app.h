#pragma once

#include <memory>

#include "platform/browser/app.h"

namespace TanduRodado::CEFBrowser {

class CTanduCEFRenderProcessHandler;

// The helper's app in the web engine's web processes: every page there gets
// the bridge's render-process handler. Made once per web process by the
// extension's entry, on the web process's main thread.
class CTanduCEFHelperApp : public platform::browser::CApp {
 public:
  CTanduCEFHelperApp();

  std::shared_ptr<platform::browser::CRenderProcessHandler> GetRenderProcessHandler() override;

 private:
  std::shared_ptr<CTanduCEFRenderProcessHandler> m_renderProcessHandler;
};

}  // namespace TanduRodado::CEFBrowser
