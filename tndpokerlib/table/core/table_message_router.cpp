#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/core/table_message_router.h"

#include <iterator>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/poker_table_sit_out_ui_handler.h"
#include "tndpokerlib/services/ipoker_game_modules_tiling_manager.h"
#include "tndpokerlib/services/poker_tables_priority_queue.h"
#include "tndpokerlib/table/core/table_layout.h"
#include "tndpokerlib/table/core/table_popups.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/promowidgets/inotification_nudge_ctrl.h"

namespace tndpokerlib {

namespace {

using TndRecord::Member;

// The popups of the on-demand family by the ids that open them and the ids
// their own shown and hidden messages carry.
struct SPopupIds {
  uint32_t open;
  uint32_t shown;
  uint32_t hidden;
  const char* rootName;
};
constexpr SPopupIds kPopupIds[] = {
    {VRM_TNDPOKERLIB_TABLE_SHOW_TILING_POPUP, 110245, 0, "tablesTilingPopup"},
    {VRM_TNDPOKERLIB_SHOW_LOYALTY_BRIEF_INFO, 110275, 110276, "loyaltyBriefInfoPopup"},
    {VRM_TNDPOKERLIB_TABLE_SHOW_CHAT_POPUP, 109418, 109419, "tableChatPopup"},
    {VRM_TNDPOKERLIB_SHOW_TIME_LIMIT_FR_INFO, 110264, 110265, "timelimitFRInfoPopup"},
    {VRM_TNDPOKERLIB_SHOW_INTERDICTION_FR_INFO, 110287, 110288, "interdictionFrInfoPopup"},
    {VRM_TNDPOKERLIB_TABLE_SHOW_BINGO_BOARD, 0, 110344, "bingoPromoTableBingoBoardPopup"},
    {VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP, 110350, 110351, "tableHUDStatsPopup"},
    {VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO, 0, 0, "playerJpPkoBountyInfoPopup"},
    {VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION, 0, 0, "mttJpPkoEliminationScene"},
};

}  // namespace

CTndTableMessageRouter::CTndTableMessageRouter(CTndPokerTableBase& table) : m_table(table) {}

int32_t CTndTableMessageRouter::Route(std::unique_lock<std::recursive_mutex>& lock, libvint::IDisplayObject* sender,
                                      uint32_t id, const CTndVariant& data) {
  // A configuration may give the periodic reality check a message of its own.
  if (sender == nullptr && id != VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC &&
      id == TndPeriodicRealityCheckMessage()) {
    return OnHookBroadcast(sender, id, data);
  }

  static constexpr SDispatchRow kBroadcastRows[] = {
      {CTndAppGameModuleBase::kAssetsLoadedMessage, &CTndTableMessageRouter::OnAssetsBroadcast},
      {CTndAppGameModuleBase::kAssetsCanceledMessage, &CTndTableMessageRouter::OnAssetsBroadcast},
      {VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, &CTndTableMessageRouter::OnSettingsChanged},
      {VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED, &CTndTableMessageRouter::OnHookBroadcast},
      {VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED, &CTndTableMessageRouter::OnHookBroadcast},
      {VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED, &CTndTableMessageRouter::OnBonusTimeVerified},
      {VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, &CTndTableMessageRouter::OnConnectionState},
      {VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED, &CTndTableMessageRouter::OnHookBroadcast},
      {VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED, &CTndTableMessageRouter::OnPromotionBroadcast},
      {VRM_TNDPOKERLIB_TILING_STATE_CHANGED, &CTndTableMessageRouter::OnTilingStateChanged},
      {VRM_TNDPOKERLIB_REALITY_CHECK_QUIT, &CTndTableMessageRouter::OnRealityCheckQuit},
      {VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_HIDDEN, &CTndTableMessageRouter::OnCloseBroadcast},
      {VRM_TNDPOKERLIB_SHOW_NOTIFICATION, &CTndTableMessageRouter::OnShowNotification},
      {VRM_TNDPOKERLIB_TABLE_SHOW_NOTIFICATION_NUDGE, &CTndTableMessageRouter::OnHookBroadcast},
      {VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC, &CTndTableMessageRouter::OnHookBroadcast},
      {VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, &CTndTableMessageRouter::OnPromotionBroadcast},
      {VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, &CTndTableMessageRouter::OnPromotionBroadcast},
  };
  static constexpr SDispatchRow kSenderRows[] = {
      {514, &CTndTableMessageRouter::OnClick},
      {275, &CTndTableMessageRouter::OnTimer},
      {VRM_TNDPOKERLIB_TABLE_PROCESS_QUEUED_MESSAGES, &CTndTableMessageRouter::OnProcessQueued},
      {VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST, &CTndTableMessageRouter::OnRefreshRequestRow},
      {VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED, &CTndTableMessageRouter::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, &CTndTableMessageRouter::OnAttention},
      {VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED, &CTndTableMessageRouter::OnAttention},
      {VRM_TNDPOKERLIB_TABLE_NEW_HAND, &CTndTableMessageRouter::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_HERO_CARDS_DEALT, &CTndTableMessageRouter::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_FLOP_DEALT, &CTndTableMessageRouter::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_TURN_DEALT, &CTndTableMessageRouter::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_RIVER_DEALT, &CTndTableMessageRouter::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_DISTRIBUTE_WINNINGS, &CTndTableMessageRouter::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED, &CTndTableMessageRouter::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED, &CTndTableMessageRouter::OnHandRow},
      {VRM_TNDPOKERLIB_OPEN_SLIDE_MENU, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_CLOSE_SLIDE_MENU, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_OPEN_SETTINGS, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_TOGGLE_HAND_RANKING, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_TILING_POPUP, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TILING_POPUP_SHOWN, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_ID_CHANGED, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_SHOW_LOYALTY_BRIEF_INFO, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_SHOWN, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_HIDDEN, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_CHAT_POPUP, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_SHOWN, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_GAME_EXIT_REQUEST, &CTndTableMessageRouter::OnExitRequestRow},
      {VRM_TNDPOKERLIB_TABLE_RESIZED, &CTndTableMessageRouter::OnLoadingStep},
      {VRM_TNDPOKERLIB_TABLE_READY_TO_LOAD, &CTndTableMessageRouter::OnLoadingStep},
      {VRM_TNDPOKERLIB_TABLE_LOAD_ASSETS, &CTndTableMessageRouter::OnLoadingStep},
      {VRM_TNDPOKERLIB_TABLE_CREATE_STAGES, &CTndTableMessageRouter::OnLoadingStep},
      {VRM_TNDPOKERLIB_CACHED_ASSETS_READY, &CTndTableMessageRouter::OnCachedAssetsReady},
      {VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_PROMOTION_WIDGET_ACTION, &CTndTableMessageRouter::OnPromotionsRow},
      {VRM_TNDPOKERLIB_PROMOTIONS_FIRST_MISSION_SELECT, &CTndTableMessageRouter::OnPromotionsRow},
      {VRM_TNDPOKERLIB_PROMOTIONS_FIRST_MISSION_SELECT_AGAIN, &CTndTableMessageRouter::OnPromotionsRow},
      {VRM_TNDPOKERLIB_TRIDORA_LAUNCH_SELECT_GAME, &CTndTableMessageRouter::OnPromotionsRow},
      {VRM_TNDPOKERLIB_TABLE_TILING_REQUEST, &CTndTableMessageRouter::OnTilingRow},
      {VRM_TNDPOKERLIB_SHOW_TIME_LIMIT_FR_INFO, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOWN, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_HIDDEN, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_BB_TOGGLE_CLICKED, &CTndTableMessageRouter::OnAmountToggle},
      {VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_SHOW_INTERDICTION_FR_INFO, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOWN, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT, &CTndTableMessageRouter::OnPromotionsRow},
      {VRM_TNDPOKERLIB_CARD_DECK_CHANGED_AT_TABLE, &CTndTableMessageRouter::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_BINGO_BOARD, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_HIDE_BINGO_BOARD, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_HUD_STATS_POPUP_SHOWN, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_HUD_STATS_POPUP_HIDDEN, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION, &CTndTableMessageRouter::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_MESSAGE_BOX_TIMEOUT, &CTndTableMessageRouter::OnMessageBoxTimeoutRow},
      {VRM_TNDPOKERLIB_TABLE_BONUS_TIME_PLAY_ANOTHER, &CTndTableMessageRouter::OnBonusTimeRow},
      {VRM_TNDPOKERLIB_TABLE_STAGE_RESIZE, &CTndTableMessageRouter::OnStageResizeRow},
      {VRM_TNDPOKERLIB_TABLE_PRIZE_DROP_HIDE, &CTndTableMessageRouter::OnPrizeDropHideRow},
  };
  // Either kind of sender; a sender on another table's stage never gets here.
  static constexpr SDispatchRow kAnySenderRows[] = {
      {VRM_TNDPOKERLIB_TABLE_ACTION_FOLD, &CTndTableMessageRouter::OnAction},
      {VRM_TNDPOKERLIB_TABLE_ACTION_CHECK, &CTndTableMessageRouter::OnAction},
      {VRM_TNDPOKERLIB_TABLE_ACTION_CALL, &CTndTableMessageRouter::OnAction},
      {VRM_TNDPOKERLIB_TABLE_ACTION_BET, &CTndTableMessageRouter::OnAction},
      {VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER, &CTndTableMessageRouter::OnAnySenderRow},
      {VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED, &CTndTableMessageRouter::OnAnySenderRow},
  };
  const int32_t result = sender == nullptr ? DispatchRows(kBroadcastRows, std::size(kBroadcastRows), sender, id, data)
                                           : DispatchRows(kSenderRows, std::size(kSenderRows), sender, id, data);
  if (result != kFinalStep) return result;
  const int32_t anySender = DispatchRows(kAnySenderRows, std::size(kAnySenderRows), sender, id, data);
  if (anySender != kFinalStep) return anySender;
  return FinalStep(lock, sender, id, data);
}

int32_t CTndTableMessageRouter::OnPromotionsRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  return m_table.OnPromotionsRow(sender, id, data);
}

