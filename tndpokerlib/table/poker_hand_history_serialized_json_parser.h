#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"

namespace tndpokerlib {

// Turns one stored hand, as the server returns it to "gethandreplay", into
// the table messages a live table would have received for it, so that the
// replayer applies them as a live table applies server messages. One parser
// per reply, made by the replayer on its stack; any thread, no lock.
class CTndPokerHandHistorySerializedJsonParser {
 public:
  // The table as the replay has it after the actions applied so far.
  struct SReplayTableState {
    TTndString<char> seatNames;
    std::vector<int32_t> statuses;
    std::vector<int64_t> stacks;
    std::vector<int64_t> bets;
    // (amount, rake) per pot.
    std::vector<std::pair<int64_t, int64_t>> pots;
    TTndString<char> showdownCards;
    TTndString<char> spareText;
    TTndString<char> boardCards;
    int32_t button = -1;
    int32_t actionId = 0;
    int32_t tableType = 0;
    int32_t tableFormat = 0;
    int32_t gameVariant = 0;
    int32_t street = 0;
    std::vector<int32_t> avatars;
    int64_t bigBlind = 0;
    std::vector<int32_t> spareFlags;
    int64_t smallBlind = 0;
  };
  // What the replay shows of the hero.
  struct SReplayPlayerInfo {
    TTndString<char> identity;
    int32_t seat = -1;
    int32_t flags = 0;
    TTndString<char> cards;
    TTndString<char> description;
    TTndString<char> spareText;
  };

  // Seat counts outside this range are refused.
  static constexpr int64_t kMinSeats = 2;
  static constexpr int64_t kMaxSeats = 10;
  // "win" actions naming a pot above this are skipped.
  static constexpr int64_t kMaxPotIndex = 15;
  static constexpr int32_t kReplayTableId = 65535;
  static constexpr const char* kReplayHandJid = "dummyJID";

  CTndPokerHandHistorySerializedJsonParser() = default;
  virtual ~CTndPokerHandHistorySerializedJsonParser() = default;

  // True when a history was built from the reply record; a refused reply is
  // logged and leaves no history.
  virtual bool Parse(const CTndVariant& reply);
  virtual std::shared_ptr<ITndPokerDBHandHistoryTable::CHandMessageHistory> GetHistory() const { return m_history; }
  virtual const TTndString<char>& GetTableName() const { return m_tableName; }
  virtual int64_t GetGameId() const { return m_gameId; }
  // -1 before parsing, 0 cash game, 1 multi-table tournament, 2 other tournament, 3 jackpot sit-and-go.
  virtual int32_t GetGameKind() const { return m_gameKind; }
  // The "c" array of the state.
  virtual void BuildCompactState(const SReplayTableState& state, CTndVariant& out) const;
  // The "p" array of the hero.
  virtual void BuildPlayerInfo(const SReplayPlayerInfo& hero, CTndVariant& out) const;
  // Sweeps the bets into the pots up to their final sizes; `out` becomes
  // [[contributions to pot 0], [contributions to pot 1], ...].
  virtual void CollectBets(int64_t seatCount, float rakeFraction, const std::vector<int64_t>& finalPots,
                           SReplayTableState& state, CTndVariant& out) const;

 private:
  struct SWalk;

  bool Refuse(const char* why);
  void ReadSeats(const CTndVariant& seats, const TTndString<char>& heroName, SWalk& walk);
  void ReadHistoryValues(const CTndVariant& game);
  bool Flush(const TTndString<char>& current, SWalk& walk);
  void Emit(SWalk& walk);
  void ApplyAction(const CTndVariant& action, const TTndString<char>& name, SWalk& walk);
  void AddWinner(const CTndVariant& action, int32_t seat, int64_t amount, SWalk& walk);

  std::shared_ptr<ITndPokerDBHandHistoryTable::CHandMessageHistory> m_history;
  TTndString<char> m_tableName;
  int64_t m_gameId = 0;
  int32_t m_gameKind = -1;
};

}  // namespace tndpokerlib
