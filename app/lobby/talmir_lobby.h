#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby_context.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/shell/app_game_module_base.h"
#include "tndpokerlib/table/tileable_game_module.h"

class COperatorWebUIView;
class ITalmirLobbyServerNotificationsView;

namespace libvint {
class CDisplayObject;
class CEventListener;
class CLangLocalizer;
class IEvent;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class ITndCommonDBUserSettingsTable;
class CTndDisconnectionView;
class CTndFullScreenMsgBox;
class CTndPokerLobbyBottomBarButton;
}  // namespace tndpokerlib

// The lobby game module "talmirLobby": the lobby window's stages (landscape,
// modal and the login page's own stage), the login page, the bottom bar and
// every view the lobby owns, the reactions to the login, the connection and
// the server's pushes, and the exit question. The start-up module creates it
// on its own window; the lobby reports ready once its layout is built and
// the login is on its way, and closes the application by destroying itself
// once it is the last game module. The game modules manager owns it; its
// message handler runs on the window's message thread under the module
// mutex, which is always taken before a stage's lock.
//   modules.RegisterGameModule("talmirLobby", [] { return new CTalmirLobby(TalmirMakeLobbyContext()); });
class CTalmirLobby : public tndpokerlib::CTndAppGameModuleBase, public tndpokerlib::ITndTileableGameModule {
 public:
  static constexpr const char* kModuleName = "talmirLobby";
  static constexpr const char* kDesktopDefinition = "app:/assets/lobby/lobby-Desktop.rdf.bin";
  static constexpr const char* kDefinition = "app:/assets/lobby/lobby.rdf.bin";
  static constexpr const char* kShellViewsDefinition = "app:/assets/shell/shellViews.rdf.bin";
  static constexpr const char* kIdentityViewsDefinition = "app:/assets/lobby/identityViews.rdf.bin";
  static constexpr const char* kLanguageFolder = "app:/assets/lobby/language/";
  // Adds the lobby's texts of the localizer's language (English where the
  // lobby has no file of it) to what the localizer holds.
  static void AddLobbyTexts(libvint::CLangLocalizer& texts);
  static constexpr int32_t kPollMs = 300;
  static constexpr int32_t kModalLayer = 1;
  static constexpr int32_t kMainLayer = 0;
  static constexpr const char* kLoginFailureText = "Login failure!\n#UNSPECIFIED";

  explicit CTalmirLobby(STalmirLobbyContext context);
  ~CTalmirLobby() override;

  // IGameModule.
  bool Initialize(libvint::IStage* stage, void* params) override;
  // Finds its id, then Start.
  bool Load(const TLoadedCallback& onLoaded, void* argument) override;
  bool Start(libvint::IStage* stage, const int64_t* moduleId) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool ConfirmExit() override;
  void SetActive(bool active) override;
  void GetStages(std::vector<libvint::IStage*>& stages) override;
  libvint::IStage* GetActiveStage() override;
  bool QueryInterface(const char* interfaceId, void** out) override;
  void SetTileableGameModuleArea(const libvint::SRect&) override {}

  // The definition as read, for tests.
  const CTndVariant& GetDefinition() const { return m_definition; }
  // Definition files read by Start and the language file it adds; tests use
  // their own.
  void SetDefinitionPaths(const TTndString<char>& lobby, const TTndString<char>& shellViews);

  // State the tests read, from any thread. Read without the module mutex: the
  // lobby holds it while a table it opens waits for the main thread to make
  // its window, so a reader on the main thread must not wait for it.
  // Logged in once the logged-in lobby is up, its chrome enabled.
  bool IsLoggedIn() const { return m_loggedIn; }
  bool IsExiting() const { return m_exiting; }
  bool IsClosing() const { return m_closing; }
  bool IsStartupPending() const { return m_pendingStartup; }
  libvint::IStage* GetModalStage() const;
  libvint::IStage* GetWebLoginStage() const { return m_webLoginStage; }
  libvint::IStage* GetMainStage() const;
  std::shared_ptr<COperatorWebUIView> GetLoginView() const;
  // An owned view by class name; empty when absent.
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> GetView(const std::string& className) const;
  libvint::CDisplayObject* GetTimerObject() const { return m_timerObject.get(); }

 protected:
  virtual bool IsOwnStage(libvint::IDisplayObject* sender) const;
  void ShowStagesByDeviceOrientation(int32_t orientation) override;
  void PresentMessageBox(const tndpokerlib::SMessageBoxRequest& request) override;
  int64_t StartAssetsLoading(const CTndVariant& lists) override;

