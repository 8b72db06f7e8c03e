#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/gamelab/game_lab_hof_level1_page.h"
#include "app/gamelab/game_lab_hof_level2_page.h"
#include "app/gamelab/game_lab_hof_level3_page.h"
#include "app/gamelab/game_lab_hof_level4_page.h"
#include "app/gamelab/game_lab_hof_level5_page.h"
#include "app/gamelab/game_lab_hof_level6_page.h"
#include "app/gamelab/game_lab_hof_level7_page.h"
#include "app/gamelab/register_game_lab_display_objects.h"
#include "libvint/core/device.h"
#include "libvint/display/image.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tests/app/gamelab/game_lab_achievement_page_fixture.h"
#include "tests/app/gamelab/game_lab_deck_double.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tndpokerlib/poker_message_ids.h"

namespace gamelabtest {
namespace {

constexpr int32_t kHallOfFame = 3;

class GameLabHallOfFameTest : public CGameLabAchievementPageTest {
 protected:
  void SetUp() override {
    CGameLabAchievementPageTest::SetUp();
    if (HasFatalFailure()) return;
    // The card pages take this deck in place of the container's.
    TndRegisterGameLabSectionPageFactory(
        kHallOfFame,
        [this](int32_t, int32_t index,
               const SGameLabPageServices& services) -> std::unique_ptr<CGameLabSectionPageBase> {
          switch (index) {
            case 0:
              return std::make_unique<CGameLabHoFLevel1Page>(services);
            case 1:
              return std::make_unique<CGameLabHoFLevel2Page>(services);
            case 2:
              return std::make_unique<CGameLabHoFLevel3Page>(services);
            case 3:
              return std::make_unique<CGameLabHoFLevel4Page>(services, &m_deck);
            case 4:
              return std::make_unique<CGameLabHoFLevel5Page>(services, &m_deck);
            case 5:
              return std::make_unique<CGameLabHoFLevel6Page>(services);
            default:
              return std::make_unique<CGameLabHoFLevel7Page>(services);
          }
        });
  }
  // Back to the registered factory, which holds no pointer into the case.
  void TearDown() override {
    m_host.reset();
    RegisterGameLabDisplayObjects(m_creator);
    CGameLabAchievementPageTest::TearDown();
  }
  CTndVariant& Configuration6() { return *m_definitions.GetOrAdd("gameLabHoFLevel6PageConfiguration"); }
  void OpenHall(int32_t level) { ASSERT_NO_FATAL_FAILURE(OpenPage(kHallOfFame, "hallOfFame", level)); }
  int32_t Click(libvint::CDisplayObject* object) {
    m_stage->Lock();
    const int32_t answer = m_page->OnMessage(object, 514, CTndVariant());
    m_stage->Unlock();
    return answer;
  }
  size_t Replays() { return m_posted.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE).size(); }
  uint64_t LastReplayedHand() {
    const auto posted = m_posted.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE);
    return posted.empty() ? 0 : TndRecord::Member(posted.back().data, "handId").ToUInt64();
  }
  // What a text shows, or "<hidden>".
  std::string Seen(const std::string& path) {
    libvint::CDisplayObject* object = Content(path);
    if (object == nullptr) return "<none>";
    return object->IsVisible() ? Text(object) : "<hidden>";
  }
  std::string Card(const std::string& path) {
    auto* image = dynamic_cast<libvint::CImage*>(Content(path));
    if (image == nullptr) return "<none>";
    return image->IsVisible() ? std::string(image->GetTextureName().c_str()) : "<hidden>";
  }

  CGameLabDeckDouble m_deck;
};

TEST_F(GameLabHallOfFameTest, TheRegisteredFactoryMakesEveryLevelOfSectionThree) {
  RegisterGameLabDisplayObjects(m_creator);
  for (int32_t level = 1; level <= 7; ++level) {
    SCOPED_TRACE(level);
    OpenHall(level);
    EXPECT_NE(m_page->GetPageObject(), nullptr);
    EXPECT_EQ(m_page->GetLevel(), level);
  }
  EXPECT_NE(dynamic_cast<CGameLabHoFLevel7Page*>(m_page), nullptr);
  OpenHall(4);
  Refresh(R"({"royalFlush": [[["Ah", "Kh"], 1, "me", 0, "NLH"]]})");
  EXPECT_EQ(Card("0/0/1/0"), "<hidden>") << "without texture services no card shows";
}

