#include "platform/spine/skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/spine/path_shape.h"

namespace platform::spine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = kPi / 180.0;

// Path constraint modes by their file codes.
constexpr int32_t kPositionFixed = 0;
constexpr int32_t kSpacingLength = 0;
constexpr int32_t kSpacingFixed = 1;
constexpr int32_t kSpacingPercent = 2;
constexpr int32_t kRotateTangent = 0;
constexpr int32_t kRotateChainScale = 2;

// An angle in degrees brought into (-180, 180].
double WrapDegrees(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  if (degrees > 180.0) degrees -= 360.0;
  if (degrees <= -180.0) degrees += 360.0;
  return degrees;
}

double WrapRadians(double radians) { return WrapDegrees(radians / kDegrees) * kDegrees; }

// Solves m * (x, y) = (u, v); false for a singular matrix.
bool Solve(double a, double b, double c, double d, double u, double v, double& x, double& y) {
  const double determinant = a * d - b * c;
  if (std::fabs(determinant) < 1e-12) return false;
  x = (d * u - b * v) / determinant;
  y = (a * v - c * u) / determinant;
  return true;
}

void Rotate(SBoneWorld& world, double radians) {
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  const double a = world.a, b = world.b, c = world.c, d = world.d;
  world.a = static_cast<float>(cosine * a - sine * c);
  world.c = static_cast<float>(sine * a + cosine * c);
  world.b = static_cast<float>(cosine * b - sine * d);
  world.d = static_cast<float>(sine * b + cosine * d);
}

void Transform(const SBoneWorld& world, double x, double y, float& outX, float& outY) {
  outX = static_cast<float>(world.a * x + world.b * y + world.worldX);
  outY = static_cast<float>(world.c * x + world.d * y + world.worldY);
}

}  // namespace

const SAttachment* SSkin::Find(int32_t slot, std::string_view key) const {
  const auto found = attachments.find({slot, std::string(key)});
  return found == attachments.end() ? nullptr : &found->second;
}

CSkeleton::CSkeleton(std::shared_ptr<const CSkeletonData> data) : m_data(std::move(data)) {
  const CSkeletonData& d = *m_data;
  locals.resize(d.bones.size());
  slots.resize(d.slots.size());
  ik.resize(d.ik.size());
  transform.resize(d.transform.size());
  path.resize(d.path.size());
  for (size_t i = 0; i < d.ik.size(); ++i) m_constraintOrder.push_back({EConstraint::kIk, i});
  for (size_t i = 0; i < d.transform.size(); ++i) m_constraintOrder.push_back({EConstraint::kTransform, i});
  for (size_t i = 0; i < d.path.size(); ++i) m_constraintOrder.push_back({EConstraint::kPath, i});
  const auto order = [&](const SConstraintRef& at) {
    switch (at.kind) {
      case EConstraint::kIk:
        return d.ik[at.index].order;
      case EConstraint::kTransform:
        return d.transform[at.index].order;
      case EConstraint::kPath:
        return d.path[at.index].order;
    }
    return 0;
  };
  std::stable_sort(m_constraintOrder.begin(), m_constraintOrder.end(),
                   [&](const SConstraintRef& left, const SConstraintRef& right) { return order(left) < order(right); });
  SetToSetupPose();
}

void CSkeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void CSkeleton::SetBonesToSetupPose() {
  const CSkeletonData& d = *m_data;
  for (size_t i = 0; i < d.bones.size(); ++i) locals[i] = d.bones[i].setup;
  for (size_t i = 0; i < d.ik.size(); ++i) {
    const SIkConstraintData& c = d.ik[i];
    ik[i] = {c.mix, c.softness, c.bendDirection, c.compress, c.stretch};
  }
  for (size_t i = 0; i < d.transform.size(); ++i) {
    const STransformConstraintData& c = d.transform[i];
    transform[i] = {c.mixRotate, c.mixX, c.mixY, c.mixScaleX, c.mixScaleY, c.mixShearY};
  }
  for (size_t i = 0; i < d.path.size(); ++i) {
    const SPathConstraintData& c = d.path[i];
    path[i] = {c.position, c.spacing, c.mixRotate, c.mixX, c.mixY};
  }
}

