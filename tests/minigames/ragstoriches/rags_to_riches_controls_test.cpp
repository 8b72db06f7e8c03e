#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "minigames/ragstoriches/rags_to_riches_game_round_result_view.h"
#include "minigames/ragstoriches/rags_to_riches_prize_ladder_ctrl.h"
#include "minigames/ragstoriches/rags_to_riches_promo_game_data_storage.h"
#include "minigames/ragstoriches/rags_to_riches_promotion_game.h"
#include "minigames/ragstoriches/rags_to_riches_tier_selector.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/promotions/views/promo_game_tier_button_ctrl.h"

namespace tandu_ragstoriches {
namespace {

// The definition's ladder colours, and the top level's own from its tag.
constexpr uint32_t kImageNormal = 0xFF303030u;
constexpr uint32_t kImageActive = 0xFFFFC107u;
constexpr uint32_t kImagePassed = 0xFF1E6B24u;
constexpr uint32_t kTextNormal = 0xFFCCCCCCu;
constexpr uint32_t kTextActive = 0xFF1E1E1Eu;
constexpr uint32_t kTextPassed = 0xFFFFFFFFu;
constexpr uint32_t kTopActiveText = 0xFF142048u;
constexpr uint32_t kAmber = 0xFFFFC107u;

using jsontest::Json;

// Tier 0 a four-prize ladder, tier 1 a two-prize one, tier 2 none.
const char* const kControlsLogin =
    R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[2,1,3],"prizeTable":[)"
    R"({"maxPosition":4,"prizes":[[1,"5 EUR"],[2,"10 EUR"],[3,"20 EUR"],[4,"Main 100"]]},)"
    R"({"prizes":[[1,"A"],[2,"B"]]},{"prizes":[]}]}})";

// The game's layout stage from its compiled definition, with a storage after a login.
class RagsToRichesControlsTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadDefinitions("games/ragstoriches/ragstoriches-Desktop.rdf.bin", 1024, 576,
                                            {"fonts", "textures"}, m_definitions));
    libvint::CDisplayObjectsCreator creator;
    creator.RegisterBuiltInTypes();
    libvint::RegisterKeyFrameAnimationCreators(creator);
    for (const TndVariantPtr& entry :
         TndRecord::Elements(TndRecord::Member(m_definitions, "stageTypeLayoutLandscape"))) {
      auto object = creator.CreateFromDefinition(*entry);
      ASSERT_NE(object, nullptr);
      m_stage->AddChild(object);
    }
    m_stage->RequestLayout();
    ASSERT_EQ(m_storage.Parse(Json(kControlsLogin)), 0);
    m_storage.SetSelectedTier(0);
    m_ladder->SetDataStorage(&m_storage);
  }
  void TearDown() override {
    m_ladder.reset();
    m_view.reset();
    CAssetSetTest::TearDown();
  }
  void Play(const std::string& members) {
    ASSERT_EQ(m_storage.Parse(Json(R"({"tags":["play","ok"],"payLoad":{)" + members + "}}")), 0);
  }
  std::shared_ptr<libvint::IDisplayObject> Shared(const char* name) const {
    return m_stage->FindObjectByNameShared(name);
  }
  uint32_t ColorOf(const std::string& name) const { return Named(name.c_str())->GetColor(); }
  std::string TextOf(const std::string& name) const {
    return dynamic_cast<libvint::CTextField*>(Named(name.c_str()))->GetText().c_str();
  }
  bool Visible(const std::string& name) const { return Named(name.c_str())->IsVisible(); }

  CTndVariant m_definitions;
  CTndRagsToRichesPromoGameDataStorage m_storage;
  std::shared_ptr<CTndRagsToRichesPrizeLadderCtrl> m_ladder = std::make_shared<CTndRagsToRichesPrizeLadderCtrl>();
  CTndRagsToRichesPromotionGame m_owner;
  std::shared_ptr<CTndRagsToRichesGameRoundResultView> m_view =
      std::make_shared<CTndRagsToRichesGameRoundResultView>(&m_owner);
};

