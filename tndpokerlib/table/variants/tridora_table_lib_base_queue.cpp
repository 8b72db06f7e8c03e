#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

#include <algorithm>
#include <limits>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/popups/buyin/tridora_buy_in_popup.h"
#include "tndpokerlib/popups/compliance/priority_error_kind.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/formats/itridora_lottery_waiting_screen_layout_ui.h"
#include "tndpokerlib/table/promowidgets/itridora21_table_progress_nudge.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

using TndRecord::Element;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr const char* kInsufficientFunds = "INSUFFICIENT_FUNDS";

// Counts of queue entries: numbers, decimal texts or bools; anything else,
// and a position the entry does not have, count as 0.
int32_t CountOf(const CTndVariant& value) {
  if (!TndRecord::IsConvertible(value)) return 0;
  return static_cast<int32_t>(
      std::clamp<int64_t>(value.ToInt64(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  return texts == nullptr ? TTndString<char>(id) : texts->GetText(id, true);
}

bool SettingIsTrue(const CTndVariant& value) { return value.GetType() != CTndVariant::TYPE_EMPTY && value.ToBool(); }

}  // namespace

bool CTridoraTableLibBase::ReadAwaitedPlayers(const CTndVariant& payload, int32_t& sngId, int32_t& awaited) {
  const CTndVariant& queues = Member(payload, "queues");
  if (!IsArray(queues) || queues.Count() == 0) return false;
  const CTndVariant& first = Element(queues, 0);
  sngId = CountOf(Element(first, 0));
  const int64_t missing = static_cast<int64_t>(CountOf(Element(first, 2))) - CountOf(Element(first, 1));
  awaited = static_cast<int32_t>(std::clamp<int64_t>(missing, 0, std::numeric_limits<int32_t>::max()));
  return true;
}

CTndObject CTridoraTableLibBase::JoinExtraParameters() {
  CTndObject extra;
  ITndCommonDBUserSettingsTable* settings = TndGetUserSettingsTable();
  if (settings == nullptr) return extra;
  // With "disableJPSNGExtra" the settings popup hides the option: the
  // player's value no longer applies.
  CTndVariant disabled;
  ITndCommonDBAppConfigTable* configuration = TndGetAppConfigTable();
  if (configuration != nullptr && configuration->GetValue("disableJPSNGExtra", disabled) && SettingIsTrue(disabled)) {
    return extra;
  }
  CTndVariant enabled;
  if (settings->GetValue("enableTridoraExtraFeature", enabled) && enabled.GetType() != CTndVariant::TYPE_EMPTY &&
      !enabled.ToBool()) {
    extra.Set("disableExtra", CTndVariant(true));
  }
  return extra;
}

void CTridoraTableLibBase::UpdateInstance() {
  const TTndString<char> instance = GetInstanceId();
  if (m_lottery) {
    CTndStageLock lock(GetGameStage());
    m_lottery->SetInstanceId(instance);
  }
  if (auto* nudge = dynamic_cast<ITridora21TableProgressNudge*>(m_progressNudge.get())) {
    CTndStageLock lock(GetUILayoutStage());
    nudge->SetInstanceId(instance);
  }
}

void CTridoraTableLibBase::OnSngGameResolved(int32_t force) {
  if (force == 0 && !m_buyInPopupPending) return;
  UpdateInstance();
  if (!m_buyInPopup) {
    auto popup = std::make_shared<CTridoraBuyInPopup>();
    if (InstallView(popup, GetModalStage(), kBuyInPopupObject, kComponentModal)) m_buyInPopup = popup;
  }
  if (!m_buyInPopup) {
    libvint::TndEngineLog("[CTridoraTableLibBase::OnSngGameResolved] No buy-in popup; closing");
    PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
    m_buyInPopupPending = false;
    return;
  }
  const TTndString<char> instance = GetInstanceId();
  PostTableMessage(VRM_TNDPOKERLIB_TRIDORA_TABLE_STATE, CTndVariant(instance));
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  {
    CTndStageLock lock(GetModalStage());
    m_buyInPopup->ShowForSng(parameters ? static_cast<uint32_t>(parameters->sngId) : 0, 0);
  }
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(instance));
  m_buyInPopupPending = false;
}

void CTridoraTableLibBase::JoinSngQueue(const CTndVariant& joinData) {
  CPokerTableParameters* parameters = MutableTableParameters();
  if (parameters == nullptr) return;
  const bool object = IsMap(joinData);
  if (const CTndVariant* id = object ? MemberPointer(joinData, "id") : nullptr) {
    parameters->sngId = CountOf(*id);
    parameters->extraTournamentId = 0;
    if (const std::shared_ptr<CTndPokerSNGQueueRecord> record = FindSngQueueRecord()) {
      m_buyIn = static_cast<int64_t>(record->GetBuyIn());
      UpdateTitleLabel();
      if (m_lottery) {
        CTndStageLock lock(GetGameStage());
        m_lottery->Prepare(parameters->instance, record.get());
      }
    }
  }
  CTndVariant ids;
  ids.SetType(CTndVariant::TYPE_VECTOR);
  ids.PushBack(CTndVariant(parameters->sngId));

  CTndVariant ticket;
  if (object) {
    if (const CTndVariant* value = MemberPointer(joinData, "ticket")) ticket.SetUInt32(TndRecord::UInt32(*value));
  } else if (joinData.IsNumber()) {
    ticket = joinData;
  }
  TTndString<char> buyInType = "real";
  if (TndRecord::UInt32(ticket) > 0) {
    buyInType = "ticket";
    if (ITndPokerDBTournamentTicketsTable* tickets = TournamentTicketsTable()) {
      tickets->MarkTicket(static_cast<int32_t>(TndRecord::UInt32(ticket)), parameters->instance);
    }
    if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
      boss->PostMessage(VRM_TNDPOKERLIB_TABLE_TICKET_USED, CTndVariant());
    }
  }
  ResolveGameType();
  TndSendJoinSngQueues(ids, parameters->instance, buyInType, ticket, JoinExtraParameters());
}

