#include "libvint/render/driver_gpu_program.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/gpu_program_definitions_registrator.h"
#include "libvint/render/internal/driver_bindings.h"
#include "platform/gpu/builtin_program_io.h"
#include "platform/gpu/cpu_program_tag.h"
#include "tests/libvint/render/driver_test_support.h"

namespace libvint {
namespace {

using platform::gpu::EShaderStage;
using platform::gpu::ReadConstants;

const platform::gpu::CCpuProgramTable& Table() { return platform::gpu::CCpuProgramTable::GetInstance(); }

std::shared_ptr<CGPUProgramDefinition> BuiltIn(const char* name) {
  static CGPUProgramDefinitionsRegistrator registry;
  if (registry.GetDefinitions().empty()) TndRegisterBuiltInGPUPrograms(registry);
  return registry.GetDefinitions().at(name).front();
}

void SetStage(CGPUProgramDefinition& definition, EShaderStage stage, const std::string& bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto size = static_cast<uint32_t>(bytes.size());
  if (stage == EShaderStage::Vertex) {
    definition.SetVertexShaderBytecode(data, size);
  } else {
    definition.SetPixelShaderBytecode(data, size);
  }
}

// ShaderQuad2D's stages with the given layout text.
CGPUProgramDefinition ColourProgram(const char* layout) {
  CGPUProgramDefinition definition;
  definition.SetName("TestColourProgram");
  SetCpuProgramStages(definition, "ShaderQuad2D");
  definition.SetLayout(layout);
  return definition;
}

constexpr const char* kColourInput = R"("vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0]])";

float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
  float value = 0.0f;
  std::memcpy(&value, bytes.data() + offset, sizeof(value));
  return value;
}

TEST(DriverGPUProgram, UniformsLandAtTheOffsetsTheLayoutTextGives) {
  SDriverBindings bindings;
  const auto program = CDriverGPUProgram::Create(*BuiltIn("Shader3DTxNormal_MVP"), Table(), &bindings);
  ASSERT_NE(program, nullptr);

  float inverse[16];
  for (int i = 0; i < 16; ++i) inverse[i] = static_cast<float>(i + 1);
  const float camera[4] = {1.5f, 2.5f, 3.5f, 99.0f};
  const float light[4] = {-1.0f, -2.0f, -3.0f, 99.0f};
  const float specular[4] = {0.25f, 0.5f, 0.75f, 8.0f};
  const int32_t useTangents = 1;
  const int32_t indices[2] = {-1, 3};
  EXPECT_EQ(program->SetUniformMatrix("VRC_MMatrixInv", 1, false, inverse), 0);
  EXPECT_EQ(program->SetUniformVector4("u_vsCameraPos", camera), 0);
  EXPECT_EQ(program->SetUniformVector4("u_vsLightPos", light), 0);
  EXPECT_EQ(program->SetUniformInts("u_useTangents", &useTangents, 1), 0);
  EXPECT_EQ(program->SetUniformFloat("u_vsPadPadPad", 7.0f), 0);
  EXPECT_EQ(program->SetUniformVector4("u_LightSpecularColor", specular), 0);
  EXPECT_EQ(program->SetUniformInts("u_idxDiffuseTexture", indices, 1), 0);
  EXPECT_EQ(program->SetUniformInts("u_idxAmbientTexture", indices + 1, 1), 0);
  program->Apply();

  // Read back through the structures the CPU programs read their buffers as.
  const auto matrices = ReadConstants<platform::gpu::SMeshMatrixBuffer>(program->GetAppliedVertexConstants());
  EXPECT_EQ(program->GetAppliedVertexConstants().size(), sizeof(matrices));
  EXPECT_EQ(matrices.modelInverse.registers[0], (platform::gpu::SFloat4{1, 2, 3, 4}));
  EXPECT_EQ(matrices.modelInverse.registers[3], (platform::gpu::SFloat4{13, 14, 15, 16}));
  EXPECT_EQ(matrices.cameraPosition, (platform::gpu::SFloat3{1.5f, 2.5f, 3.5f}));
  EXPECT_EQ(matrices.padAfterCameraPosition, 0.0f) << "a vector is cut to the variable";
  EXPECT_EQ(matrices.lightPosition, (platform::gpu::SFloat3{-1.0f, -2.0f, -3.0f}));
  EXPECT_EQ(matrices.useTangents, 1);
  EXPECT_EQ(matrices.padPadPad, 7.0f);
  EXPECT_EQ(matrices.model.registers[0], (platform::gpu::SFloat4{}));

  const auto material = ReadConstants<platform::gpu::SMeshMaterialBuffer>(program->GetAppliedPixelConstants());
  EXPECT_EQ(program->GetAppliedPixelConstants().size(), sizeof(material));
  EXPECT_EQ(material.lightSpecularColour, (platform::gpu::SFloat4{0.25f, 0.5f, 0.75f, 8.0f}));
  EXPECT_EQ(material.diffuseTextureIndex, -1);
  EXPECT_EQ(material.ambientTextureIndex, 3);
}