TEST_F(GameLabHallOfFameTest, LevelFiveTakesItsAvatarsFromTheConfiguration) {
  CTndVariant& configuration = *m_definitions.GetOrAdd("gameLabHoFLevel5PageConfiguration");
  configuration.SetKey("avatarIdLosingPlayer", "600");
  TndRecord::Erase(configuration, "avatarIdWinningPlayer");
  OpenHall(5);
  auto* page = dynamic_cast<CGameLabHoFLevel5Page*>(m_page);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetLosingAvatarId(), 600) << "a decimal text";
  EXPECT_EQ(page->GetWinningAvatarId(), 524) << "absent keeps the default";
  EXPECT_NE(dynamic_cast<tndpokerlib::CTndPokerAvatar*>(Content("0/0/0")), nullptr) << "the losing player's avatar";
}

TEST_F(GameLabHallOfFameTest, LevelOnePodiumWinAndMultiplier) {
  m_replayerSerializedData = true;
  OpenHall(1);
  struct SCase {
    const char* data;
    std::vector<std::string> podium;  // value, alias, date of places 0 to 2
    std::vector<bool> replays;
    std::string win, winDate, mult, multDate;
    bool winReplay, multReplay;
  };
  const SCase cases[] = {
      {R"({"topThree": [[123456, "Ann", 1788000000, 9001], [5000, "Bo", 0, 0]],
           "biggestWin": [250000, 1788000000, 31337], "biggestMultiplier": [7.99, 1788000000, 77]})",
       {"€1,234.56", "Ann", "29.08.2026", "€50", "Bo", "<hidden>", "<hidden>", "<hidden>", "<hidden>"},
       {true, false, false},
       "€2,500",
       "29.08.2026",
       "7.9x",
       "29.08.2026",
       true,
       true},
      {R"({"topThree": [[1, "a"]], "biggestWin": [0, 1788000000, 5], "biggestMultiplier": [8, 0, 0]})",
       {"€0.01", "a", "<hidden>", "<hidden>", "<hidden>", "<hidden>", "<hidden>", "<hidden>", "<hidden>"},
       {false, false, false},
       "<hidden>",
       "29.08.2026",
       "8x",
       "<hidden>",
       true,
       false},
      {R"({"biggestMultiplier": [0.05, 1788000000, 9]})",
       {"<hidden>", "<hidden>", "<hidden>", "<hidden>", "<hidden>", "<hidden>", "<hidden>", "<hidden>", "<hidden>"},
       {false, false, false},
       "<hidden>",
       "<hidden>",
       "<hidden>",
       "<hidden>",
       false,
       false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.data);
    Refresh(c.data);
    for (int32_t i = 0; i < 3; ++i) {
      for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(Seen("0/" + std::to_string(i) + "/" + std::to_string(k)), c.podium[static_cast<size_t>(i * 3 + k)])
            << i << "/" << k;
      }
      EXPECT_EQ(Content("0/" + std::to_string(i) + "/3")->IsVisible(), c.replays[static_cast<size_t>(i)]) << i;
      EXPECT_EQ(Content("0/" + std::to_string(i) + "/3/0")->IsVisible(), c.replays[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(Seen("1/1"), c.win);
    EXPECT_EQ(Seen("1/2"), c.winDate);
    EXPECT_EQ(Content("1/3")->IsVisible(), c.winReplay);
    EXPECT_EQ(Seen("2/1"), c.mult);
    EXPECT_EQ(Seen("2/2"), c.multDate);
    EXPECT_EQ(Content("2/3")->IsVisible(), c.multReplay);
  }
  Refresh(R"({"topThree": [[1, "a", 1, 4242]], "biggestWin": [10, 1, 31337]})");
  const size_t before = Replays();
  EXPECT_EQ(Click(Content("0/0/3")), 0);
  EXPECT_EQ(LastReplayedHand(), 4242u);
  EXPECT_EQ(Click(Content("1/3")), 0);
  EXPECT_EQ(LastReplayedHand(), 31337u);
  EXPECT_EQ(Click(Content("0/2/3")), 0) << "a place without an entry is still the page's button";
  EXPECT_EQ(Click(Content("2/3")), 0);
  EXPECT_EQ(Replays(), before + 2);
}

