#include "tndpokerlib/table/variants/replayer_table_lib_base.h"

#include <algorithm>
#include <utility>

#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/stage_poster.h"
#include "tndpokerlib/table/poker_hand_history_serialized_json_parser.h"
#include "tndpokerlib/table/formats/itridora_table_background_labels.h"
#include "tndpokerlib/table/poker_table_replay_ui.h"
#include "tndpokerlib/table/seats/poker_table_background_ctrl.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/poker_table_player_equity_box.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kAssetsLoaded = 4099;
constexpr uint32_t kAssetsCanceled = 4100;

TTndString<char> FirstTag(const CTndObject& step) {
  CTndVariant* tags = nullptr;
  if (!step.GetPtr("tags", &tags) || tags == nullptr || tags->GetType() != CTndVariant::TYPE_VECTOR ||
      tags->GetVector().empty() || !tags->GetVector().front()) {
    return {};
  }
  const CTndVariant& first = *tags->GetVector().front();
  return first.GetType() == CTndVariant::TYPE_STRING ? first.ToString() : TTndString<char>();
}

using TndRecord::MemberPointer;

// The step's hero record: the payLoad's "p" when it has the six elements
// of a replayed step.
constexpr size_t kHeroRecordElements = 6;
constexpr size_t kHeroCardsElement = 3;

const CTndVariant* HeroRecordOf(const CTndObject& step, const CTndVariant** payloadOut = nullptr) {
  CTndVariant* payload = nullptr;
  if (!step.GetPtr("payLoad", &payload) || payload == nullptr) return nullptr;
  const CTndVariant* hero = MemberPointer(*payload, "p");
  if (hero == nullptr || hero->GetType() != CTndVariant::TYPE_VECTOR || hero->Count() < kHeroRecordElements) {
    return nullptr;
  }
  if (payloadOut != nullptr) *payloadOut = payload;
  return hero;
}

const CTndVariant* HeroCardsOf(const CTndVariant& hero) { return hero.GetVector()[kHeroCardsElement].get(); }

using TndRecord::TextOf;

template <class TTable>
TTable* StoreTable(const char* guid) {
  return FindTable<TTable>(TndGetPokerDataStore(), guid);
}

bool ConfigValue(const char* key, CTndVariant& out) {
  auto* config = StoreTable<ITndCommonDBAppConfigTable>(kAppConfigTableGuid);
  return config != nullptr && config->GetValue(key, out);
}

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  return texts == nullptr ? TTndString<char>(id) : texts->GetText(id, true);
}

// A colour given as a number or as decimal text; false for anything else.
bool ColourOf(const TndVariantPtr& value, uint32_t& out) {
  if (!value) return false;
  try {
    out = value->ToUInt32();
    return true;
  } catch (...) {
    return false;
  }
}

// The entry's colours: element 0 for the table, element 1 (else 0) for its
// text. False when the entry is not an array; an empty one sets nothing.
bool ApplyColourEntry(const CTndVariant* entry, ITndPokerDBHandHistoryTable::CHandMessageHistory& hand) {
  if (entry == nullptr || entry->GetType() != CTndVariant::TYPE_VECTOR) return false;
  const TndVariantVector& colours = entry->GetVector();
  uint32_t table = 0;
  if (colours.empty() || !ColourOf(colours[0], table)) return true;
  uint32_t text = table;
  if (colours.size() > 1 && !ColourOf(colours[1], text)) text = table;
  hand.tableBackColorCode = table;
  hand.tableBackTextColorCode = text;
  return true;
}

bool HasColourRatio(const ITndPokerDBHandHistoryTable::CHandMessageHistory& hand) {
  return hand.tableBackColorCode == 0 && hand.tableBackTextColorCode == 0 && hand.prizePoolValue > 0 && hand.buyIn > 0;
}

TTndString<char> RatioKey(const ITndPokerDBHandHistoryTable::CHandMessageHistory& hand) {
  return TTndString<char>::Format("%lld", static_cast<long long>(hand.prizePoolValue * 100 / hand.buyIn));
}

// Under the stage's lock.
void HideAllButTheMessageBox(libvint::IStage* stage) {
  libvint::IDisplayObject& root = stage->GetStageObject();
  for (int32_t i = 0; i < root.GetNumChildren(); ++i) {
    auto* child = dynamic_cast<libvint::CDisplayObject*>(root.GetChildAt(i).get());
    if (child != nullptr && child->GetName() != "tableFullScreenMsgBox") child->SetVisible(false);
  }
}

}  // namespace

void CReplayerTableLibBase::ApplyTridoraTableColors(const CTndVariant& colors,
                                                    ITndPokerDBHandHistoryTable::CHandMessageHistory& hand) {
  if (colors.GetType() != CTndVariant::TYPE_MAP || !HasColourRatio(hand)) return;
  const TTndString<char> ratio = RatioKey(hand);
  const TTndString<char> background = TTndString<char>::Format("%d", hand.background);
  const CTndVariant* entry = nullptr;
  if (hand.background > 0) {
    if (const CTndVariant* backgrounds = MemberPointer(colors, "backgrounds")) {
      if (const CTndVariant* byBackground = MemberPointer(*backgrounds, background.c_str())) {
        entry = MemberPointer(*byBackground, ratio.c_str());
        if (entry == nullptr) entry = MemberPointer(*byBackground, "default");
      }
    }
  }
  if (entry == nullptr) entry = MemberPointer(colors, ratio.c_str());
  if (entry == nullptr) entry = MemberPointer(colors, "default");
  if (!ApplyColourEntry(entry, hand)) {
    hand.tableBackColorCode = 0xff3fa9b0u;
    hand.tableBackTextColorCode = 0x99266d77u;
  }
  if (const CTndVariant* labelled = MemberPointer(colors, "backgroundsWithTicketLabel")) {
    if (labelled->GetType() != CTndVariant::TYPE_VECTOR) return;
    for (const TndVariantPtr& id : labelled->GetVector()) {
      uint32_t value = 0;
      if (ColourOf(id, value) && hand.background > 0 && value == static_cast<uint32_t>(hand.background)) {
        hand.mainPrize = true;
      }
    }
  }
}