void CSkeleton::SetSlotsToSetupPose() {
  const CSkeletonData& d = *m_data;
  drawOrder.resize(d.slots.size());
  for (size_t i = 0; i < d.slots.size(); ++i) {
    drawOrder[i] = static_cast<int32_t>(i);
    slots[i].color = d.slots[i].color;
    slots[i].dark = d.slots[i].dark;
    slots[i].attachment = nullptr;
    slots[i].attachmentKey.clear();
    SetAttachment(static_cast<int32_t>(i), d.slots[i].attachment);
  }
}

void CSkeleton::SetAttachment(int32_t slot, std::string_view key) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) return;
  SSlotState& state = slots[static_cast<size_t>(slot)];
  const SSkin* skin = m_data->GetDefaultSkin();
  const SAttachment* attachment = key.empty() || !skin ? nullptr : skin->Find(slot, key);
  if (attachment == state.attachment) return;
  state.attachment = attachment;
  state.attachmentKey = attachment ? std::string(key) : std::string();
  state.deform.clear();
  state.sequenceIndex = -1;
}

void CSkeleton::UpdateWorldTransform() {
  const CSkeletonData& d = *m_data;
  m_applied = locals;
  TndComputeWorldTransforms(d.bones, m_applied, placement, worlds, &m_frames);
  for (const SConstraintRef& at : m_constraintOrder) {
    switch (at.kind) {
      case EConstraint::kIk:
        if (d.ik[at.index].skinRequired) continue;
        ApplyIk(at.index);
        break;
      case EConstraint::kTransform:
        if (d.transform[at.index].skinRequired) continue;
        ApplyTransform(at.index);
        break;
      case EConstraint::kPath:
        if (d.path[at.index].skinRequired) continue;
        ApplyPath(at.index);
        break;
    }
    TndComputeWorldTransforms(d.bones, m_applied, placement, worlds, &m_frames);
  }
}

void CSkeleton::GetParentFrame(size_t bone, double frame[4]) const {
  const SBoneWorld& f = m_frames[bone];
  frame[0] = f.a;
  frame[1] = f.b;
  frame[2] = f.c;
  frame[3] = f.d;
}

void CSkeleton::ApplyIk(size_t index) {
  const SIkConstraintData& data = m_data->ik[index];
  const SIkState& state = ik[index];
  const size_t bones = m_data->bones.size();
  if (data.bones.empty() || static_cast<size_t>(data.target) >= bones || state.mix == 0.0f) return;
  const SBoneWorld& target = worlds[static_cast<size_t>(data.target)];
  const size_t first = static_cast<size_t>(data.bones[0]);
  double f[4];
  GetParentFrame(first, f);
  const SBoneWorld& origin = worlds[first];
  // The target in the frame the first bone turns in, from its origin.
  double tx = 0.0, ty = 0.0;
  if (!Solve(f[0], f[1], f[2], f[3], target.worldX - origin.worldX, target.worldY - origin.worldY, tx, ty)) return;
  SBoneLocal& parent = m_applied[first];
  const double mix = state.mix;
  if (data.bones.size() == 1) {
    const double turn = std::atan2(ty, tx) / kDegrees - parent.shearX;
    parent.rotation = static_cast<float>(parent.rotation + WrapDegrees(turn - parent.rotation) * mix);
    const double length = m_data->bones[first].length * parent.scaleX;
    const double distance = std::hypot(tx, ty);
    if (std::fabs(length) > 1e-4 && ((state.compress && distance < length) || (state.stretch && distance > length))) {
      const double scale = (distance / length - 1.0) * mix + 1.0;
      parent.scaleX = static_cast<float>(parent.scaleX * scale);
      if (data.uniform) parent.scaleY = static_cast<float>(parent.scaleY * scale);
    }
    return;
  }
  const size_t second = static_cast<size_t>(data.bones[1]);
  if (m_data->bones[second].parent != static_cast<int32_t>(first)) return;
  const SBoneWorld& child = worlds[second];
  double cx = 0.0, cy = 0.0, dx = 0.0, dy = 0.0;
  if (!Solve(f[0], f[1], f[2], f[3], child.worldX - origin.worldX, child.worldY - origin.worldY, cx, cy)) return;
  Solve(f[0], f[1], f[2], f[3], child.a, child.c, dx, dy);
  double l1 = std::hypot(cx, cy);
  double l2 = std::hypot(dx, dy) * m_data->bones[second].length;
  if (l1 < 1e-4) return;
  double distance = std::hypot(tx, ty);
  const double reach = l1 + l2;
  if (state.stretch && distance > reach && reach > 1e-4) {
    const double scale = (distance / reach - 1.0) * mix + 1.0;
    parent.scaleX = static_cast<float>(parent.scaleX * scale);
    if (data.uniform) parent.scaleY = static_cast<float>(parent.scaleY * scale);
    l1 *= scale;
    l2 *= scale;
  } else if (state.softness > 0.0f && distance > reach - state.softness && distance > 0.0) {
    // Eases into full reach instead of snapping straight at its end.
    const double softness = state.softness;
    const double eased = reach - softness + softness * (1.0 - std::exp(-(distance - reach + softness) / softness));
    tx *= eased / distance;
    ty *= eased / distance;
    distance = eased;
  }
  double bendCosine = 1.0;
  if (l2 > 1e-9) bendCosine = (distance * distance - l1 * l1 - l2 * l2) / (2.0 * l1 * l2);
  const double bend = std::acos(std::clamp(bendCosine, -1.0, 1.0)) * (data.bendDirection < 0 ? -1.0 : 1.0);
  const double toChild = std::atan2(ty, tx) - std::atan2(l2 * std::sin(bend), l1 + l2 * std::cos(bend));
  const double parentTurn = WrapDegrees((toChild - std::atan2(cy, cx)) / kDegrees);
  const double childTurn = WrapDegrees((toChild + bend - std::atan2(dy, dx)) / kDegrees - parentTurn);
  parent.rotation = static_cast<float>(parent.rotation + parentTurn * mix);
  m_applied[second].rotation = static_cast<float>(m_applied[second].rotation + childTurn * mix);
}

