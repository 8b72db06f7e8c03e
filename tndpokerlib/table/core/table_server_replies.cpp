#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/core/table_server_replies.h"

#include <utility>

#include "foundation/record_members.h"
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
#include "tndpokerlib/popups/compliance/priority_error_kind.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_sit_out_ui_handler.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/poker_table_background_ctrl.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/tablecore/table_values.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;
using TndRecord::TextMember;

bool Lists(const CTndVariant* list, const TTndString<char>& text) {
  return !text.empty() && list != nullptr && TndRecord::ArrayHoldsText(*list, text);
}

TTndString<char> Localized(const TTndString<char>& id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  TTndString<char> text = texts == nullptr ? TTndString<char>() : texts->GetText(id, false);
  return text.empty() ? id : text;
}

}  // namespace

CTndTableServerReplies::CTndTableServerReplies(CTndPokerTableBase& table) : m_table(table) {
  // Each handler says whether the reply was the table's by m_answer, which
  // starts at 0.
  m_routes.OnServerMessage("tupdate", nullptr, [this](const STndServerMessage& message) {
    m_table.OnTableUpdate(message.payload);
    m_answer = 1;
  });
  m_routes.OnServerMessage("hello", nullptr, [this](const STndServerMessage& message) {
    AnswerHello(message.payload, message.subTag, *m_from);
    m_answer = 1;
  });
  m_routes.OnServerMessage("leave", nullptr, [this](const STndServerMessage& message) {
    OnLeave(message.payload);
    m_answer = 1;
  });
  m_routes.OnServerMessage("sitout", "ok", [this](const STndServerMessage& message) {
    const CTndVariant* mode = MemberPointer(message.payload, "sitoutmode");
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(mode != nullptr ? mode->ToInt32() : 0));
    m_answer = 1;
  });
  m_routes.OnServerMessage("sitout", nullptr, [this](const STndServerMessage&) {
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(0));
    m_answer = 1;
  });
  m_routes.OnServerMessage("sitin", "ok", [this](const STndServerMessage& message) {
    const CTndVariant* mode = MemberPointer(message.payload, "sitoutmode");
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(mode != nullptr ? mode->ToInt32() : 0));
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITIN_RESULT, CTndVariant(5));
    m_answer = 1;
  });
  m_routes.OnServerMessage("sitin", nullptr, [this](const STndServerMessage& message) {
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(99));
    if (TextMember(message.payload, "errorcode") == "LOWSTACK")
      m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITIN_LOWSTACK);
    m_answer = 1;
  });
  m_routes.OnServerMessage("joinSNGQueues", "error",
                           [this](const STndServerMessage& message) { OnQueueRefused(message.payload); });
  m_routes.OnServerMessage("notify", "sitouttime",
                           [this](const STndServerMessage& message) { OnSitOutTime(message.payload); });
  m_routes.OnServerMessage("notify", "prizedrop",
                           [this](const STndServerMessage& message) { m_answer = OnPrizeDrop(message.payload); });
  m_routes.OnServerMessage("notify", "launchpromodrop", [this](const STndServerMessage& message) {
    OnLaunchPromoDrop(message.payload);
    m_answer = 1;
  });
}

CTndTableServerReplies::~CTndTableServerReplies() = default;

int32_t CTndTableServerReplies::Apply(const CTndVariant& payload, const TTndString<char>& tag,
                                      const TTndString<char>& status, const TTndString<char>& from) {
  // A handler may reach the table's server messages again (a dialog's
  // result): the answer of the outer message is kept around it.
  const int32_t outerAnswer = std::exchange(m_answer, 0);
  const TTndString<char>* outerFrom = std::exchange(m_from, &from);
  m_routes.ApplyServerMessage({payload, tag, status}, false);
  m_from = outerFrom;
  return std::exchange(m_answer, outerAnswer);
}

void CTndTableServerReplies::OnQueueRefused(const CTndVariant& payload) {
  const CTndVariant* code = MemberPointer(payload, "errorcode");
  if (code == nullptr) return;
  if (code->ToString() == "INSUFFICIENT_FUNDS") {
    m_table.ShowTableMessageBox(
        "", "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", 2,
        [this](int32_t result, const CTndVariant&) { m_table.OnDepositOfferResult(result); }, {}, "", 0);
  } else {
    // Whatever the answer, the table closes.
    m_table.ShowTableMessageBox(
        "", "message." + code->ToString(), 1, [this](int32_t, const CTndVariant&) { m_table.SendCloseRequest(); }, {},
        "", 0);
  }
}