void CReplayerTableLibBase::ApplyThemeData(const CTndVariant& tridoraData,
                                           ITndPokerDBHandHistoryTable::CHandMessageHistory& hand) {
  if (hand.background <= 0) return;
  if (const CTndVariant* replacements = MemberPointer(tridoraData, "backgroundReplacement")) {
    const TTndString<char> key = TTndString<char>::Format("%d", hand.background);
    if (const CTndVariant* replacement = MemberPointer(*replacements, key.c_str()))
      hand.background = replacement->ToInt32();
  }
  if (!HasColourRatio(hand)) return;
  const CTndVariant* codes = MemberPointer(tridoraData, "tableColorCodes");
  const CTndVariant* byBackground =
      codes == nullptr ? nullptr : MemberPointer(*codes, TTndString<char>::Format("%d", hand.background).c_str());
  const CTndVariant* entry = byBackground == nullptr ? nullptr : MemberPointer(*byBackground, RatioKey(hand).c_str());
  if (entry != nullptr && entry->GetType() == CTndVariant::TYPE_VECTOR && !entry->GetVector().empty()) {
    ApplyColourEntry(entry, hand);
  }
}

void CReplayerTableLibBase::ApplyBackgroundReplacement(ITndPokerDBHandHistoryTable::CHandMessageHistory& hand) {
  if (hand.timestamp == 0 || hand.background <= 0) return;
  ITndAppGlobalThemeService* theme = nullptr;
  if (!TndQueryPokerService(kAppGlobalThemeServiceGuid, &theme) || theme == nullptr) return;
  CTndVariant* data = nullptr;
  if (!theme->GetThemePropertyAt(hand.timestamp, "tridoraData", &data) || data == nullptr) return;
  ApplyThemeData(*data, hand);
}

int32_t CReplayerTableLibBase::ResolveVisibleStep(const std::vector<bool>& visible, int32_t cursor,
                                                  int32_t previousCursor) {
  const int32_t count = static_cast<int32_t>(visible.size());
  if (cursor < 0 || cursor >= count) return -1;
  if (visible[static_cast<size_t>(cursor)]) return cursor;
  const auto before = [&](int32_t from) {
    for (int32_t i = from - 1; i >= 0; --i) {
      if (visible[static_cast<size_t>(i)]) return i;
    }
    return -1;
  };
  const auto after = [&](int32_t from) {
    for (int32_t i = from + 1; i < count; ++i) {
      if (visible[static_cast<size_t>(i)]) return i;
    }
    return -1;
  };
  if (cursor < previousCursor) {
    const int32_t back = before(cursor);
    return back >= 0 ? back : after(cursor);
  }
  const int32_t forward = after(cursor);
  if (forward >= 0) return forward;
  // Only the hand's very last step stands in for the end state; a hidden
  // step met while moving on past the last shown one ends the replay.
  return cursor == count - 1 ? before(cursor) : -1;
}

bool CReplayerTableLibBase::IsVisibleStep(const CTndObject& step) {
  if (step.GetEntries().empty()) return false;
  const TTndString<char> tag = FirstTag(step);
  return tag != "pturn" && tag != "manualtb";
}

CReplayerTableLibBase::CReplayerTableLibBase() {
  SetTableDefinitionPath(IsDesktop() ? kDesktopDefinitionPath : kDefinitionPath);
}

CReplayerTableLibBase::~CReplayerTableLibBase() {
  // The client stays with the pool: cancelled now, its callbacks find only
  // the stage's weak reference they were bound to.
  if (m_httpClient) m_httpClient->Cancel();
  m_httpClient.reset();
  m_knockoutLoader.reset();
}

bool CReplayerTableLibBase::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && out != nullptr &&
      TTndString<char>(interfaceId) == ITndPokerReplayerTable::kInterfaceId) {
    *out = static_cast<ITndPokerReplayerTable*>(this);
    return true;
  }
  return CTndPokerTableBase::QueryInterface(interfaceId, out);
}

ITndPokerDBHandHistoryTable* CReplayerTableLibBase::HandHistory() const {
  return StoreTable<ITndPokerDBHandHistoryTable>(kHandHistoryTableGuid);
}

bool CReplayerTableLibBase::ReplayHand(uint64_t handId) {
  const std::lock_guard lock(GetModuleMutex());
  if (IsLoading()) return false;
  // The caller may be another window's thread: the hand is taken over on
  // the replayer's own.
  CTndVariant hand;
  hand.SetUInt64(handId);
  PostTableMessage(VRM_TNDPOKERLIB_REPLAYER_HAND_REQUESTED, hand);
  return true;
}

