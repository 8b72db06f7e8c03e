#pragma once

#include <string>
#include <string_view>

namespace platform::gpu {

enum class EShaderStage { Vertex, Pixel };

// The "bytecode" of a program that runs on the software device: not machine
// code but the name of one of the device's CPU programs, "tnd-cpu:vs:<program>"
// for the vertex stage and "tnd-cpu:ps:<program>" for the pixel stage.
//   std::string tag = CpuProgramTag(EShaderStage::Vertex, "ShaderSprite2D");
std::string CpuProgramTag(EShaderStage stage, std::string_view programName);

}  // namespace platform::gpu
