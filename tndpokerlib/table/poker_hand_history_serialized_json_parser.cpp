#include "tndpokerlib/table/poker_hand_history_serialized_json_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {

namespace {

constexpr const char kEuroSign[] = "\xE2\x82\xAC";

using TndRecord::MemberPointer;
using TndRecord::TextMember;

bool IsMap(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_MAP; }

bool IsArray(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR; }

int64_t IntegerOf(const CTndVariant& record, const char* key, int64_t fallback = 0) {
  const CTndVariant* value = MemberPointer(record, key);
  return value != nullptr ? value->ToInt64() : fallback;
}

// Card codes of an array of card texts, joined and lower-cased.
TTndString<char> CardsOf(const CTndVariant* cards) {
  TTndString<char> joined;
  for (const TndVariantPtr& card : TndTableElements(cards)) {
    if (card) joined += card->ToString();
  }
  for (char& c : joined) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return joined;
}

bool EqualsIgnoringCase(const TTndString<char>& text, const char* word) {
  const TTndString<char> other = word;
  if (text.size() != other.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(other[i])) return false;
  }
  return true;
}

// The number after the first euro sign of the name, in hundredths.
int64_t BuyInOf(const TTndString<char>& name) {
  const size_t euro = name.find(kEuroSign);
  if (euro == TTndString<char>::npos || euro + 1 >= name.size()) return 0;
  const size_t start = std::min(euro + 3, name.size());
  const size_t end = std::min(name.find(' ', start), name.size());
  double value = 0;
  std::from_chars(name.data() + start, name.data() + end, value);
  const double hundredths = std::trunc(value * 100);
  if (!std::isfinite(hundredths) || std::fabs(hundredths) > 9.0e18) return 0;
  return static_cast<int64_t>(hundredths);
}

CTndVariant Double(double value) {
  CTndVariant number;
  number.SetDouble(value);
  return number;
}

CTndVariant EmptyArray() {
  CTndVariant array;
  array.SetType(CTndVariant::TYPE_VECTOR, true);
  return array;
}

template <class TNumber>
CTndVariant ArrayOf(const std::vector<TNumber>& values) {
  CTndVariant array = EmptyArray();
  for (const TNumber value : values) array.PushBack(value);
  return array;
}

CTndVariant TextOrNull(const TTndString<char>& text) { return text.empty() ? CTndVariant() : CTndVariant(text); }

bool IsActName(const TTndString<char>& name) {
  return name == "fold" || name == "raise" || name == "call" || name == "check";
}

}  // namespace

struct CTndPokerHandHistorySerializedJsonParser::SWalk {
  SReplayTableState state;
  SReplayPlayerInfo hero;
  std::map<TTndString<char>, int32_t> seatOfName;
  std::vector<int64_t> antes;
  int32_t bigBlindSeat = 0;
  std::vector<TTndString<char>> faceUpCards;
  std::vector<TTndString<char>> shownCards;
  std::vector<bool> winners;
  std::vector<int64_t> finalPots;
  TTndString<char> street;
  TTndString<char> previous = "init";
  bool pending = false;
  bool changed = false;
  CTndVariant tags = EmptyArray();
  CTndVariant data = EmptyArray();
  uint64_t handId = 0;
  int64_t seatCount = 0;
  int64_t pot = 0;
  int64_t rake = 0;
};

bool CTndPokerHandHistorySerializedJsonParser::Refuse(const char* why) {
  libvint::TndEngineLog(
      TTndString<char>::Format("[CTndPokerHandHistorySerializedJsonParser::Parse] Refused the stored hand: %s", why));
  return false;
}

