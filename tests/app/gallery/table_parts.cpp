// g++ 12 reports a false "may be used uninitialized" inside <regex>'s own
// std::function moves at -O1 and above; the pragma must precede every
// include to reach those header lines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "tests/app/gallery/table_parts.h"

#include <regex>

#include "libvint/display/display_object.h"
#include "tndpokerlib/table/seats/poker_table_player_card.h"

namespace {

struct SPartName {
  ETablePart kind;
  const char* pattern;
};

// The objects that stand for each part, by name. The board's cards are
// drawn in the table's 3D scene, which has no objects of its own to place;
// the players' cards are found by their type.
const SPartName kPartNames[] = {
    {ETablePart::kActionPanel, "^(tableBetGroup|tableBetGroupCalc|buttonTablePlayerAction[A-Za-z]+)$"},
    {ETablePart::kSeatPlate, "^tablePlayerPos[0-9]+$"},
};

void Collect(libvint::CDisplayObject& object, const std::string& path, std::vector<STablePart>& parts) {
  if (!object.IsVisible() || object.GetAlpha() <= 0.0f) return;
  if (dynamic_cast<tndpokerlib::CTndPokerTablePlayerCard*>(&object) != nullptr) {
    parts.push_back({ETablePart::kPlayerCards, &object, path, {}});
    return;
  }
  const std::string name = object.GetName().c_str();
  for (const SPartName& part : kPartNames) {
    if (name.empty() || !std::regex_match(name, std::regex(part.pattern))) continue;
    parts.push_back({part.kind, &object, path, {}});
    // A part's own children are not parts of their own.
    return;
  }
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = object.GetChildObjectAt(i);
    if (child == nullptr) continue;
    const std::string childName = child->GetName().c_str();
    Collect(*child, path + "/" + (childName.empty() ? "#" + std::to_string(i) : childName), parts);
  }
}

}  // namespace

std::vector<STablePart> FindTableParts(libvint::CDisplayObject& root) {
  std::vector<STablePart> parts;
  Collect(root, "", parts);
  return parts;
}
