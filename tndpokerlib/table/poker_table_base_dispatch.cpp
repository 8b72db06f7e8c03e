#include <iterator>

#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/table/poker_data_table_state.h"
#include "tndpokerlib/table/hud_stats_popup_view.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/table_window_messages.h"
#include "tndpokerlib/tiling/ipoker_game_modules_tiling_manager.h"
#include "tndpokerlib/tiling/poker_tables_priority_queue.h"

namespace tndpokerlib {

namespace {

bool Has(const CTndVariant& data, const char* key) {
  CTndVariant* value = nullptr;
  return data.TryGet(key, &value);
}

const CTndVariant& Member(const CTndVariant& data, const char* key) {
  CTndVariant* value = nullptr;
  return data.TryGet(key, &value) ? *value : TndEmptyVariant();
}

// The popups of the on-demand family by the ids that open them and the ids
// their own shown and hidden messages carry.
struct SPopupIds {
  uint32_t open;
  uint32_t shown;
  uint32_t hidden;
  const char* rootName;
};
constexpr SPopupIds kPopupIds[] = {
    {VRM_TNDPOKERLIB_TABLE_SHOW_TILING_POPUP, VRM_TNDPOKERLIB_TILING_POPUP_SHOWN, 0, "tablesTilingPopup"},
    {VRM_TNDPOKERLIB_SHOW_LOYALTY_BRIEF_INFO, VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_SHOWN,
     VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_HIDDEN, "loyaltyBriefInfoPopup"},
    {VRM_TNDPOKERLIB_TABLE_SHOW_CHAT_POPUP, VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_SHOWN,
     VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN, "tableChatPopup"},
    {VRM_TNDPOKERLIB_SHOW_TIME_LIMIT_FR_INFO, VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOWN,
     VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_HIDDEN, "timelimitFRInfoPopup"},
    {VRM_TNDPOKERLIB_SHOW_INTERDICTION_FR_INFO, VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOWN,
     VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN, "interdictionFrInfoPopup"},
    {VRM_TNDPOKERLIB_TABLE_SHOW_BINGO_BOARD, 0, VRM_TNDPOKERLIB_TABLE_HIDE_BINGO_BOARD,
     "bingoPromoTableBingoBoardPopup"},
    {VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP, VRM_TNDPOKERLIB_HUD_STATS_POPUP_SHOWN,
     VRM_TNDPOKERLIB_HUD_STATS_POPUP_HIDDEN, "tableHUDStatsPopup"},
    {VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO, 0, 0, "playerJpPkoBountyInfoPopup"},
    {VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION, 0, 0, "mttJpPkoEliminationScene"},
};

}  // namespace

bool CTndPokerTableBase::IsOwnStage(libvint::IDisplayObject* sender) {
  if (sender == nullptr) return true;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(sender);
  libvint::IStage* stage = object == nullptr ? nullptr : object->GetStage();
  if (stage == nullptr) return true;
  for (libvint::IStage* own : {GetLandscapeStage(), GetPortraitStage(), m_uiStages.landscape.Get(),
                               m_uiStages.portrait.Get(), m_modalStages.landscape.Get(), m_modalStages.portrait.Get(),
                               m_additionalStages.landscape.Get(), m_additionalStages.portrait.Get()}) {
    if (own != nullptr && own == stage) return true;
  }
  return false;
}

int32_t CTndPokerTableBase::OnMessageAfterCore(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data,
                                               const std::function<int32_t()>& own) {
  if (IsClosing()) return 0;
  {
    const std::lock_guard lock(GetModuleMutex());
    if (!IsOwnSender(sender)) return -1;
  }
  if (CTndPokerTableBase::OnMessage(sender, id, data) == 0) return 0;
  const std::lock_guard lock(GetModuleMutex());
  if (IsClosing()) return 0;
  return own();
}

int32_t CTndPokerTableBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_closing) return 0;
  std::unique_lock lock(GetModuleMutex());
  if (!IsOwnStage(sender)) return -1;
  if (CTndAppGameModuleBase::OnMessage(sender, id, data) == 0) return 0;
  // A configuration may give the periodic reality check a message of its own.
  if (sender == nullptr && id != VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC &&
      id == TndPeriodicRealityCheckMessage()) {
    return OnHookBroadcast(sender, id, data);
  }

  static constexpr SDispatchRow kBroadcastRows[] = {
      {kAssetsLoadedMessage, &CTndPokerTableBase::OnAssetsBroadcast},
      {kAssetsCanceledMessage, &CTndPokerTableBase::OnAssetsBroadcast},
      {VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, &CTndPokerTableBase::OnSettingsChanged},
      {VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED, &CTndPokerTableBase::OnHookBroadcast},
      {VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED, &CTndPokerTableBase::OnHookBroadcast},
      {VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED, &CTndPokerTableBase::OnBonusTimeVerified},
      {VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, &CTndPokerTableBase::OnConnectionState},
      {VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED, &CTndPokerTableBase::OnHookBroadcast},
      {VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED, &CTndPokerTableBase::OnPromotionBroadcast},
      {VRM_TNDPOKERLIB_TILING_STATE_CHANGED, &CTndPokerTableBase::OnTilingStateChanged},
      {VRM_TNDPOKERLIB_REALITY_CHECK_QUIT, &CTndPokerTableBase::OnRealityCheckQuit},
      {VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_HIDDEN, &CTndPokerTableBase::OnCloseBroadcast},
      {VRM_TNDPOKERLIB_SHOW_NOTIFICATION, &CTndPokerTableBase::OnShowNotification},
      {VRM_TNDPOKERLIB_TABLE_SHOW_NOTIFICATION_NUDGE, &CTndPokerTableBase::OnHookBroadcast},
      {VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC, &CTndPokerTableBase::OnHookBroadcast},
      {VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, &CTndPokerTableBase::OnPromotionBroadcast},
      {VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, &CTndPokerTableBase::OnPromotionBroadcast},
  };
  static constexpr SDispatchRow kSenderRows[] = {
      {514, &CTndPokerTableBase::OnClick},
      {275, &CTndPokerTableBase::OnTimer},
      {VRM_TNDPOKERLIB_TABLE_PROCESS_QUEUED_MESSAGES, &CTndPokerTableBase::OnProcessQueued},
      {VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST, &CTndPokerTableBase::OnRefreshRequestRow},
      {VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED, &CTndPokerTableBase::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, &CTndPokerTableBase::OnAttention},
      {VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED, &CTndPokerTableBase::OnAttention},
      {VRM_TNDPOKERLIB_TABLE_NEW_HAND, &CTndPokerTableBase::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_HERO_CARDS_DEALT, &CTndPokerTableBase::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_FLOP_DEALT, &CTndPokerTableBase::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_TURN_DEALT, &CTndPokerTableBase::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_RIVER_DEALT, &CTndPokerTableBase::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_DISTRIBUTE_WINNINGS, &CTndPokerTableBase::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED, &CTndPokerTableBase::OnHandRow},
      {VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED, &CTndPokerTableBase::OnHandRow},
      {VRM_TNDPOKERLIB_OPEN_SLIDE_MENU, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_CLOSE_SLIDE_MENU, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_OPEN_SETTINGS, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_TOGGLE_HAND_RANKING, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_TILING_POPUP, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TILING_POPUP_SHOWN, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_ID_CHANGED, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_SHOW_LOYALTY_BRIEF_INFO, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_SHOWN, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_HIDDEN, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_CHAT_POPUP, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_SHOWN, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_GAME_EXIT_REQUEST, &CTndPokerTableBase::OnExitRequestRow},
      {VRM_TNDPOKERLIB_TABLE_RESIZED, &CTndPokerTableBase::OnLoadingStep},
      {VRM_TNDPOKERLIB_TABLE_READY_TO_LOAD, &CTndPokerTableBase::OnLoadingStep},
      {VRM_TNDPOKERLIB_TABLE_LOAD_ASSETS, &CTndPokerTableBase::OnLoadingStep},
      {VRM_TNDPOKERLIB_TABLE_CREATE_STAGES, &CTndPokerTableBase::OnLoadingStep},
      {VRM_TNDPOKERLIB_CACHED_ASSETS_READY, &CTndPokerTableBase::OnCachedAssetsReady},
      {VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_PROMOTION_WIDGET_ACTION, &CTndPokerTableBase::OnPromotionsRow},
      {VRM_TNDPOKERLIB_PROMOTIONS_FIRST_MISSION_SELECT, &CTndPokerTableBase::OnPromotionsRow},
      {VRM_TNDPOKERLIB_PROMOTIONS_FIRST_MISSION_SELECT_AGAIN, &CTndPokerTableBase::OnPromotionsRow},
      {VRM_TNDPOKERLIB_TRIDORA_LAUNCH_SELECT_GAME, &CTndPokerTableBase::OnPromotionsRow},
      {VRM_TNDPOKERLIB_TABLE_TILING_REQUEST, &CTndPokerTableBase::OnTilingRow},
      {VRM_TNDPOKERLIB_SHOW_TIME_LIMIT_FR_INFO, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOWN, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_HIDDEN, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_BB_TOGGLE_CLICKED, &CTndPokerTableBase::OnAmountToggle},
      {VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_SHOW_INTERDICTION_FR_INFO, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOWN, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT, &CTndPokerTableBase::OnPromotionsRow},
      {VRM_TNDPOKERLIB_CARD_DECK_CHANGED_AT_TABLE, &CTndPokerTableBase::OnControlRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_BINGO_BOARD, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_HIDE_BINGO_BOARD, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_HUD_STATS_POPUP_SHOWN, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_HUD_STATS_POPUP_HIDDEN, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION, &CTndPokerTableBase::OnPopupRow},
      {VRM_TNDPOKERLIB_TABLE_MESSAGE_BOX_TIMEOUT, &CTndPokerTableBase::OnMessageBoxTimeoutRow},
      {VRM_TNDPOKERLIB_TABLE_BONUS_TIME_PLAY_ANOTHER, &CTndPokerTableBase::OnBonusTimeRow},
      {VRM_TNDPOKERLIB_TABLE_STAGE_RESIZE, &CTndPokerTableBase::OnStageResizeRow},
      {VRM_TNDPOKERLIB_TABLE_PRIZE_DROP_HIDE, &CTndPokerTableBase::OnPrizeDropHideRow},
  };
  // Either kind of sender; a sender on another table's stage never gets here.
  static constexpr SDispatchRow kAnySenderRows[] = {
      {VRM_TNDPOKERLIB_TABLE_ACTION_FOLD, &CTndPokerTableBase::OnAction},
      {VRM_TNDPOKERLIB_TABLE_ACTION_CHECK, &CTndPokerTableBase::OnAction},
      {VRM_TNDPOKERLIB_TABLE_ACTION_CALL, &CTndPokerTableBase::OnAction},
      {VRM_TNDPOKERLIB_TABLE_ACTION_BET, &CTndPokerTableBase::OnAction},
      {VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER, &CTndPokerTableBase::OnAnySenderRow},
      {VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED, &CTndPokerTableBase::OnAnySenderRow},
  };
  const int32_t result = sender == nullptr ? DispatchRows(kBroadcastRows, std::size(kBroadcastRows), sender, id, data)
                                           : DispatchRows(kSenderRows, std::size(kSenderRows), sender, id, data);
  if (result != kFinalStep) return result;
  const int32_t anySender = DispatchRows(kAnySenderRows, std::size(kAnySenderRows), sender, id, data);
  if (anySender != kFinalStep) return anySender;
  return FinalStep(lock, sender, id, data);
}

