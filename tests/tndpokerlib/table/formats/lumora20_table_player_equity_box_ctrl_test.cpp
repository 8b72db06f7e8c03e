#include "tndpokerlib/table/formats/lumora20_table_player_equity_box_ctrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/tndpokerlib/table/formats/fast_cash_views_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using fastcashtest::Nine;
using tndpokerlib::CLumora20TablePlayerEquityBoxCtrl;

float ClipOf(CLumora20TablePlayerEquityBoxCtrl& box) {
  CTndVariant value;
  if (!box.GetClipGroup() || !box.GetClipGroup()->GetProperty("clipAreaRight", value)) return -1.0f;
  return value.ToFloat();
}

uint32_t FillOf(CLumora20TablePlayerEquityBoxCtrl& box) { return box.GetFill() ? box.GetFill()->GetColor() : 0; }

TEST(Lumora20EquityChangeTimeTest, ShortOrMalformedTimesBecomeOneFrame) {
  const struct {
    const char* json;
    int32_t frameRate;
    int64_t expected;
    const char* why;
  } cases[] = {
      {"10", 30, 33, "one frame at this client's 30 frames per second"},
      {"10", 60, 16, "one frame at 60 frames per second"},
      {"16", 30, 16, "16 stays"},
      {"250", 30, 250, "a number"},
      {"\"250\"", 30, 250, "a numeric text is read as a number"},
      {"\"fast\"", 30, 33, "a text that holds no number: one frame"},
      {"[300]", 30, 33, "a list: one frame"},
      {"20.75", 30, 20, "a fraction truncated"},
      {"-5", 30, 33, "negative"},
      {"10", 0, 33, "a frame rate that is not above 0 counts as 30"},
  };
  for (const auto& c : cases) {
    const CTndVariant value = jackpottest::ParseJson(std::string("{\"v\": ") + c.json + "}");
    CTndVariant* read = nullptr;
    ASSERT_TRUE(value.TryGet("v", &read));
    EXPECT_EQ(CLumora20TablePlayerEquityBoxCtrl::ReadChangeTime(read, c.frameRate, 300), c.expected) << c.why;
  }
  EXPECT_EQ(CLumora20TablePlayerEquityBoxCtrl::ReadChangeTime(nullptr, 30, 300), 300) << "absent keeps the time";
}

class Lumora20EquityBoxTest : public fastcashtest::CFastCashViewsTest {};

// Two seats all in: each bar is cut from the right by the other's share
// and takes its leader colour; the first value of a hand is set at once.
TEST_F(Lumora20EquityBoxTest, TheFirstAieValuesSetTheBarsAtOnceWithTheLeaderColours) {
  MakeSeats();
  Feed(Nine("init", {{1, "[2,2,0,0,0,0,0,0,0]"}, {5, "\"ahkd|qsqh|||||||\""}, {13, "0"}}, "\"aie\":[37.5,62.5]"));
  CLumora20TablePlayerEquityBoxCtrl* hero = Box(*m_seats[0]);
  CLumora20TablePlayerEquityBoxCtrl* other = Box(*m_seats[1]);
  ASSERT_TRUE(hero && other);
  ASSERT_TRUE(hero->IsShown() && other->IsShown());
  EXPECT_FLOAT_EQ(ClipOf(*hero), 0.625f);
  EXPECT_FLOAT_EQ(ClipOf(*other), 0.375f);
  EXPECT_EQ(FillOf(*other), 4280191205u | 0xFF000000u) << "the leader's colour";
  EXPECT_EQ(FillOf(*hero), 4288716960u | 0xFF000000u);
  EXPECT_FALSE(Box(*m_seats[2])->IsShown()) << "an empty seat has no equity";

  const auto frame = Drawn();
  controlstest::CControlsTest::Keep(frame, "lumora20_equity_bars.png");
  for (auto* box : {hero, other}) {
    SCOPED_TRACE(box == hero ? "hero" : "other");
    libvint::SRect bar{};
    box->GetClipGroup()->GetBounds(m_stage.get(), bar);
    const int32_t width = bar.right - bar.left;
    const int32_t y = (bar.top + bar.bottom) / 2;
    const float share = box == hero ? 0.375f : 0.625f;
    const SPixel filled = At(frame, bar.left + static_cast<int32_t>(width * share * 0.5f), y);
    const SPixel track = At(frame, bar.left + static_cast<int32_t>(width * (share + (1 - share) * 0.5f)), y);
    const uint32_t color = FillOf(*box);
    EXPECT_NEAR(filled.r, (color >> 16) & 0xFF, 24) << "inside the share: the fill";
    EXPECT_NEAR(filled.b, color & 0xFF, 24);
    EXPECT_NEAR(track.r, 40, 24) << "beyond it: the dark track";
    EXPECT_NEAR(track.g, 40, 24);
  }
}