void CTndTableServerReplies::AnswerHello(const CTndVariant& payload, const TTndString<char>& status,
                                         const TTndString<char>& from) {
  if (status == "init") {
    if (TextMember(payload, "instance") != m_table.GetInstanceId() || m_table.GetInstanceId().empty()) return;
    if (m_table.m_gameState) m_table.m_gameState->ReadTableType(payload);
    const CTndVariant* tid = MemberPointer(payload, "tid");
    CTndVariant capabilities;
    capabilities.SetType(CTndVariant::TYPE_VECTOR);
    capabilities.PushBack(CTndVariant("manualtb"));
    TndSendHello(tid == nullptr ? 0 : tid->ToInt32(), m_table.GetInstanceId(), from, CTndVariant(true), capabilities,
                 false);
    if (m_table.m_sngLeaveConfirmationShown || m_table.m_leftQueue) {
      m_table.m_leftQueue = false;
      m_table.CloseLeavingPopups();
    }
    return;
  }
  if (status != "ok") return;
  m_table.m_parameters->tableJid = from;
  const CTndVariant* tid = MemberPointer(payload, "tid");
  m_table.SetTableId(tid == nullptr ? 0 : static_cast<uint32_t>(tid->ToInt32()));
  if (m_table.m_playersWaitingScreen) m_table.m_playersWaitingScreen->Show(false);
  if (!m_table.m_gameState || m_table.m_gameState->GetTableType() != 3) {
    libvint::IStage* stage = m_table.GetGameStage();
    if (stage != nullptr) stage->GetStageObject().Lock();
    if (m_table.m_background) m_table.m_background->Show(true);
    if (stage != nullptr) stage->GetStageObject().Unlock();
    m_table.UpdateTableTitle();
  }
  if (const CTndVariant* refid = MemberPointer(payload, "refid")) {
    const uint64_t reference = refid->ToUInt64();
    const bool sitAndGo = reference > 0 && m_table.m_parameters->sngId > 0;
    const bool tournamentSitAndGo = m_table.m_parameters->mttTournamentId != 0 && m_table.m_parameters->sngId != 0;
    if (sitAndGo || tournamentSitAndGo) {
      m_table.m_parameters->queueSngId = 0;
      m_table.m_parameters->extraTournamentId = reference;
      SubscribeSngDetailsOnce(reference);
    }
  }
  m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_HELLO_ACKNOWLEDGED, CTndVariant(m_table.GetInstanceId()));
}