int32_t CTndTableMessageRouter::OnPrizeDropHideRow(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  return m_table.m_popupViews->OnPrizeDropHideRow(sender, id, data);
}

int32_t CTndTableMessageRouter::DispatchRows(const SDispatchRow* rows, size_t count, libvint::IDisplayObject* sender,
                                             uint32_t id, const CTndVariant& data) {
  for (size_t i = 0; i < count; ++i) {
    if (rows[i].id == id) return (this->*rows[i].handler)(sender, id, data);
  }
  return kFinalStep;
}

int32_t CTndTableMessageRouter::FinalStep(std::unique_lock<std::recursive_mutex>& moduleLock,
                                          libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_table.m_fullScreenMsgBox && m_table.m_fullScreenMsgBox->OnMessage(sender, id, data) == 0) {
    m_table.ShowNextTableMessageBox(data);
    return 0;
  }
  moduleLock.unlock();
  if (sender != nullptr && id == VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST) {
    m_table.OnConfirmedGameExitRequest(false);
    return 0;
  }
  if (sender == nullptr && id == VRM_TNDPOKERLIB_USER_LOGGED_OUT) {
    if (!m_table.m_closing) m_table.OnConfirmedGameExitRequest(true);
    return 0;
  }
  return -1;
}

int32_t CTndTableMessageRouter::OnAssetsBroadcast(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (!m_table.m_loading || !m_table.m_assetsListed) return kFinalStep;
  if (id == CTndAppGameModuleBase::kAssetsCanceledMessage ? !m_table.HasAssetsLoadFailed()
                                                          : !m_table.PollAssetsLoading())
    return kFinalStep;
  m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_CREATE_STAGES);
  return 0;
}