void CTridoraTableLibBase::OnSngQueueNotice(const CTndVariant& payload) {
  CPokerTableParameters* parameters = MutableTableParameters();
  if (parameters == nullptr || Text(Member(payload, "instance")) != parameters->instance) return;
  int32_t queueId = 0;
  int32_t awaited = 0;
  if (ReadAwaitedPlayers(payload, queueId, awaited)) {
    parameters->queueSngId = parameters->sngId;
    {
      CTndStageLock lock(GetUILayoutStage());
      if (m_waitingText) {
        const std::shared_ptr<CTndPokerSNGQueueRecord> record =
            SngQueuesTable() != nullptr ? SngQueuesTable()->GetQueue(static_cast<uint32_t>(queueId)) : nullptr;
        const char* textId = record && record->GetGame() == "Omaha" ? "table.tridoploQueue" : "table.tridoraQueue";
        const TTndString<char> count = TTndString<char>::Format("%d", awaited);
        m_waitingText->SetText(TTndString<char>::FormatIndexedArgs(Localized(textId).c_str(), count.c_str()));
        m_waitingText->SetSngId(queueId);
        m_waitingText->Show(true);
      }
      HideCentredNotification();
    }
    if (m_lottery) {
      CTndStageLock lock(GetGameStage());
      m_lottery->SetPlayersToWait(awaited);
    }
    return;
  }
  const CTndVariant* code = MemberPointer(payload, "errorcode");
  if (code == nullptr) {
    if (IsLeavingQueue()) {
      // The server confirms the player is out of the queue.
      SetLeft(true);
      PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
    }
    return;
  }
  if (IsLeavingQueue()) CloseLeavingPopups();
  ClearQueueFlags();
  const TTndString<char> text = TndRecord::TextOf(code);
  libvint::TndEngineLog(
      TTndString<char>::Format("[CTridoraTableLibBase::OnSngQueueNotice] Queue error %s", text.c_str()));
  if (const uint32_t kind = TndPriorityErrorKind(text)) {
    // The table closes when the box is closed (110348).
    CreatePriorityErrorsMsgBox(static_cast<int32_t>(kind));
    return;
  }
  if (text != kInsufficientFunds) {
    ShowTableMessageBox(
        "", "message." + text, 1,
        [this](int32_t /*button*/, const CTndVariant& /*value*/) {
          PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
        },
        {}, "", 0);
    return;
  }
  ShowTableMessageBox(
      "", "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", 2,
      [this](int32_t button, const CTndVariant& /*value*/) { OnDepositOfferResult(button); }, {}, "", 0);
}

}  // namespace tndpokerlib
