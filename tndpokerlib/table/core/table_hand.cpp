#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/core/table_hand.h"

#include <algorithm>

#include "libvint/core/engine_log.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/poker_table_hand_strength_ctrl.h"
#include "tndpokerlib/table/poker_table_player_action_ui.h"
#include "tndpokerlib/table/table_message_tag.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kHandPingMs = 5000;

using TndRecord::MemberPointer;

void PostToAllWindows(uint32_t id, const CTndVariant& data = CTndVariant()) {
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) boss->PostMessage(id, data);
}

}  // namespace

CTndTableHand::CTndTableHand(CTndPokerTableBase& table) : m_table(table) {}

libvint::CDisplayObject* CTndTableHand::TableStageObject() const {
  return dynamic_cast<libvint::CDisplayObject*>(m_table.GetLandscapeStage());
}

std::shared_ptr<ITndPokerTableSeatView> CTndTableHand::SeatView(size_t index) const {
  if (index >= m_table.m_seatViews.size()) return nullptr;
  return std::dynamic_pointer_cast<ITndPokerTableSeatView>(m_table.m_seatViews[index]);
}

void CTndTableHand::UpdateGameState(const CTndObject& message) {
  if (m_table.m_seatViews.empty() || message.GetEntries().empty() || !m_table.m_gameState) return;
  const TTndString<char> tag = TndTableMessageTag(message, 0);
  const CTndVariant* payload = MemberPointer(message, "payLoad");
  if (tag == "manualtb") {
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_MANUAL_TIMEBANK_STARTED);
    return;
  }
  if (tag == "emote") {
    m_table.ShowEmote(payload == nullptr ? CTndVariant() : *payload);
    return;
  }
  const TTndString<char> tag1 = TndTableMessageTag(message, 1);
  // A low-big-blind notice comes from the hand address but holds no table
  // state: taken before the hand-address step, it neither moves that address
  // nor replaces the last message's records.
  if (tag == "lowbb") {
    m_table.OnTableMessage(message, tag, tag1);
    return;
  }
  const std::shared_ptr<CTndPokerTableTagData> previous = m_table.m_gameState->GetTagData();
  if (previous && previous->GetAct() != nullptr && previous->GetAct()->IsHero()) {
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED, CTndVariant(m_table.GetInstanceId()));
  }
  TTndString<char> handJid;
  if (const CTndVariant* hjid = MemberPointer(message, "hjid")) {
    handJid = hjid->GetType() == CTndVariant::TYPE_STRING ? hjid->GetStringRef() : TTndString<char>();
    if (handJid != m_table.m_parameters->handJid) m_table.m_parameters->handJid = handJid;
  }
  libvint::IStage* stage = m_table.GetGameStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  const int32_t actionId = m_table.m_gameState->GetActionId();
  const int32_t street = m_table.m_gameState->GetStreet();
  if (tag == "tupdate" && m_table.m_gameState->GetHandId() != 0 && street >= 0 && street < 4) {
    // The update empties the board and the pots of a hand still being played.
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTndPokerTableBase::UpdateGameState] A table update arrived during hand %llu (street %d) at %s",
        static_cast<unsigned long long>(m_table.m_gameState->GetHandId()), street, m_table.GetInstanceId().c_str()));
  }
  bool tail = tag == "tupdate";
  if (!handJid.empty() || tag == "tupdate") {
    if (m_table.m_gameState->ParseMessage(message, tag)) {
      const int32_t newStreet = m_table.m_gameState->GetStreet();
      // Street 5 is "none": a first street after it is no jump.
      const bool streetJump = street != 5 && newStreet != 5 && newStreet > street + 1;
      m_table.m_stateJump =
          m_table.m_gameState->IsNewHand() || streetJump || m_table.m_gameState->GetActionId() < actionId;
      CTndPokerTableDataPlayerState* hero = m_table.m_gameState->GetHeroPlayerState();
      if (m_table.m_handStrength && hero != nullptr &&
          (hero->GetCurrentDescription().empty() || m_table.m_parameters->replayHandId != 0)) {
        CTndVariant description;
        description.SetKey("description", CTndVariant(hero->GetCurrentDescription()));
        m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_HAND_STRENGTH_CHANGED, description);
        m_table.m_handStrength->SetDescription(hero->GetCurrentDescription());
      }
      if (m_table.m_parameters->tableId == 0 && m_table.m_gameState->GetTableId() != 0) {
        m_table.SetTableId(m_table.m_gameState->GetTableId());
        if (m_table.m_playersWaitingScreen) m_table.m_playersWaitingScreen->Show(false);
      }
      tail = true;
    }
  }
  if (!tail || tag == "tupdate") {
    m_table.OnTableMessage(message, tag, tag1);
    if (tag != "tupdate") {
      if (stage != nullptr) stage->GetStageObject().Unlock();
      return;
    }
  }
  ApplyGameStateTail(message, tag);
  if (stage != nullptr) stage->GetStageObject().Unlock();
  if (tag == "blinds") {
    m_table.RefreshTableView();
    return;
  }
  if (!m_refreshPending) {
    m_refreshPending = true;
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST, CTndVariant(m_table.GetInstanceId()));
  }
}