TEST(DriverGPUProgram, ApplyHandsOnWhatWasWrittenBeforeIt) {
  SDriverBindings bindings;
  const auto program = CDriverGPUProgram::Create(*BuiltIn("Vintaro_BlurFilterShader"), Table(), &bindings);
  ASSERT_NE(program, nullptr);
  const float weights[4] = {0.5f, 0.25f, 0.125f, 0.0f};
  program->Begin();
  EXPECT_EQ(bindings.program, program.get());
  program->SetUniformVector4("u_weights", weights);
  EXPECT_EQ(FloatAt(program->GetAppliedPixelConstants(), 0), 0.0f);
  EXPECT_FALSE(bindings.programApplied);

  program->Apply();
  EXPECT_TRUE(bindings.programApplied);
  EXPECT_EQ(FloatAt(program->GetAppliedPixelConstants(), 4), 0.25f);

  // Values stay written from one Apply to the next.
  program->SetUniformFloat("u_offsets", 0.75f);
  EXPECT_EQ(FloatAt(program->GetAppliedPixelConstants(), 16), 0.0f);
  program->Commit();
  EXPECT_EQ(FloatAt(program->GetAppliedPixelConstants(), 16), 0.75f);
  EXPECT_EQ(FloatAt(program->GetAppliedPixelConstants(), 0), 0.5f);

  program->End();
  EXPECT_EQ(bindings.program, nullptr);
  EXPECT_FALSE(bindings.programApplied);
}

