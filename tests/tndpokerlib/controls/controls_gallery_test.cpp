#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/display/stage.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/controls/avatar_services_double.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tests/tndpokerlib/controls/tabs_provider_double.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/controls/check_box2_frame.h"
#include "tndpokerlib/controls/poker_player_turn_timer.h"
#include "tndpokerlib/controls/progress_page_indicator.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/repeated_object_layout.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"
#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/controls/steps_bet_slider2.h"
#include "tndpokerlib/controls/toggle.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

// The asset set's gallery of the poker controls, made by the engine's
// creator from the compiled definition, given its card places and tower
// amounts as the deck and the pot views would, drawn headless into
// controls_gallery.png in the build folder.
class CControlsGalleryTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    // The gallery's font, beside the fixture's pictures.
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    CTndVariant font;
    font.SetKey("id", "DejaVuSans");
    font.SetKey("file", AssetFile("fonts/DejaVuSans.ttf").c_str());
    ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kFont, font));
    CTndVariant figure;
    figure.SetKey("id", "figure");
    figure.SetKey("file", AssetFile("controls/spine/figure.png").c_str());
    ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kTexture, figure));
    ASSERT_TRUE(m_assets->StartLoading());
    const auto messages = Window(0).WaitFor(m_baseline + 1);
    ASSERT_EQ(messages.size(), m_baseline + 1);
    m_baseline = messages.size();
    m_services->m_default = Texture("avatar_default");
    m_services->m_cached[5] = Texture("avatar_default");
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerTextureServicesGuid,
                                                                            m_services));
  }
  void TearDown() override {
    controlstest::CControlsTest::TearDown();
    tndpokerlib::TndReleasePokerServiceContainer();
  }
  template <class T>
  T* Named(const char* name) const {
    return dynamic_cast<T*>(m_stage->FindObjectByName(name));
  }

  std::shared_ptr<controlstest::CAvatarServicesDouble> m_services =
      std::make_shared<controlstest::CAvatarServicesDouble>();
};

