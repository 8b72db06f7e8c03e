#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "tests/app/gamelab/game_lab_achievement_page_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace gamelabtest {
namespace {

class GameLabFastFormatTest : public CGameLabAchievementPageTest {
 protected:
  void OpenFast(int32_t level) { ASSERT_NO_FATAL_FAILURE(OpenPage(6, "lumora20", level)); }
  std::vector<bool> BlackAndWhite() {
    std::vector<bool> grey;
    for (const char* path : {"0/0/0", "0/0/1", "0/0/2", "0/0/3", "0/1/0/0", "0/1/1/0"})
      grey.push_back(dynamic_cast<libvint::CImage*>(Content(path))->GetBWState());
    return grey;
  }
  // Place j of group g: 0 win, 1 aliases, 2 game, 3 date, 4 replay button.
  libvint::CDisplayObject* Place(int32_t g, int32_t j, int32_t k) {
    return Content("0/" + std::to_string(g) + "/" + std::to_string(j + 1) + "/" + std::to_string(k));
  }
  int32_t Click(libvint::CDisplayObject* button) {
    m_stage->Lock();
    const int32_t answer = m_page->OnMessage(button, 514, CTndVariant());
    m_stage->Unlock();
    return answer;
  }
};

TEST_F(GameLabFastFormatTest, AvatarsInColourUpToTheUsedOnesAndTheBeltAndSensei) {
  OpenFast(1);
  struct SCase {
    const char* data;
    std::vector<bool> grey;
    const char* belt;
    const char* sensei;
  };
  const SCase cases[] = {
      {R"({"usedAvatars": 2, "blackBelt": 0, "sensei": 3})", {false, false, true, true, true, false}, "0", "3"},
      {R"({"usedAvatars": 3, "blackBelt": 4, "sensei": 5})", {false, false, false, true, false, false}, "4", "5"},
      {R"({"usedAvatars": 9, "blackBelt": 1})", {false, false, false, false, false, true}, "1", "0"},
      {R"({})", {true, true, true, true, true, true}, "0", "0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.data);
    Refresh(c.data);
    EXPECT_EQ(BlackAndWhite(), c.grey);
    EXPECT_EQ(ContentText("0/1/0/1"), c.belt);
    EXPECT_EQ(ContentText("0/1/1/1"), c.sensei);
  }
}

TEST_F(GameLabFastFormatTest, UnderTwoImagesThereIsNoBeltNorSensei) {
  CTndVariant* configuration = m_definitions.GetOrAdd("gameLabLumora20Level1PageConfiguration");
  configuration->GetOrAdd("childrenPatterns")->GetOrAdd("landscape")->SetKey("avatarImages", ParseJson(R"(["0/0/1"])"));
  OpenFast(1);
  Refresh(R"({"usedAvatars": 0, "blackBelt": 5, "sensei": 5})");
  EXPECT_TRUE(dynamic_cast<libvint::CImage*>(Content("0/0/1"))->GetBWState()) << "the one image is an avatar";
  EXPECT_EQ(ContentText("0/1/0/1"), "5");
}

TEST_F(GameLabFastFormatTest, PodiumsShowEachPlaceAsFarAsItsEntryGoes) {
  m_replayerSerializedData = true;
  OpenFast(2);
  Refresh(R"({"biggestWin": [[1, "x", "x", 1, 1], [1, "x", "x", 1, 1], [250000, "old", "old", 1788000000, 1]]})");
  Refresh(R"({"biggestWin": [[123456, "RiverMara", "NLH 0.5/1", 1788000000, 9001], [123456, 7, "PLO", 0, 0]],
              "biggestWinBB": [[40, "Mara", "NLH 1/2", 1787400000, 77], [5000000000, "Big", "NLH"], []]})");
  struct SPlace {
    int32_t g;
    int32_t j;
    const char* texts[4];
    bool replay;
  };
  const SPlace places[] = {
      {0, 0, {"€1,234.56", "RiverMara", "NLH 0.5/1", "29.08.2026"}, true},
      {0, 1, {"€1,234", "", "PLO", nullptr}, false},
      {0, 2, {"€2,500", "old", "old", "29.08.2026"}, true},
      {1, 0, {"40 BB", "Mara", "NLH 1/2", "22.08.2026"}, true},
      {1, 1, {"5,000,000,000 BB", "Big", "NLH", nullptr}, false},
      {1, 2, {nullptr, nullptr, nullptr, nullptr}, false},
  };
  // Kind 1 with the cents on the first place, kind 3 without on the others.
  for (const SPlace& p : places) {
    SCOPED_TRACE(testing::Message() << "group " << p.g << " place " << p.j);
    for (int32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(Place(p.g, p.j, k)->IsVisible(), p.texts[k] != nullptr) << k;
      if (p.texts[k] != nullptr) {
        EXPECT_EQ(Text(Place(p.g, p.j, k)), p.texts[k]) << k;
      }
    }
    EXPECT_EQ(Place(p.g, p.j, 4)->IsVisible(), p.replay);
  }
  EXPECT_EQ(Place(0, 0, 4)->GetTag().ToUInt64(), 9001u);
}

TEST_F(GameLabFastFormatTest, ReplayButtonsOpenTheirHandOnlyWithSerializedHands) {
  for (const bool serialized : {true, false}) {
    SCOPED_TRACE(serialized);
    m_replayerSerializedData = serialized;
    OpenFast(2);
    Refresh(R"({"biggestWin": [[150000, "RiverMara", "NLH 0.5/1", 1788000000, 9001]],
                "biggestWinBB": [[320, "RiverMara", "NLH 0.5/1", 1788000000, 0]]})");
    const size_t before = m_posted.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE).size();
    EXPECT_EQ(Place(0, 0, 4)->IsVisible(), serialized);
    EXPECT_EQ(Click(Place(0, 0, 4)), 0) << "a replay button's click is the page's";
    EXPECT_EQ(Click(Place(1, 0, 4)), 0) << "also without a hand";
    const auto posted = m_posted.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE);
    ASSERT_EQ(posted.size(), before + (serialized ? 1 : 0));
    if (!serialized) continue;
    EXPECT_EQ(TndRecord::Member(posted.back().data, "handId").ToUInt64(), 9001u);
    EXPECT_EQ(std::string(
                  TndRecord::TextMember(TndRecord::Member(posted.back().data, "specific"), "replayerOpenFrom").c_str()),
              "gamelab");
  }
  EXPECT_EQ(Click(Content("0/0/0")), -1) << "another object's click goes on";
}

}  // namespace
}  // namespace gamelabtest