int32_t CTndPokerTableBase::DispatchRows(const SDispatchRow* rows, size_t count, libvint::IDisplayObject* sender,
                                         uint32_t id, const CTndVariant& data) {
  for (size_t i = 0; i < count; ++i) {
    if (rows[i].id == id) return (this->*rows[i].handler)(sender, id, data);
  }
  return kFinalStep;
}

int32_t CTndPokerTableBase::FinalStep(std::unique_lock<std::recursive_mutex>& moduleLock,
                                      libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_fullScreenMsgBox && m_fullScreenMsgBox->OnMessage(sender, id, data) == 0) {
    ShowNextTableMessageBox(data);
    return 0;
  }
  moduleLock.unlock();
  if (sender != nullptr && id == VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST) {
    OnConfirmedGameExitRequest(false);
    return 0;
  }
  if (sender == nullptr && id == VRM_TNDPOKERLIB_USER_LOGGED_OUT) {
    if (!m_closing) OnConfirmedGameExitRequest(true);
    return 0;
  }
  return -1;
}

int32_t CTndPokerTableBase::OnAssetsBroadcast(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (!m_loading || !m_assetsListed) return kFinalStep;
  if (id == kAssetsCanceledMessage ? !HasAssetsLoadFailed() : !PollAssetsLoading()) return kFinalStep;
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_CREATE_STAGES);
  return 0;
}

