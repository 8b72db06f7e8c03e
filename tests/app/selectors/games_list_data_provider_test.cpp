#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/selectors/lobby_games_selector_games_list_data_provider.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/libvint/widgets/item_id_search.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"

namespace {

using tndpokerlib::testing::ParseJson;

// The base with the rows a test gives it; it reports the auxiliary images
// shown and answers a highlight colour.
class CRowsProvider : public CLobbyGamesSelectorGamesListDataProvider {
 public:
  void Give(const std::string& rowsJson) {
    std::vector<TndVariantPtr> rows;
    const CTndVariant parsed = ParseJson(rowsJson);
    for (const TndVariantPtr& row : parsed.GetVector()) rows.push_back(row);
    SetRows(std::move(rows));
    NotifyDataSetChanged();
  }
  bool GetItemHighlightColor(int32_t, uint32_t& out) override {
    out = 0xFF123456;
    return true;
  }
  void OnAuxImageShown(int32_t auxIndex, libvint::CDisplayObject*) override { shownAux.push_back(auxIndex); }
  std::vector<int32_t> shownAux;
};

const char* kProviderConfig = R"({
  "gamesDataProviderConfig": {
    "colors": {"itemNormal": 4288256409, "itemSelected": 4294901760},
    "childrenPatterns": {"landscape": {"textGameName": "0", "textPlayers": "1", "image": "2",
                                       "auxImages": ["3", "4"], "highlight": "5"}}},
  "gamesDataProviderItemLandscape": {"type": "framelayout", "children": [
    {"type": "text"}, {"type": "text"}, {"type": "quad"}, {"type": "quad"}, {"type": "quad"}, {"type": "quad"}]}
})";

class GamesListDataProviderTest : public tndpokerlib::testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    m_provider->SetCreator(&m_creator);
    ASSERT_TRUE(m_provider->Init(ParseJson(kProviderConfig), "games"));
  }
  libvint::CDisplayObject* Child(const std::shared_ptr<libvint::CDisplayObject>& view, int64_t index) {
    return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(view.get(), {index}).get());
  }
  std::string TextOf(const std::shared_ptr<libvint::CDisplayObject>& view, int64_t index) {
    return dynamic_cast<libvint::CTextField*>(Child(view, index))->GetText().c_str();
  }

  std::shared_ptr<CRowsProvider> m_provider = std::make_shared<CRowsProvider>();
};

TEST_F(GamesListDataProviderTest, InitNeedsItsSectionAndTheLandscapeItem) {
  struct SCase {
    const char* name;
    const char* config;
    bool initialised;
  };
  const SCase cases[] = {
      {"no section", R"({"gamesDataProviderItemLandscape": {"type": "quad"}})", false},
      {"no landscape item", R"({"gamesDataProviderConfig": {}})", false},
      {"an empty landscape item", R"({"gamesDataProviderConfig": {}, "gamesDataProviderItemLandscape": {}})", false},
      {"section and item", R"({"gamesDataProviderConfig": {}, "gamesDataProviderItemLandscape": {"type": "quad"}})",
       true},
  };
  for (const SCase& c : cases) {
    CRowsProvider provider;
    EXPECT_EQ(c.initialised, provider.Init(ParseJson(c.config), "games")) << c.name;
  }
  CRowsProvider provider;
  EXPECT_FALSE(provider.Init(ParseJson(kProviderConfig), "")) << "an empty name";
  EXPECT_EQ(0xFF999999u, provider.GetNormalColor());
  EXPECT_EQ(0xFFFF0000u, m_provider->GetSelectedColor());
  EXPECT_EQ(0xFF999999u, m_provider->GetNormalColor());
}

TEST_F(GamesListDataProviderTest, RowsAnswerCountItemsAndIds) {
  EXPECT_EQ(0, m_provider->GetCount());
  EXPECT_EQ(-1, m_provider->GetItemId(0));
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, m_provider->GetItem(0).GetType());
  m_provider->Give(R"([{"id": 7}, {"gameName": "x"}, 3, {"id": "12"}, {"id": 7}])");
  EXPECT_EQ(5, m_provider->GetCount());
  const std::vector<int32_t> ids = {m_provider->GetItemId(0), m_provider->GetItemId(1),  m_provider->GetItemId(2),
                                    m_provider->GetItemId(3), m_provider->GetItemId(-1), m_provider->GetItemId(5)};
  EXPECT_EQ((std::vector<int32_t>{7, -1, -1, 12, -1, -1}), ids);
  EXPECT_EQ(0, m_provider->FindIndexById(7)) << "the first";
  EXPECT_EQ(3, m_provider->FindIndexById(12));
  EXPECT_EQ(-1, m_provider->FindIndexById(99));
}

