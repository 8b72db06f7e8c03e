#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_messages.h"
#include "app/lobby/lobby_server_notifications_view.h"
#include "app/lobby/lobby_view_factories.h"
#include "app/lobby/talmir_lobby.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "app/common/operator_web_ui_view.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/biometric_credential_service.h"
#include "tndpokerlib/casino/generic_cip_widget_ctrl.h"
#include "tndpokerlib/lobby/poker_lobby_bottom_bar_button.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/mode_flags_service.h"
#include "tndpokerlib/popups/buyin/poker_bonus_shop_buy_bundle_popup.h"
#include "tndpokerlib/popups/buyin/poker_mtt_buy_in_popup.h"
#include "tndpokerlib/popups/buyin/poker_sng_buy_in_popup.h"
#include "tndpokerlib/popups/buyin/tridora_buy_in_popup.h"
#include "tndpokerlib/popups/disconnection_view.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/ivalid_user_startup_service.h"
#include "tndpokerlib/popups/compliance/priority_error_kind.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace {

using namespace tndpokerlib;

using TndRecord::Member;

bool IsRecord(const CTndVariant& value) { return value.GetType() == CTndVariant::TYPE_MAP; }

// A game or bundle id posted as a number or as a record's "id" (the selector
// pages add their parameters); 0 for anything else.
uint32_t IdOf(const CTndVariant& data) {
  const int64_t id = (IsRecord(data) ? Member(data, "id") : data).ToInt64();
  return id > 0 && id <= static_cast<int64_t>(UINT32_MAX) ? static_cast<uint32_t>(id) : 0;
}

// The table kind ShowOpenTableError takes for each open message.
struct SOpenRow {
  uint32_t id;
  int32_t openKind;
  int32_t tableKind;
};
constexpr SOpenRow kOpenRows[] = {
    {VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, kTndOpenKindCash, 0},
    {VRM_TNDPOKERLIB_OPEN_SNG_TABLE, kTndOpenKindSng, 2},
    {VRM_TNDPOKERLIB_OPEN_MTT_TABLE, kTndOpenKindMtt, 1},
    {VRM_TNDPOKERLIB_OPEN_JACKPOT_SNG_TABLE, kTndOpenKindJackpotSng, 3},
    {VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE, kTndOpenKindReplayer, -1},
    {VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE, kTndOpenKindRail, -1},
};

bool IsSelection(uint32_t id) {
  return id == VRM_TNDPOKERLIB_OPEN_MTT_LOBBY || id == VRM_TNDPOKERLIB_SELECT_GAME ||
         id == VRM_TNDPOKERLIB_SELECT_CASH_GAME || id == VRM_TNDPOKERLIB_SELECT_LINKED_GAME_KIND2 ||
         id == VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED || id == VRM_TNDPOKERLIB_SELECT_LUMORA_GAME;
}

bool IsActivation(uint32_t id) {
  return id == VRM_TNDPOKERLIB_LOYALTY_INFO_OPEN_PROFILE || id == VRM_TNDPOKERLIB_OPEN_GAME_LAB_SECTION ||
         id == VRM_TNDPOKERLIB_LOYALTY_FR_OPEN_PROFILE ||
         (id >= VRM_TNDPOKERLIB_LOBBY_ACTIVATE_FIRST && id <= VRM_TNDPOKERLIB_LOBBY_ACTIVATE_LAST) ||
         (id >= VRM_TNDPOKERLIB_LOBBY_ACTIVATE_2_FIRST && id <= VRM_TNDPOKERLIB_LOBBY_ACTIVATE_2_LAST);
}

constexpr const char* kBuyInPopups[] = {"CTridoraBuyInPopup", "CTndPokerSngBuyInPopup", "CTndPokerMttBuyInPopup",
                                        "CTndPokerBonusShopBuyBundlePopup", "CTalmirAppAboutPopup"};

}  // namespace