int32_t CTndTableMessageRouter::OnCachedAssetsReady(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  if (!m_table.m_loading || !m_table.m_assetsListed || !m_table.PollAssetsLoading()) return kFinalStep;
  m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_CREATE_STAGES);
  return 0;
}

int32_t CTndTableMessageRouter::OnSettingsChanged(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  if (m_table.m_settings.Update(&data)) m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED);
  const bool cents = data.HasKey("playInCents");
  const bool bb = data.HasKey("playInBB");
  const bool bbCash = data.HasKey("playInBBCashGames");
  bool refresh = false;
  if (!m_table.IsTournamentTable()) {
    if (bbCash) m_table.m_amountsInBigBlinds = true;
    refresh = cents || bbCash;
  } else if (bb) {
    m_table.m_amountsInBigBlinds = true;
    refresh = true;
  }
  if (refresh) {
    m_table.RefreshPlayerAmounts();
    m_table.RefreshPots();
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_AMOUNT_DISPLAY_CHANGED);
  }
  if (data.HasKey("enableThemedMttBackgrounds")) {
    if (m_table.m_settings.GetThemedMttBackgrounds()) {
      m_table.ApplyThemedTournamentBackground();
    } else {
      m_table.ShowThemedBackground();
    }
  }
  if (data.HasKey("enableThemedCashGamesBackgrounds") && m_table.m_parameters && m_table.m_parameters->cashGameId > 0) {
    m_table.ShowThemedBackground();
  }
  if (data.HasKey("showAllInEquity") && Member(data, "showAllInEquity").ToBool()) m_table.ShowEquityGraphLocked();
  if (data.HasKey("heroDealHandCardsFaceDownOnAceEnabled") && m_table.m_heroFaceDown >= 0) {
    m_table.m_heroFaceDown = m_table.m_settings.GetHeroDealHandCardsFaceDown();
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_HERO_FACE_DOWN_CHANGED, CTndVariant(m_table.m_heroFaceDown));
  }
  if (data.HasKey("showLoyaltyIconOnTable")) m_table.UpdateLoyaltyIcon(&Member(data, "showLoyaltyIconOnTable"));
  if (data.HasKey("showPromotionIconOnTable")) m_table.UpdatePromotionIcon(&Member(data, "showPromotionIconOnTable"));
  return kFinalStep;
}

