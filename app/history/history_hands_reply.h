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

// False for a body that does not parse (the reply is then empty: no status).
bool TndParseHistoryHandsReply(const TTndString<char>& body, SHistoryHandsReply& reply);
