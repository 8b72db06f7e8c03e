#include "tndpokerlib/table/variants/sng_poker_table_lib_base.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/poker_sng_buy_in_popup.h"
#include "tndpokerlib/popups/compliance/priority_error_kind.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/poker_table_background_ctrl.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/seats/poker_table_players_waiting_screen.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/stage_poster.h"
#include "tndpokerlib/table/tournament/poker_tournament_info_popup.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup.h"

namespace tndpokerlib {
namespace {

using TndRecord::Element;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr const char* kTournamentDataEvent = "db_tournament_data_updated";

// Numbers of queue entries and tournament records come as numbers or
// decimal text; anything else counts as 0.
int64_t NumberOf(const CTndVariant& value) {
  if (value.IsNumber()) return value.ToInt64();
  if (value.GetType() != CTndVariant::TYPE_STRING) return 0;
  try {
    return value.ToInt64();
  } catch (const std::exception&) {
    return 0;
  }
}

int32_t ClampedInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  return texts == nullptr ? TTndString<char>(id) : texts->GetText(id, true);
}

TTndString<char> WithCount(const char* id, int64_t count) {
  return TTndString<char>::FormatIndexedArgs(Localized(id).c_str(), std::to_string(count).c_str());
}

ITndPokerDBSNGQueuesTable* QueuesTable() {
  return FindTable<ITndPokerDBSNGQueuesTable>(TndGetPokerDataStore(), kSngQueuesTableGuid);
}

ITndPokerDBTournamentsDataTable* TournamentsTable() {
  return FindTable<ITndPokerDBTournamentsDataTable>(TndGetPokerDataStore(), kTournamentsDataTableGuid);
}

ITndPokerDBTournamentTicketsTable* TicketsTable() {
  return FindTable<ITndPokerDBTournamentTicketsTable>(TndGetPokerDataStore(), kTournamentTicketsTableGuid);
}

}  // namespace

bool CSngPokerTableLibBase::ReadMissingPlayers(const CTndVariant& payload, int32_t& registered, int32_t& missing) {
  const CTndVariant& queues = Member(payload, "queues");
  if (!IsArray(queues) || queues.Count() == 0) return false;
  const CTndVariant& first = Element(queues, 0);
  // Element answers an empty value past the end, which counts as 0; counts
  // below 0 count as 0 too, so that no count leaves the seats' range.
  const int32_t seats = std::max(0, ClampedInt32(NumberOf(Element(first, 2))));
  registered = std::max(0, ClampedInt32(NumberOf(Element(first, 1))));
  missing = std::max(0, seats - registered);
  return true;
}

TTndString<char> CSngPokerTableLibBase::ComposeTitle(ITndPokerTable& table, const TTndString<char>& game, int64_t buyIn,
                                                     int64_t seats, int64_t smallBlind, int64_t bigBlind, int64_t ante,
                                                     uint64_t tournamentId) {
  std::vector<TTndString<char>> parts{game};
  if (buyIn > 0) {
    parts.push_back(TTndString<char>::Format("%s %s", table.FormatAmount(buyIn, 2).c_str(),
                                             Localized("common.tableType.sng").c_str()));
  }
  if (seats > 0) parts.push_back(WithCount("common.tableType.sngSeat", seats));
  if (smallBlind > 0 && bigBlind > 0) {
    parts.push_back(TTndString<char>::Format("%s/%s", table.FormatAmount(smallBlind, 0).c_str(),
                                             table.FormatAmount(bigBlind, 0).c_str()));
  }
  if (ante > 0) {
    parts.push_back(
        TTndString<char>::FormatIndexedArgs(Localized("schedule.ante").c_str(), table.FormatAmount(ante, 0).c_str()));
  }
  const TTndString<char> title = JoinedTitle(parts);
  if (tournamentId == 0) return title;
  return title + TTndString<char>::Format(" (%llu)", static_cast<unsigned long long>(tournamentId));
}