void CSkeleton::ApplyTransform(size_t index) {
  const STransformConstraintData& data = m_data->transform[index];
  const STransformState& mix = transform[index];
  const size_t bones = m_data->bones.size();
  if (static_cast<size_t>(data.target) >= bones) return;
  const size_t targetIndex = static_cast<size_t>(data.target);
  if (data.local) {
    const SBoneLocal target = m_applied[targetIndex];
    for (const int32_t at : data.bones) {
      SBoneLocal& bone = m_applied[static_cast<size_t>(at)];
      if (data.relative) {
        bone.rotation += (target.rotation + data.offsetRotation) * mix.mixRotate;
        bone.x += (target.x + data.offsetX) * mix.mixX;
        bone.y += (target.y + data.offsetY) * mix.mixY;
        bone.scaleX *= (target.scaleX - 1.0f + data.offsetScaleX) * mix.mixScaleX + 1.0f;
        bone.scaleY *= (target.scaleY - 1.0f + data.offsetScaleY) * mix.mixScaleY + 1.0f;
        bone.shearY += (target.shearY + data.offsetShearY) * mix.mixShearY;
        continue;
      }
      bone.rotation +=
          static_cast<float>(WrapDegrees(target.rotation - bone.rotation + data.offsetRotation) * mix.mixRotate);
      bone.x += (target.x - bone.x + data.offsetX) * mix.mixX;
      bone.y += (target.y - bone.y + data.offsetY) * mix.mixY;
      bone.scaleX += (target.scaleX - bone.scaleX + data.offsetScaleX) * mix.mixScaleX;
      bone.scaleY += (target.scaleY - bone.scaleY + data.offsetScaleY) * mix.mixScaleY;
      bone.shearY += (target.shearY - bone.shearY + data.offsetShearY) * mix.mixShearY;
    }
    return;
  }
  for (const int32_t at : data.bones) {
    // Each bone reads the target as the last constraint step left it.
    const SBoneWorld target = worlds[targetIndex];
    SBoneWorld world = worlds[static_cast<size_t>(at)];
    const double targetRotation = std::atan2(target.c, target.a);
    if (mix.mixRotate != 0.0f) {
      double turn = targetRotation + data.offsetRotation * kDegrees;
      if (!data.relative) turn -= std::atan2(world.c, world.a);
      Rotate(world, WrapRadians(turn) * mix.mixRotate);
    }
    float tx = 0.0f, ty = 0.0f;
    Transform(target, data.offsetX, data.offsetY, tx, ty);
    if (data.relative) {
      world.worldX += tx * mix.mixX;
      world.worldY += ty * mix.mixY;
    } else {
      world.worldX += (tx - world.worldX) * mix.mixX;
      world.worldY += (ty - world.worldY) * mix.mixY;
    }
    const auto scaleAxis = [&](float& u, float& v, double targetLength, float offset, float axisMix) {
      if (axisMix == 0.0f) return;
      const double length = std::hypot(u, v);
      double factor = (targetLength - 1.0 + offset) * axisMix + 1.0;
      if (!data.relative) {
        if (length == 0.0) return;
        factor = (length + (targetLength - length + offset) * axisMix) / length;
      }
      u = static_cast<float>(u * factor);
      v = static_cast<float>(v * factor);
    };
    scaleAxis(world.a, world.c, std::hypot(target.a, target.c), data.offsetScaleX, mix.mixScaleX);
    scaleAxis(world.b, world.d, std::hypot(target.b, target.d), data.offsetScaleY, mix.mixScaleY);
    if (mix.mixShearY != 0.0f) {
      const double yAxis = std::atan2(world.d, world.b);
      const double targetShear = std::atan2(target.d, target.b) - targetRotation;
      double shear = data.relative ? targetShear - kPi / 2.0 : targetShear - (yAxis - std::atan2(world.c, world.a));
      shear = WrapRadians(shear);
      const double turned = yAxis + (shear + data.offsetShearY * kDegrees) * mix.mixShearY;
      const double length = std::hypot(world.b, world.d);
      world.b = static_cast<float>(std::cos(turned) * length);
      world.d = static_cast<float>(std::sin(turned) * length);
    }
    SetWorld(static_cast<size_t>(at), world);
    TndComputeWorldTransforms(m_data->bones, m_applied, placement, worlds, &m_frames);
  }
}

