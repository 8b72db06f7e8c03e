#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::spine {

// What a bone takes from its parent's world transform. Translation is
// always inherited; turning rotation off turns reflection off too.
enum class EInherit : uint8_t { kNormal, kOnlyTranslation, kNoRotationOrReflection, kNoScale, kNoScaleOrReflection };

// A bone's setup or current local pose: offsets from its parent, degrees
// counter-clockwise.
struct SBoneLocal {
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float shearX = 0.0f;
  float shearY = 0.0f;
  bool operator==(const SBoneLocal&) const = default;
};

struct SBoneData {
  std::string name;
  // -1 for the root; parents come before their children.
  int32_t parent = -1;
  float length = 0.0f;
  SBoneLocal setup;
  EInherit inherit = EInherit::kNormal;
  // Active only while the active skin lists it; the control never sets a
  // skin, so such bones stay still.
  bool skinRequired = false;
  bool operator==(const SBoneData&) const = default;
};

// A bone's world transform: world = (a b; c d) * local + (worldX, worldY).
struct SBoneWorld {
  float a = 1.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 1.0f;
  float worldX = 0.0f;
  float worldY = 0.0f;
};

// Where and how large the skeleton stands (a negative scale mirrors it).
struct SSkeletonPlacement {
  float x = 0.0f;
  float y = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
};

// The world transforms of bones in their order from their local poses; a
// bone whose parent index is not before it counts as a root. The sizes of
// `bones` and `locals` must match; `worlds` gets one entry per bone.
// `frames`, when given, gets per bone the frame its own rotation, scale and
// shear are taken in (what its inherit mode keeps of the parent, with the
// skeleton's scale): world matrix = frame matrix * local matrix, so that
// constraints can turn world targets back into local poses.
void TndComputeWorldTransforms(const std::vector<SBoneData>& bones, const std::vector<SBoneLocal>& locals,
                               const SSkeletonPlacement& placement, std::vector<SBoneWorld>& worlds,
                               std::vector<SBoneWorld>* frames = nullptr);

// The local matrix (a b; c d) of a pose's rotation, scale and shear.
SBoneWorld TndLocalMatrix(const SBoneLocal& local);

}  // namespace platform::spine
