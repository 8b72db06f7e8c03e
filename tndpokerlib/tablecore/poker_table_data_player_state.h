#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/event_dispatcher.h"
#include "tndpokerlib/tablecore/poker_table_tag_data.h"

namespace tndpokerlib {

// All-in equity of a seat at one street.
struct STndPokerSeatEquity {
  float value = 0;
  // 1: the largest rounded equity at the table; 2: any other.
  uint8_t flag = 0;
};

// Where a seat stands in its turn, derived from the turn record at each read.
struct STndPokerSeatTurnInfo {
  // Whole seconds until the local deadline, rounded up, at least 0.
  int32_t secondsLeft = 0;
  // The turn record's extra value: 1 time bank, 2 disconnected, 0 or 3 none.
  int32_t mode = 0;
  std::shared_ptr<CTndPokerTableTagData> record;
};

// What the table knows about one seat: occupant, status, chips, cards, hand
// descriptions, equity and the seat's action records per street for this and
// the previous hand. Owned by the game-state model, one per local seat index;
// parsed and read on the table's message thread under the table's lock. The
// street lists are also guarded by the seat's own recursive lock.
class CTndPokerTableDataPlayerState : public libvint::CEventDispatcher {
 public:
  using TStreetLists = std::vector<std::vector<std::shared_ptr<CTndPokerTableTagData>>>;
  using TCards = std::vector<TTndString<char>>;

  static constexpr const char* kPlayerChangeEvent = "event_player_change";
  // More cards than this in a seat's text are left out.
  static constexpr size_t kMaxHoleCards = 4;
  static constexpr int32_t kNoAction = 999;
  static constexpr int32_t kRaiseAction = 5;

  explicit CTndPokerTableDataPlayerState(int32_t localIndex) : m_localIndex(localIndex) {}
  ~CTndPokerTableDataPlayerState() override = default;

  virtual void SetGameVariant(int32_t variant) { m_gameVariant = variant; }

  // Updates the seat from the compact state for server seat `serverSeat`
  // and raises "event_player_change" with the seat as data.
  void ParseSeat(const TTndString<char>& tag, const TndCompactStateMap& state, int32_t serverSeat,
                 const TTndString<char>& name, bool newHand);
  // Takes what the message's records say about this seat; null clears the
  // per-message data.
  void ApplyTagData(const std::shared_ptr<CTndPokerTableTagData>& data);
  void SetStreetDescription(const TTndString<char>& text, int32_t street);
  void ClearDescriptions();
  // Card i, or "unknown" for a face-down card in play, else "none".
  const TTndString<char>& GetHoleCard(uint32_t index) const;
  // The equity of a street; 5 gives that of the highest street present.
  const STndPokerSeatEquity* GetStreetRecord(int32_t street) const;
  // 0-4 as the action kinds, 5 a raise, 999 no action.
  int32_t GetLastActionKind() const;
  bool IsInHand() const { return m_status == 1 || m_status == 2; }
  // The seat's turn, when the last record is its turn; false otherwise.
  bool GetTurnInfo(STndPokerSeatTurnInfo& info) const;

  int32_t GetLocalIndex() const { return m_localIndex; }
  int32_t GetServerSeat() const { return m_serverSeat; }
  int32_t GetGameVariant() const { return m_gameVariant; }
  const TTndString<char>& GetName() const { return m_name; }
  int32_t GetStatus() const { return m_status; }
  int64_t GetStack() const { return m_stack; }
  int64_t GetBet() const { return m_bet; }
  const TCards& GetCurrentCards() const { return m_currentCards; }
  void SetCurrentCards(const TCards& cards) { m_currentCards = cards; }
  const TCards& GetLastKnownCards() const { return m_lastKnownCards; }
  void SetLastKnownCards(const TCards& cards) { m_lastKnownCards = cards; }
  const TCards& GetPreviousHandCards() const { return m_previousHandCards; }
  const std::vector<int64_t>& GetChipMoves() const { return m_chipMoves; }
  const std::vector<int64_t>& GetPotWins() const { return m_potWins; }
  const TTndString<char>& GetLastTag() const { return m_lastTag; }
  const TTndString<char>& GetCurrentDescription() const { return m_currentDescription; }
  const std::map<int32_t, TTndString<char>>& GetDescriptions() const { return m_descriptions; }
  const TTndString<char>& GetFinishedText() const { return m_finishedText; }
  const TTndString<char>& GetFinishedShownCards() const { return m_finishedShownCards; }
  int32_t GetAvatarId() const { return m_avatarId; }
  bool IsDealer() const { return m_dealer; }
  bool IsUpdated() const { return m_updated; }
  void SetUpdated() { m_updated = true; }
  bool IsHero() const { return m_hero; }
  void SetHero(bool hero) { m_hero = hero; }
  bool IsTournament() const { return m_tournament; }
  const std::map<int32_t, STndPokerSeatEquity>& GetEquity() const { return m_equity; }
  void SetEquity(int32_t street, float value, uint8_t flag) { m_equity[street] = {value, flag}; }
  const std::shared_ptr<CTndPokerTableTagData>& GetLastRecord() const { return m_lastRecord; }
  // Copies, taken under the seat's lock.
  TStreetLists GetStreetLists() const;
  TStreetLists GetPreviousStreetLists() const;
  std::recursive_mutex& GetLock() const { return m_lock; }

  // The names the seat views use for the fields above.
  int32_t GetSeatIndex() const { return m_localIndex; }
  int32_t GetPlayerIndex() const { return m_serverSeat; }
  int32_t GetGameKind() const { return m_gameVariant; }
  const TTndString<char>& GetAlias() const { return m_name; }
  const TTndString<char>& GetHandDescription() const { return m_currentDescription; }
  bool HasEquity() const { return !m_equity.empty(); }
  const TTndString<char>& GetWinningCards() const { return m_finishedShownCards; }
  bool HasWinningCards() const { return !m_finishedShownCards.empty(); }

 private:
  void ApplySeatState(const TTndString<char>& tag, const TndCompactStateMap& state, int32_t serverSeat,
                      const TTndString<char>& name, bool newHand);
  void FileInLastStreet(const std::shared_ptr<CTndPokerTableTagData>& data);

  int32_t m_localIndex = 0;
  int32_t m_serverSeat = 0;
  int32_t m_gameVariant = 9;
  TTndString<char> m_name;
  int32_t m_status = 0;
  int64_t m_stack = 0;
  int64_t m_bet = 0;
  TCards m_currentCards;
  TCards m_lastKnownCards;
  TCards m_previousHandCards;
  std::vector<int64_t> m_chipMoves;
  std::vector<int64_t> m_potWins;
  TTndString<char> m_lastTag;
  TTndString<char> m_currentDescription;
  std::map<int32_t, TTndString<char>> m_descriptions;
  TTndString<char> m_finishedText;
  TTndString<char> m_finishedShownCards;
  int32_t m_avatarId = 0;
  bool m_dealer = false;
  bool m_updated = false;
  bool m_hero = false;
  bool m_tournament = false;
  std::map<int32_t, STndPokerSeatEquity> m_equity;
  std::shared_ptr<CTndPokerTableTagData> m_lastRecord;
  TStreetLists m_streetLists;
  TStreetLists m_previousStreetLists;
  mutable std::recursive_mutex m_lock;
};

}  // namespace tndpokerlib