void CSkeleton::GetPathDistances(const SPathConstraintData& data, const SPathState& state, double length,
                                 std::vector<double>& distances) const {
  const size_t count = data.bones.size();
  // The gap after each bone, first its length as drawn (its setup length
  // times its world x scale) for the spacings that use it.
  std::vector<double>& spaces = distances;
  spaces.assign(count + 1, 0.0);
  double boneLengths = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const size_t bone = static_cast<size_t>(data.bones[i]);
    const SBoneWorld& w = worlds[bone];
    spaces[i + 1] = m_data->bones[bone].length * std::hypot(w.a, w.c);
    boneLengths += spaces[i + 1];
  }
  for (size_t i = 1; i <= count; ++i) {
    switch (data.spacingMode) {
      case kSpacingLength:
        spaces[i] += state.spacing;
        break;
      case kSpacingFixed:
        spaces[i] = state.spacing;
        break;
      case kSpacingPercent:
        spaces[i] = state.spacing * length;
        break;
      default:
        spaces[i] = boneLengths > 1e-9 ? state.spacing * length * spaces[i] / boneLengths : 0.0;
        break;
    }
  }
  // Running sums from the first bone's place turn the gaps into distances.
  spaces[0] = data.positionMode == kPositionFixed ? state.position : state.position * length;
  for (size_t i = 1; i <= count; ++i) spaces[i] += spaces[i - 1];
}

