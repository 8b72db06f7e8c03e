#include <algorithm>

#include "foundation/client_log.h"
#include "libvint/animation/delayed_call.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "platform/clock.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/priority_error_kind.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/table/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/poker_table_sit_out_ui_handler.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/poker_table_background_ctrl.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/table/table_values.h"
#include "tndpokerlib/table/table_window_messages.h"

namespace tndpokerlib {

namespace {

const CTndVariant* Find(const CTndVariant& record, const char* key) {
  if (record.GetType() != CTndVariant::TYPE_MAP) return nullptr;
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) ? value : nullptr;
}

TTndString<char> TextOf(const CTndVariant& record, const char* key) {
  const CTndVariant* value = Find(record, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

std::vector<TTndString<char>> TextsOf(const CTndVariant* list) {
  std::vector<TTndString<char>> texts;
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return texts;
  for (const auto& entry : list->GetVector()) {
    texts.push_back(entry && entry->GetType() == CTndVariant::TYPE_STRING ? entry->GetStringRef() : "");
  }
  return texts;
}

bool Lists(const CTndVariant* list, const TTndString<char>& text) {
  const std::vector<TTndString<char>> texts = TextsOf(list);
  return !text.empty() && std::find(texts.begin(), texts.end(), text) != texts.end();
}

TTndString<char> Localized(const TTndString<char>& id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  TTndString<char> text = texts == nullptr ? TTndString<char>() : texts->GetText(id, false);
  return text.empty() ? id : text;
}

}  // namespace

int32_t CTndPokerTableBase::OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag,
                                            const TTndString<char>& status, const TTndString<char>& from) {
  if (tag == "tupdate") {
    OnTableUpdate(payload);
    return 1;
  }
  if (tag == "hello") {
    AnswerHello(payload, status, from);
    return 1;
  }
  if (tag == "leave") {
    OnLeave(payload);
    return 1;
  }
  if (tag == "sitout") {
    const CTndVariant* mode = Find(payload, "sitoutmode");
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITOUT_MODE,
                     CTndVariant(status == "ok" && mode != nullptr ? mode->ToInt32() : 0));
    return 1;
  }
  if (tag == "sitin") {
    if (status == "ok") {
      const CTndVariant* mode = Find(payload, "sitoutmode");
      PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(mode != nullptr ? mode->ToInt32() : 0));
      PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITIN_RESULT, CTndVariant(5));
      return 1;
    }
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(99));
    if (TextOf(payload, "errorcode") == "LOWSTACK") PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITIN_LOWSTACK);
    return 1;
  }
  if (tag == "joinSNGQueues") {
    const CTndVariant* code = Find(payload, "errorcode");
    if (status != "error" || code == nullptr) return 0;
    if (code->ToString() == "INSUFFICIENT_FUNDS") {
      ShowTableMessageBox(
          "", "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", 2,
          [this](int32_t result, const CTndVariant&) { OnDepositOfferResult(result); }, {}, "", 0);
    } else {
      // Whatever the answer, the table closes.
      ShowTableMessageBox(
          "", "message." + code->ToString(), 1, [this](int32_t, const CTndVariant&) { SendCloseRequest(); }, {}, "", 0);
    }
    return 0;
  }
  if (tag == "notify") return OnNotify(payload, status);
  return 0;
}