void CTndTableHand::ApplyGameStateTail(const CTndObject& message, const TTndString<char>& /*tag*/) {
  m_table.StoreHandMessage(message);
  const int64_t modelBigBlind = m_table.m_gameState->GetBigBlind();
  const int64_t bigBlind = m_table.IsTournamentTable() ? modelBigBlind / 100 : modelBigBlind;
  if (m_table.m_gameState->IsNewHand()) {
    m_table.m_bigBlind = bigBlind;
    m_potsTotal = 0;
    for (size_t i = 0; i < m_table.m_seatViews.size(); ++i) {
      if (auto seat = SeatView(i)) seat->ClearHand();
    }
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_NEW_HAND);
  } else if (m_table.m_bigBlind == 0) {
    m_table.m_bigBlind = bigBlind;
  }
  const int32_t dealer = m_table.m_gameState->GetDealerIndex();
  if (dealer < 0 || dealer == m_dealerViewIndex || m_table.m_seatViews.empty()) return;
  if (static_cast<size_t>(dealer) < m_table.m_seatViews.size() && m_table.m_seatViews[static_cast<size_t>(dealer)] &&
      m_table.m_seatViews[static_cast<size_t>(dealer)]->GetRootObject()) {
    if (auto seat = SeatView(static_cast<size_t>(dealer))) {
      m_dealerPosition = seat->GetDealerButtonPosition();
      m_table.m_lastSeatPosition = seat->GetDealFromPosition();
    }
  }
  m_dealerViewIndex = dealer;
}

void CTndTableHand::RefreshTableView() {
  m_refreshPending = false;
  m_table.FreeDelayedCall(m_table.m_distributeCall);
  if (!m_table.m_gameState) return;
  libvint::IStage* stage = m_table.GetGameStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  if (static_cast<int32_t>(m_table.m_gameState->GetSeatCount()) != m_table.m_requestedSeatCount) {
    m_table.ConfigurePlayerContainers(static_cast<int32_t>(m_table.m_gameState->GetSeatCount()));
  }
  m_table.m_gameState->RaiseChangeEvents();
  const std::shared_ptr<CTndPokerTableTagData> tag = m_table.m_gameState->GetTagData();
  if (tag && tag->GetFinished() != nullptr) {
    ScheduleDistribute();
    m_table.StopHandPing();
    const int32_t type = m_table.m_gameState->GetTableType();
    if (type == 0)
      PostToAllWindows(m_table.m_gameState->GetGameVariant() == 1 ? VRM_TNDPOKERLIB_TABLE_CASH_OMAHA_HAND_FINISHED
                                                                  : VRM_TNDPOKERLIB_TABLE_CASH_HOLDEM_HAND_FINISHED);
    if (type == 3) PostToAllWindows(VRM_TNDPOKERLIB_TABLE_JACKPOT_HAND_FINISHED);
    if (!m_table.IsRailOrReplay()) {
      CTndVariant finished;
      finished.SetKey("instance", CTndVariant(m_table.GetInstanceId()));
      CTndVariant handId;
      handId.SetUInt64(m_table.m_gameState->GetHandId());
      finished.SetKey("hid", handId);
      PostToAllWindows(VRM_TNDPOKERLIB_TABLE_HAND_FINISHED, finished);
      const CTndVariant& rabbitHunt = tag->GetFinished()->GetRabbitHunt();
      if (!m_disableRabbitHunt && rabbitHunt.GetType() == CTndVariant::TYPE_MAP &&
          m_table.m_settings.GetRabbitHuntFeature() != 0) {
        if (m_table.ShowRabbitHuntCards(rabbitHunt, m_table.m_settings.GetRabbitHuntFeature() == 2
                                                        ? "rabbitHuntDealBack"
                                                        : "rabbitHuntAutomatic") > 0) {
          m_table.OfferRabbitHunt();
        }
      }
    }
  }
  if (tag) {
    m_table.HighlightWinningCards();
    m_table.m_refreshMark1 = true;
    m_table.m_refreshMark2 = true;
    m_table.PlayActionSound();
  }
  m_table.UpdatePlayerContainers();
  m_table.UpdatePots(&m_potsTotal);
  if (stage != nullptr) stage->GetStageObject().Unlock();
  m_table.ShowEquityGraphLocked();
  CTndPokerTableDataPlayerState* hero = m_table.m_gameState->GetHeroPlayerState();
  if (hero != nullptr && hero->GetStatus() != m_heroStatus) {
    m_heroStatus = hero->GetStatus();
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITIN_RESULT, CTndVariant(m_heroStatus));
  }
}

