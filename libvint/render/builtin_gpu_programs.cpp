#include "libvint/render/builtin_gpu_programs.h"

#include <cstdint>
#include <memory>
#include <string>

#include "libvint/render/gpu_program_definitions_registrator.h"
#include "platform/gpu/cpu_program_tag.h"

namespace libvint {

namespace {

// Direct3D 10, 11 and 12: bits 5, 6 and 7.
constexpr uint32_t kDirect3DDriversMask = 0xE0;

struct SBuiltInProgram {
  const char* name;
  int32_t samplersMaxCount;
  const char* layout;
};

// "vs_input" rows: semantic, semantic index, DXGI format, input slot, byte
// offset, slot class, step rate. DXGI 2 is four floats, 6 three, 16 two, 41 one.
constexpr SBuiltInProgram kBuiltInPrograms[] = {
    {"ShaderQuad2D", 1, R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0]]})"},
    {"ShaderSprite2D", 16,
     R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0],["TEXCOORD",0,16,0,28,0,0],)"
     R"(["TX_INDEX",0,41,0,36,0,0]]})"},
    {"ShaderSprite2D_1Tx_VP", 16,
     R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0],["TEXCOORD",0,16,0,28,0,0]],)"
     R"("vs_cbuffer":[["VRC_VMatrix",64,1],["VRC_PMatrix",64,1]]})"},
    {"ShaderColorMVP", 1,
     R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0]],)"
     R"("vs_cbuffer":[["VRC_MMatrix",64,1],["VRC_VMatrix",64,1],["VRC_PMatrix",64,1]]})"},
    {"ShaderSprite2D_1Tx_MVP", 1,
     R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0],["TEXCOORD",0,16,0,28,0,0]],)"
     R"("vs_cbuffer":[["VRC_MMatrix",64,1],["VRC_VMatrix",64,1],["VRC_PMatrix",64,1]]})"},
    {"Shader3DTxNormal_MVP", 16,
     R"({"vs_input":[["POSITION",0,6,0,0,0,0],["NORMAL",0,6,0,12,0,0],["TANGENT",0,6,0,24,0,0],)"
     R"(["BINORMAL",0,6,0,36,0,0],["COLOR",0,2,0,48,0,0],["TEXCOORD",0,16,0,64,0,0]],)"
     R"("vs_cbuffer":[["VRC_MMatrix",64,1],["VRC_VMatrix",64,1],["VRC_PMatrix",64,1],)"
     R"(["VRC_MMatrixInv",64,1],["u_vsCameraPos",12,1],["u_vsLightPos",12,1],)"
     R"(["u_useTangents",4,1],["u_vsPadPadPad",4,1]],)"
     R"("ps_cbuffer":[["u_MaterialAmbient",4,4],["u_MaterialDiffuse",4,4],)"
     R"(["u_MaterialSpecular",4,4],["u_LightAmbientColor",4,4],["u_LightDiffuseColor",4,4],)"
     R"(["u_LightSpecularColor",4,4],["u_idxDiffuseTexture",4,1],["u_idxAmbientTexture",4,1],)"
     R"(["u_psPadPadPad",8,1]]})"},
    {"Vintaro_BlurFilterShader", 1,
     R"({"vs_input":[["POSITION",0,6,0,0,0,0],["TEXCOORD",0,16,0,12,0,0]],)"
     R"("ps_cbuffer":[["u_weights",4,4],["u_offsets",4,4]]})"},
    {"Vintaro_Glow2FilterShader", 1,
     R"({"vs_input":[["POSITION",0,6,0,0,0,0],["TEXCOORD",0,16,0,12,0,0]],)"
     R"("ps_cbuffer":[["u_vfGlowColor",4,4],["u_fGlowSize",4,1],["u_fGlowIntensity",4,1],)"
     R"(["u_fGlowThreshold",4,1],["u_psPadPadPad",4,1]]})"},
    {"Vintaro_QuadGlowFilterShader", 1,
     R"({"vs_input":[["POSITION",0,6,0,0,0,0],["TEXCOORD",0,16,0,12,0,0]],)"
     R"("ps_cbuffer":[["u_vfGlowColor",4,4],["u_fGlowDistance",4,1],)"
     R"(["u_fGlowSpreadDistance",4,1],["u_fGlowThreshold",4,1],["u_psPadPadPad",4,1]]})"},
    {"ShaderSprite2DDiscardTransparent", 1,
     R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0],["TEXCOORD",0,16,0,28,0,0],)"
     R"(["TX_INDEX",0,41,0,36,0,0]]})"},
    {"ShaderStencilRed2D", 1,
     R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0],["TEXCOORD",0,16,0,28,0,0],)"
     R"(["TX_INDEX",0,41,0,36,0,0]]})"},
    {"BWImageShader", 1,
     R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0],["TEXCOORD",0,16,0,28,0,0],)"
     R"(["TX_INDEX",0,41,0,36,0,0]]})"},
};

const uint8_t* BytesOf(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

uint32_t SizeOf(const std::string& text) { return static_cast<uint32_t>(text.size()); }

}  // namespace

void TndRegisterBuiltInGPUPrograms(CGPUProgramDefinitionsRegistrator& registry) {
  for (const SBuiltInProgram& program : kBuiltInPrograms) {
    const std::string vertexStage = platform::gpu::CpuProgramTag(platform::gpu::EShaderStage::Vertex, program.name);
    const std::string pixelStage = platform::gpu::CpuProgramTag(platform::gpu::EShaderStage::Pixel, program.name);
    auto definition = std::make_shared<CGPUProgramDefinition>();
    definition->SetName(program.name);
    definition->SetVertexShaderBytecode(BytesOf(vertexStage), SizeOf(vertexStage));
    definition->SetPixelShaderBytecode(BytesOf(pixelStage), SizeOf(pixelStage));
    definition->SetProfile("10.0");
    definition->SetVideoDriverMask(kDirect3DDriversMask);
    definition->SetSamplersMaxCount(program.samplersMaxCount);
    definition->SetLayout(program.layout);
    registry.Register(std::move(definition));
  }
}

void TndRegisterBuiltInGPUPrograms() {
  TndRegisterBuiltInGPUPrograms(CGPUProgramDefinitionsRegistrator::GetInstance());
}

}  // namespace libvint