int32_t CTndTableMessageRouter::OnBonusTimeVerified(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  if (Member(data, "instance").ToString() != m_table.GetInstanceId()) return kFinalStep;
  // The delayed call is only the verification's time-out: once the answer
  // is in, the play-another question comes now, with the offer if any.
  if (m_table.m_bonusTimeCall) {
    m_table.OnBonusTimePlayAnother();
    return kFinalStep;
  }
  m_table.m_bonusTimeToken = CTndVariant();
  return kFinalStep;
}

int32_t CTndTableMessageRouter::OnConnectionState(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  if (!data.HasKey("state")) return kFinalStep;
  const int32_t state = Member(data, "state").ToInt32();
  if (m_table.m_disconnectedIndicator) {
    libvint::IStage* modal = m_table.GetModalStage();
    if (modal != nullptr) modal->GetStageObject().Lock();
    m_table.m_disconnectedIndicator->Show(state == 4);
    if (modal != nullptr) modal->GetStageObject().Unlock();
  }
  m_table.OnConnectionStateChanged(state);
  return kFinalStep;
}

int32_t CTndTableMessageRouter::OnTilingStateChanged(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  const bool active = Member(data, "IsTilingActive").ToBool();
  if (active == m_table.m_tilingActive) return kFinalStep;
  m_table.m_tilingActive = active;
  if (!active) {
    libvint::IWindow* window = m_table.GetWindow();
    if (window == nullptr) return kFinalStep;
    libvint::SRect viewport;
    m_table.ComputeStageViewport({0, 0, window->GetClientWidth(), window->GetClientHeight()}, viewport);
    m_table.ApplyStageViewport(viewport, true);
  }
  return kFinalStep;
}

int32_t CTndTableMessageRouter::OnRealityCheckQuit(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  if ((m_table.m_parameters && m_table.m_parameters->cashGameId > 0) || m_table.IsRailOrReplay())
    m_table.SendCloseRequest();
  return kFinalStep;
}

int32_t CTndTableMessageRouter::OnCloseBroadcast(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  m_table.SendCloseRequest();
  return kFinalStep;
}

int32_t CTndTableMessageRouter::OnShowNotification(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  m_table.CreateServerNotificationsPopup();
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(m_table.m_serverNotificationsPopup)) {
    callback->OnMessage(sender, id, data);
  }
  return 0;
}

int32_t CTndTableMessageRouter::OnPromotionBroadcast(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (id == VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED) m_table.UpdatePromotionIcon(nullptr);
  if (id == VRM_TNDPOKERLIB_PROMOTIONS_UPDATED) m_table.UpdateLoyaltyIcon(nullptr);
  if (id == VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED) m_table.UpdateChatButton();
  return kFinalStep;
}

int32_t CTndTableMessageRouter::OnProcessQueued(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  m_table.ProcessQueuedMessages();
  return 0;
}

int32_t CTndTableMessageRouter::OnRefreshRequestRow(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  return m_table.OnRefreshRequest(data);
}