CSngPokerTableLibBase::CSngPokerTableLibBase() {
  SetTableDefinitionPath(IsDesktop() ? kDesktopDefinitionPath : kDefinitionPath);
  m_serverRoutes.On("notify", "sngqueue", [this](const STndServerMessage& m) {
    OnQueueNotice(m.payload);
    return true;
  });
}

// The popups and the listener refer to the table: they go before the core.
CSngPokerTableLibBase::~CSngPokerTableLibBase() {
  DropTournamentListener();
  m_buyInPopup.reset();
  m_infoPopup.reset();
}

void CSngPokerTableLibBase::ReleaseTableControls() {
  DropTournamentListener();
  m_buyInPopup.reset();
  m_infoPopup.reset();
  CTndPokerTableBase::ReleaseTableControls();
}

void CSngPokerTableLibBase::DropTournamentListener() { m_tournamentListener.reset(); }

void CSngPokerTableLibBase::OnTableLoaded() {
  CPokerTableParameters* parameters = MutableTableParameters();
  if (parameters != nullptr && !parameters->resumeInstance.empty()) {
    m_buyInPending = false;
  } else if (parameters != nullptr && parameters->specific.GetType() != CTndVariant::TYPE_EMPTY) {
    CTndVariant ticket;
    if (IsMap(parameters->specific)) {
      if (const CTndVariant* found = MemberPointer(parameters->specific, "ticket")) ticket = *found;
      if (const CTndVariant* skip = MemberPointer(parameters->specific, "skipbuyinpopup")) {
        m_buyInPending = !skip->ToBool();
      }
    }
    // A later reload must not join again.
    parameters->specific = CTndVariant();
    if (!m_buyInPending) JoinSngQueue(ticket);
  }
  SubscribeTournamentDetails();
  CTndPokerTableBase::OnTableLoaded();
}

void CSngPokerTableLibBase::BuildUIStage(libvint::IStage* stage) {
  CTndPokerTableBase::BuildUIStage(stage);
  CreatePlayAgainPopup(stage, kComponentUILayout);
}

void CSngPokerTableLibBase::BuildModalStage(libvint::IStage* stage) {
  CTndPokerTableBase::BuildModalStage(stage);
  if (!m_playAgainPopup) CreatePlayAgainPopup(stage, kComponentModal);
}

void CSngPokerTableLibBase::CreatePlayAgainPopup(libvint::IStage* stage, int32_t kind) {
  m_playAgainPopup = InstallView(Factories().tournamentPlayAgainPopup, stage, kPlayAgainPopupObject, kind);
  if (m_playAgainPopup && dynamic_cast<ITndTournamentPlayAgainPopup*>(m_playAgainPopup.get()) == nullptr) {
    m_playAgainPopup.reset();
  }
  m_playAgainStage = m_playAgainPopup ? stage : nullptr;
}

std::shared_ptr<ITndAppCommonUIView> CSngPokerTableLibBase::InstallView(
    const STndTableControlFactories::TViewFactory& factory, libvint::IStage* stage, const char* objectName,
    int32_t kind) {
  if (!factory || stage == nullptr) return nullptr;
  std::shared_ptr<libvint::IDisplayObject> root;
  {
    CTndStageLock lock(stage);
    root = stage->FindObjectByNameShared(objectName);
  }
  if (!root) return nullptr;
  std::shared_ptr<ITndAppCommonUIView> view = factory(*this);
  if (!view || !view->Create(root, DefinitionVariant())) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CSngPokerTableLibBase::InstallView] No view on \"%s\"", objectName));
    return nullptr;
  }
  AddModuleComponent(view);
  AttachComponent(view, kind);
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view)) AddMessageCallback(callback);
  return view;
}

