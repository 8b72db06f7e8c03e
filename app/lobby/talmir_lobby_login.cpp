#include "app/lobby/lobby_view_factories.h"
#include "app/lobby/login_page_url.h"
#include "app/lobby/talmir_lobby.h"
#include "app/common/app_message_ids.h"
#include "app/common/operator_web_ui_view.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/biometric_credential_service.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "foundation/json.h"
#include <cJSON.h>
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/lobby/poker_lobby_bottom_bar_button.h"
#include "tndpokerlib/net/ixmpp_connection.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/popups/disconnection_view.h"

namespace {

using TndRecord::Member;

void SetStageShown(libvint::IStage* stage, bool shown) {
  if (stage != nullptr) stage->SetActive(shown);
}

// The views the logged-out lobby hides, by class.
constexpr const char* kLoggedInViews[] = {
    "CTndPokerLobbyIdentityQuickSelector",
    "CHistoryViewFilterCalendarPopup",
    "CHistoryViewFilterTableTypeSelectorPopup",
    "CAppAuxTabControl",
    "CTridoraBuyInPopup",
    "CTndPokerSngBuyInPopup",
    "CTndPokerMttBuyInPopup",
    "CTndPokerBonusShopBuyBundlePopup",
    "CTalmirAppAboutPopup",
    "CPriorityErrorsFrMessageBox",
    "CTimeLimitFrInfoPopup",
    "CInterdictionFrInfoPopup",
    "CTndGenericCIPWidgetCtrl",
    "CLobbyMttSpecificLegendView",
    "CTalmirLobbyNewFeatureInfoBalloon",
    "CLobbySDIContainer",
    "CTalmirLoginInProgressPopup",
    "CTalmirWelcomeScreen",
    "CTndPokerLobbyNewTicketGiftScene",
};

// The box of each disconnection reason that has one.
const char* DisconnectionText(int32_t reason) {
  switch (reason) {
    case 2:
      return "dialogs.connectionDialogs.loginFailed.text";
    case 3:
      return "dialogs.connectionDialogs.sessionConflict.text";
    case 4:
      return "dialogs.connectionDialogs.serverShutdown.text";
    case 5:
      return "message.NL_SESSIONLIMIT_EXCEEDED_DAILY";
    case 6:
      return "message.NL_SESSIONLIMIT_EXCEEDED_WEEKLY";
    case 7:
      return "message.NL_SESSIONLIMIT_EXCEEDED_MONTHLY";
    default:
      return nullptr;
  }
}

}  // namespace

TTndString<char> CTalmirLobby::LoginPageUrl() const {
  tndpokerlib::ITndPokerAppDB* store = m_context.dataStore ? m_context.dataStore() : nullptr;
  auto* config = store == nullptr ? nullptr
                                  : tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(
                                        store, tndpokerlib::kAppConfigTableGuid);
  CTndVariant value;
  if (config == nullptr || !config->GetValue("loginpage", value) || value.GetType() != CTndVariant::TYPE_STRING) {
    return "";
  }
  return TalmirLoginUrlWithClientId(value.GetStringRef(), m_context.clientId ? m_context.clientId() : "");
}

bool CTalmirLobby::ShowLoginWebView(bool show) {
  EnsureOperatorWebUIView();
  if (!m_loginView) return true;
  const TTndString<char> url = LoginPageUrl();
  libvint::IStage* stage = LoginViewOnWebLoginStage() ? m_webLoginStage.load() : GetModalStage();
  {
    const tndpokerlib::CTndStageLock lock(stage);
    m_loginView->SetLoginMode(COperatorWebUIView::kLoginPage);
    if (!url.empty()) m_loginView->SetUrl(url);
    m_loginView->ShowNavigationBar(false);
    m_loginView->Show(show);
  }
  if (LoginViewOnWebLoginStage()) {
    SetStageShown(m_webLoginStage, show);
    ShowStagesByDeviceOrientation(GetDeviceOrientation());
  }
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss != nullptr) {
    if (m_appInvokeListener) boss->RemoveEventListener(m_appInvokeListener);
    m_appInvokeListener = libvint::CEventListener::Create(libvint::CBoss::kEventAppInvoke,
                                                          [this](libvint::IEvent* event) { OnAppInvoke(event); });
    boss->AddEventListener(m_appInvokeListener);
  }
  return true;
}

