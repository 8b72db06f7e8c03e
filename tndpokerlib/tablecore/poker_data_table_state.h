#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/tablecore/poker_table_short_data_log.h"
#include "tndpokerlib/tablecore/poker_table_tag_data.h"

namespace tndpokerlib {

// The game-state model of one table: parses each game-state message of the
// table protocol into table-wide fields and one seat state per local seat
// (local seat 0 is the hero's server seat), keeps the records of the last
// message, and raises the events the table's views listen to. Owned by its
// table; parsed and read on the table's message thread under the table's
// lock, so it has no lock of its own. Events are dispatched synchronously.
class CTndPokerDataTableState : public libvint::CEventDispatcher {
 public:
  static constexpr const char* kPlayerTurnEvent = "event_table_player_turn";
  static constexpr const char* kHandChangedEvent = "event_table_hand_changed";
  static constexpr const char* kCardsChangeEvent = "event_table_cards_change";
  static constexpr const char* kBackgroundChangedEvent = "event_table_background_changed";
  // The initial board text differs from every real board.
  static constexpr const char* kInitialBoardText = "3141513513";
  // A table never has more seats; larger server counts are cut.
  static constexpr uint32_t kMaxSeats = 10;
  static constexpr size_t kMaxBoardCards = 5;

  CTndPokerDataTableState() = default;
  ~CTndPokerDataTableState() override = default;

  // Raises the cards and background change events whose flags are set.
  virtual void RaiseChangeEvents();
  // True when the message carried table state and it was applied.
  virtual bool ParseMessage(const CTndObject& message, const TTndString<char>& tag);
  virtual void SetTableType(int32_t type) { m_tableType = type; }
  // Takes "tabletype" of a record.
  virtual void ReadTableType(const CTndVariant& record);
  // Local seat 0 when there is a hero, else null.
  virtual CTndPokerTableDataPlayerState* GetHeroPlayerState();
  // Creates the missing seats up to the index; null beyond the seat limit.
  virtual CTndPokerTableDataPlayerState* GetPlayerState(uint32_t index);
  virtual uint32_t GetPlayerStateCount() const { return static_cast<uint32_t>(m_seats.size()); }
  virtual int64_t GetPlayerBet(uint32_t index) const;
  virtual int32_t GetHoleCardCount() const;
  virtual std::shared_ptr<CTndPokerTableTagData> GetTagData() const { return m_tagData; }
  virtual const std::vector<TTndString<char>>& GetBoardCards() const { return m_boardCards; }
  // Each pot is [amount, rake]; see GetPotAmount.
  virtual const TndVariantVector& GetPots() const { return m_pots; }
  virtual int32_t GetStreet() const { return m_street; }
  virtual int64_t GetTotalBets() const { return m_totalBets; }
  virtual int64_t GetBigBlind() const { return m_bigBlind; }
  virtual int64_t GetSmallBlind() const { return m_smallBlind; }
  virtual int64_t GetPreviousSmallBlind() const { return m_previousSmallBlind; }
  virtual int64_t GetPreviousBigBlind() const { return m_previousBigBlind; }
  // Local index of the dealer button, -1 when there is none.
  virtual int32_t GetDealerIndex() const { return m_dealerIndex; }
  virtual uint32_t GetSeatCount() const { return m_seatCount; }
  virtual uint64_t GetHandId() const { return m_handId; }
  virtual uint64_t GetTableId() const { return m_tableId; }
  virtual uint64_t GetSpareId() const { return 0; }
  virtual int32_t GetActionId() const { return m_actionId; }
  virtual int32_t GetTableFormat() const { return m_tableFormat; }
  virtual int32_t GetGameVariant() const { return m_gameVariant; }
  virtual TTndString<char> GetHeroIdentity() const { return m_heroIdentity; }
  virtual int32_t GetTableType() const { return m_tableType; }
  virtual int32_t GetBackgroundId() const { return m_backgroundId; }
  virtual bool HasShownCards() const { return m_shownCards; }
  virtual bool IsNewHand() const { return m_newHand; }
  virtual bool HasPots() const { return !m_pots.empty(); }
  virtual bool GetHeroFlag() const { return m_heroFlag; }
  virtual bool IsTournament() const { return m_tableType >= 1 && m_tableType <= 3; }
  // Forgets the hand: ids, blinds, dealer, board.
  virtual void ResetHandState();
  virtual const TTndString<char>& GetBoardText() const { return m_boardText; }
  virtual bool IsFastFoldTable() const { return m_fastFold; }
  virtual void SetFastFoldTable(bool fastFold) { m_fastFold = fastFold; }
  virtual void SetGameVariant(int32_t variant);
  // True with `value` set when the position holds a value of the kind.
  virtual bool GetCompactValue(const TndCompactStateMap& state, uint64_t position, int32_t kind,
                               TndVariantPtr& value) const;

