#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/table/promowidgets/prize_drop_promo_table_animation.h"
#include "tndpokerlib/table/promowidgets/prize_drop_promo_table_win_popup.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"

namespace {

using tndpokerlib::CTndPrizeDropPromoTableAnimation;
using tndpokerlib::CTndPrizeDropPromoTableWinPopup;
using tndpokerlib::testing::ParseJson;

using tndpokerlib::VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN;
using tndpokerlib::VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN;

// The cash table definition's prize-drop records and pictures, with the two
// containers the table builds them under on the views' 800 x 600 stage,
// the widgets made through the factory entries the start-up fills.
class CPrizeDropWidgetsTest : public jackpottest::CJackpotViewsTest {
 protected:
  std::string DefinitionFile() const override { return "table/cashGameTable-Desktop.rdf.bin"; }
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::TndRegisterTablePromotionWidgets(m_factories);
    ASSERT_TRUE(m_factories.prizeDropWinPopup && m_factories.prizeDropAnimation);
    ASSERT_NO_FATAL_FAILURE(LoadClientFont());
    // The skeleton from the asset set's folder, where "app:" points at run time.
    const std::string atlas = AssetFile("table/prizedrop/drop.atlas");
    const std::string data = AssetFile("table/prizedrop/drop.json");
    for (const char* name : {"defPrizeDropPromoTableAnimationLandscape", "defPrizeDropPromoTableAnimationPortrait"}) {
      for (const TndVariantPtr& child : m_definitions.GetOrAdd(name)->GetOrAdd("children")->GetVector()) {
        child->SetKey("atlas", atlas.c_str());
        child->SetKey("dataFile", data.c_str());
      }
    }
    m_stage->Lock();
    m_popups = Place<libvint::CDisplayObject>(
        R"({"type": "framelayout", "name": "tableLayoutStageContainerDynamicPopups"})", 0, 0, 800, 600);
    m_group = Place<libvint::CDisplayObject>(R"({"type": "framelayout", "name": "gameGroup"})", 0, 0, 800, 600);
    m_stage->Unlock();
    ASSERT_TRUE(m_popups && m_group);
    Posted();
  }
  void TearDown() override {
    if (m_animation) Window(0).Get()->RemoveMessageCallback(m_animation);
    jackpottest::CJackpotViewsTest::TearDown();
  }
  std::shared_ptr<CTndPrizeDropPromoTableWinPopup> MakePopup() {
    auto popup = std::dynamic_pointer_cast<CTndPrizeDropPromoTableWinPopup>(m_factories.prizeDropWinPopup(m_table));
    if (!popup) return nullptr;
    popup->SetDefinitionName("defPrizeDropPromoTableWinPopup");
    return popup->Create(m_popups, m_definitions) ? popup : nullptr;
  }
  void MakeAnimation() {
    m_animation = std::dynamic_pointer_cast<CTndPrizeDropPromoTableAnimation>(m_factories.prizeDropAnimation(m_table));
    ASSERT_TRUE(m_animation);
    m_animation->SetDefinitionName("defPrizeDropPromoTableAnimation");
    ASSERT_TRUE(m_animation->Create(m_group, m_definitions));
    Window(0).Get()->AddMessageCallback(m_animation);
  }
  // The animation driven on the window's thread, which hands it its
  // messages, as the table drives it.
  bool Play(int32_t tier) {
    bool result = false;
    OnWindow([&] { result = m_animation->Play(tier); });
    return result;
  }
  bool ShowAnimation(bool show) {
    bool result = false;
    OnWindow([&] { result = m_animation->Show(show); });
    return result;
  }
  libvint::CDisplayObject* Object(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  std::string Text(const char* name) {
    auto* text = dynamic_cast<libvint::CTextField*>(Object(name));
    return text ? std::string(text->GetText().c_str()) : "(none)";
  }
  // The stage laid out again and drawn.
  platform::gpu::SRgbaImage Drawn() {
    m_stage->Lock();
    for (const auto& root : {m_popups, m_group}) {
      root->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
      root->Layout(0, 0, 800, 600);
    }
    platform::gpu::SRgbaImage frame = Frame();
    m_stage->Unlock();
    return frame;
  }
  void Advance(int64_t ms) {
    m_stage->Lock();
    m_stage->AdvanceTime(ms);
    m_stage->Unlock();
  }
  template <class TTest>
  static int32_t Count(const platform::gpu::SRgbaImage& frame, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       TTest test) {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) count += test(PixelAt(frame, x, y)) ? 1 : 0;
    }
    return count;
  }
  static int32_t Differing(const platform::gpu::SRgbaImage& a, const platform::gpu::SRgbaImage& b) {
    int32_t count = 0;
    for (int32_t y = 0; y < a.height; ++y) {
      for (int32_t x = 0; x < a.width; ++x) {
        const SPixel p = PixelAt(a, x, y);
        const SPixel q = PixelAt(b, x, y);
        count += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ? 1 : 0;
      }
    }
    return count;
  }

  std::shared_ptr<libvint::CDisplayObject> m_popups;
  std::shared_ptr<libvint::CDisplayObject> m_group;
  std::shared_ptr<CTndPrizeDropPromoTableAnimation> m_animation;
};