void CReplayerTableLibBase::ReplaceHand(uint64_t handId) {
  if (IsLoading()) return;
  if (handId != m_handId || !m_hand) {
    m_handId = handId;
    if (ITndPokerDBHandHistoryTable* history = HandHistory()) m_tableName = history->GetHandTableKey(handId);
    LoadHandFromHistory(true);
    m_bountiesPending = true;
  }
  if (m_hand) {
    m_cursor = StepCount() - 1;
    m_previousCursor = m_cursor;
  }
  StepReplay();
  if (m_replayBar) m_replayBar->SetHandId(m_handId);
  UpdateTableTitle();
}

void CReplayerTableLibBase::SetHandRecord(
    std::shared_ptr<const ITndPokerDBHandHistoryTable::CHandMessageHistory> hand) {
  m_hand = std::move(hand);
  m_visibleSteps.clear();
  if (!m_hand) return;
  m_visibleSteps.reserve(m_hand->messages.size());
  for (const auto& step : m_hand->messages) m_visibleSteps.push_back(step && IsVisibleStep(*step));
}

int32_t CReplayerTableLibBase::StepCount() const { return m_hand ? static_cast<int32_t>(m_hand->messages.size()) : 0; }

bool CReplayerTableLibBase::IsAtEnd() const {
  const int32_t from = std::max(m_cursor, 0);
  for (int32_t i = from; i < static_cast<int32_t>(m_visibleSteps.size()); ++i) {
    if (m_visibleSteps[static_cast<size_t>(i)]) return false;
  }
  return true;
}

void CReplayerTableLibBase::LoadHandFromHistory(bool force) {
  if (m_hand && !force) return;
  ITndPokerDBHandHistoryTable* history = HandHistory();
  std::shared_ptr<const ITndPokerDBHandHistoryTable::CHandMessageHistory> found =
      history == nullptr || m_handId == 0 ? nullptr : history->GetHandHistory(m_handId);
  if (!found) {
    // A server hand stays when the history does not hold it.
    if (force) SetHandRecord(nullptr);
    return;
  }
  // The history's records never change: the theme's replacement goes on a copy.
  auto hand = std::make_shared<ITndPokerDBHandHistoryTable::CHandMessageHistory>(*found);
  ApplyBackgroundReplacement(*hand);
  SetHandRecord(hand);
  if (CPokerTableParameters* parameters = MutableTableParameters()) {
    parameters->mysteryProgressive = found->mysteryProgressive;
  }
}

void CReplayerTableLibBase::StepReplay() {
  if (m_cursor < 0) m_cursor = 0;
  if (ApplyCurrentStep()) {
    if (m_replayBar) m_replayBar->SetStopped(true);
    return;
  }
  ScheduleNextStep();
  ++m_cursor;
}

void CReplayerTableLibBase::ScheduleNextStep() {
  libvint::IWindow* window = GetWindow();
  libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
  if (m_stepTimer && juggler != nullptr) juggler->Remove(m_stepTimer);
  m_stepTimer.reset();
  if (!m_replayBar || m_replayBar->IsStopped() || juggler == nullptr) return;
  libvint::IStage* stage = GetLandscapeStage();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(stage);
  if (object == nullptr) return;
  // The juggler runs on the render thread: the call only posts, and the
  // step runs on the message thread under the table's lock.
  const CTndStagePoster poster(stage);
  m_stepTimer = juggler->DelayCall([poster](const CTndVariant&) { poster.Post(VRM_TNDPOKERLIB_REPLAYER_STEP_DUE); },
                                   kStepDelayMs, CTndVariant());
}

bool CReplayerTableLibBase::ApplyCurrentStep() {
  libvint::IWindow* window = GetWindow();
  libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
  if (m_stepTimer && juggler != nullptr) juggler->Remove(m_stepTimer);
  m_stepTimer.reset();
  if (m_cursor < 0 || m_handId == 0 || !m_hand) return true;
  const int32_t step = ResolveVisibleStep(m_visibleSteps, m_cursor, m_previousCursor);
  if (step < 0) return true;
  if (step != m_cursor) m_previousCursor = step;
  m_cursor = step;
  const std::shared_ptr<const CTndObject>& message = m_hand->messages[static_cast<size_t>(step)];
  if (FirstTag(*message) == "finished" && IsMysteryProgressive()) {
    const CTndVariant& reveal = m_hand->bountyReveal;
    const bool container = reveal.GetType() == CTndVariant::TYPE_VECTOR || reveal.GetType() == CTndVariant::TYPE_MAP;
    if (container && reveal.Count() > 0) PostTableMessage(VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION, reveal);
  }
  QueueServerMessage(*message);
  UpdateReplayControls();
  return false;
}

void CReplayerTableLibBase::UpdateReplayControls() {
  if (!m_replayBar) return;
  bool atStart = true;
  for (int32_t i = 0; i < m_cursor && i < static_cast<int32_t>(m_visibleSteps.size()); ++i) {
    if (m_visibleSteps[static_cast<size_t>(i)]) atStart = false;
  }
  bool atEnd = true;
  for (int32_t i = m_cursor + 1; i < static_cast<int32_t>(m_visibleSteps.size()); ++i) {
    if (m_visibleSteps[static_cast<size_t>(i)]) atEnd = false;
  }
  ITndPokerDBHandHistoryTable* history = HandHistory();
  const bool previous = history != nullptr && history->GetPreviousHandId(m_handId) != 0;
  bool next = history != nullptr && history->GetNextHandId(m_handId) != 0;
  if (!next && history != nullptr && !m_tableName.empty()) {
    const uint64_t first = history->GetFirstHandId(m_tableName);
    next = first != 0 && m_handId < first;
  }
  m_replayBar->SetControlStates(atStart, atEnd, previous, next, m_hand && m_hand->flopMessageIndex > 0,
                                m_hand && m_hand->turnMessageIndex > 0, m_hand && m_hand->riverMessageIndex > 0);
}