void CTndTableHand::HighlightWinningCards(ITndPokerTableCardsContainer* container) {
  if (container == nullptr) container = m_table.m_cardsContainer.get();
  if (container == nullptr || !m_table.m_gameState || !m_table.m_settings.GetHighlightWinningHand()) return;
  const std::shared_ptr<CTndPokerTableTagData> tag = m_table.m_gameState->GetTagData();
  const CTndPokerTableTagFinishedWinner* finished = tag ? tag->GetFinished() : nullptr;
  if (finished == nullptr) return;
  bool passed = false;
  for (const TndVariantPtr& entry : finished->GetShownCards()) {
    if (!entry || entry->GetType() != CTndVariant::TYPE_VECTOR || entry->Count() < 2) continue;
    const TndVariantPtr& cards = entry->GetVector()[1];
    container->HighlightCards(cards ? *cards : CTndVariant());
    passed = true;
  }
  if (!passed) container->ClearHighlights();
}

int32_t CTndTableHand::ShowRabbitHuntCards(const CTndVariant& record, const TTndString<char>& animation) {
  if (!m_table.m_cardsContainer) return 0;
  int32_t shown = 0;
  static constexpr const char* kStreets[] = {"flop", "turn", "river"};
  for (int32_t street = 1; street <= 3; ++street) {
    const CTndVariant* cards = MemberPointer(record, kStreets[street - 1]);
    if (cards == nullptr || cards->GetType() != CTndVariant::TYPE_VECTOR || cards->Count() == 0) continue;
    std::vector<TTndString<char>> texts;
    for (const auto& card : cards->GetVector()) {
      if (card && card->GetType() == CTndVariant::TYPE_STRING) texts.push_back(card->GetStringRef());
    }
    m_table.m_cardsContainer->ShowRabbitHuntCards(street, texts, animation);
    shown = street == 3 ? 4 : street;
  }
  return shown;
}

void CTndTableHand::ScheduleDistribute() {
  libvint::IWindow* window = m_table.GetWindow();
  libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
  if (juggler == nullptr) return;
  // The juggler runs on the render thread: the call only posts, and the
  // winnings move on the table's message thread.
  m_table.m_distributeCall = juggler->DelayCall([this](const CTndVariant&) { m_table.OnDistributeTimer(); },
                                                m_table.m_timeDistributeWinningDelay, CTndVariant());
}

void CTndTableHand::OnDistributeTimer() { m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_DISTRIBUTE_WINNINGS); }

int32_t CTndTableHand::OnRefreshRequest(const CTndVariant& data) {
  if (data.ToString() != m_table.GetInstanceId()) return -1;
  m_table.RefreshTableView();
  return 0;
}

void CTndTableHand::StartHandPing() {
  if (!m_table.m_parameters || m_table.m_parameters->replayHandId != 0) return;
  libvint::CDisplayObject* stage = TableStageObject();
  if (stage == nullptr) return;
  stage->Lock();
  // Without a "timer" listener the timer arrives as 275 on the table's
  // message thread, where the model may be read.
  if (!m_table.m_pingTimer) {
    m_table.m_pingTimer = std::make_shared<libvint::CDisplayObject>();
    stage->AddChild(m_table.m_pingTimer);
  }
  m_table.m_pingTimer->SetTimer(kHandPingMs, true);
  stage->Unlock();
}

void CTndTableHand::StopHandPing() {
  libvint::CDisplayObject* stage = TableStageObject();
  if (stage == nullptr || !m_table.m_pingTimer) return;
  stage->Lock();
  m_table.m_pingTimer->SetTimer(0, false);
  stage->Unlock();
}

void CTndTableHand::SendHandPing() {
  if (!m_table.m_parameters || m_table.m_parameters->handJid.empty() || !m_table.m_gameState ||
      m_table.m_gameState->GetHandId() == 0)
    return;
  TndSendTablePing(m_table.m_gameState->GetHandId(), m_table.m_parameters->handJid);
}

