#include "tndpokerlib/tablecore/poker_table_data_player_state.h"

#include <cmath>

#include "platform/clock.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {

namespace {

// References to these outlive every seat.
const TTndString<char>& NoCard() {
  static const TTndString<char> text = "none";
  return text;
}

const TTndString<char>& UnknownCard() {
  static const TTndString<char> text = "unknown";
  return text;
}

const CTndVariant* Position(const TndCompactStateMap& state, uint64_t position) {
  const auto found = state.find(position);
  return found != state.end() ? found->second.get() : nullptr;
}

// Entry `seat` of the per-seat array at the position, by the general rule.
const CTndVariant* SeatEntry(const TndCompactStateMap& state, uint64_t position, int32_t seat) {
  if (seat < 0) return nullptr;
  return TndTableElement(Position(state, position), static_cast<size_t>(seat));
}

bool IsSeat(const CTndVariant* value, int32_t seat) { return value != nullptr && TndTableReadInt32(value) == seat; }

}  // namespace

void CTndPokerTableDataPlayerState::ParseSeat(const TTndString<char>& tag, const TndCompactStateMap& state,
                                              int32_t serverSeat, const TTndString<char>& name, bool newHand) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ApplySeatState(tag, state, serverSeat, name, newHand);
  }
  // Outside the lock: listeners may read the seat from any thread's view.
  DispatchEventWith(kPlayerChangeEvent, false, this);
}

void CTndPokerTableDataPlayerState::ApplySeatState(const TTndString<char>& tag, const TndCompactStateMap& state,
                                                   int32_t serverSeat, const TTndString<char>& name, bool newHand) {
  m_updated = true;
  m_lastTag = tag;
  if (name != m_name) {
    // A new occupant: nothing of the former one's hand belongs to this one.
    m_lastKnownCards.clear();
    m_previousHandCards.clear();
    m_previousStreetLists.clear();
    m_streetLists.clear();
    ClearDescriptions();
  }
  if (newHand) {
    m_previousHandCards.swap(m_lastKnownCards);
    m_lastKnownCards.clear();
    m_previousStreetLists.swap(m_streetLists);
    m_streetLists.clear();
    m_equity.clear();
  }
  m_name = name;
  m_serverSeat = serverSeat;
  m_status = TndTableReadInt32(SeatEntry(state, 1, serverSeat));
  m_stack = TndTableReadInt64(SeatEntry(state, 2, serverSeat));
  m_bet = TndTableReadInt64(SeatEntry(state, 3, serverSeat));
  const CTndVariant* dealer = Position(state, 8);
  m_dealer = dealer != nullptr && TndTableReadInt64(dealer) == serverSeat;
  const CTndVariant* tableType = Position(state, 10);
  if (tableType != nullptr) {
    const int32_t type = TndTableReadInt32(tableType);
    if (type >= 1 && type <= 3) m_tournament = true;
  }
  if (const CTndVariant* variant = Position(state, 12)) m_gameVariant = TndTableReadInt32(variant);
  const CTndVariant* street = Position(state, 13);
  if (street != nullptr && TndTableReadInt64(street) >= static_cast<int64_t>(m_streetLists.size())) {
    m_streetLists.emplace_back();
  }
  m_avatarId = TndTableReadInt32(SeatEntry(state, 14, serverSeat));
}

