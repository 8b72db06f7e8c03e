#include "platform/spine/skeleton_json.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/numeric_cast.h"
#include "platform/spine/draw_order.h"
#include "platform/spine/skeleton_check.h"

namespace platform::spine {

namespace {

// Far beyond any exported skeleton; keeps a hostile file from making the
// reader allocate without bound.
constexpr size_t kMaxItems = 1u << 20;

const cJSON* Child(const cJSON* object, const char* key) {
  return object ? cJSON_GetObjectItemCaseSensitive(object, key) : nullptr;
}

float Number(const cJSON* object, const char* key, float fallback) {
  const cJSON* item = Child(object, key);
  if (!cJSON_IsNumber(item)) return fallback;
  const double value = item->valuedouble;
  return std::isfinite(value) ? static_cast<float>(value) : fallback;
}

int32_t Integer(const cJSON* object, const char* key, int32_t fallback) {
  const cJSON* item = Child(object, key);
  return cJSON_IsNumber(item) ? ClampToInteger<int32_t>(item->valuedouble) : fallback;
}

bool Flag(const cJSON* object, const char* key, bool fallback) {
  const cJSON* item = Child(object, key);
  if (cJSON_IsBool(item)) return cJSON_IsTrue(item);
  return fallback;
}

std::string Text(const cJSON* object, const char* key, const char* fallback = "") {
  const cJSON* item = Child(object, key);
  return cJSON_IsString(item) ? std::string(item->valuestring) : std::string(fallback);
}

int32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBBAA", or "RRGGBB" with alpha 1; false for anything else.
bool ParseColor(const std::string& text, SColor& color) {
  if (text.size() != 6 && text.size() != 8) return false;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t i = 0; i < text.size() / 2; ++i) {
    const int32_t high = HexDigit(text[i * 2]);
    const int32_t low = HexDigit(text[i * 2 + 1]);
    if (high < 0 || low < 0) return false;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  color = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

size_t Count(const cJSON* item) { return item ? static_cast<size_t>(cJSON_GetArraySize(item)) : 0; }

class CReading {
 public:
  explicit CReading(CSkeletonData& data) : m_data(data) {}

  bool Read(const cJSON* root) {
    if (!cJSON_IsObject(root)) return Fail("not a JSON object");
    const cJSON* skeleton = Child(root, "skeleton");
    m_data.version = Text(skeleton, "spine");
    if (!m_data.version.empty() && m_data.version.rfind("4.1", 0) != 0) return Fail("not a 4.1 skeleton");
    m_data.x = Number(skeleton, "x", 0.0f);
    m_data.y = Number(skeleton, "y", 0.0f);
    m_data.width = Number(skeleton, "width", 0.0f);
    m_data.height = Number(skeleton, "height", 0.0f);
    return ReadBones(Child(root, "bones")) && ReadSlots(Child(root, "slots")) && ReadIk(Child(root, "ik")) &&
           ReadTransforms(Child(root, "transform")) && ReadPaths(Child(root, "path")) &&
           ReadSkins(Child(root, "skins")) && ReadEvents(Child(root, "events")) &&
           ReadAnimations(Child(root, "animations"));
  }

  const std::string& Error() const { return m_error; }

 private:
  bool Fail(std::string error) {
    if (m_error.empty()) m_error = std::move(error);
    return false;
  }

  // Arrays and objects may be absent; anything else in their place is wrong.
  bool Container(const cJSON* item, bool array, const char* what) {
    if (!item) return true;
    if (array ? !cJSON_IsArray(item) : !cJSON_IsObject(item)) return Fail(std::string(what) + " has the wrong form");
    if (Count(item) > kMaxItems) return Fail(std::string(what) + " is too long");
    return true;
  }

  bool Expand(size_t values) {
    m_expanded += values;
    if (m_expanded <= kMaxExpandedKeyValues) return true;
    return Fail("too many deform or draw order keys");
  }

  bool Named(int32_t index, const std::string& name, const char* what) {
    if (index >= 0) return true;
    return Fail(std::string("unknown ") + what + ": " + name);
  }

  bool ReadBones(const cJSON* bones) {
    if (!Container(bones, true, "bones")) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, bones) {
      SBoneData bone;
      bone.name = Text(item, "name");
      const std::string parent = Text(item, "parent");
      if (!parent.empty()) {
        bone.parent = m_data.FindBone(parent);
        if (!Named(bone.parent, parent, "parent bone")) return false;
      }
      bone.length = Number(item, "length", 0.0f);
      bone.setup = {Number(item, "x", 0.0f),      Number(item, "y", 0.0f),      Number(item, "rotation", 0.0f),
                    Number(item, "scaleX", 1.0f), Number(item, "scaleY", 1.0f), Number(item, "shearX", 0.0f),
                    Number(item, "shearY", 0.0f)};
      const std::string inherit = Text(item, "transform", "normal");
      static const char* const kModes[] = {"normal", "onlyTranslation", "noRotationOrReflection", "noScale",
                                           "noScaleOrReflection"};
      bool known = false;
      for (size_t i = 0; i < 5; ++i) {
        if (inherit != kModes[i]) continue;
        bone.inherit = static_cast<EInherit>(i);
        known = true;
      }
      if (!known) return Fail("unknown inherit mode " + inherit);
      bone.skinRequired = Flag(item, "skin", false);
      m_data.bones.push_back(std::move(bone));
    }
    return true;
  }

  bool ReadColor(const cJSON* object, const char* key, SColor& color) {
    const cJSON* item = Child(object, key);
    if (!item) return true;
    if (!cJSON_IsString(item) || !ParseColor(item->valuestring, color))
      return Fail(std::string("bad colour in ") + key);
    return true;
  }

  bool ReadSlots(const cJSON* slots) {
    if (!Container(slots, true, "slots")) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, slots) {
      SSlotData slot;
      slot.name = Text(item, "name");
      const std::string bone = Text(item, "bone");
      slot.bone = m_data.FindBone(bone);
      if (!Named(slot.bone, bone, "slot bone") || !ReadColor(item, "color", slot.color)) return false;
      if (Child(item, "dark")) {
        slot.hasDark = true;
        if (!ReadColor(item, "dark", slot.dark)) return false;
        slot.dark.a = 1.0f;
      }
      slot.attachment = Text(item, "attachment");
      const std::string blend = Text(item, "blend", "normal");
      static const char* const kBlends[] = {"normal", "additive", "multiply", "screen"};
      bool known = false;
      for (size_t i = 0; i < 4; ++i) {
        if (blend != kBlends[i]) continue;
        slot.blend = static_cast<EBlendMode>(i);
        known = true;
      }
      if (!known) return Fail("unknown blend mode " + blend);
      m_data.slots.push_back(std::move(slot));
    }
    return true;
  }