int32_t CTndTableMessageRouter::OnAttention(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  CPokerTablesPriorityQueue* queue = m_table.PriorityQueue();
  if (id == VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED) {
    m_table.m_attentionRequired = false;
    if (queue != nullptr) queue->ActivateNext();
    return kFinalStep;
  }
  m_table.m_attentionRequired = true;
  if (m_table.m_settings.GetTablePrioritization() && queue != nullptr) {
    queue->Push(m_table.GetInstanceId());
    queue->ActivateNext();
    return kFinalStep;
  }
  libvint::IWindow* window = m_table.GetWindow();
  if (window != nullptr && (!window->IsForeground() || window->IsMinimized())) window->Flash();
  return kFinalStep;
}

int32_t CTndTableMessageRouter::OnExitRequestRow(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  m_table.RequestExit(false);
  return 0;
}

int32_t CTndTableMessageRouter::OnLoadingStep(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  switch (id) {
    case VRM_TNDPOKERLIB_TABLE_RESIZED:
      OnResized();
      break;
    case VRM_TNDPOKERLIB_TABLE_READY_TO_LOAD:
      OnReadyToLoad();
      break;
    case VRM_TNDPOKERLIB_TABLE_LOAD_ASSETS:
      m_table.LoadTableAssets();
      break;
    default:
      m_table.CreateStages();
      break;
  }
  return 0;
}

void CTndTableMessageRouter::OnResized() {
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(m_table.GetLandscapeStage());
  if (stage != nullptr && !m_resizeListener) {
    // Resizes arrive on the render thread, possibly while the table is being
    // destroyed: the gate lets a call under way end before the table does.
    m_resizeListener =
        libvint::CEventListener::Create("resize", [this, gate = m_resizeGate.State()](libvint::IEvent* event) {
          const CTndCallbackGate::CPass pass(gate);
          if (!pass || m_table.m_closing || event == nullptr || event->GetData() == nullptr) return;
          const auto* size = static_cast<const int32_t*>(event->GetData());
          CTndVariant data;
          data.SetKey("width", size[0]);
          data.SetKey("height", size[1]);
          m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_STAGE_RESIZE, data);
        });
    stage->AddEventListener(m_resizeListener);
  }
  if (m_table.m_oneWindowManager != nullptr) {
    ITndPokerGameModulesTilingManager* tiling = m_table.TilingManager();
    m_table.m_tilingActive = tiling != nullptr && tiling->IsTilingAvailable() && tiling->IsTilingActive();
  }
  const int32_t orientation = m_table.GetDeviceOrientation();
  if (!m_table.m_tilingActive) m_table.OnStageResize(nullptr);
  m_table.ShowStagesByDeviceOrientation(orientation);
  m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_READY_TO_LOAD);
}

void CTndTableMessageRouter::OnReadyToLoad() {
  libvint::IWindow* window = m_table.GetWindow();
  if (m_table.m_oneWindowManager == nullptr && window != nullptr) {
    window->Show(true);
    // A table of its own window is the one it shows; in one-window mode its
    // manager decides.
    m_table.ShowGameModuleStages(true);
  }
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CGameModulesManager* modules = boss == nullptr ? nullptr : boss->GetGameModulesManager();
  if (modules != nullptr && m_table.m_parameters)
    modules->NotifyGameReady(static_cast<int64_t>(m_table.m_parameters->moduleId));
  m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_LOAD_ASSETS);
}

int32_t CTndTableMessageRouter::OnTimer(libvint::IDisplayObject* sender, uint32_t, const CTndVariant&) {
  if (sender != nullptr && sender == m_table.m_pingTimer.get()) {
    m_table.SendHandPing();
    return 0;
  }
  if (sender != nullptr && sender == m_table.m_chatButton.get()) {
    m_table.UpdateChatButton();
    return 0;
  }
  if (sender != nullptr && sender == m_table.m_rabbitHuntTouch.get()) {
    m_table.m_rabbitHuntTouch->SetVisible(false);
    return 0;
  }
  if (sender != nullptr && sender == m_table.m_rabbitHuntTimer.get()) {
    if (m_table.m_cardsContainer) m_table.m_cardsContainer->OnRabbitHuntTimeOver();
    return 0;
  }
  if (sender == nullptr || sender != m_table.m_loadingTimer.get()) return kFinalStep;
  if (!m_table.m_loading) return 0;
  if (m_table.PollAssetsLoading()) {
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_CREATE_STAGES);
  } else {
    m_table.m_loadingTimer->SetTimer(CTndPokerTableBase::kLoadingPollMs, false);
  }
  return 0;
}

