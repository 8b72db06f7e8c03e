#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/spine/curve.h"

namespace platform::spine {

enum class ETimelineType : uint8_t {
  kRotate,
  kTranslate,
  kTranslateX,
  kTranslateY,
  kScale,
  kScaleX,
  kScaleY,
  kShear,
  kShearX,
  kShearY,
  kAttachment,
  kRgba,
  kRgb,
  kAlpha,
  kRgba2,
  kRgb2,
  kIk,
  kTransform,
  kPathPosition,
  kPathSpacing,
  kPathMix,
  kDeform,
  kSequence,
  kDrawOrder,
  kEvent,
};

// The sequence modes with their binary codes.
enum class ESequenceMode : uint8_t { kHold, kOnce, kLoop, kPingpong, kOnceReverse, kLoopReverse, kPingpongReverse };

// An event key of an animation; the values missing from the key come from
// the event's setup.
struct SEventKey {
  float time = 0.0f;
  int32_t event = 0;
  int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  float volume = 1.0f;
  float balance = 0.0f;
  bool operator==(const SEventKey&) const = default;
};

// One timeline of an animation, every type in one record. Keys are stored
// per frame: `times[i]`, then `values[i * channels + c]` and, for frames
// but the last, `curves[i * channels + c]` leading to the next key.
// Bone values are offsets from the setup pose (scales are factors of it);
// colours and mixes are absolute.
struct STimeline {
  ETimelineType type = ETimelineType::kRotate;
  // The bone, slot or constraint the timeline drives.
  int32_t target = 0;
  // Deform and sequence: the skin and the attachment key in the slot.
  int32_t skin = 0;
  std::string attachment;
  int32_t channels = 1;
  std::vector<float> times;
  std::vector<float> values;
  std::vector<SCurve> curves;
  // Attachment: the key per frame, none to clear the slot.
  std::vector<std::optional<std::string>> names;
  // IK: bend direction, compress, stretch per frame. Sequence: mode, index.
  std::vector<int32_t> ints;
  // Deform: per frame the offsets over the attachment's whole vertex list.
  std::vector<std::vector<float>> deforms;
  // Draw order: per frame the slot drawn at each place; empty: setup order.
  std::vector<std::vector<int32_t>> drawOrders;
  std::vector<SEventKey> events;

  bool operator==(const STimeline&) const = default;

  size_t FrameCount() const { return times.size(); }
};

}  // namespace platform::spine