void CSkeleton::ApplyPath(size_t index) {
  const SPathConstraintData& data = m_data->path[index];
  const SPathState& state = path[index];
  if (state.mixRotate == 0.0f && state.mixX == 0.0f && state.mixY == 0.0f) return;
  if (data.bones.empty() || static_cast<size_t>(data.targetSlot) >= slots.size()) return;
  const SAttachment* attachment = slots[static_cast<size_t>(data.targetSlot)].attachment;
  if (!attachment || attachment->type != EAttachmentType::kPath) return;
  if (!ComputeWorldVertices(data.targetSlot, nullptr, m_pathVertices)) return;
  CPathShape shape;
  if (!shape.Build(*attachment, m_pathVertices)) return;
  GetPathDistances(data, state, shape.GetLength(), m_pathDistances);
  // Every bone moves from where the bones stood before the constraint, so
  // that a partial mix lies between that pose and the path's.
  m_pathStart.clear();
  for (const int32_t bone : data.bones) m_pathStart.push_back(worlds[static_cast<size_t>(bone)]);
  const bool chain = data.rotateMode != kRotateTangent;
  for (size_t i = 0; i < data.bones.size(); ++i) {
    const size_t bone = static_cast<size_t>(data.bones[i]);
    SBoneWorld world = m_pathStart[i];
    const SPathPoint point = shape.At(m_pathDistances[i]);
    double angle = point.angle;
    if (chain) {
      // Towards the next bone's place; where it coincides, along the path.
      const SPathPoint next = shape.At(m_pathDistances[i + 1]);
      const double reach = std::hypot(next.x - point.x, next.y - point.y);
      if (reach > 1e-6) angle = std::atan2(next.y - point.y, next.x - point.x);
      const double length = m_data->bones[bone].length * std::hypot(world.a, world.c);
      if (data.rotateMode == kRotateChainScale && length > 1e-6) {
        const double scale = (reach / length - 1.0) * state.mixRotate + 1.0;
        world.a = static_cast<float>(world.a * scale);
        world.c = static_cast<float>(world.c * scale);
      }
    }
    world.worldX = static_cast<float>(world.worldX + (point.x - world.worldX) * state.mixX);
    world.worldY = static_cast<float>(world.worldY + (point.y - world.worldY) * state.mixY);
    if (state.mixRotate != 0.0f) {
      const double turn = angle + data.rotation * kDegrees - std::atan2(world.c, world.a);
      Rotate(world, WrapRadians(turn) * state.mixRotate);
    }
    SetWorld(bone, world);
    TndComputeWorldTransforms(m_data->bones, m_applied, placement, worlds, &m_frames);
  }
}

void CSkeleton::SetWorld(size_t bone, const SBoneWorld& world) {
  double f[4];
  GetParentFrame(bone, f);
  double a = 0.0, c = 0.0, b = 0.0, d = 0.0;
  if (!Solve(f[0], f[1], f[2], f[3], world.a, world.c, a, c)) return;
  Solve(f[0], f[1], f[2], f[3], world.b, world.d, b, d);
  SBoneLocal& local = m_applied[bone];
  const int32_t parent = m_data->bones[bone].parent;
  double x = 0.0, y = 0.0;
  if (parent >= 0 && static_cast<size_t>(parent) < bone) {
    const SBoneWorld& p = worlds[static_cast<size_t>(parent)];
    if (!Solve(p.a, p.b, p.c, p.d, world.worldX - p.worldX, world.worldY - p.worldY, x, y)) return;
  } else {
    if (placement.scaleX == 0.0f || placement.scaleY == 0.0f) return;
    x = (world.worldX - placement.x) / placement.scaleX;
    y = (world.worldY - placement.y) / placement.scaleY;
  }
  // Columns (a, c) and (b, d): the x axis carries rotation and scale x,
  // the y axis scale y and the shear; a reflection goes to scale y.
  const double scaleX = std::hypot(a, c);
  if (scaleX < 1e-12) return;
  const double determinant = a * d - b * c;
  double scaleY = std::hypot(b, d);
  double shearY = std::atan2(-(a * b + c * d), determinant);
  if (determinant < 0.0) {
    scaleY = -scaleY;
    shearY = std::atan2(a * b + c * d, -determinant);
  }
  local.x = static_cast<float>(x);
  local.y = static_cast<float>(y);
  local.rotation = static_cast<float>(std::atan2(c, a) / kDegrees);
  local.scaleX = static_cast<float>(scaleX);
  local.scaleY = static_cast<float>(scaleY);
  local.shearX = 0.0f;
  local.shearY = static_cast<float>(shearY / kDegrees);
}