  virtual bool CanReturnToLogin() { return true; }
  virtual void CompleteStartup();
  virtual void ReleaseOwnedViews();
  virtual TTndString<char> GetLobbyDefinitionPath() const;
  virtual void OnWindowResize(libvint::IEvent* event);
  // The base's fit, then the compliance band at the top while the bar shows.
  virtual void ComputeStageViewport(const libvint::SRect& window, libvint::SRect& out);
  virtual void OnAssetsLoaded();
  virtual void BuildLayout();
  virtual void BindStageChrome(libvint::IStage* stage);
  virtual void SetLoginVisible(bool visible);
  virtual bool ShowLoginWebView(bool show);
  virtual void HideLoginWebView();

 private:
  // The named objects of one stage the lobby enables and disables.
  struct SChrome {
    std::shared_ptr<libvint::CDisplayObject> mainMenuButton;
    std::shared_ptr<libvint::CDisplayObject> bottomBarButtons;
    std::shared_ptr<libvint::CDisplayObject> depositButton;
    std::shared_ptr<libvint::CDisplayObject> logotype;
    std::shared_ptr<libvint::CDisplayObject> bannersContainer;
    std::shared_ptr<libvint::CDisplayObject> versionText;
  };
  enum class EHandled { kPassed, kConsumed };

