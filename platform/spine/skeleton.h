#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spine/atlas.h"
#include "platform/spine/skeleton_data.h"

namespace platform::spine {

struct SSlotState {
  SColor color;
  SColor dark;
  const SAttachment* attachment = nullptr;
  std::string attachmentKey;
  // Offsets added to the attachment's vertex list; empty: none.
  std::vector<float> deform;
  // The sequence frame shown; -1: the attachment's setup frame.
  int32_t sequenceIndex = -1;
};

struct SIkState {
  float mix = 1.0f;
  float softness = 0.0f;
  int32_t bendDirection = 1;
  bool compress = false;
  bool stretch = false;
};

struct STransformState {
  float mixRotate = 1.0f;
  float mixX = 1.0f;
  float mixY = 1.0f;
  float mixScaleX = 1.0f;
  float mixScaleY = 1.0f;
  float mixShearY = 1.0f;
};

struct SPathState {
  float position = 0.0f;
  float spacing = 0.0f;
  float mixRotate = 1.0f;
  float mixX = 1.0f;
  float mixY = 1.0f;
};

// A posable instance of shared skeleton data: the bones' current local
// poses and world transforms, the slots' colours, attachments and deforms,
// the draw order and the constraints' mixes. Only the default skin is ever
// active. Owned by one control and used on its render thread.
//   CSkeleton skeleton(data);
//   animation->Apply(skeleton, 0, 0.5f, false, nullptr, 1, EMixBlend::kSetup);
//   skeleton.UpdateWorldTransform();
class CSkeleton {
 public:
  explicit CSkeleton(std::shared_ptr<const CSkeletonData> data);

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();

  // World transforms from the local poses, then the IK, transform and path
  // constraints by their order numbers (a tie keeps IK before transform
  // before path, each kind in file order), each followed by the bones it
  // moved.
  void UpdateWorldTransform();

  // Sets the slot's attachment from the default skin, or clears it for an
  // empty key or one the skin lacks; a new attachment drops the deform.
  void SetAttachment(int32_t slot, std::string_view key);

  // World positions (x, y pairs) of a region's four corners (bottom-left,
  // top-left, top-right, bottom-right) or of a vertex attachment's vertices.
  // The region's atlas image, when given, trims its stripped whitespace.
  // False for a slot without a drawable attachment.
  bool ComputeWorldVertices(int32_t slot, const SAtlasRegion* region, std::vector<float>& vertices) const;

  // The box around every drawn region and mesh after the last update; zero
  // size when nothing is drawn.
  void GetBounds(float& x, float& y, float& width, float& height) const;

  const CSkeletonData& GetData() const { return *m_data; }
  const std::shared_ptr<const CSkeletonData>& GetDataPointer() const { return m_data; }

  SSkeletonPlacement placement;
  SColor color;
  std::vector<SBoneLocal> locals;
  std::vector<SBoneWorld> worlds;
  std::vector<SSlotState> slots;
  std::vector<int32_t> drawOrder;
  std::vector<SIkState> ik;
  std::vector<STransformState> transform;
  std::vector<SPathState> path;

 private:
  void ApplyIk(size_t index);
  void ApplyTransform(size_t index);
  void ApplyPath(size_t index);
  // The distance along the path of each bone's origin, and of the last
  // bone's tip after them.
  void GetPathDistances(const SPathConstraintData& data, const SPathState& state, double length,
                        std::vector<double>& distances) const;
  // Makes the bone's local pose give the world transform.
  void SetWorld(size_t bone, const SBoneWorld& world);
  // The frame a bone's own rotation and scale are taken in: the part of the
  // parent's transform its inherit mode lets through, with the skeleton's
  // scale; the skeleton's scale alone for a root.
  void GetParentFrame(size_t bone, double frame[4]) const;

  std::shared_ptr<const CSkeletonData> m_data;
  enum class EConstraint : uint8_t { kIk, kTransform, kPath };
  struct SConstraintRef {
    EConstraint kind;
    size_t index;
  };
  // Every constraint in the order it applies.
  std::vector<SConstraintRef> m_constraintOrder;
  // The local poses the constraints change, so that the animated ones stay.
  std::vector<SBoneLocal> m_applied;
  std::vector<SBoneWorld> m_frames;
  std::vector<float> m_pathVertices;
  std::vector<double> m_pathDistances;
  std::vector<SBoneWorld> m_pathStart;
};

}  // namespace platform::spine