  // The hero's server seat, -1 for none.
  int32_t GetHeroSeat() const { return m_heroSeat; }
  // The amount of pot i: element 0 of its [amount, rake] entry.
  int64_t GetPotAmount(size_t index) const;

  // The names other parts of the client use for the operations above.
  CTndPokerTableDataPlayerState* GetHeroPlayer() { return GetHeroPlayerState(); }
  CTndPokerTableDataPlayerState* GetPlayer(uint32_t index) { return GetPlayerState(index); }
  std::shared_ptr<CTndPokerTableTagData> GetCurrentTagData() const { return GetTagData(); }
  int32_t GetTableStatus() const { return GetStreet(); }
  int32_t GetTableKind() const { return GetTableType(); }
  bool HasRevealedHoleCards() const { return HasShownCards(); }

 private:
  void ReadHeroArray(const CTndVariant* heroArray, int32_t& heroSeat, uint32_t& offset);
  bool ReadNumber(const TndCompactStateMap& state, uint64_t position, int64_t& value) const;
  const CTndVariant* ReadKind(const TndCompactStateMap& state, uint64_t position, int32_t kind) const;
  // Logs once that a present member of the payload is not a list.
  void CheckIsList(const CTndVariant* payLoad, const char* name);
  void BuildPositions(const CTndVariant* payLoad, TndCompactStateMap& state);
  std::shared_ptr<CTndPokerTableTagData> MakeTagData(const TTndString<char>& tag, const CTndVariant* payLoad,
                                                     int32_t heroSeat);
  void ReadBoard(const TndCompactStateMap& state);
  void ReadDealer(const TndCompactStateMap& state, uint32_t count);
  void DropDealerOutside(uint32_t count);
  void ParseSeats(const TTndString<char>& tag, const TndCompactStateMap& state, uint32_t count,
                  const CTndVariant* payLoad);
  void ApplyHeroCards(const CTndVariant* heroArray);
  void CompleteTagData(const CTndVariant* payLoad);

  std::vector<std::unique_ptr<CTndPokerTableDataPlayerState>> m_seats;
  std::vector<TTndString<char>> m_boardCards;
  TndVariantVector m_pots;
  std::shared_ptr<CTndPokerTableTagData> m_tagData;
  int32_t m_street = 5;
  int32_t m_tableFormat = 0;
  int32_t m_gameVariant = 9;
  int32_t m_tableType = -1;
  TTndString<char> m_heroIdentity;
  uint64_t m_handId = 0;
  uint64_t m_tableId = 0;
  int32_t m_heroSeat = -1;
  // Server seat shown at local seat 0; kept when a message has no "p".
  uint32_t m_layoutOffset = 0;
  int32_t m_actionId = 0;
  uint32_t m_seatCount = 0;
  int32_t m_dealerIndex = -1;
  bool m_newHand = false;
  bool m_heroFlag = false;
  int64_t m_bigBlind = 0;
  int64_t m_smallBlind = 0;
  int64_t m_totalBets = 0;
  int64_t m_previousSmallBlind = 0;
  int64_t m_previousBigBlind = 0;
  TTndString<char> m_boardText = kInitialBoardText;
  bool m_cardsChanged = false;
  int32_t m_backgroundId = 0;
  bool m_backgroundChanged = false;
  bool m_fastFold = false;
  bool m_shownCards = false;
  // Reading a state reports what it finds wrong: mutable for the const readers.
  mutable CTndPokerTableShortDataLog m_shortData;
};

}  // namespace tndpokerlib