void CTndTableServerReplies::OnLeave(const CTndVariant& payload) {
  const CTndVariant* codeValue = MemberPointer(payload, "errorcode");
  if (codeValue == nullptr) {
    if (m_table.m_infoCtrl) m_table.m_infoCtrl->Reset();
    if (auto* sitOut = dynamic_cast<ITndPokerTableSitOutUIHandler*>(m_table.m_leaveSitOutPopup.get()))
      sitOut->ResetSitOut();
    m_table.SetLeft(true);
    m_table.PostTableMessage(VRM_TNDPOKERLIB_GAME_EXIT_REQUEST);
    return;
  }
  const TTndString<char> code = codeValue->ToString();
  const TTndString<char> textId = "message." + code;
  const std::vector<TTndString<char>> args = TndRecord::Texts(TndRecord::Member(payload, "phs"));
  if (m_table.m_gameState) {
    for (const auto& view : m_table.m_seatViews) {
      if (!view) continue;
      if (CTndPokerTableDataPlayerState* seat =
              m_table.m_gameState->GetPlayerState(static_cast<uint32_t>(view->GetSeatIndex()))) {
        seat->ClearDescriptions();
      }
    }
  }
  if (code != "ELIMINATED" && code != "TOURFINISH" && code != "TOURWIN") {
    m_table.m_parameters->tableId = 0;
    m_table.SetLeft(true);
    if (const uint32_t kind = TndPriorityErrorKind(code)) {
      m_table.CreatePriorityErrorsMsgBox(static_cast<int32_t>(kind));
    } else if (code == "INSUFFICIENT_FUNDS") {
      m_table.ShowTableMessageBox(
          "", "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", 2,
          [this](int32_t result, const CTndVariant&) { m_table.OnDepositOfferResult(result); }, args, "", 0);
    } else if (code == "LONE_RANGER") {
      m_table.ShowTableMessageBox(
          "", textId, 2, [this](int32_t result, const CTndVariant&) { m_table.OnCashRejoinResult(result); }, args, "",
          0);
    } else {
      m_table.ShowTableMessageBox(
          "", textId, 1, [this](int32_t result, const CTndVariant&) { m_table.OnTournamentEndResult(result); }, args,
          "", 0);
    }
    return;
  }
  m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(m_table.GetInstanceId()));
  m_table.CloseLeavingPopups();
  if (m_table.m_gameState) {
    m_table.SetLastHandId(m_table.m_gameState->GetHandId());
    m_table.m_gameState->ResetHandState();
  }
  if (auto seat = m_table.SeatView(0)) seat->ShowLowBBWarning(false);
  if (m_table.m_parameters->sngId <= 0) {
    OnTournamentEnd(code, textId, args);
    return;
  }
  CTndVariant ids;
  ids.SetType(CTndVariant::TYPE_VECTOR);
  CTndVariant reference;
  reference.SetUInt64(m_table.m_parameters->extraTournamentId);
  ids.PushBack(reference);
  TndSendDetailsUnsubscribe(ids);
  m_subscribedTournamentId = 0;
  if (m_table.m_parameters->extraTournamentId != 0) m_lastSngTournamentId = m_table.m_parameters->extraTournamentId;
  m_table.m_parameters->tableId = 0;
  m_table.m_bonusTimeToken = reference;
  m_table.m_parameters->extraTournamentId = 0;
  m_table.m_parameters->queueSngId = 0;
  m_table.m_bigBlind = 0;
  libvint::IStage* stage = m_table.GetGameStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  for (const auto& view : m_table.m_seatViews) {
    if (view) view->Show(false);
  }
  if (m_table.m_cardsContainer) m_table.m_cardsContainer->Clear();
  if (stage != nullptr) stage->GetStageObject().Unlock();
  libvint::IWindow* window = m_table.GetWindow();
  libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
  if (m_table.GetTableKind() == 3 && juggler != nullptr &&
      m_table.AcceptsBonusTime(m_table.GetInstanceId(), m_table.m_parameters->sngId, reference)) {
    m_table.FreeDelayedCall(m_table.m_bonusTimeCall);
    m_bonusPlayAnotherTextId = textId;
    m_bonusPlayAnotherArguments = args;
    m_table.m_bonusTimeCall =
        juggler->DelayCall(MakeBonusTimeCallback(), TndTableDelayMs(m_table.m_bonusTimeDelay), CTndVariant());
    return;
  }
  m_table.HidePromotionOverlays();
  m_table.ShowPlayAnotherDialog(
      textId, args, [this](int32_t result, const CTndVariant&) { m_table.OnSngResultDialogResult(result); }, "");
}

bool CTndTableServerReplies::SubscribeSngDetailsOnce(uint64_t tournamentId) {
  if (tournamentId == 0 || tournamentId == m_subscribedTournamentId) return false;
  // A command that could not leave (no monitor connection yet) may be asked for again.
  if (!TndSendDetailsSubscribe(tournamentId, "SNG")) return false;
  m_subscribedTournamentId = tournamentId;
  return true;
}

uint64_t CTndTableServerReplies::GetSngTournamentId() const {
  if (m_table.m_parameters && m_table.m_parameters->extraTournamentId != 0)
    return m_table.m_parameters->extraTournamentId;
  return m_lastSngTournamentId;
}

void CTndTableServerReplies::OnBonusTimePlayAnother() {
  m_table.FreeDelayedCall(m_table.m_bonusTimeCall);
  m_table.m_bonusTimeToken = CTndVariant();
  m_table.HidePromotionOverlays();
  m_table.ShowPlayAnotherDialog(
      m_bonusPlayAnotherTextId, m_bonusPlayAnotherArguments,
      [this](int32_t result, const CTndVariant&) { m_table.OnSngResultDialogResult(result); }, "");
}

// The time spent paused counts for nothing: the wait starts over, and the
// provider is asked again whether the offer still stands.
void CTndTableServerReplies::RestartBonusTimeCall() {
  if (auto* call = dynamic_cast<libvint::CDelayedCall*>(m_table.m_bonusTimeCall.get())) {
    call->Reset(MakeBonusTimeCallback(), TndTableDelayMs(m_table.m_bonusTimeDelay), CTndVariant());
  }
  m_table.AcceptsBonusTime(m_table.GetInstanceId(), m_table.m_parameters->sngId, m_table.m_bonusTimeToken);
}

std::function<void(const CTndVariant&)> CTndTableServerReplies::MakeBonusTimeCallback() {
  // The juggler runs on the render thread: the call only posts, and the
  // dialog comes on the table's message thread.
  return [this](const CTndVariant&) { m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_BONUS_TIME_PLAY_ANOTHER); };
}

