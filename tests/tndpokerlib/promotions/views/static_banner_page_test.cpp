#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/core/device.h"
#include "libvint/display/image.h"
#include "libvint/media/assets_manager.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/lobby_single_static_promo_banner_page.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"

namespace {

using controlstest::Def;
using tndpokerlib::CLobbySingleStaticPromoBannerPage;

// The active theme with one property whose value the test sets.
class CTheme : public tndpokerlib::ITndAppGlobalThemeService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool GetActiveThemeId(TTndString<char>& out) override { return out = "test", true; }
  bool GetThemeIdAt(uint64_t, TTndString<char>&) override { return false; }
  bool GetThemeProperty(const TTndString<char>& key, CTndVariant** out) override {
    if (key != name.c_str()) return false;
    *out = &value;
    return true;
  }
  bool GetThemePropertyAt(uint64_t, const TTndString<char>&, CTndVariant**) override { return false; }
  bool GetThemePropertyById(const TTndString<char>&, const TTndString<char>&, CTndVariant**) override { return false; }
  std::string name = "lobbySingleStaticBanners";
  CTndVariant value;
};

const char* kStaticBannerDefinitions = R"({
  sbPortrait: { type: "framelayout", name: "sb", layout_width: 800, layout_height: 600, children: [
    { type: "image", name: "sbImageBackground", scaletype: "fitxy", layout_gravity: "left|top", layout_marginLeft: 20,
      layout_marginTop: 20, layout_width: 120, layout_height: 200 } ] },
  sbLandscape: { type: "framelayout", name: "sb", layout_width: 800, layout_height: 600, children: [
    { type: "image", name: "sbImageBackground", scaletype: "fitxy", layout_gravity: "left|top", layout_marginLeft: 20,
      layout_marginTop: 20, layout_width: 320, layout_height: 120 } ] } })";

class CStaticBannerPageTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    m_parent = Creator().CreateFromDefinition(Def("{ type: \"group\", name: \"sbParent\" }"));
    m_stage->AddChild(m_parent);
  }
  void TearDown() override {
    libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
    controlstest::CControlsTest::TearDown();
  }
  std::unique_ptr<CLobbySingleStaticPromoBannerPage> Make(const std::string& creation) {
    auto page = std::make_unique<CLobbySingleStaticPromoBannerPage>(&m_theme);
    page->SetPageData(Def(creation));
    page->SetParentObject(m_parent.get());
    return page->Create(m_parent, Def(kStaticBannerDefinitions)) ? std::move(page) : nullptr;
  }
  std::shared_ptr<libvint::ITexture> ShownTexture() {
    auto* image = dynamic_cast<libvint::CImage*>(m_stage->FindObjectByName("sbImageBackground"));
    return image != nullptr ? image->GetTexture() : nullptr;
  }
  std::shared_ptr<libvint::ITexture> Texture(const char* id) { return m_assets->GetTexture(id); }

  CTheme m_theme;
  std::shared_ptr<libvint::CDisplayObject> m_parent;
};

const char* kTwoTextures = R"({ pageContainerDefPrefix: "sb", configuration: {
  backgroundTexture: [ { id: "avatar_default" }, { id: "chip/chip_100000000" } ] } })";

TEST_F(CStaticBannerPageTest, CreateNeedsAPrefixAndAConfigurationRecord) {
  EXPECT_EQ(Make("{ configuration: {} }"), nullptr);
  EXPECT_EQ(Make("{ pageContainerDefPrefix: 7, configuration: {} }"), nullptr);
  EXPECT_EQ(Make("{ pageContainerDefPrefix: \"sb\" }"), nullptr);
  EXPECT_EQ(Make("{ pageContainerDefPrefix: \"sb\", configuration: [1] }"), nullptr);
  auto page = Make(kTwoTextures);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->Create(m_parent, Def(kStaticBannerDefinitions)));
  EXPECT_EQ(page->GetRootObject(), nullptr);
}