bool CTndTableHand::ShowEmote(const CTndVariant& payload) {
  const CTndVariant* seatValue = MemberPointer(payload, "seat");
  if (payload.GetType() != CTndVariant::TYPE_MAP || seatValue == nullptr) return false;
  const int64_t seat = seatValue->ToInt64();
  // Compared with each view's server seat, never used as an index.
  if (seat < 0 || seat >= CTndPokerDataTableState::kMaxSeats) return false;
  for (size_t i = 0; i < m_table.m_seatViews.size(); ++i) {
    auto view = SeatView(i);
    if (!view || view->GetServerSeat() != seat) continue;
    view->ShowEmote(payload);
    return true;
  }
  return false;
}

void CTndTableHand::OnTableUpdate(const CTndVariant& /*payload*/) {
  m_table.HideEquityGraph();
  libvint::IStage* stage = m_table.GetGameStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  m_table.HideRabbitHuntTouch();
  if (stage != nullptr) stage->GetStageObject().Unlock();
  if (m_table.m_timeLimitWarningPending) {
    m_table.ShowTimeLimitWarning();
    m_table.m_timeLimitWarningPending = false;
  }
}

void CTndTableHand::PlayActionSound() {
  const std::shared_ptr<CTndPokerTableTagData> tag = m_table.m_gameState ? m_table.m_gameState->GetTagData() : nullptr;
  if (!tag) return;
  const CTndPokerTableTagPturn* turn = tag->GetPturn();
  if (!m_table.IsRailOrReplay() && turn != nullptr && !turn->GetAllowedActions().empty() && m_table.m_turnAlert &&
      turn->GetExtra() != 1) {
    m_table.PlayTurnAlertSound();
  }
  const CTndPokerTableTagAct* act = tag->GetAct();
  if (act == nullptr) return;
  int32_t kind = act->GetKind();
  if (kind == 3 && act->IsRaise()) kind = 5;
  const bool fastFold = m_table.m_gameState->GetTableFormat() == 2 || m_table.m_gameState->IsFastFoldTable();
  if (m_table.m_playLumoraAllInSound && kind == 4 && fastFold) {
    m_table.PlayFastFoldAllInSound(m_table.m_gameState->GetTableType() == 3);
    return;
  }
  const TTndString<char> callClip = act->IsCallAmount() ? "call-empty" : "call";
  switch (kind) {
    case 0:
      m_table.PlayActionClip("fold");
      return;
    case 1:
      m_table.PlayActionClip("check");
      return;
    case 2:
      m_table.PlayActionClip(callClip);
      return;
    case 3:
    case 4:
    case 5:
      m_table.PlayActionClip(act->IsRaise() ? TTndString<char>("raise") : callClip);
      return;
    default:
      return;
  }
}

void CTndTableHand::PlayTurnAlertSound() {
  CTndPokerSoundsManager* sounds = nullptr;
  if (TndQueryPokerService(kTndPokerSoundsManagerGuid, &sounds)) sounds->PlayAlertShort();
}

void CTndTableHand::PlayActionClip(const TTndString<char>& clip) {
  CTndPokerSoundsManager* sounds = nullptr;
  if (!TndQueryPokerService(kTndPokerSoundsManagerGuid, &sounds)) return;
  sounds->PlayActionClip(
      clip, TTndString<char>::Format("%d", m_table.m_gameState ? m_table.m_gameState->GetTableFormat() : 0),
      m_table.GetGameStage());
}

void CTndTableHand::PlayFastFoldAllInSound(bool plain) {
  CTndPokerSoundsManager* sounds = nullptr;
  if (!TndQueryPokerService(kTndPokerSoundsManagerGuid, &sounds)) return;
  if (plain) {
    sounds->Play("lumoraAllIn", m_table.GetGameStage(), false, 0, 1.0f, false);
  } else {
    sounds->PlayInGroup("lumora20", "lumoraAllIn", TableStageObject(), false, 0, 1.0f, false);
  }
}

void CTndTableHand::SendFold(int32_t hPos, int32_t vPos) {
  if (!m_table.m_gameState || !m_table.m_parameters) return;
  TndSendFold(m_table.m_gameState->GetHandId(), m_table.m_gameState->GetActionId(), m_table.m_parameters->handJid, hPos,
              vPos);
  if (m_table.m_playerActionUI) m_table.m_playerActionUI->HideActions();
}

void CTndTableHand::SendCheck() {
  if (!m_table.m_gameState || !m_table.m_parameters) return;
  TndSendCheck(m_table.m_gameState->GetHandId(), m_table.m_gameState->GetActionId(), m_table.m_parameters->handJid);
  if (m_table.m_playerActionUI) m_table.m_playerActionUI->HideActions();
}

