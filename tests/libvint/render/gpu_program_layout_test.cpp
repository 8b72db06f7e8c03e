#include "libvint/render/gpu_program_layout.h"

#include <gtest/gtest.h>

namespace libvint {
namespace {

struct SExpectedUniform {
  const char* name;
  int32_t byteOffset;
  int32_t byteSize;
};

void ExpectUniforms(const SGPUConstantBufferLayout& buffer, const std::vector<SExpectedUniform>& expected,
                    int32_t byteSize) {
  ASSERT_EQ(buffer.uniforms.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(buffer.uniforms[i].name, expected[i].name);
    EXPECT_EQ(buffer.uniforms[i].byteOffset, expected[i].byteOffset);
    EXPECT_EQ(buffer.uniforms[i].byteSize, expected[i].byteSize);
  }
  EXPECT_EQ(buffer.byteSize, byteSize);
}

TEST(GPUProgramLayout, ReadsTheVertexInputRows) {
  const auto layout = CGPUProgramLayout::Parse(R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0],)"
                                               R"(["TEXCOORD",1,16,0,28,0,0],["TX_INDEX",0,41,0,36,0,0]]})");
  ASSERT_TRUE(layout);
  const struct {
    const char* semantic;
    int32_t index;
    int32_t format;
    int32_t offset;
    int32_t bytes;
  } expected[] = {
      {"POSITION", 0, 6, 0, 12}, {"COLOR", 0, 2, 12, 16}, {"TEXCOORD", 1, 16, 28, 8}, {"TX_INDEX", 0, 41, 36, 4}};
  const auto& elements = layout->GetInputElements();
  ASSERT_EQ(elements.size(), std::size(expected));
  for (size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(expected[i].semantic);
    EXPECT_EQ(elements[i].semantic, expected[i].semantic);
    EXPECT_EQ(elements[i].semanticIndex, expected[i].index);
    EXPECT_EQ(elements[i].format, expected[i].format);
    EXPECT_EQ(elements[i].byteOffset, expected[i].offset);
    EXPECT_EQ(elements[i].byteSize, expected[i].bytes);
  }
  EXPECT_EQ(layout->GetVertexConstants().byteSize, 0);
  EXPECT_TRUE(layout->GetPixelConstants().uniforms.empty());
}

TEST(GPUProgramLayout, PacksVariablesSoThatNoneStraddlesARegister) {
  const auto mesh =
      CGPUProgramLayout::Parse(R"({"vs_cbuffer":[["VRC_MMatrix",64,1],["VRC_MMatrixInv",64,1],["u_vsCameraPos",12,1],)"
                               R"(["u_vsLightPos",12,1],["u_useTangents",4,1],["u_vsPadPadPad",4,1]],)"
                               R"("ps_cbuffer":[["u_MaterialAmbient",4,4],["u_idxDiffuseTexture",4,1],)"
                               R"(["u_idxAmbientTexture",4,1],["u_psPadPadPad",8,1]]})");
  ASSERT_TRUE(mesh);
  ExpectUniforms(mesh->GetVertexConstants(),
                 {{"VRC_MMatrix", 0, 64},
                  {"VRC_MMatrixInv", 64, 64},
                  {"u_vsCameraPos", 128, 12},
                  {"u_vsLightPos", 144, 12},
                  {"u_useTangents", 156, 4},
                  {"u_vsPadPadPad", 160, 4}},
                 176);
  ExpectUniforms(mesh->GetPixelConstants(),
                 {{"u_MaterialAmbient", 0, 16},
                  {"u_idxDiffuseTexture", 16, 4},
                  {"u_idxAmbientTexture", 20, 4},
                  {"u_psPadPadPad", 24, 8}},
                 32);

  // A scalar after a 12-byte vector fills its register; a vector after a
  // scalar moves on; an 8-byte pair fits at 8 but not at 12.
  const auto mixed =
      CGPUProgramLayout::Parse(R"({"ps_cbuffer":[["a",4,1],["b",4,4],["c",4,3],["d",4,1],["e",4,3],["f",8,1]]})");
  ASSERT_TRUE(mixed);
  ExpectUniforms(mixed->GetPixelConstants(),
                 {{"a", 0, 4}, {"b", 16, 16}, {"c", 32, 12}, {"d", 44, 4}, {"e", 48, 12}, {"f", 64, 8}}, 80);
  EXPECT_NE(mixed->GetPixelConstants().Find("e"), nullptr);
  EXPECT_EQ(mixed->GetPixelConstants().Find("E"), nullptr);
  EXPECT_EQ(mixed->GetVertexConstants().Find("e"), nullptr);
}

TEST(GPUProgramLayout, RefusesTextsItCannotPlace) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"not JSON", "vs_input"},
      {"not an object", R"([["POSITION",0,6,0,0,0,0]])"},
      {"input not an array", R"({"vs_input":{"POSITION":0}})"},
      {"short input row", R"({"vs_input":[["POSITION",0,6,0,0,0]]})"},
      {"empty semantic", R"({"vs_input":[["",0,6,0,0,0,0]]})"},
      {"unknown format", R"({"vs_input":[["COLOR",0,28,0,0,0,0]]})"},
      {"second input slot", R"({"vs_input":[["POSITION",0,6,1,0,0,0]]})"},
      {"per-instance data", R"({"vs_input":[["POSITION",0,6,0,0,1,1]]})"},
      {"negative offset", R"({"vs_input":[["POSITION",0,6,0,-4,0,0]]})"},
      {"fractional offset", R"({"vs_input":[["POSITION",0,6,0,0.5,0,0]]})"},
      {"offset as text", R"({"vs_input":[["POSITION",0,6,0,"0",0,0]]})"},
      {"buffer not an array", R"({"ps_cbuffer":5})"},
      {"short buffer row", R"({"ps_cbuffer":[["u_ratio",4]]})"},
      {"name not text", R"({"ps_cbuffer":[[4,4,1]]})"},
      {"zero size", R"({"ps_cbuffer":[["u_ratio",0,1]]})"},
      {"zero count", R"({"vs_cbuffer":[["u_ratio",4,0]]})"},
      {"beyond 64 KiB", R"({"vs_cbuffer":[["a",65536,1],["b",4,1]]})"},
      {"huge product", R"({"vs_cbuffer":[["a",65536,65536]]})"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(CGPUProgramLayout::Parse(c.text)) << c.name;
  }
  EXPECT_TRUE(CGPUProgramLayout::Parse("{}"));
  EXPECT_TRUE(CGPUProgramLayout::Parse(R"({"vs_cbuffer":[["a",65536,1]]})"));
}

}  // namespace
}  // namespace libvint
