#include "tndpokerlib/tablecore/poker_data_table_state.h"

#include <algorithm>
#include <cmath>

#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {

namespace {

// A full "c" holds positions 0 to 17.
constexpr size_t kFullCompactState = 18;

bool IsArray(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR; }

// A position the server filled, with something other than null.
bool IsPresent(const TndCompactStateMap& state, uint64_t position) {
  const auto found = state.find(position);
  return found != state.end() && found->second && found->second->GetType() != CTndVariant::TYPE_EMPTY;
}

TTndString<char> PositionName(uint64_t position) {
  return TTndString<char>::Format("c[%llu]", static_cast<unsigned long long>(position));
}

// Numbers of any kind but bool.
bool IsHeroSeatNumber(const CTndVariant* value) { return value != nullptr && value->IsNumber(); }

int64_t Modulo(int64_t value, int64_t count) { return ((value % count) + count) % count; }

// Halves away from zero.
int64_t RoundedEquity(float value) { return static_cast<int64_t>(std::llround(value)); }

}  // namespace

void CTndPokerDataTableState::RaiseChangeEvents() {
  if (m_cardsChanged || m_newHand) {
    m_cardsChanged = false;
    DispatchEventWith(kCardsChangeEvent, false, nullptr);
  }
  if (m_backgroundChanged) {
    m_backgroundChanged = false;
    DispatchEventWith(kBackgroundChangedEvent, false, nullptr);
  }
}

void CTndPokerDataTableState::ReadTableType(const CTndVariant& record) {
  if (const CTndVariant* type = TndRecord::MemberPointer(&record, "tabletype")) m_tableType = TndTableReadInt32(type);
}

CTndPokerTableDataPlayerState* CTndPokerDataTableState::GetHeroPlayerState() {
  if (m_heroSeat == -1 || m_seats.empty()) return nullptr;
  return m_seats.front().get();
}

CTndPokerTableDataPlayerState* CTndPokerDataTableState::GetPlayerState(uint32_t index) {
  if (index >= kMaxSeats) return nullptr;
  while (m_seats.size() <= index) {
    m_seats.push_back(std::make_unique<CTndPokerTableDataPlayerState>(static_cast<int32_t>(m_seats.size())));
  }
  return m_seats[index].get();
}

int64_t CTndPokerDataTableState::GetPlayerBet(uint32_t index) const {
  return index < m_seats.size() ? m_seats[index]->GetBet() : 0;
}

int32_t CTndPokerDataTableState::GetHoleCardCount() const {
  if (m_gameVariant == 0) return 2;
  return m_gameVariant == 1 ? 4 : 0;
}

void CTndPokerDataTableState::ResetHandState() {
  m_heroSeat = -1;
  m_handId = 0;
  m_tableId = 0;
  m_actionId = 0;
  m_newHand = false;
  m_heroFlag = false;
  m_bigBlind = 0;
  m_smallBlind = 0;
  m_totalBets = 0;
  m_previousSmallBlind = 0;
  m_previousBigBlind = 0;
  m_dealerIndex = -1;
  // The cards go with the text, so that an empty board after the reset is no stale one.
  m_boardText.clear();
  m_boardCards.clear();
  m_cardsChanged = false;
}

void CTndPokerDataTableState::SetGameVariant(int32_t variant) {
  if (variant == m_gameVariant) return;
  m_gameVariant = variant;
  for (const auto& seat : m_seats) seat->SetGameVariant(variant);
}

bool CTndPokerDataTableState::GetCompactValue(const TndCompactStateMap& state, uint64_t position, int32_t kind,
                                              TndVariantPtr& value) const {
  const auto found = state.find(position);
  if (found == state.end() || !found->second || found->second->GetType() != kind) {
    value.reset();
    return false;
  }
  value = found->second;
  return true;
}

int64_t CTndPokerDataTableState::GetPotAmount(size_t index) const {
  if (index >= m_pots.size() || !m_pots[index]) return 0;
  const CTndVariant& pot = *m_pots[index];
  if (pot.GetType() == CTndVariant::TYPE_VECTOR) return TndTableReadInt64(TndTableElement(&pot, 0));
  return pot.ToInt64();
}

bool CTndPokerDataTableState::ReadNumber(const TndCompactStateMap& state, uint64_t position, int64_t& value) const {
  TndVariantPtr found;
  if (!GetCompactValue(state, position, CTndVariant::TYPE_INT64, found) &&
      !GetCompactValue(state, position, CTndVariant::TYPE_DOUBLE, found)) {
    if (IsPresent(state, position)) m_shortData.ReportWrongType(PositionName(position), "a number");
    return false;
  }
  value = found->ToInt64();
  return true;
}