TEST_F(RagsToRichesControlsTest, TheLadderColoursItsLevelsFromTheirTagsOverTheDefaults) {
  ASSERT_TRUE(m_ladder->Create(Shared("levelProgressLadder"), m_definitions));
  ASSERT_EQ(m_ladder->GetLevelCount(), 5);
  struct SCase {
    const char* name;
    std::function<void()> act;
    int32_t level;
    uint32_t back;
    uint32_t text;
    uint32_t prize;
  };
  const SCase cases[] = {
      {"normal", [&] { m_ladder->ResetLevels(); }, 2, kImageNormal, kTextNormal, kTextNormal},
      {"normal top: its prize colour, the default text", [&] { m_ladder->ResetLevels(); }, 4, kImageNormal, kTextNormal,
       kAmber},
      {"active", [&] { m_ladder->SetActiveLevel(2, false); }, 2, kImageActive, kTextActive, kTextActive},
      {"below the active one", [&] { m_ladder->SetActiveLevel(2, false); }, 1, kImagePassed, kTextPassed, kTextPassed},
      {"active top: its text colour for both texts", [&] { m_ladder->SetActiveLevel(4, false); }, 4, kImageActive,
       kTopActiveText, kTopActiveText},
      {"passed top: its passed colour for both texts", [&] { m_ladder->MarkPassedUpTo(4); }, 4, kImagePassed, kAmber,
       kAmber},
      {"past the levels passes them all", [&] { m_ladder->MarkPassedUpTo(9); }, 3, kImagePassed, kTextPassed,
       kTextPassed},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    m_ladder->ResetLevels();
    test.act();
    const std::string n = std::to_string(test.level);
    EXPECT_EQ(ColorOf("levelProgressLadderItemLevelBack" + n), test.back);
    EXPECT_EQ(ColorOf("levelProgressLadderTextLevel" + n), test.text);
    EXPECT_EQ(ColorOf("levelProgressLadderTextPrizeLevel" + n), test.prize);
  }
}

TEST_F(RagsToRichesControlsTest, TheLadderShowsPrizesAsFarAsTheTierHasThemAndClimbsByItsProgress) {
  ASSERT_TRUE(m_ladder->Create(Shared("levelProgressLadder"), m_definitions));
  ASSERT_TRUE(m_ladder->Show(true));
  EXPECT_EQ(TextOf("levelProgressLadderTextPrizeLevel0"), "") << "the start has no prize";
  EXPECT_EQ(TextOf("levelProgressLadderTextPrizeLevel1"), "5 EUR");
  EXPECT_EQ(TextOf("levelProgressLadderTextPrizeLevel4"), "Main 100") << "the top holds the main prize";
  m_ladder->SetPrizeTexts(1);
  EXPECT_EQ(TextOf("levelProgressLadderTextPrizeLevel2"), "B");
  EXPECT_EQ(TextOf("levelProgressLadderTextPrizeLevel3"), "") << "a shorter tier clears what the longer one showed";
  m_ladder->SetPrizeTexts(2);
  EXPECT_EQ(TextOf("levelProgressLadderTextPrizeLevel2"), "B") << "a tier without prizes changes nothing";

  // The climb: levels below passed, the one below the target plays its progress, the target turns active at its end.
  m_ladder->ResetLevels();
  m_ladder->SetActiveLevel(3, true);
  EXPECT_EQ(ColorOf("levelProgressLadderItemLevelBack1"), kImagePassed);
  EXPECT_EQ(ColorOf("levelProgressLadderItemLevelBack3"), kImageNormal);
  auto* progress = Named("levelProgressLadderProgressLevel2");
  auto* animation = static_cast<libvint::IAnimation*>(progress->QueryKind(libvint::kQueryKindAnimation));
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_EQ(m_ladder->OnMessage(progress, libvint::VRM_LIBVINT_ANIMATION_COMPLETE, {}), 0);
  EXPECT_EQ(ColorOf("levelProgressLadderItemLevelBack3"), kImageActive);
  EXPECT_EQ(m_ladder->OnMessage(Named("levelProgressLadderItemLevel1"), libvint::VRM_LIBVINT_ANIMATION_COMPLETE, {}),
            -1);
}

