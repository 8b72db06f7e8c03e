#include "tndpokerlib/promogames/promo_game_definition.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/parse_json.h"

using tndpokerlib::CTndPromoGameDefinition;
using tndpokerlib::testing::ParseJson;

namespace {

constexpr const char* kBrandedDefinition = R"({
  variables: { gameLangLocalizerAlias: "testgame", gameAssetsGroupName: "testgame" },
#ifdef BRAND_PARTNER_MORVIKFR
  brand: "morvikfr",
#endif
  textures: [ { id: "wheel", file: "wheel.png" } ],
  sounds: [ { id: "spin", file: "spin.ogg" } ]
})";

TTndString<char> Text(const CTndVariant& record, const char* key) {
  return CTndPromoGameDefinition::ReadString(record, key, "(missing)");
}

CTndVariant& First(const CTndVariant& record, const char* list) {
  CTndVariant* entries = nullptr;
  record.TryGet(list, &entries);
  return *entries->GetVector().front();
}

}  // namespace

TEST(PromoGameDefinitionTest, ParsesOnceWithTheBrandDefineAndHandsOutIndependentCopies) {
  CTempDir dir;
  const std::string path = dir.WriteFile("games/branded.rdf", kBrandedDefinition);
  CTndVariant first;
  ASSERT_TRUE(CTndPromoGameDefinition::Load(path, "morvikfr", first));
  EXPECT_EQ(Text(first, "brand"), "morvikfr");

  // Later starts read the cache, not the file.
  dir.WriteFile("games/branded.rdf", "{ changed: 1 }");
  CTndVariant second;
  ASSERT_TRUE(CTndPromoGameDefinition::Load(path, "morvikfr", second));
  EXPECT_EQ(Text(second, "brand"), "morvikfr");
  EXPECT_FALSE(second.HasKey("changed"));

  // Two modules of one definition: one's asset groups never reach the other
  // or the cache.
  CTndVariant listsA;
  CTndPromoGameDefinition::CollectAssets(first, "groupA", listsA);
  CTndVariant listsB;
  CTndPromoGameDefinition::CollectAssets(second, "", listsB);
  First(second, "sounds").GetOrAdd("id")->SetString("changed");
  EXPECT_EQ(Text(First(listsA, "textures"), "group"), "groupA");
  EXPECT_EQ(Text(First(listsA, "sounds"), "group"), "groupA");
  EXPECT_EQ(Text(First(listsB, "textures"), "group"), "(missing)");
  EXPECT_EQ(Text(First(second, "textures"), "group"), "(missing)");
  EXPECT_EQ(Text(First(first, "sounds"), "id"), "spin");
  CTndVariant third;
  ASSERT_TRUE(CTndPromoGameDefinition::Load(path, "morvikfr", third));
  EXPECT_EQ(Text(First(third, "sounds"), "id"), "spin");
  EXPECT_EQ(Text(First(third, "textures"), "group"), "(missing)");
}

TEST(PromoGameDefinitionTest, BrandDefineIsTheUpperCaseBrandCode) {
  EXPECT_EQ(CTndPromoGameDefinition::BrandDefine("morvikfr"), "BRAND_PARTNER_MORVIKFR");
  EXPECT_EQ(CTndPromoGameDefinition::BrandDefine("ab-1_c"), "BRAND_PARTNER_AB-1_C");
  EXPECT_EQ(CTndPromoGameDefinition::BrandDefine(""), "");
  CTempDir dir;
  const std::string path = dir.WriteFile("plain.rdf", kBrandedDefinition);
  CTndVariant plain;
  ASSERT_TRUE(CTndPromoGameDefinition::Load(path, "", plain));
  EXPECT_FALSE(plain.HasKey("brand"));
}

TEST(PromoGameDefinitionTest, FailedLoadsCacheNothing) {
  CTempDir dir;
  CTndVariant out;
  EXPECT_FALSE(CTndPromoGameDefinition::Load("", "", out));
  const std::string missing = dir.Path() + "missing.rdf";
  EXPECT_FALSE(CTndPromoGameDefinition::Load(missing, "", out));
  const std::string broken = dir.WriteFile("broken.rdf", "{ variables: { ");
  EXPECT_FALSE(CTndPromoGameDefinition::Load(broken, "", out));
  const std::string empty = dir.WriteFile("empty.rdf", "{ }");
  EXPECT_FALSE(CTndPromoGameDefinition::Load(empty, "", out));
  // Each loads once the file is sound.
  for (const char* name : {"missing.rdf", "broken.rdf", "empty.rdf"}) {
    dir.WriteFile(name, "{ fixed: 1 }");
    CTndVariant fixed;
    EXPECT_TRUE(CTndPromoGameDefinition::Load(dir.Path() + name, "", fixed)) << name;
    EXPECT_TRUE(fixed.HasKey("fixed")) << name;
  }
}

