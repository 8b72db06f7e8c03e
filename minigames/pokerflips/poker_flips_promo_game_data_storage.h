#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/tokens_tiers_promo_game_storage_base.h"

namespace tandu_pokerflips {

// One position of a tier's prize ladder; an entry the server did not list
// keeps position -1 and defined false.
struct SPokerFlipsPrizeEntry {
  int32_t position = -1;
  bool defined = false;
  TTndString<char> text;
  TTndString<char> line1;
  TTndString<char> line2;
  TTndString<char> payoutType;
  TTndString<char> templateName;
};

// What poker flips (both "pokerflips" and "lumoraflips") keeps of the
// server's replies: the tiers with their tokens and prize ladders ("maxPosition"
// entries, details per prize), both sides' avatars and names, and the current
// hand, which a play reply brings whole: hole cards, the board, strengths and
// equities per street (0 preflop to 3 river), winning cards, the result, the
// ladder position reached and the actions offered. Owned by the game module;
// its window thread, no lock.
//
// Parse answers 2 as well for a play reply whose hand cannot be shown (not
// two cards a side and five on the board, all of them card codes): nothing
// moves, so the game waits into its time-out as for a lost reply.
class CTndPokerFlipsPromoGameDataStorage : public tndpokerlib::CTndTokensTiersPromoGameStorageBase {
 public:
  static constexpr int32_t kStreets = 4;
  static constexpr int32_t kHoleCards = 2;
  static constexpr int32_t kTableCards = 5;

  CTndPokerFlipsPromoGameDataStorage();

  int32_t Parse(const CTndVariant& message) override;
  // The hand, the round's tier and end; the house's login avatars and name
  // come back, flagged as a house change when the round had replaced them.
  void ResetRound() override;

  bool ResetHand();
  // The ladder position (index = position - 1); an empty entry out of range.
  const SPokerFlipsPrizeEntry& GetPrize(int32_t tier, int32_t index) const;
  // Empty out of range: 0-2 flop, 3 turn, 4 river.
  const TTndString<char>& GetTableCard(int32_t index) const;
  const std::vector<TTndString<char>>& GetTableCards() const { return m_tableCards; }
  // Both hole cards and the board hold card codes.
  bool HasUsableHand() const;

  // Avatars per tier: 0 without any, the first one for a tier beyond them.
  int32_t GetPlayerAvatar(int32_t tier) const { return AvatarOf(m_playerAvatars, tier); }
  const TTndString<char>& GetPlayerScreenname() const { return m_playerScreenname; }
  const TTndString<char>& GetPlayerStrength(int32_t street) const { return StrengthOf(m_playerStrengths, street); }
  const TTndString<char>& GetPlayerCard(int32_t index) const { return CardOf(m_playerCards, index); }
  const std::vector<TTndString<char>>& GetPlayerCards() const { return m_playerCards; }
  const TTndString<char>& GetPlayerWinningCardsText() const { return m_playerWinningCardsText; }
  const std::vector<TTndString<char>>& GetPlayerWinningCards() const { return m_playerWinningCards; }
  // Whole percent; -1 unknown or out of range.
  float GetPlayerEquity(int32_t street) const { return EquityOf(m_playerEquities, street); }

  int32_t GetHouseAvatar(int32_t tier) const { return AvatarOf(m_houseAvatars, tier); }
  const TTndString<char>& GetHouseScreenname() const { return m_houseScreenname; }
  int32_t GetDefaultHouseAvatar(int32_t tier) const { return AvatarOf(m_defaultHouseAvatars, tier); }
  const TTndString<char>& GetDefaultHouseScreenname() const { return m_defaultHouseScreenname; }
  const TTndString<char>& GetHouseStrength(int32_t street) const { return StrengthOf(m_houseStrengths, street); }
  const TTndString<char>& GetHouseCard(int32_t index) const { return CardOf(m_houseCards, index); }
  const std::vector<TTndString<char>>& GetHouseCards() const { return m_houseCards; }
  const TTndString<char>& GetHouseWinningCardsText() const { return m_houseWinningCardsText; }
  const std::vector<TTndString<char>>& GetHouseWinningCards() const { return m_houseWinningCards; }
  float GetHouseEquity(int32_t street) const { return EquityOf(m_houseEquities, street); }

