#include "tndpokerlib/controls/poker_player_turn_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/clock.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"

namespace {

// The timers run on the fixture's fake monotonic clock; the wall clock is
// a fake one too, so that moving it shows the bar does not jump.
class CPokerPlayerTurnTimerTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    platform::clock::UseWallSourceForTests([this] { return m_wallSeconds.load(); });
  }
  void TearDown() override {
    platform::clock::UseSystemWallSource();
    controlstest::CControlsTest::TearDown();
  }
  std::shared_ptr<CTndPokerPlayerTurnTimer> Timer(const std::string& keys, int32_t width = 200, int32_t height = 20) {
    return Place<CTndPokerPlayerTurnTimer>("{type: \"playerturntimer\", texture: \"ui/white\", " + keys + "}", 50, 50,
                                           width, height);
  }
  void AdvanceMs(int64_t ms) { m_nowNs += ms * 1000000; }

  std::atomic<int64_t> m_wallSeconds{1700000000};
};

TEST_F(CPokerPlayerTurnTimerTest, CutsTheBarThenClosesTheEndPiece) {
  struct SCase {
    bool right;
    float ratio;
    float x0, x1, top, bottom;
  };
  // 200 x 20, offset 10, border 8: total 192, straight 182.
  const SCase cases[] = {
      {false, 0.0f, 10, 200, 0, 20},   {false, 0.5f, 106, 200, 0, 20}, {false, 0.99f, 192, 200, 8, 12},
      {false, 1.0f, 192, 200, 10, 10}, {true, 0.5f, 0, 94, 0, 20},     {true, 0.99f, 0, 8, 8, 12},
  };
  for (const SCase& c : cases) {
    const auto timer =
        Timer(std::string("start_offset: 10, border_width: 8, align: ") + (c.right ? "\"RIGHT\"" : "\"left\""));
    // The lengths follow the size at Start.
    ASSERT_TRUE(timer->Start());
    timer->SetRatio(c.ratio);
    const auto& corners = timer->GetBarCorners();
    EXPECT_EQ(corners[2].x, c.x0) << c.ratio << (c.right ? " right" : " left");
    EXPECT_EQ(corners[1].x, c.x1) << c.ratio;
    EXPECT_EQ(corners[2].y, c.top) << c.ratio;
    EXPECT_EQ(corners[0].y, c.bottom) << c.ratio;
  }
  // Narrower than offset and end piece together: no straight part, never a negative one.
  const auto narrow = Timer("start_offset: 10, border_width: 8", 12, 20);
  ASSERT_TRUE(narrow->Start());
  narrow->SetRatio(0.5f);
  EXPECT_EQ(narrow->GetBarCorners()[2].x, 4.0f) << "the end piece closes at once";

  const auto drawn = Timer(
      "start_offset: 10, border_width: 8, color_bar: [{ratio: 0.0, color: 0x00FF00}, {ratio: 1.0, color: 0x00FF00}]");
  ASSERT_TRUE(drawn->Start());
  drawn->SetRatio(0.5f);
  const auto frame = Frame();
  EXPECT_TRUE(IsBlack(PixelAt(frame, 50 + 100, 60))) << "cut away";
  EXPECT_FALSE(IsBlack(PixelAt(frame, 50 + 110, 60)));
}

TEST_F(CPokerPlayerTurnTimerTest, TintsThroughTheColourStops) {
  struct SCase {
    const char* stops;
    float ratio;
    uint32_t colour;
  };
  const SCase cases[] = {
      {"[{ratio: 0.0, color: 0x00FF00, transition: \"linear\"}, {ratio: 1.0, color: 0xFF0000}]", 0.5f, 0xFF808000},
      {"[{ratio: 1.0, color: 0xFF0000}, {ratio: 0.0, color: 0x00FF00, transition: \"nosuch\"}]", 0.5f, 0xFF808000},
      {"[{ratio: 0.0, color: 0x00FF00}, {ratio: 1.0, color: 0xFF0000}]", 1.0f, 0xFFFF0000},
      // Two stops at one ratio: the upper one's colour, not a division by 0.
      {"[{ratio: 0.5, color: 0x0000FF}, {ratio: 0.5, color: 0xFFFFFF}]", 0.5f, 0xFFFFFFFF},
      {"[{ratio: 0.0, color: 0x00FF00}, {ratio: 1.5, color: 0xFF0000}]", 0.5f, 0xFF000000},
      {"[{ratio: 0.0, color: 0x00FF00}]", 0.0f, 0xFF000000},
      // A colour text without digits is logged and read as 0.
      {"[{ratio: 0.0, color: \"green\"}, {ratio: 1.0, color: 0xFF0000}]", 0.5f, 0xFF800000},
  };
  for (const SCase& c : cases) {
    const auto timer = Timer(std::string("color_bar: ") + c.stops);
    timer->SetRatio(c.ratio == 0.0f ? 0.5f : 0.0f);
    timer->SetRatio(c.ratio);
    EXPECT_EQ(timer->GetBarColor(), c.colour) << c.stops;
  }
}

TEST_F(CPokerPlayerTurnTimerTest, RunsForItsDurationOnTheMonotonicClock) {
  const auto timer = Timer("ratio: 1");
  EXPECT_FLOAT_EQ(timer->GetRatio(), 0.0f) << "an integer ratio is ignored";
  EXPECT_FALSE(timer->SetRatio(1.5f));
  EXPECT_FALSE(timer->SetRatio(std::nanf("")));
  timer->SetVisible(false);
  EXPECT_FALSE(timer->Start()) << "hidden";
  timer->SetVisible(true);
  ASSERT_TRUE(timer->SetDuration(10000));
  ASSERT_TRUE(timer->Start());
  EXPECT_FALSE(timer->Start()) << "running";
  EXPECT_FALSE(timer->SetDuration(5000));
  EXPECT_EQ(timer->GetDuration(), 10000);

  AdvanceMs(2500);
  m_wallSeconds += 3600;  // the system clock is set forward: the bar does not jump
  timer->AdvanceTime(16);
  EXPECT_NEAR(timer->GetRatio(), 0.25f, 1e-4f);
  timer->SetStartTime(timer->NowMs() - 3000);
  EXPECT_NEAR(timer->GetRatio(), 0.3f, 1e-4f) << "at once";
  EXPECT_EQ(timer->GetElapsed(), 3000);

  AdvanceMs(8000);
  timer->AdvanceTime(16);
  EXPECT_FALSE(timer->IsRunning()) << "the time is up";
  EXPECT_NEAR(timer->GetRatio(), 0.3f, 1e-4f) << "the frame the time runs out keeps the last shape";
  EXPECT_FALSE(timer->Stop());
  EXPECT_TRUE(timer->SetDuration(5000));

  ASSERT_TRUE(timer->Start());
  EXPECT_TRUE(timer->Stop());
  EXPECT_EQ(timer->GetStartTime(), 0);
  ASSERT_TRUE(timer->Start());
  timer->SetVisible(false);
  EXPECT_FALSE(timer->IsRunning()) << "hiding stops it";
  timer->SetVisible(true);
  EXPECT_FALSE(timer->IsRunning()) << "showing does not restart it";

  const auto endless = Timer("");
  ASSERT_TRUE(endless->Start());
  AdvanceMs(60000);
  endless->AdvanceTime(16);
  EXPECT_FLOAT_EQ(endless->GetRatio(), 0.0f) << "a duration of 0 keeps the bar full";
}

}  // namespace
