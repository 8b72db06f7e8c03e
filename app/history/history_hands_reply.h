#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/history/history_hand_record.h"
#include "foundation/string.h"

// A "gethands" reply read into plain data, on the HTTP worker, so that the
// list applies it under the stage lock without touching the parser there:
//   SHistoryHandsReply reply;
//   TndParseHistoryHandsReply(client->GetResponseBody(), reply);
struct SHistoryHandsReply {
  // A body whose entries are more than this is read only this far: one page
  // never holds more hands than a whole listing may.
  static constexpr size_t kMaxHands = 20000;
  static constexpr size_t kMaxRefs = 20000;

  bool hasStatus = false;
  bool ok = false;
  // Entries of "hands" (valid or not); the valid ones, in reply order.
  size_t handEntries = 0;
  std::vector<SHistoryHandRecord> hands;
  // "refs" by member name: the game id and its buy-in label.
  std::vector<std::pair<uint64_t, TTndString<char>>> refs;
  bool refsIsObject = false;
  bool hasNextHandId = false;
  uint64_t nextHandId = 0;
};

// "ahkd" as {"ah", "kd"}; a last single character is a code of its own.
std::vector<TTndString<char>> TndSplitHandCards(const TTndString<char>& text);

// False for a body that does not parse (the reply is then empty: no status).
bool TndParseHistoryHandsReply(const TTndString<char>& body, SHistoryHandsReply& reply);

// A "gethanddetails" reply read into plain data on the HTTP worker; the tab
// applies it to its hand under the stage lock.
struct SHistoryHandDetailsReply {
  // "ok", "error", or what else the body held there (empty without one).
  TTndString<char> status;
  TTndString<char> errorCode;
  // The members present replace the hand's fields.
  SHistoryHandRecord hand;
  bool hasEndStack = false;
  bool hasStartStack = false;
  bool hasPot = false;
  bool hasHandId = false;
  bool hasTime = false;
  bool hasInstance = false;
  bool hasCards = false;
  bool hasText = false;
  TTndString<char> text;

  // The present members written into `hand`, its winnings recomputed.
  void ApplyTo(SHistoryHandRecord& target) const;
};

// False for a body that does not parse (the reply is then empty: no status).
bool TndParseHistoryHandDetailsReply(const TTndString<char>& body, SHistoryHandDetailsReply& reply);

// End stack minus start stack, wrapping instead of overflowing on hostile values.
int64_t TndHandWinnings(int64_t endStack, int64_t startStack);