void CReplayerTableLibBase::PostHandBountiesOnce() {
  if (!m_bountiesPending || !m_hand) return;
  m_bountiesPending = false;
  const CTndVariant& bounties = m_hand->bounties;
  if (bounties.GetType() != CTndVariant::TYPE_MAP || bounties.Count() == 0) return;
  const bool mystery = IsMysteryProgressive();
  const CTndVariant* member = MemberPointer(bounties, mystery ? "mpko" : "d");
  if (member == nullptr) return;
  PostTableMessage(mystery ? VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED : VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED,
                   *member);
}

std::shared_ptr<ITndPokerTablePlayerContainer> CReplayerTableLibBase::CreatePlayerContainer(int32_t seat,
                                                                                            libvint::IStage* stage) {
  const std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (parameters && parameters->mttTournamentId != 0) {
    if (auto view = CreateTournamentPlayerContainer(seat, stage)) return view;
  }
  return CTndPokerTableBase::CreatePlayerContainer(seat, stage);
}

void CReplayerTableLibBase::RefreshTableView() {
  CTndPokerTableBase::RefreshTableView();
  PostHandBountiesOnce();
}

bool CReplayerTableLibBase::LacksHeroCards(const CTndObject& step, uint64_t handId) {
  const CTndVariant* payload = nullptr;
  const CTndVariant* hero = HeroRecordOf(step, &payload);
  if (hero == nullptr || handId == 0) return false;
  const CTndVariant* hid = MemberPointer(*payload, "hid");
  if (hid == nullptr || TndTableReadUInt64(hid) != handId) return false;
  const CTndVariant* cards = HeroCardsOf(*hero);
  return cards == nullptr || cards->GetType() != CTndVariant::TYPE_STRING;
}

TTndString<char> CReplayerTableLibBase::EarlierHeroCards(const std::vector<std::shared_ptr<const CTndObject>>& steps,
                                                         int32_t cursor) {
  const size_t end = cursor > 0 ? std::min(steps.size(), static_cast<size_t>(cursor)) : 0;
  for (size_t i = 0; i < end; ++i) {
    const CTndVariant* hero = steps[i] ? HeroRecordOf(*steps[i]) : nullptr;
    const TTndString<char> cards = hero == nullptr ? TTndString<char>() : TextOf(HeroCardsOf(*hero));
    if (!cards.empty()) return cards;
  }
  return {};
}

void CReplayerTableLibBase::UpdateGameState(const CTndObject& message) {
  CTndPokerTableBase::UpdateGameState(message);
  RestoreHeroHoleCards(message);
}

void CReplayerTableLibBase::RestoreHeroHoleCards(const CTndObject& message) {
  CTndPokerDataTableState* state = GetDataTableState();
  CTndPokerTableDataPlayerState* hero = state == nullptr ? nullptr : state->GetHeroPlayerState();
  if (!m_hand || hero == nullptr || !hero->GetCurrentCards().empty() || !LacksHeroCards(message, m_handId)) return;
  std::vector<TTndString<char>> cards;
  // Split as the live table splits the hero's record: no more cards than a seat holds.
  TndSplitCards(EarlierHeroCards(m_hand->messages, m_cursor), CTndPokerTableDataPlayerState::kMaxHoleCards, cards);
  if (cards.empty()) return;
  hero->SetCurrentCards(cards);
  hero->SetLastKnownCards(cards);
  libvint::IStage* stage = GetGameStage();
  if (stage == nullptr) return;
  stage->GetStageObject().Lock();
  if (!SeatViews().empty()) {
    ConfigurePlayerContainers(static_cast<int32_t>(state->GetSeatCount()));
    if (const auto& first = SeatViews().front()) first->Update(*hero);
  }
  stage->GetStageObject().Unlock();
}

void CReplayerTableLibBase::RefreshSeatViews() {
  for (const auto& seat : SeatViews()) {
    auto* view = dynamic_cast<CTndPokerTablePlayerContainer*>(seat.get());
    if (view != nullptr && view->GetEquityBox() != nullptr) view->GetEquityBox()->RequestStreetRefresh();
  }
}

int32_t CReplayerTableLibBase::GetThemedBackground(const CTndVariant& /*record*/) {
  if (m_handId == 0) return kNoBackground;
  LoadHandFromHistory(false);
  return m_hand && m_hand->background > 0 ? m_hand->background : kNoBackground;
}

void CReplayerTableLibBase::UpdateTableTitle() {
  libvint::IWindow* window = TitledWindow();
  const std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (window == nullptr || !parameters) return;
  if (parameters->extraTournamentId == 0 && parameters->mttTournamentId == 0) {
    CTndPokerTableBase::UpdateTableTitle();
    return;
  }
  const TTndString<char> title = TournamentTitle(*parameters);
  if (!title.empty()) window->SetTitle(JoinedTitle({GameName(), title}).c_str());
}