void CTndPokerTableBase::AnswerHello(const CTndVariant& payload, const TTndString<char>& status,
                                     const TTndString<char>& from) {
  if (status == "init") {
    if (TextOf(payload, "instance") != GetInstanceId() || GetInstanceId().empty()) return;
    if (m_gameState) m_gameState->ReadTableType(payload);
    const CTndVariant* tid = Find(payload, "tid");
    CTndVariant capabilities;
    capabilities.SetType(CTndVariant::TYPE_VECTOR);
    capabilities.PushBack(CTndVariant("manualtb"));
    TndSendHello(tid == nullptr ? 0 : tid->ToInt32(), GetInstanceId(), from, CTndVariant(true), capabilities, false);
    if (m_sngLeaveConfirmationShown || m_leftQueue) {
      m_leftQueue = false;
      CloseLeavingPopups();
    }
    return;
  }
  if (status != "ok") return;
  m_parameters->tableJid = from;
  const CTndVariant* tid = Find(payload, "tid");
  SetTableId(tid == nullptr ? 0 : static_cast<uint32_t>(tid->ToInt32()));
  if (m_playersWaitingScreen) m_playersWaitingScreen->Show(false);
  if (!m_gameState || m_gameState->GetTableType() != 3) {
    libvint::IStage* stage = GetGameStage();
    if (stage != nullptr) stage->GetStageObject().Lock();
    if (m_background) m_background->Show(true);
    if (stage != nullptr) stage->GetStageObject().Unlock();
    UpdateTableTitle();
  }
  if (const CTndVariant* refid = Find(payload, "refid")) {
    const uint64_t reference = refid->ToUInt64();
    const bool sitAndGo = reference > 0 && m_parameters->sngId > 0;
    const bool tournamentSitAndGo = m_parameters->mttTournamentId != 0 && m_parameters->sngId != 0;
    if (sitAndGo || tournamentSitAndGo) {
      m_parameters->queueSngId = 0;
      m_parameters->extraTournamentId = reference;
      SubscribeSngDetailsOnce(reference);
    }
  }
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_HELLO_ACKNOWLEDGED, CTndVariant(GetInstanceId()));
}

void CTndPokerTableBase::OnLeave(const CTndVariant& payload) {
  const CTndVariant* codeValue = Find(payload, "errorcode");
  if (codeValue == nullptr) {
    if (m_infoCtrl) m_infoCtrl->Reset();
    if (auto* sitOut = dynamic_cast<ITndPokerTableSitOutUIHandler*>(m_leaveSitOutPopup.get())) sitOut->ResetSitOut();
    SetLeft(true);
    PostTableMessage(VRM_TNDPOKERLIB_GAME_EXIT_REQUEST);
    return;
  }
  const TTndString<char> code = codeValue->ToString();
  const TTndString<char> textId = "message." + code;
  const std::vector<TTndString<char>> args = TextsOf(Find(payload, "phs"));
  if (m_gameState) {
    for (const auto& view : m_seatViews) {
      if (!view) continue;
      if (CTndPokerTableDataPlayerState* seat =
              m_gameState->GetPlayerState(static_cast<uint32_t>(view->GetSeatIndex()))) {
        seat->ClearDescriptions();
      }
    }
  }
  if (code != "ELIMINATED" && code != "TOURFINISH" && code != "TOURWIN") {
    m_parameters->tableId = 0;
    SetLeft(true);
    if (const uint32_t kind = TndPriorityErrorKind(code)) {
      CreatePriorityErrorsMsgBox(static_cast<int32_t>(kind));
    } else if (code == "INSUFFICIENT_FUNDS") {
      ShowTableMessageBox(
          "", "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", 2,
          [this](int32_t result, const CTndVariant&) { OnDepositOfferResult(result); }, args, "", 0);
    } else if (code == "LONE_RANGER") {
      ShowTableMessageBox(
          "", textId, 2, [this](int32_t result, const CTndVariant&) { OnCashRejoinResult(result); }, args, "", 0);
    } else {
      ShowTableMessageBox(
          "", textId, 1, [this](int32_t result, const CTndVariant&) { OnTournamentEndResult(result); }, args, "", 0);
    }
    return;
  }
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(GetInstanceId()));
  CloseLeavingPopups();
  if (m_gameState) {
    SetLastHandId(m_gameState->GetHandId());
    m_gameState->ResetHandState();
  }
  if (auto seat = SeatView(0)) seat->ShowLowBBWarning(false);
  if (m_parameters->sngId <= 0) {
    OnTournamentEnd(code, textId, args);
    return;
  }
  CTndVariant ids;
  ids.SetType(CTndVariant::TYPE_VECTOR);
  CTndVariant reference;
  reference.SetUInt64(m_parameters->extraTournamentId);
  ids.PushBack(reference);
  TndSendDetailsUnsubscribe(ids);
  m_subscribedTournamentId = 0;
  if (m_parameters->extraTournamentId != 0) m_lastSngTournamentId = m_parameters->extraTournamentId;
  m_parameters->tableId = 0;
  m_bonusTimeToken = reference;
  m_parameters->extraTournamentId = 0;
  m_parameters->queueSngId = 0;
  m_bigBlind = 0;
  libvint::IStage* stage = GetGameStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  for (const auto& view : m_seatViews) {
    if (view) view->Show(false);
  }
  if (m_cardsContainer) m_cardsContainer->Clear();
  if (stage != nullptr) stage->GetStageObject().Unlock();
  libvint::IWindow* window = GetWindow();
  libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
  if (GetTableKind() == 3 && juggler != nullptr && AcceptsBonusTime(GetInstanceId(), m_parameters->sngId, reference)) {
    FreeDelayedCall(m_bonusTimeCall);
    m_bonusPlayAnotherTextId = textId;
    m_bonusPlayAnotherArguments = args;
    m_bonusTimeCall = juggler->DelayCall(MakeBonusTimeCallback(), TndTableDelayMs(m_bonusTimeDelay), CTndVariant());
    return;
  }
  HidePromotionOverlays();
  ShowPlayAnotherDialog(
      textId, args, [this](int32_t result, const CTndVariant&) { OnSngResultDialogResult(result); }, "");
}

