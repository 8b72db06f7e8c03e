#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/spine/animation.h"
#include "platform/spine/attachment.h"
#include "platform/spine/bone_pose.h"

namespace platform::spine {

enum class EBlendMode : uint8_t { kNormal, kAdditive, kMultiply, kScreen };

struct SSlotData {
  std::string name;
  int32_t bone = 0;
  SColor color;
  // The dark colour of two-colour tinting: read, not drawn.
  bool hasDark = false;
  SColor dark{0.0f, 0.0f, 0.0f, 1.0f};
  std::string attachment;
  EBlendMode blend = EBlendMode::kNormal;
  bool operator==(const SSlotData&) const = default;
};

// Turns one or two bones so that the last one's tip reaches the target.
struct SIkConstraintData {
  std::string name;
  int32_t order = 0;
  bool skinRequired = false;
  std::vector<int32_t> bones;
  int32_t target = 0;
  float mix = 1.0f;
  float softness = 0.0f;
  // +1 bends counter-clockwise, -1 clockwise.
  int32_t bendDirection = 1;
  bool compress = false;
  bool stretch = false;
  bool uniform = false;
  bool operator==(const SIkConstraintData&) const = default;
};

// Moves bones towards the target bone's transform, in world or local space.
struct STransformConstraintData {
  std::string name;
  int32_t order = 0;
  bool skinRequired = false;
  std::vector<int32_t> bones;
  int32_t target = 0;
  bool local = false;
  bool relative = false;
  float offsetRotation = 0.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float offsetScaleX = 0.0f;
  float offsetScaleY = 0.0f;
  float offsetShearY = 0.0f;
  float mixRotate = 1.0f;
  float mixX = 1.0f;
  float mixY = 1.0f;
  float mixScaleX = 1.0f;
  float mixScaleY = 1.0f;
  float mixShearY = 1.0f;
  bool operator==(const STransformConstraintData&) const = default;
};

// Places bones along the path attachment shown in the target slot and
// turns them along it. Modes by their file codes: position 0 fixed (a
// distance), 1 percent (a share of the path's length); spacing 0 length
// (each bone's length plus the spacing), 1 fixed, 2 percent, 3 proportional
// (the spacing's share of the path divided by the bones' lengths); rotate
// 0 tangent, 1 chain (towards the next bone), 2 chain scale (also
// stretched to reach it).
struct SPathConstraintData {
  std::string name;
  int32_t order = 0;
  bool skinRequired = false;
  std::vector<int32_t> bones;
  int32_t targetSlot = 0;
  int32_t positionMode = 1;
  int32_t spacingMode = 0;
  int32_t rotateMode = 0;
  float rotation = 0.0f;
  float position = 0.0f;
  float spacing = 0.0f;
  float mixRotate = 1.0f;
  float mixX = 1.0f;
  float mixY = 1.0f;
  bool operator==(const SPathConstraintData&) const = default;
};

struct SSkin {
  std::string name;
  std::vector<int32_t> bones;
  std::vector<int32_t> ik;
  std::vector<int32_t> transform;
  std::vector<int32_t> path;
  // By slot index and attachment key. Map nodes stay put, so slots may
  // point at their attachments.
  std::map<std::pair<int32_t, std::string>, SAttachment> attachments;
  bool operator==(const SSkin&) const = default;

  const SAttachment* Find(int32_t slot, std::string_view key) const;
};

struct SEventData {
  std::string name;
  int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  std::string audio;
  float volume = 1.0f;
  float balance = 0.0f;
  bool operator==(const SEventData&) const = default;
};

// A skeleton file's setup pose, skins and animations, as read from JSON or
// from the binary form. Filled once by a reader, then read-only and shared
// by every skeleton made from it.
class CSkeletonData {
 public:
  bool operator==(const CSkeletonData&) const = default;

  int32_t FindBone(std::string_view name) const;
  int32_t FindSlot(std::string_view name) const;
  int32_t FindSkin(std::string_view name) const;
  const CAnimation* FindAnimation(std::string_view name) const;
  // The skin named "default", or null.
  const SSkin* GetDefaultSkin() const;

  std::string version;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  std::vector<SBoneData> bones;
  std::vector<SSlotData> slots;
  std::vector<SIkConstraintData> ik;
  std::vector<STransformConstraintData> transform;
  std::vector<SPathConstraintData> path;
  std::vector<SSkin> skins;
  std::vector<SEventData> events;
  std::vector<CAnimation> animations;
};

}  // namespace platform::spine