int32_t CTndTableMessageRouter::OnPopupRow(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  for (const SPopupIds& ids : kPopupIds) {
    CTndPokerTableBase::SPopupSlot* slot = nullptr;
    for (CTndPokerTableBase::SPopupSlot& candidate : m_table.m_popups) {
      if (std::string_view(candidate.rootName) == ids.rootName) slot = &candidate;
    }
    if (slot == nullptr) continue;
    if (id == ids.open) {
      if (id == VRM_TNDPOKERLIB_TABLE_SHOW_TILING_POPUP && m_table.m_oneWindowManager != nullptr) return 0;
      const bool existed = slot->view != nullptr;
      if (std::shared_ptr<ITndAppCommonUIView> view = m_table.m_popupViews->EnsurePopup(*slot)) {
        // The payload-driven members take the message itself.
        auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view);
        if ((id == VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO ||
             id == VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION) &&
            callback) {
          callback->OnMessage(nullptr, id, data);
        } else if (id == VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP) {
          m_table.m_popupViews->OpenHudStatsPopup(*view, data);
        } else {
          view->Show(true);
        }
      }
      const bool finalStep =
          id == VRM_TNDPOKERLIB_TABLE_SHOW_BINGO_BOARD || id == VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP ||
          id == VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO || id == VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION ||
          (id == VRM_TNDPOKERLIB_SHOW_TIME_LIMIT_FR_INFO && existed);
      return finalStep ? kFinalStep : 0;
    }
    if (id == ids.shown) {
      m_table.SetCurrentPopup(std::dynamic_pointer_cast<ITndOneTouchCloseLayerUIItem>(slot->view));
      return 0;
    }
    if (id == ids.hidden) {
      if (id == VRM_TNDPOKERLIB_TABLE_HIDE_BINGO_BOARD) {
        if (slot->view) slot->view->Show(false);
        return kFinalStep;
      }
      const auto item = std::dynamic_pointer_cast<ITndOneTouchCloseLayerUIItem>(slot->view);
      if (id != VRM_TNDPOKERLIB_HUD_STATS_POPUP_HIDDEN ||
          (item && m_table.GetOneTouchCloseLayer().GetActiveItem() == item))
        m_table.ClearCurrentPopup();
      if (id == VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN) {
        if (Member(data, "emotion").ToBool()) {
          m_table.StartChatCooldown();
        } else {
          m_table.UpdateChatButton();
        }
        return kFinalStep;
      }
      return 0;
    }
  }
  return kFinalStep;
}

int32_t CTndTableMessageRouter::OnTilingRow(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  ITndPokerGameModulesTilingManager* tiling = m_table.TilingManager();
  if (tiling != nullptr && m_table.m_parameters)
    tiling->CascadeGameModules(static_cast<int64_t>(m_table.m_parameters->moduleId));
  return 0;
}

int32_t CTndTableMessageRouter::OnAmountToggle(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  if (!m_table.IsAmountInBigBlinds(true)) return kFinalStep;
  m_table.m_amountsInBigBlinds = !m_table.m_amountsInBigBlinds;
  m_table.RefreshPlayerAmounts();
  m_table.RefreshPots();
  m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_AMOUNT_DISPLAY_CHANGED);
  return kFinalStep;
}

int32_t CTndTableMessageRouter::OnStageResizeRow(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  m_table.m_layout->ResizeTo(Member(data, "width").ToInt32(), Member(data, "height").ToInt32());
  return 0;
}

int32_t CTndTableMessageRouter::OnMessageBoxTimeoutRow(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  m_table.OnTableMessageBoxTimeout();
  return 0;
}

int32_t CTndTableMessageRouter::OnBonusTimeRow(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  // A time-out posted just before the answer came asks no second time.
  if (m_table.m_bonusTimeCall) m_table.OnBonusTimePlayAnother();
  return 0;
}

int32_t CTndTableMessageRouter::OnHookBroadcast(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  switch (id) {
    case VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED:
      m_table.ShowJpManiaNudge();
      return kFinalStep;
    case VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED:
      m_table.OnTimeLimitUpdate(data);
      return kFinalStep;
    case VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED:
      m_table.RefreshCasinoWidgets();
      return kFinalStep;
    case VRM_TNDPOKERLIB_TABLE_SHOW_NOTIFICATION_NUDGE:
      if (m_table.IsNudgeSlotFree()) {
        for (CTndPokerTableBase::SPopupSlot& slot : m_table.m_popups) {
          if (std::string_view(slot.rootName) != "notificationNudgeCtrl") continue;
          // Once made, the nudge is one of the table's callbacks too: it takes
          // the record only from here, where the slot is known to be free.
          auto nudge = std::dynamic_pointer_cast<ITndNotificationNudgeCtrl>(m_table.m_popupViews->EnsurePopup(slot));
          if (nudge) nudge->AddNotification(data);
        }
      }
      return 0;
    default:
      if (m_table.m_oneWindowManager == nullptr && data.ToInt64() >= 1) {
        m_table.CreateRealityCheckNlPopup();
        m_table.OnRealityCheckNl(data.ToInt64(), true);
      }
      return kFinalStep;
  }
}

