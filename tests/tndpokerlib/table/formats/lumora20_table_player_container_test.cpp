#include "tndpokerlib/table/formats/lumora20_table_player_container.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "tests/tndpokerlib/table/formats/fast_cash_views_fixture.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/table/formats/lumora20_table_players_waiting_screen.h"

namespace {

using fastcashtest::Nine;
using tndpokerlib::CLumora20TablePlayerContainer;
using tndpokerlib::CLumora20TablePlayersWaitingScreen;
using tndpokerlib::CSpineAnimation;

class Lumora20SeatTest : public fastcashtest::CFastCashViewsTest {
 protected:
  // Both seats' avatars as the server sends them, every seat in play.
  void Avatars(int32_t hero, int32_t other) {
    const std::string ids = "[" + std::to_string(hero) + "," + std::to_string(other) + ",7,7,7,7,7,7,7]";
    Feed(Nine("init", {{1, "[1,1,0,0,0,0,0,0,0]"}, {14, ids}}));
  }
  // The length of the animation an object plays; -1 when it plays none.
  static int64_t Playing(CSpineAnimation* animation) {
    if (animation == nullptr || !animation->IsPlaying() || !animation->IsVisible()) return -1;
    return animation->GetDuration();
  }
  // The animations run out and their ends reach the seat as the window hands them over.
  void RunOut(CLumora20TablePlayerContainer& seat) {
    for (int i = 0; i < 100; ++i) m_stage->AdvanceTime(10);
    for (CSpineAnimation* animation : {seat.GetAvatarLevelUpAnimation(), seat.GetLevelUpAnimation()}) {
      if (animation != nullptr) seat.OnMessage(animation, libvint::VRM_LIBVINT_ANIMATION_COMPLETE, CTndVariant());
    }
  }
  libvint::CDisplayObject* Glow(size_t seat) { return m_seats[seat]->GetParts()->eliminatedGroup.get(); }
};

// A seat's avatar moving between the level avatars: each move up plays
// the ring of the level left and its ribbon (or the default ribbon), with
// the glow over the seat and the avatar hidden while the ring plays; moves
// to the sensei avatar, downwards and a new player's first avatar play
// nothing.
TEST_F(Lumora20SeatTest, AvatarMovesUpBetweenLevelsPlayTheLevelLeftsAnimations) {
  MakeSeats();
  CLumora20TablePlayerContainer& seat = *m_seats[1];
  ASSERT_TRUE(seat.GetAvatarLevelUpAnimation() && seat.GetLevelUpAnimation()) << "both found by their paths";
  ASSERT_TRUE(Glow(1));
  const struct {
    int32_t avatar;
    int64_t ring;
    int64_t ribbon;
    const char* why;
  } steps[] = {
      {5000, -1, -1, "a seat's first avatar"},
      {5001, 500, 700, "5000 -> 5001: the masks with 0"},
      {5003, 520, 720, "5001 -> 5003: the masks with 1"},
      {5004, 560, 760, "level 3"},
      {5005, 580, 900, "level 4 has no ribbon of its own: the default"},
      {5007, 600, 900, "level 5"},
      {5009, -1, -1, "5007 -> 5009: the sensei avatar"},
      {5008, -1, -1, "5009 -> 5008: not upwards"},
      {5008, -1, -1, "the same avatar again"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.why);
    Avatars(5000, step.avatar);
    EXPECT_EQ(seat.GetCurrentAvatarId(), step.avatar);
    EXPECT_NEAR(Playing(seat.GetAvatarLevelUpAnimation()), step.ring, 2);
    EXPECT_NEAR(Playing(seat.GetLevelUpAnimation()), step.ribbon, 2);
    const bool played = step.ring >= 0;
    EXPECT_EQ(Glow(1)->IsVisible(), played);
    EXPECT_EQ(seat.GetAvatar()->IsVisible(), !played) << "the ring covers the avatar";
    RunOut(seat);
    EXPECT_FALSE(Glow(1)->IsVisible()) << "both ended";
    EXPECT_FALSE(seat.GetAvatarLevelUpAnimation()->IsVisible());
    EXPECT_FALSE(seat.GetLevelUpAnimation()->IsVisible());
    EXPECT_TRUE(seat.GetAvatar()->IsVisible()) << "the avatar back";
  }
  // The player leaves; the next one's first avatar plays nothing.
  Feed(Nine("init", {{1, "[1,0,0,0,0,0,0,0,0]"}, {14, "[5000,5008,7,7,7,7,7,7,7]"}}));
  EXPECT_EQ(seat.GetCurrentAvatarId(), 0);
  Avatars(5000, 5003);
  EXPECT_EQ(Playing(seat.GetAvatarLevelUpAnimation()), -1);
  EXPECT_EQ(seat.GetCurrentAvatarId(), 5003);
}

// Only the hero's seat hears "lumoraLevelUp" (mixer capture); an
// opponent's level-up plays its animations in silence.
TEST_F(Lumora20SeatTest, OnlyTheHerosLevelUpIsHeard) {
  MakeSeats();
  Avatars(5000, 5000);
  Mix(50);
  Avatars(5000, 5001);
  EXPECT_GE(Playing(m_seats[1]->GetLevelUpAnimation()), 0) << "the opponent's animations";
  EXPECT_TRUE(IsSilent(Mix(50))) << "but no sound";
  RunOut(*m_seats[1]);
  Avatars(5001, 5001);
  EXPECT_GE(Playing(m_seats[0]->GetLevelUpAnimation()), 0);
  EXPECT_TRUE(MixIsSound(Mix(50), "lumoraLevelUp")) << "the hero's level-up";
}

// Hiding the seat, or a layout change, in the middle of a level-up stops
// both animations and the glow, and brings the avatar back.
TEST_F(Lumora20SeatTest, HidingOrTurningMidLevelUpStopsTheAnimations) {
  MakeSeats();
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "orientation");
    CLumora20TablePlayerContainer& seat = *m_seats[hide ? 1 : 2];
    const std::string ids = hide ? "[5000,5000,7,7,7,7,7,7,7]" : "[5000,7,5000,7,7,7,7,7,7]";
    Feed(Nine("init", {{1, "[1,1,1,0,0,0,0,0,0]"}, {14, ids}}));
    Feed(Nine("init", {{1, "[1,1,1,0,0,0,0,0,0]"}, {14, "[5000,5002,5002,7,7,7,7,7,7]"}}));
    ASSERT_GE(Playing(seat.GetAvatarLevelUpAnimation()), 0);
    if (hide) {
      EXPECT_TRUE(seat.Show(false));
    } else {
      seat.SetOrientation(2);
      EXPECT_TRUE(seat.GetAvatar()->IsVisible()) << "the avatar refreshed";
    }
    EXPECT_FALSE(seat.GetAvatarLevelUpAnimation()->IsPlaying() || seat.GetAvatarLevelUpAnimation()->IsVisible());
    EXPECT_FALSE(seat.GetLevelUpAnimation()->IsPlaying() || seat.GetLevelUpAnimation()->IsVisible());
    EXPECT_FALSE(seat.GetParts()->eliminatedGroup->IsVisible());
  }
}