bool CTndPokerHandHistorySerializedJsonParser::Parse(const CTndVariant& reply) {
  m_history.reset();
  m_tableName.clear();
  m_gameKind = -1;
  m_gameId = 0;
  if (reply.GetType() != CTndVariant::TYPE_MAP || reply.Count() == 0) return Refuse("empty reply");
  if (TextMember(reply, "status") != "ok") return Refuse("status is not \"ok\"");
  const CTndVariant* stored = MemberPointer(reply, "hhjson");
  if (!IsMap(stored)) return Refuse("no \"hhjson\" record");
  const CTndVariant* game = MemberPointer(*stored, "game");
  const CTndVariant* seats = MemberPointer(*stored, "seats");
  const CTndVariant* actions = MemberPointer(*stored, "actions");
  if (!IsMap(game) || !IsArray(seats) || !IsArray(actions) || actions->Count() == 0) {
    return Refuse("\"game\", \"seats\" or \"actions\" missing");
  }

  SWalk walk;
  walk.handId = TndTableReadUInt64(MemberPointer(reply, "hid"));
  const TTndString<char>& heroName = TextMember(*stored, "screenName");
  const bool tournament = MemberPointer(*game, "tournamentType") != nullptr;
  if (tournament) {
    const TTndString<char>& type = TextMember(*game, "tournamentType");
    m_gameKind = type == "JPSNG" ? 3 : (type == "MTT" ? 1 : 2);
    m_gameId = IntegerOf(*game, "tournamentId");
  } else {
    m_gameKind = 0;
    m_gameId = IntegerOf(*game, "gameId");
  }
  walk.state.tableType = m_gameKind;
  walk.state.tableFormat = !tournament && TextMember(*game, "variant") == "lumora" ? 2 : 0;
  walk.seatCount = IntegerOf(*game, "seats", 6);
  if (walk.seatCount == 3 || walk.seatCount == 4) walk.seatCount = 6;
  if (walk.seatCount < kMinSeats || walk.seatCount > kMaxSeats) return Refuse("seat count outside 2-10");
  walk.state.smallBlind = IntegerOf(*game, "sb");
  walk.state.bigBlind = IntegerOf(*game, "bb");
  m_tableName = TextMember(*game, "name");
  walk.state.button =
      MemberPointer(*game, "button") != nullptr ? static_cast<int32_t>(IntegerOf(*game, "button") - 1) : -1;
  const CTndVariant* variant = MemberPointer(*game, "game");
  walk.state.gameVariant = variant != nullptr && !EqualsIgnoringCase(variant->GetStringRef(), "holdem") ? 1 : 0;
  walk.pot = IntegerOf(*game, "pot");
  walk.rake = IntegerOf(*game, "rake");

  ReadSeats(*seats, heroName, walk);
  walk.finalPots.assign(1, 0);
  for (const TndVariantPtr& action : actions->GetVector()) {
    if (!action || TextMember(*action, "action") != "win" || MemberPointer(*action, "pot") == nullptr) continue;
    const int64_t pot = IntegerOf(*action, "pot");
    if (pot < 0 || pot > kMaxPotIndex) continue;
    if (walk.finalPots.size() <= static_cast<size_t>(pot)) walk.finalPots.resize(static_cast<size_t>(pot) + 1, 0);
    walk.finalPots[static_cast<size_t>(pot)] =
        TndAddSaturated(walk.finalPots[static_cast<size_t>(pot)], IntegerOf(*action, "amount"));
  }

  m_history = std::make_shared<ITndPokerDBHandHistoryTable::CHandMessageHistory>();
  m_history->handId = walk.handId;
  ReadHistoryValues(*game);

  const TndVariantVector& list = actions->GetVector();
  for (size_t i = 0; i <= list.size(); ++i) {
    const bool last = i == list.size();
    const CTndVariant* action = last ? nullptr : list[i].get();
    if (!last && (action == nullptr || MemberPointer(*action, "action") == nullptr)) continue;
    const TTndString<char> name = last ? TTndString<char>() : TextMember(*action, "action");
    if (name != walk.previous || walk.pending || last) Flush(name, walk);
    walk.previous = name;
    if (!last) ApplyAction(*action, name, walk);
    // A change that was not sent yet goes out with the next action whatever its name.
    walk.pending = walk.pending || walk.changed;
  }
  return true;
}