int32_t CTndTableMessageRouter::OnClick(libvint::IDisplayObject* sender, uint32_t, const CTndVariant&) {
  if (sender != nullptr && sender == m_table.m_chatButton.get()) {
    m_table.OnChatButtonClick();
    return 0;
  }
  if (sender != nullptr && sender == m_table.m_rabbitHuntTouch.get()) {
    m_table.OnRabbitHuntTouch();
    return 0;
  }
  if (sender != nullptr && m_table.m_sitInButton && sender == m_table.m_sitInButton.get()) {
    if (auto* popup = dynamic_cast<ITndPokerTableSitOutUIHandler*>(m_table.m_leaveSitOutPopup.get()))
      popup->ApplySitOutOption(0);
    return 0;
  }
  if (sender != nullptr && sender->GetName() == "tableMainMenuButton") {
    if (m_table.m_slideMenu && m_table.m_slideMenu->Show(true)) SetUIButtonVisible("tableMainMenuButton", false);
    return 0;
  }
  if (sender == nullptr || sender->GetName() != "tndPokerTableExitButton") return kFinalStep;
  if ((m_table.m_parameters && m_table.m_parameters->rail) || !m_table.m_leaveSitOutPopup) {
    m_table.PostTableMessage(VRM_TNDPOKERLIB_GAME_EXIT_REQUEST);
  } else if (m_table.m_leaveSitOutPopup->Show(true)) {
    SetExitButtonVisible(false);
  }
  return 0;
}

int32_t CTndTableMessageRouter::OnAction(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  switch (id) {
    case VRM_TNDPOKERLIB_TABLE_ACTION_FOLD:
      if (data.HasKey("hPos") && data.HasKey("vPos")) {
        m_table.SendFold(Member(data, "hPos").ToInt32(), Member(data, "vPos").ToInt32());
      } else {
        m_table.SendFold(0, 0);
      }
      if (m_table.m_timeLimitWarningPending) {
        m_table.ShowTimeLimitWarning();
        m_table.m_timeLimitWarningPending = false;
      }
      break;
    case VRM_TNDPOKERLIB_TABLE_ACTION_CHECK:
      m_table.SendCheck();
      break;
    case VRM_TNDPOKERLIB_TABLE_ACTION_CALL:
      m_table.SendCall(data.ToInt64());
      break;
    default:
      m_table.SendBet(data.ToInt64());
      break;
  }
  return 0;
}

int32_t CTndTableMessageRouter::OnHandRow(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  const auto asArray = [](const CTndVariant& value) {
    if (value.GetType() == CTndVariant::TYPE_VECTOR) return value;
    CTndVariant empty;
    empty.SetType(CTndVariant::TYPE_VECTOR);
    return empty;
  };
  switch (id) {
    case VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED:
      m_table.AddPotChips(Member(data, "potIndex").ToInt32(),
                          static_cast<uint64_t>(Member(data, "addedValue").ToInt64()));
      return 0;
    case VRM_TNDPOKERLIB_TABLE_NEW_HAND:
      m_table.StartHandPing();
      m_table.HideCentredNotification();
      if (m_table.m_prizeDropHandId > 0) {
        m_table.HidePrizeDropWin(CTndVariant(true));
        m_table.m_prizeDropHandId = 0;
        m_table.m_prizeDropTier = 0;
      }
      m_table.SubscribeHud();
      return kFinalStep;
    case VRM_TNDPOKERLIB_TABLE_DISTRIBUTE_WINNINGS:
      m_table.DistributeWinnings();
      return 0;
    case VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED:
      m_table.UpdateBounties(asArray(data));
      return 0;
    case VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED:
      m_table.UpdateJPPKOBounties(asArray(data));
      return 0;
    default:
      m_table.OnDealStep(id);
      return kFinalStep;
  }
}