bool CTndPokerTableBase::SubscribeSngDetailsOnce(uint64_t tournamentId) {
  if (tournamentId == 0 || tournamentId == m_subscribedTournamentId) return false;
  // A command that could not leave (no monitor connection yet) may be asked for again.
  if (!TndSendDetailsSubscribe(tournamentId, "SNG")) return false;
  m_subscribedTournamentId = tournamentId;
  return true;
}

uint64_t CTndPokerTableBase::GetSngTournamentId() const {
  if (m_parameters && m_parameters->extraTournamentId != 0) return m_parameters->extraTournamentId;
  return m_lastSngTournamentId;
}

void CTndPokerTableBase::OnBonusTimePlayAnother() {
  FreeDelayedCall(m_bonusTimeCall);
  m_bonusTimeToken = CTndVariant();
  HidePromotionOverlays();
  ShowPlayAnotherDialog(
      m_bonusPlayAnotherTextId, m_bonusPlayAnotherArguments,
      [this](int32_t result, const CTndVariant&) { OnSngResultDialogResult(result); }, "");
}

// The time spent paused counts for nothing: the wait starts over, and the
// provider is asked again whether the offer still stands.
void CTndPokerTableBase::RestartBonusTimeCall() {
  if (auto* call = dynamic_cast<libvint::CDelayedCall*>(m_bonusTimeCall.get())) {
    call->Reset(MakeBonusTimeCallback(), TndTableDelayMs(m_bonusTimeDelay), CTndVariant());
  }
  AcceptsBonusTime(GetInstanceId(), m_parameters->sngId, m_bonusTimeToken);
}

std::function<void(const CTndVariant&)> CTndPokerTableBase::MakeBonusTimeCallback() {
  // The juggler runs on the render thread: the call only posts, and the
  // dialog comes on the table's message thread.
  return [this](const CTndVariant&) { PostTableMessage(VRM_TNDPOKERLIB_TABLE_BONUS_TIME_PLAY_ANOTHER); };
}

