#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/mtt/mtt_lobby_fixture.h"

namespace mttlobbytest {
namespace {

// The row colours of the blinds provider's definition (mtt_selector_records.rdfi).
constexpr uint32_t kDefaultColor = 4293718257;
constexpr uint32_t kSelectedColor = 4294034447;

// "levels" of `count` levels: level n has blinds n*10 / n*20 (in hundredths
// times 100) and an ante of n*2 from level 4.
std::string Levels(int count) {
  std::string levels = "[";
  for (int n = 1; n <= count; ++n) {
    if (n > 1) levels += ", ";
    levels += R"({"sb": )" + std::to_string(1000 * n) + R"(, "bb": )" + std::to_string(2000 * n) +
              R"(, "profile": {"ante": )" + std::to_string(n > 3 ? 200 * n : 0) + "}}";
  }
  return levels + "]";
}

// One row as the provider draws it: level, blinds, ante and length ("" when
// hidden), and the level number's colour.
struct SRow {
  std::string level, blinds, ante, length;
  uint32_t color = 0;
};

class CMttLobbyBlindsTest : public CMttLobbyTest {
 protected:
  CTalmirLobbyMttSpecificBlindsListDataProvider& Blinds() { return *m_view->GetBlindsProvider(); }
  SRow Row(int32_t position) {
    const std::shared_ptr<libvint::CDisplayObject> row = Blinds().GetView(position, nullptr);
    SRow out;
    if (!row) return out;
    auto text = [&](int32_t child) -> libvint::CTextField* {
      return child < row->GetNumChildren() ? dynamic_cast<libvint::CTextField*>(row->GetChildObjectAt(child)) : nullptr;
    };
    auto shown = [&](int32_t child) {
      libvint::CTextField* field = text(child);
      return field != nullptr && field->IsVisible() ? std::string(field->GetText().c_str()) : std::string();
    };
    out.level = shown(0);
    out.blinds = shown(1);
    out.ante = shown(2);
    out.length = shown(3);
    if (libvint::CTextField* field = text(0)) out.color = field->GetColor();
    return out;
  }
  std::string Chips(int64_t amount) const { return m_formatter->FormatCredits(amount, 4).c_str(); }
  uint64_t m_id = 40;
  void Show(const std::string& members) {
    m_view->Show(false);
    Push(++m_id, members);
    Open(m_id);
  }
};

TEST_F(CMttLobbyBlindsTest, RowsFromTheLevelsArrayFromTheFirstPlayedLevelWithTheFillerLast) {
  ASSERT_NE(m_view->GetBlindsProvider(), nullptr) << "the definitions give the blinds provider";
  struct SCase {
    const char* what;
    std::string members;
    int32_t count;
    const char* firstRowLevel;
    int64_t firstRowSmallBlind;
  };
  const std::vector<SCase> cases = {
      {"20 levels", R"("levels": )" + Levels(20), 21, "1", 1000},
      {"from level 8", R"("firstPlayedLevel": 8, "levels": )" + Levels(20), 14, "8", 8000},
      // Below 1 counts as 1: never the element before the first.
      {"first played level 0", R"("firstPlayedLevel": 0, "levels": )" + Levels(20), 21, "1", 1000},
      {"first played level -3", R"("firstPlayedLevel": -3, "levels": )" + Levels(20), 21, "1", 1000},
      {"past the last level", R"("firstPlayedLevel": 30, "levels": )" + Levels(20), 0, "", 0},
      {"the last level only", R"("firstPlayedLevel": 20, "levels": )" + Levels(20), 2, "20", 20000},
      {"no levels", R"("levels": [])", 0, "", 0},
      {"levels no list", R"("levels": 5)", 0, "", 0},
      {"no levels key", "", 0, "", 0},
  };
  for (const SCase& c : cases) {
    Show(c.members);
    ASSERT_EQ(Blinds().GetCount(), c.count) << c.what;
    if (c.count == 0) {
      EXPECT_EQ(Blinds().GetView(0, nullptr), nullptr) << c.what;
      continue;
    }
    const SRow first = Row(0);
    EXPECT_EQ(first.level, c.firstRowLevel) << c.what;
    EXPECT_EQ(first.blinds, Chips(c.firstRowSmallBlind) + "/" + Chips(2 * c.firstRowSmallBlind)) << c.what;
    EXPECT_EQ(Blinds().GetItemViewType(c.count - 1), 1) << c.what << ": the filler row is last";
    EXPECT_EQ(Blinds().GetItemViewType(c.count - 2), 0) << c.what;
    EXPECT_EQ(Row(c.count - 1).level, "") << c.what << ": the filler row carries no level";
    EXPECT_EQ(Blinds().GetView(c.count, nullptr), nullptr) << c.what;
  }
}

TEST_F(CMttLobbyBlindsTest, BlindsAntesAndLengthsOfARow) {
  struct SCase {
    const char* what;
    std::string members;
    int32_t row;
    SRow expected;
  };
  const std::string seconds = R"("levelLength": 900, "levelTimeUnits": "seconds", )";
  const std::vector<SCase> cases = {
      {"no big blind", seconds + R"("levels": [{"sb": 5000}])", 0, {"1", Chips(5000) + "/ -", "", "15m"}},
      {"no small blind",
       seconds + R"("levels": [{"bb": 5000, "profile": {"ante": 100}}])",
       0,
       {"1", "", Chips(100), "15m"}},
      {"ante 0 and absent",
       seconds + R"("levels": [{"sb": 1, "bb": 2, "profile": {"ante": 0}}, {"sb": 1, "bb": 2}])",
       1,
       {"2", Chips(1) + "/" + Chips(2), "", "15m"}},
      {"90 seconds",
       R"("levelLength": 90, "levelTimeUnits": "seconds", "levels": )" + Levels(1),
       0,
       {"1", Chips(1000) + "/" + Chips(2000), "", "90s"}},
      {"150 seconds",
       R"("levelLength": 150, "levelTimeUnits": "seconds", "levels": )" + Levels(1),
       0,
       {"1", Chips(1000) + "/" + Chips(2000), "", "2.5m"}},
      {"minutes",
       R"("levelLength": 12, "levelTimeUnits": "minutes", "levels": )" + Levels(1),
       0,
       {"1", Chips(1000) + "/" + Chips(2000), "", "12m"}},
      {"an exception of level 3",
       seconds + R"("levelExceptions": [[3, 1200]], "levels": )" + Levels(20),
       2,
       {"3", Chips(3000) + "/" + Chips(6000), "", "20m"}},
      {"the level after it keeps the length",
       seconds + R"("levelExceptions": [[3, 1200]], "levels": )" + Levels(20),
       3,
       {"4", Chips(4000) + "/" + Chips(8000), Chips(800), "15m"}},
      // By level number: a later phase's row 2 is level 10, not the exception's level 3.
      {"a later phase's row 2",
       seconds + R"("firstPlayedLevel": 8, "levelExceptions": [[3, 1200]], "levels": )" + Levels(20),
       2,
       {"10", Chips(10000) + "/" + Chips(20000), Chips(2000), "15m"}},
      {"a later phase's exception",
       seconds + R"("firstPlayedLevel": 8, "levelExceptions": [[], [10, 60]], "levels": )" + Levels(20),
       2,
       {"10", Chips(10000) + "/" + Chips(20000), Chips(2000), "60s"}},
  };
  for (const SCase& c : cases) {
    Show(c.members);
    ASSERT_GT(Blinds().GetCount(), c.row) << c.what;
    const SRow row = Row(c.row);
    EXPECT_EQ(row.level, c.expected.level) << c.what;
    EXPECT_EQ(row.blinds, c.expected.blinds) << c.what;
    EXPECT_EQ(row.ante, c.expected.ante) << c.what;
    EXPECT_EQ(row.length, c.expected.length) << c.what;
  }
}

TEST_F(CMttLobbyBlindsTest, TheCurrentLevelIsHighlightedAndScrolledIntoView) {
  Show(R"("level": 18, "levelLength": 600, "levelTimeUnits": "seconds", "levels": )" + Levels(20));
  EXPECT_EQ(Blinds().GetHighlightedRow(), 17);
  EXPECT_EQ(Row(17).color, kSelectedColor);
  EXPECT_EQ(Row(16).color, kDefaultColor);
  EXPECT_EQ(Row(0).color, kDefaultColor);
  m_view->SelectTab(true);
  Lay();
  auto* list = dynamic_cast<libvint::CListView*>(Part("ListBlinds"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetDataProvider().get(), m_view->GetBlindsProvider()) << "the list shows the provider's rows";
  const int32_t first = list->GetFirstShownPosition();
  EXPECT_GT(first, 0) << "scrolled down to the current level";
  EXPECT_LE(first, 17);
  EXPECT_GT(first + list->GetNumChildren(), 17) << "the current level's row is among the shown ones";

  // A later phase's current level counts from its first played level.
  Show(R"("level": 9, "firstPlayedLevel": 8, "levels": )" + Levels(20));
  EXPECT_EQ(Blinds().GetHighlightedRow(), 1);
  EXPECT_EQ(Row(1).level, "9");
  EXPECT_EQ(Row(1).color, kSelectedColor);
  // Without a level none is.
  Show(R"("levels": )" + Levels(20));
  EXPECT_EQ(Blinds().GetHighlightedRow(), -1);
  EXPECT_EQ(Row(0).color, kDefaultColor);
}

TEST_F(CMttLobbyBlindsTest, AHiddenOrSwitchedViewLeavesNoRowsOfTheOldTournament) {
  Show(R"("levels": )" + Levels(20));
  ASSERT_EQ(Blinds().GetCount(), 21);
  m_view->Show(false);
  EXPECT_EQ(Blinds().GetCount(), 0);
  Show(R"("levels": )" + Levels(3));
  Push(++m_id, "");
  m_view->SetTournamentId(m_id);
  EXPECT_EQ(Blinds().GetCount(), 0) << "the new tournament has no levels";
}

}  // namespace
}  // namespace mttlobbytest