int32_t CTndPokerTableBase::OnCachedAssetsReady(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  if (!m_loading || !m_assetsListed || !PollAssetsLoading()) return kFinalStep;
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_CREATE_STAGES);
  return 0;
}

int32_t CTndPokerTableBase::OnSettingsChanged(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  if (m_settings.Update(&data)) PostTableMessage(VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED);
  const bool cents = Has(data, "playInCents");
  const bool bb = Has(data, "playInBB");
  const bool bbCash = Has(data, "playInBBCashGames");
  bool refresh = false;
  if (!IsTournamentTable()) {
    if (bbCash) m_amountsInBigBlinds = true;
    refresh = cents || bbCash;
  } else if (bb) {
    m_amountsInBigBlinds = true;
    refresh = true;
  }
  if (refresh) {
    RefreshPlayerAmounts();
    RefreshPots();
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_AMOUNT_DISPLAY_CHANGED);
  }
  if (Has(data, "enableThemedMttBackgrounds")) {
    if (m_settings.GetThemedMttBackgrounds()) {
      ApplyThemedTournamentBackground();
    } else {
      ShowThemedBackground();
    }
  }
  if (Has(data, "enableThemedCashGamesBackgrounds") && m_parameters && m_parameters->cashGameId > 0) {
    ShowThemedBackground();
  }
  if (Has(data, "showAllInEquity") && Member(data, "showAllInEquity").ToBool()) ShowEquityGraphLocked();
  if (Has(data, "heroDealHandCardsFaceDownOnAceEnabled") && m_heroFaceDown >= 0) {
    m_heroFaceDown = m_settings.GetHeroDealHandCardsFaceDown();
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_HERO_FACE_DOWN_CHANGED, CTndVariant(m_heroFaceDown));
  }
  if (Has(data, "showLoyaltyIconOnTable")) UpdateLoyaltyIcon(&Member(data, "showLoyaltyIconOnTable"));
  if (Has(data, "showPromotionIconOnTable")) UpdatePromotionIcon(&Member(data, "showPromotionIconOnTable"));
  return kFinalStep;
}

