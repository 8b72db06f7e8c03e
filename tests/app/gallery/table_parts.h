#pragma once

#include <string>
#include <vector>

#include "libvint/core/rect.h"
#include "platform/screen_geometry.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

// The parts of a table the action panel and the window's information line
// must leave free (seats, cards, bets, the board), the panel and the
// information line's texts and button. The players' cards stand for the
// hero's: the panel covers none of them.
enum class ETablePart { kActionPanel, kInfoLine, kSeatPlate, kPlayerCards, kBet, kBoardCard };

// One shown part of a table's stage: what it is, the object, its path from
// the stage (as the layout check names paths) and, once placed, its
// rectangle in window pixels. A board card has no box of its own: its
// place on the stage is where its scene's camera draws it.
struct STablePart {
  ETablePart kind = ETablePart::kActionPanel;
  libvint::CDisplayObject* object = nullptr;
  std::string path;
  platform::SRect rect;
  bool projected = false;
  libvint::SRect stageRect;
};

// The shown table parts under the root, known by their objects' names
// (table_parts.cpp holds the names, one row a part) or, for the players'
// and the board's cards, by their type. The stage locked.
std::vector<STablePart> FindTableParts(libvint::CDisplayObject& root);