struct STierCase {
  const char* name;
  std::string play;
  bool enable;
  // Per button: 'h' hidden, else shown and 'e' enabled or 'd' disabled, upper case when current.
  const char* buttons;
  // The count on tier 1's button.
  const char* tier1Tokens;
};

TEST_F(RagsToRichesControlsTest, TheResultsTierButtonsOfferOnlyTiersWithTokensAndChooseNone) {
  ASSERT_TRUE(m_view->Create(Shared("gameRoundResultView"), m_definitions));
  CTndRagsToRichesTierSelector* selector = m_view->GetTierSelector();
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->GetButtonCount(), 3u);
  ASSERT_TRUE(selector->Show(true));
  const STierCase cases[] = {
      {"after a round of tier 0 with tokens left in tier 1 only: tier 0 shown as the round's, none live",
       R"("tier":0,"tokensAvailable":[0,1,0])", false, "ddh", "1"},
      {"enabling makes only the tier with tokens live", R"("tier":0,"tokensAvailable":[0,1,0])", true, "deh", "1"},
      {"a tier with tokens and no prizes is hidden", R"("tier":1,"tokensAvailable":[1,0,5])", true, "edh", "0"},
      {"no tokens anywhere: only the round's tier shows", R"("tier":1,"tokensAvailable":[0,0,0])", true, "hdh", "0"},
  };
  for (const STierCase& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_NO_FATAL_FAILURE(Play(test.play));
    selector->UpdateTiers(m_storage);
    if (test.enable) selector->SetEnabled(true);
    EXPECT_EQ(selector->GetSelectedTier(), -1) << "nothing chosen for the player";
    std::string seen;
    for (size_t i = 0; i < 3; ++i) {
      tndpokerlib::CTndPromoGameTierButtonCtrl* button = selector->GetButton(i);
      const bool drawn = button->GetRootObject() && button->GetRootObject()->IsVisible();
      EXPECT_EQ(drawn, button->IsShown()) << i;
      char mark = !drawn ? 'h' : button->IsEnabled() ? 'e' : 'd';
      if (button->IsCurrent()) mark = static_cast<char>(mark - 'a' + 'A');
      seen += mark;
    }
    EXPECT_EQ(seen, test.buttons);
    EXPECT_EQ(TextOf("gameRoundResultViewTierSelectorButton1Tokens"), test.tier1Tokens);
  }
  EXPECT_TRUE(selector->SelectTier(1, false, false));
  EXPECT_TRUE(selector->SelectTier(1, false, false)) << "the tier already chosen is chosen again";
}

struct SResultCase {
  const char* name;
  std::string play;
  const char* key;
  // The shown ones of: MainPrizeLayout, ConsolidationPrize, NoWinText, NoTokensText, NoWinTryAgainText,
  // NoWinButPrizeTryAgainText.
  const char* shown;
};

