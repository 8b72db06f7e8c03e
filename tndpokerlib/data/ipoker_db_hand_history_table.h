#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

inline constexpr const char* kHandHistoryTableGuid = "2f53c2bb-4f7d-455f-8a94-e4c4d8357b77";

// The hands played at the player's live tables, each with every table message
// of the hand in arrival order, for the tables' replays and the lobby's hand
// history. Any thread. Records and messages are handed out as shared pointers
// to values the table never changes afterwards, so a reader may keep them
// while other threads add messages.
class ITndPokerDBHandHistoryTable {
 public:
  // One hand: its messages and what the table formats attached to it.
  class CHandMessageHistory {
   public:
    virtual ~CHandMessageHistory() = default;

    uint64_t handId = 0;
    // The hand created just before this one, at any table; 0 for the first.
    uint64_t previousHandId = 0;
    std::vector<std::shared_ptr<const CTndObject>> messages;
    // Indexes in `messages`; -1 until that street came.
    int32_t flopMessageIndex = -1;
    int32_t turnMessageIndex = -1;
    int32_t riverMessageIndex = -1;
    int32_t background = 0;
    uint32_t tableBackColorCode = 0;
    uint32_t tableBackTextColorCode = 0;
    int64_t prizePoolValue = 0;
    // Hundredths of the currency; set only for replayed jackpot sit-and-go hands.
    int64_t buyIn = 0;
    int64_t mainPrizeAmountCents = 0;
    TTndString<char> prizeDistributionText;
    uint64_t timestamp = 0;
    bool finished = false;
    int32_t prizeType = 0;
    int32_t mainPrizeCount = 1;
    bool mainPrize = false;
    CTndVariant bounties;
    CTndVariant bountyReveal;
    bool mysteryProgressive = false;
  };

  virtual ~ITndPokerDBHandHistoryTable() = default;

  // The closest later (earlier) finished hand of the same table; 0 when there
  // is none or the hand is 0 or not stored.
  virtual uint64_t GetNextHandId(uint64_t handId) = 0;
  virtual uint64_t GetPreviousHandId(uint64_t handId) = 0;
  virtual bool HasHand(uint64_t handId, bool finishedOnly) = 0;
  // A copy of the key of the table the hand was played at; empty when not stored.
  virtual TTndString<char> GetHandTableKey(uint64_t handId) = 0;
  // The lowest (highest) finished hand of the table; 0 when there is none.
  virtual uint64_t GetFirstHandId(const TTndString<char>& tableKey) = 0;
  virtual uint64_t GetLastHandId(const TTndString<char>& tableKey) = 0;
  // The record of a stored finished hand as it is now, else null.
  virtual std::shared_ptr<const CHandMessageHistory> GetHandHistory(uint64_t handId) = 0;
  // The index-th message of the hand; never null: an empty record when the
  // hand is not stored or the index is not below its message count.
  virtual std::shared_ptr<const CTndObject> GetHandMessage(uint64_t handId, uint32_t index) = 0;
  // The street's message index, -1 before it came; 0 when the hand is not stored.
  virtual int32_t GetFlopMessageIndex(uint64_t handId) = 0;
  virtual int32_t GetTurnMessageIndex(uint64_t handId) = 0;
  virtual int32_t GetRiverMessageIndex(uint64_t handId) = 0;
  // A reserved slot; always 0.
  virtual int32_t QueryReserved() = 0;
  virtual uint32_t GetHandMessageCount(uint64_t handId) = 0;
  // A vector of the finished hands' ids (unsigned 64-bit), ascending.
  virtual CTndVariant GetFinishedHandIds() = 0;
  // One table message of a live table's hand; a hand starts with its "init".
  virtual void AddHandMessage(const CTndObject& message) = 0;
  // Keeps a copy of a non-empty vector or map as the stored hand's bounty
  // reveal; false for other data, hand 0 or a hand not stored.
  virtual bool SetHandBountyReveal(uint64_t handId, const CTndVariant& data) = 0;
};

}  // namespace tndpokerlib
