#include "tndpokerlib/lobby/helpers/lobby_filters.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/server_clock.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tndpokerlib/shell/app_game_module_base.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace tndpokerlib {
namespace {

using testing::CLobbyFilterStore;
using testing::ParseJson;

const char* const kConfiguration = R"({
  "featureStartInt": 1000, "featureStartDouble": 1000.0, "emptyValue": "", "flagOn": true,
  "limit": 7, "limitText": "7", "limitDouble": 7.0, "limitNegative": -5,
  "allowedJurisdictions": ["DK", "SE"], "otherJurisdictions": ["FR"],
  "perJurisdiction": {"DK": ["a", "b"], "SE": true},
  "gamesExclusionByJurisdiction": {"DK": {"0": {"ids": [12]}, "3": {"all": true}}}})";

// The reply of a real login, with the copies of "jurisdiction" and
// "country" inside "tokendata".
const char* const kLoginReply = R"({"xmpp": {"username": "p1", "password": "t"},
  "jurisdiction": "DK", "country": "dk",
  "tokendata": {"jurisdiction": "DK", "country": "dk", "cipavailable": true, "nickname": "",
                "level": 3, "vip": "gold", "badges": ["x", "y"]}})";

// Two open games of one kind, one of them in the fast format (bit 2), and a
// closed Omaha game (bit 0).
const char* const kCashGames = R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
  [7, "T", "trad", "HoldEm", "NL", 1, 2, 40, 200, 2, "", 0],
  [8, "F", "trad", "HoldEm", "NL", 1, 2, 40, 200, 2, "", 4],
  [9, "O", "trad", "Omaha", "PL", 1, 2, 40, 200, 2, "", 1]]}})";

// The same special every day of the week, so that today's is known.
std::string DailySpecials() {
  const std::string day = R"({"id": 3, "start": 1, "end": 2, "tableType": 2, "gameTags": ["turbo", "ko"]})";
  std::string week = "[" + day;
  for (int i = 1; i < 7; ++i) week += ", " + day;
  return R"({"tags": ["getdailyspecials", "ok"], "payLoad": {"events": [)" + week + "]]}}";
}

class CPartnerApp : public CTndPokerLibApp {
 public:
  bool Initialize() override { return true; }
  void GetVersion(TTndString<char>& out) override { out = "1.0.0"; }
};

class LobbyFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_store.Configure(kConfiguration);
    m_store.Login(kLoginReply);
    m_store.Receive(kCashGames);
    m_store.Receive(DailySpecials());
    m_store.theme->properties = ParseJson(R"({"snow": true, "accent": "blue", "none": ""})");
  }

  static bool Passes(const std::string& json) { return TndEvaluateLobbyFilters(ParseJson(json), true); }

  CLobbyFilterStore m_store;
};

struct SFilterCase {
  const char* what;
  const char* filter;
  bool passes;
};