bool CSkeleton::ComputeWorldVertices(int32_t slot, const SAtlasRegion* region, std::vector<float>& vertices) const {
  vertices.clear();
  if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) return false;
  const SSlotState& state = slots[static_cast<size_t>(slot)];
  const SAttachment* attachment = state.attachment;
  if (!attachment || worlds.empty()) return false;
  const size_t boneIndex = static_cast<size_t>(m_data->slots[static_cast<size_t>(slot)].bone);
  if (boneIndex >= worlds.size()) return false;
  const SBoneWorld& bone = worlds[boneIndex];
  if (attachment->type == EAttachmentType::kRegion) {
    double left = -attachment->width / 2.0, bottom = -attachment->height / 2.0;
    double right = -left, top = -bottom;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
      const double w = attachment->width / region->originalWidth;
      const double h = attachment->height / region->originalHeight;
      left += region->offsetX * w;
      bottom += region->offsetY * h;
      right -= (region->originalWidth - region->offsetX - region->width) * w;
      top -= (region->originalHeight - region->offsetY - region->height) * h;
    }
    const double cosine = std::cos(attachment->rotation * kDegrees);
    const double sine = std::sin(attachment->rotation * kDegrees);
    const double corners[8] = {left, bottom, left, top, right, top, right, bottom};
    vertices.resize(8);
    for (size_t i = 0; i < 4; ++i) {
      const double cx = corners[i * 2] * attachment->scaleX;
      const double cy = corners[i * 2 + 1] * attachment->scaleY;
      const double lx = cosine * cx - sine * cy + attachment->x;
      const double ly = sine * cx + cosine * cy + attachment->y;
      Transform(bone, lx, ly, vertices[i * 2], vertices[i * 2 + 1]);
    }
    return true;
  }
  if (attachment->type == EAttachmentType::kPoint) return false;
  const std::vector<float>& deform = state.deform;
  const bool deformed = deform.size() == attachment->DeformLength();
  if (!attachment->IsWeighted()) {
    const size_t count = attachment->vertices.size() / 2;
    vertices.resize(count * 2);
    for (size_t i = 0; i < count; ++i) {
      const double x = attachment->vertices[i * 2] + (deformed ? deform[i * 2] : 0.0f);
      const double y = attachment->vertices[i * 2 + 1] + (deformed ? deform[i * 2 + 1] : 0.0f);
      Transform(bone, x, y, vertices[i * 2], vertices[i * 2 + 1]);
    }
    return true;
  }
  // Readers check that the influence lists fit the bones and the vertices.
  const std::vector<int32_t>& influences = attachment->bones;
  vertices.reserve(static_cast<size_t>(attachment->vertexCount) * 2);
  size_t at = 0;
  size_t influence = 0;
  while (at < influences.size()) {
    const size_t count = static_cast<size_t>(influences[at++]);
    double x = 0.0, y = 0.0;
    for (size_t k = 0; k < count && at < influences.size(); ++k, ++at, ++influence) {
      const SBoneWorld& w = worlds[static_cast<size_t>(influences[at])];
      const double bx = attachment->vertices[influence * 3] + (deformed ? deform[influence * 2] : 0.0f);
      const double by = attachment->vertices[influence * 3 + 1] + (deformed ? deform[influence * 2 + 1] : 0.0f);
      const double weight = attachment->vertices[influence * 3 + 2];
      x += (w.a * bx + w.b * by + w.worldX) * weight;
      y += (w.c * bx + w.d * by + w.worldY) * weight;
    }
    vertices.push_back(static_cast<float>(x));
    vertices.push_back(static_cast<float>(y));
  }
  return true;
}

void CSkeleton::GetBounds(float& x, float& y, float& width, float& height) const {
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  std::vector<float> vertices;
  for (const int32_t slot : drawOrder) {
    const SAttachment* attachment = slots[static_cast<size_t>(slot)].attachment;
    if (!attachment || (attachment->type != EAttachmentType::kRegion && !attachment->IsMesh())) continue;
    if (!ComputeWorldVertices(slot, nullptr, vertices)) continue;
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
      minX = std::min<double>(minX, vertices[i]);
      maxX = std::max<double>(maxX, vertices[i]);
      minY = std::min<double>(minY, vertices[i + 1]);
      maxY = std::max<double>(maxY, vertices[i + 1]);
    }
  }
  if (minX > maxX) {
    x = y = width = height = 0.0f;
    return;
  }
  x = static_cast<float>(minX);
  y = static_cast<float>(minY);
  width = static_cast<float>(maxX - minX);
  height = static_cast<float>(maxY - minY);
}

}  // namespace platform::spine