TEST_F(CControlsGalleryTest, DrawsEveryControlOfTheGallery) {
  const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile("controls/controlsGallery.rdf.bin"));
  ASSERT_FALSE(bytes.empty()) << "build the assets target first";
  CTndObject definition;
  ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
  CTndVariant definitions(definition.GetEntries());
  const auto screen = Creator().CreateFromDefinition(*definitions.GetOrAdd("screen"));
  ASSERT_NE(screen, nullptr);
  m_stage->AddChild(screen);
  m_stage->RequestLayout();
  Frame();

  const char* cards[] = {"galleryCardAce", "galleryCardKing", "galleryCardRaised", "galleryCardBack"};
  for (int32_t i = 0; i < 4; ++i) {
    auto* card = Named<CTndPokerPlayingCard3D>(cards[i]);
    ASSERT_NE(card, nullptr) << cards[i];
    card->SetPosition3D(60 + 90 * i, 100, 0);
    card->SetRotationX(180.0f);
  }
  Named<CTndPokerPlayingCard3D>("galleryCardRaised")->SetHighlighted(true);
  Named<tndpokerlib::CTndPokerTableChipStackRenderer>("galleryChipsSmall")->SetValue(2637, true);
  Named<tndpokerlib::CTndPokerTableChipStackRenderer>("galleryChipsLarge")->SetValue(137500000, true);
  // A seat view starts the timer once the turn runs; here it stands at 0.4.
  auto* timer = Named<CTndPokerPlayerTurnTimer>("galleryTurnTimer");
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->Start());
  timer->SetRatio(0.4f);
  ASSERT_TRUE(timer->Stop());
  // A buy-in popup gives its range; a quarter of the way.
  auto* slider = Named<tndpokerlib::CSlider>("gallerySlider");
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(slider->SetRange(0, 340, 1));
  ASSERT_TRUE(slider->SetValue(85));
  // The bet controls give the range and the quick bets; the half pot is chosen.
  auto* steps = Named<tndpokerlib::CStepsBetSlider2>("galleryStepsSlider");
  ASSERT_NE(steps, nullptr);
  ASSERT_TRUE(steps->SetRange(100, 1000, 4));
  ASSERT_TRUE(steps->SetStepValue(0, 250, "1/4"));
  ASSERT_TRUE(steps->SetStepValue(1, 500, "1/2"));
  ASSERT_TRUE(steps->SetStepValue(2, 750, "3/4"));
  ASSERT_TRUE(steps->SetValue(500));
  // The client finds the skeleton's files under "app:"; here they come from
  // the build folder's asset set.
  auto* skeleton = Named<tndpokerlib::CSpineAnimation>("gallerySkeleton");
  ASSERT_NE(skeleton, nullptr);
  ASSERT_TRUE(skeleton->SetAtlas(AssetFile("controls/spine/figure.atlas")));
  ASSERT_TRUE(skeleton->SetDataFile(AssetFile("controls/spine/figure.json")));
  EXPECT_NE(skeleton->GetAtlas()->GetPages().front().texture, 0u);
  // A promotion view gives its tabs; the first is selected.
  auto* tabs = Named<tndpokerlib::CPromoViewTabControl>("galleryTabs");
  ASSERT_NE(tabs, nullptr);
  tabs->SetDataProvider(std::make_shared<controlstest::CTabsProvider>(5));
  // Step three of five, one and two done.
  auto* pages = Named<tndpokerlib::CProgressPageIndicator>("galleryPages");
  ASSERT_NE(pages, nullptr);
  pages->SetPageCount(5);
  pages->SetProgress(1);
  pages->SetCurrentPage(2);
  Named<tndpokerlib::CCheckBox2>("galleryCheckBox")->SetSelected(true);
  auto* frameBox = Named<tndpokerlib::CCheckBox2Frame>("galleryCheckFrame");
  ASSERT_NE(frameBox, nullptr);
  frameBox->Set3State(-1);
  Named<tndpokerlib::CToggle>("galleryToggle")->SetSelected(true);
  // A timeline's scale: ten ticks spread over it.
  Named<tndpokerlib::CRepeatedObjectLayout>("galleryTicks")->SetRepeatCount(10);
  m_stage->RequestLayout();
  Frame();
  m_stage->RequestLayout();
  Frame();
  const auto frame = Frame();
  Keep(frame, "controls_gallery.png");

  const auto pixel = [&](int32_t x, int32_t y) { return PixelAt(frame, x, y); };
  EXPECT_GT(pixel(60 + 25, 100 - 38).r, 240) << "the ace's white face";
  const SPixel rabbit = pixel(150 + 25, 100 - 38);
  EXPECT_GT(rabbit.b, rabbit.r) << "the king under the rabbit's veil";
  const SPixel outline = pixel(240 + 36, 88);
  EXPECT_TRUE(outline.r > 150 && outline.b < 100) << "the raised ten's outline";
  const SPixel back = pixel(330, 100);
  EXPECT_GT(back.b, back.r) << "the blue back";
  EXPECT_FALSE(IsBlack(pixel(440 + 15, 150 + 5))) << "the small tower's bottom chip";
  EXPECT_FALSE(IsBlack(pixel(520 + 15, 150 - 7 * 2 + 5))) << "the large tower's third chip";
  EXPECT_FALSE(IsBlack(pixel(600 + 48, 40 + 30))) << "the avatar";
  const SPixel faded = pixel(700 + 48, 40 + 90);
  const SPixel full = pixel(600 + 48, 40 + 90);
  EXPECT_LT(faded.r + faded.g + faded.b, full.r + full.g + full.b) << "the faded avatar's lower part";
  EXPECT_FALSE(IsBlack(pixel(40 + 64 + 45, 240 + 64))) << "the ring at 3 o'clock (ratio 0.75)";
  EXPECT_TRUE(IsBlack(pixel(40 + 64 - 45, 240 + 64 - 20))) << "the ring's last quarter left out";
  EXPECT_FALSE(IsBlack(pixel(220 + 64, 240 + 64 + 45))) << "the gradient arc at 6 o'clock (ratio 0.6)";
  EXPECT_TRUE(IsBlack(pixel(220 + 64 - 45, 240 + 64))) << "the gradient arc ends before 9 o'clock";
  EXPECT_FALSE(IsBlack(pixel(420 + 290, 290))) << "the turn timer's remaining part";
  EXPECT_TRUE(IsBlack(pixel(420 + 20, 290))) << "the part of the turn timer that has run out";
  const SPixel eight = pixel(500 + 15, 340 + 2);
  EXPECT_TRUE(eight.r > 200 && eight.g < 80) << "the lit top bar of the 8";
  const SPixel one = pixel(420 + 15, 340 + 2);
  EXPECT_LT(one.r, 80) << "the dimmed top bar of the 1";
  const SPixel fill = pixel(40 + 40, 440 + 10);
  EXPECT_TRUE(fill.g > 120 && fill.r < 120) << "the slider's filled part";
  const SPixel track = pixel(40 + 300, 440 + 10);
  EXPECT_TRUE(track.r == track.g && track.r > 40 && track.r < 90) << "the slider's track beyond the thumb";
  EXPECT_GT(pixel(40 + 85 + 10, 440 + 10).r, 200) << "the thumb at 85 of 340";
  EXPECT_GT(pixel(40 + 20, 440 + 38).r, pixel(40 + 20, 440 + 38).b) << "the red decrease button";
  EXPECT_GT(pixel(40 + 340, 440 + 38).b, pixel(40 + 340, 440 + 38).r) << "the blue increase button";
  // Stepped: buttons centred at 20 and 340, presets every 80 px between.
  EXPECT_GT(pixel(420 + 180, 440 + 10).r, 200) << "the thumb on the 1/2 label's place";
  const SPixel stepsFill = pixel(420 + 60, 440 + 9);
  EXPECT_TRUE(stepsFill.g > 120 && stepsFill.r < 120) << "the fill up to the thumb";
  const SPixel stepsBack = pixel(420 + 300, 440 + 9);
  EXPECT_TRUE(stepsBack.r == stepsBack.g && stepsBack.r > 40 && stepsBack.r < 90) << "the back beyond the thumb";
  const auto brightest = [&](int32_t left) {
    int32_t best = 0;
    for (int32_t y = 440 + 20; y < 440 + 48; ++y) {
      for (int32_t x = left; x < left + 40; ++x) best = std::max<int32_t>(best, pixel(x, y).g);
    }
    return best;
  };
  // The skeleton in its setup pose: head on the body, the arm reaching right.
  const SPixel head = pixel(620 + 60, 150 + 20);
  EXPECT_TRUE(head.r > 200 && head.g > 160 && head.b < 100) << "the skeleton's yellow head";
  const SPixel body = pixel(620 + 50, 150 + 70);
  EXPECT_TRUE(body.b > 180 && body.r < 100) << "the skeleton's blue body";
  const SPixel arm = pixel(620 + 88, 150 + 56);
  EXPECT_TRUE(arm.r > 200 && arm.g > 100 && arm.b < 80) << "the skeleton's orange arm";
  EXPECT_TRUE(IsBlack(pixel(620 + 110, 150 + 100))) << "beside the skeleton";
  EXPECT_GT(brightest(420 + 160), 240) << "the selected 1/2 label in white";
  const int32_t quarter = brightest(420 + 80);
  EXPECT_TRUE(quarter > 80 && quarter < 160) << "the 1/4 label in grey: " << quarter;
  // Tabs 81 px wide with 4 px dividers: the selected first, the second, the next arrow.
  EXPECT_EQ(pixel(40 + 40, 525).r, 255) << "the selected tab";
  const SPixel secondTab = pixel(40 + 120, 525);
  EXPECT_TRUE(secondTab.r == 0x60 && secondTab.g == 0x60) << "the second tab";
  EXPECT_TRUE(IsBlack(pixel(40 + 83, 525))) << "the divider after the first tab";
  const SPixel arrow = pixel(40 + 210, 525);
  EXPECT_TRUE(arrow.b == 255 && arrow.r == 0) << "the next-page arrow";
  // Pages every 40 px from x 300: markers at +10, connectors at +30.
  const SPixel done = pixel(300 + 40 + 10, 525);
  EXPECT_TRUE(done.g > 120 && done.r < 100) << "a completed page";
  const SPixel current = pixel(300 + 80 + 10, 525);
  EXPECT_TRUE(current.r > 200 && current.g > 200 && current.b < 100) << "the current page";
  EXPECT_EQ(pixel(300 + 80 + 30, 525).r, 0x61) << "the connector of the step to come";
  const SPixel coming = pixel(300 + 120 + 10, 525);
  EXPECT_TRUE(coming.r == coming.g && coming.r < 120 && coming.r > 60) << "a page to come";
  EXPECT_GT(pixel(300 + 40 + 30, 525).g, 120) << "the connector of a completed step";
  EXPECT_TRUE(IsBlack(pixel(300 + 160 + 30, 525))) << "the last page has no connector";
  const SPixel undefined = pixel(650 + 100, 525);
  EXPECT_TRUE(undefined.r > 200 && undefined.g > 100 && undefined.b < 60) << "the undefined frame";
  const SPixel on = pixel(40 + 20, 572);
  EXPECT_TRUE(on.g > 120 && on.r < 100) << "the toggle's on image";
  EXPECT_GT(pixel(40 + 66, 572).b, 200) << "the white thumb at its on rest 46";
  EXPECT_GT(pixel(40 + 40, 572).g, 120) << "the on image where the off thumb would rest";
  for (int32_t tick = 0; tick < 10; ++tick) {
    EXPECT_GT(pixel(300 + 30 * tick + 2, 570).r, 200) << "tick " << tick;
  }
  EXPECT_TRUE(IsBlack(pixel(300 + 15, 570))) << "between two ticks";
}

}  // namespace