void CTndPokerTableBase::OnTournamentEnd(const TTndString<char>& code, const TTndString<char>& textId,
                                         const std::vector<TTndString<char>>& args) {
  const bool placeFlag = args.size() >= 3 && args[1] != "-";
  const bool bountyFlag = args.size() >= 3 && args[2] != "-";
  const TTndString<char> text = Localized(textId);
  const auto railing = [this](int32_t result, const CTndVariant&) { OnRailOfferResult(result); };
  const auto closing = [this](int32_t result, const CTndVariant&) { OnTournamentEndResult(result); };
  const TTndString<char> startRailing = Localized("table.dialogs.mtt.startRailing");
  if (code == "ELIMINATED") {
    ITndPokerTablesManager* manager = TablesManager();
    const bool mayOpen =
        manager == nullptr || static_cast<uint64_t>(manager->GetOpenTablesCount()) < manager->GetMaxTablesCount();
    if (!mayOpen) {
      ShowTableMessageBox("", textId, 1, closing, args, "", 0);
      return;
    }
    const TTndString<char> shown =
        bountyFlag ? TTndString<char>::Format("%s\n%s!\n\n%s", text.c_str(),
                                              Localized("table.tournament.winCelebration.wonInBounties").c_str(),
                                              startRailing.c_str())
                   : TTndString<char>::Format("%s\n\n%s", text.c_str(), startRailing.c_str());
    if (!ShowTournamentResultPopup(shown, args, railing)) ShowTableMessageBox("", shown, 2, railing, args, "", 0);
    return;
  }
  const bool win = code == "TOURWIN";
  TTndString<char> shown = win ? text : TTndString<char>::Format("%s\n\n%s", text.c_str(), startRailing.c_str());
  if (bountyFlag) {
    if (placeFlag) {
      shown = TTndString<char>::Format(
          "%s + %s!",
          Localized(win ? "table.tournament.winCelebration.win" : "table.tournament.winCelebration.finish").c_str(),
          Localized("table.tournament.winCelebration.inBounties").c_str());
      if (!win) shown += "\n\n" + startRailing;
    } else {
      shown = TTndString<char>::Format("%s\n%s!", text.c_str(),
                                       Localized("table.tournament.winCelebration.wonInBounties").c_str());
    }
  }
  if (ShowTournamentResultPopup(shown, args,
                                win ? STableMessageBoxRequest::TResultFunction(closing)
                                    : STableMessageBoxRequest::TResultFunction(railing))) {
    return;
  }
  if (win) {
    ShowTableMessageBox("", textId, 1, closing, args, "", 0);
  } else {
    ShowTableMessageBox("", TTndString<char>::Format("%s\n\n%s", text.c_str(), startRailing.c_str()), 2, railing, args,
                        "", 0);
  }
}

bool CTndPokerTableBase::IsExcludedPlayer(const CTndVariant& record) {
  const std::shared_ptr<CXmppConnectionManager> manager = TndGetXmppConnectionManager();
  std::shared_ptr<ITndPokerTokenData> session = manager == nullptr ? nullptr : manager->GetTokenData();
  if (!session) return false;
  return Lists(Find(record, "excluded"), session->GetJurisdiction()) ||
         Lists(Find(record, "excludedcountries"), session->GetCountry());
}

int32_t CTndPokerTableBase::OnNotify(const CTndVariant& payload, const TTndString<char>& status) {
  if (status == "sitouttime") {
    const CTndVariant* seconds = Find(payload, "seconds");
    CTndVariant record;
    record.SetKey("seconds", CTndVariant(seconds == nullptr ? 0 : seconds->ToInt32()));
    CTndVariant received;
    received.SetInt64(platform::clock::WallUnixSeconds());
    record.SetKey("timeReceived", received);
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITOUT_TIME, record);
    return 0;
  }
  const CTndVariant* tid = Find(payload, "tid");
  const bool ourTable = tid != nullptr && m_gameState && tid->ToUInt64() == m_gameState->GetTableId();
  const CTndVariant* tier = Find(payload, "tier");
  const CTndVariant* timer = Find(payload, "timer");
  if (status == "prizedrop") {
    if (!ourTable) return 0;
    if (IsExcludedPlayer(payload)) return 1;
    const CTndVariant* hid = Find(payload, "hid");
    if (hid == nullptr) return 0;
    m_prizeDropHandId = hid->ToUInt64();
    if (tier == nullptr || timer == nullptr) return 0;
    m_prizeDropTier = tier->ToInt32();
    ShowPrizeDropWin(m_prizeDropTier, TndTableDelayMs(timer->ToInt64()), TextOf(payload, "hrprize"));
    return 1;
  }
  if (status == "launchpromodrop") {
    if (ourTable && tier != nullptr && timer != nullptr) {
      ShowTableMessageBox("", "promo.launchPromo." + tier->ToString() + "Win", 1, nullptr, {}, "",
                          TndTableDelayMs(timer->ToInt64()));
    }
    return 1;
  }
  return 0;
}