void CTndTableServerReplies::OnTournamentEnd(const TTndString<char>& code, const TTndString<char>& textId,
                                             const std::vector<TTndString<char>>& args) {
  const bool placeFlag = args.size() >= 3 && args[1] != "-";
  const bool bountyFlag = args.size() >= 3 && args[2] != "-";
  const TTndString<char> text = Localized(textId);
  const auto railing = [this](int32_t result, const CTndVariant&) { m_table.OnRailOfferResult(result); };
  const auto closing = [this](int32_t result, const CTndVariant&) { m_table.OnTournamentEndResult(result); };
  const TTndString<char> startRailing = Localized("table.dialogs.mtt.startRailing");
  if (code == "ELIMINATED") {
    ITndPokerTablesManager* manager = m_table.TablesManager();
    const bool mayOpen =
        manager == nullptr || static_cast<uint64_t>(manager->GetOpenTablesCount()) < manager->GetMaxTablesCount();
    if (!mayOpen) {
      m_table.ShowTableMessageBox("", textId, 1, closing, args, "", 0);
      return;
    }
    const TTndString<char> shown =
        bountyFlag ? TTndString<char>::Format("%s\n%s!\n\n%s", text.c_str(),
                                              Localized("table.tournament.winCelebration.wonInBounties").c_str(),
                                              startRailing.c_str())
                   : TTndString<char>::Format("%s\n\n%s", text.c_str(), startRailing.c_str());
    if (!m_table.ShowTournamentResultPopup(shown, args, railing))
      m_table.ShowTableMessageBox("", shown, 2, railing, args, "", 0);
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
  if (m_table.ShowTournamentResultPopup(shown, args,
                                        win ? STableMessageBoxRequest::TResultFunction(closing)
                                            : STableMessageBoxRequest::TResultFunction(railing))) {
    return;
  }
  if (win) {
    m_table.ShowTableMessageBox("", textId, 1, closing, args, "", 0);
  } else {
    m_table.ShowTableMessageBox("", TTndString<char>::Format("%s\n\n%s", text.c_str(), startRailing.c_str()), 2,
                                railing, args, "", 0);
  }
}

bool CTndTableServerReplies::IsExcludedPlayer(const CTndVariant& record) {
  const std::shared_ptr<CXmppConnectionManager> manager = TndGetXmppConnectionManager();
  std::shared_ptr<ITndPokerTokenData> session = manager == nullptr ? nullptr : manager->GetTokenData();
  if (!session) return false;
  return Lists(MemberPointer(record, "excluded"), session->GetJurisdiction()) ||
         Lists(MemberPointer(record, "excludedcountries"), session->GetCountry());
}

void CTndTableServerReplies::OnSitOutTime(const CTndVariant& payload) {
  const CTndVariant* seconds = MemberPointer(payload, "seconds");
  CTndVariant record;
  record.SetKey("seconds", CTndVariant(seconds == nullptr ? 0 : seconds->ToInt32()));
  CTndVariant received;
  received.SetInt64(platform::clock::WallUnixSeconds());
  record.SetKey("timeReceived", received);
  m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_SITOUT_TIME, record);
}

bool CTndTableServerReplies::IsOwnTable(const CTndVariant& payload) const {
  const CTndVariant* tid = MemberPointer(payload, "tid");
  return tid != nullptr && m_table.m_gameState && tid->ToUInt64() == m_table.m_gameState->GetTableId();
}

int32_t CTndTableServerReplies::OnPrizeDrop(const CTndVariant& payload) {
  if (!IsOwnTable(payload)) return 0;
  if (IsExcludedPlayer(payload)) return 1;
  const CTndVariant* hid = MemberPointer(payload, "hid");
  if (hid == nullptr) return 0;
  m_table.m_prizeDropHandId = hid->ToUInt64();
  const CTndVariant* tier = MemberPointer(payload, "tier");
  const CTndVariant* timer = MemberPointer(payload, "timer");
  if (tier == nullptr || timer == nullptr) return 0;
  m_table.m_prizeDropTier = tier->ToInt32();
  m_table.ShowPrizeDropWin(m_table.m_prizeDropTier, TndTableDelayMs(timer->ToInt64()), TextMember(payload, "hrprize"));
  return 1;
}

