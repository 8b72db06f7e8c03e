#include "minigames/pokerflips/poker_flips_promo_game_data_storage.h"

#include <cmath>

#include "foundation/record_members.h"
#include "tndpokerlib/promogames/promo_game_reply.h"

namespace tandu_pokerflips {

namespace {

const TTndString<char> kEmpty;

std::vector<TTndString<char>> CardList(const CTndVariant& payLoad, const char* key) {
  return TndRecord::Texts(TndRecord::Member(payLoad, key));
}

bool AllCardCodes(const std::vector<TTndString<char>>& cards, size_t count) {
  if (cards.size() != count) return false;
  for (const TTndString<char>& card : cards) {
    if (!CTndPokerFlipsPromoGameDataStorage::IsCardCode(card)) return false;
  }
  return true;
}

bool IsUsableHand(const std::vector<TTndString<char>>& player, const std::vector<TTndString<char>>& house,
                  const std::vector<TTndString<char>>& table) {
  using Storage = CTndPokerFlipsPromoGameDataStorage;
  return AllCardCodes(player, Storage::kHoleCards) && AllCardCodes(house, Storage::kHoleCards) &&
         AllCardCodes(table, Storage::kTableCards);
}

}  // namespace

CTndPokerFlipsPromoGameDataStorage::CTndPokerFlipsPromoGameDataStorage()
    : tndpokerlib::CTndTokensTiersPromoGameStorageBase("pokerflips", {"play", "cashout"}) {
  ResetHand();
}

int32_t CTndPokerFlipsPromoGameDataStorage::Parse(const CTndVariant& message) {
  const tndpokerlib::STndPromoGameReply reply =
      tndpokerlib::TndReadPromoGameReply(message, {"login", "play", "cashout"});
  const bool accepted = reply.code == 0 && reply.ok;
  const bool login = accepted && reply.action == "login";
  // Checked before anything is read, so that an unusable hand moves nothing.
  if (accepted && reply.action == "play" &&
      !IsUsableHand(CardList(*reply.payLoad, "playerCards"), CardList(*reply.payLoad, "houseCards"),
                    CardList(*reply.payLoad, "tableCards"))) {
    return 2;
  }
  if (login) m_prizes.clear();
  const int32_t result = CTndTokensTiersPromoGameStorageBase::Parse(message);
  if (login) {
    m_playerInfoChanged = false;
    m_houseInfoChanged = false;
  }
  if (result != 0) {
    if (login) m_prizes.clear();
    return result;
  }
  ReadPlayers(*reply.payLoad, login);
  return 0;
}

void CTndPokerFlipsPromoGameDataStorage::ResetRound() {
  ResetHand();
  CTndTokensTiersPromoGameStorageBase::ResetRound();
  if (m_houseAvatars == m_defaultHouseAvatars && m_houseScreenname == m_defaultHouseScreenname) return;
  // The whole login list comes back: a play reply may have left a single id
  // in place of the one per tier.
  m_houseAvatars = m_defaultHouseAvatars;
  m_houseScreenname = m_defaultHouseScreenname;
  m_houseInfoChanged = true;
}

bool CTndPokerFlipsPromoGameDataStorage::ResetHand() {
  m_playerCards.clear();
  m_houseCards.clear();
  m_tableCards.clear();
  m_playerWinningCards.clear();
  m_houseWinningCards.clear();
  m_playerWinningCardsText.clear();
  m_houseWinningCardsText.clear();
  m_playerStrengths.assign(kStreets, {});
  m_houseStrengths.assign(kStreets, {});
  m_playerEquities.assign(kStreets, -1.0f);
  m_houseEquities.assign(kStreets, -1.0f);
  m_win = false;
  m_tie = false;
  m_reachedPosition = 0;
  m_prizeText.clear();
  m_prizeLine1.clear();
  m_prizeLine2.clear();
  m_canPlay = false;
  m_canCashout = false;
  m_playerInfoChanged = false;
  m_houseInfoChanged = false;
  return true;
}

const SPokerFlipsPrizeEntry& CTndPokerFlipsPromoGameDataStorage::GetPrize(int32_t tier, int32_t index) const {
  static const SPokerFlipsPrizeEntry kNone;
  if (tier < 0 || static_cast<size_t>(tier) >= m_prizes.size()) return kNone;
  const std::vector<SPokerFlipsPrizeEntry>& prizes = m_prizes[tier];
  if (index < 0 || static_cast<size_t>(index) >= prizes.size()) return kNone;
  return prizes[index];
}

const TTndString<char>& CTndPokerFlipsPromoGameDataStorage::GetTableCard(int32_t index) const {
  return CardOf(m_tableCards, index);
}

bool CTndPokerFlipsPromoGameDataStorage::HasUsableHand() const {
  return IsUsableHand(m_playerCards, m_houseCards, m_tableCards);
}

std::vector<TTndString<char>> CTndPokerFlipsPromoGameDataStorage::GetHoleCardsInDealOrder() const {
  std::vector<TTndString<char>> cards;
  for (size_t i = 0; i < m_playerCards.size() && i < m_houseCards.size(); ++i) {
    cards.push_back(m_playerCards[i]);
    cards.push_back(m_houseCards[i]);
  }
  return cards;
}

bool CTndPokerFlipsPromoGameDataStorage::IsCardCode(const TTndString<char>& code) {
  static const TTndString<char> kRanks = "23456789tjqka";
  static const TTndString<char> kSuits = "cdhs";
  if (code.size() != 2) return false;
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  return kRanks.find(lower(code[0])) != TTndString<char>::npos && kSuits.find(lower(code[1])) != TTndString<char>::npos;
}

void CTndPokerFlipsPromoGameDataStorage::ParseWinningCards(const CTndVariant& array,
                                                           std::vector<TTndString<char>>& list,
                                                           TTndString<char>& text) {
  const TndVariantVector& cards = TndRecord::Elements(array);
  if (cards.empty()) return;
  list.clear();
  text.clear();
  for (const TndVariantPtr& card : cards) {
    TTndString<char> code = card ? TndRecord::Text(*card) : TTndString<char>();
    for (char& c : code) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    text += code;
    list.push_back(std::move(code));
  }
}

bool CTndPokerFlipsPromoGameDataStorage::ReadPrizeTable(int32_t tier, const CTndVariant& entry,
                                                        std::vector<TTndString<char>>& prizes) {
  if (!TndRecord::IsMap(entry)) return false;
  const CTndVariant* maxPosition = TndRecord::MemberPointer(entry, "maxPosition");
  const CTndVariant* list = TndRecord::MemberPointer(entry, "prizes");
  if (!maxPosition || !list || !TndRecord::IsArray(*list)) return false;
  // The ladder's length comes from the server: capped, it sizes no vector
  // beyond what a ladder can show.
  const int32_t levels = maxPosition->ToInt32();
  if (levels < 0 || levels > kMaxPrizeLevels) return false;
  if (m_prizes.size() <= static_cast<size_t>(tier)) m_prizes.resize(tier + 1);
  std::vector<SPokerFlipsPrizeEntry>& entries = m_prizes[tier];
  entries.assign(levels, {});
  prizes.assign(levels, {});
  for (const TndVariantPtr& prize : TndRecord::Elements(*list)) {
    if (!prize || !TndRecord::IsArray(*prize) || TndRecord::Elements(*prize).size() < 2) return false;
    const int32_t position = TndRecord::Element(*prize, 0).ToInt32();
    if (position < 1 || position > levels) return false;
    SPokerFlipsPrizeEntry& target = entries[position - 1];
    target.position = position;
    target.defined = true;
    target.text = TndRecord::Text(TndRecord::Element(*prize, 1));
    tndpokerlib::TndSplitPrizeText(target.text, target.line1, target.line2);
    const CTndVariant& details = TndRecord::Element(*prize, 2);
    target.payoutType = TndRecord::Text(TndRecord::Member(details, "payouttype"));
    target.templateName = TndRecord::Text(TndRecord::Member(details, "templatename"));
    prizes[position - 1] = target.text;
  }
  return true;
}

void CTndPokerFlipsPromoGameDataStorage::ReadRoundData(const CTndVariant& round) {
  ResetHand();
  for (const char* key : {"availablePrize", "prize"}) {
    const CTndVariant* prize = TndRecord::MemberPointer(round, key);
    if (!prize || prize->GetType() != CTndVariant::TYPE_STRING) continue;
    m_prizeText = TndRecord::Text(*prize);
    tndpokerlib::TndSplitPrizeText(m_prizeText, m_prizeLine1, m_prizeLine2);
  }
  m_playerCards = CardList(round, "playerCards");
  m_houseCards = CardList(round, "houseCards");
  m_tableCards = CardList(round, "tableCards");
  for (auto [key, strengths] :
       {std::pair{"playerStrengths", &m_playerStrengths}, std::pair{"houseStrengths", &m_houseStrengths}}) {
    std::vector<TTndString<char>> texts = CardList(round, key);
    if (texts.size() == static_cast<size_t>(kStreets)) *strengths = std::move(texts);
  }
  ReadEquities(round, "playerEquities", m_playerEquities);
  ReadEquities(round, "houseEquities", m_houseEquities);
  const CTndVariant& actions = TndRecord::Member(round, "action");
  m_canPlay = TndRecord::ArrayHoldsText(actions, "play");
  m_canCashout = TndRecord::ArrayHoldsText(actions, "cashout");
  const TTndString<char>& result = TndRecord::Text(TndRecord::Member(round, "result"));
  m_win = result == "win";
  m_tie = result == "tie";
  if (const CTndVariant* position = TndRecord::MemberPointer(round, "reachedPosition")) {
    m_reachedPosition = position->ToInt32();
  }
  const CTndVariant& winning = TndRecord::Member(round, "winningCards");
  ParseWinningCards(TndRecord::Member(winning, "player"), m_playerWinningCards, m_playerWinningCardsText);
  ParseWinningCards(TndRecord::Member(winning, "house"), m_houseWinningCards, m_houseWinningCardsText);
}

void CTndPokerFlipsPromoGameDataStorage::ReadEquities(const CTndVariant& round, const char* key,
                                                      std::vector<float>& equities) {
  const TndVariantVector& values = TndRecord::Elements(TndRecord::Member(round, key));
  if (values.size() != equities.size()) return;
  for (size_t street = 0; street < values.size(); ++street) {
    equities[street] = values[street] ? static_cast<float>(std::round(values[street]->ToDouble() * 100.0)) : -1.0f;
  }
}

bool CTndPokerFlipsPromoGameDataStorage::ReadAvatars(const CTndVariant& value, std::vector<int32_t>& avatars) {
  std::vector<int32_t> ids;
  if (TndRecord::IsArray(value)) {
    for (const TndVariantPtr& id : TndRecord::Elements(value)) ids.push_back(id ? id->ToInt32() : 0);
  } else {
    ids.push_back(value.ToInt32());
  }
  if (ids == avatars) return false;
  avatars = std::move(ids);
  return true;
}

void CTndPokerFlipsPromoGameDataStorage::ReadPlayers(const CTndVariant& payLoad, bool login) {
  if (const CTndVariant* avatar = TndRecord::MemberPointer(payLoad, "playerAvatar")) {
    m_playerInfoChanged = ReadAvatars(*avatar, m_playerAvatars) || m_playerInfoChanged;
  }
  if (const CTndVariant* name = TndRecord::MemberPointer(payLoad, "playerScreenname")) {
    m_playerInfoChanged = m_playerInfoChanged || TndRecord::Text(*name) != m_playerScreenname;
    m_playerScreenname = TndRecord::Text(*name);
  }
  if (const CTndVariant* avatar = TndRecord::MemberPointer(payLoad, "houseAvatar")) {
    m_houseInfoChanged = ReadAvatars(*avatar, m_houseAvatars) || m_houseInfoChanged;
    if (login) m_defaultHouseAvatars = m_houseAvatars;
  }
  if (const CTndVariant* name = TndRecord::MemberPointer(payLoad, "houseScreenname")) {
    m_houseInfoChanged = m_houseInfoChanged || TndRecord::Text(*name) != m_houseScreenname;
    m_houseScreenname = TndRecord::Text(*name);
    if (login) m_defaultHouseScreenname = m_houseScreenname;
  }
}

int32_t CTndPokerFlipsPromoGameDataStorage::AvatarOf(const std::vector<int32_t>& avatars, int32_t tier) {
  if (avatars.empty()) return 0;
  if (tier < 0 || static_cast<size_t>(tier) >= avatars.size()) return avatars.front();
  return avatars[tier];
}

const TTndString<char>& CTndPokerFlipsPromoGameDataStorage::StrengthOf(const std::vector<TTndString<char>>& strengths,
                                                                       int32_t street) {
  return CardOf(strengths, street);
}

const TTndString<char>& CTndPokerFlipsPromoGameDataStorage::CardOf(const std::vector<TTndString<char>>& cards,
                                                                   int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= cards.size()) return kEmpty;
  return cards[index];
}

float CTndPokerFlipsPromoGameDataStorage::EquityOf(const std::vector<float>& equities, int32_t street) {
  if (street < 0 || static_cast<size_t>(street) >= equities.size()) return -1.0f;
  return equities[street];
}

}  // namespace tandu_pokerflips
