#include "tndpokerlib/table/formats/tridora_blinds_panel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/controls/digital_digit_cell.h"

namespace {

using jackpottest::ParseJson;
using tndpokerlib::CDigitalDigitCell;
using tndpokerlib::CTridoraBlindsPanel;

constexpr int64_t kNow = 1'800'000'000;
// The panel's top edge on its 800 x 600 stage.
constexpr int32_t kPanelTop = 212;
constexpr uint32_t kColorOff = 0xFF607D8B;
constexpr uint32_t kRed = 0xFFFF1744;
constexpr uint32_t kAmber = 0xFFFFC400;
constexpr uint32_t kGreen = 0xFF76FF03;

class CBlindsPanelTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    platform::clock::UseWallSourceForTests([this] { return m_wall.load(); });
    m_root = PlaceList("tridoraBlindsPanelUIObjects", 800, 600);
    ASSERT_TRUE(m_root);
    ASSERT_TRUE(m_factories.tridoraBlindsPanel);
    m_panel = std::dynamic_pointer_cast<CTridoraBlindsPanel>(m_factories.tridoraBlindsPanel(m_table));
    ASSERT_TRUE(m_panel);
    ASSERT_TRUE(m_panel->Create(m_root, m_definitions));
    Window(0).Get()->AddMessageCallback(m_panel);
  }
  void TearDown() override {
    if (m_panel) Window(0).Get()->RemoveMessageCallback(m_panel);
    m_panel.reset();
    platform::clock::UseSystemWallSource();
    jackpottest::CJackpotViewsTest::TearDown();
  }
  libvint::CDisplayObject* Object(const std::string& suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(("jpsngBlindsPanel" + suffix).c_str()));
  }
  std::string Text(const std::string& suffix) {
    auto* text = dynamic_cast<libvint::CTextField*>(Object(suffix));
    return text ? std::string(text->GetText().c_str()) : "(none)";
  }
  // What the four cells show, a blank cell as " ".
  std::string Digits() {
    std::string shown;
    for (int i = 0; i < 4; ++i) {
      auto* cell = dynamic_cast<CDigitalDigitCell*>(Object("Digit" + std::to_string(i)));
      shown += cell == nullptr ? '?' : (cell->GetChar() == 0 ? ' ' : cell->GetChar());
    }
    return shown;
  }
  // A tournament record as "trnupdate" carries it, the next level `ahead`
  // seconds after the fake now.
  std::string Record(const std::string& blinds, int64_t ahead) {
    return "{" + blinds + R"("nextLevel": {"sb": 5000, "bb": 10000, "time": )" + std::to_string(m_wall + ahead) + "}}";
  }
  void Update(const std::string& record) { m_panel->Update(ParseJson(record)); }
  // The clock moves on and the timer layout's 500 ms ticks reach the panel.
  void Tick(int64_t seconds) {
    m_wall += seconds;
    m_nowNs += 500 * 1000000;
    m_stage->GetStageObject().Lock();
    m_stage->AdvanceTime(500);
    m_stage->GetStageObject().Unlock();
    Delivered();
  }
  uint32_t DotColor() {
    return dynamic_cast<libvint::CDisplayObject*>(Object("FlashingDotsLayout")->GetChildAt(0).get())->GetColor();
  }

  std::atomic<int64_t> m_wall{kNow};
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTridoraBlindsPanel> m_panel;
};

TEST_F(CBlindsPanelTest, BlindsInWholeUnitsAndTheCountdownToTheNextLevel) {
  EXPECT_FALSE(m_root->IsVisible()) << "hidden until the lottery ends";
  EXPECT_EQ(Digits(), "    ") << "cells start blank";
  EXPECT_TRUE(m_panel->Show(true));
  EXPECT_TRUE(m_panel->IsShown());
  EXPECT_TRUE(m_root->IsVisible());
  Update(Record(R"("sb": 2500, "bb": 5000, )", 125));
  EXPECT_EQ(Text("CurrentSBText"), "25");
  EXPECT_EQ(Text("CurrentBBText"), "50");
  EXPECT_EQ(Text("NextBlindsText"), "50/100");
  EXPECT_EQ(Digits(), "0205");
  Update(Record(R"("sb": 2550, )", 125));
  EXPECT_EQ(Text("CurrentSBText"), "25") << "the remainder is dropped";
  EXPECT_EQ(Text("CurrentBBText"), "50") << "a record without \"bb\" leaves the big blind";
  const platform::gpu::SRgbaImage frame = LockedFrame();
  Keep(frame, "jackpot_blinds_panel.png");
  // The "0205" digits in the green of more than 30 s: the cells' lit sticks
  // (the panel's top lies kPanelTop down, under the table's top-left buttons).
  int32_t green = 0;
  for (int32_t y = kPanelTop + 28; y < kPanelTop + 88; ++y) {
    for (int32_t x = 186; x < 326; ++x) {
      const SPixel pixel = PixelAt(frame, x, y);
      green += pixel.g > 200 && pixel.r > 80 && pixel.r < 160 && pixel.b < 60;
    }
  }
  EXPECT_GT(green, 100) << "lit sticks in the countdown colour";
  const SPixel unlit = PixelAt(frame, 203, kPanelTop + 60);
  EXPECT_LT(unlit.g, 200) << "the middle stick of the first 0 is unlit";
  int32_t white = 0;
  for (int32_t y = kPanelTop + 28; y < kPanelTop + 62; ++y) {
    for (int32_t x = 24; x < 170; ++x) white += PixelAt(frame, x, y).r > 200 && PixelAt(frame, x, y).b > 200;
  }
  EXPECT_GT(white, 40) << "the blinds' texts";
  Update(R"({"sb": 99999999999900, "bb": -250})");
  EXPECT_EQ(Text("CurrentSBText"), "999999999999") << "64-bit blinds print whole";
  EXPECT_EQ(Text("CurrentBBText"), "-2");
  EXPECT_EQ(Text("NextBlindsText"), "") << "no next level: emptied";
  EXPECT_EQ(Digits(), "0205") << "the countdown goes on";
}