TEST(DriverGPUProgram, WritesEveryBufferThatDeclaresTheNameAndNothingForOthers) {
  const CGPUProgramDefinition definition =
      ColourProgram((std::string("{") + kColourInput +
                     R"(,"vs_cbuffer":[["u_ratio",4,1],["u_pair",4,2]],"ps_cbuffer":[["u_tint",4,4],["u_ratio",4,1]]})")
                        .c_str());
  SDriverBindings bindings;
  const auto program = CDriverGPUProgram::Create(definition, Table(), &bindings);
  ASSERT_NE(program, nullptr);

  EXPECT_EQ(program->SetUniformFloat("u_ratio", 0.5f), 0);
  const float four[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const int32_t ints[3] = {7, 8, 9};
  EXPECT_EQ(program->SetUniformMatrix("u_pair", 2, false, four), 0) << "cut to 8 bytes";
  EXPECT_EQ(program->SetUniformInts("u_tint", ints, 3), 0);
  const struct {
    const char* name;
    std::function<int32_t(IGPUProgram&)> set;
  } refused[] = {
      {"undeclared float", [](IGPUProgram& p) { return p.SetUniformFloat("u_angleEnd", 1.0f); }},
      {"names are case-sensitive", [](IGPUProgram& p) { return p.SetUniformFloat("U_RATIO", 2.0f); }},
      {"sampler",
       [](IGPUProgram& p) {
         const int32_t unit = 0;
         return p.SetUniformInts("VRC_Texture", &unit, 1);
       }},
      {"no values", [](IGPUProgram& p) { return p.SetUniformVector4("u_tint", nullptr); }},
      {"no ints",
       [](IGPUProgram& p) {
         const int32_t unit = 5;
         return p.SetUniformInts("u_tint", &unit, 0);
       }},
      {"no matrices",
       [](IGPUProgram& p) {
         const float m[16] = {};
         return p.SetUniformMatrix("u_pair", 0, false, m);
       }},
  };
  for (const auto& c : refused) EXPECT_EQ(c.set(*program), -1) << c.name;
  program->Apply();

  const std::vector<uint8_t>& vertex = program->GetAppliedVertexConstants();
  const std::vector<uint8_t>& pixel = program->GetAppliedPixelConstants();
  ASSERT_EQ(vertex.size(), 16u);
  ASSERT_EQ(pixel.size(), 32u);
  EXPECT_EQ(FloatAt(vertex, 0), 0.5f);
  EXPECT_EQ(FloatAt(vertex, 4), 1.0f);
  EXPECT_EQ(FloatAt(vertex, 8), 2.0f);
  EXPECT_EQ(FloatAt(vertex, 12), 0.0f);
  EXPECT_EQ(FloatAt(pixel, 16), 0.5f);
  EXPECT_EQ(FloatAt(pixel, 20), 0.0f);
  int32_t tint[4] = {};
  std::memcpy(tint, pixel.data(), sizeof(tint));
  EXPECT_EQ(tint[0], 7);
  EXPECT_EQ(tint[2], 9);
  EXPECT_EQ(tint[3], 0);
}

TEST(DriverGPUProgram, IsMadeOnlyFromBytecodeNamingOneCpuProgramThatTheLayoutFits) {
  const std::string quadVertex = platform::gpu::CpuProgramTag(EShaderStage::Vertex, "ShaderQuad2D");
  const std::string spritePixel = platform::gpu::CpuProgramTag(EShaderStage::Pixel, "ShaderSprite2D");
  const std::string fitting = std::string("{") + kColourInput + "}";
  const struct {
    const char* name;
    std::function<void(CGPUProgramDefinition&)> change;
  } cases[] = {
      {"layout not JSON", [](auto& d) { d.SetLayout("vs_input"); }},
      {"no layout", [](auto& d) { d.SetLayout(nullptr); }},
      {"compiled shader bytes", [](auto& d) { SetStage(d, EShaderStage::Vertex, std::string("DXBC\x01\x02", 6)); }},
      {"tag without a name",
       [](auto& d) { SetStage(d, EShaderStage::Pixel, platform::gpu::CpuProgramTag(EShaderStage::Pixel, "")); }},
      {"pixel stage tagged as a vertex stage", [&](auto& d) { SetStage(d, EShaderStage::Pixel, quadVertex); }},
      {"stages of two programs", [&](auto& d) { SetStage(d, EShaderStage::Pixel, spritePixel); }},
      {"a program the table lacks",
       [](auto& d) {
         for (const auto stage : {EShaderStage::Vertex, EShaderStage::Pixel}) {
           SetStage(d, stage, platform::gpu::CpuProgramTag(stage, "NoSuchShader"));
         }
       }},
      {"source texts only",
       [](auto& d) {
         d.SetVertexShaderBytecode(nullptr, 0);
         d.SetPixelShaderBytecode(nullptr, 0);
         d.SetVertexShaderSource("attribute vec4 a_position; void main() {}");
         d.SetPixelShaderSource("void main() {}");
       }},
      {"layout shorter than the vertex", [](auto& d) { d.SetLayout(R"({"vs_input":[["POSITION",0,6,0,0,0,0]]})"); }},
      {"layout longer than the vertex",
       [](auto& d) {
         d.SetLayout(R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0],["TEXCOORD",0,16,0,28,0,0]]})");
       }},
  };
  SDriverBindings bindings;
  ASSERT_NE(CDriverGPUProgram::Create(ColourProgram(fitting.c_str()), Table(), &bindings), nullptr);
  for (const auto& c : cases) {
    CGPUProgramDefinition definition = ColourProgram(fitting.c_str());
    c.change(definition);
    EXPECT_EQ(CDriverGPUProgram::Create(definition, Table(), &bindings), nullptr) << c.name;
  }
}

}  // namespace
}  // namespace libvint