void CTndTableHand::SendCall(int64_t amount) {
  if (!m_table.m_gameState || !m_table.m_parameters) return;
  TndSendCall(m_table.m_gameState->GetHandId(), amount, m_table.m_gameState->GetActionId(),
              m_table.m_parameters->handJid);
  if (m_table.m_playerActionUI) m_table.m_playerActionUI->HideActions();
}

void CTndTableHand::SendBet(int64_t amount) {
  if (!m_table.m_gameState || !m_table.m_parameters) return;
  TndSendBet(m_table.m_gameState->GetHandId(), amount, m_table.m_gameState->GetActionId(),
             m_table.m_parameters->handJid);
  if (m_table.m_playerActionUI) m_table.m_playerActionUI->HideActions();
}

void CTndTableHand::OnConnectionStateChanged(int32_t state) {
  if (state != 0 && state != 4 && m_table.m_gameState && m_table.m_gameState->GetHandId() != 0 &&
      m_table.m_parameters) {
    TndSendTableStatus(m_table.m_gameState->GetHandId(), m_table.m_parameters->handJid);
  }
  libvint::IStage* stage = m_table.GetGameStage();
  if (stage == nullptr) return;
  stage->GetStageObject().Lock();
  if (auto seat = SeatView(0)) seat->SetConnectionState(state);
  stage->GetStageObject().Unlock();
}

void CTndTableHand::SetTableId(uint64_t tableId) {
  if (!m_table.m_parameters || tableId == 0 || tableId == m_table.m_parameters->tableId) return;
  m_table.m_parameters->tableId = tableId;
  CTndVariant id;
  id.SetUInt64(tableId);
  m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_ID_CHANGED, id);
  m_table.UpdateChatButton();
}

void CTndTableHand::SubscribeHud() {
  ITndPokerTableHUDService* hud = nullptr;
  if (!m_table.m_gameState || !m_table.m_parameters || !TndQueryPokerService(kTableHUDServiceGuid, &hud)) return;
  CTndPokerTableDataPlayerState* hero = m_table.m_gameState->GetHeroPlayerState();
  if (hero == nullptr || !hero->IsInHand() || hud->IsTableSubscribed(m_table.m_parameters->tableId)) return;
  std::vector<TTndString<char>> names;
  for (uint32_t i = 0; i < m_table.m_gameState->GetPlayerStateCount(); ++i) {
    const CTndPokerTableDataPlayerState* seat = m_table.m_gameState->GetPlayerState(i);
    if (seat != nullptr && seat->IsInHand() && !seat->GetName().empty()) names.push_back(seat->GetName());
  }
  if (!m_table.IsRailOrReplay() && !m_table.IsReplayer())
    hud->SubscribeToTable(m_table.m_parameters->tableId, names, m_table.GetHudGameKey());
  hud->RequestNotes(names);
}

TTndString<char> CTndTableHand::GetHudGameKey() const {
  if (!m_table.m_gameState || m_table.m_gameState->GetTableType() != 0) return "";
  const bool omaha = m_table.m_gameState->GetGameVariant() == 1;
  if (m_table.m_gameState->GetTableFormat() == 0) return omaha ? "cashOmaha" : "cashTexas";
  if (m_table.m_gameState->GetTableFormat() == 2) return omaha ? "lumoraCashOmaha" : "lumoraCashTexas";
  return "";
}

bool CTndTableHand::RememberLastPlayedGame(const TTndString<char>& key, int32_t gameId) {
  constexpr size_t kMostRecent = 5;
  ITndCommonDBUserSettingsTable* settings = TndGetUserSettingsTable();
  if (key.size() <= 5 || gameId <= 0 || settings == nullptr) return false;
  CTndVariant stored;
  settings->GetValue(key.c_str(), stored);
  CTndVariant latest;
  latest.SetKey("gameId", gameId);
  latest.SetKey("time", static_cast<uint64_t>(std::max<int64_t>(0, TndGetServerTime())));
  CTndVariant list;
  list.PushBack(std::move(latest));
  bool replaced = false;
  for (const TndVariantPtr& entry : stored.GetVector()) {
    if (list.Count() >= kMostRecent) break;
    if (!entry) continue;
    const CTndVariant* id = TndRecord::MemberPointer(entry.get(), "gameId");
    if (!replaced && id != nullptr && id->ToInt32() == gameId) {
      replaced = true;
      continue;
    }
    list.PushBack(*entry);
  }
  settings->SetValue(key.c_str(), list);
  return true;
}

}  // namespace tndpokerlib