TEST_F(GamesListDataProviderTest, TheIdIndexFollowsEveryNewSetOfRows) {
  const std::vector<int32_t> probes = {-1, 0, 5, 7, 9, 12, 30, 99};
  struct SStep {
    const char* change;
    const char* rows;
    // FindIndexById: the first row with the id.
    int32_t firstSeven;
  };
  const SStep steps[] = {
      {"empty", "[]", -1},
      {"games added", R"([{"id": 5}, {"id": 7}, {"id": 9}])", 1},
      {"one removed", R"([{"id": 5}, {"id": 9}])", -1},
      {"moved", R"([{"id": 9}, {"id": 12}, {"id": 7}, {"id": 5}])", 2},
      {"a duplicated id", R"([{"id": 7}, {"id": 9}, {"id": 7}])", 0},
      {"rows without ids", R"([{"gameName": "x"}, 3, {"id": "12"}, {"id": 7}, {}])", 3},
      {"emptied", "[]", -1},
  };
  for (const SStep& step : steps) {
    m_provider->Give(step.rows);
    listtest::ExpectIndexMatchesRows(*m_provider, probes, step.change);
    EXPECT_EQ(step.firstSeven, m_provider->FindIndexById(7)) << step.change;
  }
}

TEST_F(GamesListDataProviderTest, ItemViewsShowTheRowInTheSelectionsColours) {
  m_provider->Give(R"([{"id": 1, "gameName": "Sit 1", "players": 7, "showAuxImage1": true},
                       {"id": 2, "gameName": 5, "showAuxImage0": "1", "showAuxImage1": false}])");
  const std::shared_ptr<libvint::CDisplayObject> first = m_provider->GetView(0, nullptr);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ("Sit 1", TextOf(first, 0));
  EXPECT_EQ("7", TextOf(first, 1)) << "players shown as text";
  EXPECT_EQ(0xFF999999u, dynamic_cast<libvint::CTextField*>(Child(first, 0))->GetTextColor());
  EXPECT_EQ(0xFF999999u, Child(first, 2)->GetColor()) << "the image takes the normal colour";
  EXPECT_FALSE(Child(first, 3)->IsVisible()) << "no showAuxImage0";
  EXPECT_TRUE(Child(first, 4)->IsVisible());
  EXPECT_EQ(0xFF999999u, Child(first, 4)->GetColor());
  EXPECT_EQ((std::vector<int32_t>{1}), m_provider->shownAux);
  EXPECT_FALSE(Child(first, 5)->IsVisible()) << "no highlight unless selected";

  std::shared_ptr<libvint::CDisplayObject> second = m_provider->GetView(1, nullptr);
  second->SetSelected(true);
  second = m_provider->GetView(1, second);
  EXPECT_EQ("", TextOf(second, 0)) << "a number is no name";
  EXPECT_EQ("", TextOf(second, 1)) << "no players";
  EXPECT_EQ(0xFFFF0000u, dynamic_cast<libvint::CTextField*>(Child(second, 0))->GetTextColor());
  EXPECT_TRUE(Child(second, 3)->IsVisible()) << "\"1\" is true";
  EXPECT_FALSE(Child(second, 4)->IsVisible());
  EXPECT_TRUE(Child(second, 5)->IsVisible());
  EXPECT_EQ(0xFF123456u, Child(second, 5)->GetColor()) << "the highlight colour of the selected row";
  EXPECT_EQ(nullptr, m_provider->GetView(2, nullptr));
  EXPECT_EQ(nullptr, m_provider->GetView(-1, nullptr));
}

TEST_F(GamesListDataProviderTest, PortraitWithoutItsDefinitionMakesNoViews) {
  m_provider->Give(R"([{"id": 1}])");
  EXPECT_FALSE(m_provider->SetOrientation(2)) << "unchanged";
  EXPECT_TRUE(m_provider->SetOrientation(1));
  EXPECT_EQ(nullptr, m_provider->GetView(0, nullptr));
  const std::shared_ptr<libvint::CDisplayObject> reused =
      m_creator.CreateFromDefinition(ParseJson(R"({"type": "framelayout"})"));
  EXPECT_EQ(reused, m_provider->GetView(0, reused)) << "a view given to reuse is still bound";
}

}  // namespace
