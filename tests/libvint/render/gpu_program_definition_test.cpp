#include "libvint/render/gpu_program_definition.h"

#include <gtest/gtest.h>

#include <functional>

namespace libvint {
namespace {

const uint8_t kBytes[] = {0x44, 0x58, 0x42, 0x43, 0x00, 0x01};

TEST(GPUProgramDefinition, StartsEmptyForAnyDriverWithoutASamplersCount) {
  const CGPUProgramDefinition definition;
  EXPECT_TRUE(definition.GetName().empty());
  EXPECT_TRUE(definition.GetVertexShaderBytecode().empty());
  EXPECT_TRUE(definition.GetPixelShaderBytecode().empty());
  EXPECT_TRUE(definition.GetProfile().empty());
  EXPECT_TRUE(definition.GetLayout().empty());
  EXPECT_EQ(definition.GetVideoDriverMask(), 0u);
  EXPECT_EQ(definition.GetSamplersMaxCount(), -1);
  EXPECT_FALSE(definition.IsPrepared());
}

TEST(GPUProgramDefinition, BytecodeCopiesTheBytesAndReplacesTheStagesSourceText) {
  CGPUProgramDefinition definition;
  definition.SetVertexShaderSource("vertex source");
  definition.SetPixelShaderSource("pixel source");

  std::vector<uint8_t> bytes(std::begin(kBytes), std::end(kBytes));
  definition.SetVertexShaderBytecode(bytes.data(), 4);
  bytes[0] = 0;
  EXPECT_EQ(definition.GetVertexShaderBytecode(), (std::vector<uint8_t>{0x44, 0x58, 0x42, 0x43}));
  EXPECT_TRUE(definition.GetVertexShaderSource().empty());
  EXPECT_EQ(definition.GetPixelShaderSource(), "pixel source");

  definition.SetPixelShaderBytecode(kBytes, sizeof(kBytes));
  EXPECT_EQ(definition.GetPixelShaderBytecode().size(), sizeof(kBytes));
  EXPECT_TRUE(definition.GetPixelShaderSource().empty());

  definition.SetPixelShaderBytecode(nullptr, 16);
  EXPECT_TRUE(definition.GetPixelShaderBytecode().empty());
}

TEST(GPUProgramDefinition, ChangingWhatTheProgramIsMadeFromClearsThePreparedMark) {
  const struct {
    const char* name;
    std::function<void(CGPUProgramDefinition&)> set;
    bool clears;
  } cases[] = {
      {"vertex bytecode", [](auto& d) { d.SetVertexShaderBytecode(kBytes, 2); }, true},
      {"pixel bytecode", [](auto& d) { d.SetPixelShaderBytecode(kBytes, 2); }, true},
      {"vertex source", [](auto& d) { d.SetVertexShaderSource("v"); }, true},
      {"pixel source", [](auto& d) { d.SetPixelShaderSource("p"); }, true},
      {"profile", [](auto& d) { d.SetProfile("10.0"); }, true},
      {"driver mask", [](auto& d) { d.SetVideoDriverMask(0xE0); }, true},
      {"name", [](auto& d) { d.SetName("ShaderQuad2D"); }, false},
      {"samplers count", [](auto& d) { d.SetSamplersMaxCount(1); }, false},
      {"layout", [](auto& d) { d.SetLayout("{}"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CGPUProgramDefinition definition;
    definition.SetPrepared(true);
    c.set(definition);
    EXPECT_EQ(definition.IsPrepared(), !c.clears);
  }
}

TEST(GPUProgramDefinition, LayoutIsACopyAndNullEmptiesIt) {
  CGPUProgramDefinition definition;
  char layout[] = R"({"vs_input":[]})";
  definition.SetLayout(layout);
  layout[0] = 'x';
  EXPECT_EQ(definition.GetLayout(), R"({"vs_input":[]})");
  definition.SetLayout(nullptr);
  EXPECT_TRUE(definition.GetLayout().empty());
}

TEST(GPUProgramDefinition, DriverMaskAdmitsTheTypesOfItsBits) {
  CGPUProgramDefinition definition;
  EXPECT_TRUE(definition.AdmitsVideoDriver(6));
  EXPECT_TRUE(definition.AdmitsVideoDriver(-3));

  definition.SetVideoDriverMask(0xE0);
  for (int32_t type = -1; type <= 40; ++type) {
    EXPECT_EQ(definition.AdmitsVideoDriver(type), type >= 5 && type <= 7) << type;
  }
  definition.SetVideoDriverMask(0x80000000u);
  EXPECT_TRUE(definition.AdmitsVideoDriver(31));
  EXPECT_FALSE(definition.AdmitsVideoDriver(32));
}

TEST(GPUProgramDefinition, BothSetterSpellingsFillTheSameFields) {
  CGPUProgramDefinition definition;
  definition.SetPrepared(true);
  definition.SetDriverKinds(224);
  EXPECT_EQ(definition.GetVideoDriverMask(), 0xE0u);
  EXPECT_FALSE(definition.IsPrepared());
  definition.SetSamplerCount(1);
  EXPECT_EQ(definition.GetSamplersMaxCount(), 1);
  definition.SetInputLayout(R"({"ps_cbuffer":[["u_ratio",4,1]]})");
  EXPECT_EQ(definition.GetLayout(), R"({"ps_cbuffer":[["u_ratio",4,1]]})");
  definition.SetInputLayout(nullptr);
  EXPECT_TRUE(definition.GetLayout().empty());
}

}  // namespace
}  // namespace libvint