TEST_F(CBlindsPanelTest, TheCountdownColourIsTheFirstThresholdAtOrAboveTheTimeLeft) {
  ASSERT_TRUE(m_panel->Show(true));
  const struct {
    int64_t ahead;
    uint32_t color;
    const char* digits;
  } cases[] = {
      {40, kGreen, "0040"}, {30, kAmber, "0030"}, {25, kAmber, "0025"}, {10, kRed, "0010"},
      {5, kRed, "0005"},    {0, kRed, "0000"},    {-1, kRed, "0000"},   {100001, kColorOff, "9959"},
  };
  for (const auto& c : cases) {
    Update(Record("", c.ahead));
    EXPECT_EQ(m_panel->GetCountdownColor(), c.color) << c.ahead;
    EXPECT_EQ(Digits(), c.digits) << c.ahead;
  }
  // The table's own order wins over the closest threshold; colours and
  // entries that hold no number are read safely.
  Object("TimerLayout")->GetTag() =
      ParseJson(R"({"colorsOn": [[30, 2], [10, 1], [5], "x", [20, "red"]], "colorOff": "not a colour"})");
  m_panel->Show(false);
  CTridoraBlindsPanel other(m_table);
  ASSERT_TRUE(other.Create(m_root, m_definitions));
  ASSERT_TRUE(other.Show(true));
  const std::pair<int64_t, uint32_t> read[] = {{40, 0}, {25, 2}, {5, 2}};
  for (const auto& [ahead, color] : read) {
    other.Update(ParseJson(Record("", ahead)));
    EXPECT_EQ(other.GetCountdownColor(), color) << ahead;
  }
  other.Show(false);
}

TEST_F(CBlindsPanelTest, CountdownDigitsNeverShowAWrongTime) {
  const struct {
    int64_t remaining;
    const char* digits;
  } cases[] = {{45, "0045"},   {0, "0000"},      {-1, "0000"}, {5999, "9959"},
               {6000, "9959"}, {360000, "9959"}, {61, "0101"}, {1, "0001"}};
  for (const auto& c : cases) EXPECT_EQ(CTridoraBlindsPanel::CountdownText(c.remaining), c.digits) << c.remaining;
}

TEST_F(CBlindsPanelTest, TheDotsBlinkEveryTickAndTheLevelStartBlanksTheDigitsForGood) {
  ASSERT_TRUE(m_panel->Show(true));
  ASSERT_TRUE(m_table.Apply(
      R"({"tags":["deal"],"payLoad":{"instance":"inst","hid":12,"p":["inst",0,0],"c":["a|b||||",[1,1,0,0,0,0],)"
      R"([1000,1000,0,0,0,0],[0,0,0,0,0,0],[],"","","",0,11,0,0,0,0,[0,0,0,0,0,0],10000,[0,0,0,0,0,0],5000]}})"));
  Update(Record(R"("sb": 2500, "bb": 5000, )", 3));
  EXPECT_EQ(Digits(), "0003");
  EXPECT_FALSE(m_panel->AreDotsOn());
  Tick(0);
  EXPECT_TRUE(m_panel->AreDotsOn()) << "the 500 ms tick lights the dots";
  EXPECT_EQ(DotColor(), kRed);
  Tick(1);
  EXPECT_FALSE(m_panel->AreDotsOn());
  EXPECT_EQ(DotColor(), kColorOff);
  EXPECT_EQ(Digits(), "0002");
  Tick(3);
  EXPECT_EQ(Digits(), "0000") << "one second after the level time";
  EXPECT_EQ(Text("CurrentSBText"), "25");
  Tick(1);
  EXPECT_EQ(Digits(), "    ") << "two seconds after: blank";
  EXPECT_TRUE(m_panel->IsExpired());
  EXPECT_FALSE(m_panel->AreDotsOn());
  EXPECT_EQ(Text("CurrentSBText"), "50") << "the blinds of the game state";
  EXPECT_EQ(Text("CurrentBBText"), "100");
  EXPECT_EQ(Text("NextBlindsText"), "");
  for (int64_t step : {55, 1, 1, 60, 1}) {
    Tick(step);
    EXPECT_EQ(Digits(), "    ") << "no flash at a whole minute after the level start";
    EXPECT_TRUE(m_panel->IsExpired());
  }
  Update(Record(R"("sb": 5000, "bb": 10000, )", 300));
  EXPECT_FALSE(m_panel->IsExpired()) << "a later level time shows a countdown again";
  EXPECT_EQ(Digits(), "0500");
  EXPECT_EQ(Text("CurrentSBText"), "50");
}