int32_t CTndTableMessageRouter::OnControlRow(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  switch (id) {
    case VRM_TNDPOKERLIB_OPEN_SLIDE_MENU:
      m_table.SetCurrentPopup(std::dynamic_pointer_cast<ITndOneTouchCloseLayerUIItem>(m_table.m_slideMenu));
      return 0;
    case VRM_TNDPOKERLIB_CLOSE_SLIDE_MENU:
      // A popup the menu opened (the tiling grid) stays the current one.
      if (!m_table.m_popupViews->IsPopupShown("tablesTilingPopup") &&
          !m_table.m_popupViews->IsPopupShown("loyaltyBriefInfoPopup") &&
          !m_table.m_popupViews->IsPopupShown("interdictionFrInfoPopup")) {
        m_table.ClearCurrentPopup();
      }
      SetUIButtonVisible("tableMainMenuButton", true);
      return 0;
    case VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED:
      if (data.IsNumber()) m_table.ShowSeatHistory(data.ToInt32());
      return 0;
    case VRM_TNDPOKERLIB_OPEN_SETTINGS: {
      libvint::IStage* modal = m_table.GetModalStage();
      if (modal != nullptr) modal->GetStageObject().Lock();
      m_table.OnOpenSettings(data);
      if (modal != nullptr) modal->GetStageObject().Unlock();
      return 0;
    }
    case VRM_TNDPOKERLIB_TABLE_TOGGLE_HAND_RANKING:
      if (m_table.m_handRankingPopup) m_table.m_handRankingPopup->Show(true);
      return kFinalStep;
    case VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED:
      m_table.SetCurrentPopup(std::dynamic_pointer_cast<ITndOneTouchCloseLayerUIItem>(m_table.m_leaveSitOutPopup));
      SetExitButtonVisible(false);
      return 0;
    case VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED:
      m_table.ClearCurrentPopup();
      SetExitButtonVisible(true);
      return 0;
    case VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED:
      if (m_table.m_sitInButton) {
        libvint::IStage* ui = m_table.GetUILayoutStage();
        if (ui != nullptr) ui->GetStageObject().Lock();
        m_table.m_sitInButton->SetVisible(data.ToBool());
        if (ui != nullptr) ui->GetStageObject().Unlock();
      }
      return kFinalStep;
    case VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL:
      if (m_table.m_oneWindowManager == nullptr && data.ToInt64() > 0) {
        m_table.CreateRealityCheckNlPopup();
        m_table.OnRealityCheckNl(data.ToInt64(), false);
      }
      return kFinalStep;
    case VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED:
      m_table.UpdateChatButton();
      m_table.HideEquityGraph();
      return kFinalStep;
    case VRM_TNDPOKERLIB_CARD_DECK_CHANGED_AT_TABLE:
      m_table.StopRabbitHuntTimer();
      return 0;
    default:
      m_table.RefreshLoyalty();
      return kFinalStep;
  }
}

int32_t CTndTableMessageRouter::OnAnySenderRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED) return m_table.OnBackgroundSelected(data);
  libvint::IStage* ui = m_table.GetUILayoutStage();
  if (ui != nullptr) ui->GetStageObject().Lock();
  for (CTndPokerTableBase::SPopupSlot& slot : m_table.m_popups) {
    if (std::string_view(slot.rootName) != "tableLayoutStageContainerDynamicPopups") continue;
    std::shared_ptr<ITndAppCommonUIView> view = m_table.m_popupViews->EnsurePopup(slot);
    if (view && data.HasKey("show")) {
      const bool show = Member(data, "show").ToBool();
      auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view);
      if (show && callback) callback->OnMessage(sender, id, data);
      view->Show(show);
    }
  }
  if (ui != nullptr) ui->GetStageObject().Unlock();
  return 0;
}

void CTndTableMessageRouter::SetExitButtonVisible(bool visible) {
  SetUIButtonVisible("tndPokerTableExitButton", visible);
}

void CTndTableMessageRouter::SetUIButtonVisible(const char* name, bool visible) {
  libvint::IStage* ui = m_table.GetUILayoutStage();
  if (ui == nullptr) return;
  ui->GetStageObject().Lock();
  if (auto* button = dynamic_cast<libvint::CDisplayObject*>(ui->FindObjectByName(name))) button->SetVisible(visible);
  ui->GetStageObject().Unlock();
}

}  // namespace tndpokerlib