  template <typename TFind>
  bool Indices(const cJSON* list, TFind find, std::vector<int32_t>& indices, const char* what) {
    if (!Container(list, true, what)) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
      const std::string name = cJSON_IsString(item) ? item->valuestring : "";
      const int32_t index = find(name);
      if (!Named(index, name, what)) return false;
      indices.push_back(index);
    }
    return true;
  }

  bool BoneList(const cJSON* list, std::vector<int32_t>& bones) {
    return Indices(
        list, [&](const std::string& name) { return m_data.FindBone(name); }, bones, "bone");
  }

  template <typename TConstraint>
  bool ReadConstraintHead(const cJSON* item, TConstraint& constraint) {
    constraint.name = Text(item, "name");
    constraint.order = Integer(item, "order", 0);
    constraint.skinRequired = Flag(item, "skin", false);
    return BoneList(Child(item, "bones"), constraint.bones);
  }

  bool Target(const cJSON* item, int32_t& target) {
    const std::string name = Text(item, "target");
    target = m_data.FindBone(name);
    return Named(target, name, "target bone");
  }

  bool ReadIk(const cJSON* list) {
    if (!Container(list, true, "ik")) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
      SIkConstraintData ik;
      if (!ReadConstraintHead(item, ik) || !Target(item, ik.target)) return false;
      ik.mix = Number(item, "mix", 1.0f);
      ik.softness = Number(item, "softness", 0.0f);
      ik.bendDirection = Flag(item, "bendPositive", true) ? 1 : -1;
      ik.compress = Flag(item, "compress", false);
      ik.stretch = Flag(item, "stretch", false);
      ik.uniform = Flag(item, "uniform", false);
      m_data.ik.push_back(std::move(ik));
    }
    return true;
  }

  bool ReadTransforms(const cJSON* list) {
    if (!Container(list, true, "transform")) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
      STransformConstraintData t;
      if (!ReadConstraintHead(item, t) || !Target(item, t.target)) return false;
      t.local = Flag(item, "local", false);
      t.relative = Flag(item, "relative", false);
      t.offsetRotation = Number(item, "rotation", 0.0f);
      t.offsetX = Number(item, "x", 0.0f);
      t.offsetY = Number(item, "y", 0.0f);
      t.offsetScaleX = Number(item, "scaleX", 0.0f);
      t.offsetScaleY = Number(item, "scaleY", 0.0f);
      t.offsetShearY = Number(item, "shearY", 0.0f);
      t.mixRotate = Number(item, "mixRotate", 1.0f);
      t.mixX = Number(item, "mixX", 1.0f);
      t.mixY = Number(item, "mixY", t.mixX);
      t.mixScaleX = Number(item, "mixScaleX", 1.0f);
      t.mixScaleY = Number(item, "mixScaleY", t.mixScaleX);
      t.mixShearY = Number(item, "mixShearY", 1.0f);
      m_data.transform.push_back(std::move(t));
    }
    return true;
  }

  static int32_t Mode(const std::string& text, std::initializer_list<const char*> names, int32_t fallback) {
    int32_t index = 0;
    for (const char* name : names) {
      if (text == name) return index;
      ++index;
    }
    return fallback;
  }

  bool ReadPaths(const cJSON* list) {
    if (!Container(list, true, "path")) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
      SPathConstraintData p;
      if (!ReadConstraintHead(item, p)) return false;
      const std::string target = Text(item, "target");
      p.targetSlot = m_data.FindSlot(target);
      if (!Named(p.targetSlot, target, "target slot")) return false;
      p.positionMode = Mode(Text(item, "positionMode", "percent"), {"fixed", "percent"}, -1);
      p.spacingMode = Mode(Text(item, "spacingMode", "length"), {"length", "fixed", "percent", "proportional"}, -1);
      p.rotateMode = Mode(Text(item, "rotateMode", "tangent"), {"tangent", "chain", "chainScale"}, -1);
      if (p.positionMode < 0 || p.spacingMode < 0 || p.rotateMode < 0) return Fail("unknown path mode");
      p.rotation = Number(item, "rotation", 0.0f);
      p.position = Number(item, "position", 0.0f);
      p.spacing = Number(item, "spacing", 0.0f);
      p.mixRotate = Number(item, "mixRotate", 1.0f);
      p.mixX = Number(item, "mixX", 1.0f);
      p.mixY = Number(item, "mixY", p.mixX);
      m_data.path.push_back(std::move(p));
    }
    return true;
  }

  bool Numbers(const cJSON* list, std::vector<float>& numbers, const char* what) {
    if (!Container(list, true, what)) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
      if (!cJSON_IsNumber(item) || !std::isfinite(item->valuedouble)) return Fail(std::string("bad number in ") + what);
      numbers.push_back(static_cast<float>(item->valuedouble));
    }
    return true;
  }

  // Plain x, y pairs, or per vertex an influence count and that many
  // (bone, x, y, weight) groups: weighted exactly when longer than 2n.
  bool ReadVertices(const cJSON* item, SAttachment& attachment) {
    std::vector<float> numbers;
    if (!Numbers(Child(item, "vertices"), numbers, "vertices")) return false;
    const size_t count = static_cast<size_t>(attachment.vertexCount);
    if (numbers.size() <= count * 2) {
      if (numbers.size() != count * 2) return Fail("too few vertices");
      attachment.vertices = std::move(numbers);
      return true;
    }
    size_t at = 0;
    for (size_t vertex = 0; vertex < count; ++vertex) {
      if (at >= numbers.size()) return Fail("weighted vertices end early");
      const int32_t bones = ClampToInteger<int32_t>(numbers[at++]);
      if (bones < 0 || static_cast<size_t>(bones) > (numbers.size() - at) / 4)
        return Fail("weighted vertices end early");
      attachment.bones.push_back(bones);
      for (int32_t k = 0; k < bones; ++k) {
        attachment.bones.push_back(ClampToInteger<int32_t>(numbers[at]));
        attachment.vertices.insert(attachment.vertices.end(), {numbers[at + 1], numbers[at + 2], numbers[at + 3]});
        at += 4;
      }
    }
    if (at != numbers.size()) return Fail("weighted vertices run on");
    return true;
  }

  bool ReadSequence(const cJSON* item, SAttachment& attachment) {
    const cJSON* sequence = Child(item, "sequence");
    if (!sequence) return true;
    if (!cJSON_IsObject(sequence)) return Fail("bad sequence");
    attachment.hasSequence = true;
    attachment.sequence = {Integer(sequence, "count", 0), Integer(sequence, "start", 1), Integer(sequence, "digits", 0),
                           Integer(sequence, "setup", 0)};
    return true;
  }

  bool ReadAttachment(const cJSON* item, const std::string& key, SAttachment& a) {
    const std::string type = Text(item, "type", "region");
    const int32_t code = Mode(type, {"region", "boundingbox", "mesh", "linkedmesh", "path", "point", "clipping"}, -1);
    if (code < 0) return Fail("unknown attachment type " + type);
    a.type = static_cast<EAttachmentType>(code);
    a.name = Text(item, "name", key.c_str());
    const bool textured = a.type == EAttachmentType::kRegion || a.IsMesh();
    if (textured) a.path = Text(item, "path", a.name.c_str());
    if (textured && !ReadColor(item, "color", a.color)) return false;
    switch (a.type) {
      case EAttachmentType::kRegion:
        a.x = Number(item, "x", 0.0f);
        a.y = Number(item, "y", 0.0f);
        a.scaleX = Number(item, "scaleX", 1.0f);
        a.scaleY = Number(item, "scaleY", 1.0f);
        a.rotation = Number(item, "rotation", 0.0f);
        a.width = Number(item, "width", 0.0f);
        a.height = Number(item, "height", 0.0f);
        return ReadSequence(item, a);
      case EAttachmentType::kMesh: {
        if (!Numbers(Child(item, "uvs"), a.uvs, "uvs")) return false;
        if (a.uvs.size() % 2 != 0) return Fail("odd uv count");
        a.vertexCount = static_cast<int32_t>(a.uvs.size() / 2);
        std::vector<float> triangles;
        if (!Numbers(Child(item, "triangles"), triangles, "triangles")) return false;
        for (const float index : triangles) {
          if (index < 0.0f || index >= a.vertexCount || index > 65535.0f) return Fail("triangle index out of range");
          a.triangles.push_back(static_cast<uint16_t>(index));
        }
        a.hullLength = Integer(item, "hull", 0);
        return ReadVertices(item, a) && ReadSequence(item, a);
      }
      case EAttachmentType::kLinkedMesh:
        a.parentSkin = Text(item, "skin");
        a.parentKey = Text(item, "parent");
        a.inheritTimelines = Flag(item, "timelines", true);
        return ReadSequence(item, a);
      case EAttachmentType::kBoundingBox:
      case EAttachmentType::kClipping:
      case EAttachmentType::kPath:
        break;
      case EAttachmentType::kPoint:
        a.x = Number(item, "x", 0.0f);
        a.y = Number(item, "y", 0.0f);
        a.rotation = Number(item, "rotation", 0.0f);
        return true;
    }
    a.vertexCount = Integer(item, "vertexCount", 0);
    if (a.vertexCount < 0 || static_cast<size_t>(a.vertexCount) > kMaxItems) return Fail("bad vertex count");
    if (a.type == EAttachmentType::kClipping) {
      const std::string end = Text(item, "end");
      if (!end.empty()) {
        a.endSlot = m_data.FindSlot(end);
        if (!Named(a.endSlot, end, "clipping end slot")) return false;
      }
    }
    if (a.type == EAttachmentType::kPath) {
      a.closed = Flag(item, "closed", false);
      a.constantSpeed = Flag(item, "constantSpeed", true);
      if (!Numbers(Child(item, "lengths"), a.lengths, "lengths")) return false;
    }
    return ReadVertices(item, a);
  }

  bool ReadSkins(const cJSON* skins) {
    if (!Container(skins, true, "skins")) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, skins) {
      SSkin skin;
      skin.name = Text(item, "name");
      if (!BoneList(Child(item, "bones"), skin.bones) ||
          !Indices(
              Child(item, "ik"), [&](const std::string& n) { return FindIn(m_data.ik, n); }, skin.ik, "ik") ||
          !Indices(
              Child(item, "transform"), [&](const std::string& n) { return FindIn(m_data.transform, n); },
              skin.transform, "transform") ||
          !Indices(
              Child(item, "path"), [&](const std::string& n) { return FindIn(m_data.path, n); }, skin.path, "path"))
        return false;
      const cJSON* attachments = Child(item, "attachments");
      if (!Container(attachments, false, "attachments")) return false;
      const cJSON* slotItem = nullptr;
      cJSON_ArrayForEach(slotItem, attachments) {
        const int32_t slot = m_data.FindSlot(slotItem->string);
        if (!Named(slot, slotItem->string, "skin slot") || !Container(slotItem, false, "slot attachments"))
          return false;
        const cJSON* entry = nullptr;
        cJSON_ArrayForEach(entry, slotItem) {
          if (!cJSON_IsObject(entry)) return Fail("bad attachment");
          SAttachment attachment;
          if (!ReadAttachment(entry, entry->string, attachment)) return false;
          skin.attachments[{slot, entry->string}] = std::move(attachment);
        }
      }
      m_data.skins.push_back(std::move(skin));
    }
    return true;
  }

  template <typename TItem>
  static int32_t FindIn(const std::vector<TItem>& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
  }

  bool ReadEvents(const cJSON* events) {
    if (!Container(events, false, "events")) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, events) {
      SEventData event;
      event.name = item->string;
      event.intValue = Integer(item, "int", 0);
      event.floatValue = Number(item, "float", 0.0f);
      event.stringValue = Text(item, "string");
      event.audio = Text(item, "audio");
      if (!event.audio.empty()) {
        event.volume = Number(item, "volume", 1.0f);
        event.balance = Number(item, "balance", 0.0f);
      }
      m_data.events.push_back(std::move(event));
    }
    return true;
  }

  // A key's curve to the next key: linear when absent, "stepped", or four
  // control values per channel.
  bool ReadCurve(const cJSON* key, size_t channels, STimeline& timeline) {
    const cJSON* curve = Child(key, "curve");
    if (cJSON_IsString(curve)) {
      if (std::string(curve->valuestring) != "stepped") return Fail("unknown curve");
      for (size_t c = 0; c < channels; ++c) timeline.curves.push_back({ECurveKind::kStepped});
      return true;
    }
    if (!curve) {
      for (size_t c = 0; c < channels; ++c) timeline.curves.push_back({});
      return true;
    }
    std::vector<float> points;
    if (!Numbers(curve, points, "curve")) return false;
    if (points.size() < channels * 4) return Fail("short curve");
    for (size_t c = 0; c < channels; ++c) {
      const float* p = &points[c * 4];
      timeline.curves.push_back({ECurveKind::kBezier, p[0], p[1], p[2], p[3]});
    }
    return true;
  }

  // Keys with values read by `values`; a curve for every key.
  template <typename TValues>
  bool ReadCurveKeys(const cJSON* keys, STimeline& timeline, TValues values) {
    if (!Container(keys, true, "keys")) return false;
    const cJSON* key = nullptr;
    cJSON_ArrayForEach(key, keys) {
      timeline.times.push_back(Number(key, "time", 0.0f));
      if (!values(key) || !ReadCurve(key, static_cast<size_t>(timeline.channels), timeline)) return false;
    }
    return true;
  }

  // The last key's curve leads nowhere; the binary form has none.
  void PushTimeline(CAnimation& animation, STimeline&& timeline) {
    if (timeline.times.empty()) return;
    const size_t channels = static_cast<size_t>(timeline.channels);
    if (timeline.curves.size() >= channels && timeline.curves.size() == timeline.times.size() * channels)
      std::fill(timeline.curves.end() - static_cast<std::ptrdiff_t>(channels), timeline.curves.end(), SCurve{});
    animation.timelines.push_back(std::move(timeline));
  }

  bool ReadBoneTimelines(const cJSON* bones, CAnimation& animation) {
    if (!Container(bones, false, "bone timelines")) return false;
    const cJSON* boneItem = nullptr;
    cJSON_ArrayForEach(boneItem, bones) {
      const int32_t bone = m_data.FindBone(boneItem->string);
      if (!Named(bone, boneItem->string, "animated bone") || !Container(boneItem, false, "bone timeline")) return false;
      const cJSON* item = nullptr;
      cJSON_ArrayForEach(item, boneItem) {
        struct SKind {
          const char* name;
          ETimelineType type;
          int32_t channels;
          float fallback;
        };
        static const SKind kKinds[] = {
            {"rotate", ETimelineType::kRotate, 1, 0},         {"translate", ETimelineType::kTranslate, 2, 0},
            {"translatex", ETimelineType::kTranslateX, 1, 0}, {"translatey", ETimelineType::kTranslateY, 1, 0},
            {"scale", ETimelineType::kScale, 2, 1},           {"scalex", ETimelineType::kScaleX, 1, 1},
            {"scaley", ETimelineType::kScaleY, 1, 1},         {"shear", ETimelineType::kShear, 2, 0},
            {"shearx", ETimelineType::kShearX, 1, 0},         {"sheary", ETimelineType::kShearY, 1, 0},
        };
        const SKind* kind = nullptr;
        for (const SKind& k : kKinds) {
          if (std::string(item->string) == k.name) kind = &k;
        }
        if (!kind) return Fail(std::string("unknown bone timeline ") + item->string);
        STimeline timeline;
        timeline.type = kind->type;
        timeline.target = bone;
        timeline.channels = kind->channels;
        const bool ok = ReadCurveKeys(item, timeline, [&](const cJSON* key) {
          if (kind->channels == 1) {
            timeline.values.push_back(Number(key, "value", kind->fallback));
          } else {
            timeline.values.push_back(Number(key, "x", kind->fallback));
            timeline.values.push_back(Number(key, "y", kind->fallback));
          }
          return true;
        });
        if (!ok) return false;
        PushTimeline(animation, std::move(timeline));
      }
    }
    return true;
  }

  bool PushColor(const cJSON* key, const char* name, size_t channels, STimeline& timeline) {
    const cJSON* item = Child(key, name);
    SColor color;
    if (!cJSON_IsString(item) || !ParseColor(item->valuestring, color)) return Fail("bad key colour");
    const float all[4] = {color.r, color.g, color.b, color.a};
    timeline.values.insert(timeline.values.end(), all, all + channels);
    return true;
  }

  bool ReadSlotTimelines(const cJSON* slots, CAnimation& animation) {
    if (!Container(slots, false, "slot timelines")) return false;
    const cJSON* slotItem = nullptr;
    cJSON_ArrayForEach(slotItem, slots) {
      const int32_t slot = m_data.FindSlot(slotItem->string);
      if (!Named(slot, slotItem->string, "animated slot") || !Container(slotItem, false, "slot timeline")) return false;
      const cJSON* item = nullptr;
      cJSON_ArrayForEach(item, slotItem) {
        const std::string name = item->string;
        STimeline timeline;
        timeline.target = slot;
        if (name == "attachment") {
          timeline.type = ETimelineType::kAttachment;
          if (!Container(item, true, "keys")) return false;
          const cJSON* key = nullptr;
          cJSON_ArrayForEach(key, item) {
            timeline.times.push_back(Number(key, "time", 0.0f));
            const cJSON* keyName = Child(key, "name");
            timeline.names.push_back(cJSON_IsString(keyName) ? std::optional<std::string>(keyName->valuestring)
                                                             : std::nullopt);
          }
          PushTimeline(animation, std::move(timeline));
          continue;
        }
        const int32_t code = Mode(name, {"rgba", "rgb", "alpha", "rgba2", "rgb2"}, -1);
        if (code < 0) return Fail("unknown slot timeline " + name);
        static const ETimelineType kTypes[] = {ETimelineType::kRgba, ETimelineType::kRgb, ETimelineType::kAlpha,
                                               ETimelineType::kRgba2, ETimelineType::kRgb2};
        static const int32_t kChannels[] = {4, 3, 1, 7, 6};
        timeline.type = kTypes[code];
        timeline.channels = kChannels[code];
        const bool ok = ReadCurveKeys(item, timeline, [&](const cJSON* key) {
          switch (timeline.type) {
            case ETimelineType::kRgba:
              return PushColor(key, "color", 4, timeline);
            case ETimelineType::kRgb:
              return PushColor(key, "color", 3, timeline);
            case ETimelineType::kAlpha:
              timeline.values.push_back(Number(key, "value", 1.0f));
              return true;
            case ETimelineType::kRgba2:
              return PushColor(key, "light", 4, timeline) && PushColor(key, "dark", 3, timeline);
            default:
              return PushColor(key, "light", 3, timeline) && PushColor(key, "dark", 3, timeline);
          }
        });
        if (!ok) return false;
        PushTimeline(animation, std::move(timeline));
      }
    }
    return true;
  }

  template <typename TItem>
  bool ConstraintTimelines(const cJSON* group, const std::vector<TItem>& items, const char* what,
                           std::vector<std::pair<int32_t, const cJSON*>>& found) {
    if (!Container(group, false, what)) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, group) {
      const int32_t index = FindIn(items, item->string);
      if (!Named(index, item->string, what)) return false;
      found.push_back({index, item});
    }
    return true;
  }

  bool ReadConstraintTimelines(const cJSON* animation, CAnimation& out) {
    std::vector<std::pair<int32_t, const cJSON*>> iks, transforms, paths;
    if (!ConstraintTimelines(Child(animation, "ik"), m_data.ik, "ik timeline", iks) ||
        !ConstraintTimelines(Child(animation, "transform"), m_data.transform, "transform timeline", transforms) ||
        !ConstraintTimelines(Child(animation, "path"), m_data.path, "path timeline", paths))
      return false;
    for (const auto& [index, keys] : iks) {
      STimeline timeline;
      timeline.type = ETimelineType::kIk;
      timeline.target = index;
      timeline.channels = 2;
      const bool ok = ReadCurveKeys(keys, timeline, [&](const cJSON* key) {
        timeline.values.push_back(Number(key, "mix", 1.0f));
        timeline.values.push_back(Number(key, "softness", 0.0f));
        timeline.ints.push_back(Flag(key, "bendPositive", true) ? 1 : -1);
        timeline.ints.push_back(Flag(key, "compress", false));
        timeline.ints.push_back(Flag(key, "stretch", false));
        return true;
      });
      if (!ok) return false;
      PushTimeline(out, std::move(timeline));
    }
    for (const auto& [index, keys] : transforms) {
      STimeline timeline;
      timeline.type = ETimelineType::kTransform;
      timeline.target = index;
      timeline.channels = 6;
      const bool ok = ReadCurveKeys(keys, timeline, [&](const cJSON* key) {
        const float mixX = Number(key, "mixX", 1.0f);
        const float mixScaleX = Number(key, "mixScaleX", 1.0f);
        timeline.values.insert(timeline.values.end(),
                               {Number(key, "mixRotate", 1.0f), mixX, Number(key, "mixY", mixX), mixScaleX,
                                Number(key, "mixScaleY", mixScaleX), Number(key, "mixShearY", 1.0f)});
        return true;
      });
      if (!ok) return false;
      PushTimeline(out, std::move(timeline));
    }
    for (const auto& [index, group] : paths) {
      if (!Container(group, false, "path timeline")) return false;
      const cJSON* item = nullptr;
      cJSON_ArrayForEach(item, group) {
        const int32_t code = Mode(item->string, {"position", "spacing", "mix"}, -1);
        if (code < 0) return Fail(std::string("unknown path timeline ") + item->string);
        STimeline timeline;
        timeline.type = code == 0 ? ETimelineType::kPathPosition
                                  : (code == 1 ? ETimelineType::kPathSpacing : ETimelineType::kPathMix);
        timeline.target = index;
        timeline.channels = code == 2 ? 3 : 1;
        const bool ok = ReadCurveKeys(item, timeline, [&](const cJSON* key) {
          if (code != 2) {
            timeline.values.push_back(Number(key, "value", 0.0f));
            return true;
          }
          const float mixX = Number(key, "mixX", 1.0f);
          timeline.values.insert(timeline.values.end(),
                                 {Number(key, "mixRotate", 1.0f), mixX, Number(key, "mixY", mixX)});
          return true;
        });
        if (!ok) return false;
        PushTimeline(out, std::move(timeline));
      }
    }
    return true;
  }

  bool ReadDeform(const cJSON* keys, const SAttachment& attachment, STimeline& timeline) {
    if (!Container(keys, true, "deform keys")) return false;
    const size_t length = attachment.DeformLength();
    const cJSON* key = nullptr;
    cJSON_ArrayForEach(key, keys) {
      timeline.times.push_back(Number(key, "time", 0.0f));
      if (!Expand(length)) return false;
      std::vector<float> offsets(length, 0.0f);
      std::vector<float> given;
      if (!Numbers(Child(key, "vertices"), given, "deform vertices")) return false;
      const int32_t start = Integer(key, "offset", 0);
      if (start < 0 || static_cast<size_t>(start) > length || given.size() > length - static_cast<size_t>(start))
        return Fail("deform beyond its attachment");
      std::copy(given.begin(), given.end(), offsets.begin() + start);
      timeline.deforms.push_back(std::move(offsets));
      if (!ReadCurve(key, 1, timeline)) return false;
    }
    return true;
  }

  bool ReadSequenceKeys(const cJSON* keys, STimeline& timeline) {
    if (!Container(keys, true, "sequence keys")) return false;
    float delay = 0.0f;
    const cJSON* key = nullptr;
    cJSON_ArrayForEach(key, keys) {
      timeline.times.push_back(Number(key, "time", 0.0f));
      const int32_t mode =
          Mode(Text(key, "mode", "hold"),
               {"hold", "once", "loop", "pingpong", "onceReverse", "loopReverse", "pingpongReverse"}, -1);
      if (mode < 0) return Fail("unknown sequence mode");
      timeline.ints.push_back(mode);
      timeline.ints.push_back(Integer(key, "index", 0));
      delay = Number(key, "delay", delay);
      timeline.values.push_back(delay);
    }
    return true;
  }

  bool ReadAttachmentTimelines(const cJSON* skins, CAnimation& animation) {
    if (!Container(skins, false, "attachment timelines")) return false;
    const cJSON* skinItem = nullptr;
    cJSON_ArrayForEach(skinItem, skins) {
      const int32_t skin = m_data.FindSkin(skinItem->string);
      if (!Named(skin, skinItem->string, "animated skin") || !Container(skinItem, false, "skin timelines"))
        return false;
      const cJSON* slotItem = nullptr;
      cJSON_ArrayForEach(slotItem, skinItem) {
        const int32_t slot = m_data.FindSlot(slotItem->string);
        if (!Named(slot, slotItem->string, "animated slot") || !Container(slotItem, false, "slot timelines"))
          return false;
        const cJSON* attachmentItem = nullptr;
        cJSON_ArrayForEach(attachmentItem, slotItem) {
          const SAttachment* attachment = m_data.skins[static_cast<size_t>(skin)].Find(slot, attachmentItem->string);
          if (!attachment) return Fail(std::string("unknown animated attachment ") + attachmentItem->string);
          if (!Container(attachmentItem, false, "attachment timeline")) return false;
          const cJSON* item = nullptr;
          cJSON_ArrayForEach(item, attachmentItem) {
            STimeline timeline;
            timeline.target = slot;
            timeline.skin = skin;
            timeline.attachment = attachmentItem->string;
            const std::string name = item->string;
            bool ok = false;
            if (name == "deform") {
              timeline.type = ETimelineType::kDeform;
              ok = ReadDeform(item, *attachment, timeline);
            } else if (name == "sequence") {
              timeline.type = ETimelineType::kSequence;
              ok = ReadSequenceKeys(item, timeline);
            } else {
              return Fail("unknown attachment timeline " + name);
            }
            if (!ok) return false;
            PushTimeline(animation, std::move(timeline));
          }
        }
      }
    }
    return true;
  }

  bool ReadDrawOrder(const cJSON* keys, CAnimation& animation) {
    if (!Container(keys, true, "draw order")) return false;
    STimeline timeline;
    timeline.type = ETimelineType::kDrawOrder;
    timeline.target = 0;
    const cJSON* key = nullptr;
    cJSON_ArrayForEach(key, keys) {
      timeline.times.push_back(Number(key, "time", 0.0f));
      const cJSON* offsets = Child(key, "offsets");
      std::vector<int32_t> order;
      if (!Container(offsets, true, "draw order offsets")) return false;
      // No moves is the setup order, as in the binary form.
      if (Count(offsets) > 0) {
        if (!Expand(m_data.slots.size())) return false;
        std::vector<std::pair<int32_t, int32_t>> moves;
        const cJSON* move = nullptr;
        cJSON_ArrayForEach(move, offsets) {
          const std::string slot = Text(move, "slot");
          const int32_t index = m_data.FindSlot(slot);
          if (!Named(index, slot, "draw order slot")) return false;
          moves.push_back({index, Integer(move, "offset", 0)});
        }
        if (!TndDrawOrderFromOffsets(m_data.slots.size(), moves, order)) return Fail("impossible draw order");
      }
      timeline.drawOrders.push_back(std::move(order));
    }
    PushTimeline(animation, std::move(timeline));
    return true;
  }

  bool ReadEventKeys(const cJSON* keys, CAnimation& animation) {
    if (!Container(keys, true, "event keys")) return false;
    STimeline timeline;
    timeline.type = ETimelineType::kEvent;
    timeline.target = 0;
    const cJSON* key = nullptr;
    cJSON_ArrayForEach(key, keys) {
      const std::string name = Text(key, "name");
      const int32_t index = FindIn(m_data.events, name);
      if (!Named(index, name, "event")) return false;
      const SEventData& event = m_data.events[static_cast<size_t>(index)];
      SEventKey k;
      k.time = Number(key, "time", 0.0f);
      k.event = index;
      k.intValue = Integer(key, "int", event.intValue);
      k.floatValue = Number(key, "float", event.floatValue);
      k.stringValue = Text(key, "string", event.stringValue.c_str());
      if (!event.audio.empty()) {
        k.volume = Number(key, "volume", event.volume);
        k.balance = Number(key, "balance", event.balance);
      }
      timeline.times.push_back(k.time);
      timeline.events.push_back(std::move(k));
    }
    PushTimeline(animation, std::move(timeline));
    return true;
  }

  bool ReadAnimations(const cJSON* animations) {
    if (!Container(animations, false, "animations")) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, animations) {
      CAnimation animation;
      animation.name = item->string;
      // The binary form's order, so that both readers give equal models.
      if (!ReadSlotTimelines(Child(item, "slots"), animation) || !ReadBoneTimelines(Child(item, "bones"), animation) ||
          !ReadConstraintTimelines(item, animation) ||
          !ReadAttachmentTimelines(Child(item, "attachments"), animation) ||
          !ReadDrawOrder(Child(item, "drawOrder"), animation) || !ReadEventKeys(Child(item, "events"), animation))
        return false;
      m_data.animations.push_back(std::move(animation));
    }
    return true;
  }

  CSkeletonData& m_data;
  std::string m_error;
  size_t m_expanded = 0;
};

}  // namespace

bool CSkeletonJson::Read(std::string_view text, CSkeletonData& data) {
  m_error.clear();
  data = {};
  std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(cJSON_ParseWithLength(text.data(), text.size()), cJSON_Delete);
  if (!root) {
    m_error = "not JSON";
    return false;
  }
  CReading reading(data);
  if (!reading.Read(root.get()) || !TndFinishSkeletonData(data, m_error)) {
    if (m_error.empty()) m_error = reading.Error();
    data = {};
    return false;
  }
  return true;
}

}  // namespace platform::spine