TEST_F(CPrizeDropWidgetsTest, CreateNeedsItsDefinitionNameANamedContainerOnAStageAndTheDefinitions) {
  auto detached = std::make_shared<libvint::CDisplayObject>();
  detached->SetName("tableLayoutStageContainerDynamicPopups");
  auto unnamed = std::make_shared<libvint::CDisplayObject>();
  m_stage->Lock();
  m_stage->AddChild(unnamed);
  m_stage->Unlock();
  const struct {
    const char* why;
    const char* definitionName;
    std::shared_ptr<libvint::IDisplayObject> container;
    CTndVariant definitions;
  } rows[] = {
      {"no container", "defPrizeDropPromoTableWinPopup", nullptr, m_definitions},
      {"no definition name", "", m_popups, m_definitions},
      {"no definitions", "defPrizeDropPromoTableWinPopup", m_popups, CTndVariant()},
      {"off any stage", "defPrizeDropPromoTableWinPopup", detached, m_definitions},
      {"no name", "defPrizeDropPromoTableWinPopup", unnamed, m_definitions},
  };
  for (const auto& row : rows) {
    CTndPrizeDropPromoTableWinPopup popup;
    CTndPrizeDropPromoTableAnimation animation;
    popup.SetDefinitionName(row.definitionName);
    animation.SetDefinitionName(row.definitionName);
    EXPECT_FALSE(popup.Create(row.container, row.definitions)) << row.why;
    EXPECT_FALSE(animation.Create(row.container, row.definitions)) << row.why;
    EXPECT_FALSE(popup.Show(true)) << row.why;
    EXPECT_FALSE(animation.Play(0)) << row.why;
  }
  // A definition name the record lacks: made, but nothing to build.
  CTndPrizeDropPromoTableWinPopup popup;
  popup.SetDefinitionName("defNoSuchPopup");
  ASSERT_TRUE(popup.Create(m_popups, m_definitions));
  EXPECT_FALSE(popup.Show(true));
  EXPECT_FALSE(popup.IsShown());
  EXPECT_TRUE(Posted().empty()) << "nothing shown, nothing announced";
}