void CTalmirLobby::HideLoginWebView() {
  if (m_loginView && m_loginView->GetLoginMode() == COperatorWebUIView::kLoginPage) {
    const bool onWebLogin = LoginViewOnWebLoginStage();
    const tndpokerlib::CTndStageLock lock(onWebLogin ? m_webLoginStage.load() : GetModalStage());
    m_lastLoginUrl = m_loginView->GetCurrentUrl();
    m_loginView->Show(false);
    if (onWebLogin) SetStageShown(m_webLoginStage, false);
  }
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance(); boss != nullptr && m_appInvokeListener) {
    boss->RemoveEventListener(m_appInvokeListener);
  }
  m_appInvokeListener.reset();
  ShowStagesByDeviceOrientation(GetDeviceOrientation());
}

void CTalmirLobby::SetLoginVisible(bool visible) {
  const std::lock_guard lock(GetModuleMutex());
  if (!visible) {
    HideLoginWebView();
    return;
  }
  ShowLoginWebView(true);
  if (!m_loginView) return;
  {
    const tndpokerlib::CTndStageLock stageLock(LoginViewOnWebLoginStage() ? m_webLoginStage.load() : GetModalStage());
    m_loginView->SetLoginMode(COperatorWebUIView::kLoginPage);
    m_loginView->Show(true);
  }
  if (LoginViewOnWebLoginStage()) SetStageShown(m_webLoginStage, true);
  ShowStagesByDeviceOrientation(GetDeviceOrientation());
}

void CTalmirLobby::OnAppInvoke(libvint::IEvent* event) {
  const auto* text = static_cast<const TTndString<char>*>(event == nullptr ? nullptr : event->GetData());
  if (text == nullptr) return;
  const std::lock_guard lock(GetModuleMutex());
  if (!m_loginView) return;
  TTndString<char> url;
  // The text is a whole command line; its link is one of its arguments.
  const TTndString<char> link = text->compare(0, 11, "zuzoredeve:") == 0 ? *text : TalmirSchemeArgument(*text);
  if (!TalmirLoginUrlForInvoke(m_loginView->GetCurrentUrl(), link, url)) return;
  // The query may carry a ticket: never logged.
  libvint::TndEngineLog("[CTalmirLobby::OnAppInvoke] The login page takes the link's query");
  m_loginView->SetUrl(url);
}

void CTalmirLobby::OnLoggedIn() {
  const std::lock_guard lock(GetModuleMutex());
  m_sessionEndHandled = false;
  libvint::TndEngineLog("[CTalmirLobby::OnLoggedIn] Logged in");
  {
    const tndpokerlib::CTndStageLock stageLock(GetMainStage());
    ShowView("CTndPokerLobbyFirstLoginView", false);
    if (m_context.sendCommand) {
      m_context.sendCommand("getplayerprofile");
      m_context.sendCommand("gettourtickets");
      // The my-tickets view lists the cash tickets too.
      m_context.sendCommand("getcgtickets");
    }
  }
  {
    const tndpokerlib::CTndStageLock stageLock(GetMainStage());
    ShowView("CAppAuxTabControl", true);
    ShowView("CTndPokerLobbyIdentityQuickSelector", true);
    ShowView("CLobbySDIContainer", true);
    ApplyBannerAnswer();
    ApplyIdentityPanelAnswer();
  }
  SetLoginVisible(false);
  {
    const tndpokerlib::CTndStageLock stageLock(GetMainStage());
    SetChromeEnabled(true);
    ShowView("CTndGenericCIPWidgetCtrl", true);
    ShowView("CTalmirLobbyNewFeatureInfoBalloon", true);
  }
  if (tndpokerlib::ITndCommonDBUserSettingsTable* local = LocalSettings()) {
    local->SetValue("firstmttbreakofthesessionopened", CTndVariant(false));
  }
  // Said, and the window shown on the ticket road, only once the logged-in
  // lobby is whole: a lobby shown earlier has a dead menu button and no
  // bottom bar for as long as the rest takes.
  m_loggedIn = true;
  CompleteStartup();
}

