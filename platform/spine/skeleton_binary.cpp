#include "platform/spine/skeleton_binary.h"

#include <bit>
#include <cstring>

#include "platform/spine/draw_order.h"
#include "platform/spine/skeleton_check.h"

namespace platform::spine {

namespace {

// Big-endian reads over the file's bytes. A read past the end, or a count
// larger than the bytes left could hold, marks the input failed and gives
// zero, so that loops end at once and no allocation exceeds the file.
class CInput {
 public:
  explicit CInput(std::string_view bytes) : m_bytes(bytes) {}

  bool Failed() const { return m_failed; }
  bool AtEnd() const { return m_at == m_bytes.size(); }
  size_t Left() const { return m_bytes.size() - m_at; }
  void Fail() { m_failed = true; }

  uint8_t Byte() {
    if (m_failed || m_at >= m_bytes.size()) {
      m_failed = true;
      return 0;
    }
    return static_cast<uint8_t>(m_bytes[m_at++]);
  }

  bool Bool() {
    const uint8_t value = Byte();
    if (value > 1) m_failed = true;
    return value == 1;
  }

  int32_t Int() {
    uint32_t value = 0;
    for (int32_t i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return static_cast<int32_t>(value);
  }

  uint16_t Short() {
    const uint16_t high = Byte();
    return static_cast<uint16_t>((high << 8) | Byte());
  }

  float Float() { return std::bit_cast<float>(static_cast<uint32_t>(Int())); }

  // Seven bits a byte, low group first; the fifth byte ends the number.
  uint32_t Varint() {
    uint32_t value = 0;
    for (int32_t shift = 0; shift < 35; shift += 7) {
      const uint8_t byte = Byte();
      value |= static_cast<uint32_t>(byte & 0x7F) << shift;
      if (!(byte & 0x80) || shift == 28) return value;
    }
    return value;
  }

  int32_t SignedVarint() {
    const uint32_t n = Varint();
    return static_cast<int32_t>((n >> 1) ^ (0u - (n & 1u)));
  }

  int32_t Index() {
    const uint32_t value = Varint();
    if (value > 0x7FFFFFFF) m_failed = true;
    return static_cast<int32_t>(value & 0x7FFFFFFF);
  }

  // A count of items each at least `itemBytes` long.
  size_t Count(size_t itemBytes = 1) {
    const uint32_t count = Varint();
    if (m_failed || count > Left() / itemBytes) {
      m_failed = true;
      return 0;
    }
    return count;
  }

  std::optional<std::string> String() {
    const uint32_t length = Varint();
    if (m_failed || length == 0) return std::nullopt;
    if (length - 1 > Left()) {
      m_failed = true;
      return std::nullopt;
    }
    std::string text(m_bytes.substr(m_at, length - 1));
    m_at += length - 1;
    return text;
  }

  std::string Text() { return String().value_or(std::string()); }

  void Skip(size_t bytes) {
    if (bytes > Left()) {
      m_failed = true;
      return;
    }
    m_at += bytes;
  }

 private:
  std::string_view m_bytes;
  size_t m_at = 0;
  bool m_failed = false;
};

SColor ColorFrom(uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

class CReading {
 public:
  CReading(std::string_view bytes, CSkeletonData& data) : m_in(bytes), m_data(data) {}

  bool Read() {
    m_in.Skip(8);
    const std::optional<std::string> version = m_in.String();
    if (m_in.Failed() || !version || version->rfind("4.1", 0) != 0) return Fail("not a 4.1 binary skeleton");
    m_data.version = *version;
    m_data.x = m_in.Float();
    m_data.y = m_in.Float();
    m_data.width = m_in.Float();
    m_data.height = m_in.Float();
    m_nonessential = m_in.Bool();
    if (m_nonessential) {
      m_in.Float();
      m_in.String();
      m_in.String();
    }
    const size_t strings = m_in.Count();
    for (size_t i = 0; i < strings && !m_in.Failed(); ++i) m_strings.push_back(m_in.Text());
    if (!ReadBones() || !ReadSlots() || !ReadConstraints() || !ReadSkins() || !ReadEvents() || !ReadAnimations())
      return Fail("malformed skeleton data");
    if (!m_in.AtEnd()) return Fail("bytes after the skeleton data");
    return true;
  }

  const std::string& Error() const { return m_error; }

 private:
  bool Fail(std::string error) {
    if (m_error.empty()) m_error = std::move(error);
    return false;
  }

  bool Ok() const { return !m_in.Failed() && m_error.empty(); }

  std::optional<std::string> StringRef() {
    const int32_t index = m_in.Index();
    if (index == 0) return std::nullopt;
    if (static_cast<size_t>(index) > m_strings.size()) {
      m_in.Fail();
      return std::nullopt;
    }
    return m_strings[static_cast<size_t>(index) - 1];
  }

  std::string TextRef() { return StringRef().value_or(std::string()); }

  std::vector<int32_t> IndexList() {
    std::vector<int32_t> items(m_in.Count());
    for (int32_t& item : items) item = m_in.Index();
    return items;
  }

  bool ReadBones() {
    const size_t count = m_in.Count();
    for (size_t i = 0; i < count && Ok(); ++i) {
      SBoneData bone;
      bone.name = m_in.Text();
      if (i > 0) bone.parent = m_in.Index();
      bone.setup.rotation = m_in.Float();
      bone.setup.x = m_in.Float();
      bone.setup.y = m_in.Float();
      bone.setup.scaleX = m_in.Float();
      bone.setup.scaleY = m_in.Float();
      bone.setup.shearX = m_in.Float();
      bone.setup.shearY = m_in.Float();
      bone.length = m_in.Float();
      const uint32_t inherit = m_in.Varint();
      if (inherit > 4) return Fail("unknown inherit mode");
      bone.inherit = static_cast<EInherit>(inherit);
      bone.skinRequired = m_in.Bool();
      if (m_nonessential) m_in.Int();
      m_data.bones.push_back(std::move(bone));
    }
    return Ok();
  }

  bool ReadSlots() {
    const size_t count = m_in.Count();
    for (size_t i = 0; i < count && Ok(); ++i) {
      SSlotData slot;
      slot.name = m_in.Text();
      slot.bone = m_in.Index();
      slot.color = ColorFrom(static_cast<uint32_t>(m_in.Int()));
      const int32_t dark = m_in.Int();
      if (dark != -1) {
        slot.hasDark = true;
        slot.dark = ColorFrom((static_cast<uint32_t>(dark) << 8) | 0xFF);
      }
      slot.attachment = TextRef();
      const uint32_t blend = m_in.Varint();
      if (blend > 3) return Fail("unknown blend mode");
      slot.blend = static_cast<EBlendMode>(blend);
      m_data.slots.push_back(std::move(slot));
    }
    return Ok();
  }

  template <typename TConstraint>
  void ReadHead(TConstraint& constraint) {
    constraint.name = m_in.Text();
    constraint.order = m_in.Index();
    constraint.skinRequired = m_in.Bool();
    constraint.bones = IndexList();
  }

  bool ReadConstraints() {
    size_t count = m_in.Count();
    for (size_t i = 0; i < count && Ok(); ++i) {
      SIkConstraintData ik;
      ReadHead(ik);
      ik.target = m_in.Index();
      ik.mix = m_in.Float();
      ik.softness = m_in.Float();
      ik.bendDirection = static_cast<int8_t>(m_in.Byte()) < 0 ? -1 : 1;
      ik.compress = m_in.Bool();
      ik.stretch = m_in.Bool();
      ik.uniform = m_in.Bool();
      m_data.ik.push_back(std::move(ik));
    }
    count = m_in.Count();
    for (size_t i = 0; i < count && Ok(); ++i) {
      STransformConstraintData t;
      ReadHead(t);
      t.target = m_in.Index();
      t.local = m_in.Bool();
      t.relative = m_in.Bool();
      for (float* value : {&t.offsetRotation, &t.offsetX, &t.offsetY, &t.offsetScaleX, &t.offsetScaleY, &t.offsetShearY,
                           &t.mixRotate, &t.mixX, &t.mixY, &t.mixScaleX, &t.mixScaleY, &t.mixShearY})
        *value = m_in.Float();
      m_data.transform.push_back(std::move(t));
    }
    count = m_in.Count();
    for (size_t i = 0; i < count && Ok(); ++i) {
      SPathConstraintData p;
      ReadHead(p);
      p.targetSlot = m_in.Index();
      p.positionMode = m_in.Index();
      p.spacingMode = m_in.Index();
      p.rotateMode = m_in.Index();
      if (p.positionMode > 1 || p.spacingMode > 3 || p.rotateMode > 2) return Fail("unknown path mode");
      for (float* value : {&p.rotation, &p.position, &p.spacing, &p.mixRotate, &p.mixX, &p.mixY}) *value = m_in.Float();
      m_data.path.push_back(std::move(p));
    }
    return Ok();
  }

  void ReadVertices(SAttachment& a) {
    const size_t count = static_cast<size_t>(a.vertexCount);
    if (!m_in.Bool()) {
      if (count > m_in.Left() / 8) return m_in.Fail();
      a.vertices.resize(count * 2);
      for (float& value : a.vertices) value = m_in.Float();
      return;
    }
    for (size_t vertex = 0; vertex < count && Ok(); ++vertex) {
      const size_t bones = m_in.Count(13);
      a.bones.push_back(static_cast<int32_t>(bones));
      for (size_t k = 0; k < bones && Ok(); ++k) {
        a.bones.push_back(m_in.Index());
        const float x = m_in.Float();
        const float y = m_in.Float();
        a.vertices.insert(a.vertices.end(), {x, y, m_in.Float()});
      }
    }
  }

  void ReadSequence(SAttachment& a) {
    a.hasSequence = m_in.Bool();
    if (!a.hasSequence) return;
    a.sequence = {m_in.Index(), m_in.Index(), m_in.Index(), m_in.Index()};
  }

  void ReadShorts(std::vector<uint16_t>& values) {
    values.resize(m_in.Count(2));
    for (uint16_t& value : values) value = m_in.Short();
  }

  bool ReadAttachment(const std::string& key, SAttachment& a) {
    const std::optional<std::string> name = StringRef();
    a.name = name.value_or(key);
    const uint8_t type = m_in.Byte();
    if (type > 6) return Fail("unknown attachment type");
    a.type = static_cast<EAttachmentType>(type);
    switch (a.type) {
      case EAttachmentType::kRegion:
        a.path = StringRef().value_or(a.name);
        for (float* value : {&a.rotation, &a.x, &a.y, &a.scaleX, &a.scaleY, &a.width, &a.height}) *value = m_in.Float();
        a.color = ColorFrom(static_cast<uint32_t>(m_in.Int()));
        ReadSequence(a);
        break;
      case EAttachmentType::kMesh: {
        a.path = StringRef().value_or(a.name);
        a.color = ColorFrom(static_cast<uint32_t>(m_in.Int()));
        a.vertexCount = static_cast<int32_t>(m_in.Count(8));
        a.uvs.resize(static_cast<size_t>(a.vertexCount) * 2);
        for (float& value : a.uvs) value = m_in.Float();
        ReadShorts(a.triangles);
        ReadVertices(a);
        a.hullLength = m_in.Index();
        ReadSequence(a);
        if (m_nonessential) {
          std::vector<uint16_t> edges;
          ReadShorts(edges);
          m_in.Float();
          m_in.Float();
        }
        break;
      }
      case EAttachmentType::kLinkedMesh:
        a.path = StringRef().value_or(a.name);
        a.color = ColorFrom(static_cast<uint32_t>(m_in.Int()));
        a.parentSkin = TextRef();
        a.parentKey = TextRef();
        a.inheritTimelines = m_in.Bool();
        ReadSequence(a);
        if (m_nonessential) {
          m_in.Float();
          m_in.Float();
        }
        break;
      case EAttachmentType::kPath:
        a.closed = m_in.Bool();
        a.constantSpeed = m_in.Bool();
        [[fallthrough]];
      case EAttachmentType::kBoundingBox:
      case EAttachmentType::kClipping:
        if (a.type == EAttachmentType::kClipping) a.endSlot = m_in.Index();
        a.vertexCount = static_cast<int32_t>(m_in.Count());
        ReadVertices(a);
        if (a.type == EAttachmentType::kPath) {
          a.lengths.resize(static_cast<size_t>(a.vertexCount) / 3);
          if (a.lengths.size() > m_in.Left() / 4) return Fail("path lengths past the end");
          for (float& value : a.lengths) value = m_in.Float();
        }
        if (m_nonessential) m_in.Int();
        break;
      case EAttachmentType::kPoint:
        a.rotation = m_in.Float();
        a.x = m_in.Float();
        a.y = m_in.Float();
        if (m_nonessential) m_in.Int();
        break;
    }
    return Ok();
  }

  bool ReadSkinEntries(SSkin& skin) {
    const size_t slots = m_in.Count();
    for (size_t i = 0; i < slots && Ok(); ++i) {
      const int32_t slot = m_in.Index();
      const size_t count = m_in.Count();
      for (size_t k = 0; k < count && Ok(); ++k) {
        const std::string key = TextRef();
        SAttachment attachment;
        if (!ReadAttachment(key, attachment)) return false;
        skin.attachments[{slot, key}] = std::move(attachment);
      }
    }
    return Ok();
  }

  bool ReadSkins() {
    SSkin defaultSkin;
    defaultSkin.name = "default";
    // An empty default skin is written as none.
    const size_t defaultEntries = m_in.Count();
    if (defaultEntries > 0) {
      for (size_t i = 0; i < defaultEntries && Ok(); ++i) {
        const int32_t slot = m_in.Index();
        const size_t count = m_in.Count();
        for (size_t k = 0; k < count && Ok(); ++k) {
          const std::string key = TextRef();
          SAttachment attachment;
          if (!ReadAttachment(key, attachment)) return false;
          defaultSkin.attachments[{slot, key}] = std::move(attachment);
        }
      }
      m_data.skins.push_back(std::move(defaultSkin));
    }
    const size_t count = m_in.Count();
    for (size_t i = 0; i < count && Ok(); ++i) {
      SSkin skin;
      skin.name = TextRef();
      skin.bones = IndexList();
      skin.ik = IndexList();
      skin.transform = IndexList();
      skin.path = IndexList();
      if (!ReadSkinEntries(skin)) return false;
      m_data.skins.push_back(std::move(skin));
    }
    return Ok();
  }

  bool ReadEvents() {
    const size_t count = m_in.Count();
    for (size_t i = 0; i < count && Ok(); ++i) {
      SEventData event;
      event.name = TextRef();
      event.intValue = m_in.SignedVarint();
      event.floatValue = m_in.Float();
      event.stringValue = m_in.Text();
      event.audio = m_in.Text();
      if (!event.audio.empty()) {
        event.volume = m_in.Float();
        event.balance = m_in.Float();
      }
      m_data.events.push_back(std::move(event));
    }
    return Ok();
  }

  // A curve leading from frame `frame` to the next.
  void ReadCurve(STimeline& timeline, size_t frame) {
    const size_t channels = static_cast<size_t>(timeline.channels);
    const uint8_t kind = m_in.Byte();
    if (kind > 2) return m_in.Fail();
    for (size_t c = 0; c < channels; ++c) {
      SCurve& curve = timeline.curves[frame * channels + c];
      curve.kind = static_cast<ECurveKind>(kind);
      if (kind != 2) continue;
      curve.cx1 = m_in.Float();
      curve.cy1 = m_in.Float();
      curve.cx2 = m_in.Float();
      curve.cy2 = m_in.Float();
    }
  }

  // Frames of time and values, each after the first followed by the
  // previous frame's curve.
  template <typename TValues>
  void ReadCurveFrames(STimeline& timeline, size_t frames, size_t frameBytes, TValues values) {
    if (frames > m_in.Left() / frameBytes) return m_in.Fail();
    timeline.curves.resize(frames * static_cast<size_t>(timeline.channels));
    for (size_t i = 0; i < frames && Ok(); ++i) {
      timeline.times.push_back(m_in.Float());
      values();
      if (i > 0) ReadCurve(timeline, i - 1);
    }
  }

  void PushTimeline(CAnimation& animation, STimeline&& timeline) {
    if (!timeline.times.empty()) animation.timelines.push_back(std::move(timeline));
  }

  bool ReadSlotTimelines(CAnimation& animation) {
    const size_t slots = m_in.Count();
    for (size_t i = 0; i < slots && Ok(); ++i) {
      const int32_t slot = m_in.Index();
      const size_t count = m_in.Count();
      for (size_t k = 0; k < count && Ok(); ++k) {
        const uint8_t type = m_in.Byte();
        const size_t frames = m_in.Count();
        STimeline timeline;
        timeline.target = slot;
        if (type == 0) {
          timeline.type = ETimelineType::kAttachment;
          for (size_t f = 0; f < frames && Ok(); ++f) {
            timeline.times.push_back(m_in.Float());
            timeline.names.push_back(StringRef());
          }
          PushTimeline(animation, std::move(timeline));
          continue;
        }
        static const ETimelineType kTypes[] = {ETimelineType::kRgba, ETimelineType::kRgb, ETimelineType::kRgba2,
                                               ETimelineType::kRgb2, ETimelineType::kAlpha};
        static const int32_t kChannels[] = {4, 3, 7, 6, 1};
        if (type > 5) return Fail("unknown slot timeline");
        timeline.type = kTypes[type - 1];
        timeline.channels = kChannels[type - 1];
        m_in.Varint();
        const size_t channels = static_cast<size_t>(timeline.channels);
        ReadCurveFrames(timeline, frames, 4 + channels, [&] {
          for (size_t c = 0; c < channels; ++c) timeline.values.push_back(static_cast<float>(m_in.Byte()) / 255.0f);
        });
        PushTimeline(animation, std::move(timeline));
      }
    }
    return Ok();
  }

  bool ReadBoneTimelines(CAnimation& animation) {
    const size_t bones = m_in.Count();
    for (size_t i = 0; i < bones && Ok(); ++i) {
      const int32_t bone = m_in.Index();
      const size_t count = m_in.Count();
      for (size_t k = 0; k < count && Ok(); ++k) {
        const uint8_t type = m_in.Byte();
        if (type > 9) return Fail("unknown bone timeline");
        static const ETimelineType kTypes[] = {
            ETimelineType::kRotate, ETimelineType::kTranslate, ETimelineType::kTranslateX, ETimelineType::kTranslateY,
            ETimelineType::kScale,  ETimelineType::kScaleX,    ETimelineType::kScaleY,     ETimelineType::kShear,
            ETimelineType::kShearX, ETimelineType::kShearY};
        STimeline timeline;
        timeline.type = kTypes[type];
        timeline.target = bone;
        timeline.channels = (type == 1 || type == 4 || type == 7) ? 2 : 1;
        const size_t frames = m_in.Count();
        m_in.Varint();
        ReadValueFrames(timeline, frames);
        PushTimeline(animation, std::move(timeline));
      }
    }
    return Ok();
  }

  void ReadValueFrames(STimeline& timeline, size_t frames) {
    const size_t channels = static_cast<size_t>(timeline.channels);
    ReadCurveFrames(timeline, frames, 4 + channels * 4, [&] {
      for (size_t c = 0; c < channels; ++c) timeline.values.push_back(m_in.Float());
    });
  }

  bool ReadConstraintTimelines(CAnimation& animation) {
    size_t count = m_in.Count();
    for (size_t i = 0; i < count && Ok(); ++i) {
      STimeline timeline;
      timeline.type = ETimelineType::kIk;
      timeline.target = m_in.Index();
      timeline.channels = 2;
      const size_t frames = m_in.Count(12);
      m_in.Varint();
      timeline.curves.resize(frames * 2);
      for (size_t f = 0; f < frames && Ok(); ++f) {
        timeline.times.push_back(m_in.Float());
        timeline.values.push_back(m_in.Float());
        timeline.values.push_back(m_in.Float());
        if (f > 0) ReadCurve(timeline, f - 1);
        timeline.ints.push_back(static_cast<int8_t>(m_in.Byte()) < 0 ? -1 : 1);
        timeline.ints.push_back(m_in.Bool());
        timeline.ints.push_back(m_in.Bool());
      }
      PushTimeline(animation, std::move(timeline));
    }
    count = m_in.Count();
    for (size_t i = 0; i < count && Ok(); ++i) {
      STimeline timeline;
      timeline.type = ETimelineType::kTransform;
      timeline.target = m_in.Index();
      timeline.channels = 6;
      const size_t frames = m_in.Count();
      m_in.Varint();
      ReadValueFrames(timeline, frames);
      PushTimeline(animation, std::move(timeline));
    }
    count = m_in.Count();
    for (size_t i = 0; i < count && Ok(); ++i) {
      const int32_t constraint = m_in.Index();
      const size_t timelines = m_in.Count();
      for (size_t k = 0; k < timelines && Ok(); ++k) {
        const uint8_t type = m_in.Byte();
        if (type > 2) return Fail("unknown path timeline");
        STimeline timeline;
        timeline.type = type == 0 ? ETimelineType::kPathPosition
                                  : (type == 1 ? ETimelineType::kPathSpacing : ETimelineType::kPathMix);
        timeline.target = constraint;
        timeline.channels = type == 2 ? 3 : 1;
        const size_t frames = m_in.Count();
        m_in.Varint();
        ReadValueFrames(timeline, frames);
        PushTimeline(animation, std::move(timeline));
      }
    }
    return Ok();
  }

  // The attachment a deform or sequence timeline drives; its deform length
  // bounds the offsets read.
  const SAttachment* Animated(int32_t skin, int32_t slot, const std::string& key) {
    if (skin < 0 || static_cast<size_t>(skin) >= m_data.skins.size()) return nullptr;
    return m_data.skins[static_cast<size_t>(skin)].Find(slot, key);
  }

  bool Expand(size_t values) {
    m_expanded += values;
    if (m_expanded <= kMaxExpandedKeyValues) return true;
    m_in.Fail();
    return false;
  }

  void ReadDeformValues(size_t length, std::vector<float>& offsets) {
    if (!Expand(length)) return;
    offsets.assign(length, 0.0f);
    const uint32_t count = m_in.Varint();
    if (count == 0) return;
    const uint32_t start = m_in.Varint();
    if (start > length || count > length - start || count > m_in.Left() / 4) return m_in.Fail();
    for (uint32_t i = 0; i < count; ++i) offsets[start + i] = m_in.Float();
  }

  bool ReadAttachmentTimelines(CAnimation& animation) {
    const size_t skins = m_in.Count();
    for (size_t s = 0; s < skins && Ok(); ++s) {
      const int32_t skin = m_in.Index();
      const size_t slots = m_in.Count();
      for (size_t i = 0; i < slots && Ok(); ++i) {
        const int32_t slot = m_in.Index();
        const size_t count = m_in.Count();
        for (size_t k = 0; k < count && Ok(); ++k) {
          STimeline timeline;
          timeline.target = slot;
          timeline.skin = skin;
          timeline.attachment = TextRef();
          const uint8_t type = m_in.Byte();
          const size_t frames = m_in.Count();
          const SAttachment* attachment = Animated(skin, slot, timeline.attachment);
          if (!attachment || type > 1) return Fail("an attachment timeline drives nothing");
          if (type == 1) {
            timeline.type = ETimelineType::kSequence;
            if (frames > m_in.Left() / 12) return Fail("sequence past the end");
            for (size_t f = 0; f < frames && Ok(); ++f) {
              timeline.times.push_back(m_in.Float());
              const int32_t packed = m_in.Int();
              timeline.ints.push_back(packed & 0xF);
              timeline.ints.push_back(packed >> 4);
              timeline.values.push_back(m_in.Float());
            }
            PushTimeline(animation, std::move(timeline));
            continue;
          }
          timeline.type = ETimelineType::kDeform;
          m_in.Varint();
          if (frames > m_in.Left() / 5) return Fail("deform past the end");
          timeline.curves.resize(frames);
          timeline.deforms.resize(frames);
          for (size_t f = 0; f < frames && Ok(); ++f) {
            timeline.times.push_back(m_in.Float());
            if (f > 0) ReadCurve(timeline, f - 1);
            ReadDeformValues(attachment->DeformLength(), timeline.deforms[f]);
          }
          PushTimeline(animation, std::move(timeline));
        }
      }
    }
    return Ok();
  }

  bool ReadDrawOrder(CAnimation& animation) {
    STimeline timeline;
    timeline.type = ETimelineType::kDrawOrder;
    const size_t frames = m_in.Count(5);
    for (size_t f = 0; f < frames && Ok(); ++f) {
      timeline.times.push_back(m_in.Float());
      const size_t changes = m_in.Count(2);
      std::vector<std::pair<int32_t, int32_t>> moves;
      for (size_t c = 0; c < changes && Ok(); ++c) {
        const int32_t slot = m_in.Index();
        moves.push_back({slot, static_cast<int32_t>(m_in.Varint())});
      }
      std::vector<int32_t> order;
      if (!moves.empty() && !Expand(m_data.slots.size())) return Fail("too many draw order keys");
      if (!moves.empty() && !TndDrawOrderFromOffsets(m_data.slots.size(), moves, order))
        return Fail("impossible draw order");
      timeline.drawOrders.push_back(std::move(order));
    }
    PushTimeline(animation, std::move(timeline));
    return Ok();
  }

  bool ReadEventKeys(CAnimation& animation) {
    STimeline timeline;
    timeline.type = ETimelineType::kEvent;
    const size_t frames = m_in.Count(10);
    for (size_t f = 0; f < frames && Ok(); ++f) {
      SEventKey key;
      key.time = m_in.Float();
      key.event = m_in.Index();
      if (static_cast<size_t>(key.event) >= m_data.events.size()) return Fail("unknown event");
      const SEventData& event = m_data.events[static_cast<size_t>(key.event)];
      key.intValue = m_in.SignedVarint();
      key.floatValue = m_in.Float();
      key.stringValue = m_in.Bool() ? m_in.Text() : event.stringValue;
      if (!event.audio.empty()) {
        key.volume = m_in.Float();
        key.balance = m_in.Float();
      }
      timeline.times.push_back(key.time);
      timeline.events.push_back(std::move(key));
    }
    PushTimeline(animation, std::move(timeline));
    return Ok();
  }

  bool ReadAnimations() {
    const size_t count = m_in.Count();
    for (size_t i = 0; i < count && Ok(); ++i) {
      CAnimation animation;
      animation.name = m_in.Text();
      m_in.Varint();
      if (!ReadSlotTimelines(animation) || !ReadBoneTimelines(animation) || !ReadConstraintTimelines(animation) ||
          !ReadAttachmentTimelines(animation) || !ReadDrawOrder(animation) || !ReadEventKeys(animation))
        return false;
      m_data.animations.push_back(std::move(animation));
    }
    return Ok();
  }

  CInput m_in;
  CSkeletonData& m_data;
  bool m_nonessential = false;
  size_t m_expanded = 0;
  std::vector<std::string> m_strings;
  std::string m_error;
};

}  // namespace

bool CSkeletonBinary::Read(std::string_view bytes, CSkeletonData& data) {
  m_error.clear();
  data = {};
  CReading reading(bytes, data);
  if (!reading.Read() || !TndFinishSkeletonData(data, m_error)) {
    if (m_error.empty()) m_error = reading.Error();
    data = {};
    return false;
  }
  return true;
}

}  // namespace platform::spine