int32_t CTalmirLobby::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (IsClosing()) return 0;
  if (!IsOwnStage(sender)) return -1;
  if (CTndAppGameModuleBase::OnMessage(sender, id, data) == 0) return 0;
  bool consumed = false;
  {
    const std::lock_guard lock(GetModuleMutex());
    if (m_closing) return 0;
    const EHandled handled = sender == nullptr ? HandleBroadcast(id, data) : HandleFromStage(sender, id, data);
    if (handled == EHandled::kPassed) HandleFromAnySender(id, data);
    consumed = handled == EHandled::kConsumed || HandOverToCarousel(sender, id, data);
  }
  // Outside the module mutex: the close-out may destroy the lobby.
  if (!consumed && sender != nullptr) RunCloseOutRows(id);
  return consumed ? 0 : -1;
}

bool CTalmirLobby::HandOverToCarousel(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  auto carousel = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(m_carousel);
  return carousel && carousel->OnMessage(sender, id, data) == 0;
}

void CTalmirLobby::RunCloseOutRows(uint32_t id) {
  if (id == VRM_TNDPOKERLIB_FIRST_LOGIN_VIEW_CLOSE) {
    const std::lock_guard lock(GetModuleMutex());
    {
      const CTndStageLock stageLock(GetMainStage());
      ShowView("CTndPokerLobbyFirstLoginView", false);
    }
    if (CanReturnToLogin()) {
      SetLoginVisible(true);
      return;
    }
  } else if (id != VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST) {
    return;
  }
  {
    const std::lock_guard lock(GetModuleMutex());
    if (m_closing) return;
    if (libvint::IStage* main = GetMainStage()) main->SetActive(false);
    m_closing = true;
  }
  libvint::TndEngineLog("[CTalmirLobby::RunCloseOutRows] The lobby closes");
  {
    const std::lock_guard lock(GetModuleMutex());
    ReleaseWindowStages();
  }
  if (m_context.destroyModule) m_context.destroyModule(m_moduleId);
}

void CTalmirLobby::ShowSelection() {
  for (const char* popup : kBuyInPopups) ShowView(popup, false);
  ShowView("CLobbySDIContainer", m_loggedIn);
  const auto container = GetView("CLobbySDIContainer");
  if (container && !container->IsShown()) ShowView("CTndPokerLobbyIdentityQuickSelector", false);
  ApplyBannerAnswer();
  ApplyIdentityPanelAnswer();
  Activate();
}

void CTalmirLobby::Activate() {
  SetActive(true);
  if (m_context.oneWindowMode && m_context.oneWindowMode() != nullptr) return;
  if (libvint::IWindow* window = GetWindow()) window->BringToFront(true);
}

int32_t CTalmirLobby::OpenTable(int32_t openKind, const CTndVariant& request) {
  if (!m_context.openTable) return kTndOpenFailed;
  const int32_t result = m_context.openTable(openKind, request);
  libvint::TndEngineLog(
      TTndString<char>::Format("[CTalmirLobby::OpenTable] Open kind %d: result %d", openKind, result));
  return result;
}

void CTalmirLobby::JoinSitAndGo(const CTndVariant& data, int32_t openKind) {
  const CTndVariant& gameId = Member(data, "id");
  if (gameId.GetType() == CTndVariant::TYPE_EMPTY) return;
  CTndVariant request;
  request.SetKey("sngId", gameId);
  request.SetKey("instance", m_context.newInstanceId ? m_context.newInstanceId("sg") : TTndString<char>());
  CTndVariant specific;
  specific.SetKey("skipbuyinpopup", true);
  if (data.HasKey("ticket")) specific.SetKey("ticket", Member(data, "ticket"));
  request.SetKey("specific", specific);
  OpenTable(openKind, request);
}

