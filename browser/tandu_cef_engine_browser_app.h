#pragma once

#include <memory>

#include "platform/browser/app.h"

namespace TanduRodado::CEFEngine {

class CTanduCEFEngineImpl;

// The browser process's app: holds the engine, which is its browser-process
// handler, and adds "use-mock-keychain" to the browser process's command
// line. No custom schemes, no resource bundle, no render-process handler.
class CTanduCEFEngineBrowserApp : public platform::browser::CApp {
 public:
  explicit CTanduCEFEngineBrowserApp(std::shared_ptr<CTanduCEFEngineImpl> engine) : m_engine(std::move(engine)) {}

  void OnBeforeCommandLineProcessing(const std::string& processType,
                                     platform::browser::CCommandLine& commandLine) override;
  std::shared_ptr<platform::browser::CBrowserProcessHandler> GetBrowserProcessHandler() override;

 private:
  std::shared_ptr<CTanduCEFEngineImpl> m_engine;
};

}  // namespace TanduRodado::CEFEngine