TTndString<char> CReplayerTableLibBase::TournamentTitle(const CPokerTableParameters& parameters) {
  auto* tournaments = StoreTable<ITndPokerDBTournamentsDataTable>(kTournamentsDataTableGuid);
  const TTndString<char> replay = Localized("common.tableTitle.replay");
  CTndVariant record;
  if (parameters.extraTournamentId != 0) {
    if (tournaments == nullptr || !tournaments->GetTournament(parameters.extraTournamentId, record)) {
      return m_replyTableName.empty() ? TTndString<char>()
                                      : TTndString<char>::Format("%s - %s", m_replyTableName.c_str(), replay.c_str());
    }
    LoadHandFromHistory(false);
    int64_t buyInValue = TndTableReadInt64(MemberPointer(record, "buyIn"));
    // A finished tournament's record may have lost its buy-in; the hand keeps it.
    if (buyInValue <= 0 && m_hand) buyInValue = m_hand->buyIn;
    const TTndString<char> buyIn = FormatAmount(buyInValue, 2);
    if (TextOf(MemberPointer(record, "tournamentType")) != "SNG") {
      const TTndString<char> prize = m_hand ? FormatAmount(m_hand->prizePoolValue, 2) : TTndString<char>();
      return TTndString<char>::Format("%s %s - %s %s - %s", buyIn.c_str(), Localized("common.tableType.jpsng").c_str(),
                                      Localized("tournamentDetails.prizePool").c_str(), prize.c_str(), replay.c_str());
    }
    const int32_t count = TndTableReadInt32(MemberPointer(record, "seats"));
    TTndString<char> seats;
    if (count > 0) {
      seats = Localized("common.tableType.sngSeat");
      const TTndString<char> text = TTndString<char>::Format("%d", count);
      for (size_t at = seats.find("{0}"); at != TTndString<char>::npos; at = seats.find("{0}", at + text.size())) {
        seats.replace(at, 3, text);
      }
    }
    const TTndString<char> kind =
        buyInValue > 0 ? TTndString<char>::Format("%s %s", buyIn.c_str(), Localized("common.tableType.sng").c_str())
                       : Localized("common.tableType.sng");
    return JoinedTitle({kind, seats, TournamentBlinds(record), replay});
  }
  TTndString<char> name;
  TTndString<char> blinds;
  if (tournaments != nullptr && tournaments->GetTournament(parameters.mttTournamentId, record)) {
    name = TextOf(MemberPointer(record, "tname"));
    blinds = TournamentBlinds(record);
  }
  if (name.empty()) name = m_replyTableName;
  return JoinedTitle({name, blinds, replay});
}

TTndString<char> CReplayerTableLibBase::TournamentBlinds(const CTndVariant& record) {
  const int64_t smallBlind = TndTableReadInt64(MemberPointer(record, "sb"));
  const int64_t bigBlind = TndTableReadInt64(MemberPointer(record, "bb"));
  if (smallBlind <= 0 || bigBlind <= 0) return TTndString<char>();
  return FormatAmount(smallBlind, 0) + "/" + FormatAmount(bigBlind, 0);
}

void CReplayerTableLibBase::BuildGameStage(libvint::IStage* stage) {
  CTndPokerTableBase::BuildGameStage(stage);
  if (stage == nullptr || m_backgroundLabels || !Factories().tridoraTableBackgroundLabels) return;
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("3dscene_table_background_texts");
  std::shared_ptr<ITridoraTableBackgroundLabels> labels = Factories().tridoraTableBackgroundLabels();
  if (!root || !labels || !labels->Create(root, DefinitionVariant())) return;
  m_backgroundLabels = labels;
  AttachComponent(labels, kComponentGame);
}

void CReplayerTableLibBase::ShowBackgroundLabels() {
  if (!m_hand || m_hand->background <= 0) return;
  libvint::IStage* stage = GetGameStage();
  if (stage == nullptr) return;
  const std::shared_ptr<ITndPokerTableBackgroundCtrl> control = BackgroundCtrl();
  auto* felt = dynamic_cast<CTndPokerTableBackgroundCtrl*>(control.get());
  stage->GetStageObject().Lock();
  // The felt takes the hand's colour as its table showed it; an unset colour
  // leaves it as it is.
  if (felt != nullptr && m_hand->tableBackColorCode != 0) felt->SetColor(m_hand->tableBackColorCode);
  if (m_backgroundLabels) {
    const TTndString<char> prize = FormatAmount(m_hand->prizePoolValue, 2, 0);
    const TTndString<char> count =
        m_hand->mainPrizeCount > 1 ? TTndString<char>::Format("%d", m_hand->mainPrizeCount) : TTndString<char>();
    const uint32_t textColour = m_hand->tableBackTextColorCode;
    m_backgroundLabels->SetTextColor(&textColour);
    m_backgroundLabels->SetTexts(prize, m_hand->prizeDistributionText, count, m_hand->mainPrize);
    m_backgroundLabels->Show(true);
  }
  stage->GetStageObject().Unlock();
}

void CReplayerTableLibBase::BuildUIStage(libvint::IStage* stage) {
  CTndPokerTableBase::BuildUIStage(stage);
  if (stage == nullptr || m_replayBar) return;
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableReplayUI");
  auto bar = std::make_shared<CTndPokerTableReplayUI>();
  if (!root || !bar->Create(root, DefinitionVariant())) {
    libvint::TndEngineLog("[CReplayerTableLibBase::BuildUIStage] The table has no replay bar");
    return;
  }
  bar->Resize(GetDeviceOrientation(), stage);
  bar->Show(true);
  m_replayBar = bar;
  AttachComponent(bar, kComponentUILayout);
  AddModuleComponent(bar);
  // The bar's buttons reach it only as the module's message callback.
  AddMessageCallback(bar);
}