void CTndPokerHandHistorySerializedJsonParser::ReadSeats(const CTndVariant& seats, const TTndString<char>& heroName,
                                                         SWalk& walk) {
  const size_t count = static_cast<size_t>(walk.seatCount);
  std::vector<const CTndVariant*> slots(count, nullptr);
  for (const TndVariantPtr& seat : seats.GetVector()) {
    if (!IsMap(seat.get())) continue;
    const int64_t number = IntegerOf(*seat, "seat");
    if (number < 1 || number > walk.seatCount) {
      libvint::TndEngineLog(TTndString<char>::Format(
          "[CTndPokerHandHistorySerializedJsonParser::Parse] Skipped the record of seat %lld of %lld",
          static_cast<long long>(number), static_cast<long long>(walk.seatCount)));
      continue;
    }
    slots[static_cast<size_t>(number - 1)] = seat.get();
  }
  SReplayTableState& state = walk.state;
  state.statuses.assign(count, 0);
  state.stacks.assign(count, 0);
  state.bets.assign(count, 0);
  state.avatars.assign(count, 0);
  state.spareFlags.assign(count, 0);
  walk.antes.assign(count, 0);
  walk.faceUpCards.assign(count, TTndString<char>());
  walk.shownCards.assign(count, TTndString<char>());
  walk.winners.assign(count, false);
  for (size_t slot = 0; slot < count; ++slot) {
    if (slot > 0) state.seatNames += "|";
    const CTndVariant* seat = slots[slot];
    if (seat == nullptr) continue;
    if (const CTndVariant* name = MemberPointer(*seat, "screenName")) {
      state.seatNames += name->GetStringRef();
      walk.seatOfName[name->GetStringRef()] = static_cast<int32_t>(slot);
      const int64_t avatar = IntegerOf(*seat, "avatarId");
      state.avatars[slot] = avatar == 0 ? 500 : static_cast<int32_t>(avatar);
      if (name->GetStringRef() == heroName) {
        walk.hero.seat = static_cast<int32_t>(slot);
        if (const CTndVariant* instance = MemberPointer(*seat, "instance"))
          walk.hero.identity = instance->GetStringRef();
      }
    }
    const CTndVariant* sittingOut = MemberPointer(*seat, "sittingOut");
    state.statuses[slot] = sittingOut != nullptr && sittingOut->ToBool() ? 4 : 1;
    if (MemberPointer(*seat, "stack") != nullptr) state.stacks[slot] = IntegerOf(*seat, "stack");
  }
}

void CTndPokerHandHistorySerializedJsonParser::ReadHistoryValues(const CTndVariant& game) {
  ITndPokerDBHandHistoryTable::CHandMessageHistory& history = *m_history;
  history.finished = true;
  history.timestamp = static_cast<uint64_t>(IntegerOf(game, "timestamp"));
  history.background = static_cast<int32_t>(IntegerOf(game, "tridoraBackground"));
  history.prizePoolValue = IntegerOf(game, "tournamentPrizePool");
  if (history.background > 0) history.buyIn = BuyInOf(m_tableName);
  if (m_gameKind != 1) return;
  if (const CTndVariant* mystery = MemberPointer(game, "mysteryProgressive"))
    history.mysteryProgressive = mystery->ToBool();
  if (MemberPointer(game, "themedBackground") != nullptr) {
    history.background = static_cast<int32_t>(IntegerOf(game, "themedBackground"));
  }
  if (const CTndVariant* bounties = MemberPointer(game, "bounties")) history.bounties = *bounties;
  if (const CTndVariant* reveal = MemberPointer(game, "bountyreveal")) history.bountyReveal = *reveal;
}

bool CTndPokerHandHistorySerializedJsonParser::Flush(const TTndString<char>& current, SWalk& walk) {
  SReplayTableState& state = walk.state;
  const TTndString<char>& previous = walk.previous;
  const auto zeroBets = [&state] { std::fill(state.bets.begin(), state.bets.end(), 0); };
  if (current == "cards") {
    CTndVariant pots = EmptyArray();
    pots.PushBack(ArrayOf(walk.antes));
    walk.data = EmptyArray();
    walk.data.PushBack(std::move(pots));
    walk.data.PushBack(0);
    walk.data.PushBack(walk.bigBlindSeat);
    walk.tags.PushBack("blinds");
    Emit(walk);
    return true;
  }
  if (previous == "street") {
    if (walk.street == "preflop") {
      walk.tags.PushBack("deal");
      Emit(walk);
      return true;
    }
    const int32_t index = static_cast<int32_t>(m_history->messages.size());
    bool tagged = true;
    if (walk.street == "flop") {
      m_history->flopMessageIndex = index;
      state.street = 1;
    } else if (walk.street == "turn") {
      m_history->turnMessageIndex = index;
      state.street = 2;
    } else if (walk.street == "river") {
      m_history->riverMessageIndex = index;
      state.street = 3;
    } else {
      tagged = false;
    }
    if (tagged) walk.tags.PushBack(walk.street);
    CollectBets(walk.seatCount, 0, walk.finalPots, state, walk.data);
    walk.data.PushBack(0);
    walk.data.PushBack(1000);
    if (!tagged && !walk.pending) {
      // Nothing goes out: the swept data must not ride along with a later message.
      walk.data = EmptyArray();
      walk.pending = walk.changed;
      return false;
    }
    Emit(walk);
    zeroBets();
    return true;
  }
  if (IsActName(previous)) {
    walk.tags.PushBack("act");
    Emit(walk);
    return true;
  }
  if (previous == "postante") {
    walk.tags.PushBack("antes");
    Emit(walk);
    int64_t total = 0;
    for (const int64_t bet : state.bets) total = TndAddSaturated(total, bet);
    if (state.pots.empty()) state.pots.emplace_back(0, 0);
    state.pots.front() = {total, 0};
    zeroBets();
    return true;
  }
  if (previous == "showdown" &&
      std::any_of(state.bets.begin(), state.bets.end(), [](int64_t bet) { return bet > 0; })) {
    walk.tags.PushBack("showcards");
    CollectBets(walk.seatCount, 0, walk.finalPots, state, walk.data);
    Emit(walk);
    zeroBets();
    return true;
  }
  if (previous == "win") {
    walk.tags.PushBack("finished");
    walk.tags.PushBack("winner");
    state.street = 4;
    Emit(walk);
    return true;
  }
  if (walk.pending) {
    Emit(walk);
    return true;
  }
  walk.pending = walk.changed;
  return false;
}

