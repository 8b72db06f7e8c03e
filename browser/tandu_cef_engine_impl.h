#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "browser/cef_engine_settings.h"
#include "browser/tandu_cef_engine.h"
#include "browser/tandu_cef_engine_listener.h"
#include "platform/browser/browser_process_handler.h"

namespace TanduRodado::CEFBrowser {
class CTanduCEFBrowserClientImpl;
}

namespace TanduRodado::CEFEngine {

// The browser engine over the browser framework: initialised once with the
// owner's settings, stepped once per frame, one windowless browser and
// client per web view, shut down at the end. The engine keeps each client
// until its browser has closed. It lives until Shutdown returns (the
// framework's app holds it), so the owner keeps a plain pointer. Main thread.
class CTanduCEFEngineImpl : public ITanduCEFEngine,
                            public platform::browser::CBrowserProcessHandler,
                            public std::enable_shared_from_this<CTanduCEFEngineImpl> {
 public:
  // How long Shutdown waits for browsers to close before it forces them.
  static constexpr int64_t kShutdownLimitMs = 5000;

  explicit CTanduCEFEngineImpl(ITanduCEFEngineListener* listener) : m_listener(listener) {}

  void DoMessageLoopWork() override;
  // Steps until every client has closed, for at most kShutdownLimitMs; then
  // closes the rest by force, waits for them a bounded time more, and shuts
  // the framework down, which ends and reaps every renderer.
  void Shutdown() override;
  void CreateBrowser(const SCEFBrowserParams& params, const TTndString<char>& url,
                     CEFBrowser::ITanduCEFBrowserListener* listener, std::weak_ptr<void> listenerOwner = {}) override;

  void OnContextInitialized() override;

  // Set by TndCreateCEFEngine: the engine's own reference, dropped at Shutdown.
  void KeepAliveUntilShutdown(std::shared_ptr<CTanduCEFEngineImpl> self) { m_self = std::move(self); }
  size_t GetClientCount() const { return m_clients.size(); }

 private:
  // Steps until no client is left or the time is up; true when none is left.
  bool PumpUntilClosed(int64_t limitMs);

  std::vector<std::shared_ptr<CEFBrowser::CTanduCEFBrowserClientImpl>> m_clients;
  ITanduCEFEngineListener* m_listener;
  std::shared_ptr<CTanduCEFEngineImpl> m_self;
};

// Initialises the browser framework with the settings and returns the
// engine; the framework's own success is not reported (the listener then
// never hears OnEngineReady). Called once, on the main thread.
ITanduCEFEngine* TndCreateCEFEngine(const SCEFEngineSettings& settings, ITanduCEFEngineListener* listener);

}  // namespace TanduRodado::CEFEngine