TEST_F(CBlindsPanelTest, TicksOnlyWhileShownAndHidingForgetsTheLevelTime) {
  Update(Record(R"("sb": 2500, "bb": 5000, )", 125));
  EXPECT_EQ(Text("CurrentSBText"), "25") << "texts are written while hidden";
  EXPECT_EQ(m_panel->OnMessage(Object("TimerLayout"), 275, CTndVariant()), -1) << "hidden: no tick";
  ASSERT_TRUE(m_panel->Show(true));
  EXPECT_EQ(Digits(), "0205");
  EXPECT_EQ(m_panel->OnMessage(Object("TimerLayout"), 275, CTndVariant()), 0);
  EXPECT_EQ(m_panel->OnMessage(Object("Digit0"), 275, CTndVariant()), -1) << "another sender";
  EXPECT_EQ(m_panel->OnMessage(Object("TimerLayout"), 276, CTndVariant()), -1);
  EXPECT_TRUE(m_panel->Show(false));
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_EQ(Digits(), "    ");
  EXPECT_TRUE(m_panel->Show(true));
  EXPECT_EQ(Digits(), "    ") << "the level time went with the hiding";
  Update(Record("", 125));
  EXPECT_EQ(Digits(), "0205");
}

TEST_F(CBlindsPanelTest, PanelVisibilityIndicatorAndAnOrientationChangeKeepTheTexts) {
  ASSERT_TRUE(m_panel->Show(true));
  EXPECT_FALSE(Object("ExtraFeatureIndicator")->IsVisible());
  m_panel->SetExtraFeatureIndicator(true);
  EXPECT_TRUE(Object("ExtraFeatureIndicator")->IsVisible());
  Object("ExtraFeatureIndicator")->SetVisible(false);
  m_panel->SetExtraFeatureIndicator(true);
  EXPECT_FALSE(Object("ExtraFeatureIndicator")->IsVisible()) << "a second true changes nothing";
  Object("ExtraFeatureIndicator")->SetVisible(true);
  m_panel->SetPanelVisible(false);
  EXPECT_FALSE(m_root->IsVisible()) << "around the token win animation";
  m_panel->SetPanelVisible(true);
  EXPECT_TRUE(m_root->IsVisible());
  Update(Record(R"("sb": 2500, "bb": 5000, )", 125));
  m_panel->SetOrientation(1);
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_FALSE(Object("ExtraFeatureIndicator")->IsVisible());
  dynamic_cast<libvint::CTextField*>(Object("CurrentSBText"))->SetText("x");
  m_panel->Resize(2, m_stage.get());
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_TRUE(Object("ExtraFeatureIndicator")->IsVisible());
  EXPECT_EQ(Text("CurrentSBText"), "25");
  EXPECT_EQ(Text("NextBlindsText"), "50/100");
  EXPECT_EQ(Digits(), "0205");
}

TEST_F(CBlindsPanelTest, CreateNeedsANamedRootOnAStage) {
  CTridoraBlindsPanel panel(m_table);
  EXPECT_FALSE(panel.Create(nullptr, m_definitions));
  auto loose = std::make_shared<libvint::CDisplayObject>();
  loose->SetName("jpsngBlindsPanel");
  EXPECT_FALSE(panel.Create(loose, m_definitions)) << "no stage";
  auto unnamed = std::make_shared<libvint::CDisplayObject>();
  m_stage->AddChild(unnamed);
  EXPECT_FALSE(panel.Create(unnamed, m_definitions)) << "no name";
  EXPECT_TRUE(panel.Show(true)) << "always true";
  EXPECT_FALSE(panel.IsShown()) << "nothing without a stage";
  m_stage->RemoveChild(unnamed.get());
}

}  // namespace