int32_t CTndPokerTableBase::OnBonusTimeVerified(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  if (Member(data, "instance").ToString() != GetInstanceId()) return kFinalStep;
  FreeDelayedCall(m_bonusTimeCall);
  m_bonusTimeToken = CTndVariant();
  return kFinalStep;
}

int32_t CTndPokerTableBase::OnConnectionState(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  if (!Has(data, "state")) return kFinalStep;
  const int32_t state = Member(data, "state").ToInt32();
  if (m_disconnectedIndicator) {
    libvint::IStage* modal = GetModalStage();
    if (modal != nullptr) modal->GetStageObject().Lock();
    m_disconnectedIndicator->Show(state == 4);
    if (modal != nullptr) modal->GetStageObject().Unlock();
  }
  OnConnectionStateChanged(state);
  return kFinalStep;
}

int32_t CTndPokerTableBase::OnTilingStateChanged(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  const bool active = Member(data, "IsTilingActive").ToBool();
  if (active == m_tilingActive) return kFinalStep;
  m_tilingActive = active;
  if (!active) {
    libvint::IWindow* window = GetWindow();
    if (window == nullptr) return kFinalStep;
    libvint::SRect viewport;
    ComputeStageViewport({0, 0, window->GetClientWidth(), window->GetClientHeight()}, viewport);
    ApplyStageViewport(viewport, true);
  }
  return kFinalStep;
}

int32_t CTndPokerTableBase::OnRealityCheckQuit(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  if ((m_parameters && m_parameters->cashGameId > 0) || IsRailOrReplay()) SendCloseRequest();
  return kFinalStep;
}

int32_t CTndPokerTableBase::OnCloseBroadcast(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  SendCloseRequest();
  return kFinalStep;
}

int32_t CTndPokerTableBase::OnShowNotification(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  CreateServerNotificationsPopup();
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(m_serverNotificationsPopup)) {
    callback->OnMessage(sender, id, data);
  }
  return 0;
}

int32_t CTndPokerTableBase::OnPromotionBroadcast(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (id == VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED) UpdatePromotionIcon(nullptr);
  if (id == VRM_TNDPOKERLIB_PROMOTIONS_UPDATED) UpdateLoyaltyIcon(nullptr);
  if (id == VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED) UpdateChatButton();
  return kFinalStep;
}

int32_t CTndPokerTableBase::OnProcessQueued(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  ProcessQueuedMessages();
  return 0;
}

int32_t CTndPokerTableBase::OnRefreshRequestRow(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  return OnRefreshRequest(data);
}

int32_t CTndPokerTableBase::OnAttention(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  CPokerTablesPriorityQueue* queue = PriorityQueue();
  if (id == VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED) {
    m_attentionRequired = false;
    if (queue != nullptr) queue->ActivateNext();
    return kFinalStep;
  }
  m_attentionRequired = true;
  if (m_settings.GetTablePrioritization() && queue != nullptr) {
    queue->Push(GetInstanceId());
    queue->ActivateNext();
    return kFinalStep;
  }
  libvint::IWindow* window = GetWindow();
  if (window != nullptr && (!window->IsForeground() || window->IsMinimized())) window->Flash();
  return kFinalStep;
}

