#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gamelab/game_lab_achievements_level7_list_data_provider.h"
#include "app/gamelab/game_lab_achievements_level7_page.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/gamelab/game_lab_achievement_page_fixture.h"

namespace gamelabtest {
namespace {

using CProvider = CGameLabAchievementsLevel7ListDataProvider;

TEST(GameLabMostPlayedDatesTest, DatesAreCalendarDaysInTheUsersOffset) {
  struct SCase {
    const char* what;
    const char* date;
    int32_t offsetMinutes;
    const char* expected;
  };
  const SCase cases[] = {
      {"a Unix time in UTC", "1788000000", 0, "29.08.2026"},
      {"ten to midnight, two hours east: the next day", "1787961000", 120, "29.08.2026"},
      {"the same in UTC", "1787961000", 0, "28.08.2026"},
      {"ten hours west", "1788000000", -600, "29.08.2026"},
      {"early in the day, ten hours west: the day before", "1787961000", -600, "28.08.2026"},
      {"a text unchanged", "\"01.07.2026\"", 0, "01.07.2026"},
      {"0: no date", "0", 120, ""},
      {"before 1970 once shifted: the epoch", "60", -600, "01.01.1970"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(std::string(CProvider::FormatDate(ParseJson(c.date), c.offsetMinutes).c_str()), c.expected);
  }
}

class GameLabMostPlayedTest : public CGameLabAchievementPageTest {
 protected:
  CGameLabAchievementsLevel7Page& Page() { return *dynamic_cast<CGameLabAchievementsLevel7Page*>(m_page); }
  libvint::CListView* List() { return dynamic_cast<libvint::CListView*>(Content("1")); }
  // The rows' (name id, value, date) as the provider holds them.
  std::vector<std::vector<std::string>> Rows() {
    std::vector<std::vector<std::string>> rows;
    for (const CProvider::SRecord& record : Page().GetProvider()->GetRecords())
      rows.push_back({record.langId.c_str(), record.value.c_str(), record.date.c_str()});
    return rows;
  }
};

TEST_F(GameLabMostPlayedTest, RowsTakeTheDoublesBestValuesInTheConfiguredOrder) {
  Configure(7, "gameTypesOrderData", R"([[2, "c"], [0, "a"], [1, "b"], [7, "past"], 5, [1], [1, 3]])");
  ASSERT_NO_FATAL_FAILURE(Open(7));
  Refresh(R"({"maximumDays": [[380, 1788000000], [12345, 0], [3, "01.07.2026"]]})");
  const std::vector<std::vector<std::string>> expected = {{"c", "3", "01.07.2026"},
                                                          {"a", "380", "29.08.2026"},
                                                          {"b", "12,345", ""},
                                                          {"past", "", ""},
                                                          {"", "", ""},
                                                          {"", "", ""},
                                                          {"", "", ""}};
  EXPECT_EQ(Rows(), expected) << "an index past the list and entries not of two keep their empty texts";

  Refresh(R"({"maximumDays": ["no list", [1, "x"], [9, 9]]})");
  EXPECT_EQ(Rows()[0], (std::vector<std::string>{"c", "9", "01.01.1970"}));
  EXPECT_EQ(Rows()[1], (std::vector<std::string>{"a", "380", "29.08.2026"})) << "an entry that is no list: kept";
  EXPECT_EQ(Rows()[2], (std::vector<std::string>{"b", "1", "x"}));
  Refresh(R"({"other": 1})");
  EXPECT_EQ(Rows()[2], (std::vector<std::string>{"b", "1", "x"})) << "no best values: kept";
}

TEST_F(GameLabMostPlayedTest, TheListShowsTheRowsOnlyWhileThePageIsShown) {
  ASSERT_NO_FATAL_FAILURE(Open(7));
  Refresh(R"({"maximumDays": [[380, 1788000000], [12, 1787400000]]})");
  libvint::CListView* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetDataProvider(), Page().GetProvider());
  EXPECT_EQ(list->GetCount(), 3) << "three configured rows, the third without data";
  const platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "gamelab_most_played.png");
  ASSERT_GE(list->GetNumChildren(), 3);
  const auto item = [&](int32_t row, const char* path) {
    return Text(At(std::dynamic_pointer_cast<libvint::CDisplayObject>(list->GetChildAt(row)), path));
  };
  EXPECT_EQ(item(0, "0"), "Cash");
  EXPECT_EQ(item(0, "1"), "380");
  EXPECT_EQ(item(0, "2"), "29.08.2026");
  EXPECT_EQ(item(1, "2"), "22.08.2026");
  EXPECT_FALSE(At(std::dynamic_pointer_cast<libvint::CDisplayObject>(list->GetChildAt(2)), "2")->IsVisible())
      << "no date: hidden";

  m_stage->Lock();
  m_page->Show(false);
  m_stage->Unlock();
  EXPECT_EQ(list->GetDataProvider(), nullptr);
  EXPECT_EQ(list->GetCount(), 0);
  m_stage->Lock();
  m_page->SetOrientation(2);
  EXPECT_EQ(list->GetDataProvider(), nullptr) << "none between an orientation change and the resize";
  m_page->Resize(2, m_stage.get());
  m_stage->Unlock();
  EXPECT_EQ(list->GetDataProvider(), Page().GetProvider());
}

}  // namespace
}  // namespace gamelabtest