void CReplayerTableLibBase::CreateStages() {
  if (!IsLoading()) {
    CTndPokerTableBase::CreateStages();
    return;
  }
  // A request or a knockout load under way builds the stages when it ends;
  // the core's asset messages meanwhile must not start another.
  if (m_httpClient || m_knockoutLoader) return;
  const CTndObject& definition = GetTableDefinition();
  TTndString<char> text;
  if (definition.GetString("handSerializedDataErrorMessagePrefix", text) && !text.empty()) {
    m_errorPrefix = text.back() == '.' ? text : text + ".";
  }
  text.clear();
  if (definition.GetString("handSerializedDataErrorMessageDefaultCode", text) && !text.empty()) {
    m_defaultErrorCode = text;
  }
  const std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  m_handId = parameters ? parameters->replayHandId : 0;
  if (ITndPokerDBHandHistoryTable* history = HandHistory()) m_tableName = history->GetHandTableKey(m_handId);
  LoadHandFromHistory(false);
  if (m_hand) {
    FinishPreparation();
    return;
  }
  CTndVariant enabled;
  if (!ConfigValue("enableReplayerHandHistorySerializedData", enabled) || !enabled.ToBool()) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CReplayerTableLibBase::CreateStages] Hand %llu is not held locally; the replayer closes",
        static_cast<unsigned long long>(m_handId)));
    PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
    return;
  }
  // Without a request the table would wait for ever: the error box lets
  // the player close it.
  if (!RequestHandReplay()) ShowReplayError(TTndString<char>());
}

void CReplayerTableLibBase::BuildStagesAfterReply() {
  m_cursor = StepCount() - 1;
  m_previousCursor = m_cursor;
  if (LoadJackpotKnockoutAssets()) return;
  FinishPreparation();
}

bool CReplayerTableLibBase::LoadJackpotKnockoutAssets() {
  if (!IsMysteryProgressive() || m_knockoutLoader) return false;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(GetLandscapeStage());
  if (object == nullptr) return false;
  CTndVariant textures;
  CTndVariant memoryFiles;
  CTndVariant* list = nullptr;
  if (GetTableDefinition().GetPtr("texturesJPPKO", &list) && list != nullptr) FilterByAvailability(*list, textures);
  list = nullptr;
  if (GetTableDefinition().GetPtr("sharedMemoryFilesJPPKO", &list) && list != nullptr &&
      list->GetType() == CTndVariant::TYPE_VECTOR) {
    FilterByAvailability(*list, memoryFiles);
  }
  m_knockoutLoader = std::make_unique<CCachedAssetsLoadingHelper>(GetLandscapeStage(), textures, memoryFiles);
  // The end comes on the main thread (or within Start): it only posts, and
  // the stages are built on the table's own thread under its lock.
  const CTndStagePoster poster(GetLandscapeStage());
  m_knockoutLoader->SetCompletionHandler(
      [poster](CCachedAssetsLoadingHelper*, bool) { poster.Post(VRM_TNDPOKERLIB_REPLAYER_KNOCKOUT_ASSETS_ENDED); });
  if (m_knockoutLoader->Start()) return true;
  libvint::TndEngineLog(
      "[CReplayerTableLibBase::LoadJackpotKnockoutAssets] The knockout assets cannot be loaded; the hand plays "
      "without them");
  m_knockoutLoader.reset();
  return false;
}

void CReplayerTableLibBase::OnKnockoutAssetsEnded() {
  if (!m_knockoutLoader || !IsLoading()) return;
  m_knockoutLoader.reset();
  FinishPreparation();
}

void CReplayerTableLibBase::FinishPreparation() {
  m_cursor = StepCount() - 1;
  m_previousCursor = m_cursor;
  CTndPokerTableBase::CreateStages();
  PostTableMessage(VRM_TNDPOKERLIB_REPLAYER_READY);
}

void CReplayerTableLibBase::OnTableLoaded() {
  if (!IsLoading()) return;
  CTndPokerTableBase::OnTableLoaded();
  if (m_hand) ReplaceHand(m_handId);
}

std::shared_ptr<CTndHttpListener2> CReplayerTableLibBase::TakeHttpClient() {
  IHttpListenerPoolService* pool = nullptr;
  if (!TndQueryPokerService(kHttpListenerPoolServiceGuid, &pool) || pool == nullptr) return nullptr;
  return pool->GetListener();
}

TTndString<char> CReplayerTableLibBase::GetApplicationLanguage() {
  CTndPokerLibApp* app = CTndPokerLibApp::GetPokerLibApp();
  return app == nullptr ? TTndString<char>(CTndPokerLibApp::kDefaultLanguage) : app->GetLanguageCode();
}