TEST_F(LobbyFilterTest, EntriesOverARealStore) {
  const SFilterCase cases[] = {
      // The filter's shape.
      {"not an array", R"({"storageType": 1})", true},
      {"empty array", "[]", true},
      {"only an empty map", "[{}]", true},
      {"a non-map element", "[5, null]", true},
      {"available false", R"([{"available": false}])", false},
      {"available text false", R"([{"available": "false"}])", false},
      {"available empty text", R"([{"available": ""}])", true},
      {"filters without storageType are ignored", R"([{"filters": [{"available": false}]}])", true},
      {"type 0 without filters", R"([{"storageType": 0}])", true},
      {"type 9 neutral", R"([{"storageType": 9, "storageKey": "flagOn", "compareResult": false}])", true},
      {"type -1 neutral", R"([{"storageType": -1, "storageKey": "flagOn", "compareResult": false}])", true},
      {"type 300 neutral", R"([{"storageType": 300, "storageKey": "flagOn", "compareResult": false}])", true},
      {"type as text", R"([{"storageType": "2", "storageKey": "flagOn", "compareResult": false}])", false},
      // Any-of groups: order matters.
      {"group of failing then passing",
       R"([{"storageType": 0, "filters": [{"available": false}, {"available": true}]}])", true},
      {"group neutral first", R"([{"storageType": 0, "filters": [{}, {"available": false}]}])", true},
      {"group failing then neutral", R"([{"storageType": 0, "filters": [{"available": false}, {}]}])", false},
      // 1: the login session's token data.
      {"session bool", R"([{"storageType": 1, "storageKey": "cipavailable", "compareResult": true}])", true},
      {"session bool expected false", R"([{"storageType": 1, "storageKey": "cipavailable", "compareResult": false}])",
       false},
      {"session key absent", R"([{"storageType": 1, "storageKey": "missing", "compareResult": true}])", true},
      {"session key absent and required",
       R"([{"storageType": 1, "storageKey": "missing", "compareResult": true, "keyMustExists": true}])", false},
      {"session key with an empty value", R"([{"storageType": 1, "storageKey": "nickname", "compareResult": true}])",
       true},
      {"session text", R"([{"storageType": 1, "storageKey": "vip", "compareResult": true, "storageKeyValue": "gold"}])",
       true},
      {"session text differs",
       R"([{"storageType": 1, "storageKey": "vip", "compareResult": true, "storageKeyValue": "Gold"}])", false},
      {"session text without value", R"([{"storageType": 1, "storageKey": "vip", "compareResult": false}])", true},
      {"session array member", R"([{"storageType": 1, "storageKey": "badges", "storageKeyValue": "y",
                                    "compareResult": true}])",
       true},
      {"session number less", R"([{"storageType": 1, "storageKey": "level", "compareFunc": "less",
                                    "storageKeyValue": 2}])",
       true},
      // 2: the configuration.
      {"config less 5 < 7", R"([{"storageType": 2, "storageKey": "limit", "compareFunc": "less",
                                 "storageKeyValue": 5}])",
       true},
      {"config less 9 < 7", R"([{"storageType": 2, "storageKey": "limit", "compareFunc": "less",
                                 "storageKeyValue": 9}])",
       false},
      {"config lesseq equal", R"([{"storageType": 2, "storageKey": "limit", "compareFunc": "lesseq",
                                   "storageKeyValue": 7}])",
       true},
      // A text stored value is compared as text, whatever the operator: 99 reads as "".
      {"config stored text with an operator", R"([{"storageType": 2, "storageKey": "limitText", "compareFunc": "less",
                                                   "storageKeyValue": 99}])",
       false},
      {"config stored double, integer value", R"([{"storageType": 2, "storageKey": "limitDouble",
                                                   "compareFunc": "less", "storageKeyValue": 5}])",
       false},
      {"config equal across integer widths", R"([{"storageType": 2, "storageKey": "limit", "compareFunc": "equal",
                                                  "storageKeyValue": 7}])",
       true},
      {"config notequal", R"([{"storageType": 2, "storageKey": "limit", "compareFunc": "notequal",
                               "storageKeyValue": 7}])",
       false},
      {"config unknown operator", R"([{"storageType": 2, "storageKey": "limit", "compareFunc": "between",
                                       "storageKeyValue": 99}])",
       true},
      {"config no comparison value", R"([{"storageType": 2, "storageKey": "limit", "compareFunc": "greater"}])", true},
      {"compareResult wins over compareFunc", R"([{"storageType": 2, "storageKey": "limit", "compareResult": false,
                                                   "compareFunc": "less", "storageKeyValue": 99}])",
       true},
      {"config empty value present", R"([{"storageType": 2, "storageKey": "emptyValue", "compareResult": true,
                                          "storageKeyValue": ""}])",
       true},
      {"type 5 with a compare key is a comparison", R"([{"storageType": 5, "storageKey": "flagOn",
                                                         "compareResult": false, "filterValue": {"tableType": 3}}])",
       true},
      // 3: the partner, without a poker application.
      {"partner without the application", R"([{"storageType": 3, "storageKey": "partner", "compareResult": true,
                                               "storageKeyValue": "acme"}])",
       false},
      // 4: configuration per jurisdiction (the player is in DK).
      {"jurisdiction listed", R"([{"storageType": 4, "storageKey": "allowedJurisdictions", "compareResult": true}])",
       true},
      {"jurisdiction not listed, expected not",
       R"([{"storageType": 4, "storageKey": "otherJurisdictions", "compareResult": false}])", true},
      {"jurisdiction not listed", R"([{"storageType": 4, "storageKey": "otherJurisdictions", "compareResult": true}])",
       false},
      {"jurisdiction map entry", R"([{"storageType": 4, "storageKey": "perJurisdiction", "compareResult": true,
                                      "storageKeyValue": "b"}])",
       true},
      {"jurisdiction key absent", R"([{"storageType": 4, "storageKey": "absent", "compareResult": true}])", true},
      {"jurisdiction key absent and required",
       R"([{"storageType": 4, "storageKey": "absent", "compareResult": true, "keyMustExists": true}])", false},
      // 5: the games-exclusion table (DK excludes table type 3 and game 12).
      {"excluded table type", R"([{"storageType": 5, "filterValue": {"tableType": 3}}])", false},
      {"allowed game", R"([{"storageType": 5, "filterValue": {"tableType": 0, "id": 11}}])", true},
      {"exclusion without filterValue", R"([{"storageType": 5}])", true},
      // 6: today's daily special (type 2, tags turbo and ko).
      {"special tags", R"([{"storageType": 6, "filterValue": {"tags": ["turbo"], "tableType": -1}}])", true},
      {"special both tags, its type", R"([{"storageType": 6, "filterValue": {"tags": ["ko", "turbo"],
                                                                             "tableType": "2"}}])",
       true},
      {"special other type", R"([{"storageType": 6, "filterValue": {"tags": ["turbo"], "tableType": 1}}])", false},
      {"special unknown tag", R"([{"storageType": 6, "filterValue": {"tags": ["turbo", "deep"]}}])", false},
      {"special empty tags", R"([{"storageType": 6, "filterValue": {"tags": []}}])", false},
      {"special tags not an array", R"([{"storageType": 6, "filterValue": {"tags": "turbo"}}])", false},
      {"special without filterValue", R"([{"storageType": 6}])", false},
      // 7: open cash games.
      {"cash game exists", R"([{"storageType": 7, "filterValue": {"game": "HoldEm", "type": "NL",
                                                                  "variant": "trad"}}])",
       true},
      {"cash game exists, expected not", R"([{"storageType": 7, "compareResult": false,
                                              "filterValue": {"game": "HoldEm", "type": "NL", "variant": "trad"}}])",
       false},
      {"only a closed game", R"([{"storageType": 7, "filterValue": {"game": "Omaha", "type": "PL",
                                                                    "variant": "trad"}}])",
       false},
      {"empty texts match only empty fields", R"([{"storageType": 7, "filterValue": {"game": "HoldEm"}}])", false},
      {"with the fast flag", R"([{"storageType": 7, "filterValue": {"game": "HoldEm", "type": "NL",
                                                                    "variant": "trad", "flags": 4}}])",
       true},
      {"noFlags keeps the plain game", R"([{"storageType": 7, "filterValue": {"game": "HoldEm", "type": "NL",
                                                                              "variant": "trad", "noFlags": 4}}])",
       true},
      {"noFlags over fast games only", R"([{"storageType": 7, "filterValue": {"game": "HoldEm", "type": "NL",
                                                                              "variant": "trad", "flags": 4,
                                                                              "noFlags": 4}}])",
       false},
      {"flags that hold no number count as 0", R"([{"storageType": 7, "filterValue": {"game": "HoldEm",
                                                   "type": "NL", "variant": "trad", "flags": "fast",
                                                   "noFlags": "x"}}])",
       true},
      {"cash game without filterValue", R"([{"storageType": 7}])", false},
      // 8: the active theme.
      {"theme bool", R"([{"storageType": 8, "storageKey": "snow", "compareResult": true}])", true},
      {"theme text", R"([{"storageType": 8, "storageKey": "accent", "compareResult": false,
                          "storageKeyValue": "blue"}])",
       false},
      {"theme property absent and required",
       R"([{"storageType": 8, "storageKey": "rain", "compareResult": true, "keyMustExists": true}])", false},
      // requireAll: each entry alone decides.
      {"all of two", R"([{"available": true}, {"storageType": 8, "storageKey": "snow", "compareResult": false}])",
       false},
  };
  for (const SFilterCase& c : cases) EXPECT_EQ(Passes(c.filter), c.passes) << c.what;
}

