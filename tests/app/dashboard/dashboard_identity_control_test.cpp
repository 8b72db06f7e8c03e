#include <string>
#include <vector>

#include "app/dashboard/dashboard_widget_change_identity.h"
#include "tests/app/dashboard/dashboard_view_fixture.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/poker_control_types.h"

namespace dashboardviewtest {
namespace {

class DashboardIdentityControlTest : public DashboardViewTest {
 protected:
  void SetUp() override {
    DashboardViewTest::SetUp();
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    std::string avatars;
    for (int n = 0; n < 4; ++n) {
      avatars += std::string(n ? ", " : "") + R"({"type": "tndpokeravatar", "name": "idTileAvatar)" +
                 std::to_string(n) + R"(", "layout_width": 20, "layout_height": 20})";
    }
    m_definitions.SetKey("idTileLandscape", ParseJson(Frame("idTile", R"(, "children": [)" + avatars + "]")));
    ASSERT_TRUE(MakeView());
    ASSERT_TRUE(m_view->Show(true));
  }
  std::shared_ptr<CDashboardWidgetChangeIdentity> Make(const std::string& extra) {
    auto provider = Provider(static_cast<int32_t>(m_providers.size()) + 1, 12, 1,
                             R"({"pageContainerDefPrefix": "idTile")" + extra + "}");
    auto control = std::make_shared<CDashboardWidgetChangeIdentity>(nullptr, nullptr);
    control->SetCreator(&m_creator);
    control->SetProvider(provider.get());
    auto* area = dynamic_cast<libvint::CDisplayObject*>(Object("dashboardViewTileAreaContainer1"));
    EXPECT_TRUE(control->Create(area->GetSharedPtr(), m_definitions));
    m_stage->Lock();
    EXPECT_TRUE(control->Show(true));
    m_stage->Unlock();
    return control;
  }
  tndpokerlib::CTndPokerAvatar* Avatar(IDashboardViewWidgetControl& control, int n) {
    const std::string name = "idTileAvatar" + std::to_string(n);
    return dynamic_cast<tndpokerlib::CTndPokerAvatar*>(
        m_stage->FindObjectByNameUnder(name.c_str(), control.GetRootObject().get()));
  }
};

TEST_F(DashboardIdentityControlTest, TheConfiguredAvatarsFillTheFirstObjectsAndTheRestAreHidden) {
  // Without the avatar texture service the avatars take no picture: what
  // shows is which objects stand for an id.
  struct SCase {
    const char* avatars;
    int shown;
  };
  const SCase cases[] = {{"[11, \"12\"]", 2}, {"[1, 2, 3, 4, 5]", 4}, {"[]", 0}};
  for (const SCase& test : cases) {
    auto control = Make(std::string(R"(, "showPlayerProfileAvatars": true, "showAvatars": )") + test.avatars);
    ASSERT_NE(Avatar(*control, 3), nullptr);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Avatar(*control, n)->IsVisible(), n < test.shown) << test.avatars << " " << n;
  }
}

TEST_F(DashboardIdentityControlTest, AClickPostsTheDefinitionsMessageWithoutAProfileToCompare) {
  auto control = Make(R"(, "clickMessageId": 110192, "clickAlternativeMessageId": "110255")");
  const size_t before = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_OPEN_SETTINGS).size();
  m_stage->Lock();
  control->OnMessage(control->GetRootObject().get(), kClick, CTndVariant());
  m_stage->Unlock();
  EXPECT_EQ(Posted(tndpokerlib::VRM_TNDPOKERLIB_OPEN_SETTINGS, before), std::vector<std::string>{"none -"});
  EXPECT_EQ(Posted(tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM), std::vector<std::string>{});
}

}  // namespace
}  // namespace dashboardviewtest