int32_t CTndPokerTableBase::OnExitRequestRow(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  RequestExit(false);
  return 0;
}

int32_t CTndPokerTableBase::OnLoadingStep(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  switch (id) {
    case VRM_TNDPOKERLIB_TABLE_RESIZED:
      OnResized();
      break;
    case VRM_TNDPOKERLIB_TABLE_READY_TO_LOAD:
      OnReadyToLoad();
      break;
    case VRM_TNDPOKERLIB_TABLE_LOAD_ASSETS:
      LoadTableAssets();
      break;
    default:
      CreateStages();
      break;
  }
  return 0;
}

void CTndPokerTableBase::OnResized() {
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(GetLandscapeStage());
  if (stage != nullptr && !m_resizeListener) {
    // Resizes arrive on the render thread, possibly while the table is being
    // destroyed: the gate lets a call under way end before the table does.
    m_resizeListener =
        libvint::CEventListener::Create("resize", [this, gate = m_resizeGate.State()](libvint::IEvent* event) {
          const CTndCallbackGate::CPass pass(gate);
          if (!pass || m_closing || event == nullptr || event->GetData() == nullptr) return;
          const auto* size = static_cast<const int32_t*>(event->GetData());
          CTndVariant data;
          data.SetKey("width", size[0]);
          data.SetKey("height", size[1]);
          PostTableMessage(VRM_TNDPOKERLIB_TABLE_STAGE_RESIZE, data);
        });
    stage->AddEventListener(m_resizeListener);
  }
  if (m_oneWindowManager != nullptr) {
    ITndPokerGameModulesTilingManager* tiling = TilingManager();
    m_tilingActive = tiling != nullptr && tiling->IsTilingAvailable() && tiling->IsTilingActive();
  }
  const int32_t orientation = GetDeviceOrientation();
  if (!m_tilingActive) OnStageResize(nullptr);
  ShowStagesByDeviceOrientation(orientation);
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_READY_TO_LOAD);
}

void CTndPokerTableBase::OnReadyToLoad() {
  libvint::IWindow* window = GetWindow();
  if (m_oneWindowManager == nullptr && window != nullptr) {
    window->Show(true);
    // A table of its own window is the one it shows; in one-window mode its
    // manager decides.
    ShowGameModuleStages(true);
  }
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CGameModulesManager* modules = boss == nullptr ? nullptr : boss->GetGameModulesManager();
  if (modules != nullptr && m_parameters) modules->NotifyGameReady(static_cast<int64_t>(m_parameters->moduleId));
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_LOAD_ASSETS);
}

int32_t CTndPokerTableBase::OnTimer(libvint::IDisplayObject* sender, uint32_t, const CTndVariant&) {
  if (sender != nullptr && sender == m_pingTimer.get()) {
    SendHandPing();
    return 0;
  }
  if (sender != nullptr && sender == m_chatButton.get()) {
    UpdateChatButton();
    return 0;
  }
  if (sender != nullptr && sender == m_rabbitHuntTouch.get()) {
    m_rabbitHuntTouch->SetVisible(false);
    return 0;
  }
  if (sender != nullptr && sender == m_rabbitHuntTimer.get()) {
    if (m_cardsContainer) m_cardsContainer->OnRabbitHuntTimeOver();
    return 0;
  }
  if (sender == nullptr || sender != m_loadingTimer.get()) return kFinalStep;
  if (!m_loading) return 0;
  if (PollAssetsLoading()) {
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_CREATE_STAGES);
  } else {
    m_loadingTimer->SetTimer(kLoadingPollMs, false);
  }
  return 0;
}