  // Message handling, split by sender.
  EHandled HandleBroadcast(uint32_t id, const CTndVariant& data);
  EHandled HandleFromStage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void HandleFromAnySender(uint32_t id, const CTndVariant& data);
  bool HandOverToCarousel(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void RunCloseOutRows(uint32_t id);

  // Login, connection and exit.
  void OnLoggedIn();
  void OnLoggedOut(int32_t reason);
  // The road to a login without a start ticket: the login page, unless the
  // mode flags decide otherwise.
  void TakeLoginRoad();
  void OnLoginFailed(const CTndVariant& data);
  void OnRegistrationNeeded(const CTndVariant& data);
  void OnDisconnectionAnswer();
  // The lost-connection box's button: the login manager connects again.
  void OnReconnectAnswer();
  void OnExitAnswer(int32_t button);
  void OnLogoutQuestion();
  // Server notifications, table-open errors and registration results.
  // A "notify" push of the server (no hand's, promo game's or chat's).
  void OnServerNotify(const tndpokerlib::STndRoutedServerMessage& message);
  bool OnNotifyPush(const CTndVariant& payload, const TTndString<char>& kind);
  ITalmirLobbyServerNotificationsView* EnsureServerNotificationsPopup();
  void ShowOpenTableError(int32_t result, int32_t tableKind);
  void StartPromoGame(const CTndVariant& request);
  void OnTournamentRegistrationResult(uint32_t id, const CTndVariant& data);
  void ShowPriorityError(uint32_t kind);
  void ShowRealityCheckNl(const CTndVariant& data, bool periodic);
  // Made on first demand on the modal stage, shown, and closed by a touch outside it.
  void ShowOneTouchPopup(const char* className, const char* childName);
  // A history tab's filter popup, given the tab's request record first.
  void ShowHistoryFilterPopup(const char* className, const char* childName, const CTndVariant& data);
  // Stored credentials and biometric login.
  void OnStoreCredentials(const CTndVariant& payload);
  void OnBiometricSetting(const CTndVariant& payload);
  bool StartBiometricLogin();
  TTndString<char> BiometricTextId(const char* stem) const;
  tndpokerlib::ITndCommonDBUserSettingsTable* LocalSettings() const;
  void LogOutForExit();
  void RunExitWait();
  void OnAppInvoke(libvint::IEvent* event);
  void EnsureOperatorWebUIView();
  bool LoginViewOnWebLoginStage() const;
  TTndString<char> LoginPageUrl() const;
  int32_t OpenTable(int32_t openKind, const CTndVariant& request);
  void JoinSitAndGo(const CTndVariant& data, int32_t openKind);
  void PlayCashGameTicket(const CTndVariant& data);
  void ShowSelection();
  // While the container is shown, the identity panel follows its current
  // view: shown when the view wants it, placed as the view asks.
  void ApplyIdentityPanelAnswer();
  // The banners carousel shows exactly while the container shows a view
  // that wants the banner.
  void ApplyBannerAnswer();
  void HideIdentityPanelWhereUnwanted();
  void ShowIdentityPanelOnProfile();
  void Activate();
  void SetChromeEnabled(bool enabled);
  void QueueLobbyBox(const TTndString<char>& text, uint32_t buttons,
                     const tndpokerlib::SMessageBoxRequest::TResultFunction& result,
                     const CTndVariant& userValue = CTndVariant());
  // A one-button box with the text as given (already a text, not an id).
  void QueueLobbyText(const TTndString<char>& text);
  void QueueLobbyRequest(const TTndString<char>& text, uint32_t buttons,
                         const tndpokerlib::SMessageBoxRequest::TResultFunction& result, const CTndVariant& userValue);

  // Layout helpers.
  void BuildStageContent(libvint::IStage* stage, const char* key);
  libvint::IStage* AddLobbyStage(const char* key, int32_t order, bool requireEntries);
  void CreateLayoutItems();
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> EnsureView(const std::string& className, const char* childName,
                                                               int32_t layer, bool addToComponents = true);
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> MakeView(const std::string& className, libvint::IStage* stage,
                                                             const char* childName);
  void AddLayerComponent(const std::shared_ptr<tndpokerlib::ITndAppCommonUIView>& view, int32_t layer);
  void CreateBottomBarButton(const char* childName, uint32_t deselectId, uint32_t selectId, uint32_t clickId);
  // Hides the bottom-bar buttons whose view the container cannot show, so
  // that no button does nothing.
  void HideBottomBarButtonsWithoutViews();
  void ShowView(const std::string& className, bool show);
  // Whether the jurisdiction service asks for the French compliance bar.
  bool ComplianceBarActive() const;
  // Makes the bar when it applies and is absent, then shows it with the answer.
  void UpdateComplianceBar();
  bool ComplianceBandApplies() const;
  // Takes the stages the lobby and its base added off the window (before the
  // lobby is destroyed, so that the window closes with its main stage).
  void ReleaseWindowStages();
  void ApplyModalOrder();
  void SetTimer();
  void PostFromLandscape(uint32_t id, const CTndVariant& data);
  TTndString<char> Text(const TTndString<char>& id) const;
  void LoadLobbyTexts();
  int64_t FindOwnModuleId() const;

  STalmirLobbyContext m_context;
  // From Start until the destruction begins.
  std::unique_ptr<tndpokerlib::CTndServerMessageRegistry::CSubscription> m_serverRoutes;
  TTndString<char> m_definitionPath;
  TTndString<char> m_shellViewsPath;
  CTndVariant m_definition;
  CTndVariant m_webLoginDefinition;
  TTndString<char> m_lastLoginUrl;
  // Set on the lobby's thread once its layout is built; GetModalStage and
  // GetWebLoginStage read them on any thread.
  std::atomic<libvint::IStage*> m_modalLandscapeStage = nullptr;
  std::atomic<libvint::IStage*> m_modalPortraitStage = nullptr;
  std::atomic<libvint::IStage*> m_webLoginStage = nullptr;
  // Written under the module mutex, read without it.
  std::atomic<bool> m_pendingStartup{true};
  std::atomic<bool> m_exiting{false};
  std::atomic<bool> m_loggedIn{false};
  std::atomic<bool> m_closing{false};
  bool m_biometricByOperator = false;
  bool m_validUserDone = false;
  bool m_giftPending = false;
  // A lost session was answered (box, connections closed) since the last login.
  bool m_sessionEndHandled = false;
  bool m_layoutBuilt = false;
  bool m_stagesReleased = false;
  // The window's messages reach the lobby on its message thread while Start
  // still reads the definition on the main thread: the layout waits for it.
  std::atomic<bool> m_definitionRead = false;
  std::atomic<bool> m_assetsAnnounced = false;
  int64_t m_moduleId = 0;
  std::vector<std::shared_ptr<tndpokerlib::ITndAppCommonUIView>> m_modalComponents;
  std::map<std::string, std::shared_ptr<tndpokerlib::ITndAppCommonUIView>> m_views;
  std::shared_ptr<COperatorWebUIView> m_loginView;
  std::shared_ptr<tndpokerlib::CTndFullScreenMsgBox> m_messageBox;
  std::shared_ptr<tndpokerlib::CTndDisconnectionView> m_disconnectionView;
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> m_complianceBar;
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> m_carousel;
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> m_serverNotifications;
  // A notifications popup that could not be made is not tried again.
  bool m_serverNotificationsFailed = false;
  std::map<std::string, std::shared_ptr<tndpokerlib::CTndPokerLobbyBottomBarButton>> m_bottomBarButtons;
  std::map<libvint::IStage*, SChrome> m_chromes;
  SChrome* m_chrome = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_timerObject;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  std::shared_ptr<libvint::CEventListener> m_appInvokeListener;
};