TEST(PromoGameDefinitionTest, ResponseTimeoutIsWholeSecondsHeldToTwoMinutes) {
  struct SCase {
    const char* variables;
    int32_t ms;
  };
  const SCase cases[] = {
      {R"({})", 10000},
      {R"({"serverResponseTimeout": 2.5})", 2000},
      {R"({"serverResponseTimeout": 30})", 30000},
      {R"({"serverResponseTimeout": "4"})", 4000},
      {R"({"serverResponseTimeout": true})", 1000},
      {R"({"serverResponseTimeout": 0})", 1000},
      {R"({"serverResponseTimeout": -5})", 1000},
      {R"({"serverResponseTimeout": [7]})", 1000},
      {R"({"serverResponseTimeout": 3000000})", 120000},
  };
  for (const SCase& c : cases) {
    const CTndVariant definition = ParseJson(std::string(R"({"variables": )") + c.variables + "}");
    EXPECT_EQ(CTndPromoGameDefinition::ResponseTimeoutMs(definition), c.ms) << c.variables;
  }
  EXPECT_EQ(CTndPromoGameDefinition::ResponseTimeoutMs(ParseJson("[]")), 10000);
}

TEST(PromoGameDefinitionTest, StageNamesFollowThePrefixes) {
  const CTndVariant defaults = ParseJson(R"({"variables": {}})");
  const auto names = CTndPromoGameDefinition::ReadStageNames(defaults);
  EXPECT_EQ(names.preloaderLandscape, "stagePromoGamePreloaderLandscape");
  EXPECT_EQ(names.preloaderPortrait, "stagePromoGamePreloaderPortrait");
  EXPECT_EQ(names.gameLandscape, "stageGameTypeLandscape");
  EXPECT_EQ(names.layoutPortrait, "stageTypeLayoutPortrait");
  EXPECT_EQ(names.auxLandscape, "");
  EXPECT_EQ(names.auxPortrait, "");

  const CTndVariant own = ParseJson(R"({"variables": {"defPreloaderStagePrefix": "pre", "stageTypeGamePrefix": "g",
      "stageTypeLayoutPrefix": "l", "stageTypeAuxPrefix": "a"}})");
  const auto ownNames = CTndPromoGameDefinition::ReadStageNames(own);
  EXPECT_EQ(ownNames.preloaderLandscape, "preLandscape");
  EXPECT_EQ(ownNames.gamePortrait, "gPortrait");
  EXPECT_EQ(ownNames.layoutLandscape, "lLandscape");
  EXPECT_EQ(ownNames.auxPortrait, "aPortrait");
  // A prefix of another type reads as empty: no aux stages.
  EXPECT_EQ(
      CTndPromoGameDefinition::ReadStageNames(ParseJson(R"({"variables": {"stageTypeAuxPrefix": 3}})")).auxLandscape,
      "");
}

TEST(PromoGameDefinitionTest, LaunchParametersGiveLanguageCodesAndTier) {
  struct SCase {
    const char* params;
    bool applied;
    const char* language;
    int32_t tier;
  };
  const SCase cases[] = {
      {R"({"pokerAppParams": {"language": "fr_FR"}, "promoGameData": {"tier": 2}})", true, "fr_FR", 2},
      {R"({"pokerAppParams": {"language": "pt-BR"}, "promoGameData": {"tier": "3"}})", true, "pt-BR", 3},
      {R"({"pokerAppParams": {"language": "../../x"}})", true, "en_US", 0},
      {R"({"pokerAppParams": {"language": "e"}})", true, "en_US", 0},
      {R"({"pokerAppParams": {"language": "abcdefghijklmnopq"}})", true, "en_US", 0},
      {R"({"pokerAppParams": {"language": 5}})", true, "en_US", 0},
      {R"({"pokerAppParams": {}, "promoGameData": {}})", true, "de_DE", 0},
      {R"({})", true, "de_DE", 0},
      {R"([1])", false, "de_DE", 0},
  };
  for (const SCase& c : cases) {
    TTndString<char> language = "de_DE";
    int32_t tier = 0;
    EXPECT_EQ(CTndPromoGameDefinition::ApplyLaunchParams(ParseJson(c.params), language, tier), c.applied) << c.params;
    EXPECT_EQ(language, c.language) << c.params;
    EXPECT_EQ(tier, c.tier) << c.params;
  }
}