int32_t CTndPokerTableBase::OnPopupRow(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  for (const SPopupIds& ids : kPopupIds) {
    SPopupSlot* slot = nullptr;
    for (SPopupSlot& candidate : m_popups) {
      if (std::string_view(candidate.rootName) == ids.rootName) slot = &candidate;
    }
    if (slot == nullptr) continue;
    if (id == ids.open) {
      if (id == VRM_TNDPOKERLIB_TABLE_SHOW_TILING_POPUP && m_oneWindowManager != nullptr) return 0;
      const bool existed = slot->view != nullptr;
      if (std::shared_ptr<ITndAppCommonUIView> view = EnsurePopup(*slot)) {
        // The payload-driven members take the message itself.
        auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view);
        if ((id == VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO ||
             id == VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION) &&
            callback) {
          callback->OnMessage(nullptr, id, data);
        } else if (id == VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP) {
          OpenHudStatsPopup(*view, data);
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
      SetCurrentPopup(std::dynamic_pointer_cast<ITndOneTouchCloseLayerUIItem>(slot->view));
      return 0;
    }
    if (id == ids.hidden) {
      if (id == VRM_TNDPOKERLIB_TABLE_HIDE_BINGO_BOARD) {
        if (slot->view) slot->view->Show(false);
        return kFinalStep;
      }
      const auto item = std::dynamic_pointer_cast<ITndOneTouchCloseLayerUIItem>(slot->view);
      if (id != VRM_TNDPOKERLIB_HUD_STATS_POPUP_HIDDEN || (item && GetOneTouchCloseLayer().GetActiveItem() == item))
        ClearCurrentPopup();
      if (id == VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN) {
        if (Member(data, "emotion").ToBool()) {
          StartChatCooldown();
        } else {
          UpdateChatButton();
        }
        return kFinalStep;
      }
      return 0;
    }
  }
  return kFinalStep;
}

int32_t CTndPokerTableBase::OnTilingRow(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  ITndPokerGameModulesTilingManager* tiling = TilingManager();
  if (tiling != nullptr && m_parameters) tiling->CascadeGameModules(static_cast<int64_t>(m_parameters->moduleId));
  return 0;
}

int32_t CTndPokerTableBase::OnAmountToggle(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  if (!IsAmountInBigBlinds(true)) return kFinalStep;
  m_amountsInBigBlinds = !m_amountsInBigBlinds;
  RefreshPlayerAmounts();
  RefreshPots();
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_AMOUNT_DISPLAY_CHANGED);
  return kFinalStep;
}

int32_t CTndPokerTableBase::OnStageResizeRow(libvint::IDisplayObject*, uint32_t, const CTndVariant& data) {
  ResizeTo(Member(data, "width").ToInt32(), Member(data, "height").ToInt32());
  return 0;
}

int32_t CTndPokerTableBase::OnMessageBoxTimeoutRow(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  OnTableMessageBoxTimeout();
  return 0;
}

int32_t CTndPokerTableBase::OnBonusTimeRow(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  OnBonusTimePlayAnother();
  return 0;
}

int32_t CTndPokerTableBase::OnHookBroadcast(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  switch (id) {
    case VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED:
      ShowJpManiaNudge();
      return kFinalStep;
    case VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED:
      OnTimeLimitUpdate(data);
      return kFinalStep;
    case VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED:
      RefreshCasinoWidgets();
      return kFinalStep;
    case VRM_TNDPOKERLIB_TABLE_SHOW_NOTIFICATION_NUDGE:
      if (IsNudgeSlotFree()) {
        for (SPopupSlot& slot : m_popups) {
          if (std::string_view(slot.rootName) != "notificationNudgeCtrl") continue;
          auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(EnsurePopup(slot));
          if (callback) callback->OnMessage(sender, id, data);
        }
      }
      return 0;
    default:
      if (m_oneWindowManager == nullptr && data.ToInt64() >= 1) {
        CreateRealityCheckNlPopup();
        OnRealityCheckNl(data.ToInt64(), true);
      }
      return kFinalStep;
  }
}

int32_t CTndPokerTableBase::OnClick(libvint::IDisplayObject* sender, uint32_t, const CTndVariant&) {
  if (sender != nullptr && sender == m_chatButton.get()) {
    OnChatButtonClick();
    return 0;
  }
  if (sender != nullptr && sender == m_rabbitHuntTouch.get()) {
    OnRabbitHuntTouch();
    return 0;
  }
  if (sender != nullptr && sender->GetName() == "tableMainMenuButton") {
    if (m_slideMenu && m_slideMenu->Show(true)) SetUIButtonVisible("tableMainMenuButton", false);
    return 0;
  }
  if (sender == nullptr || sender->GetName() != "tndPokerTableExitButton") return kFinalStep;
  if ((m_parameters && m_parameters->rail) || !m_leaveSitOutPopup) {
    PostTableMessage(VRM_TNDPOKERLIB_GAME_EXIT_REQUEST);
  } else if (m_leaveSitOutPopup->Show(true)) {
    SetExitButtonVisible(false);
  }
  return 0;
}