TEST_F(GameLabHallOfFameTest, LevelTwoButtonsCarryTheHandOnlyWithTheReplayer) {
  for (const bool replayer : {true, false}) {
    SCOPED_TRACE(replayer);
    m_replayerSerializedData = replayer;
    OpenHall(2);
    Refresh(R"({"biggestWin": [[123456, "Ann", "NLH 1/2", 0, 5], [250000, "Bo", "PLO", 1788000000, 6]],
                "biggestWinBB": [[4000000000, "Cy", "NLH", 1788000000, 0]]})");
    EXPECT_EQ(Seen("0/0/1/0"), "€1,234.56");
    EXPECT_EQ(Seen("0/0/1/1"), "Ann");
    EXPECT_EQ(Seen("0/0/1/2"), "NLH 1/2");
    EXPECT_EQ(Seen("0/0/1/3"), "<hidden>") << "date 0";
    EXPECT_EQ(Seen("0/0/2/0"), "€2,500") << "later places in whole units";
    EXPECT_EQ(Seen("0/1/1/0"), "4,000,000,000 BB") << "read in 64 bits";
    EXPECT_EQ(Content("0/0/1/4")->GetTag().ToUInt64(), replayer ? 5u : 0u);
    EXPECT_EQ(Content("0/0/1/4")->IsVisible(), replayer);
    EXPECT_FALSE(Content("0/1/1/4")->IsVisible());
    const size_t before = Replays();
    EXPECT_EQ(Click(Content("0/0/1/4")), 0);
    EXPECT_EQ(Click(Content("0/1/1/4")), 0) << "tag 0 posts nothing";
    EXPECT_EQ(Replays(), before + (replayer ? 1 : 0));
    if (replayer) {
      EXPECT_EQ(LastReplayedHand(), 5u);
    }
  }
}

TEST_F(GameLabHallOfFameTest, LevelThreeKeepsPlacesBeyondItsEntries) {
  OpenHall(3);
  Refresh(R"({"biggestWin": [[100, "a", "g", 1, 0], [200, "b", "h", 1, 0], [300, "c", "i", 1, 0]]})");
  Refresh(R"({"biggestWin": [[700, "z", "NLH", 1788000000, 0]]})");
  EXPECT_EQ(Seen("0/1/0"), "€7");
  EXPECT_EQ(Seen("0/1/1"), "z");
  EXPECT_EQ(Seen("0/3/1"), "c") << "the third place keeps what it showed";
  Refresh(R"({})");
  EXPECT_EQ(Seen("0/1/1"), "z") << "no entries change nothing";
}

TEST_F(GameLabHallOfFameTest, LockedPagesRequestNothingAndUnlockingRefreshesFirst) {
  m_lab.SetLoyaltyLevel(1);
  OpenHall(2);
  EXPECT_FALSE(Content("0")->IsVisible()) << "locked content is hidden";
  for (const auto& request : m_lab.requests.Data()) EXPECT_NE(request.second, 2) << request.first;
  m_lab.SetData("hallOfFame", 2, R"({"biggestWin": [[4200, "Ann", "NLH", 0, 0]]})");
  m_lab.SetLoyaltyLevel(7);
  m_host->Forward(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED, CTndVariant(7));
  EXPECT_TRUE(Content("0")->IsVisible());
  EXPECT_EQ(Seen("0/0/1/0"), "€42") << "filled before the content showed";
  const auto requests = m_lab.requests.Data();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back(), std::make_pair(std::string("hallOfFame"), 2));
}