void CTalmirLobby::OnLoggedOut(int32_t reason) {
  const std::lock_guard lock(GetModuleMutex());
  // The player's own log-out; a repeated end below is not one.
  const bool playerLoggedOut = reason == 0;
  // Closing the connections below makes the connection manager announce the
  // same end once more: one box and one close for each session.
  if (reason != 0 && m_sessionEndHandled) reason = 0;
  if (reason != 0) m_sessionEndHandled = true;
  m_loggedIn = false;
  m_validUserDone = false;
  libvint::TndEngineLog(TTndString<char>::Format("[CTalmirLobby::OnLoggedOut] Logged out, reason %d", reason));
  {
    const tndpokerlib::CTndStageLock stageLock(GetMainStage());
    for (const char* name : kLoggedInViews) ShowView(name, false);
    if (m_carousel) m_carousel->Show(false);
    if (const auto promotions = m_bottomBarButtons["lobbyOpenPromotionsButton"]) promotions->ClearAttention();
    SetChromeEnabled(false);
  }
  if (reason != 0) {
    if (m_loginView) {
      const bool onWebLogin = LoginViewOnWebLoginStage();
      const tndpokerlib::CTndStageLock stageLock(onWebLogin ? m_webLoginStage.load() : GetModalStage());
      if (!m_exiting) m_loginView->ClearSession();
      if (m_loginView->Show(false) && onWebLogin) SetStageShown(m_webLoginStage, false);
    }
    if (const char* text = DisconnectionText(reason)) {
      QueueLobbyBox(Text(text), 1, [this](int32_t, const CTndVariant&) { OnDisconnectionAnswer(); });
    } else if (reason == tndpokerlib::XMPP_REASON_CONNECTION_LOST && !m_exiting) {
      // The reconnection gave up: an empty login page would hide that the
      // server went away, and a server back later would go unnoticed.
      QueueLobbyBox(Text("dialogs.connectionDialogs.connectionLost.text"), 1,
                    [this](int32_t, const CTndVariant&) { OnReconnectAnswer(); });
    } else if (!m_exiting) {
      OnDisconnectionAnswer();
    }
    if (m_context.logoutXmpp) m_context.logoutXmpp(false, true);
  }
  // Logged out, not leaving: back to the login road, with the page's
  // session gone so that it asks for the player again.
  if (playerLoggedOut && !m_exiting) {
    EnsureOperatorWebUIView();
    if (m_loginView) m_loginView->ClearSession();
    TakeLoginRoad();
  }
  CompleteStartup();
}

void CTalmirLobby::OnDisconnectionAnswer() {
  const std::lock_guard lock(GetModuleMutex());
  SetLoginVisible(true);
  ShowStagesByDeviceOrientation(GetDeviceOrientation());
}

void CTalmirLobby::OnReconnectAnswer() {
  libvint::TndEngineLog("[CTalmirLobby::OnReconnectAnswer] The player asks to connect again");
  if (m_context.postToMainWindow) m_context.postToMainWindow(GM_TNDPOKER_LOBBY_RECONNECT_REQUEST, CTndVariant());
}