TEST_F(LobbyFilterTest, AnyOfAtTheTopIsTheGroupRule) {
  EXPECT_TRUE(TndEvaluateLobbyFilters(ParseJson(R"([{"available": false}, {"available": true}])"), false));
  EXPECT_FALSE(TndEvaluateLobbyFilters(ParseJson(R"([{"available": false}, {}])"), false));
}

TEST_F(LobbyFilterTest, DateTimeNowReadsTheServerClockAtEachCall) {
  const std::string reached = R"([{"storageType": 2, "storageKey": "featureStartInt", "compareFunc": "greatereq",
                                   "getValueFunc": "datetimenow"}])";
  const std::string notEqualDouble = R"([{"storageType": 2, "storageKey": "featureStartDouble",
                                          "compareFunc": "notequal", "getValueFunc": "datetimenow"}])";
  const std::string orderedDouble = R"([{"storageType": 2, "storageKey": "featureStartDouble",
                                         "compareFunc": "greatereq", "getValueFunc": "datetimenow"}])";
  // Far in the past before the server's offset is known, then at 999 and 1000.
  TndSetServerClockOffset(0);
  EXPECT_TRUE(Passes(reached)) << "the local clock is long past 1000";
  testing::AtServerTime(999, [&] { EXPECT_FALSE(Passes(reached)); });
  testing::AtServerTime(1000, [&] { EXPECT_TRUE(Passes(reached)); });
  testing::AtServerTime(1000, [&] {
    EXPECT_TRUE(Passes(notEqualDouble)) << "a double never equals the unsigned now";
    EXPECT_FALSE(Passes(orderedDouble)) << "and never orders against it";
  });
  const std::string negative = R"([{"storageType": 2, "storageKey": "limitNegative", "compareFunc": "greatereq",
                                    "getValueFunc": "datetimenow"}])";
  EXPECT_FALSE(Passes(negative)) << "compared unsigned, -5 is huge";
}

