#pragma once

#include <cstdint>

#include "foundation/variant.h"

class CGalleryScene;

// The hero's seat at a dealer table in a gallery route: at each of his
// turns a real click on the table's action buttons, out of the way (check,
// else fold) or all in (the bet entry's all-in button, then Raise or Bet;
// Call where he may not raise), and a held table dealt its next hand. Also
// reads what the table shows of a hand's end. Kept by its route between
// frames; used on the main thread inside the route's steps.
//   CDealerPlay play;
//   play.Step(scene, CDealerPlay::EStyle::kAllIn);
class CDealerPlay {
 public:
  enum class EStyle { kCheckFold, kAllIn };

  // One frame of play; the dealer is asked every few frames only.
  void Step(CGalleryScene& scene, EStyle style);
  // The dealer's first table as its control reports it; empty before one plays.
  static CTndVariant Table(CGalleryScene& scene);
  // A seat shows its all-in equity: the hand is all in before the river.
  static bool AllInShown(CGalleryScene& scene);
  // A hand has been shown down and another player won it: his seat names
  // his hand (the hero's own seat names none).
  static bool ShowdownShown();
  // All in at every turn until the table shows an all-in; true once it does.
  bool PlayToAllIn(CGalleryScene& scene);
  // Out of the way (check, else fold) until a hand is shown down to another
  // player's win; true once it is.
  bool PlayToShowdown(CGalleryScene& scene);

 private:
  void Answer(CGalleryScene& scene, const CTndVariant& turn, EStyle style);

  int64_t m_aid = -1;
  bool m_amountSet = false;
};
