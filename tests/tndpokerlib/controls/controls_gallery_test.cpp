#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/display/stage.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/controls/avatar_services_double.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/controls/poker_player_turn_timer.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"
#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"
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
}

}  // namespace