  // Player 0, house 0, player 1, house 1, ... as far as both sides have cards.
  std::vector<TTndString<char>> GetHoleCardsInDealOrder() const;

  bool IsPlayerInfoChanged() const { return m_playerInfoChanged; }
  bool IsHouseInfoChanged() const { return m_houseInfoChanged; }
  bool IsWin() const { return m_win; }
  bool IsTie() const { return m_tie; }
  int32_t GetReachedPosition() const { return m_reachedPosition; }
  bool CanPlay() const { return m_canPlay; }
  bool CanCashout() const { return m_canCashout; }
  using CTndTokensTiersPromoGameStorageBase::GetPrizeText;
  const TTndString<char>& GetPrizeText() const { return m_prizeText; }
  const TTndString<char>& GetPrizeLine1() const { return m_prizeLine1; }
  const TTndString<char>& GetPrizeLine2() const { return m_prizeLine2; }

  // Two characters: rank 2-9, T, J, Q, K or A and suit c, d, h or s, in
  // either case.
  static bool IsCardCode(const TTndString<char>& code);
  // The list and its codes run together, lower-cased; an empty array
  // changes nothing.
  static void ParseWinningCards(const CTndVariant& array, std::vector<TTndString<char>>& list, TTndString<char>& text);

 protected:
  bool ReadPrizeTable(int32_t tier, const CTndVariant& entry, std::vector<TTndString<char>>& prizes) override;
  void ReadRoundData(const CTndVariant& round) override;

 private:
  static int32_t AvatarOf(const std::vector<int32_t>& avatars, int32_t tier);
  static const TTndString<char>& StrengthOf(const std::vector<TTndString<char>>& strengths, int32_t street);
  static const TTndString<char>& CardOf(const std::vector<TTndString<char>>& cards, int32_t index);
  static float EquityOf(const std::vector<float>& equities, int32_t street);
  static void ReadEquities(const CTndVariant& round, const char* key, std::vector<float>& equities);
  // True when the list changed.
  static bool ReadAvatars(const CTndVariant& value, std::vector<int32_t>& avatars);
  void ReadPlayers(const CTndVariant& payLoad, bool login);

  std::vector<std::vector<SPokerFlipsPrizeEntry>> m_prizes;
  std::vector<int32_t> m_playerAvatars;
  TTndString<char> m_playerScreenname;
  std::vector<int32_t> m_houseAvatars;
  TTndString<char> m_houseScreenname;
  std::vector<int32_t> m_defaultHouseAvatars;
  TTndString<char> m_defaultHouseScreenname;
  std::vector<TTndString<char>> m_playerCards;
  std::vector<TTndString<char>> m_houseCards;
  std::vector<TTndString<char>> m_tableCards;
  std::vector<TTndString<char>> m_playerStrengths;
  std::vector<TTndString<char>> m_houseStrengths;
  std::vector<TTndString<char>> m_playerWinningCards;
  std::vector<TTndString<char>> m_houseWinningCards;
  TTndString<char> m_playerWinningCardsText;
  TTndString<char> m_houseWinningCardsText;
  std::vector<float> m_playerEquities;
  std::vector<float> m_houseEquities;
  bool m_win = false;
  bool m_tie = false;
  int32_t m_reachedPosition = 0;
  TTndString<char> m_prizeText;
  TTndString<char> m_prizeLine1;
  TTndString<char> m_prizeLine2;
  bool m_canPlay = false;
  bool m_canCashout = false;
  bool m_playerInfoChanged = false;
  bool m_houseInfoChanged = false;
};

}  // namespace tandu_pokerflips
