#pragma once

#include <string>
#include <vector>

#include "platform/screen_geometry.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

// The parts of a table the action panel must leave free, and the panel.
// The players' cards stand for the hero's: the panel covers none of them.
enum class ETablePart { kActionPanel, kSeatPlate, kPlayerCards };

// One shown part of a table's stage: what it is, the object, its path from
// the stage (as the layout check names paths) and, once placed, its
// rectangle in window pixels.
struct STablePart {
  ETablePart kind = ETablePart::kActionPanel;
  libvint::CDisplayObject* object = nullptr;
  std::string path;
  platform::SRect rect;
};

// The shown table parts under the root, known by their objects' names
// (table_parts.cpp holds the names, one row a part) or, for the players'
// cards, by their type. The stage locked.
std::vector<STablePart> FindTableParts(libvint::CDisplayObject& root);