const CTndVariant* CTndPokerDataTableState::ReadKind(const TndCompactStateMap& state, uint64_t position,
                                                     int32_t kind) const {
  TndVariantPtr found;
  if (GetCompactValue(state, position, kind, found)) return found.get();
  if (IsPresent(state, position)) {
    m_shortData.ReportWrongType(PositionName(position), kind == CTndVariant::TYPE_VECTOR ? "a list" : "a text");
  }
  return nullptr;
}

void CTndPokerDataTableState::CheckIsList(const CTndVariant* payLoad, const char* name) {
  const CTndVariant* member = TndRecord::MemberPointer(payLoad, name);
  if (member != nullptr && member->GetType() != CTndVariant::TYPE_EMPTY && !IsArray(member)) {
    m_shortData.ReportWrongType(name, "a list");
  }
}

void CTndPokerDataTableState::ReadHeroArray(const CTndVariant* heroArray, int32_t& heroSeat, uint32_t& offset) {
  m_heroIdentity =
      TndTableElement(heroArray, 0) != nullptr ? TndTableElement(heroArray, 0)->GetStringRef() : TTndString<char>();
  const CTndVariant* seat = TndTableElement(heroArray, 1);
  heroSeat = IsHeroSeatNumber(seat) ? TndTableReadInt32(seat) : -1;
  // A negative seat is no hero and rotates nothing.
  if (heroSeat < 0) heroSeat = -1;
  offset = heroSeat >= 0 ? static_cast<uint32_t>(heroSeat) : 0;
  if (heroArray->Count() >= 3 && (TndTableReadInt32(TndTableElement(heroArray, 2)) & 2) != 0) m_heroFlag = true;
}

std::shared_ptr<CTndPokerTableTagData> CTndPokerDataTableState::MakeTagData(const TTndString<char>& tag,
                                                                            const CTndVariant* payLoad,
                                                                            int32_t heroSeat) {
  const CTndVariant* data = TndRecord::MemberPointer(payLoad, "d");
  if (!IsArray(data)) return nullptr;
  return std::make_shared<CTndPokerTableTagData>(tag, data->GetVector(), heroSeat, &m_shortData);
}

void CTndPokerDataTableState::BuildPositions(const CTndVariant* payLoad, TndCompactStateMap& state) {
  const CTndVariant* compact = TndRecord::MemberPointer(payLoad, "c");
  if (IsArray(compact)) {
    const TndVariantVector& entries = compact->GetVector();
    if (entries.size() < kFullCompactState) m_shortData.Report("c", entries.size());
    m_actionId = TndTableReadInt32(TndTableElement(compact, 9));
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i]) state[i] = entries[i];
    }
    return;
  }
  const CTndPokerTableTagTupdate* update = m_tagData ? m_tagData->GetTupdate() : nullptr;
  if (update == nullptr) return;
  state = update->GetPositions();
  int64_t background = 0;
  if (ReadNumber(state, 18, background) && static_cast<int32_t>(background) != m_backgroundId) {
    m_backgroundId = static_cast<int32_t>(background);
    m_backgroundChanged = true;
  }
}