void CTndPokerHandHistorySerializedJsonParser::Emit(SWalk& walk) {
  ++walk.state.actionId;
  CTndVariant compact;
  BuildCompactState(walk.state, compact);
  CTndVariant heroArray;
  BuildPlayerInfo(walk.hero, heroArray);
  CTndVariant payLoad{TndVariantMap{}};
  payLoad.SetKey("c", compact);
  payLoad.SetKey("p", heroArray);
  if (walk.data.Count() > 0) payLoad.SetKey("d", walk.data);
  payLoad.SetKey("hid", walk.handId);
  payLoad.SetKey("tid", kReplayTableId);
  auto message = std::make_shared<CTndObject>();
  message->Set("tags", walk.tags);
  message->Set("payLoad", payLoad);
  message->SetString("hjid", kReplayHandJid);
  m_history->messages.push_back(std::move(message));
  walk.data = EmptyArray();
  walk.tags = EmptyArray();
  walk.changed = false;
  walk.pending = false;
}

void CTndPokerHandHistorySerializedJsonParser::ApplyAction(const CTndVariant& action, const TTndString<char>& name,
                                                           SWalk& walk) {
  SReplayTableState& state = walk.state;
  int32_t seat = -1;
  if (const CTndVariant* player = MemberPointer(action, "screenName")) {
    const auto found = walk.seatOfName.find(player->GetStringRef());
    if (found != walk.seatOfName.end()) seat = found->second;
  }
  const bool hero = seat >= 0 && seat == walk.hero.seat;
  const bool hasAmount = MemberPointer(action, "amount") != nullptr;
  const int64_t amount = IntegerOf(action, "amount");
  const CTndVariant* allInValue = MemberPointer(action, "allIn");
  const bool allIn = allInValue != nullptr && allInValue->ToBool();
  const size_t s = static_cast<size_t>(seat);
  if (name == "street") {
    if (MemberPointer(action, "street") != nullptr) walk.street = TextMember(action, "street");
    const bool dealt = walk.street == "flop" || walk.street == "turn" || walk.street == "river";
    if (dealt && MemberPointer(action, "cards") != nullptr) {
      state.boardCards += CardsOf(MemberPointer(action, "cards"));
      walk.changed = true;
      walk.pending = true;
    }
    return;
  }
  if (name == "showdown") {
    for (size_t i = 0; i < walk.faceUpCards.size(); ++i) {
      if (i > 0) state.showdownCards += "|";
      state.showdownCards += walk.faceUpCards[i];
    }
    return;
  }
  if (name == "win") {
    const int64_t pot = IntegerOf(action, "pot");
    if (pot < 0 || pot > kMaxPotIndex) {
      libvint::TndEngineLog(TTndString<char>::Format(
          "[CTndPokerHandHistorySerializedJsonParser::Parse] Skipped a win of pot %lld", static_cast<long long>(pot)));
      return;
    }
    if (seat >= 0) {
      state.bets[s] = 0;
      state.stacks[s] = TndAddSaturated(state.stacks[s], amount);
      walk.winners[s] = true;
    }
    AddWinner(action, seat, seat >= 0 ? amount : 0, walk);
    return;
  }
  if (seat < 0) return;
  if (name == "call" || name == "raise") {
    if (hasAmount) {
      state.bets[s] = TndAddSaturated(state.bets[s], amount);
      state.stacks[s] = TndSubtractSaturated(state.stacks[s], amount);
      walk.changed = true;
    }
    int32_t kind = name == "call" ? 2 : 3;
    if (allIn) {
      kind = 4;
      state.statuses[s] = 2;
    }
    walk.data.PushBack(seat);
    walk.data.PushBack(kind);
    walk.data.PushBack(amount);
  } else if (name == "fold") {
    state.statuses[s] = 3;
    if (hero) {
      walk.hero.cards.clear();
      walk.hero.description.clear();
      walk.hero.spareText.clear();
    }
    walk.data.PushBack(seat);
    walk.data.PushBack(0);
    walk.data.PushBack(0);
  } else if (name == "check") {
    walk.data.PushBack(seat);
    walk.data.PushBack(1);
    walk.data.PushBack(0);
  } else if (name == "postsb" || name == "postbb" || name == "postante") {
    state.bets[s] = amount;
    state.stacks[s] = TndSubtractSaturated(state.stacks[s], amount);
    if (allIn) state.statuses[s] = 2;
    if (name == "postbb") walk.bigBlindSeat = seat;
    if (name == "postante") walk.antes[s] = amount;
  } else if (name == "postnew") {
    state.bets[s] = TndAddSaturated(state.bets[s], amount);
    state.stacks[s] = TndSubtractSaturated(state.stacks[s], amount);
  } else if (name == "cards") {
    const CTndVariant* visible = MemberPointer(action, "visible");
    if (visible != nullptr) walk.faceUpCards[s] = CardsOf(visible);
    if (hero) {
      walk.hero.cards = CardsOf(visible);
      if (walk.hero.cards.empty()) walk.hero.cards = CardsOf(MemberPointer(action, "hidden"));
    }
  } else if (name == "moneyback") {
    state.bets[s] = TndSubtractSaturated(state.bets[s], amount);
    state.stacks[s] = TndAddSaturated(state.stacks[s], amount);
  } else if (name == "show") {
    if (MemberPointer(action, "cards") != nullptr) walk.shownCards[s] = CardsOf(MemberPointer(action, "cards"));
  }
}

