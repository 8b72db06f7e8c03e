#include <gtest/gtest.h>

#include <memory>

#include "libvint/display/stage.h"
#include "tests/tndpokerlib/popups/compliance/compliance_fixture.h"
#include "tndpokerlib/popups/compliance/tnd_compliance_bar_fr.h"

namespace compliancetest {
namespace {

using ComplianceBarFrTest = CComplianceTest;

TEST_F(ComplianceBarFrTest, TheBarAndItsCompanionShowAndHideTogether) {
  const auto layout = AddHidden(R"({ type: "framelayout", name: "layout", layout_width: 800, layout_height: 600
    children: [ { type: "framelayout", name: "complianceBarFr", layout_width: 800, layout_height: 40,
                  tag: { linkId: "frcompliance" } },
                { type: "framelayout", name: "complianceBarFrContainerFake", layout_width: 800, layout_height: 40 } ] })");
  tndpokerlib::CTndComplianceBarFr bar;
  ASSERT_TRUE(bar.Create(m_stage->FindObjectByNameShared("complianceBarFr"), CTndVariant()));
  EXPECT_TRUE(bar.Show(true));
  EXPECT_FALSE(bar.Show(true)) << "already shown";
  EXPECT_TRUE(Visible("complianceBarFr"));
  EXPECT_TRUE(Visible("complianceBarFrContainerFake"));
  bar.SetOrientation(2);
  EXPECT_FALSE(Visible("complianceBarFr"));
  EXPECT_FALSE(Visible("complianceBarFrContainerFake"));
  EXPECT_TRUE(bar.IsShown()) << "until the resize shows it again";
  // The new stage's bar, without a companion, is found and shown alone.
  auto other = std::make_shared<libvint::CStage>(Window(0).Get());
  other->SetSize(800, 600);
  auto lone = Creator().CreateFromDefinition(
      widgettest::Def(R"({ type: "framelayout", name: "complianceBarFr", layout_width: 800, layout_height: 40 })"));
  other->AddChild(lone);
  lone->SetVisible(false);
  bar.Resize(1, other.get());
  EXPECT_TRUE(lone->IsVisible());
  EXPECT_FALSE(Visible("complianceBarFr")) << "the old stage's bar stays hidden";
  EXPECT_TRUE(bar.Show(false));
  EXPECT_FALSE(lone->IsVisible());
}

// A layout without the bar gives the owner its stage's root, which the bar
// refuses rather than show and hide the whole stage with it.
TEST_F(ComplianceBarFrTest, TheStageRootIsRefused) {
  tndpokerlib::CTndComplianceBarFr bar;
  EXPECT_FALSE(bar.Create(m_stage->GetStageObject().GetSharedPtr(), CTndVariant()));
  EXPECT_FALSE(bar.Show(true));
  EXPECT_TRUE(m_stage->GetStageObject().IsVisible());
}

}  // namespace
}  // namespace compliancetest
