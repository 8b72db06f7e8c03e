#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/spine_skeleton_poses.h"
#include "platform/spine/skeleton_json.h"

// Any text is read or refused cleanly; a model read poses every animation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto model = std::make_shared<platform::spine::CSkeletonData>();
  platform::spine::CSkeletonJson reader;
  if (!reader.Read(std::string_view(reinterpret_cast<const char*>(data), size), *model)) {
    if (!model->bones.empty() || reader.GetError().empty()) __builtin_trap();
    return 0;
  }
  fuzzspine::PoseEveryAnimation(model);
  return 0;
}