TEST_F(CStaticBannerPageTest, TheOrientationPicksTheTextureAndTheLayoutIsKeptPerStage) {
  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationPortrait);
  auto page = Make(kTwoTextures);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Show(true));
  EXPECT_EQ(ShownTexture(), Texture("avatar_default"));
  EXPECT_TRUE(page->GetRootObject()->IsVisible());
  EXPECT_EQ(page->LoadsThisShowing(), 0);
  // Back in landscape on the same stage: the portrait layout stays, the texture follows.
  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
  page->SetOrientation(2);
  EXPECT_FALSE(page->GetRootObject()->IsVisible());
  page->Resize(2, m_stage.get());
  EXPECT_EQ(ShownTexture(), Texture("chip/chip_100000000"));
  auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(page->GetRootObject());
  root->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  root->Layout(0, 0, 800, 600);
  auto* image = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("sbImageBackground"));
  EXPECT_EQ(image->GetWidth(), 120);
  const auto frame = Frame();
  Keep(frame, "static_banner_page.png");
  EXPECT_FALSE(IsBlack(PixelAt(frame, 80, 120)));
  EXPECT_TRUE(IsBlack(PixelAt(frame, 300, 120)));
  ASSERT_TRUE(page->Show(false));
  EXPECT_FALSE(page->GetRootObject()->IsVisible());
}

TEST_F(CStaticBannerPageTest, TheThemeListReplacesTheConfiguredOneOnlyWhenNotEmpty) {
  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
  auto page =
      Make(R"({ pageContainerDefPrefix: "sb", configuration: { backgroundTexture: [ { id: "avatar_default" } ] } })");
  ASSERT_NE(page, nullptr);
  m_theme.value.SetType(CTndVariant::TYPE_VECTOR, true);
  ASSERT_TRUE(page->Show(true));
  // One element serves both orientations.
  EXPECT_EQ(ShownTexture(), Texture("avatar_default"));
  m_theme.value.PushBack(Def("{ id: \"ui/panel\" }"));
  EXPECT_EQ(page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_THEME_CHANGED, CTndVariant()), -1);
  EXPECT_EQ(ShownTexture(), Texture("ui/panel"));
  // A configured property name replaces the default one (a page of its own, on a parent of its own).
  m_theme.name = "other";
  m_theme.value = CTndVariant();
  m_theme.value.SetType(CTndVariant::TYPE_VECTOR, true);
  m_theme.value.PushBack(Def("{ id: \"ui/circle\" }"));
  page->Show(false);
  m_stage->RemoveChild(m_parent.get());
  m_parent = Creator().CreateFromDefinition(Def("{ type: \"group\", name: \"sbParent\" }"));
  m_stage->AddChild(m_parent);
  auto renamed = Make(R"({ pageContainerDefPrefix: "sb", configuration: { themePropertyName: "other",
      backgroundTexture: [ { id: "avatar_default" } ] } })");
  ASSERT_NE(renamed, nullptr);
  ASSERT_TRUE(renamed->Show(true));
  EXPECT_EQ(ShownTexture(), Texture("ui/circle"));
}

TEST_F(CStaticBannerPageTest, AMissingTextureIsAskedForAtMostThreeTimesPerShowing) {
  auto page = Make(R"({ pageContainerDefPrefix: "sb", configuration: { backgroundTexture: [
      { id: "banners/missing", file: "cached://nowhere/missing.png" } ] } })");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Show(true));
  EXPECT_EQ(page->LoadsThisShowing(), 1);
  auto* root = page->GetPageObject();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(page->OnMessage(root, tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED, CTndVariant()), 0);
  }
  EXPECT_EQ(page->LoadsThisShowing(), CLobbySingleStaticPromoBannerPage::kMaxLoadsPerShowing);
  // The next showing tries again.
  page->Show(false);
  page->Show(true);
  EXPECT_EQ(page->LoadsThisShowing(), 1);
}

}  // namespace
