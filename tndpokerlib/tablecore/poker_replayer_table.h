#pragma once

#include <cstdint>

namespace tndpokerlib {

// The hand replayer's own interface: lets the tables manager replay another
// hand in a replayer that is already open instead of opening a second one.
// Reached through the replayer module's QueryInterface; called on the
// replayer's message thread.
class ITndPokerReplayerTable {
 public:
  static constexpr const char* kInterfaceId = "2eecbd48-a843-4cd6-8a97-c352bc55dc0d";

  virtual ~ITndPokerReplayerTable() = default;

  // False while the replayer is busy; otherwise switches to the hand.
  virtual bool ReplayHand(uint64_t handId) = 0;
  // The load-hand name the tables manager knows it by.
  bool LoadHand(uint64_t handId) { return ReplayHand(handId); }
};

}  // namespace tndpokerlib
