#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "app/lobby/in_app_web_browser_game_module.h"
#include "foundation/string.h"
#include "tndpokerlib/in_app_web_browser_service.h"
#include "tndpokerlib/poker_lib_service.h"

namespace libvint {
class CEventListener;
class CGameModulesManager;
class CLangLocalizer;
class IEvent;
class IWindow;
}  // namespace libvint

// What the in-app browser service takes from the client; empty members fall
// back to the engine's manager, main window and texts, and 21 windows.
struct SInAppWebBrowserServiceContext {
  std::function<libvint::CGameModulesManager*()> modules;
  std::function<int32_t()> maxAppWindows;
  std::function<libvint::IWindow*()> mainWindow;
  std::function<libvint::CLangLocalizer*()> texts;
  // Given to every module the service's factory makes.
  SInAppWebBrowserModuleContext module;
};

// The container's in-app browser service: it registers the browser module's
// factory and owns the life of the one browser window (at most one module;
// a second link reuses it). Kept by the service container; runs on the
// main window's message thread and the main thread; its mutex guards the
// module id.
class CInAppWebBrowserService : public tndpokerlib::ITndPokerLibService,
                                public tndpokerlib::ITndInAppWebBrowserService {
 public:
  static constexpr int32_t kDefaultMaxAppWindows = 21;
  static constexpr const char* kMaxWindowsTextId = "commom.notification.maxAppWindowsReached";

  explicit CInAppWebBrowserService(SInAppWebBrowserServiceContext context);
  ~CInAppWebBrowserService() override;

  // 108993 (without sender) starts, 108992 stops; always -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Registers the module factory; false without a game modules manager.
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override { Stop(); }
  bool Start() override { return true; }
  // Closes the browser window.
  bool Stop() override;
  // Reuses the running module, else makes one unless the window limit is
  // reached (a message box on the main window then says so). False when no
  // page was shown.
  bool OpenInAppBrowser(const TTndString<char>& url, const TTndString<char>& title) override;
  void CloseBrowser();
  int64_t GetModuleId();

 private:
  void OnGameDestroyed(libvint::IEvent* event);
  bool ShowInModule(int64_t id, const TTndString<char>& url, const TTndString<char>& title);
  void ShowWindowLimitBox(int32_t maximum);
  libvint::CGameModulesManager* Modules() const;

  SInAppWebBrowserServiceContext m_context;
  std::mutex m_mutex;
  int64_t m_moduleId = 0;
  std::shared_ptr<libvint::CEventListener> m_destroyListener;
};

// The context of the running client: the container's window limit, the
// engine's parts, the device kind, the jurisdiction service and the
// container's user activity.
SInAppWebBrowserServiceContext TalmirMakeInAppWebBrowserContext();