int32_t CTndPokerTableBase::OnAction(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  switch (id) {
    case VRM_TNDPOKERLIB_TABLE_ACTION_FOLD:
      if (Has(data, "hPos") && Has(data, "vPos")) {
        SendFold(Member(data, "hPos").ToInt32(), Member(data, "vPos").ToInt32());
      } else {
        SendFold(0, 0);
      }
      if (m_timeLimitWarningPending) {
        ShowTimeLimitWarning();
        m_timeLimitWarningPending = false;
      }
      break;
    case VRM_TNDPOKERLIB_TABLE_ACTION_CHECK:
      SendCheck();
      break;
    case VRM_TNDPOKERLIB_TABLE_ACTION_CALL:
      SendCall(data.ToInt64());
      break;
    default:
      SendBet(data.ToInt64());
      break;
  }
  return 0;
}

int32_t CTndPokerTableBase::OnHandRow(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  const auto asArray = [](const CTndVariant& value) {
    if (value.GetType() == CTndVariant::TYPE_VECTOR) return value;
    CTndVariant empty;
    empty.SetType(CTndVariant::TYPE_VECTOR);
    return empty;
  };
  switch (id) {
    case VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED:
      AddPotChips(Member(data, "potIndex").ToInt32(), static_cast<uint64_t>(Member(data, "addedValue").ToInt64()));
      return 0;
    case VRM_TNDPOKERLIB_TABLE_NEW_HAND:
      StartHandPing();
      HideCentredNotification();
      if (m_prizeDropHandId > 0) {
        HidePrizeDropWin(CTndVariant(true));
        m_prizeDropHandId = 0;
        m_prizeDropTier = 0;
      }
      SubscribeHud();
      return kFinalStep;
    case VRM_TNDPOKERLIB_TABLE_DISTRIBUTE_WINNINGS:
      DistributeWinnings();
      return 0;
    case VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED:
      UpdateBounties(asArray(data));
      return 0;
    case VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED:
      UpdateJPPKOBounties(asArray(data));
      return 0;
    default:
      OnDealStep(id);
      return kFinalStep;
  }
}

int32_t CTndPokerTableBase::OnControlRow(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  switch (id) {
    case VRM_TNDPOKERLIB_OPEN_SLIDE_MENU:
      SetCurrentPopup(std::dynamic_pointer_cast<ITndOneTouchCloseLayerUIItem>(m_slideMenu));
      return 0;
    case VRM_TNDPOKERLIB_CLOSE_SLIDE_MENU:
      // A popup the menu opened (the tiling grid) stays the current one.
      if (!IsPopupShown("tablesTilingPopup") && !IsPopupShown("loyaltyBriefInfoPopup") &&
          !IsPopupShown("interdictionFrInfoPopup")) {
        ClearCurrentPopup();
      }
      SetUIButtonVisible("tableMainMenuButton", true);
      return 0;
    case VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED:
      if (data.IsNumber()) ShowSeatHistory(data.ToInt32());
      return 0;
    case VRM_TNDPOKERLIB_OPEN_SETTINGS: {
      libvint::IStage* modal = GetModalStage();
      if (modal != nullptr) modal->GetStageObject().Lock();
      OnOpenSettings(data);
      if (modal != nullptr) modal->GetStageObject().Unlock();
      return 0;
    }
    case VRM_TNDPOKERLIB_TABLE_TOGGLE_HAND_RANKING:
      if (m_handRankingPopup) m_handRankingPopup->Show(true);
      return kFinalStep;
    case VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED:
      SetCurrentPopup(std::dynamic_pointer_cast<ITndOneTouchCloseLayerUIItem>(m_leaveSitOutPopup));
      SetExitButtonVisible(false);
      return 0;
    case VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED:
      ClearCurrentPopup();
      SetExitButtonVisible(true);
      return 0;
    case VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED:
      if (m_sitInButton) {
        libvint::IStage* ui = GetUILayoutStage();
        if (ui != nullptr) ui->GetStageObject().Lock();
        m_sitInButton->SetVisible(data.ToBool());
        if (ui != nullptr) ui->GetStageObject().Unlock();
      }
      return kFinalStep;
    case VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL:
      if (m_oneWindowManager == nullptr && data.ToInt64() > 0) {
        CreateRealityCheckNlPopup();
        OnRealityCheckNl(data.ToInt64(), false);
      }
      return kFinalStep;
    case VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED:
      UpdateChatButton();
      HideEquityGraph();
      return kFinalStep;
    case VRM_TNDPOKERLIB_CARD_DECK_CHANGED_AT_TABLE:
      StopRabbitHuntTimer();
      return 0;
    default:
      RefreshLoyalty();
      return kFinalStep;
  }
}