void CTndPokerTableDataPlayerState::ApplyTagData(const std::shared_ptr<CTndPokerTableTagData>& data) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_lastRecord.reset();
  m_chipMoves.clear();
  m_potWins.clear();
  m_finishedText.clear();
  m_finishedShownCards.clear();
  if (!data) return;
  if (const CTndPokerTableTagPturn* turn = data->GetPturn(); turn != nullptr && turn->GetSeat() == m_serverSeat) {
    m_lastRecord = data;
    return;
  }
  if (const CTndPokerTableTagAct* act = data->GetAct(); act != nullptr && act->GetSeat() == m_serverSeat) {
    m_lastRecord = data;
    FileInLastStreet(data);
    return;
  }
  for (const TndVariantPtr& pot : data->GetChipMoves()) {
    if (const CTndVariant* moved = TndTableElement(pot.get(), static_cast<size_t>(m_serverSeat))) {
      m_chipMoves.push_back(TndTableReadInt64(moved));
    }
  }
  const CTndPokerTableTagBlinds* blinds = data->GetBlinds();
  if (blinds != nullptr && (blinds->GetSmallBlindSeat() == m_serverSeat || blinds->GetBigBlindSeat() == m_serverSeat)) {
    FileInLastStreet(data);
  }
  const CTndPokerTableTagFinishedWinner* finished = data->GetFinished();
  if (finished == nullptr || finished->GetPotWinners().empty()) return;
  for (const TndVariantPtr& pot : finished->GetPotWinners()) {
    int64_t won = 0;
    for (const TndVariantPtr& pair : TndTableElements(pot.get())) {
      if (!pair || pair->Count() < 2) continue;
      if (IsSeat(TndTableElement(pair.get(), 0), m_serverSeat))
        won = TndAddSaturated(won, TndTableReadInt64(TndTableElement(pair.get(), 1)));
    }
    m_potWins.push_back(won);
  }
  for (const TndVariantPtr& pair : finished->GetShownCards()) {
    if (!IsSeat(TndTableElement(pair.get(), 0), m_serverSeat)) continue;
    if (const CTndVariant* cards = TndTableElement(pair.get(), 1)) m_finishedShownCards = cards->GetStringRef();
    break;
  }
  for (const TndVariantPtr& pair : finished->GetSeatTexts()) {
    if (!IsSeat(TndTableElement(pair.get(), 0), m_serverSeat)) continue;
    if (const CTndVariant* text = TndTableElement(pair.get(), 1)) m_finishedText = text->GetStringRef();
    break;
  }
}

void CTndPokerTableDataPlayerState::FileInLastStreet(const std::shared_ptr<CTndPokerTableTagData>& data) {
  if (!m_streetLists.empty()) m_streetLists.back().push_back(data);
}

void CTndPokerTableDataPlayerState::SetStreetDescription(const TTndString<char>& text, int32_t street) {
  m_descriptions[street] = text;
  m_currentDescription = text;
}

void CTndPokerTableDataPlayerState::ClearDescriptions() {
  m_descriptions.clear();
  m_currentDescription.clear();
}

const TTndString<char>& CTndPokerTableDataPlayerState::GetHoleCard(uint32_t index) const {
  if (index < m_currentCards.size()) return m_currentCards[index];
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  const bool dealtSittingOut = m_tournament && m_status == 4 && m_streetLists.size() == 1;
  if (!IsInHand() && !dealtSittingOut) return NoCard();
  const bool beforeDeal =
      m_lastTag == "init" || m_lastTag == "antes" || m_lastTag == "blinds" || m_lastTag == "tupdate";
  return beforeDeal ? NoCard() : UnknownCard();
}

const STndPokerSeatEquity* CTndPokerTableDataPlayerState::GetStreetRecord(int32_t street) const {
  if (m_equity.empty()) return nullptr;
  if (street == 5) return &m_equity.rbegin()->second;
  const auto found = m_equity.find(street);
  return found != m_equity.end() ? &found->second : nullptr;
}

int32_t CTndPokerTableDataPlayerState::GetLastActionKind() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  const TStreetLists& lists = m_streetLists.empty() ? m_previousStreetLists : m_streetLists;
  if (!lists.empty() && !lists.back().empty()) {
    const CTndPokerTableTagAct* act = lists.back().back() ? lists.back().back()->GetAct() : nullptr;
    if (act != nullptr) return act->GetKind() == 3 && act->IsRaise() ? kRaiseAction : act->GetKind();
  }
  if (m_status == 3) return m_bet <= 0 ? kNoAction : 0;
  if (m_status == 2 || (m_status == 1 && m_bet > 0 && m_stack <= 0)) return 4;
  return kNoAction;
}

bool CTndPokerTableDataPlayerState::GetTurnInfo(STndPokerSeatTurnInfo& info) const {
  info = {};
  const CTndPokerTableTagPturn* turn = m_lastRecord ? m_lastRecord->GetPturn() : nullptr;
  if (turn == nullptr || turn->GetSeat() != m_serverSeat) return false;
  const int64_t left = turn->GetLocalDeadline() - platform::clock::MonotonicNs();
  info.secondsLeft = left <= 0 ? 0 : static_cast<int32_t>((left + 999999999) / 1000000000);
  info.mode = turn->GetExtra();
  info.record = m_lastRecord;
  return true;
}

CTndPokerTableDataPlayerState::TStreetLists CTndPokerTableDataPlayerState::GetStreetLists() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_streetLists;
}

CTndPokerTableDataPlayerState::TStreetLists CTndPokerTableDataPlayerState::GetPreviousStreetLists() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_previousStreetLists;
}

}  // namespace tndpokerlib
