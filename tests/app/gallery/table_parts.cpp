// g++ 12 reports a false "may be used uninitialized" inside <regex>'s own
// std::function moves at -O1 and above; the pragma must precede every
// include to reach those header lines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "tests/app/gallery/table_parts.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/display_object.h"
#include "platform/gpu/matrix.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"
#include "tndpokerlib/table/seats/poker_table_player_card.h"

namespace {

struct SPartName {
  ETablePart kind;
  const char* pattern;
};

// The objects that stand for each part, by name. The players' cards and
// the board's (the cards of the table's 3D scene: it hides its pile, so a
// shown card there lies on the board) are found by their types.
const SPartName kPartNames[] = {
    {ETablePart::kActionPanel, "^(tableBetGroup|tableBetGroupCalc|buttonTablePlayerAction[A-Za-z]+)$"},
    {ETablePart::kInfoLine,
     "^(textCurrentHandId|textPreviousHandId|buttonOpenReplayerTable|textGameTypeInfo|textGameStakeInfo)$"},
    {ETablePart::kSeatPlate, "^tablePlayerPos[0-9]+$"},
    {ETablePart::kBet, "^tablePlayerPos[0-9]+PotStack$"},
};

// The card's face as the scene's camera draws it, on the stage: the camera
// stands before the scene's middle, so a corner at depth z moves towards
// the middle by d / (d + z).
libvint::SRect ProjectedCard(const libvint::C3DSceneDisplayObject& scene, const CTndPokerPlayingCard3D& card) {
  const float distance = scene.GetCameraDistance();
  const float depth = distance + static_cast<float>(card.GetZ());
  if (depth <= 0.0f) return {};
  const float factor = distance / depth;
  const float middleX = 0.5f * static_cast<float>(scene.GetWidth());
  const float middleY = 0.5f * static_cast<float>(scene.GetHeight());
  const float halfWidth = card.GetSize3D().x * std::abs(card.GetScaleX());
  const float halfHeight = card.GetSize3D().y * std::abs(card.GetScaleY());
  const platform::gpu::SMatrix4 toStage = scene.GetTransformationMatrix();
  const auto onStage = [&](float x, float y) {
    return MulColumn(toStage, {middleX + (x - middleX) * factor, middleY + (y - middleY) * factor, 0.0f, 1.0f});
  };
  const auto x = static_cast<float>(card.GetX());
  const auto y = static_cast<float>(card.GetY());
  const platform::gpu::SFloat4 a = onStage(x - halfWidth, y - halfHeight);
  const platform::gpu::SFloat4 b = onStage(x + halfWidth, y + halfHeight);
  return {static_cast<int32_t>(std::lround(std::min(a.x, b.x))), static_cast<int32_t>(std::lround(std::min(a.y, b.y))),
          static_cast<int32_t>(std::lround(std::max(a.x, b.x))), static_cast<int32_t>(std::lround(std::max(a.y, b.y)))};
}

STablePart Part(ETablePart kind, libvint::CDisplayObject& object, const std::string& path) {
  STablePart part;
  part.kind = kind;
  part.object = &object;
  part.path = path;
  return part;
}

void Collect(libvint::CDisplayObject& object, const std::string& path, std::vector<STablePart>& parts) {
  if (!object.IsVisible() || object.GetAlpha() <= 0.0f) return;
  const auto* card = dynamic_cast<CTndPokerPlayingCard3D*>(&object);
  const auto* scene = dynamic_cast<libvint::C3DSceneDisplayObject*>(object.GetParent());
  if (card != nullptr && scene != nullptr) {
    STablePart board = Part(ETablePart::kBoardCard, object, path);
    board.projected = true;
    board.stageRect = ProjectedCard(*scene, *card);
    parts.push_back(board);
    return;
  }
  if (dynamic_cast<tndpokerlib::CTndPokerTablePlayerCard*>(&object) != nullptr) {
    parts.push_back(Part(ETablePart::kPlayerCards, object, path));
    return;
  }
  const std::string name = object.GetName().c_str();
  for (const SPartName& part : kPartNames) {
    if (name.empty() || !std::regex_match(name, std::regex(part.pattern))) continue;
    parts.push_back(Part(part.kind, object, path));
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