void CTndPokerHandHistorySerializedJsonParser::AddWinner(const CTndVariant& action, int32_t seat, int64_t amount,
                                                         SWalk& walk) {
  CTndVariant& data = walk.data;
  const size_t seats = static_cast<size_t>(walk.seatCount);
  if (data.Count() == 0) {
    CTndVariant potAndRake = EmptyArray();
    potAndRake.PushBack(TndSubtractSaturated(walk.pot, walk.rake));
    potAndRake.PushBack(walk.rake);
    data.PushBack(std::move(potAndRake));
    CTndVariant showing = EmptyArray();
    for (size_t i = 0; i < seats; ++i) {
      if (!walk.shownCards[i].empty()) showing.PushBack(static_cast<int32_t>(i));
    }
    data.PushBack(std::move(showing));
  }
  if (data.Count() < 3) data.PushBack(EmptyArray());
  CTndVariant& winners = *data.GetVectorPtr()->at(2);
  const size_t pot = static_cast<size_t>(IntegerOf(action, "pot"));
  while (winners.Count() <= pot) winners.PushBack(EmptyArray());
  CTndVariant pair = EmptyArray();
  pair.PushBack(seat);
  pair.PushBack(amount);
  winners.GetVectorPtr()->at(pot)->PushBack(std::move(pair));
  if (data.Count() < 4) {
    CTndVariant moves = EmptyArray();
    moves.PushBack(ArrayOf(std::vector<int64_t>(seats, 0)));
    data.PushBack(std::move(moves));
  }
  if (data.Count() < 5) data.PushBack(ArrayOf(std::vector<int64_t>(seats, 0)));
  if (data.Count() < 6) data.PushBack(EmptyArray());
  if (data.Count() < 7) {
    CTndVariant shown = EmptyArray();
    for (size_t i = 0; i < seats; ++i) {
      if (!walk.winners[i]) continue;
      CTndVariant entry = EmptyArray();
      entry.PushBack(static_cast<int32_t>(i));
      entry.PushBack(walk.shownCards[i]);
      shown.PushBack(std::move(entry));
    }
    data.PushBack(std::move(shown));
  }
}