void CTalmirLobby::OnLoginFailed(const CTndVariant& data) {
  const std::lock_guard lock(GetModuleMutex());
  SetLoginVisible(false);
  const CTndVariant& message = Member(Member(data, "details"), "message");
  const TTndString<char> text = message.GetType() == CTndVariant::TYPE_STRING && !message.GetStringRef().empty()
                                    ? message.GetStringRef()
                                    : kLoginFailureText;
  QueueLobbyBox(text, 1, [this](int32_t, const CTndVariant&) {
    if (CanReturnToLogin()) SetLoginVisible(true);
  });
  CompleteStartup();
}

void CTalmirLobby::OnRegistrationNeeded(const CTndVariant& data) {
  const std::lock_guard lock(GetModuleMutex());
  const auto view = EnsureView("CTndPokerLobbyFirstLoginView", "lobbyFullAreaViewsContainer", kModalLayer);
  if (!view) return;
  if (auto* receiver = dynamic_cast<ITalmirLobbyDataView*>(view.get())) receiver->SetViewData(data);
  {
    const tndpokerlib::CTndStageLock stageLock(GetModalStage());
    view->Show(true);
  }
  CompleteStartup();
  SetLoginVisible(false);
}

bool CTalmirLobby::ConfirmExit() {
  const std::lock_guard lock(GetModuleMutex());
  libvint::IStage* main = GetMainStage();
  if (m_exiting) {
    // A second close while the question waits: out as a confirmed exit, but
    // the window stays until the other modules are gone, since they still
    // depend on it.
    if (!m_closing && main != nullptr && main->IsActive()) LogOutForExit();
    return false;
  }
  if (main == nullptr) return true;
  // Logged out, with the login page or nothing up: nothing to ask.
  if (!main->IsActive()) return true;
  int64_t games = m_context.openTablesCount ? m_context.openTablesCount() : 0;
  if (games == 0) {
    if (ITalmirLobbyOneWindowMode* mode = m_context.oneWindowMode ? m_context.oneWindowMode() : nullptr) {
      games = mode->GetActiveTablesCount();
    }
  }
  m_exiting = true;
  SetStageShown(GetModalStage(), true);
  QueueLobbyBox(Text(games > 0 ? "common.questions.exit_from_app_active" : "common.questions.exit_from_app"), 2,
                [this](int32_t button, const CTndVariant&) { OnExitAnswer(button); });
  return false;
}

void CTalmirLobby::OnExitAnswer(int32_t button) {
  const std::lock_guard lock(GetModuleMutex());
  if (button != 0) {
    m_exiting = false;
    return;
  }
  LogOutForExit();
}

void CTalmirLobby::LogOutForExit() {
  libvint::TndEngineLog("[CTalmirLobby::LogOutForExit] Exit confirmed: logging out");
  if (m_context.logoutUser) m_context.logoutUser();
  if (m_context.broadcast) m_context.broadcast(tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant());
  SetStageShown(GetMainStage(), false);
  SetStageShown(GetModalStage(), false);
}

void CTalmirLobby::RunExitWait() {
  const uint64_t modules = m_context.gameModulesCount ? m_context.gameModulesCount() : 1;
  if (modules <= 1) {
    PostFromLandscape(tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CTndVariant());
    return;
  }
  SetTimer();
}

void CTalmirLobby::OnLogoutQuestion() {
  int64_t games = m_context.openTablesCount ? m_context.openTablesCount() : 0;
  QueueLobbyBox(Text(games > 0 ? "commom.questions.logout_table_active" : "commom.questions.logout_no_active_games"), 2,
                [this](int32_t button, const CTndVariant&) {
                  if (button == 0 && m_context.logoutUser) m_context.logoutUser();
                });
}

tndpokerlib::ITndCommonDBUserSettingsTable* CTalmirLobby::LocalSettings() const {
  return m_context.localSettings ? m_context.localSettings() : nullptr;
}

