#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/cef_browser_params.h"
#include "browser/tandu_cef_engine_listener.h"
#include "tests/browser/recording_listener.h"

namespace TanduRodado::CEFEngine {
class CTanduCEFEngineImpl;
}

namespace platform::browser {
class CBrowser;
}

class CTestHttpServer;

// The folder of the built web-process extension (the helper's page bridge).
std::string WebExtensionDirectory();
std::string UrlEncode(const std::string& text);
// The URL at which the server serves the HTML text; another host than the
// loopback address makes the page of another origin.
std::string HtmlPageUrl(const CTestHttpServer& server, const std::string& html, const std::string& host = "127.0.0.1");
// A test page of the browser's test data.
std::string ReadTestPage(const std::string& name);
// A loopback port nothing listens on.
uint16_t ClosedLoopbackPort();
// True when the process has ended and been reaped (no zombie is left).
bool IsReaped(int pid);
// Waits until the process ended and was reaped; false when it still runs at
// the limit.
bool WaitUntilReaped(int pid, int timeoutMs = 10000);
// The web engine's web processes of this program that still run.
std::vector<int> WebProcesses();
// Waits until no web process of this program runs.
bool WaitUntilNoWebProcess(int timeoutMs = 10000);

// The real browser engine on the web engine with the built web-process
// extension, as the web view service would make it, stepped by the test on
// its own thread.
class CEngineHarness : public TanduRodado::CEFEngine::ITanduCEFEngineListener {
 public:
  explicit CEngineHarness(const std::string& webExtensionDirectory = WebExtensionDirectory(),
                          int32_t persistSessionCookies = 0);
  ~CEngineHarness() override;

  void OnEngineReady() override { m_ready = true; }
  bool IsReady() const { return m_ready; }
  TanduRodado::CEFEngine::CTanduCEFEngineImpl* Engine() const { return m_engine; }

  // A browser of width x height for the listener; false when no browser
  // announced itself within the time limit.
  bool OpenBrowser(CRecordingListener& listener, const std::string& url, int32_t width = 64, int32_t height = 48,
                   bool contextMenuEnabled = false, bool transparent = false);
  // Steps the engine until `done` holds, waiting for work between steps.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000);
  // The layer's browser of the listener's client (the last one made).
  std::shared_ptr<platform::browser::CBrowser> LastBrowser() const;
  // Thread violations counted since the harness was made.
  int NewThreadViolations() const;
  // Closes every open browser (as their views would) and shuts the engine down.
  void Shutdown();
  // Shuts the engine down with the browsers still open.
  void ShutdownLeavingBrowsersOpen();

 private:
  TanduRodado::CEFEngine::CTanduCEFEngineImpl* m_engine = nullptr;
  bool m_ready = false;
  int m_violationsAtStart = 0;
};