bool CReplayerTableLibBase::RequestHandReplay() {
  CTndVariant base;
  const TTndString<char> address = ConfigValue("pokercapi", base) ? TextOf(&base) : TTndString<char>();
  const std::shared_ptr<CXmppConnectionManager> connections = TndGetXmppConnectionManager();
  const std::shared_ptr<ITndPokerTokenData> session = connections ? connections->GetTokenData() : nullptr;
  if (address.empty() || !session || session->GetPlayerId().empty() || m_handId == 0) return false;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(GetLandscapeStage());
  std::shared_ptr<CTndHttpListener2> client = object == nullptr ? nullptr : TakeHttpClient();
  if (!client) return false;

  CTndVariant body(TndVariantMap{});
  body.SetKey("playerid", session->GetPlayerId());
  body.SetKey("tandutoken", session->GetSessionToken());
  CTndVariant hid;
  hid.SetUInt64(m_handId);
  body.SetKey("hid", hid);
  const std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (const CTndVariant* from = parameters ? MemberPointer(parameters->specific, "replayerOpenFrom") : nullptr) {
    body.SetKey("source", TextOf(from));
  }
  TTndString<char> locale;
  if (auto* settings = StoreTable<ITndCommonDBUserSettingsTable>(kUserSettingsTableGuid)) {
    CTndVariant language;
    if (settings->GetValue("language", language)) locale = TextOf(&language);
  }
  body.SetKey("locale", locale.empty() ? GetApplicationLanguage() : locale);

  // The callbacks run on the HTTP worker: they copy what came and post it
  // to the table's window through the stage, so a table that is gone gets
  // nothing.
  const CTndStagePoster poster(GetLandscapeStage());
  const auto post = [poster](const CTndVariant& reply) { poster.Post(VRM_TNDPOKERLIB_REPLAYER_REPLY_ARRIVED, reply); };
  client->SetCompletedCallback([post](CTndHttpListener2* http, int32_t status) {
    CTndVariant reply(TndVariantMap{});
    reply.SetKey("status", status);
    reply.SetKey("body", http->GetResponseBody());
    post(reply);
  });
  client->SetFailedCallback([post](CTndHttpListener2*, int32_t code, int32_t status) {
    CTndVariant reply(TndVariantMap{});
    reply.SetKey("failure", code);
    reply.SetKey("status", status);
    post(reply);
  });
  m_httpClient = client;
  if (!client->Post(address + kReplayPath, TndObjectToJson(CTndObject(&body.GetMap())))) {
    ReleaseHttpClient();
    return false;
  }
  return true;
}

void CReplayerTableLibBase::ReleaseHttpClient() { m_httpClient.reset(); }

void CReplayerTableLibBase::ApplyReply(const CTndVariant& reply) {
  if (!m_httpClient) return;
  if (const CTndVariant* failure = MemberPointer(reply, "failure")) {
    OnHttpOperationFailed(failure->ToInt32(), TndTableReadInt32(MemberPointer(reply, "status")));
    return;
  }
  OnHttpOperationCompleted(TndTableReadInt32(MemberPointer(reply, "status")), TextOf(MemberPointer(reply, "body")));
}

void CReplayerTableLibBase::OnHttpOperationCompleted(int32_t httpStatus, const TTndString<char>& body) {
  ReleaseHttpClient();
  if (httpStatus != 200) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CReplayerTableLibBase::OnHttpOperationCompleted] The hand replay request answered %d", httpStatus));
    ShowReplayError(TTndString<char>());
    return;
  }
  const CTndObject parsed(body.c_str());
  const CTndVariant record(parsed.GetEntries());
  CTndPokerHandHistorySerializedJsonParser parser;
  if (record.Count() == 0 || !parser.Parse(record) || !parser.GetHistory()) {
    const bool error = TextOf(MemberPointer(record, "status")) == "error";
    ShowReplayError(error ? TextOf(MemberPointer(record, "errorcode")) : TTndString<char>());
    return;
  }
  const std::shared_ptr<ITndPokerDBHandHistoryTable::CHandMessageHistory> hand = parser.GetHistory();
  ApplyBackgroundReplacement(*hand);
  if (parser.GetGameKind() == 3) {
    CTndVariant* colors = nullptr;
    if (GetTableDefinition().GetPtr("tridoraTableColors", &colors) && colors != nullptr) {
      ApplyTridoraTableColors(*colors, *hand);
    }
  }
  SetHandRecord(hand);
  m_replyTableName = parser.GetTableName();
  if (CPokerTableParameters* parameters = MutableTableParameters()) {
    const int64_t id = parser.GetGameId();
    switch (parser.GetGameKind()) {
      case 0:
        parameters->cashGameId = static_cast<int32_t>(id);
        break;
      case 1:
        parameters->mttTournamentId = static_cast<uint64_t>(id);
        parameters->mysteryProgressive = m_hand->mysteryProgressive;
        break;
      case 2:
      case 3:
        parameters->extraTournamentId = static_cast<uint64_t>(id);
        break;
      default:
        break;
    }
  }
  BuildStagesAfterReply();
}

void CReplayerTableLibBase::OnHttpOperationFailed(int32_t transferCode, int32_t /*httpStatus*/) {
  ReleaseHttpClient();
  if (transferCode == CTndHttpListener2::kTransferAborted) return;
  libvint::TndEngineLog(TTndString<char>::Format(
      "[CReplayerTableLibBase::OnHttpOperationFailed] The hand replay request failed with %d", transferCode));
  ShowReplayError(TTndString<char>());
}

