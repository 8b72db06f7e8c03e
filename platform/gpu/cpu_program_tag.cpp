#include "platform/gpu/cpu_program_tag.h"

namespace platform::gpu {

std::string CpuProgramTag(EShaderStage stage, std::string_view programName) {
  std::string tag = stage == EShaderStage::Vertex ? "tnd-cpu:vs:" : "tnd-cpu:ps:";
  tag.append(programName);
  return tag;
}

}  // namespace platform::gpu
