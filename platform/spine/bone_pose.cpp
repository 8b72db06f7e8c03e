#include "platform/spine/bone_pose.h"

#include <cmath>

namespace platform::spine {

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

struct SMatrix {
  double a, b, c, d;
};

SMatrix Multiply(const SMatrix& m, const SMatrix& n) {
  return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.c * n.a + m.d * n.c, m.c * n.b + m.d * n.d};
}

// Columns: the bone's x axis and y axis, each with its scale and shear.
SMatrix LocalMatrix(const SBoneLocal& local) {
  const double x = (local.rotation + local.shearX) * kDegrees;
  const double y = (local.rotation + 90.0 + local.shearY) * kDegrees;
  return {std::cos(x) * local.scaleX, std::cos(y) * local.scaleY, std::sin(x) * local.scaleX,
          std::sin(y) * local.scaleY};
}

// The part of the parent's transform (without the skeleton's scale) that
// the mode lets through.
SMatrix Inherited(const SMatrix& parent, EInherit inherit) {
  const double length = std::hypot(parent.a, parent.c);
  const double determinant = parent.a * parent.d - parent.b * parent.c;
  switch (inherit) {
    case EInherit::kNormal:
      return parent;
    case EInherit::kOnlyTranslation:
      return {1.0, 0.0, 0.0, 1.0};
    case EInherit::kNoRotationOrReflection: {
      // Scale along the world axes only.
      if (length == 0.0) return {0.0, 0.0, 0.0, 0.0};
      return {length, 0.0, 0.0, std::fabs(determinant) / length};
    }
    case EInherit::kNoScale:
    case EInherit::kNoScaleOrReflection: {
      if (length == 0.0) return {1.0, 0.0, 0.0, 1.0};
      const double cosine = parent.a / length;
      const double sine = parent.c / length;
      const bool reflected = inherit == EInherit::kNoScale && determinant < 0.0;
      const double flip = reflected ? -1.0 : 1.0;
      return {cosine, -sine * flip, sine, cosine * flip};
    }
  }
  return parent;
}

}  // namespace

SBoneWorld TndLocalMatrix(const SBoneLocal& local) {
  const SMatrix m = LocalMatrix(local);
  return {static_cast<float>(m.a), static_cast<float>(m.b), static_cast<float>(m.c), static_cast<float>(m.d), 0, 0};
}

void TndComputeWorldTransforms(const std::vector<SBoneData>& bones, const std::vector<SBoneLocal>& locals,
                               const SSkeletonPlacement& placement, std::vector<SBoneWorld>& worlds,
                               std::vector<SBoneWorld>* frames) {
  worlds.assign(bones.size(), {});
  if (frames) frames->assign(bones.size(), {});
  if (locals.size() != bones.size()) return;
  const SMatrix skeletonScale{placement.scaleX, 0.0, 0.0, placement.scaleY};
  // The parents' transforms without the skeleton's scale, so that a mode
  // that drops the parent's rotation or scale never drops the skeleton's.
  std::vector<SMatrix> unscaled(bones.size(), SMatrix{1.0, 0.0, 0.0, 1.0});
  for (size_t i = 0; i < bones.size(); ++i) {
    const SBoneLocal& local = locals[i];
    const int32_t parent = bones[i].parent;
    SMatrix inherited{1.0, 0.0, 0.0, 1.0};
    double x = local.x;
    double y = local.y;
    if (parent >= 0 && static_cast<size_t>(parent) < i) {
      const SBoneWorld& p = worlds[static_cast<size_t>(parent)];
      const double px = p.a * x + p.b * y + p.worldX;
      const double py = p.c * x + p.d * y + p.worldY;
      x = px;
      y = py;
      inherited = Inherited(unscaled[static_cast<size_t>(parent)], bones[i].inherit);
    } else {
      x = x * placement.scaleX + placement.x;
      y = y * placement.scaleY + placement.y;
    }
    const SMatrix own = Multiply(inherited, LocalMatrix(local));
    unscaled[i] = own;
    const SMatrix world = Multiply(skeletonScale, own);
    if (frames) {
      const SMatrix frame = Multiply(skeletonScale, inherited);
      (*frames)[i] = {static_cast<float>(frame.a), static_cast<float>(frame.b), static_cast<float>(frame.c),
                      static_cast<float>(frame.d), static_cast<float>(x),       static_cast<float>(y)};
    }
    worlds[i] = {static_cast<float>(world.a), static_cast<float>(world.b), static_cast<float>(world.c),
                 static_cast<float>(world.d), static_cast<float>(x),       static_cast<float>(y)};
  }
}

}  // namespace platform::spine
