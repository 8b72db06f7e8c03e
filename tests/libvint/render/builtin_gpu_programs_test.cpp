#include "libvint/render/builtin_gpu_programs.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "libvint/render/gpu_program_definitions_registrator.h"
#include "platform/gpu/builtin_program_io.h"

namespace libvint {
namespace {

struct SInputElement {
  std::string semantic;
  int format;
  int offset;
};

struct SVariable {
  std::string name;
  int size;
  int count;
  int offset;
};

struct SConstantBuffer {
  std::vector<SVariable> variables;
  int byteSize;
};

struct SExpectedProgram {
  const char* name;
  int samplersMaxCount;
  std::vector<SInputElement> input;
  int stride;
  SConstantBuffer vertexBuffer;  // no variables: no "vs_cbuffer"
  SConstantBuffer pixelBuffer;   // no variables: no "ps_cbuffer"
};

const std::vector<SInputElement> kColourVertex = {{"POSITION", 6, 0}, {"COLOR", 2, 12}};
const std::vector<SInputElement> kTexturedVertex = {{"POSITION", 6, 0}, {"COLOR", 2, 12}, {"TEXCOORD", 16, 28}};
const std::vector<SInputElement> kSpriteVertex = {
    {"POSITION", 6, 0}, {"COLOR", 2, 12}, {"TEXCOORD", 16, 28}, {"TX_INDEX", 41, 36}};
const std::vector<SInputElement> kFilterVertex = {{"POSITION", 6, 0}, {"TEXCOORD", 16, 12}};
const std::vector<SInputElement> kMeshVertex = {{"POSITION", 6, 0},  {"NORMAL", 6, 12}, {"TANGENT", 6, 24},
                                                {"BINORMAL", 6, 36}, {"COLOR", 2, 48},  {"TEXCOORD", 16, 64}};

const SConstantBuffer kNoBuffer = {{}, 0};
const SConstantBuffer kViewProjection = {{{"VRC_VMatrix", 64, 1, 0}, {"VRC_PMatrix", 64, 1, 64}},
                                         sizeof(platform::gpu::SViewProjectionBuffer)};
const SConstantBuffer kModelViewProjection = {
    {{"VRC_MMatrix", 64, 1, 0}, {"VRC_VMatrix", 64, 1, 64}, {"VRC_PMatrix", 64, 1, 128}},
    sizeof(platform::gpu::SModelViewProjectionBuffer)};
const SConstantBuffer kMeshMatrices = {{{"VRC_MMatrix", 64, 1, 0},
                                        {"VRC_VMatrix", 64, 1, 64},
                                        {"VRC_PMatrix", 64, 1, 128},
                                        {"VRC_MMatrixInv", 64, 1, 192},
                                        {"u_vsCameraPos", 12, 1, 256},
                                        {"u_vsLightPos", 12, 1, 272},
                                        {"u_useTangents", 4, 1, 284},
                                        {"u_vsPadPadPad", 4, 1, 288}},
                                       sizeof(platform::gpu::SMeshMatrixBuffer)};
const SConstantBuffer kMeshMaterial = {{{"u_MaterialAmbient", 4, 4, 0},
                                        {"u_MaterialDiffuse", 4, 4, 16},
                                        {"u_MaterialSpecular", 4, 4, 32},
                                        {"u_LightAmbientColor", 4, 4, 48},
                                        {"u_LightDiffuseColor", 4, 4, 64},
                                        {"u_LightSpecularColor", 4, 4, 80},
                                        {"u_idxDiffuseTexture", 4, 1, 96},
                                        {"u_idxAmbientTexture", 4, 1, 100},
                                        {"u_psPadPadPad", 8, 1, 104}},
                                       sizeof(platform::gpu::SMeshMaterialBuffer)};
const SConstantBuffer kBlur = {{{"u_weights", 4, 4, 0}, {"u_offsets", 4, 4, 16}}, sizeof(platform::gpu::SBlurBuffer)};
const SConstantBuffer kGlow2 = {{{"u_vfGlowColor", 4, 4, 0},
                                 {"u_fGlowSize", 4, 1, 16},
                                 {"u_fGlowIntensity", 4, 1, 20},
                                 {"u_fGlowThreshold", 4, 1, 24},
                                 {"u_psPadPadPad", 4, 1, 28}},
                                sizeof(platform::gpu::SGlow2Buffer)};
const SConstantBuffer kQuadGlow = {{{"u_vfGlowColor", 4, 4, 0},
                                    {"u_fGlowDistance", 4, 1, 16},
                                    {"u_fGlowSpreadDistance", 4, 1, 20},
                                    {"u_fGlowThreshold", 4, 1, 24},
                                    {"u_psPadPadPad", 4, 1, 28}},
                                   sizeof(platform::gpu::SQuadGlowBuffer)};

const SExpectedProgram kExpectedPrograms[] = {
    {"ShaderQuad2D", 1, kColourVertex, 28, kNoBuffer, kNoBuffer},
    {"ShaderSprite2D", 16, kSpriteVertex, 40, kNoBuffer, kNoBuffer},
    {"ShaderSprite2D_1Tx_VP", 16, kTexturedVertex, 36, kViewProjection, kNoBuffer},
    {"ShaderColorMVP", 1, kColourVertex, 28, kModelViewProjection, kNoBuffer},
    {"ShaderSprite2D_1Tx_MVP", 1, kTexturedVertex, 36, kModelViewProjection, kNoBuffer},
    {"Shader3DTxNormal_MVP", 16, kMeshVertex, 72, kMeshMatrices, kMeshMaterial},
    {"Vintaro_BlurFilterShader", 1, kFilterVertex, 20, kNoBuffer, kBlur},
    {"Vintaro_Glow2FilterShader", 1, kFilterVertex, 20, kNoBuffer, kGlow2},
    {"Vintaro_QuadGlowFilterShader", 1, kFilterVertex, 20, kNoBuffer, kQuadGlow},
    {"ShaderSprite2DDiscardTransparent", 1, kSpriteVertex, 40, kNoBuffer, kNoBuffer},
    {"ShaderStencilRed2D", 1, kSpriteVertex, 40, kNoBuffer, kNoBuffer},
    {"BWImageShader", 1, kSpriteVertex, 40, kNoBuffer, kNoBuffer},
};

int DxgiFormatBytes(int format) {
  const std::map<int, int> bytes = {{2, 16}, {6, 12}, {16, 8}, {41, 4}};
  const auto found = bytes.find(format);
  return found == bytes.end() ? -1 : found->second;
}

int RoundUpToRegister(int offset) { return (offset + 15) / 16 * 16; }

struct CJsonDeleter {
  void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using TJson = std::unique_ptr<cJSON, CJsonDeleter>;

std::string Text(const cJSON* item) { return cJSON_IsString(item) ? item->valuestring : "?"; }
int Number(const cJSON* item) { return cJSON_IsNumber(item) ? item->valueint : -1; }

// Reads the rows of "vs_input", checking the fields every built-in element shares.
std::vector<SInputElement> ReadInput(const cJSON* rows) {
  std::vector<SInputElement> elements;
  const cJSON* row = nullptr;
  cJSON_ArrayForEach(row, rows) {
    EXPECT_EQ(cJSON_GetArraySize(row), 7);
    EXPECT_EQ(Number(cJSON_GetArrayItem(row, 1)), 0) << "semantic index";
    EXPECT_EQ(Number(cJSON_GetArrayItem(row, 3)), 0) << "input slot";
    EXPECT_EQ(Number(cJSON_GetArrayItem(row, 5)), 0) << "slot class";
    EXPECT_EQ(Number(cJSON_GetArrayItem(row, 6)), 0) << "step rate";
    elements.push_back(
        {Text(cJSON_GetArrayItem(row, 0)), Number(cJSON_GetArrayItem(row, 2)), Number(cJSON_GetArrayItem(row, 4))});
  }
  return elements;
}

// Places [name, size, count] rows by the constant-buffer packing: a variable
// that would straddle a 16-byte register starts the next one.
SConstantBuffer PackBuffer(const cJSON* rows) {
  SConstantBuffer buffer{{}, 0};
  int offset = 0;
  const cJSON* row = nullptr;
  cJSON_ArrayForEach(row, rows) {
    EXPECT_EQ(cJSON_GetArraySize(row), 3);
    const int size = Number(cJSON_GetArrayItem(row, 1));
    const int count = Number(cJSON_GetArrayItem(row, 2));
    if (offset % 16 + size * count > 16) offset = RoundUpToRegister(offset);
    buffer.variables.push_back({Text(cJSON_GetArrayItem(row, 0)), size, count, offset});
    offset += size * count;
  }
  buffer.byteSize = RoundUpToRegister(offset);
  return buffer;
}

void ExpectBuffer(const SConstantBuffer& actual, const SConstantBuffer& expected) {
  ASSERT_EQ(actual.variables.size(), expected.variables.size());
  for (size_t i = 0; i < expected.variables.size(); ++i) {
    SCOPED_TRACE(expected.variables[i].name);
    EXPECT_EQ(actual.variables[i].name, expected.variables[i].name);
    EXPECT_EQ(actual.variables[i].size, expected.variables[i].size);
    EXPECT_EQ(actual.variables[i].count, expected.variables[i].count);
    EXPECT_EQ(actual.variables[i].offset, expected.variables[i].offset);
  }
  EXPECT_EQ(actual.byteSize, expected.byteSize);
}

std::shared_ptr<CGPUProgramDefinition> OnlyDefinition(const CGPUProgramDefinitionsRegistrator& registry,
                                                      const char* name) {
  const auto found = registry.GetDefinitions().find(name);
  if (found == registry.GetDefinitions().end() || found->second.size() != 1) return nullptr;
  return found->second.front();
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(BuiltInGPUPrograms, RegistersTheTwelveProgramsOnceEachForTheDirect3DDrivers) {
  CGPUProgramDefinitionsRegistrator registry;
  TndRegisterBuiltInGPUPrograms(registry);

  ASSERT_EQ(registry.GetDefinitions().size(), std::size(kExpectedPrograms));
  for (const SExpectedProgram& expected : kExpectedPrograms) {
    SCOPED_TRACE(expected.name);
    const auto definition = OnlyDefinition(registry, expected.name);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->GetName(), expected.name);
    EXPECT_EQ(definition->GetProfile(), "10.0");
    EXPECT_EQ(definition->GetVideoDriverMask(), 0xE0u);
    EXPECT_EQ(definition->GetSamplersMaxCount(), expected.samplersMaxCount);
    EXPECT_EQ(definition->GetVertexShaderBytecode(), Bytes(std::string("tnd-cpu:vs:") + expected.name));
    EXPECT_EQ(definition->GetPixelShaderBytecode(), Bytes(std::string("tnd-cpu:ps:") + expected.name));
    for (const int32_t type : {5, 6, 7}) {
      EXPECT_EQ(registry.FindDefinition(expected.name, type, "10.0"), definition);
    }
  }
}

TEST(BuiltInGPUPrograms, LayoutTextsGiveTheVertexLayoutsAndConstantBuffers) {
  CGPUProgramDefinitionsRegistrator registry;
  TndRegisterBuiltInGPUPrograms(registry);

  for (const SExpectedProgram& expected : kExpectedPrograms) {
    SCOPED_TRACE(expected.name);
    const auto definition = OnlyDefinition(registry, expected.name);
    ASSERT_NE(definition, nullptr);
    const TJson layout(cJSON_Parse(definition->GetLayout().c_str()));
    ASSERT_TRUE(cJSON_IsObject(layout.get())) << definition->GetLayout();

    std::set<std::string> keys;
    const cJSON* member = nullptr;
    cJSON_ArrayForEach(member, layout.get()) keys.insert(member->string);
    std::set<std::string> expectedKeys = {"vs_input"};
    if (!expected.vertexBuffer.variables.empty()) expectedKeys.insert("vs_cbuffer");
    if (!expected.pixelBuffer.variables.empty()) expectedKeys.insert("ps_cbuffer");
    EXPECT_EQ(keys, expectedKeys);

    const std::vector<SInputElement> input = ReadInput(cJSON_GetObjectItemCaseSensitive(layout.get(), "vs_input"));
    ASSERT_EQ(input.size(), expected.input.size());
    int packedOffset = 0;
    for (size_t i = 0; i < input.size(); ++i) {
      SCOPED_TRACE(expected.input[i].semantic);
      EXPECT_EQ(input[i].semantic, expected.input[i].semantic);
      EXPECT_EQ(input[i].format, expected.input[i].format);
      EXPECT_EQ(input[i].offset, expected.input[i].offset);
      EXPECT_EQ(input[i].offset, packedOffset);
      packedOffset += DxgiFormatBytes(input[i].format);
    }
    EXPECT_EQ(packedOffset, expected.stride);

    if (!expected.vertexBuffer.variables.empty()) {
      SCOPED_TRACE("vs_cbuffer");
      ExpectBuffer(PackBuffer(cJSON_GetObjectItemCaseSensitive(layout.get(), "vs_cbuffer")), expected.vertexBuffer);
    }
    if (!expected.pixelBuffer.variables.empty()) {
      SCOPED_TRACE("ps_cbuffer");
      ExpectBuffer(PackBuffer(cJSON_GetObjectItemCaseSensitive(layout.get(), "ps_cbuffer")), expected.pixelBuffer);
    }
  }
}

TEST(BuiltInGPUPrograms, EachCallRegistersAFurtherSet) {
  CGPUProgramDefinitionsRegistrator registry;
  TndRegisterBuiltInGPUPrograms(registry);
  TndRegisterBuiltInGPUPrograms(registry);
  for (const SExpectedProgram& expected : kExpectedPrograms) {
    SCOPED_TRACE(expected.name);
    const auto& definitions = registry.GetDefinitions().at(expected.name);
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_NE(definitions[0], definitions[1]);
    EXPECT_EQ(definitions[0]->GetLayout(), definitions[1]->GetLayout());
  }
}

TEST(BuiltInGPUPrograms, WithoutARegistryTheyGoToTheProcessWideOne) {
  CGPUProgramDefinitionsRegistrator& registry = CGPUProgramDefinitionsRegistrator::GetInstance();
  const auto countOf = [&](const char* name) {
    const auto found = registry.GetDefinitions().find(name);
    return found == registry.GetDefinitions().end() ? size_t{0} : found->second.size();
  };
  std::vector<size_t> before;
  for (const SExpectedProgram& expected : kExpectedPrograms) before.push_back(countOf(expected.name));
  TndRegisterBuiltInGPUPrograms();
  for (size_t i = 0; i < std::size(kExpectedPrograms); ++i) {
    EXPECT_EQ(countOf(kExpectedPrograms[i].name), before[i] + 1) << kExpectedPrograms[i].name;
  }
}

}  // namespace
}  // namespace libvint
