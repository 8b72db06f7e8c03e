#include "libvint/render/gpu_program_definitions_registrator.h"

#include <gtest/gtest.h>

namespace libvint {
namespace {

std::shared_ptr<CGPUProgramDefinition> Definition(const char* name, const char* profile = "10.0",
                                                  uint32_t mask = 0xE0) {
  auto definition = std::make_shared<CGPUProgramDefinition>();
  definition->SetName(name);
  definition->SetProfile(profile);
  definition->SetVideoDriverMask(mask);
  return definition;
}

TEST(GPUProgramDefinitionsRegistrator, GetInstanceIsOneRegistryForTheProcess) {
  EXPECT_EQ(&CGPUProgramDefinitionsRegistrator::GetInstance(), &CGPUProgramDefinitionsRegistrator::GetInstance());
}

TEST(GPUProgramDefinitionsRegistrator, RefusesANullDefinitionOrAnEmptyName) {
  CGPUProgramDefinitionsRegistrator registry;
  EXPECT_FALSE(registry.Register(nullptr));
  EXPECT_FALSE(registry.Register(std::make_shared<CGPUProgramDefinition>()));
  EXPECT_TRUE(registry.GetDefinitions().empty());
}

TEST(GPUProgramDefinitionsRegistrator, KeepsEveryDefinitionOfANameInRegistrationOrder) {
  CGPUProgramDefinitionsRegistrator registry;
  const auto first = Definition("ShaderQuad2D");
  const auto second = Definition("ShaderQuad2D");
  const auto other = Definition("BWImageShader");
  EXPECT_TRUE(registry.Register(first));
  EXPECT_TRUE(registry.Register(other));
  EXPECT_TRUE(registry.Register(second));

  ASSERT_EQ(registry.GetDefinitions().size(), 2u);
  EXPECT_EQ(registry.GetDefinitions().at("ShaderQuad2D"),
            (CGPUProgramDefinitionsRegistrator::TDefinitions{first, second}));
  EXPECT_EQ(registry.GetDefinitions().at("BWImageShader"), (CGPUProgramDefinitionsRegistrator::TDefinitions{other}));
}

TEST(GPUProgramDefinitionsRegistrator, FindsTheHighestProfileThatSuitsTheDriver) {
  CGPUProgramDefinitionsRegistrator registry;
  const auto gl = Definition("P", "3.3", 0x06);
  const auto d3d10 = Definition("P", "10.0");
  const auto d3d11 = Definition("P", "11.0");
  const auto d3d11Again = Definition("P", "11.0");
  const auto d3d12 = Definition("P", "12.0");
  const auto anyDriver = Definition("Q", "4.0", 0);
  for (const auto& definition : {gl, d3d10, d3d11, d3d11Again, d3d12, anyDriver}) {
    registry.Register(definition);
  }

  const struct {
    const char* name;
    int32_t type;
    const char* profile;
    std::shared_ptr<CGPUProgramDefinition> expected;
  } cases[] = {
      {"P", 6, "11.0", d3d11},     {"P", 5, "10.1", d3d10},  {"P", 7, "12.0", d3d12},
      {"P", 6, "9.3", nullptr},    {"P", 2, "4.6", gl},      {"P", 3, "12.0", nullptr},
      {"Q", 5, "10.0", anyDriver}, {"Q", 5, "3.0", nullptr}, {"R", 6, "11.0", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " type " << c.type << " profile " << c.profile);
    EXPECT_EQ(registry.FindDefinition(c.name, c.type, c.profile), c.expected);
  }
}

TEST(GPUProgramDefinitionsRegistrator, PreparesOneDefinitionPerNameWithSamplersLoweredToTheDriver) {
  CGPUProgramDefinitionsRegistrator registry;
  const auto sprite = Definition("ShaderSprite2D");
  sprite->SetSamplersMaxCount(16);
  const auto quad = Definition("ShaderQuad2D");
  quad->SetSamplerCount(1);
  const auto glOnly = Definition("TableAvatarShader", "", 0x06);
  const auto tooNew = Definition("CircleProgressBarShader", "11.0");
  const auto unset = Definition("BWImageShader");
  const auto spriteOld = Definition("ShaderSprite2D", "9.3");
  spriteOld->SetSamplersMaxCount(16);
  for (const auto& definition : {sprite, quad, glOnly, tooNew, unset, spriteOld}) {
    registry.Register(definition);
  }

  const auto prepared = registry.PrepareDefinitions(5, "10.0", 8);
  EXPECT_EQ(prepared, (CGPUProgramDefinitionsRegistrator::TDefinitionByName{
                          {"ShaderSprite2D", sprite}, {"ShaderQuad2D", quad}, {"BWImageShader", unset}}));
  EXPECT_EQ(sprite->GetSamplersMaxCount(), 8);
  EXPECT_EQ(quad->GetSamplersMaxCount(), 1);
  EXPECT_EQ(unset->GetSamplersMaxCount(), -1);
  EXPECT_EQ(spriteOld->GetSamplersMaxCount(), 16) << "not chosen, not changed";
  for (const auto& definition : {sprite, quad, unset}) EXPECT_TRUE(definition->IsPrepared());
  for (const auto& definition : {glOnly, tooNew, spriteOld}) EXPECT_FALSE(definition->IsPrepared());
}

}  // namespace
}  // namespace libvint