// The level-up drawn: the ring over the avatar and the ribbon over the
// plate, with the glow.
TEST_F(Lumora20SeatTest, ALevelUpIsDrawnOverTheSeat) {
  MakeSeats();
  Avatars(5000, 5000);
  Avatars(5000, 5001);
  for (int i = 0; i < 25; ++i) m_stage->AdvanceTime(10);
  const auto frame = Drawn();
  controlstest::CControlsTest::Keep(frame, "lumora20_seat_level_up.png");
  libvint::SRect ring{};
  m_seats[1]->GetAvatarLevelUpAnimation()->GetBounds(m_stage.get(), ring);
  int gold = 0;
  for (int32_t y = ring.top; y < ring.bottom; y += 2) {
    for (int32_t x = ring.left; x < ring.right; x += 2) {
      const SPixel pixel = At(frame, x, y);
      gold += pixel.r > 200 && pixel.g > 150 && pixel.b < 90 ? 1 : 0;
    }
  }
  EXPECT_GT(gold, 10) << "the gold ring over the avatar";
  libvint::SRect plate{};
  m_seats[1]->GetPlateImage()->GetBounds(m_stage.get(), plate);
  int green = 0;
  for (int32_t y = plate.top; y < plate.bottom; y += 2) {
    for (int32_t x = plate.left; x < plate.right; x += 2) {
      const SPixel pixel = At(frame, x, y);
      green += pixel.g > 150 && pixel.r < 90 ? 1 : 0;
    }
  }
  EXPECT_GT(green, 10) << "the green ribbon over the seat";
}

