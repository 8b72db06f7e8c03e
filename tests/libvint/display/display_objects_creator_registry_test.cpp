#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/external_log.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/frame_layout.h"
#include "libvint/display/stage.h"
#include "tests/libvint/display/definition_text.h"

namespace {

using libvint::CDisplayObject;
using libvint::CDisplayObjectsCreator;
using testing::HasSubstr;

using display_test::Definition;

class CLogSink : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override { m_lines.emplace_back(line); }
  std::vector<std::string> m_lines;
};

void RegisterTestTypes(CDisplayObjectsCreator& creator) {
  creator.RegisterCreator("fromHook", [](const CTndVariant&) { return std::make_shared<CDisplayObject>(); });
}

// A creator with the built-in types and a log sink on the engine singleton.
class CDisplayObjectsCreatorRegistryTest : public testing::Test {
 protected:
  CDisplayObjectsCreatorRegistryTest() {
    m_boss = libvint::CBoss::GetInstance();
    m_boss->SetExternalLog(&m_log);
    m_creator.RegisterBuiltInTypes();
  }
  ~CDisplayObjectsCreatorRegistryTest() override { m_boss->SetExternalLog(nullptr); }

  libvint::CBoss* m_boss = nullptr;
  CLogSink m_log;
  CDisplayObjectsCreator m_creator;
};

TEST_F(CDisplayObjectsCreatorRegistryTest, UnknownAndUntypedRecordsAreSkippedWithALogLine) {
  const auto root = m_creator.CreateFromDefinition(Definition(R"(
    { type: group, name: root, children: [ { type: slider, name: a }, { name: b }, { type: [1] },
      { type: group, name: c } ] })"));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->GetNumChildren(), 1);
  EXPECT_EQ(root->GetChildAt(0)->GetName(), "c");
  ASSERT_EQ(m_log.m_lines.size(), 3u);
  EXPECT_THAT(m_log.m_lines[0],
              HasSubstr("[CDisplayObjectsCreator::CreateFromDefinition] Unknown display object type 'slider'"));
  EXPECT_THAT(m_log.m_lines[1], HasSubstr("without a type name"));
}

TEST_F(CDisplayObjectsCreatorRegistryTest, BuiltInTypesApplyTheirDefinitions) {
  const auto frame = m_creator.CreateFromDefinition(Definition(R"(
    { type: framelayout, name: box, padding: 3, measureAllChildren: true,
      children: [ { type: group, name: inner, layout_width: 40 } ] })"));
  auto* layout = dynamic_cast<libvint::CFrameLayout*>(frame.get());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->GetName(), "box");
  EXPECT_EQ(layout->GetPaddingLeft(), 3);
  EXPECT_TRUE(layout->IsMeasureAllChildren());
  EXPECT_EQ(layout->GetChildObjectAt(0)->GetLayoutParams()->m_layoutWidth, 40);
}

TEST_F(CDisplayObjectsCreatorRegistryTest, CreateObjectLeavesTheChildrenToTheCaller) {
  const CTndVariant record = Definition("{ type: group, children: [ { type: group } ] }");
  const auto alone = m_creator.CreateObject(record);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->GetNumChildren(), 0);
  EXPECT_TRUE(m_creator.CreateChildren(alone.get(), record));
  EXPECT_EQ(alone->GetNumChildren(), 1);
  EXPECT_FALSE(m_creator.CreateChildren(alone.get(), Definition("{ type: group }")));
  EXPECT_FALSE(m_creator.CreateChildren(alone.get(), Definition("[ { type: nothing } ]")));
}

TEST_F(CDisplayObjectsCreatorRegistryTest, RegistrarsAddedBeforeTheBuiltInsJoinThem) {
  EXPECT_FALSE(m_creator.HasCreator("fromHook"));
  CDisplayObjectsCreator::AddBuiltInTypesRegistrar(&RegisterTestTypes);
  CDisplayObjectsCreator::AddBuiltInTypesRegistrar(&RegisterTestTypes);
  CDisplayObjectsCreator::AddBuiltInTypesRegistrar(nullptr);
  CDisplayObjectsCreator later;
  later.RegisterBuiltInTypes();
  EXPECT_TRUE(later.HasCreator("fromHook"));
  EXPECT_TRUE(later.HasCreator("group"));
}

TEST_F(CDisplayObjectsCreatorRegistryTest, AbsurdlyDeepNestingStopsWithALogLine) {
  CTndVariant record = Definition("{ type: group }");
  for (int depth = 0; depth < 300; ++depth) {
    CTndVariant parent = Definition("{ type: group, children: [] }");
    parent.GetOrAdd("children")->PushBack(record);
    record = parent;
  }
  const auto root = m_creator.CreateFromDefinition(record);
  ASSERT_NE(root, nullptr);
  int32_t depth = 0;
  for (const CDisplayObject* node = root.get(); node->GetNumChildren() > 0; node = node->GetChildObjectAt(0)) {
    ++depth;
  }
  EXPECT_EQ(depth, 256);
  EXPECT_THAT(m_log.m_lines.back(), HasSubstr("nested too deep"));
}

TEST_F(CDisplayObjectsCreatorRegistryTest, CreatedNamesRegisterOnTheStageTheyJoin) {
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  m_creator.CreateChildren(stage.get(), Definition(R"(
    { type: group, children: [ { type: group, name: panel, children: [ { type: group, name: ok } ] } ] })"));
  EXPECT_NE(stage->FindObjectByName("ok"), nullptr);
  EXPECT_EQ(stage->FindObjectByNameUnder("ok", stage->FindObjectByName("panel"))->GetName(), "ok");
}

}  // namespace