void CSngPokerTableLibBase::OnSngGameResolved(int32_t force) {
  if (force == 0 && !m_buyInPending) return;
  if (!m_buyInPopup) {
    m_buyInPopup = std::dynamic_pointer_cast<CTndPokerSngBuyInPopup>(
        InstallView(Factories().sngBuyInPopup, GetModalStage(), kBuyInPopupObject, kComponentModal));
  }
  if (!m_buyInPopup) {
    PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
    m_buyInPending = false;
    return;
  }
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  {
    CTndStageLock lock(GetModalStage());
    m_buyInPopup->ShowForSng(parameters ? static_cast<uint32_t>(parameters->sngId) : 0, 0);
  }
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(GetInstanceId()));
  m_buyInPending = false;
}

void CSngPokerTableLibBase::JoinSngQueue(const CTndVariant& payload) {
  CPokerTableParameters* parameters = MutableTableParameters();
  if (parameters == nullptr) return;
  const bool object = IsMap(payload);
  if (object) {
    if (const CTndVariant* id = MemberPointer(payload, "id")) {
      parameters->sngId = ClampedInt32(NumberOf(*id));
      parameters->extraTournamentId = 0;
    }
  }
  CTndVariant ids;
  ids.SetType(CTndVariant::TYPE_VECTOR);
  CTndVariant id;
  id.SetUInt32(static_cast<uint32_t>(parameters->sngId));
  ids.PushBack(id);

  uint32_t ticket = 0;
  if (object) {
    if (const CTndVariant* value = MemberPointer(payload, "ticket")) ticket = TndRecord::UInt32(*value);
  } else if (payload.IsNumber()) {
    ticket = TndRecord::UInt32(payload);
  }
  TTndString<char> buyInType = "real";
  CTndVariant ticketValue;
  if (ticket > 0) {
    buyInType = "ticket";
    ticketValue.SetUInt32(ticket);
    if (ITndPokerDBTournamentTicketsTable* tickets = TicketsTable()) {
      tickets->MarkTicket(static_cast<int32_t>(ticket), parameters->instance);
    }
    if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
      boss->PostMessage(VRM_TNDPOKERLIB_TABLE_TICKET_USED, CTndVariant());
    }
  }
  TndSendJoinSngQueues(ids, parameters->instance, buyInType, ticketValue, CTndObject());
}

void CSngPokerTableLibBase::SubscribeTournamentDetails() {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (!parameters || parameters->extraTournamentId == 0 || m_tournamentListener) return;
  const uint64_t tournamentId = parameters->extraTournamentId;
  OnTournamentDataUpdated();
  // The data store calls the listener on its worker thread with its own
  // lock held: it only posts, and the refresh runs on the table's thread.
  const CTndStagePoster poster(GetLandscapeStage());
  m_tournamentListener = libvint::CEventListener::Create(
      kTournamentDataEvent, [poster](libvint::IEvent*) { poster.Post(kTournamentDataUpdated); });
  if (ITndPokerDBTournamentsDataTable* tournaments = TournamentsTable()) {
    tournaments->AddTournamentListener(tournamentId, m_tournamentListener);
  }
  SubscribeSngDetailsOnce(tournamentId);
  UpdateStakeLine();
}

void CSngPokerTableLibBase::UpdateStakeLine() {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  ITndPokerDBSNGQueuesTable* queues = QueuesTable();
  const TndSngQueueRecordPtr queue =
      queues != nullptr && parameters ? queues->GetQueue(static_cast<uint32_t>(parameters->sngId)) : nullptr;
  std::shared_ptr<ITndPokerTableInfoCtrl> info = InfoCtrl();
  if (!queue || !info) return;
  const TTndString<char> stake =
      TTndString<char>::Format("%s %s - %s", FormatAmount(static_cast<int64_t>(queue->GetBuyIn()), 2).c_str(),
                               Localized("common.tableType.sng").c_str(),
                               WithCount("common.tableType.sngSeat", queue->GetMinimumPlayers()).c_str());
  CTndStageLock lock(GetUILayoutStage());
  info->SetStakeText(stake);
}

