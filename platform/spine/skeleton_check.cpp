#include "platform/spine/skeleton_check.h"

#include <cmath>

namespace platform::spine {

namespace {

bool Within(int32_t index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

bool ResolveLinkedMeshes(CSkeletonData& data, std::string& error) {
  for (SSkin& skin : data.skins) {
    for (auto& [where, attachment] : skin.attachments) {
      if (attachment.type != EAttachmentType::kLinkedMesh) continue;
      const int32_t parentSkin = data.FindSkin(attachment.parentSkin.empty() ? "default" : attachment.parentSkin);
      const SAttachment* parent =
          parentSkin < 0 ? nullptr
                         : data.skins[static_cast<size_t>(parentSkin)].Find(where.first, attachment.parentKey);
      if (!parent || parent->type != EAttachmentType::kMesh) {
        error = "linked mesh without its parent mesh: " + where.second;
        return false;
      }
      attachment.vertexCount = parent->vertexCount;
      attachment.bones = parent->bones;
      attachment.vertices = parent->vertices;
      attachment.uvs = parent->uvs;
      attachment.triangles = parent->triangles;
      attachment.hullLength = parent->hullLength;
    }
  }
  return true;
}

bool CheckVertices(const CSkeletonData& data, const SAttachment& attachment) {
  if (attachment.vertexCount < 0) return false;
  const size_t count = static_cast<size_t>(attachment.vertexCount);
  if (!attachment.IsWeighted()) return attachment.vertices.size() == count * 2;
  size_t at = 0;
  size_t influences = 0;
  for (size_t vertex = 0; vertex < count; ++vertex) {
    if (at >= attachment.bones.size()) return false;
    const int32_t bones = attachment.bones[at++];
    if (bones < 0 || static_cast<size_t>(bones) > attachment.bones.size() - at) return false;
    for (int32_t k = 0; k < bones; ++k) {
      if (!Within(attachment.bones[at++], data.bones.size())) return false;
    }
    influences += static_cast<size_t>(bones);
  }
  return at == attachment.bones.size() && attachment.vertices.size() == influences * 3;
}

bool CheckAttachment(const CSkeletonData& data, const SAttachment& attachment) {
  switch (attachment.type) {
    case EAttachmentType::kRegion:
    case EAttachmentType::kPoint:
      return true;
    case EAttachmentType::kClipping:
      if (attachment.endSlot != -1 && !Within(attachment.endSlot, data.slots.size())) return false;
      return CheckVertices(data, attachment);
    case EAttachmentType::kBoundingBox:
    case EAttachmentType::kPath:
      return CheckVertices(data, attachment);
    case EAttachmentType::kMesh:
    case EAttachmentType::kLinkedMesh:
      break;
  }
  if (!CheckVertices(data, attachment)) return false;
  if (attachment.uvs.size() != static_cast<size_t>(attachment.vertexCount) * 2) return false;
  if (attachment.triangles.size() % 3 != 0) return false;
  for (const uint16_t index : attachment.triangles) {
    if (index >= attachment.vertexCount) return false;
  }
  return true;
}

bool CheckBones(const CSkeletonData& data) {
  for (size_t i = 0; i < data.bones.size(); ++i) {
    const int32_t parent = data.bones[i].parent;
    // Parents come first, so one walk in order poses every bone.
    if (i == 0 ? parent != -1 : !Within(parent, i)) return false;
  }
  for (const SSlotData& slot : data.slots) {
    if (!Within(slot.bone, data.bones.size())) return false;
  }
  for (const SIkConstraintData& ik : data.ik) {
    if (ik.bones.empty() || ik.bones.size() > 2 || !Within(ik.target, data.bones.size())) return false;
    for (const int32_t bone : ik.bones) {
      if (!Within(bone, data.bones.size())) return false;
    }
  }
  for (const STransformConstraintData& transform : data.transform) {
    if (!Within(transform.target, data.bones.size())) return false;
    for (const int32_t bone : transform.bones) {
      if (!Within(bone, data.bones.size())) return false;
    }
  }
  for (const SPathConstraintData& path : data.path) {
    if (!Within(path.targetSlot, data.slots.size())) return false;
    for (const int32_t bone : path.bones) {
      if (!Within(bone, data.bones.size())) return false;
    }
  }
  return true;
}

bool CheckSkins(const CSkeletonData& data) {
  for (const SSkin& skin : data.skins) {
    const auto all = [](const std::vector<int32_t>& items, size_t size) {
      for (const int32_t item : items) {
        if (!Within(item, size)) return false;
      }
      return true;
    };
    if (!all(skin.bones, data.bones.size()) || !all(skin.ik, data.ik.size()) ||
        !all(skin.transform, data.transform.size()) || !all(skin.path, data.path.size()))
      return false;
    for (const auto& [where, attachment] : skin.attachments) {
      if (!Within(where.first, data.slots.size()) || !CheckAttachment(data, attachment)) return false;
    }
  }
  return true;
}

size_t ValueCount(const STimeline& timeline) {
  switch (timeline.type) {
    case ETimelineType::kAttachment:
    case ETimelineType::kDeform:
    case ETimelineType::kDrawOrder:
    case ETimelineType::kEvent:
      return 0;
    case ETimelineType::kSequence:
      return timeline.times.size();
    default:
      return timeline.times.size() * static_cast<size_t>(timeline.channels);
  }
}

size_t TargetLimit(const CSkeletonData& data, ETimelineType type) {
  switch (type) {
    case ETimelineType::kAttachment:
    case ETimelineType::kRgba:
    case ETimelineType::kRgb:
    case ETimelineType::kAlpha:
    case ETimelineType::kRgba2:
    case ETimelineType::kRgb2:
    case ETimelineType::kDeform:
    case ETimelineType::kSequence:
      return data.slots.size();
    case ETimelineType::kIk:
      return data.ik.size();
    case ETimelineType::kTransform:
      return data.transform.size();
    case ETimelineType::kPathPosition:
    case ETimelineType::kPathSpacing:
    case ETimelineType::kPathMix:
      return data.path.size();
    case ETimelineType::kDrawOrder:
    case ETimelineType::kEvent:
      return 1;
    default:
      return data.bones.size();
  }
}

bool CheckTimeline(const CSkeletonData& data, const STimeline& timeline, float& lastTime) {
  const size_t frames = timeline.times.size();
  if (!Within(timeline.target, TargetLimit(data, timeline.type))) return false;
  if (timeline.channels < 1 || timeline.channels > 7) return false;
  for (size_t i = 0; i < frames; ++i) {
    if (!std::isfinite(timeline.times[i]) || (i > 0 && timeline.times[i] < timeline.times[i - 1])) return false;
  }
  if (frames > 0) lastTime = std::max(lastTime, timeline.times.back());
  if (timeline.values.size() != ValueCount(timeline)) return false;
  const bool curved = ValueCount(timeline) > 0 && timeline.type != ETimelineType::kSequence;
  if (curved && timeline.curves.size() != frames * static_cast<size_t>(timeline.channels)) return false;
  switch (timeline.type) {
    case ETimelineType::kAttachment:
      return timeline.names.size() == frames;
    case ETimelineType::kIk:
      return timeline.ints.size() == frames * 3;
    case ETimelineType::kSequence:
      if (timeline.ints.size() != frames * 2) return false;
      for (size_t i = 0; i < frames; ++i) {
        if (timeline.ints[i * 2] < 0 || timeline.ints[i * 2] > 6 || timeline.ints[i * 2 + 1] < 0) return false;
      }
      break;
    case ETimelineType::kDrawOrder:
      if (timeline.drawOrders.size() != frames) return false;
      for (const std::vector<int32_t>& order : timeline.drawOrders) {
        if (!order.empty() && order.size() != data.slots.size()) return false;
      }
      return true;
    case ETimelineType::kEvent:
      if (timeline.events.size() != frames) return false;
      for (const SEventKey& key : timeline.events) {
        if (!Within(key.event, data.events.size())) return false;
      }
      return true;
    default:
      break;
  }
  if (timeline.type != ETimelineType::kDeform && timeline.type != ETimelineType::kSequence) return true;
  if (!Within(timeline.skin, data.skins.size())) return false;
  const SAttachment* attachment =
      data.skins[static_cast<size_t>(timeline.skin)].Find(timeline.target, timeline.attachment);
  if (!attachment) return false;
  if (timeline.type == ETimelineType::kSequence) return true;
  if (attachment->type == EAttachmentType::kRegion || attachment->type == EAttachmentType::kPoint) return false;
  if (timeline.deforms.size() != frames || timeline.curves.size() != frames) return false;
  for (const std::vector<float>& deform : timeline.deforms) {
    if (deform.size() != attachment->DeformLength()) return false;
  }
  return true;
}

}  // namespace

bool TndFinishSkeletonData(CSkeletonData& data, std::string& error) {
  if (!ResolveLinkedMeshes(data, error)) return false;
  if (!CheckBones(data)) {
    error = "a bone, slot or constraint names a bone or slot that is not there";
    return false;
  }
  if (!CheckSkins(data)) {
    error = "an attachment's vertices, triangles or slots do not fit";
    return false;
  }
  for (CAnimation& animation : data.animations) {
    float lastTime = 0.0f;
    for (size_t i = 0; i < animation.timelines.size(); ++i) {
      const STimeline& timeline = animation.timelines[i];
      if (!CheckTimeline(data, timeline, lastTime)) {
        error = "timeline " + std::to_string(i) + " (kind " + std::to_string(static_cast<int>(timeline.type)) +
                ") of the animation " + animation.name + " does not fit the skeleton";
        return false;
      }
    }
    animation.duration = lastTime;
  }
  return true;
}

}  // namespace platform::spine