bool CTndPokerTableBase::OnServerNotification(const CTndVariant& payload, const TTndString<char>& kind) {
  const CTndVariant* popup = Find(payload, "popup");
  const CTndVariant* scope = popup == nullptr ? nullptr : Find(*popup, "scope");
  if (scope == nullptr || scope->GetType() != CTndVariant::TYPE_VECTOR) return false;
  const TndVariantVector& parts = scope->GetVector();
  if (parts.empty() || !parts[0] || parts[0]->GetType() != CTndVariant::TYPE_STRING) return true;
  const TTndString<char> reach = parts[0]->GetStringRef();
  if (reach == "all" || reach == "alltables") {
    if (!m_settings.GetTableShowAllNotifications()) return true;
  } else if (reach == "tables") {
    if (parts.size() < 2 || !parts[1] || !Lists(parts[1].get(), GetInstanceId())) return true;
  } else {
    return true;
  }
  const CTndVariant* msg = Find(payload, "msg");
  if (msg == nullptr || msg->GetType() != CTndVariant::TYPE_VECTOR) return true;
  const TndVariantVector& numbers = msg->GetVector();
  const int32_t category = !numbers.empty() && numbers[0] ? numbers[0]->ToInt32() : 0;
  const int32_t number = numbers.size() > 1 && numbers[1] ? numbers[1]->ToInt32() : 0;
  if (m_gameState && m_gameState->GetTableType() == 3 && category == 3) return true;
  const CTndVariant* propsValue = Find(payload, "props");
  const CTndVariant props = propsValue == nullptr ? CTndVariant() : *propsValue;
  if (IsExcludedPlayer(props)) return true;
  const std::vector<TTndString<char>> placeholders = TextsOf(Find(props, "ph"));
  const TTndString<char> type = TextOf(*popup, "type");
  if (type == "modal") {
    TTndString<char> body =
        number > 0 ? Localized(TTndString<char>::Format("srv.notify.body.%d", number)) : TextOf(props, "body");
    if (!placeholders.empty()) {
      std::vector<std::shared_ptr<CTndVariant>> arguments;
      for (const TTndString<char>& text : placeholders) arguments.push_back(std::make_shared<CTndVariant>(text));
      body = TTndString<char>::FormatIndexed(body.c_str(), arguments);
    }
    QueueMessageBox(body, "", 1, nullptr, CTndVariant());
    return true;
  }
  if (type != "flash") return true;
  CreateServerNotificationsPopup();
  auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(m_serverNotificationsPopup);
  if (!callback) return true;
  CTndVariant record;
  CTndVariant flashId;
  const CTndVariant* id = Find(*popup, "clientFlashNotificationId");
  flashId.SetUInt64(id == nullptr ? 0 : id->ToUInt64());
  CTndVariant phTexts;
  phTexts.SetType(CTndVariant::TYPE_VECTOR);
  for (const TTndString<char>& text : placeholders) phTexts.PushBack(CTndVariant(text));
  record.SetKey("clientFlashNotificationId", flashId);
  record.SetKey("number", CTndVariant(number));
  record.SetKey("category", CTndVariant(category));
  record.SetKey("ph", phTexts);
  record.SetKey("props", props);
  record.SetKey("kind", CTndVariant(kind));
  callback->OnMessage(nullptr, VRM_TNDPOKERLIB_SHOW_NOTIFICATION, record);
  return true;
}

}  // namespace tndpokerlib
