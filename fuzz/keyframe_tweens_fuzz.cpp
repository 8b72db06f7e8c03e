#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/animation/frame_animation.h"
#include "libvint/animation/tween_animation.h"
#include "libvint/animation/tween_animation_limited.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"

// Input: key-frame definition text, a zero byte, then operations of three
// bytes each (operation, 16-bit argument) run on both key-frame animations.
namespace {

CTndVariant ParseKeyFrames(const uint8_t* data, size_t size) {
  CTndVariant value;
  // The parser reads its text up to a zero byte.
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

float Speed(int16_t argument) {
  if (argument == std::numeric_limits<int16_t>::max()) return std::numeric_limits<float>::quiet_NaN();
  if (argument == std::numeric_limits<int16_t>::min()) return std::numeric_limits<float>::infinity();
  return static_cast<float>(argument) / 100.0f;
}

template <class TAnimation>
void Run(const CTndVariant& keyFrames, const uint8_t* ops, size_t size) {
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->Lock();
  auto animation = std::make_shared<TAnimation>();
  animation->SetName("self");
  auto frames = libvint::CFrameAnimation::Create();
  frames->SetName("frames");
  for (int i = 0; i < 3; ++i) frames->AddChild(std::make_shared<libvint::CDisplayObject>());
  animation->AddChild(frames);
  animation->AddChild(std::make_shared<libvint::CDisplayObject>());
  stage->AddChild(animation);
  animation->SetTweensVariant(keyFrames);
  for (size_t at = 0; at + 3 <= size; at += 3) {
    int16_t argument = 0;
    std::memcpy(&argument, ops + at + 1, sizeof(argument));
    switch (ops[at] % 10) {
      case 0:
        animation->SetPlaying(true);
        break;
      case 1:
        animation->SetPlaying(false);
        break;
      case 2:
        animation->SetCurrentFrame(argument);
        break;
      case 3:
        stage->AdvanceTime(static_cast<uint16_t>(argument));
        break;
      case 4:
        animation->SetSpeed(Speed(argument));
        break;
      case 5:
        animation->SetRepeatCount(argument % 4);
        break;
      case 6:
        animation->SetReverse((argument & 1) != 0);
        break;
      case 7:
        animation->SetStopFrame(argument);
        break;
      case 8:
        animation->SetPlayingBackward((argument & 1) != 0);
        break;
      default:
        animation->SetTweensVariant(keyFrames);
        break;
    }
  }
  stage->Unlock();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* separator = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t textSize = separator ? static_cast<size_t>(separator - data) : size;
  if (textSize > 4096) return 0;
  const CTndVariant keyFrames = ParseKeyFrames(data, textSize);
  const uint8_t* ops = separator ? separator + 1 : data + size;
  const size_t opsSize = static_cast<size_t>(data + size - ops);
  Run<libvint::CTweenAnimation>(keyFrames, ops, opsSize);
  Run<libvint::CTweenAnimationLimited>(keyFrames, ops, opsSize);
  return 0;
}