void CTndPokerHandHistorySerializedJsonParser::BuildCompactState(const SReplayTableState& state,
                                                                 CTndVariant& out) const {
  out = EmptyArray();
  out.PushBack(state.seatNames);
  out.PushBack(ArrayOf(state.statuses));
  out.PushBack(ArrayOf(state.stacks));
  out.PushBack(ArrayOf(state.bets));
  CTndVariant pots = EmptyArray();
  for (const auto& [amount, rake] : state.pots) {
    CTndVariant pot = EmptyArray();
    pot.PushBack(amount);
    pot.PushBack(rake);
    pots.PushBack(std::move(pot));
  }
  out.PushBack(std::move(pots));
  out.PushBack(TextOrNull(state.showdownCards));
  out.PushBack(CTndVariant());
  out.PushBack(TextOrNull(state.boardCards));
  out.PushBack(Double(state.button));
  out.PushBack(Double(state.actionId));
  out.PushBack(Double(state.tableType));
  out.PushBack(Double(state.tableFormat));
  out.PushBack(Double(state.gameVariant));
  out.PushBack(Double(state.street));
  out.PushBack(ArrayOf(state.avatars));
  out.PushBack(Double(static_cast<double>(state.bigBlind)));
  out.PushBack(ArrayOf(state.spareFlags));
  out.PushBack(Double(static_cast<double>(state.smallBlind)));
}

void CTndPokerHandHistorySerializedJsonParser::BuildPlayerInfo(const SReplayPlayerInfo& hero, CTndVariant& out) const {
  out = EmptyArray();
  out.PushBack(TextOrNull(hero.identity));
  out.PushBack(hero.seat == -1 ? CTndVariant() : CTndVariant(hero.seat));
  out.PushBack(hero.flags);
  out.PushBack(TextOrNull(hero.cards));
  out.PushBack(TextOrNull(hero.description));
  out.PushBack(TextOrNull(hero.spareText));
}

void CTndPokerHandHistorySerializedJsonParser::CollectBets(int64_t seatCount, float rakeFraction,
                                                           const std::vector<int64_t>& finalPots,
                                                           SReplayTableState& state, CTndVariant& out) const {
  const size_t seats = static_cast<size_t>(std::max<int64_t>(seatCount, 0));
  int64_t total = 0;
  for (const int64_t bet : state.bets) total = TndAddSaturated(total, bet);
  const double rakeValue = std::floor(static_cast<double>(total) * rakeFraction + 0.5);
  // A rake outside [0, total] is no rake a pot can hold.
  const int64_t rake = std::isfinite(rakeValue) && rakeValue > 0 && rakeValue <= static_cast<double>(total)
                           ? static_cast<int64_t>(rakeValue)
                           : 0;
  int64_t remaining = total - rake;
  CTndVariant result = EmptyArray();
  if (remaining <= 0) {
    result.PushBack(ArrayOf(std::vector<int64_t>(seats, 0)));
  } else {
    for (size_t k = 0; k < finalPots.size(); ++k) {
      if (state.pots.size() <= k) state.pots.resize(k + 1, {0, 0});
      auto& [amount, potRake] = state.pots[k];
      if (amount == finalPots[k]) {
        result.PushBack(ArrayOf(std::vector<int64_t>(seats, 0)));
        continue;
      }
      if (TndAddSaturated(amount, remaining) <= finalPots[k]) {
        amount = TndAddSaturated(amount, remaining);
        potRake = TndAddSaturated(potRake, rake);
        std::vector<int64_t> contributions(seats, 0);
        for (size_t s = 0; s < seats && s < state.bets.size(); ++s) contributions[s] = state.bets[s];
        result.PushBack(ArrayOf(contributions));
        std::fill(state.bets.begin(), state.bets.end(), 0);
        break;
      }
      remaining = TndSubtractSaturated(TndAddSaturated(remaining, amount), finalPots[k]);
      amount = finalPots[k];
      potRake = TndAddSaturated(potRake, rake);
      int64_t smallest = 0;
      for (const int64_t bet : state.bets) {
        if (bet > 0 && (smallest == 0 || bet < smallest)) smallest = bet;
      }
      std::vector<int64_t> contributions(seats, 0);
      for (size_t s = 0; s < seats && s < state.bets.size(); ++s) {
        if (state.bets[s] <= 0) continue;
        contributions[s] = smallest;
        state.bets[s] -= smallest;
      }
      result.PushBack(ArrayOf(contributions));
    }
  }
  out = EmptyArray();
  out.PushBack(std::move(result));
}

}  // namespace tndpokerlib