int32_t CTndPokerTableBase::OnAnySenderRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED) return OnBackgroundSelected(data);
  libvint::IStage* ui = GetUILayoutStage();
  if (ui != nullptr) ui->GetStageObject().Lock();
  for (SPopupSlot& slot : m_popups) {
    if (std::string_view(slot.rootName) != "tableLayoutStageContainerDynamicPopups") continue;
    std::shared_ptr<ITndAppCommonUIView> view = EnsurePopup(slot);
    if (view && Has(data, "show")) {
      const bool show = Member(data, "show").ToBool();
      auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view);
      if (show && callback) callback->OnMessage(sender, id, data);
      view->Show(show);
    }
  }
  if (ui != nullptr) ui->GetStageObject().Unlock();
  return 0;
}

void CTndPokerTableBase::SetExitButtonVisible(bool visible) { SetUIButtonVisible("tndPokerTableExitButton", visible); }

void CTndPokerTableBase::SetUIButtonVisible(const char* name, bool visible) {
  libvint::IStage* ui = GetUILayoutStage();
  if (ui == nullptr) return;
  ui->GetStageObject().Lock();
  if (auto* button = dynamic_cast<libvint::CDisplayObject*>(ui->FindObjectByName(name))) button->SetVisible(visible);
  ui->GetStageObject().Unlock();
}

bool CTndPokerTableBase::IsPopupShown(const char* rootName) {
  const auto popup = MadePopup(rootName);
  return popup && popup->IsShown();
}

std::shared_ptr<ITndAppCommonUIView> CTndPokerTableBase::MadePopup(const char* rootName) const {
  for (const SPopupSlot& slot : m_popups) {
    if (std::string_view(slot.rootName) == rootName) return slot.view;
  }
  return nullptr;
}

void CTndPokerTableBase::OpenHudStatsPopup(ITndAppCommonUIView& popup, const CTndVariant& data) {
  if (const auto hover = MadePopup("tableLayoutStageContainerDynamicPopups")) hover->Show(false);
  auto* hud = dynamic_cast<ITndHUDStatsPopupView*>(&popup);
  if (hud != nullptr) {
    hud->SetPlayer(Has(data, "idxPlayer") ? Member(data, "idxPlayer").ToInt32() : -1);
    if (Has(data, "showNotes") && Member(data, "showNotes").ToBool()) {
      hud->OpenNotesPage(m_desktop && Has(data, "focusNotesEditor") && Member(data, "focusNotesEditor").ToBool());
    }
  }
  popup.Show(true);
}

bool CTndPokerTableBase::IsHudPopupShown() {
  const auto popup = MadePopup("tableHUDStatsPopup");
  return popup && popup->IsShown();
}

bool CTndPokerTableBase::IsNoteEditorFocused() {
  auto* hud = dynamic_cast<ITndHUDStatsPopupView*>(MadePopup("tableHUDStatsPopup").get());
  return hud != nullptr && hud->IsNoteEditorFocused();
}

std::shared_ptr<ITndAppCommonUIView> CTndPokerTableBase::EnsurePopup(SPopupSlot& slot) {
  if (slot.view) return slot.view;
  const bool chat = std::string_view(slot.rootName) == "tableChatPopup";
  const char* rootName = slot.rootName;
  if (std::string_view(rootName) == "loyaltyBriefInfoPopup" && Member(m_variables, "useLoyalty2026").ToBool()) {
    rootName = "loyalty2026BriefInfoPopup";
  }
  libvint::IStage* stage = slot.kind == kComponentModal ? GetModalStage() : GetUILayoutStage();
  slot.view = MakeView(slot.factory, stage, rootName, slot.kind);
  if (!slot.view && chat) slot.view = MakeView(slot.factory, GetModalStage(), rootName, kComponentModal);
  return slot.view;
}

std::shared_ptr<ITndAppCommonUIView> CTndPokerTableBase::MakeView(
    STndTableControlFactories::TViewFactory STndTableControlFactories::*factory, libvint::IStage* stage,
    const char* rootName, int32_t kind, const std::function<void(ITndAppCommonUIView& view)>& prepare) {
  const STndTableControlFactories::TViewFactory& make = m_factories.*factory;
  if (!make || stage == nullptr) return nullptr;
  std::shared_ptr<ITndAppCommonUIView> view = make(*this);
  if (!view) return nullptr;
  if (prepare) prepare(*view);
  stage->GetStageObject().Lock();
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared(rootName);
  const bool created = root && view->Create(root, DefinitionVariant());
  stage->GetStageObject().Unlock();
  if (!created) return nullptr;
  AddModuleComponent(view);
  AttachComponent(view, kind);
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view)) AddMessageCallback(callback);
  return view;
}

}  // namespace tndpokerlib