TEST_F(LobbyFilterTest, MissingSourcesBeforeLoginAndWithoutAStore) {
  m_store.Logout();
  const char* jurisdictionListed =
      R"([{"storageType": 4, "storageKey": "allowedJurisdictions", "compareResult": false}])";
  EXPECT_FALSE(Passes(jurisdictionListed)) << "a player without a jurisdiction fails either way";
  EXPECT_TRUE(Passes(R"([{"storageType": 1, "storageKey": "cipavailable", "compareResult": true}])"));

  TndReleasePokerServiceContainer();
  TndForgetLobbyHelperLookups();
  TndSetPokerServiceContainerFactory(nullptr);
  const SFilterCase cases[] = {
      {"session as a missing key", R"([{"storageType": 1, "storageKey": "cipavailable", "compareResult": false}])",
       true},
      {"config missing and required",
       R"([{"storageType": 2, "storageKey": "limit", "compareResult": true, "keyMustExists": true}])", false},
      {"theme as a missing key", R"([{"storageType": 8, "storageKey": "snow", "compareResult": false}])", true},
      {"per-jurisdiction left as it was", jurisdictionListed, true},
      {"exclusion left as it was", R"([{"storageType": 5, "filterValue": {"tableType": 3}}])", true},
      {"daily special fails", R"([{"storageType": 6, "filterValue": {"tags": ["turbo"]}}])", false},
      {"cash games fail", R"([{"storageType": 7, "filterValue": {"game": "HoldEm"}}])", false},
  };
  for (const SFilterCase& c : cases) EXPECT_EQ(Passes(c.filter), c.passes) << c.what;
}

TEST_F(LobbyFilterTest, ThePartnerOfThePokerApplication) {
  CPartnerApp app;
  app.SetPartner("acme");
  const SFilterCase cases[] = {
      {"its code", R"([{"storageType": 3, "storageKey": "partner", "compareResult": true,
                        "storageKeyValue": "acme"}])",
       true},
      {"another code", R"([{"storageType": 3, "storageKey": "partner", "compareResult": true,
                             "storageKeyValue": "other"}])",
       false},
      {"the key in another case", R"([{"storageType": 3, "storageKey": "Partner", "compareResult": true,
                                       "storageKeyValue": "acme"}])",
       false},
  };
  for (const SFilterCase& c : cases) EXPECT_EQ(Passes(c.filter), c.passes) << c.what;
}

// Groups nested `depth` deep around an entry that fails, built in place:
// the definition parser refuses text nested this deep.
CTndVariant NestedAroundFailure(int depth) {
  CTndVariant filter = ParseJson(R"([{"available": false}])");
  for (int i = 0; i < depth; ++i) {
    CTndVariant group(TndVariantMap{});
    group.SetKey("storageType", 0);
    group.SetKey("filters", std::move(filter));
    CTndVariant outer;
    outer.PushBack(std::move(group));
    filter = std::move(outer);
  }
  return filter;
}

TEST_F(LobbyFilterTest, DeepNestingIsNeutralBelowTheCap) {
  EXPECT_TRUE(TndEvaluateLobbyFilters(NestedAroundFailure(10000), true));
  EXPECT_FALSE(TndEvaluateLobbyFilters(NestedAroundFailure(kTndMaxLobbyFilterDepth), true))
      << "groups up to the cap are read";
  EXPECT_TRUE(TndEvaluateLobbyFilters(NestedAroundFailure(kTndMaxLobbyFilterDepth + 1), true));
}

TEST_F(LobbyFilterTest, TheGameModuleBaseFiltersItsAssetListsWithIt) {
  RegisterLobbyFilters();
  const CTndVariant list = ParseJson(R"([
    {"name": "snowAssets", "availabilityFilter": [{"storageType": 8, "storageKey": "snow", "compareResult": true}]},
    {"name": "fastAssets", "availabilityFilter": [{"storageType": 7, "filterValue": {"game": "Omaha"}}]},
    {"name": "plain"}])");
  CTndVariant kept;
  ASSERT_TRUE(CTndAppGameModuleBase::FilterByAvailability(list, kept));
  std::string names;
  for (const auto& entry : kept.GetVector()) names += testing::MemberText(*entry, "name") + " ";
  EXPECT_EQ(names, "snowAssets plain ");
  CTndAppGameModuleBase::SetAvailabilityFilter(nullptr);
}

}  // namespace
}  // namespace tndpokerlib