TEST_F(GameLabHallOfFameTest, LevelFourRoyalFlushesAndTheirCards) {
  m_replayerSerializedData = true;
  OpenHall(4);
  Refresh(R"({"royalFlush": [
      [["Ah", "Kh", "Qh", "Jh", "Th", "2c", "3d"], 1, "me", 0, "NLH 1/2"],
      [["AS", "ks", "x9", "Js"], 123456, "Ann", 1, "PLO", 1788000000, 31337],
      [[], 5000, "Bo", 0],
      [[], 250000, "Cy", 0, "NLH", 0, 9001]]})");
  EXPECT_TRUE(Content("0/0")->IsVisible()) << "five fields show the player's best";
  EXPECT_EQ(Seen("0/0/2"), "NLH 1/2");
  EXPECT_EQ(Seen("0/0/3"), "<hidden>") << "no date field";
  EXPECT_EQ(Card("0/0/1/0"), "normal/card-ah");
  EXPECT_EQ(Card("0/0/1/4"), "normal/card-th") << "seven codes fill five images";
  EXPECT_EQ(Card("0/1/0"), "normal/card-as");
  EXPECT_EQ(Card("0/1/2"), "<hidden>") << "an invalid code";
  EXPECT_EQ(Card("0/1/3"), "normal/card-js");
  EXPECT_EQ(Card("0/1/4"), "<hidden>") << "four codes for five images";
  EXPECT_EQ(Seen("0/2/0/0"), "1,234.56 - PLO") << "the credits flag";
  EXPECT_EQ(Seen("0/2/0/1"), "Ann");
  EXPECT_FALSE(Content("0/2/1")->IsVisible()) << "four fields hide the entry";
  EXPECT_EQ(Seen("0/2/2/0"), "€2,500 - NLH");
  EXPECT_FALSE(Content("0/2/3")->IsVisible()) << "containers beyond the entries";
  EXPECT_FALSE(Content("0/0/4")->IsVisible()) << "five fields carry no hand";
  EXPECT_EQ(Content("0/2/0/2")->GetTag().ToUInt64(), 31337u);
  EXPECT_EQ(Content("0/2/2/2")->GetTag().ToUInt64(), 9001u);

  const size_t before = Replays();
  EXPECT_EQ(Click(Content("0/2/2")), 0) << "the touch area opens its button's hand";
  EXPECT_EQ(LastReplayedHand(), 9001u);
  EXPECT_EQ(Click(Content("0/2/0/2")), 0);
  EXPECT_EQ(LastReplayedHand(), 31337u);
  EXPECT_EQ(Click(Content("0/2/1")), 0) << "a touch area whose button has no hand";
  EXPECT_EQ(Replays(), before + 2);

  m_deck.SelectCardDeck("normal-fr");
  m_host->Forward(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED);
  EXPECT_EQ(Card("0/0/1/0"), "normal-fr/card-ah") << "a deck change reloads the cards";
}

TEST_F(GameLabHallOfFameTest, CardFacesComeFromTheDeckAtlasAndAnInvalidCodeShowsNone) {
  OpenHall(4);
  Refresh(R"({"royalFlush": [[["Ah", "zz"], 1, "me", 0, "NLH"]]})");
  const platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "gamelab_royal_flush.png");
  const libvint::SRect face = Bounds("0/0/1/0");
  const libvint::SRect hidden = Bounds("0/0/1/1");
  const SPixel facePixel = PixelAt(frame, face.left + 4, face.bottom - 6);
  EXPECT_GT(facePixel.r + facePixel.g + facePixel.b, 600) << "the card's white face";
  const SPixel emptyPixel = PixelAt(frame, hidden.left + 4, hidden.bottom - 6);
  EXPECT_LT(emptyPixel.r + emptyPixel.g + emptyPixel.b, 400) << "the page shows through";
}