void CTalmirLobby::PlayCashGameTicket(const CTndVariant& data) {
  CTndVariant request;
  if (IsRecord(data)) {
    if (!data.HasKey("id")) return;
    request.SetKey("cashGameId", Member(data, "id"));
    if (data.HasKey("ticket")) {
      CTndVariant specific;
      specific.SetKey("ticket", Member(data, "ticket"));
      request.SetKey("specific", specific);
    }
  } else {
    if (data.GetType() == CTndVariant::TYPE_EMPTY) return;
    request.SetKey("cashGameId", data);
  }
  request.SetKey("instance", m_context.newInstanceId ? m_context.newInstanceId("cg") : TTndString<char>());
  if (m_context.broadcast) m_context.broadcast(VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
}

CTalmirLobby::EHandled CTalmirLobby::HandleBroadcast(uint32_t id, const CTndVariant& data) {
  const bool oneWindowMode = m_context.oneWindowMode && m_context.oneWindowMode() != nullptr;
  // A configuration may give the periodic reality check a message of its own.
  if (id != VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC && id == tndpokerlib::TndPeriodicRealityCheckMessage()) {
    ShowRealityCheckNl(data, true);
    return EHandled::kPassed;
  }
  if (IsSelection(id)) {
    ShowSelection();
    return EHandled::kPassed;
  }
  for (const SOpenRow& row : kOpenRows) {
    if (row.id != id) continue;
    if (oneWindowMode) return EHandled::kPassed;
    ShowOpenTableError(OpenTable(row.openKind, data), row.tableKind);
    return id == VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE ? EHandled::kPassed : EHandled::kConsumed;
  }
  switch (id) {
    case libvint::VRM_LIBVINT_ASSETS_LOADED:
      if (!m_layoutBuilt && PollAssetsLoading()) {
        OnAssetsLoaded();
        return EHandled::kConsumed;
      }
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_XMPP_USER_CONNECTED:
      OnLoggedIn();
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      OnLoggedOut(data.ToInt32());
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE:
      if (m_disconnectionView && data.HasKey("state")) {
        const CTndStageLock stageLock(GetModalStage());
        m_disconnectionView->Show(Member(data, "state").ToInt32() == 4);
      }
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_LOBBY_SHOWN:
      for (const char* popup : kBuyInPopups) ShowView(popup, false);
      Activate();
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_GAME_MODULE_SHOWN:
      SetActive(false);
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_REGISTRATION_NEEDED:
      OnRegistrationNeeded(data);
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_LOGIN_FAILED:
      OnLoginFailed(data);
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_ACTIVATE_BIOMETRIC_AUTH: {
      if (!m_biometricByOperator) return EHandled::kPassed;
      ITndBiometricCredentialService* store = m_context.credentialStore ? m_context.credentialStore() : nullptr;
      if (data.ToBool()) {
        StartBiometricLogin();
      } else if (store != nullptr && store->IsAvailable()) {
        store->CancelPendingOperation();
      }
      return EHandled::kPassed;
    }
    case VRM_TNDPOKERLIB_STORE_LOGIN_CREDENTIALS:
      OnStoreCredentials(data);
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_OPERATOR_WEB_UI_CLOSED:
      StartBiometricLogin();
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_ONE_WINDOW_MODE_READY:
      if (oneWindowMode) {
        m_disconnectionView.reset();
        m_views.erase("CTndDisconnectionView");
        ApplyModalOrder();
      }
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_LOBBY_DELAYED_ACTION:
      SetLoginVisible(false);
      if ((m_context.gameModulesCount ? m_context.gameModulesCount() : 1) <= 1) {
        PostFromLandscape(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CTndVariant());
        m_exiting = false;
      }
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_USER_LOGGED_OUT:
      if (const auto casino =
              std::dynamic_pointer_cast<tndpokerlib::CTndGenericCIPWidgetCtrl>(GetView("CTndGenericCIPWidgetCtrl"))) {
        const CTndStageLock stageLock(GetMainStage());
        casino->SetSelected(false, true);
      }
      if (m_exiting) RunExitWait();
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED: {
      // The list comes after the login showed the button, which stayed
      // hidden without one; the service fetches it only while logged in.
      const CTndStageLock stageLock(GetMainStage());
      ShowView("CTndGenericCIPWidgetCtrl", true);
      return EHandled::kPassed;
    }
    case libvint::VRM_LIBVINT_GAME_DESTROYED:
      if (m_exiting) RunExitWait();
      return EHandled::kConsumed;
    case tndpokerlib::VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED:
      ShowIdentityPanelOnProfile();
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED: {
      ITndPokerValidUserStartupService* gate = m_context.validUserGate ? m_context.validUserGate() : nullptr;
      if (gate != nullptr && gate->IsWaitingForStartupMessages()) {
        const CTndStageLock stageLock(GetModalStage());
        ShowView("CTalmirLoginInProgressPopup", true);
      }
      return EHandled::kPassed;
    }
    case VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE:
      ShowView("CTalmirLoginInProgressPopup", false);
      if (m_giftPending) {
        ShowView("CTndPokerLobbyNewTicketGiftScene", true);
        m_giftPending = false;
      }
      m_validUserDone = true;
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_SHOW_NEW_TICKET_GIFT: {
      const auto gift = EnsureView("CTndPokerLobbyNewTicketGiftScene", "lobbyNewTicketGiftScene", kModalLayer);
      if (!gift) return EHandled::kPassed;
      if (auto* receiver = dynamic_cast<ITalmirLobbyDataView*>(gift.get())) receiver->SetViewData(data);
      if (m_validUserDone) {
        gift->Show(true);
      } else {
        m_giftPending = true;
      }
      return EHandled::kPassed;
    }
    case VRM_TNDPOKERLIB_SELECT_TRIDORA_GAME: {
      CTndVariant selection;
      selection.SetKey("selectGameId", data.ToUInt32());
      if (m_context.broadcast) m_context.broadcast(VRM_TNDPOKERLIB_SELECT_GAME, selection);
      return EHandled::kConsumed;
    }
    case VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM_REQUEST: {
      CTndVariant item;
      item.SetKey("showProviderItem", data.ToString());
      PostFromLandscape(VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM, item);
      return EHandled::kConsumed;
    }
    case VRM_TNDPOKERLIB_OPEN_PROMO_GAME:
      StartPromoGame(data);
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_SHOW_NOTIFICATION:
      if (ITalmirLobbyServerNotificationsView* notifications = EnsureServerNotificationsPopup()) {
        notifications->AddNotification(data);
      }
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED:
    case VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED:
    case VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED:
    case VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED:
    case VRM_TNDPOKERLIB_TOURNAMENT_CANCELED:
      OnTournamentRegistrationResult(id, data);
      return EHandled::kPassed;
    case GM_TNDPOKER_SHOW_RG_INTERVENTION: {
      if (oneWindowMode || (m_context.launchMode && m_context.launchMode() == 1)) return EHandled::kPassed;
      const auto view = EnsureView("CRGInterventionWebView", "rgInterventionWebView", kModalLayer);
      if (auto* page = dynamic_cast<ITalmirLobbyDataView*>(view.get())) page->SetViewData(data);
      if (view) view->Show(true);
      return EHandled::kConsumed;
    }
    case VRM_TNDPOKERLIB_SHOW_APP_RATING:
      if (oneWindowMode) return EHandled::kPassed;
      if (const auto view = EnsureView("CTndCustomAppRatingView", "appCustomRatingView", kModalLayer)) view->Show(true);
      return EHandled::kConsumed;
    case GM_TNDPOKER_SHOW_WELCOME_SCREEN: {
      const CTndStageLock stageLock(GetModalStage());
      const auto view = EnsureView("CTalmirWelcomeScreen", "lobbyWelcomeScreen", kModalLayer);
      if (auto* receiver = dynamic_cast<ITalmirLobbyDataView*>(view.get())) receiver->SetViewData(data);
      if (view) view->Show(true);
      return EHandled::kPassed;
    }
    case VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL:
    case VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC:
      ShowRealityCheckNl(data, id == VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC);
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED:
      if (!oneWindowMode) ShowPriorityError(kTndPriorityErrorTimeLimitNotSet);
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_LOBBY_STARTED:
      PostFromLandscape(GM_TNDPOKER_LOBBY_SHOW_LOGIN, CTndVariant());
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED:
      if (oneWindowMode || !m_layoutBuilt) return EHandled::kPassed;
      UpdateComplianceBar();
      OnWindowResize(nullptr);
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_LOGIN_TICKET:
      // A new login: its session's end is a new one.
      m_sessionEndHandled = false;
      return EHandled::kPassed;
    default:
      return EHandled::kPassed;
  }
}

CTalmirLobby::EHandled CTalmirLobby::HandleFromStage(libvint::IDisplayObject* sender, uint32_t id,
                                                     const CTndVariant& data) {
  switch (id) {
    case VRM_TNDPOKERLIB_CIP_WIDGET_CLICKED: {
      // A second press closes the casino lobby the first one opened.
      const auto casino =
          std::dynamic_pointer_cast<tndpokerlib::CTndGenericCIPWidgetCtrl>(GetView("CTndGenericCIPWidgetCtrl"));
      PostFromLandscape(
          casino && casino->IsSelected() ? GM_TNDPOKER_CASINO_LOBBY_VIEW_STEP : GM_TNDPOKER_OPEN_CASINO_LOBBY,
          CTndVariant());
      return EHandled::kPassed;
    }
    case kTalmirWmTimer:
      if (sender != m_timerObject.get()) return EHandled::kPassed;
      if (m_exiting) {
        RunExitWait();
      } else if (!m_layoutBuilt) {
        if (PollAssetsLoading()) {
          OnAssetsLoaded();
        } else {
          SetTimer();
        }
      }
      return EHandled::kConsumed;
    case kTalmirWmLButtonUp: {
      if (m_chrome == nullptr) return EHandled::kPassed;
      if (m_chrome->mainMenuButton && sender == m_chrome->mainMenuButton.get()) {
        const auto menu = GetView("CTalmirLobbySlideMenu");
        if (menu) menu->Show(!menu->IsShown());
        return EHandled::kConsumed;
      }
      if (m_chrome->logotype && sender == m_chrome->logotype.get()) {
        if (libvint::IWindow* window = GetWindow())
          window->PostMessage(nullptr, VRM_TNDPOKERLIB_LOBBY_SHOWN, CTndVariant());
        return EHandled::kConsumed;
      }
      if (m_chrome->versionText && sender == m_chrome->versionText.get()) {
        m_chrome->versionText->PostMessage(GM_TNDPOKER_SHOW_ABOUT_POPUP, CTndVariant());
        return EHandled::kConsumed;
      }
      return EHandled::kPassed;
    }
    case GM_TNDPOKER_SDI_CHILD_VIEW_SHOWN:
      ApplyBannerAnswer();
      ApplyIdentityPanelAnswer();
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_VIEW_SHOWN:
      HideIdentityPanelWhereUnwanted();
      return EHandled::kPassed;
    case GM_TNDPOKER_PLAY_CASH_GAME_TICKET:
      PlayCashGameTicket(data);
      return EHandled::kConsumed;
    case GM_TNDPOKER_PLAY_CASH_GAME_TICKET_REQUEST:
      PostFromLandscape(GM_TNDPOKER_PLAY_CASH_GAME_TICKET, data);
      return EHandled::kConsumed;
    case GM_TNDPOKER_SNG_TICKET_PLAY:
      if (IsRecord(data) && data.HasKey("id")) {
        CTndVariant gameId;
        gameId.SetUInt32(Member(data, "id").ToUInt32());
        PostFromLandscape(VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP, gameId);
      } else {
        PostFromLandscape(VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP, data);
      }
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP:
      if (const auto popup = std::dynamic_pointer_cast<tndpokerlib::CTndPokerSngBuyInPopup>(
              EnsureView("CTndPokerSngBuyInPopup", "sngBuyInPopup", kModalLayer)))
        popup->Open(IdOf(data), 1);
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP: {
      // {"gameId", "ticketId"}, or the tournament id alone.
      const int64_t tournamentId = (IsRecord(data) ? Member(data, "gameId") : data).ToInt64();
      const int64_t ticketId = IsRecord(data) ? Member(data, "ticketId").ToInt64() : 0;
      if (tournamentId <= 0) return EHandled::kConsumed;
      if (const auto popup = std::dynamic_pointer_cast<tndpokerlib::CTndPokerMttBuyInPopup>(
              EnsureView("CTndPokerMttBuyInPopup", "mttBuyInPopup", kModalLayer)))
        popup->Open(static_cast<uint64_t>(tournamentId), ticketId > 0 ? static_cast<uint64_t>(ticketId) : 0);
      return EHandled::kConsumed;
    }
    case VRM_TNDPOKERLIB_TRIDORA_PLAY_REQUEST:
      PostFromLandscape(VRM_TNDPOKERLIB_SHOW_TRIDORA_BUYIN_POPUP, data);
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_SHOW_TRIDORA_BUYIN_POPUP:
      if (const auto popup = std::dynamic_pointer_cast<tndpokerlib::CTridoraBuyInPopup>(
              EnsureView("CTridoraBuyInPopup", "tridoraBuyInPopup", kModalLayer)))
        popup->Open(IdOf(data), 1);
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_SHOW_BONUS_SHOP_BUY_POPUP:
      if (const auto popup = std::dynamic_pointer_cast<tndpokerlib::CTndPokerBonusShopBuyBundlePopup>(
              EnsureView("CTndPokerBonusShopBuyBundlePopup", "bonusShopBuyBundlePopup", kModalLayer)))
        popup->Open(IdOf(data));
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG:
      JoinSitAndGo(data, kTndOpenKindJackpotSng);
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_JOIN_SNG:
      JoinSitAndGo(data, kTndOpenKindSng);
      return EHandled::kConsumed;
    case GM_TNDPOKER_BOTTOM_BAR_CONTEXT_MENU_CLOSE:
    case VRM_TNDPOKERLIB_CLOSE_LOBBY_POPUP:
    case VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_CLOSED:
    case GM_TNDPOKER_LOBBY_SECOND_POPUP_OPEN:
      ClearOneTouchCloseItems();
      return EHandled::kPassed;
    case GM_TNDPOKER_SHOW_HISTORY_CALENDAR_POPUP:
      ShowHistoryFilterPopup("CHistoryViewFilterCalendarPopup", "historyViewFilterCalendarPopup", data);
      return EHandled::kConsumed;
    case GM_TNDPOKER_SHOW_HISTORY_TABLE_TYPE_POPUP:
      ShowHistoryFilterPopup("CHistoryViewFilterTableTypeSelectorPopup", "historyViewFilterTableTypeSelectorPopup",
                             data);
      return EHandled::kConsumed;
    case GM_TNDPOKER_SHOW_MTT_LOBBY_LEGEND:
      ShowHistoryFilterPopup("CLobbyMttSpecificLegendView", "mttSpecificLobbyViewLegendPopup", data);
      return EHandled::kConsumed;
    case GM_TNDPOKER_HIDE_MTT_LOBBY_LEGEND:
      ShowView("CLobbyMttSpecificLegendView", false);
      return EHandled::kConsumed;
    case GM_TNDPOKER_HISTORY_CALENDAR_POPUP_HIDDEN:
    case GM_TNDPOKER_HISTORY_TABLE_TYPE_POPUP_HIDDEN:
    case VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_HIDDEN:
    case VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN:
      ClearOneTouchCloseItems();
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_SHOW_TIME_LIMIT_FR_INFO:
      ShowOneTouchPopup("CTimeLimitFrInfoPopup", "timelimitFRInfoPopup");
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_SHOW_INTERDICTION_FR_INFO:
      ShowOneTouchPopup("CInterdictionFrInfoPopup", "interdictionFrInfoPopup");
      return EHandled::kConsumed;
    case GM_TNDPOKER_SHOW_ABOUT_POPUP:
      ShowOneTouchPopup("CTalmirAppAboutPopup", "appAboutPopup");
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_OPEN_NOTIFICATIONS_POPUP:
      // Shown: a touch outside the inbox closes it.
      if (auto inbox = std::dynamic_pointer_cast<tndpokerlib::ITndOneTouchCloseLayerUIItem>(
              GetView("CTndPokerNotificationsListPopup")))
        RegisterOneTouchCloseItem(inbox);
      return EHandled::kPassed;
    case GM_TNDPOKER_BOTTOM_BAR_CONTEXT_MENU_TOGGLE:
      if (const auto menu = GetView("CTalmirLobbyBottomBarContextMenu")) menu->Show(!menu->IsShown());
      return EHandled::kConsumed;
    case GM_TNDPOKER_LOBBY_DASHBOARD_BUTTON_CLICKED:
      // The button is selected while the dashboard is up: a press then closes it.
      if (const auto button = m_bottomBarButtons["lobbyOpenDashboardViewButton"])
        PostFromLandscape(button->IsSelected() ? GM_TNDPOKER_DASHBOARD_TOGGLE_OFF : GM_TNDPOKER_DASHBOARD_TOGGLE_ON,
                          CTndVariant());
      return EHandled::kPassed;
    case GM_TNDPOKER_LOBBY_SETTINGS_BUTTON_CLICKED:
      // A second press closes the settings view the first one opened.
      if (const auto button = m_bottomBarButtons["lobbyOpenSettingsButton"])
        PostFromLandscape(button->IsSelected() ? GM_TNDPOKER_SETTINGS_VIEW_CLOSE : VRM_TNDPOKERLIB_OPEN_SETTINGS,
                          CTndVariant());
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_SHOW_NOTIFICATIONS_LIST:
      if (const auto view = EnsureView("CTndPokerNotificationsListPopup", "lobbyNotificationsListPopup", kModalLayer))
        view->Show(!view->IsShown());
      return EHandled::kPassed;
    case VRM_TNDPOKERLIB_SHOW_BALANCE_POPUP:
      ShowOneTouchPopup("CTndPokerLobbyBalancePopup", "lobbyBalanceWidgetPopup");
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_HIDE_BALANCE_POPUP:
      ShowView("CTndPokerLobbyBalancePopup", false);
      return EHandled::kConsumed;
    case GM_TNDPOKER_LOBBY_LOGOUT_QUESTION:
      OnLogoutQuestion();
      return EHandled::kConsumed;
    case GM_TNDPOKER_LOBBY_SHOW_LOGIN:
      BuildLayout();
      return EHandled::kConsumed;
    case GM_TNDPOKER_LOBBY_WINDOW_RESIZED:
      OnWindowResize(nullptr);
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_OPERATOR_WEB_UI_SHOWN:
    case VRM_TNDPOKERLIB_OPERATOR_WEB_UI_HIDDEN:
      // Never back on once the jurisdiction has dropped the bar.
      if (m_complianceBar) m_complianceBar->Show(id == VRM_TNDPOKERLIB_OPERATOR_WEB_UI_SHOWN && ComplianceBarActive());
      OnWindowResize(nullptr);
      return EHandled::kPassed;
    case GM_TNDPOKER_BIOMETRIC_AUTH_USE_SETTINGS_NEEDS_CONFIRMATION:
    case VRM_TNDPOKERLIB_BIOMETRIC_SETTING_REQUEST:
      OnBiometricSetting(data);
      return EHandled::kConsumed;
    case VRM_TNDPOKERLIB_LOGIN_TICKET:
    case VRM_TNDPOKERLIB_FIRST_LOGIN_IDENTITY_CREATED: {
      m_sessionEndHandled = false;
      ITndBiometricCredentialService* store = m_context.credentialStore ? m_context.credentialStore() : nullptr;
      if (store != nullptr && store->IsAvailable()) store->CancelPendingOperation();
      return EHandled::kPassed;
    }
    case GM_TNDPOKER_WELCOME_DAILY_SPECIALS_ACTION:
      ShowView("CTalmirWelcomeScreen", false);
      return EHandled::kPassed;
    case GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_SHOWN:
      if (m_loggedIn && m_loginView && m_loginView->GetLoginMode() != COperatorWebUIView::kLoginPage) {
        SetCurrentPopup(m_loginView);
      }
      return EHandled::kPassed;
    case GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN:
      ClearOneTouchCloseItems();
      if (m_loginView && !m_loginView->IsShown()) {
        // The page is done with; the next login page or link makes a view of
        // its own.
        if (LoginViewOnWebLoginStage()) m_webLoginStage.load()->SetActive(false);
        std::erase(m_modalComponents, std::static_pointer_cast<ITndAppCommonUIView>(m_loginView));
        m_loginView.reset();
        ShowStagesByDeviceOrientation(GetDeviceOrientation());
      }
      ApplyIdentityPanelAnswer();
      return EHandled::kPassed;
    case GM_TNDPOKER_LOBBY_JURISDICTION_REQUEST: {
      ITndModeFlagsService* flags = m_context.modeFlags ? m_context.modeFlags() : nullptr;
      if (!m_loggedIn && flags != nullptr && flags->DecidesLogin() && flags->WantsLoginPage()) SetLoginVisible(true);
      return EHandled::kPassed;
    }
    default:
      return EHandled::kPassed;
  }
}

void CTalmirLobby::HandleFromAnySender(uint32_t id, const CTndVariant&) {
  if (IsActivation(id)) Activate();
}