TEST_F(RagsToRichesControlsTest, TheResultShowsItsPrizeKindAndWhetherTokensAreLeft) {
  ASSERT_TRUE(m_view->Create(Shared("gameRoundResultView"), m_definitions));
  const char* const parts[] = {"MainPrizeLayout", "ConsolidationPrize", "NoWinText",
                               "NoTokensText",    "NoWinTryAgainText",  "NoWinButPrizeTryAgainText"};
  const SResultCase cases[] = {
      {"the main prize with no tokens left",
       R"("tier":0,"target":1,"newPosition":4,"reachedPosition":4,"availablePrize":"Main 100","ended":true,)"
       R"("tokensAvailable":[0,0,0])",
       "NoTokensMainWin", "MainPrizeLayout NoTokensText"},
      {"the main prize with tokens",
       R"("tier":0,"target":1,"newPosition":4,"reachedPosition":4,"availablePrize":"Main 100","ended":true,)"
       R"("tokensAvailable":[1,0,0])",
       "TokensMainWin", "MainPrizeLayout NoWinButPrizeTryAgainText"},
      {"a consolation prize",
       R"("tier":0,"target":0,"newPosition":0,"reachedPosition":2,"availablePrize":"10 EUR","ended":true,)"
       R"("tokensAvailable":[1,1,0])",
       "TokensConsolidationWin", "ConsolidationPrize NoWinButPrizeTryAgainText"},
      {"nothing, no tokens",
       R"("tier":0,"target":0,"newPosition":0,"reachedPosition":0,"ended":true,"tokensAvailable":[0,0,0])",
       "NoTokensNoWin", "NoWinText NoTokensText"},
      {"nothing, tokens left",
       R"("tier":0,"target":0,"newPosition":0,"reachedPosition":0,"ended":true,"tokensAvailable":[0,2,0])",
       "TokensNoWin", "NoWinText NoWinTryAgainText"},
  };
  for (const SResultCase& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_NO_FATAL_FAILURE(Play(test.play));
    m_view->ShowResult(&m_storage);
    EXPECT_TRUE(m_view->IsShown());
    EXPECT_FALSE(m_view->IsEntranceFinished());
    EXPECT_FALSE(Visible("gameRoundResultViewButtonExit")) << "no exit before the entrance ends";
    EXPECT_EQ(m_view->GetAnimationKey(), test.key);
    std::string shown;
    for (const char* part : parts) {
      if (!Visible(std::string("gameRoundResultView") + part)) continue;
      shown += (shown.empty() ? "" : " ") + std::string(part);
    }
    EXPECT_EQ(shown, test.shown);
    EXPECT_TRUE(m_view->Show(false));
  }
}

TEST_F(RagsToRichesControlsTest, TheResultsButtonsWorkOnlyOnceItsEntranceHasEnded) {
  ASSERT_TRUE(m_view->Create(Shared("gameRoundResultView"), m_definitions));
  ASSERT_NO_FATAL_FAILURE(
      Play(R"("tier":0,"target":0,"newPosition":0,"reachedPosition":2,"availablePrize":"10 EUR","ended":true,)"
           R"("tokensAvailable":[1,1,0])"));
  m_view->ShowResult(&m_storage);
  auto* plate = Named("gameRoundResultViewTierSelectorButton1Plate");
  EXPECT_EQ(m_view->OnMessage(plate, 514, {}), -1) << "a tier click during the entrance";
  EXPECT_EQ(m_view->GetTierSelector()->GetSelectedTier(), -1);
  EXPECT_EQ(m_view->OnMessage(Named("gameRoundResultViewTierSelectorAni"), libvint::VRM_LIBVINT_ANIMATION_COMPLETE, {}),
            0);
  EXPECT_TRUE(m_view->IsEntranceFinished());
  EXPECT_TRUE(Visible("gameRoundResultViewButtonExit"));
  EXPECT_EQ(m_view->OnMessage(plate, 514, {}), 0);
  EXPECT_EQ(m_view->GetTierSelector()->GetSelectedTier(), 1);

  // On a new stage the result shows again at its end, its buttons at once.
  m_view->SetOrientation(1);
  EXPECT_FALSE(Visible("gameRoundResultView"));
  m_view->Resize(1, m_stage.get());
  EXPECT_TRUE(Visible("gameRoundResultView"));
  EXPECT_TRUE(m_view->IsEntranceFinished());
  EXPECT_TRUE(Visible("gameRoundResultViewConsolidationPrize"));
}

TEST(RagsToRichesDelaysTest, DefinitionSecondsAreClampedBeforeTheyBecomeMilliseconds) {
  const struct {
    const char* value;
    int32_t ms;
  } cases[] = {{"1.5", 1000}, {"true", 1000},  {"\"7\"", 7000},       {"0", 0},
               {"-3", 0},     {"600", 600000}, {"2147483647", 600000}};
  for (const auto& test : cases) {
    const CTndVariant record = Json(std::string(R"({"v":)") + test.value + "}");
    EXPECT_EQ(CTndRagsToRichesPromotionGame::DelayMs(TndRecord::MemberPointer(record, "v"), 5), test.ms) << test.value;
  }
  EXPECT_EQ(CTndRagsToRichesPromotionGame::DelayMs(nullptr, 10000), 10000);
}

}  // namespace
}  // namespace tandu_ragstoriches