TEST_F(GameLabHallOfFameTest, LevelFiveBadBeatAndTheWorstHand) {
  m_replayerSerializedData = true;
  OpenHall(5);
  Refresh(R"({"worstBadBeat": [[["Ah", "As"], "Ann"], [["Kh", "Ks"], "Bo"], 9001],
              "yourWorst": [[["7c", "2d"], "NLH 1/2"], 0, 31337, 1788000000]})");
  EXPECT_EQ(Card("0/0/2/1"), "normal/card-as");
  EXPECT_EQ(Card("0/1/2/0"), "normal/card-kh");
  EXPECT_EQ(Seen("0/1/1"), "Bo");
  EXPECT_TRUE(Content("0/2/0")->IsVisible());
  EXPECT_EQ(Seen("0/3/2"), "NLH 1/2");
  EXPECT_EQ(Seen("0/3/3"), "29.08.2026");
  EXPECT_EQ(Click(Content("0/2")), 0);
  EXPECT_EQ(LastReplayedHand(), 9001u);
  EXPECT_EQ(Click(Content("0/3/4")), 0);
  EXPECT_EQ(LastReplayedHand(), 31337u);

  Refresh(R"({"worstBadBeat": [[["Qh", "Qs"], "Solo"]]})");
  EXPECT_EQ(Card("0/0/2/0"), "normal/card-qh");
  EXPECT_EQ(Card("0/1/2/0"), "<hidden>") << "one player hides every winning card";
  EXPECT_EQ(Seen("0/1/1"), "<hidden>");
  EXPECT_FALSE(Content("0/2/0")->IsVisible());
  EXPECT_FALSE(Content("0/2")->IsTouchable());
  EXPECT_EQ(Seen("0/3/2"), "<hidden>") << "no worst hand";
  EXPECT_FALSE(Content("0/3/4")->IsVisible());
  const size_t before = Replays();
  EXPECT_EQ(Click(Content("0/2/0")), 0);
  EXPECT_EQ(Replays(), before);
}

TEST_F(GameLabHallOfFameTest, LevelSixRankingRowsAndLogo) {
  OpenHall(6);
  EXPECT_FALSE(Content("0")->IsVisible()) << "the configuration picks the 2026 logo";
  EXPECT_TRUE(Content("1")->IsVisible());
  EXPECT_EQ(Seen("2/0"), "Lvl 1");
  EXPECT_EQ(Seen("2/6"), "Lvl 7");
  Refresh(R"({"topThree": [["Ann", 1234567, 1], ["Bo", 999], ["Cy", 5, 3]]})");
  EXPECT_EQ(Seen("3/0/0"), "<hidden>") << "row 0 stays the player's";
  EXPECT_EQ(Seen("3/0/1"), "<hidden>");
  EXPECT_EQ(Seen("3/1/0"), "1.");
  EXPECT_EQ(Seen("3/1/2"), "1,234,567");
  EXPECT_EQ(Seen("3/2/0"), "2.") << "two fields show the row's index";
  EXPECT_EQ(Seen("3/3/1"), "Cy");
  Refresh(R"({"yourPosition": ["me", 10, 42]})");
  EXPECT_EQ(Seen("3/0/0"), "42.");
  EXPECT_EQ(Seen("3/1/0"), "<hidden>");

  Configuration6().SetKey("useLoyalty2026", false);
  OpenHall(6);
  EXPECT_TRUE(Content("0")->IsVisible());
  EXPECT_FALSE(Content("1")->IsVisible());
}

TEST_F(GameLabHallOfFameTest, LevelSevenStreaks) {
  OpenHall(7);
  EXPECT_TRUE(Content("0")->IsVisible()) << "without the key, the old logo";
  Refresh(R"({"topThree": [["Ann", 12], ["Bo"]], "yourStreak": 0})");
  EXPECT_EQ(Seen("3/0/0"), "Ann");
  EXPECT_EQ(Seen("3/0/1"), "12");
  EXPECT_EQ(Seen("3/1/1"), "<hidden>");
  EXPECT_EQ(Seen("3/3/1"), "0") << "a streak of 0 shows";
  Refresh(R"({"topThree": [["Cy", 3]]})");
  EXPECT_EQ(Seen("3/1/0"), "Bo") << "rows beyond the entries keep their texts";
  EXPECT_EQ(Seen("3/3/1"), "<hidden>");
}

// The desktop builds only landscape; turning the device must reuse it, never index past the two sets.
TEST_F(GameLabHallOfFameTest, BothOrientationsBuildEveryLevel) {
  for (int32_t level = 1; level <= 7; ++level) {
    SCOPED_TRACE(level);
    OpenHall(level);
    for (const int32_t orientation : {1, 2, 1}) {
      libvint::CDevice::GetInstance()->SetOrientationForTests(orientation);
      m_stage->Lock();
      m_page->Resize(orientation, m_stage.get());
      m_stage->Unlock();
      EXPECT_NE(m_page->GetPageObject(), nullptr);
    }
  }
  libvint::CDevice::GetInstance()->SetOrientationForTests(2);
}

}  // namespace
}  // namespace gamelabtest
