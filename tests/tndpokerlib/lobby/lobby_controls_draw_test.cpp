#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include "libvint/animation/juggler.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "platform/clock.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tndpokerlib/lobby/clock_text_control.h"
#include "tndpokerlib/lobby/generic_pager_strip_data_provider.h"
#include "tndpokerlib/lobby/generic_slide_menu.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"
#include "tndpokerlib/lobby/info_bubble_ctrl.h"
#include "tndpokerlib/lobby/poker_lobby_bottom_bar_button.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace {

using libvint::SRect;

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr SPixel kControlsPanel{40, 44, 52, 255};
constexpr SPixel kBadge{229, 57, 53, 255};
constexpr SPixel kTab{33, 150, 243, 255};
constexpr SPixel kHighlight{255, 193, 7, 255};
constexpr SPixel kWhitePixel{255, 255, 255, 255};
constexpr SPixel kBubble{250, 250, 250, 255};

namespace testing_definitions {

// The bottom bar button explains itself in a bubble on its right.
CTndVariant BubbleTargets() {
  CTndVariant target(TndVariantMap{});
  target.SetKey("id", "bottomBarCashier");
  CTndVariant params(TndVariantMap{});
  params.SetKey("textLangId", "lobby.infoBubble.sample");
  target.SetKey("params", params);
  CTndVariant all;
  all.PushBack(target);
  CTndVariant targets(TndVariantMap{});
  targets.SetKey("all", all);
  return targets;
}

}  // namespace testing_definitions

// The asset set's lobby controls screen, driven by the controls themselves
// on a stage of 800 x 600 with the English lobby texts, at 00:59 UTC.
class LobbyControlsDrawTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    platform::clock::UseWallSourceForTests([] { return int64_t{1711846740}; });
    tndpokerlib::TndResetUserTimeZone();
    ASSERT_NO_FATAL_FAILURE(LoadScreen("lobby/lobbyControls.rdf", kWidth, kHeight));
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("lobby/lobbyControls.rdf.bin"));
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
  }
  void TearDown() override {
    m_menu.reset();
    m_clock.reset();
    m_button.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    platform::clock::UseSystemWallSource();
    CAssetSetTest::TearDown();
  }

  SRect BoundsOf(const char* name) const {
    SRect bounds;
    Named(name)->GetBounds(nullptr, bounds);
    return bounds;
  }
  std::shared_ptr<libvint::IDisplayObject> Shared(const char* name) const {
    return m_stage->FindObjectByNameShared(name);
  }
  void Place(const std::shared_ptr<libvint::CDisplayObject>& view, const char* parent, int32_t left, int32_t top) {
    view->GetLayoutParams()->m_leftMargin = left;
    view->GetLayoutParams()->m_topMargin = top;
    Named(parent)->AddChild(view, true);
  }

  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  CTndVariant m_definitions;
  libvint::CJuggler m_juggler;
  std::shared_ptr<tndpokerlib::CTndGenericSlideMenu> m_menu = std::make_shared<tndpokerlib::CTndGenericSlideMenu>();
  std::shared_ptr<tndpokerlib::CTndClockTextControl> m_clock = tndpokerlib::CTndClockTextControl::MakeShared();
  std::shared_ptr<tndpokerlib::CTndPokerLobbyBottomBarButton> m_button =
      tndpokerlib::CTndPokerLobbyBottomBarButton::MakeShared();
};

