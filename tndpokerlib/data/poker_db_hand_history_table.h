#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class ITndNetMessagePoster;

// The hand history of the live tables, fed by the table modules (not by the
// store's dispatch): a hand's "init" message creates its record, the later
// messages of the hand are appended, "flop", "turn" and "river" mark their
// streets and "finished" completes it. At most 100 hands are kept: a new
// hand removes the lowest other one. Each stored message posts 108703, under
// the table's lock. A change replaces the hand's record by a changed copy, so
// records handed out never change.
// Written on the table modules' threads; read from any thread.
class CTndPokerDBHandHistoryTable : public ITndPokerDBHandHistoryTable {
 public:
  static constexpr size_t kMaxHands = 100;

  explicit CTndPokerDBHandHistoryTable(ITndNetMessagePoster* poster);

  uint64_t GetNextHandId(uint64_t handId) override;
  uint64_t GetPreviousHandId(uint64_t handId) override;
  bool HasHand(uint64_t handId, bool finishedOnly) override;
  TTndString<char> GetHandTableKey(uint64_t handId) override;
  uint64_t GetFirstHandId(const TTndString<char>& tableKey) override;
  uint64_t GetLastHandId(const TTndString<char>& tableKey) override;
  std::shared_ptr<const CHandMessageHistory> GetHandHistory(uint64_t handId) override;
  std::shared_ptr<const CTndObject> GetHandMessage(uint64_t handId, uint32_t index) override;
  int32_t GetFlopMessageIndex(uint64_t handId) override;
  int32_t GetTurnMessageIndex(uint64_t handId) override;
  int32_t GetRiverMessageIndex(uint64_t handId) override;
  int32_t QueryReserved() override { return 0; }
  uint32_t GetHandMessageCount(uint64_t handId) override;
  CTndVariant GetFinishedHandIds() override;
  void AddHandMessage(const CTndObject& message) override;
  bool SetHandBountyReveal(uint64_t handId, const CTndVariant& data) override;

  void Clear();
  // Messages without "tags", or without a "payLoad" object holding "hid" and
  // a "p" array that starts with a non-empty table key, are dropped.
  virtual void ProcessHandMessage(const CTndObject& message);

 private:
  struct SHand {
    TTndString<char> tableKey;
    std::shared_ptr<const CHandMessageHistory> record;
  };
  using THands = std::map<uint64_t, SHand>;

  // The stored hand, or null; under the lock.
  const SHand* Find(uint64_t handId) const;
  // The first finished hand of the key in [first, last), walking forward.
  template <class TIterator>
  static uint64_t FirstFinished(TIterator first, TIterator last, const TTndString<char>& tableKey);
  void StartHand(uint64_t handId, const TTndString<char>& tableKey, const CTndObject& message);
  void AppendToHand(SHand& hand, const TTndString<char>& tag0, const CTndObject& message);
  void Announce();

  ITndNetMessagePoster* m_poster;
  const std::shared_ptr<const CTndObject> m_emptyMessage;
  std::recursive_mutex m_mutex;
  THands m_hands;
  uint64_t m_lastHandId = 0;
};

}  // namespace tndpokerlib