void CSngPokerTableLibBase::OnTournamentDataUpdated() {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (!parameters || parameters->extraTournamentId == 0) return;
  if (auto* popup = dynamic_cast<ITndPokerTournamentInfoPopup*>(m_infoPopup.get())) {
    CTndStageLock lock(GetModalStage());
    popup->Refresh();
  }
  UpdateTableTitle();
}

void CSngPokerTableLibBase::UpdateTableTitle() {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (!parameters) return;
  int64_t buyIn = 0;
  int64_t seats = 0;
  int64_t smallBlind = 0;
  int64_t bigBlind = 0;
  int64_t ante = 0;
  CTndVariant record;
  ITndPokerDBTournamentsDataTable* tournaments = TournamentsTable();
  if (parameters->extraTournamentId != 0 && tournaments != nullptr &&
      tournaments->GetTournament(parameters->extraTournamentId, record)) {
    buyIn = NumberOf(Member(record, "buyIn"));
    seats = NumberOf(Member(record, "seats"));
    smallBlind = NumberOf(Member(record, "sb"));
    bigBlind = NumberOf(Member(record, "bb"));
    ante = NumberOf(Member(record, "ante"));
  } else if (ITndPokerDBSNGQueuesTable* queues = QueuesTable()) {
    if (const TndSngQueueRecordPtr queue = queues->GetQueue(static_cast<uint32_t>(parameters->sngId))) {
      buyIn = static_cast<int64_t>(queue->GetBuyIn());
      seats = queue->GetMinimumPlayers();
    }
  }
  m_title = ComposeTitle(*this, GameName(), buyIn, seats, smallBlind, bigBlind, ante, parameters->extraTournamentId);
  if (libvint::IWindow* window = TitledWindow()) window->SetTitle(m_title.c_str());
}

int32_t CSngPokerTableLibBase::OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag,
                                               const TTndString<char>& status, const TTndString<char>& from) {
  if (m_serverRoutes.Apply(payload, tag, status)) return 1;
  return CTndPokerTableBase::OnServerMessage(payload, tag, status, from);
}

void CSngPokerTableLibBase::OnQueueNotice(const CTndVariant& payload) {
  CPokerTableParameters* parameters = MutableTableParameters();
  if (parameters == nullptr || Text(Member(payload, "instance")) != parameters->instance) return;
  int32_t registered = 0;
  int32_t missing = 0;
  if (ReadMissingPlayers(payload, registered, missing)) {
    parameters->queueSngId = parameters->sngId;
    if (auto screen = std::dynamic_pointer_cast<CTndPokerTablePlayersWaitingScreen>(PlayersWaitingScreen())) {
      screen->SetTable(parameters->sngId, CTndPokerTablePlayersWaitingScreen::kKindSitAndGo);
      screen->SetPlayerCounts(registered, missing);
      screen->Show(true);
    }
    HideCentredNotification();
    return;
  }
  const CTndVariant* code = MemberPointer(payload, "errorcode");
  if (code == nullptr || code->GetType() != CTndVariant::TYPE_STRING) {
    if (IsLeavingQueue()) {
      // The server confirms the player is out of the queue.
      SetLeft(true);
      PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
    }
    return;
  }
  if (IsLeavingQueue()) CloseLeavingPopups();
  ClearQueueFlags();
  const TTndString<char>& text = Text(*code);
  libvint::TndEngineLog(
      TTndString<char>::Format("[CSngPokerTableLibBase::OnQueueNotice] Queue error %s", text.c_str()));
  if (const uint32_t kind = TndPriorityErrorKind(text)) {
    CreatePriorityErrorsMsgBox(static_cast<int32_t>(kind));
    return;
  }
  ShowTableMessageBox(
      "", "message." + text, 1,
      [this](int32_t /*button*/, const CTndVariant& /*value*/) {
        PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
      },
      TndRecord::Texts(Member(payload, "phs")), "", 0);
}