class Lumora20WaitingScreenTest : public fastcashtest::CFastCashViewsTest {
 protected:
  void SetUp() override {
    fastcashtest::CFastCashViewsTest::SetUp();
    if (HasFatalFailure()) return;
    CTndVariant* records = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("stageUILayoutLandscape", &records));
    for (const TndVariantPtr& record : records->GetVector()) {
      auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*record));
      ASSERT_TRUE(object);
      m_stage->AddChild(object);
    }
    m_stage->RequestLayout();
    Frame();
  }
  std::shared_ptr<CLumora20TablePlayersWaitingScreen> MakeScreen() {
    auto screen = std::dynamic_pointer_cast<CLumora20TablePlayersWaitingScreen>(
        m_factories.fastCashPlayersWaitingScreen(m_table));
    EXPECT_TRUE(screen);
    if (!screen || !screen->Create(m_stage->FindObjectByNameShared("tablePlayersWaitingScreen"), m_definitions)) {
      return nullptr;
    }
    return screen;
  }
};

// The main loop plays from frame 0 while the screen shows and is stopped,
// rewound and hidden with it and on a layout change; the slaves are
// collected until the first missing number.
TEST_F(Lumora20WaitingScreenTest, TheMainLoopRunsWhileTheScreenShows) {
  // Slaves 0, 1, 3 and 4: number 2 is missing.
  auto* screenRoot = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("tablePlayersWaitingScreen"));
  ASSERT_TRUE(screenRoot);
  for (const char* name : {"tablePlayersWaitingScreenAnimationSlave3", "tablePlayersWaitingScreenAnimationSlave4"}) {
    CTndVariant record = jackpottest::ParseJson(R"({"type": "tweenanimation", "layout_width": 8, "layout_height": 8,
        "tweens": [{"time": 0, "alpha": 0}, {"time": 100, "alpha": 1}]})");
    record.SetKey("name", name);
    screenRoot->AddChild(Creator().CreateFromDefinition(record));
  }
  const auto screen = MakeScreen();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->GetMainLoopObject());
  libvint::IAnimation* loop = screen->GetMainLoopAnimation();
  EXPECT_EQ(screen->GetSlaveCount(), 2u) << "slaves 0 and 1 only";
  EXPECT_FALSE(screen->GetMainLoopObject()->IsVisible());
  ASSERT_TRUE(screen->Show(true));
  EXPECT_TRUE(loop->IsPlaying());
  EXPECT_TRUE(screen->GetMainLoopObject()->IsVisible());
  for (int i = 0; i < 150; ++i) m_stage->AdvanceTime(10);
  EXPECT_TRUE(loop->IsPlaying()) << "it loops";
  EXPECT_GT(loop->GetCurrentFrame(), 0);
  const auto frame = Drawn();
  controlstest::CControlsTest::Keep(frame, "lumora20_waiting_screen.png");
  libvint::SRect disc{};
  screen->GetMainLoopObject()->GetBounds(m_stage.get(), disc);
  const SPixel middle = At(frame, (disc.left + disc.right) / 2, (disc.top + disc.bottom) / 2);
  EXPECT_GT(middle.r, middle.b + 60) << "the gold disc over the screen";
  ASSERT_TRUE(screen->Show(false));
  EXPECT_FALSE(loop->IsPlaying());
  EXPECT_EQ(loop->GetCurrentFrame(), 0) << "rewound";
  EXPECT_FALSE(screen->GetMainLoopObject()->IsVisible());
  ASSERT_TRUE(screen->Show(true));
  for (int i = 0; i < 30; ++i) m_stage->AdvanceTime(10);
  screen->SetOrientation(2);
  EXPECT_FALSE(loop->IsPlaying()) << "a layout change stops it";
  EXPECT_EQ(loop->GetCurrentFrame(), 0);
}

}  // namespace