bool CTndPokerDataTableState::ParseMessage(const CTndObject& message, const TTndString<char>& tag) {
  CTndVariant* payLoad = nullptr;
  if (!message.GetPtr("payLoad", &payLoad) || payLoad->GetType() != CTndVariant::TYPE_MAP) return false;

  for (const char* list : {"p", "c", "d"}) CheckIsList(payLoad, list);
  const CTndVariant* heroArray = TndRecord::MemberPointer(payLoad, "p");
  const bool heroPresent = IsArray(heroArray) && heroArray->Count() > 0;
  int32_t heroSeat = m_heroSeat;
  // Without "p" the seats keep their rotation.
  uint32_t offset = m_layoutOffset;
  if (heroPresent) ReadHeroArray(heroArray, heroSeat, offset);
  m_tagData = MakeTagData(tag, payLoad, heroSeat);

  TndCompactStateMap state;
  BuildPositions(payLoad, state);
  const CTndVariant* statuses = ReadKind(state, 1, CTndVariant::TYPE_VECTOR);
  size_t count = statuses != nullptr ? statuses->Count() : 0;
  if (count > kMaxSeats) {
    m_shortData.Report("oversized c", count);
    count = kMaxSeats;
  }
  if (count > 0 && heroSeat >= static_cast<int32_t>(count)) {
    // A hero outside the table is no hero; the records must not name one either.
    heroSeat = -1;
    offset = 0;
    m_tagData = MakeTagData(tag, payLoad, heroSeat);
  }
  m_heroSeat = heroSeat;
  m_layoutOffset = offset;
  if (state.empty()) return false;

  m_newHand = false;
  if (const CTndVariant* handId = TndRecord::MemberPointer(payLoad, "hid")) {
    const uint64_t id = TndTableReadUInt64(handId);
    if (id != m_handId) {
      m_newHand = true;
      m_cardsChanged = true;
    }
    m_handId = id;
  }
  if (const CTndVariant* tableId = TndRecord::MemberPointer(payLoad, "tid")) m_tableId = TndTableReadUInt64(tableId);

  const uint32_t seatCount = static_cast<uint32_t>(count);
  const CTndVariant* pots = ReadKind(state, 4, CTndVariant::TYPE_VECTOR);
  if (pots != nullptr) {
    m_pots = pots->GetVector();
  } else {
    m_pots.clear();
  }
  ReadBoard(state);
  ReadDealer(state, seatCount);
  // A button kept from a larger table must not point past this one's seats.
  DropDealerOutside(seatCount);
  int64_t number = 0;
  if (ReadNumber(state, 10, number)) m_tableType = static_cast<int32_t>(number);
  if (ReadNumber(state, 11, number)) m_tableFormat = static_cast<int32_t>(number);
  if (ReadNumber(state, 12, number)) m_gameVariant = static_cast<int32_t>(number);
  if (ReadNumber(state, 13, number)) m_street = static_cast<int32_t>(number);
  if (ReadNumber(state, 15, number)) {
    if (m_newHand) m_previousBigBlind = m_bigBlind;
    m_bigBlind = number;
  }
  if (ReadNumber(state, 17, number)) {
    if (m_newHand) m_previousSmallBlind = m_smallBlind;
    m_smallBlind = number;
  }
  ParseSeats(tag, state, seatCount, payLoad);
  if (heroPresent) ApplyHeroCards(heroArray);
  CompleteTagData(payLoad);
  for (size_t i = 0; i < m_seats.size(); ++i) {
    // Seats past the count show nobody: a stale server seat must not take this message's chips.
    m_seats[i]->ApplyTagData(i < seatCount ? m_tagData : nullptr);
  }
  DispatchEventWith(kPlayerTurnEvent, false, nullptr);
  if (m_newHand) DispatchEventWith(kHandChangedEvent, false, nullptr);
  m_seatCount = seatCount;
  return true;
}

void CTndPokerDataTableState::ReadBoard(const TndCompactStateMap& state) {
  const CTndVariant* board = ReadKind(state, 7, CTndVariant::TYPE_STRING);
  if (board == nullptr) {
    if (m_boardText.empty()) return;
    m_boardText.clear();
    m_boardCards.clear();
    m_cardsChanged = true;
    return;
  }
  if (board->GetStringRef() == m_boardText) return;
  m_boardText = board->GetStringRef();
  if (TndSplitCards(m_boardText, kMaxBoardCards, m_boardCards)) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTndPokerDataTableState::ParseMessage] Board \"%s\" cut to %zu cards", m_boardText.c_str(), kMaxBoardCards));
  }
  m_cardsChanged = true;
}

void CTndPokerDataTableState::ReadDealer(const TndCompactStateMap& state, uint32_t count) {
  int64_t dealer = 0;
  if (!ReadNumber(state, 8, dealer) || count == 0) return;
  int32_t index = -1;
  if (dealer >= 0 && dealer < count) index = static_cast<int32_t>(Modulo(dealer - m_layoutOffset, count));
  if (index != m_dealerIndex) m_cardsChanged = true;
  m_dealerIndex = index;
}

void CTndPokerDataTableState::DropDealerOutside(uint32_t count) {
  if (m_dealerIndex < 0 || static_cast<uint32_t>(m_dealerIndex) < count) return;
  m_dealerIndex = -1;
  m_cardsChanged = true;
}