void CReplayerTableLibBase::ShowReplayError(const TTndString<char>& code) {
  // A reply that comes before the table's stages finds no modal stage: one is
  // made for the box alone, its other popups hidden, as definitions cannot
  // hide them and nothing else builds that stage.
  const bool forTheBox = GetModalStage() == nullptr;
  if (forTheBox) CreateModalStages();
  if (libvint::IStage* stage = GetModalStage()) {
    stage->GetStageObject().Lock();
    CreateFullScreenMsgBox(stage);
    if (forTheBox) HideAllButTheMessageBox(stage);
    stage->GetStageObject().Unlock();
  }
  if (!GetFullScreenMsgBox()) {
    PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
    return;
  }
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  TTndString<char> textId = m_errorPrefix + m_defaultErrorCode;
  if (!code.empty() && texts != nullptr && texts->HasText(m_errorPrefix + code)) textId = m_errorPrefix + code;
  ShowTableMessageBox(
      "", textId, 1,
      [this](int32_t, const CTndVariant&) { PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST); }, {}, "", 0);
  OnTableLoaded();
}

void CReplayerTableLibBase::GoToHand(bool next) {
  m_previousCursor = m_cursor;
  ITndPokerDBHandHistoryTable* history = HandHistory();
  if (history == nullptr) return;
  uint64_t target = next ? history->GetNextHandId(m_handId) : history->GetPreviousHandId(m_handId);
  if (target == 0 && !m_tableName.empty()) target = history->GetFirstHandId(m_tableName);
  if (target != 0 && target != m_handId) ReplaceHand(target);
}

int32_t CReplayerTableLibBase::OnReplayControl(uint32_t id) {
  switch (id) {
    case VRM_TNDPOKERLIB_REPLAY_NEXT_STEP:
      m_previousCursor = m_cursor;
      StepReplay();
      break;
    case VRM_TNDPOKERLIB_REPLAY_PREV_STEP:
      m_previousCursor = m_cursor;
      m_cursor -= 2;
      StepReplay();
      break;
    case VRM_TNDPOKERLIB_REPLAY_PLAY:
    case VRM_TNDPOKERLIB_REPLAY_STOP:
      m_previousCursor = m_cursor;
      // At the end (local or server hand alike) Play starts over.
      if (IsAtEnd()) {
        m_cursor = 0;
        m_previousCursor = 0;
        StepReplay();
      } else {
        ScheduleNextStep();
      }
      if (id == VRM_TNDPOKERLIB_REPLAY_STOP) return -1;
      break;
    case VRM_TNDPOKERLIB_REPLAY_GOTO_START:
      m_previousCursor = m_cursor;
      m_cursor = 0;
      StepReplay();
      break;
    case VRM_TNDPOKERLIB_REPLAY_GOTO_END:
      m_previousCursor = m_cursor;
      m_cursor = StepCount() - 1;
      StepReplay();
      break;
    case VRM_TNDPOKERLIB_REPLAY_GOTO_FLOP:
    case VRM_TNDPOKERLIB_REPLAY_GOTO_TURN:
    case VRM_TNDPOKERLIB_REPLAY_GOTO_RIVER:
      if (m_hand) {
        m_previousCursor = m_cursor;
        m_cursor = id == VRM_TNDPOKERLIB_REPLAY_GOTO_FLOP   ? m_hand->flopMessageIndex
                   : id == VRM_TNDPOKERLIB_REPLAY_GOTO_TURN ? m_hand->turnMessageIndex
                                                            : m_hand->riverMessageIndex;
        StepReplay();
      }
      break;
    case VRM_TNDPOKERLIB_REPLAY_PREV_HAND:
    case VRM_TNDPOKERLIB_REPLAY_NEXT_HAND:
      GoToHand(id == VRM_TNDPOKERLIB_REPLAY_NEXT_HAND);
      return 0;
    default:
      return -1;
  }
  RefreshSeatViews();
  return 0;
}

int32_t CReplayerTableLibBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (IsClosing()) return 0;
  {
    const std::lock_guard lock(GetModuleMutex());
    if (!IsOwnStage(sender)) return -1;
  }
  if (CTndPokerTableBase::OnMessage(sender, id, data) == 0) return 0;
  const std::lock_guard lock(GetModuleMutex());
  if (IsClosing()) return 0;
  if (sender != nullptr && id >= VRM_TNDPOKERLIB_REPLAY_NEXT_STEP && id <= VRM_TNDPOKERLIB_REPLAY_NEXT_HAND) {
    return OnReplayControl(id);
  }
  switch (id) {
    case VRM_TNDPOKERLIB_REPLAYER_STEP_DUE:
      if (sender == nullptr) return -1;
      StepReplay();
      return 0;
    case VRM_TNDPOKERLIB_REPLAYER_HAND_REQUESTED:
      if (sender == nullptr) return -1;
      ReplaceHand(data.ToUInt64());
      return 0;
    case VRM_TNDPOKERLIB_REPLAYER_REPLY_ARRIVED:
      if (sender == nullptr) return -1;
      ApplyReply(data);
      return 0;
    case VRM_TNDPOKERLIB_REPLAYER_KNOCKOUT_ASSETS_ENDED:
      if (sender == nullptr) return -1;
      OnKnockoutAssetsEnded();
      return 0;
    case VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED:
      if (sender == nullptr) return -1;
      LoadHandFromHistory(false);
      ShowBackgroundLabels();
      OnTableLoaded();
      return -1;
    case VRM_TNDPOKERLIB_DB_HAND_HISTORY_UPDATED:
      if (sender != nullptr) return -1;
      UpdateReplayControls();
      return 0;
    case VRM_TNDPOKERLIB_CACHED_ASSETS_READY:
    case kAssetsLoaded:
    case kAssetsCanceled:
    default:
      return -1;
  }
}

}  // namespace tndpokerlib