void CSngPokerTableLibBase::HidePromotionOverlays() {
  CTndPokerTableBase::HidePromotionOverlays();
  if (CPokerTableParameters* parameters = MutableTableParameters()) parameters->resumeInstance.clear();
  DropTournamentListener();
  UpdateTableTitle();
  HideInfoPopup();
  libvint::IStage* stage = GetGameStage();
  if (stage == nullptr) return;
  CTndStageLock lock(stage);
  if (std::shared_ptr<ITndPokerTableBackgroundCtrl> background = BackgroundCtrl()) background->Show(false);
  if (auto* group = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("gameGroup"))) {
    group->SetVisible(false);
  }
}

void CSngPokerTableLibBase::ShowPlayAnotherDialog(const TTndString<char>& textId,
                                                  const std::vector<TTndString<char>>& arguments,
                                                  STableMessageBoxRequest::TResultFunction result,
                                                  const TTndString<char>& footer) {
  auto* popup = dynamic_cast<ITndTournamentPlayAgainPopup*>(m_playAgainPopup.get());
  if (popup == nullptr || arguments.size() < 2) {
    CTndPokerTableBase::ShowPlayAnotherDialog(textId, arguments, std::move(result), footer);
    return;
  }
  STournamentPlayAgainParams params;
  params.place = ClampedInt32(NumberOf(CTndVariant(arguments[0])));
  params.lastHandId = GetLastHandId();
  params.message = textId;
  for (const TTndString<char>& argument : arguments) params.values.emplace_back(argument);
  params.resultCallback = std::move(result);
  params.closeAfterReplay = OneWindowManager() != nullptr;
  CTndStageLock lock(m_playAgainStage);
  popup->Open(params);
}

void CSngPokerTableLibBase::ToggleInfoPopup() {
  libvint::IStage* stage = GetModalStage();
  if (!m_infoPopup) {
    m_infoPopup = InstallView(Factories().tournamentInfoPopup, stage, kInfoPopupObject, kComponentModal);
  }
  if (!m_infoPopup) return;
  CTndStageLock lock(stage);
  m_infoPopup->Show(!m_infoPopup->IsShown());
}

void CSngPokerTableLibBase::HideInfoPopup() {
  if (!m_infoPopup || !m_infoPopup->IsShown()) return;
  CTndStageLock lock(GetModalStage());
  m_infoPopup->Show(false);
}

int32_t CSngPokerTableLibBase::OnOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == kTournamentDataUpdated) {
    OnTournamentDataUpdated();
    return 0;
  }
  if (sender == nullptr) return -1;
  switch (id) {
    case VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED:
      if (IsLoading()) OnTableLoaded();
      return -1;
    case VRM_TNDPOKERLIB_TABLE_HELLO_ACKNOWLEDGED:
      SubscribeTournamentDetails();
      ShowJackpotPromoNudge();
      return -1;
    case VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED:
      ToggleInfoPopup();
      return 0;
    case VRM_TNDPOKERLIB_HAND_RANKING_POPUP_OPENED:
      if (!IsDesktop()) HideInfoPopup();
      return -1;
    case VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_SHOWN:
      if (!IsDesktop()) {
        if (std::shared_ptr<ITndAppCommonUIView> ranking = HandRankingPopup(); ranking && ranking->IsShown()) {
          ranking->Show(false);
        }
      }
      return -1;
    case VRM_TNDPOKERLIB_SNG_BUYIN_CANCELED:
      PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
      return 0;
    case VRM_TNDPOKERLIB_JOIN_SNG:
      PostTableMessage(VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED, CTndVariant(GetInstanceId()));
      JoinSngQueue(data);
      return 0;
    default:
      return -1;
  }
}

int32_t CSngPokerTableLibBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  return OnMessageAfterCore(sender, id, data, [&] { return OnOwnMessage(sender, id, data); });
}

}  // namespace tndpokerlib