TTndString<char> CTalmirLobby::BiometricTextId(const char* stem) const {
  tndpokerlib::ITndBiometricCredentialService* store =
      m_context.credentialStore ? m_context.credentialStore() : nullptr;
  const bool android = m_context.devicePlatform && m_context.devicePlatform() == 3;
  const bool face = store != nullptr && store->GetBiometricKind() == 2;
  return TTndString<char>(stem) + (android ? ".android" : ".iOS") + (face ? ".faceId" : ".touchId");
}

void CTalmirLobby::OnStoreCredentials(const CTndVariant& payload) {
  tndpokerlib::ITndBiometricCredentialService* store =
      m_context.credentialStore ? m_context.credentialStore() : nullptr;
  if (store == nullptr || !store->IsAvailable()) return;
  tndpokerlib::ITndCommonDBUserSettingsTable* local = LocalSettings();
  CTndVariant current;
  if (local != nullptr && local->GetValue("usefingerprintauth", current) && current.ToInt32() != 0) return;
  QueueLobbyBox(
      Text(BiometricTextId("message.biometricauth.doYouWantToUseBiometric")), 2,
      [this](int32_t button, const CTndVariant& credentials) {
        tndpokerlib::ITndBiometricCredentialService* held =
            m_context.credentialStore ? m_context.credentialStore() : nullptr;
        if (held == nullptr) return;
        int32_t value = 0;
        if (button == 0) {
          // Always the JSON form: "user;password" cannot be split back when
          // the password holds a ";".
          const CTndVariant& given = Member(credentials, "json");
          TTndString<char> json = given.GetType() == CTndVariant::TYPE_STRING ? given.GetStringRef() : "";
          if (credentials.HasKey("username")) {
            CTndVariant record;
            record.SetKey("username", Member(credentials, "username"));
            record.SetKey("password", Member(credentials, "password"));
            cJSON* node = TndVariantToJson(record);
            char* printed = node == nullptr ? nullptr : cJSON_PrintUnformatted(node);
            json = printed == nullptr ? "" : printed;
            cJSON_free(printed);
            cJSON_Delete(node);
          }
          value = !json.empty() && held->SaveCredentials("json:" + json) ? 2 : 0;
        } else {
          held->Decline(button, credentials);
        }
        if (tndpokerlib::ITndCommonDBUserSettingsTable* settings = LocalSettings()) {
          settings->SetValue("usefingerprintauth", CTndVariant(value));
        }
      },
      payload);
}

void CTalmirLobby::OnBiometricSetting(const CTndVariant& payload) {
  tndpokerlib::ITndBiometricCredentialService* store =
      m_context.credentialStore ? m_context.credentialStore() : nullptr;
  if (store == nullptr || !store->IsAvailable()) return;
  const bool enable = payload.ToBool();
  QueueLobbyBox(
      Text(BiometricTextId(enable ? "message.biometricauth.enableConfirm" : "message.biometricauth.disableConfirm")),
      enable ? 1 : 2,
      [this, enable](int32_t button, const CTndVariant&) {
        if (tndpokerlib::ITndCommonDBUserSettingsTable* settings = LocalSettings()) {
          settings->SetValue("usefingerprintauth", CTndVariant(button == 0 ? enable : true));
        }
      },
      payload);
}

bool CTalmirLobby::StartBiometricLogin() {
  tndpokerlib::ITndBiometricCredentialService* store =
      m_context.credentialStore ? m_context.credentialStore() : nullptr;
  tndpokerlib::ITndCommonDBUserSettingsTable* local = LocalSettings();
  if (store == nullptr || !store->IsAvailable() || local == nullptr) return false;
  CTndVariant value;
  if (!local->GetValue("usefingerprintauth", value)) return false;
  // Only the stored-credentials mark 2 allows it; a bool true does not.
  const bool allowed = value.GetType() == CTndVariant::TYPE_STRING
                           ? value.ToString() == "2"
                           : value.GetType() != CTndVariant::TYPE_BOOL && value.ToInt32() == 2;
  return allowed && store->StartBiometricLogin();
}