TEST_F(CPrizeDropWidgetsTest, ThePopupShowsTheTiersColourAndThePrizeAndKeepsANewPrizeForItsNextShow) {
  auto popup = MakePopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(Object("prizeDropWinPopup"), nullptr) << "built at its first show";
  popup->SetPrize("$50.00", 1);
  ASSERT_TRUE(popup->Show(true));
  EXPECT_EQ(PostedOf({VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN, VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN}),
            std::vector<uint32_t>{VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN});
  libvint::CDisplayObject* root = Object("prizeDropWinPopup");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->IsVisible());
  EXPECT_EQ(Text("prizeDropWinPopupPrizeDescriptionText"), "A prize dropped for you: $50.00");
  EXPECT_EQ(Object("prizeDropWinPopupTierIcon")->GetColor(), 0xFFC0C0C0u) << "the second tier's silver";
  Advance(400);
  const platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "prize_drop_win_popup.png");
  // The silver gem at the panel's left, the white text right of it, nothing above the panel.
  EXPECT_GT(Count(frame, 214, 244, 286, 316, [](const SPixel& p) { return p.r > 150 && std::abs(p.r - p.b) < 20; }),
            800);
  EXPECT_GT(Count(frame, 302, 232, 602, 328, [](const SPixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 100);
  EXPECT_EQ(Count(frame, 0, 0, 800, 210, [](const SPixel& p) { return p.r + p.g + p.b > 60; }), 0);

  // A second win while shown: not shown again; its prize waits for the next show.
  popup->SetPrize("$80.00", 9);
  EXPECT_FALSE(popup->Show(true));
  EXPECT_EQ(Text("prizeDropWinPopupPrizeDescriptionText"), "A prize dropped for you: $50.00");
  ASSERT_TRUE(popup->Show(false));
  EXPECT_FALSE(root->IsVisible());
  EXPECT_FALSE(popup->Show(false));
  EXPECT_EQ(PostedOf({VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN, VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN}),
            std::vector<uint32_t>{VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN});
  ASSERT_TRUE(popup->Show(true));
  EXPECT_EQ(Text("prizeDropWinPopupPrizeDescriptionText"), "A prize dropped for you: $80.00");
  EXPECT_EQ(Object("prizeDropWinPopupTierIcon")->GetColor(), 0xFFC0C0C0u) << "tier 9 is outside the list";
  EXPECT_EQ(popup->GetRootObject().get(), root) << "built once for the stage";
}

TEST_F(CPrizeDropWidgetsTest, AThemesTextureListGoesBeforeTheColoursAndATierOutsideItLeavesTheIcon) {
  auto theme = std::make_shared<tndpokerlib::testing::CThemeDouble>();
  theme->properties.SetKey("prizeDropCPViewTierIconTextureIds",
                           ParseJson(R"(["table/prizeDropTierIcon", 7, "table/prizeDropPopupPanel"])"));
  m_container->RegisterService(tndpokerlib::kAppGlobalThemeServiceGuid, theme);
  auto popup = MakePopup();
  ASSERT_TRUE(popup);
  const struct {
    int32_t tier;
    const char* texture;
  } rows[] = {
      {2, "table/prizeDropPopupPanel"}, {3, "table/prizeDropPopupPanel"}, {1, ""}, {0, "table/prizeDropTierIcon"}};
  for (const auto& row : rows) {
    popup->SetPrize("$1.00", row.tier);
    ASSERT_TRUE(popup->Show(true)) << row.tier;
    auto* icon = dynamic_cast<libvint::CImage*>(Object("prizeDropWinPopupTierIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(std::string(icon->GetTextureName().c_str()), row.texture) << "tier " << row.tier;
    EXPECT_EQ(icon->GetColor(), 0xFFFFFFFFu) << "no tint with a theme's list";
    popup->Show(false);
  }
}

TEST_F(CPrizeDropWidgetsTest, TheCoinFallsOnceAndFallsAgainAtTheNextDrop) {
  ASSERT_NO_FATAL_FAILURE(MakeAnimation());
  const platform::gpu::SRgbaImage before = Drawn();
  ASSERT_TRUE(Play(0));
  auto* spine = dynamic_cast<tndpokerlib::CSpineAnimation*>(m_animation->GetThemeObject());
  ASSERT_NE(spine, nullptr);
  EXPECT_TRUE(spine->IsPlaying());
  EXPECT_TRUE(Object("prizeDropTableAnimation")->IsVisible());
  EXPECT_FALSE(Play(1)) << "playing";
  Advance(1);
  Advance(100);
  const platform::gpu::SRgbaImage falling = Drawn();
  Advance(500);
  const platform::gpu::SRgbaImage landed = Drawn();
  Keep(landed, "prize_drop_table_animation.png");
  EXPECT_GT(Differing(before, falling), 400) << "the coin shows";
  EXPECT_GT(Differing(falling, landed), 400) << "and moves";
  const auto gold = [](const SPixel& p) { return p.r > 180 && p.g > 120 && p.b < 90; };
  EXPECT_GT(Count(landed, 340, 240, 460, 360, gold), 1500) << "landed in the table's middle";

  Advance(2000);
  const std::vector<uint32_t> delivered = Delivered();
  EXPECT_NE(std::find(delivered.begin(), delivered.end(), 4096u), delivered.end()) << "the Spine object's end";
  EXPECT_FALSE(m_animation->IsShown()) << "played out";
  EXPECT_FALSE(spine->IsVisible());
  EXPECT_EQ(Count(Drawn(), 160, 60, 640, 540, gold), 0);

  ASSERT_TRUE(Play(2)) << "the next drop plays it again";
  // The control takes a start at its next advance.
  Advance(1);
  Advance(700);
  EXPECT_GT(Count(Drawn(), 340, 240, 460, 360, gold), 1500);
  EXPECT_TRUE(ShowAnimation(false));
  EXPECT_FALSE(ShowAnimation(false));
  EXPECT_FALSE(ShowAnimation(true)) << "only played, never shown";
  EXPECT_EQ(Count(Drawn(), 160, 60, 640, 540, gold), 0);
}

}  // namespace