// The flop turns the hand: the hero's bar grows from 40 to 60 over the
// change time and only then takes the leader's colour; the same value on
// the turn is set at once; the end of the hand resets the bar, so that the
// next hand's first value comes without animation.
TEST_F(Lumora20EquityBoxTest, AChangeAnimatesOverTheChangeTimeThenRecolours) {
  MakeSeats();
  const std::map<int, std::string> allIn = {{1, "[2,2,0,0,0,0,0,0,0]"}, {5, "\"ahkd|qsqh|||||||\""}};
  std::map<int, std::string> street = allIn;
  street[13] = "0";
  Feed(Nine("init", street, "\"aie\":[40,60]"));
  CLumora20TablePlayerEquityBoxCtrl* hero = Box(*m_seats[0]);
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->GetChangeTime(), 300) << "the definition's time";
  EXPECT_FLOAT_EQ(ClipOf(*hero), 0.6f);
  const uint32_t trailing = FillOf(*hero);
  street[13] = "1";
  Feed(Nine("flop", street, "\"aie\":[60,40]"));
  m_table.flopDealt = true;
  m_seats[0]->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT, CTndVariant());
  EXPECT_FLOAT_EQ(ClipOf(*hero), 0.6f) << "the tween starts at the next frame";
  m_juggler.AdvanceTime(150);
  EXPECT_NEAR(ClipOf(*hero), 0.5f, 0.01f) << "halfway";
  EXPECT_EQ(FillOf(*hero), trailing) << "the colour waits for the end";
  m_juggler.AdvanceTime(150);
  EXPECT_FLOAT_EQ(ClipOf(*hero), 0.4f);
  EXPECT_EQ(FillOf(*hero), 4280191205u | 0xFF000000u) << "now the leader";
  street[13] = "2";
  Feed(Nine("turn", street, "\"aie\":[60,40]"));
  m_seats[0]->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_DEALT, CTndVariant());
  EXPECT_FLOAT_EQ(ClipOf(*hero), 0.4f) << "unchanged: set at once";

  m_seats[0]->DistributeWinnings();
  EXPECT_FALSE(hero->IsShown());
  EXPECT_FLOAT_EQ(ClipOf(*hero), 0.0f) << "hidden with the bar full";
  EXPECT_LT(hero->GetLastEquity(), 0.0f);
  street[13] = "0";
  Feed(Nine("init", street, "\"aie\":[25,75]"));
  ASSERT_TRUE(hero->IsShown());
  EXPECT_FLOAT_EQ(ClipOf(*hero), 0.75f) << "the next hand's first value at once";
}

// The leader colours are the process's: the first configuration with
// colours wins for every table; a colour that holds no number reads 0.
TEST_F(Lumora20EquityBoxTest, TheFirstConfigurationsColoursServeEveryTable) {
  CLumora20TablePlayerEquityBoxCtrl::ResetLeaderColorsForTests();
  EXPECT_EQ(CLumora20TablePlayerEquityBoxCtrl::LeaderColor(1), 0xFF333333u) << "no colours yet";
  const auto make = [&](const char* colors) {
    const CTndVariant definitions = jackpottest::ParseJson(
        std::string(R"({"defEquityBoxConfig": {"childrenPatterns": {"landscape": {"progressClipGroup": "0/0"}},
            "timeTweenEquityChange": "10", "colors": )") +
        colors + "}}");
    auto box = std::make_shared<CLumora20TablePlayerEquityBoxCtrl>(&m_table);
    EXPECT_TRUE(box->Create(m_stage->FindObjectByNameShared("tablePlayerPos3EquityBox"), definitions));
    return box;
  };
  const auto empty = make("{}");
  EXPECT_EQ(CLumora20TablePlayerEquityBoxCtrl::LeaderColor(1), 0xFF333333u) << "empty colours fill nothing";
  const auto first = make(R"({"1": 1193046, "2": "x"})");
  const auto second = make(R"({"1": 255, "3": 65280})");
  EXPECT_EQ(first->GetChangeTime(), 33) << "10 ms is one frame at 30 frames per second";
  EXPECT_EQ(CLumora20TablePlayerEquityBoxCtrl::LeaderColor(1), 0xFF123456u) << "the first table's colour";
  EXPECT_EQ(CLumora20TablePlayerEquityBoxCtrl::LeaderColor(2), 0xFF000000u) << "no number: 0, made opaque";
  EXPECT_EQ(CLumora20TablePlayerEquityBoxCtrl::LeaderColor(3), 0xFF333333u) << "the second table's keys are ignored";
}

}  // namespace