void CTndPokerDataTableState::ParseSeats(const TTndString<char>& tag, const TndCompactStateMap& state, uint32_t count,
                                         const CTndVariant* payLoad) {
  std::vector<TTndString<char>> names;
  if (const CTndVariant* text = ReadKind(state, 0, CTndVariant::TYPE_STRING)) text->GetStringRef().Split(names, "|");
  std::vector<TTndString<char>> shownParts;
  if (const CTndVariant* text = ReadKind(state, 5, CTndVariant::TYPE_STRING))
    text->GetStringRef().Split(shownParts, "|");
  m_shownCards = !shownParts.empty();

  const TndVariantVector& equities = TndTableElements(TndRecord::MemberPointer(payLoad, "aie"));
  float largest = -1;
  for (const TndVariantPtr& equity : equities) {
    if (equity && equity->GetType() != CTndVariant::TYPE_EMPTY) largest = std::max(largest, equity->ToFloat());
  }
  const int64_t leader = RoundedEquity(largest);
  const int32_t equityStreet = m_street == 4 ? 3 : m_street;
  CTndPokerTableTagAct* act = m_tagData ? m_tagData->GetAct() : nullptr;

  m_totalBets = 0;
  for (uint32_t i = 0; i < count; ++i) {
    CTndPokerTableDataPlayerState* seat = GetPlayerState(i);
    const int32_t s = static_cast<int32_t>(Modulo(static_cast<int64_t>(i) + m_layoutOffset, count));
    seat->SetHero(m_heroSeat >= 0 && static_cast<uint32_t>(s) == m_layoutOffset);
    const size_t part = static_cast<size_t>(s);
    seat->ParseSeat(tag, state, s, part < names.size() ? names[part] : TTndString<char>(), m_newHand);
    std::vector<TTndString<char>> cards;
    if (part < shownParts.size() &&
        TndSplitCards(shownParts[part], CTndPokerTableDataPlayerState::kMaxHoleCards, cards)) {
      libvint::TndEngineLog(
          TTndString<char>::Format("[CTndPokerDataTableState::ParseMessage] Shown cards of seat %d cut to %zu", s,
                                   CTndPokerTableDataPlayerState::kMaxHoleCards));
    }
    seat->SetCurrentCards(cards);
    if (!cards.empty()) seat->SetLastKnownCards(cards);
    if (m_newHand) seat->ClearDescriptions();
    seat->SetStreetDescription(TTndString<char>(), 5);
    // Only the acting seat's bet tells whether the action matched it.
    if (act != nullptr && act->GetSeat() == s) act->SetCallAmount(act->GetAmount() == seat->GetBet());
    m_totalBets = TndAddSaturated(m_totalBets, seat->GetBet());
    if (part < equities.size() && equities[part] && equities[part]->GetType() != CTndVariant::TYPE_EMPTY) {
      const float value = equities[part]->ToFloat();
      seat->SetEquity(equityStreet, value, RoundedEquity(value) == leader ? 1 : 2);
    }
  }
}

void CTndPokerDataTableState::ApplyHeroCards(const CTndVariant* heroArray) {
  if (m_heroSeat == -1) return;
  std::vector<TTndString<char>> cards;
  const CTndVariant* cardText = TndTableElement(heroArray, 3);
  if (cardText != nullptr && cardText->GetType() == CTndVariant::TYPE_STRING) {
    TndSplitCards(cardText->GetStringRef(), CTndPokerTableDataPlayerState::kMaxHoleCards, cards);
  }
  const CTndVariant* description = TndTableElement(heroArray, 4);
  CTndPokerTableDataPlayerState* hero = GetPlayerState(0);
  hero->SetUpdated();
  hero->SetCurrentCards(cards);
  if (!cards.empty()) hero->SetLastKnownCards(cards);
  hero->SetStreetDescription(description != nullptr ? description->GetStringRef() : TTndString<char>(), m_street);
}

void CTndPokerDataTableState::CompleteTagData(const CTndVariant* payLoad) {
  if (!m_tagData) return;
  m_tagData->SetStreet(m_street);
  if (CTndPokerTableTagAct* act = m_tagData->GetAct()) {
    act->SetRaise(m_totalBets > act->GetAmount());
  } else if (CTndPokerTableTagBlinds* blinds = m_tagData->GetBlinds()) {
    blinds->SetAmounts(m_smallBlind, m_bigBlind);
  } else if (CTndPokerTableTagFinishedWinner* finished = m_tagData->GetFinished()) {
    if (const CTndVariant* rabbitHunt = TndRecord::MemberPointer(payLoad, "rabbithunt"))
      finished->SetRabbitHunt(*rabbitHunt);
  }
}

}  // namespace tndpokerlib
