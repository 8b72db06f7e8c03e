#include "tndpokerlib/popups/buyin/tridora_buy_in_popup_game_type_selector_data_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"

namespace buyintest {
namespace {

using tndpokerlib::CTridoraBuyInPopupGameTypeSelectorDataProvider;

// The jackpot popup's pager configuration: Hold'em, an Omaha type offered
// only while an Omaha cash game exists (none here), a type without tags and
// a "x10" Hold'em type.
constexpr const char* kPager = R"({"itemObjDefPrefix": "tridoraGameType", "maxItemsCountToFit": 2,
  "colorItemSelected": 4294951175, "items": [
    {"gameTags": ["holdem"], "textureLogo": "popups/buyin_star"},
    {"gameTags": ["omaha"], "availabilityFilter": [{"storageType": 7, "filterValue": {"game": "Omaha"}}]},
    {"gameTags": []},
    {"gameTags": ["holdem", "x10"]}]})";

class CGameTypeProviderTest : public CBuyInPopupTest {
 protected:
  void SetUp() override {
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/sngBuyInPopup.rdf.bin");
  }
  CTndVariant Definitions() {
    return ParseJson(R"({"tridoraGameTypeLandscape": {"type": "framelayout", "layout_width": 100,
                         "layout_height": 40}})");
  }
};

TEST_F(CGameTypeProviderTest, InitNeedsAPrefixAndItsLandscapeItem) {
  CTridoraBuyInPopupGameTypeSelectorDataProvider provider;
  EXPECT_FALSE(provider.Init(CTndVariant(), Definitions()));
  EXPECT_FALSE(provider.Init(ParseJson(R"({"items": []})"), Definitions())) << "no prefix";
  EXPECT_FALSE(provider.Init(ParseJson(R"({"itemObjDefPrefix": "other"})"), Definitions())) << "no such item";
  EXPECT_FALSE(provider.Init(ParseJson(kPager), CTndVariant()));
  EXPECT_TRUE(provider.Init(ParseJson(kPager), Definitions()));
}

TEST_F(CGameTypeProviderTest, FilteredItemsAndSelectionByTheQueuesTags) {
  CTridoraBuyInPopupGameTypeSelectorDataProvider provider;
  ASSERT_TRUE(provider.Init(ParseJson(kPager), Definitions()));
  provider.RebuildAvailableItems();
  // The Omaha type's filter fails: three offered, two fit the strip.
  EXPECT_EQ(provider.GetCount(), 3);
  EXPECT_FLOAT_EQ(provider.GetItemFraction(), 0.5f);
  struct SCase {
    std::vector<TTndString<char>> queueTags;
    int32_t index;
  };
  const SCase cases[] = {
      {{"holdem", "regular"}, 0},
      {{"x10", "holdem"}, 0},  // the first that fits
      {{"omaha"}, -1},         // filtered out
      {{}, -1},                // an item with no tags never matches
      {{"x10"}, -1},
  };
  for (const SCase& c : cases) {
    provider.SetSelectedIndex(-1);
    EXPECT_EQ(provider.SelectByGameTags(c.queueTags), c.index);
    EXPECT_EQ(provider.GetSelectedIndex(), c.index);
  }
  std::vector<TTndString<char>> tags;
  provider.SetSelectedIndex(2);
  ASSERT_TRUE(provider.GetSelectedGameTags(tags));
  EXPECT_EQ(tags, (std::vector<TTndString<char>>{"holdem", "x10"}));
  provider.SetSelectedIndex(-1);
  EXPECT_FALSE(provider.GetSelectedGameTags(tags));
  EXPECT_FALSE(provider.SetOrientation(2));
  EXPECT_TRUE(provider.SetOrientation(1));
}

}  // namespace
}  // namespace buyintest
