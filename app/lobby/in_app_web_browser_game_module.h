#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/lobby/iin_app_web_browser_game_module.h"
#include "foundation/variant.h"
#include "foundation/string.h"
#include "libvint/core/igame_module.h"

class COperatorWebUIView;

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CEventListener;
class CGameModulesManager;
class IEvent;
class IWindow;
}  // namespace libvint

namespace tndpokerlib {
class ITndPokerJurisdictionService;
}

// What the in-app browser module takes from the client; every member may be
// empty (no service, no creator: the engine's, no clock: the steady one).
struct SInAppWebBrowserModuleContext {
  using TClock = std::function<std::chrono::steady_clock::time_point()>;
  // 1 is the desktop, whose native window carries the title.
  int32_t deviceKind = 1;
  std::function<libvint::CGameModulesManager*()> modules;
  std::function<tndpokerlib::ITndPokerJurisdictionService*()> jurisdiction;
  std::function<void()> markUserActivity;
  libvint::CDisplayObjectsCreator* creator = nullptr;
  TClock now;
  // Empty: the device kind's definition file.
  TTndString<char> definitionPath;
};

// The game module "talmirInAppWebBrowser": its own native window, built from
// its definition, hosting one operator web page. Made and owned by the game
// modules manager for the in-app browser service; Initialize and Load run on
// the caller's thread, OnMessage on the window's message thread; its mutex
// (recursive) guards its state, the stage lock its display objects.
class CInAppWebBrowserGameModule : public libvint::IGameModule, public IInAppWebBrowserGameModule {
 public:
  static constexpr const char* kModuleName = "talmirInAppWebBrowser";
  static constexpr const char* kSelfInterfaceId = "TND_40604c01-2523-408e-b8d8-9a3498e8c7f0_VRK";
  static constexpr const char* kDesktopDefinition = "app:/assets/browser/inAppBrowser-Desktop.rdf.bin";
  static constexpr const char* kMobileDefinition = "app:/assets/browser/inAppBrowser-Mobile.rdf.bin";
  static constexpr uint32_t kMouseDownMessage = 513;
  // A page that has not closed within this time of its exit question is
  // closed by the next request.
  static constexpr std::chrono::seconds kExitAnswerTime{5};

  explicit CInAppWebBrowserGameModule(SInAppWebBrowserModuleContext context);
  ~CInAppWebBrowserGameModule() override;

  // `params` points at the module's id (an int64_t) or is null.
  bool Initialize(libvint::IStage* stage, void* params) override;
  bool Load(const TLoadedCallback& onLoaded, void* argument) override;
  bool ConfirmExit() override;
  void ShowGameModuleStages(bool show) override { SetActive(show); }
  void GetStages(std::vector<libvint::IStage*>& stages) override;
  libvint::IStage* GetActiveStage() override { return m_stage; }
  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  bool Start(libvint::IStage* stage, const int64_t* moduleId);
  // The window step: the layout, the window's sizes, the page view, the
  // native show and the ready notice.
  bool Build();
  // Shows or hides the stage; showing shows the page view too.
  void SetActive(bool active);
  // The parsed definition, from the process-wide cache when it holds the
  // path; a file that cannot be parsed or is empty is not cached.
  bool LoadDefinition();

  void OpenUrl(const TTndString<char>& url) override;
  void SetTitle(const TTndString<char>& title) override;

  void SetDefinitionPath(const TTndString<char>& path) { m_definitionPath = path; }
  std::shared_ptr<COperatorWebUIView> GetPageView();
  // Forgets every cached definition.
  static void ClearDefinitionCache();

 private:
  void OnWindowResize(libvint::IEvent* event);
  void OnTitleChanged(libvint::IEvent* event);
  bool BuildPageView(libvint::CDisplayObject& root);
  // The stage's object while the stage exists; m_stage is used only then.
  std::shared_ptr<libvint::CDisplayObject> LiveStage() const;
  void SetNativeTitle(const TTndString<char>& title);
  libvint::CGameModulesManager* Modules() const;
  std::chrono::steady_clock::time_point Now() const;

  SInAppWebBrowserModuleContext m_context;
  std::recursive_mutex m_mutex;
  libvint::IStage* m_stage = nullptr;
  std::weak_ptr<libvint::CDisplayObject> m_stageObject;
  int64_t m_moduleId = 0;
  CTndVariant m_definition;
  TTndString<char> m_definitionPath;
  bool m_desktop = true;
  // Guards the fixed title apart, as page titles come with the stage locked.
  std::mutex m_titleMutex;
  TTndString<char> m_fixedTitle;
  std::shared_ptr<libvint::CEventListener> m_titleListener;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  std::shared_ptr<COperatorWebUIView> m_pageView;
  tndpokerlib::ITndPokerJurisdictionService* m_jurisdiction = nullptr;
  std::optional<std::chrono::steady_clock::time_point> m_exitAskedAt;
};
