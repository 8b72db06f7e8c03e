#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/rect.h"
#include "tndpokerlib/services/callback_gate.h"
#include "tndpokerlib/shell/app_game_module_base.h"
#include "tndpokerlib/table/tileable_game_module.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CEventListener;
class CGameModulesManager;
class IEvent;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class CPokerWebView;
class CTndHttpListener2;
class CTndFullScreenMsgBox;
class CTndLoadingScreen;
class IHttpListenerPoolService;
class ITndPokerAppDB;
class ITndPokerAppOneWindowModeManager;
}  // namespace tndpokerlib

// What the web game takes from the client; TndMakeCIPWebGameContext fills it
// from the service container, tests give their own.
struct SCIPWebGameContext {
  std::function<tndpokerlib::ITndPokerAppDB*()> store;
  std::function<tndpokerlib::IHttpListenerPoolService*()> httpPool;
  // Null outside one-window mode.
  std::function<tndpokerlib::ITndPokerAppOneWindowModeManager*()> oneWindowMode;
  std::function<TTndString<char>(const char* langId)> localizedText;
  std::function<libvint::CGameModulesManager*()> modules;
  // Null: the engine's.
  libvint::CDisplayObjectsCreator* creator = nullptr;
  // Empty: kDefinitionPath.
  TTndString<char> definitionPath;
};

SCIPWebGameContext TndMakeCIPWebGameContext();

// The game module "tndCIPWebGame": one casino web game. It asks the poker API
// for the game's launch address, shows the page in a web view on a stage of
// its own above a loading screen, and closes when the page goes to the home
// address (the game's exit) or when its window closes. The casino-games
// service makes it through the game modules manager, which owns it.
// Initialize and Load run on the caller's thread, OnMessage on the window's
// message thread, the launcher callbacks on the HTTP worker thread (they
// only post to the window), web-view events on the main thread; the module
// mutex guards the state, the stage locks the display objects.
class CTndCIPWebGame : public tndpokerlib::CTndAppGameModuleBase, public tndpokerlib::ITndTileableGameModule {
 public:
  static constexpr const char* kModuleName = "tndCIPWebGame";
  static constexpr const char* kDefinitionPath = "app:/assets/cip/cipWEBGame.rdf.bin";
  static constexpr const char* kWebViewName = "cipWebGameWebView";
  static constexpr const char* kMessageBoxName = "appFullScreenMsgBox";
  static constexpr const char* kHomeAddress = "event::tnd_pokerlib_web_close";
  static constexpr const char* kLauncherPath = "poker/token/getcipgamelauncher";
  static constexpr const char* kErrorTextId = "cip.preloader.system_error";
  // A launch address shorter than this is refused.
  static constexpr size_t kMinGameAddressLength = 20;

  explicit CTndCIPWebGame(SCIPWebGameContext context);
  ~CTndCIPWebGame() override;

  // The manager's start: the definition, the designed viewport and the web
  // stage. False without an HTTP listener pool.
  bool Initialize(libvint::IStage* stage, void* params) override;
  // `argument` points at the launch parameters (a CTndVariant record). Builds
  // the three layouts, shows the loading screen and posts the layout step.
  bool Load(const TLoadedCallback& onLoaded, void* argument) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Multi-window: the window may close. One-window: only the game closes.
  bool ConfirmExit() override;
  libvint::IStage* GetActiveStage() override { return CTndAppGameModuleBase::GetActiveStage(); }
  bool QueryInterface(const char* interfaceId, void** out) override;
  void SetTileableGameModuleArea(const libvint::SRect& area) override;

  // The launch address with the home address appended; empty before the reply.
  TTndString<char> GetGameAddress();
  std::shared_ptr<tndpokerlib::CPokerWebView> GetWebView();
  libvint::IStage* GetWebStage();
  std::shared_ptr<tndpokerlib::CTndLoadingScreen> GetLoadingScreen();
  // Whether the launcher request is under way.
  bool IsLauncherPending();
  std::shared_ptr<tndpokerlib::CTndFullScreenMsgBox> GetMessageBox();

 protected:
  // The front box of the queue on the game's own stage.
  void PresentMessageBox(const tndpokerlib::SMessageBoxRequest& request) override;

 private:
  bool BuildLayouts(libvint::CDisplayObjectsCreator& creator);
  bool BuildStage(libvint::IStage* stage, const CTndVariant& layout, libvint::CDisplayObjectsCreator& creator,
                  int32_t width, int32_t height, int32_t order);
  void MakeLoadingScreen();
  void MakeMessageBox();
  void OnLayOut();
  void Close();
  bool RequestGameLauncher(const TTndString<char>& gameId);
  void OnLauncherCompleted(tndpokerlib::CTndHttpListener2* listener, int32_t httpStatus);
  void OnLauncherFailed(tndpokerlib::CTndHttpListener2* listener);
  // Whether the reply carries a usable launch address; stores it with the
  // home address appended.
  bool TakeLaunchAddress(const TTndString<char>& body);
  void ShowTechnicalError();
  void LoadGameAddress();
  void OnWebViewStopLoading(libvint::IEvent* event);
  void OnWebViewNavigateTo(libvint::IEvent* event);
  void ReleaseWebView();
  void RemoveWebStage();
  void OnStageResize(libvint::IEvent* event);
  void ApplyStageRect(const libvint::SRect& rect);
  void PostToSelf(uint32_t id);
  tndpokerlib::ITndPokerAppOneWindowModeManager* OneWindowMode() const;
  libvint::CGameModulesManager* Modules() const;

  SCIPWebGameContext m_context;
  tndpokerlib::CTndCallbackGate m_gate;
  TTndString<char> m_definitionPath;
  CTndVariant m_definition;
  CTndVariant m_parameters;
  tndpokerlib::IHttpListenerPoolService* m_httpPool = nullptr;
  std::shared_ptr<tndpokerlib::CTndHttpListener2> m_launcherRequest;
  libvint::IStage* m_webStage = nullptr;
  std::weak_ptr<libvint::CDisplayObject> m_webStageObject;
  std::shared_ptr<tndpokerlib::CPokerWebView> m_webView;
  std::shared_ptr<tndpokerlib::CTndLoadingScreen> m_loadingScreen;
  std::shared_ptr<tndpokerlib::CTndFullScreenMsgBox> m_messageBox;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  std::shared_ptr<libvint::CEventListener> m_stopLoadingListener;
  std::shared_ptr<libvint::CEventListener> m_navigateListener;
  TTndString<char> m_gameAddress;
  libvint::SRect m_tileArea{};
  bool m_closing = false;
};