TEST_F(LobbyControlsDrawTest, DrawsTheControlsIntoAPicture) {
  // The slide menu, slid in over 300 ms, with its entries.
  m_menu->SetJuggler(&m_juggler);
  ASSERT_TRUE(m_menu->Create(Shared("lobbySlideMenu"), m_definitions));
  m_menu->GetDataProvider()->SetCreator(&m_creator);
  ASSERT_TRUE(m_menu->Show(true));
  m_juggler.AdvanceTime(300);
  ASSERT_TRUE(m_menu->IsShown());
  for (int32_t i = 0; i < m_menu->GetDataProvider()->GetCount(); ++i) {
    Place(m_menu->GetDataProvider()->GetView(i, nullptr), "lobbySlideMenuEntries", 0, 40 * i);
  }

  // The pager strip with its middle tab selected.
  tndpokerlib::CTndGenericPagerStripDataProvider pager;
  pager.SetCreator(&m_creator);
  ASSERT_TRUE(pager.LoadItems(m_definitions, "lobbyPager"));
  for (int32_t i = 0; i < pager.GetCount(); ++i) {
    auto tab = pager.GetView(i, nullptr);
    ASSERT_NE(tab, nullptr);
    if (i == 1) {
      tab->SetSelected(true);
      pager.GetView(i, tab);
    }
    Place(tab, "lobbyPagerStrip", 150 * i + 4 * i, 0);
  }

  // The clock and the bottom bar button, hovered and asking for attention.
  ASSERT_TRUE(m_clock->Create(Shared("lobbyClock"), CTndVariant()));
  ASSERT_TRUE(m_button->Create(Shared("bottomBarCashier"), CTndVariant()));
  ASSERT_TRUE(m_button->AddAttentionTrigger(120001, 120002, 120003));
  m_button->OnMessage(nullptr, 120001, CTndVariant());
  Named("lobbyClock")->RequestLayout();
  m_stage->RequestLayout();
  const platform::gpu::SRgbaImage normal = Frame();

  // The info bubble beside the button, on its own side: hidden through two
  // layout passes (two frames), shown on the third.
  auto bubble = std::make_shared<tndpokerlib::CTndInfoBubbleCtrl>();
  ASSERT_TRUE(bubble->Create(Shared("InfoBubbleView"), CTndVariant()));
  bubble->SetContainer(m_screen.get());
  Named("bottomBarCashier")->SetTouchable(true);
  tndpokerlib::TndSetupInfoBubble(bubble.get(), m_screen.get(), testing_definitions::BubbleTargets());
  bubble->SetEnabled(true, true);
  ASSERT_EQ(bubble->OnMessage(Named("bottomBarCashier"), 514, CTndVariant()), 1);
  const SRect bubbleArea{420, 500, 720, 600};
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(CountIn(Frame(), bubbleArea, kBubble), 0) << "pass " << pass;
  }
  EXPECT_EQ(m_button->OnMessage(Named("bottomBarCashier"), 2304, CTndVariant()), 0);
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "lobby_controls.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "lobby controls: " << picture << "\n";
  const SRect button = BoundsOf("bottomBarCashier");

  // The bubble: right of the button, reaching 30% of its width into it,
  // centred on it, its text in dark grey.
  const SRect placed = BoundsOf("InfoBubbleView");
  EXPECT_EQ(placed.left, static_cast<int32_t>(std::floor(button.right - 64 * 0.3 + 0.5)));
  EXPECT_EQ((placed.top + placed.bottom) / 2, (button.top + button.bottom) / 2);
  EXPECT_GT(CountIn(frame, placed, kBubble), 280 * 44 / 2);
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("InfoBubbleViewTextField"))->GetText(),
            "Pick a game to see its tables.");

  // The menu's panel covers the left edge, with its white entry texts.
  const SRect menu = BoundsOf("lobbySlideMenu");
  EXPECT_EQ(menu.left, 0);
  EXPECT_EQ(menu.right, 200);
  EXPECT_GT(CountIn(frame, {0, 200, 180, 600}, kControlsPanel), 150 * 380);
  EXPECT_GT(CountIn(frame, {0, 24, 200, 24 + 120}, kWhitePixel), 60) << "the entry texts";
  EXPECT_EQ(m_menu->GetDataProvider()->GetCount(), 3);

  // Three tabs; the selected one in its own blue with the gold underline,
  // the others tinted by the normal colour.
  const SRect strip = BoundsOf("lobbyPagerStrip");
  for (int32_t i = 0; i < 3; ++i) {
    const SRect tab{strip.left + 154 * i, strip.top, strip.left + 154 * i + 150, strip.top + 36};
    EXPECT_EQ(CountIn(frame, tab, kTab) > 150 * 36 / 2, i == 1) << "tab " << i;
    const SRect underline{tab.left, strip.top + 36, tab.right, strip.top + 40};
    EXPECT_EQ(CountIn(frame, underline, kHighlight) > 0, i == 1) << "tab " << i;
  }

  // The clock in white at the top right, in the kept zone until the player's is known.
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("lobbyClock"))->GetText(),
            "01:59\xC2\xA0"
            "CET");
  EXPECT_GT(CountIn(frame, BoundsOf("lobbyClock"), kWhitePixel), 20);

  // The badge is up; hover takes the icon from its grey tint to its own gold.
  EXPECT_GT(CountIn(frame, BoundsOf("bottomBarCashierAttentionIndicator"), kBadge), 100);
  const int32_t cx = (button.left + button.right) / 2;
  const int32_t cy = (button.top + button.bottom) / 2;
  EXPECT_EQ(PixelAt(frame, cx, cy), kHighlight) << "hovered: untinted";
  const SPixel tinted = PixelAt(normal, cx, cy);
  EXPECT_NEAR(tinted.r, 204, 2) << "normal: tinted by 0xFFCCCCCC";
  EXPECT_NEAR(tinted.g, 154, 2);
  EXPECT_NEAR(tinted.b, 5, 2);
}

}  // namespace