void CTndTableServerReplies::OnLaunchPromoDrop(const CTndVariant& payload) {
  const CTndVariant* tier = MemberPointer(payload, "tier");
  const CTndVariant* timer = MemberPointer(payload, "timer");
  if (!IsOwnTable(payload) || tier == nullptr || timer == nullptr) return;
  m_table.ShowTableMessageBox("", "promo.launchPromo." + tier->ToString() + "Win", 1, nullptr, {}, "",
                              TndTableDelayMs(timer->ToInt64()));
}

bool CTndTableServerReplies::OnServerNotification(const CTndVariant& payload, const TTndString<char>& kind) {
  const CTndVariant* popup = MemberPointer(payload, "popup");
  const CTndVariant* scope = popup == nullptr ? nullptr : MemberPointer(*popup, "scope");
  if (scope == nullptr || scope->GetType() != CTndVariant::TYPE_VECTOR) return false;
  const TndVariantVector& parts = scope->GetVector();
  if (parts.empty() || !parts[0] || parts[0]->GetType() != CTndVariant::TYPE_STRING) return true;
  const TTndString<char> reach = parts[0]->GetStringRef();
  if (reach == "all" || reach == "alltables") {
    if (!m_table.m_settings.GetTableShowAllNotifications()) return true;
  } else if (reach == "tables") {
    if (parts.size() < 2 || !parts[1] || !Lists(parts[1].get(), m_table.GetInstanceId())) return true;
  } else {
    return true;
  }
  const CTndVariant* msg = MemberPointer(payload, "msg");
  if (msg == nullptr || msg->GetType() != CTndVariant::TYPE_VECTOR) return true;
  const TndVariantVector& numbers = msg->GetVector();
  const int32_t category = !numbers.empty() && numbers[0] ? numbers[0]->ToInt32() : 0;
  const int32_t number = numbers.size() > 1 && numbers[1] ? numbers[1]->ToInt32() : 0;
  if (m_table.m_gameState && m_table.m_gameState->GetTableType() == 3 && category == 3) return true;
  const CTndVariant* propsValue = MemberPointer(payload, "props");
  const CTndVariant props = propsValue == nullptr ? CTndVariant() : *propsValue;
  if (IsExcludedPlayer(props)) return true;
  const std::vector<TTndString<char>> placeholders = TndRecord::Texts(TndRecord::Member(props, "ph"));
  const TTndString<char> type = TextMember(*popup, "type");
  if (type == "modal") {
    TTndString<char> body =
        number > 0 ? Localized(TTndString<char>::Format("srv.notify.body.%d", number)) : TextMember(props, "body");
    if (!placeholders.empty()) {
      std::vector<std::shared_ptr<CTndVariant>> arguments;
      for (const TTndString<char>& text : placeholders) arguments.push_back(std::make_shared<CTndVariant>(text));
      body = TTndString<char>::FormatIndexed(body.c_str(), arguments);
    }
    m_table.QueueMessageBox(body, "", 1, nullptr, CTndVariant());
    return true;
  }
  if (type != "flash") return true;
  m_table.CreateServerNotificationsPopup();
  auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(m_table.m_serverNotificationsPopup);
  if (!callback) return true;
  CTndVariant record;
  CTndVariant flashId;
  const CTndVariant* id = MemberPointer(*popup, "clientFlashNotificationId");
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

bool CTndTableServerReplies::OnTableMessage(const CTndObject& message, const TTndString<char>& tag,
                                            const TTndString<char>& tag1) {
  const CTndVariant* fromValue = MemberPointer(message, "fromjid");
  const TTndString<char> from =
      fromValue != nullptr && fromValue->GetType() == CTndVariant::TYPE_STRING ? fromValue->GetStringRef() : "";
  const CTndVariant* payloadValue = MemberPointer(message, "payLoad");
  const CTndVariant payload = payloadValue == nullptr ? CTndVariant() : *payloadValue;
  if (tag == "lowbb") {
    const CTndVariant* instance = MemberPointer(payload, "instance");
    if (!m_table.m_settings.GetShowLowBBWarning() || payload.GetType() != CTndVariant::TYPE_MAP ||
        instance == nullptr || instance->ToString() != m_table.GetInstanceId()) {
      return false;
    }
    if (const CTndVariant* warn = MemberPointer(payload, "warn")) {
      if (auto seat = m_table.SeatView(0)) seat->ShowLowBBWarning(warn->ToBool());
    }
    return true;
  }
  if (tag == "notify" && m_table.OnServerNotification(payload, tag1)) return true;
  if (m_table.OnServerMessage(payload, tag, tag1, from) != 1) return false;
  if (from != m_table.m_parameters->tableJid) m_table.m_parameters->tableJid = from;
  return true;
}

}  // namespace tndpokerlib
