#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "libvint/animation/animation_creators.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/boss.h"
#include "libvint/core/window.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/tournament/mtt_table_frames.h"
#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/table/formats/view_random_seed.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_animation_scene.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_popup.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_scenario.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"

namespace tndpokerlib {
namespace {

using tabletest::CTestMttTable;

constexpr uint32_t kSeed = 1234;
constexpr const char* kScene = "mttJpPkoEliminationAnimation";

// Two eliminations that alice wins: the first takes her to level 2, the
// second to level 3 with a new avatar; four drawn amounts each.
constexpr const char* kTwoEliminations =
    R"([{"winners": [{"alias": "alice", "mpko": {"level": 2, "min": 1000, "avg": 1500, "max": 2500}}],
         "loser": {"alias": "bob", "level": 2}, "value": 1500, "draw": [900, 1500, 2400, 3100]},
        {"winners": [{"alias": "alice", "mpko": {"level": 3, "min": 2000, "avg": 3000, "max": 5000}, "avatar": 7}],
         "loser": {"alias": "carol", "level": 3}, "value": 3000, "draw": [1800, 3000, 4700, 5200]}])";
constexpr const char* kOneElimination =
    R"([{"winners": [{"alias": "erin", "mpko": {"level": 4, "min": 4000, "avg": 7000, "max": 10000}}],
         "loser": {"alias": "dave", "level": 1}, "value": 1200, "draw": [800, 1200, 2000, 2600]}])";

std::string Reveal(const std::string& eliminations) {
  return R"({"tags": ["bountyreveal", "x"], "payLoad": {"instance": "cg000001", "tid": 4711, "eliminations": )" +
         eliminations + "}}";
}

// A tournament table of a jackpot knockout tournament with the real
// elimination scenario, its scene and popup from the asset set, on the
// test's clocks.
class MttJpPkoEliminationTableTest : public tabletest::CMttTableDrawnTest {
 protected:
  void SetUp() override {
    tabletest::CMttTableDrawnTest::SetUp();
    if (HasFatalFailure()) return;
    const std::filesystem::path target = std::filesystem::path(m_app.Path()) / "assets" / "table" / "mttjppko";
    std::filesystem::create_directories(target);
    for (const auto& entry : std::filesystem::directory_iterator(AssetFile("table/mttjppko"))) {
      std::filesystem::copy_file(entry.path(), target / entry.path().filename());
    }
    // The scene's tween animations, as the client's start-up registers them.
    libvint::CDisplayObjectsCreator& creator = *libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
    libvint::RegisterAnimationCreators(creator);
    libvint::RegisterKeyFrameAnimationCreators(creator);
    STndTableControlFactories factories = TndGetTableControlFactories();
    factories.eliminationScene = [this](ITndPokerTable& table) {
      auto scenario = std::make_shared<CMttJpPkoEliminationScenario>(&table);
      m_scenario = scenario;
      return scenario;
    };
    TndSetTableControlFactories(factories);
    TndSetViewRandomSeedForTests(kSeed);
  }
  void TearDown() override {
    TndSetViewRandomSeedForTests(std::nullopt);
    tabletest::CMttTableDrawnTest::TearDown();
  }

  std::shared_ptr<CTestMttTable> OpenKnockoutTable() {
    Tournament(R"("tournamentTags": ["jppko"])");
    auto table = OpenMttTable([](ITndPokerTable::CPokerTableParameters& p) { p.mysteryProgressive = true; });
    if (table) DriveClock();
    return table;
  }
  std::shared_ptr<CMttJpPkoEliminationScenario> Scenario() { return m_scenario.lock(); }
  libvint::CDisplayObject* SceneObject(const std::string& suffix) {
    auto scenario = Scenario();
    auto root = scenario ? std::dynamic_pointer_cast<libvint::CDisplayObject>(scenario->GetRootObject()) : nullptr;
    if (!root) return nullptr;
    return dynamic_cast<libvint::CDisplayObject*>(root->GetStage()->FindObjectByName(kScene + suffix));
  }
  libvint::IAnimation* SceneAnimation(const std::string& suffix) {
    libvint::CDisplayObject* object = SceneObject(suffix);
    return object ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
  }
  // A Spine animation takes its new position at its next advance, whatever
  // the time that advance brings: one short frame lets it take it.
  void Started(CTestMttTable& table) { PlayAndDraw(table, 1); }
  void ClickScenario(CTestMttTable& table) {
    auto scenario = Scenario();
    ASSERT_TRUE(scenario);
    m_window->PostMessage(scenario->GetRootObject(), 514, CTndVariant());
    SettleMtt(table);
  }
  bool WaitFor(CTestMttTable& table, uint32_t id, size_t count) {
    return PassUntil([&] { return table.Count(id) >= count; });
  }

  // The tables opened next read the asset set's tournament definition
  // without the record of that name.
  void WithoutRecord(const char* name) {
    CTndObject loaded;
    tnddefparser::CTndDefinitionParser2 parser{TTndString<char>(tabletest::kMttDefinition)};
    ASSERT_TRUE(parser.LoadBinary(loaded));
    std::vector<uint8_t> bytes = {0x02, 0x01};
    const auto append = [&bytes](uint32_t value) {
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
    };
    const auto& entries = loaded.GetEntries();
    append(static_cast<uint32_t>(entries.size() - (entries.count(name) ? 1 : 0)));
    for (const auto& [key, value] : entries) {
      if (key == name) continue;
      append(static_cast<uint32_t>(key.size()));
      bytes.insert(bytes.end(), key.begin(), key.end());
      value->WriteBinary(bytes);
    }
    m_mttDefinition = m_app.WriteFile("assets/table/mttWithout.rdf.bin", std::string(bytes.begin(), bytes.end()));
  }

  std::weak_ptr<CMttJpPkoEliminationScenario> m_scenario;
};

TEST_F(MttJpPkoEliminationTableTest, TwoEliminationsOfOneWinnerPlayInTurnAndHandOverOnlyTheLevelThreeRecord) {
  const auto table = OpenKnockoutTable();
  ASSERT_TRUE(table);
  FromTable(*table, Reveal(kTwoEliminations));
  ASSERT_EQ(table->Count(VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION), 1u);
  ASSERT_TRUE(Scenario()) << "made on the first 109429";
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED, 1));
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SHOW_NEXT), 1u);
  EXPECT_TRUE(Scenario()->IsShown());
  EXPECT_EQ(Scenario()->GetQueuedCount(), 2u);

  // The won amount's keys are the seeded draws of the first record.
  libvint::CDisplayObject* amount = SceneObject("AnimationWinAmount");
  ASSERT_NE(amount, nullptr);
  auto* keys = static_cast<libvint::ITweenAnimation*>(amount->QueryKind(libvint::kQueryKindTweenAnimation));
  ASSERT_NE(keys, nullptr);
  CTndVariant played;
  {
    const std::lock_guard lock(table->GetModuleMutex());
    ASSERT_TRUE(keys->GetTweens(played));
  }
  CMttJpPkoEliminationAnimationScene::SWinAmountPlan plan;
  plan.draws = {900, 1500, 2400, 3100};
  plan.frameDurations = {100.0f, 200.0f};
  plan.value = 1500;
  plan.eliminatedTextDuration = 8500;
  std::mt19937 random(kSeed);
  const CTndVariant expected = CMttJpPkoEliminationAnimationScene::BuildWinAmountKeys(
      plan, random, [](int64_t value) { return TndGetCurrencyFormatter()->FormatAmount(value, 1); });
  EXPECT_EQ(JsonOf(played), JsonOf(expected));
  auto* text = dynamic_cast<libvint::CTextField*>(SceneObject("TextElimination"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text->GetText().c_str()),
            "alice knocked out bob and won a bounty of " +
                std::string(TndGetCurrencyFormatter()->FormatAmount(1500, 1).c_str()));
  auto* spine = dynamic_cast<CSpineAnimation*>(SceneObject("Spine"));
  ASSERT_NE(spine, nullptr);
  EXPECT_NEAR(spine->GetDuration(), 10200, 1) << "the loser's level 2 picks the second animation";

  // The level-change moment of the first elimination changes nothing yet.
  Started(*table);
  PlayAndDraw(*table, 7600);
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_LEVELS_CHANGE, 1));
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE), 0u);
  PlayAndDraw(*table, 2700);
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED, 2));
  Started(*table);
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_CLOSED), 1u);
  EXPECT_NEAR(spine->GetDuration(), 10300, 1) << "the second loser's level 3";

  PlayAndDraw(*table, 7600);
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE, 1));
  const std::vector<CTndVariant> done = table->Payloads(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(JsonOf(done[0]),
            R"({"v":[{"alias":"alice","avatar":7,"mpko":{"avg":3000,"level":3,"max":5000,"min":2000}}]})");
  PlayAndDraw(*table, 3000);
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_CLOSED, 2));
  EXPECT_FALSE(Scenario()->IsRunning());
  EXPECT_FALSE(Scenario()->IsShown());
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE), 1u);
}

// A click before the skip position moves every animation there and lets
// the delay call go on from it; a click after it closes the scene.
TEST_F(MttJpPkoEliminationTableTest, ClicksBeforeAndAfterTheSkipPosition) {
  const auto table = OpenKnockoutTable();
  ASSERT_TRUE(table);
  FromTable(*table, Reveal(kOneElimination));
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED, 1));
  PlayAndDraw(*table, 1000);
  ClickScenario(*table);
  libvint::IAnimation* delay = SceneAnimation("AniLevelUpDelayCall");
  libvint::IAnimation* main = SceneAnimation("Spine");
  ASSERT_NE(delay, nullptr);
  ASSERT_NE(main, nullptr);
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_GE(main->GetCurrentFrame(), 7000);
    EXPECT_TRUE(delay->IsPlaying()) << "the delay call goes on from the skip position";
    EXPECT_GE(delay->GetCurrentFrame(), 7000);
  }
  EXPECT_TRUE(Scenario()->IsShown());
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_LEVELS_CHANGE), 0u);
  PlayAndDraw(*table, 600);
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_LEVELS_CHANGE, 1));
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE, 1)) << "the only elimination";
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_CLOSED), 0u);
  ClickScenario(*table);
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_CLOSED, 1));
  EXPECT_FALSE(Scenario()->IsRunning());
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_LEVELS_CHANGE), 1u) << "no second level-change moment";
}

// A reveal during a sequence joins its queue: the winners are handed over
// at the level-change moment of what is then the last elimination.
TEST_F(MttJpPkoEliminationTableTest, ASecondRevealExtendsTheRunningSequence) {
  const auto table = OpenKnockoutTable();
  ASSERT_TRUE(table);
  FromTable(*table, Reveal(kOneElimination));
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED, 1));
  PlayAndDraw(*table, 2000);
  FromTable(*table, Reveal(kTwoEliminations));
  EXPECT_EQ(Scenario()->GetQueuedCount(), 3u);
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED), 1u) << "the scene on screen goes on";
  PlayAndDraw(*table, 6000);
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_LEVELS_CHANGE, 1));
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE), 0u);
  for (size_t scene = 2; scene <= 3; ++scene) {
    PlayAndDraw(*table, 4500);
    ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED, scene));
    Started(*table);
    ClickScenario(*table);
    Started(*table);
  }
  PlayAndDraw(*table, 1000);
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE, 1));
  const std::vector<CTndVariant> done = table->Payloads(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE);
  ASSERT_EQ(done.size(), 1u);
  const std::string winners = JsonOf(done[0]);
  EXPECT_NE(winners.find(R"("alias":"alice")"), std::string::npos) << winners;
  EXPECT_NE(winners.find(R"("alias":"erin")"), std::string::npos) << winners;
  EXPECT_EQ(winners.find(R"("level":2)"), std::string::npos) << winners;
}

// 110367 opens the popup beside the scene; it closes after its 3 s, and
// after a layout change two seconds in, one second later.
TEST_F(MttJpPkoEliminationTableTest, ThePopupClosesAfterItsTimeAlsoAcrossALayoutChange) {
  const CTndVariant record = tndpokerlib::testing::ParseJson(
      R"({"winners": [{"alias": "alice"}, {"alias": "erin"}], "loser": {"alias": "bob"}, "value": 500})");
  for (const bool relayout : {false, true}) {
    SCOPED_TRACE(relayout ? "layout change at 2 s" : "no layout change");
    const auto table = OpenKnockoutTable();
    ASSERT_TRUE(table);
    FromTable(*table, Reveal(kOneElimination));
    ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED, 1));
    m_window->PostMessage(Scenario()->GetRootObject(), VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SHOW_POPUP, record);
    ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_OPENED, 1));
    CMttJpPkoEliminationPopup* popup = Scenario()->GetPopup();
    ASSERT_NE(popup, nullptr);
    auto* text = dynamic_cast<libvint::CTextField*>(
        Scenario()->GetRootObject()->GetStage()->FindObjectByName("mttJpPkoEliminationPopupTextElimination"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->GetText().c_str()),
              "alice, erin knocked out bob and won a bounty of " +
                  std::string(TndGetCurrencyFormatter()->FormatAmount(500, 1).c_str()));
    PlayAndDraw(*table, 2000);
    m_wall += 2;
    if (relayout) {
      const std::lock_guard lock(table->GetModuleMutex());
      libvint::IStage* stage = Scenario()->GetRootObject()->GetStage();
      Scenario()->SetOrientation(2);
      Scenario()->Resize(2, stage);
    }
    PlayAndDraw(*table, 800);
    EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_CLOSED), 0u);
    EXPECT_TRUE(popup->IsShown());
    PlayAndDraw(*table, 300);
    ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_CLOSED, 1));
    EXPECT_FALSE(popup->IsShown());
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  }
}

// Without the scene's configuration no scene can play and no level-change
// moment comes: every elimination passes at once, and the winners still
// reach their seats when the last one passes.
TEST_F(MttJpPkoEliminationTableTest, WithoutASceneTheWinnersStillReachTheSeats) {
  WithoutRecord(CMttJpPkoEliminationAnimationScene::kConfigurationId);
  const auto table = OpenKnockoutTable();
  ASSERT_TRUE(table);
  FromTable(*table, Reveal(kTwoEliminations));
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE, 1));
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SHOW_NEXT), 2u);
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED), 0u);
  EXPECT_EQ(JsonOf(table->Payloads(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE)[0]),
            R"({"v":[{"alias":"alice","avatar":7,"mpko":{"avg":3000,"level":3,"max":5000,"min":2000}}]})");
  ASSERT_TRUE(PassUntil([&] { return !Scenario()->IsRunning(); }));
  EXPECT_EQ(Scenario()->GetAnimationScene(), nullptr);
}

}  // namespace

namespace {

// Six players seated, alice at server seat 0; her bounty at level 1.
constexpr const char* kSeatedPlayers =
    R"({"tags":["init"],"payLoad":{"instance":"cg000001","hid":9401,"tid":4711,"p":["cg000001",2,0],
        "c":["alice|bob|hero|carol|dave|erin",[1,1,1,1,1,1],[10000,10000,4800,9000,7000,6000],[0,0,0,0,0,0],[],
        "","","",0,1,0,0,0,0,[501,502,503,504,505,506],100,[0,0,0,0,0,0],50]}})";
constexpr const char* kLevelOneBounties =
    R"({"tags": ["bounties", "update"], "payLoad": {"instance": "cg000001", "mpko": [
        {"level": 1, "min": 150, "avg": 750, "max": 1000}, {"level": 2, "min": 1000, "avg": 1500},
        {"level": 1, "min": 500, "avg": 750}, {"level": 3, "min": 2000, "avg": 3000},
        {"level": 2, "min": 1000, "avg": 1500}, {"level": 4, "min": 4000, "avg": 6000}]}})";
// The definition's badge backgrounds of levels 1 and 3 ("colorBackgroundLevels").
constexpr uint32_t kLevelOneBadge = 0xFF2E7D32u;
constexpr uint32_t kLevelThreeBadge = 0xFF6A1B9Au;

// The elimination chain with the tournament seats the start-up registers:
// the scenario's 110370 reaches the winner's own seat.
class MttJpPkoEliminationSeatsTest : public MttJpPkoEliminationTableTest {
 protected:
  static void SetUpTestSuite() { tabletest::RegisterTablePrograms(); }
  void SetUp() override {
    CMttTablePlayerContainer::ResetSharedTablesForTests();
    CMttTablePlayerContainer::ResetJpPkoPathsForTests();
    m_savedSeats = TndGetSeatChildFactories();
    MttJpPkoEliminationTableTest::SetUp();
    if (HasFatalFailure()) return;
    // The badges' pictures and the seats' level animations.
    const std::filesystem::path target = std::filesystem::path(m_app.Path()) / "assets" / "table" / "mtt";
    std::filesystem::create_directories(target);
    for (const auto& entry : std::filesystem::directory_iterator(AssetFile("table/mtt"))) {
      std::filesystem::copy_file(entry.path(), target / entry.path().filename());
    }
    // The avatars' pictures.
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin").c_str());
    section.SetKey("assetPath", AssetFile("media/").c_str());
    CTndVariant configuration;
    configuration.SetKey(CTndPokerTextureServices::kConfigSection, section);
    ASSERT_TRUE(m_textures->Init(configuration));
    ASSERT_TRUE(m_container->RegisterService(kTndPokerTextureServicesGuid, m_textures));
    STndTableControlFactories factories = TndGetTableControlFactories();
    STndTableControlFactories views;
    TndRegisterTournamentTableViews(views);
    factories.mttPlayerContainer = views.mttPlayerContainer;
    TndSetTableControlFactories(factories);
  }
  void TearDown() override {
    MttJpPkoEliminationTableTest::TearDown();
    m_textures->Shutdown();
    TndSetSeatChildFactories(m_savedSeats);
  }
  std::shared_ptr<CMttTablePlayerContainer> SeatOf(CTestMttTable& table, int32_t serverSeat) {
    for (int32_t i = 0; i < 9; ++i) {
      std::shared_ptr<ITndPokerTablePlayerContainer> view;
      if (!table.GetPlayerContainer(i, view)) continue;
      auto seat = std::dynamic_pointer_cast<CMttTablePlayerContainer>(view);
      if (seat && seat->GetPlayerIndex() == serverSeat) return seat;
    }
    return nullptr;
  }
  // A frame drawn after everything so far, read back from the window.
  platform::gpu::SRgbaImage Picture(CTestMttTable& table) {
    m_frames->Want();
    EXPECT_TRUE(PassUntilDrawn([&] { return m_frames->Taken(); }));
    SettleMtt(table);
    return m_frames->Picture();
  }
  static uint32_t BadgeColour(CMttTablePlayerContainer& seat) {
    const std::shared_ptr<libvint::CDisplayObject> badge = seat.GetJpPkoBountyContainer();
    auto* background = badge ? dynamic_cast<libvint::CDisplayObject*>(badge->GetChildAt(0).get()) : nullptr;
    return background ? background->GetColor() : 0;
  }

  STndSeatChildFactories m_savedSeats;
  std::shared_ptr<CTndPokerTextureServices> m_textures = std::make_shared<CTndPokerTextureServices>();
};

// Two eliminations won by alice (levels 2, then 3 with avatar 7): only the
// level-change moment of the last one hands her record to the seats; her
// seat then plays its level-1 level-down and level-3 level-up over the
// avatar with the badge hidden, and once both end shows the level-3 badge
// and asks for avatar 7. The other seats stay as they were.
TEST_F(MttJpPkoEliminationSeatsTest, TheWinnersSeatPlaysItsLevelChangeThenShowsItsNewBadgeAndAvatar) {
  const auto table = OpenKnockoutTable();
  ASSERT_TRUE(table);
  Deliver(*table, {{tndpokerlib::testing::kHandJid, kSeatedPlayers}});
  FromTable(*table, kLevelOneBounties);
  const auto alice = SeatOf(*table, 0);
  const auto bob = SeatOf(*table, 1);
  ASSERT_TRUE(alice && bob);
  ASSERT_EQ(alice->GetJpPkoLevel(), 1);
  EXPECT_EQ(BadgeColour(*alice), kLevelOneBadge);
  CSpineAnimation* down = alice->GetLevelDownAnimation();
  CSpineAnimation* up = alice->GetLevelUpAnimation();
  ASSERT_TRUE(down && up);

  FromTable(*table, Reveal(kTwoEliminations));
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED, 1));
  Started(*table);
  PlayAndDraw(*table, 7600);
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_LEVELS_CHANGE, 1));
  EXPECT_EQ(alice->GetJpPkoLevel(), 1) << "the first elimination's moment hands nothing over";
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_FALSE(up->IsPlaying());
  }
  PlayAndDraw(*table, 2700);
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED, 2));
  Started(*table);
  // The second moment comes 7600 ms into its scene; stop just after it.
  PlayAndDraw(*table, 7500);
  for (int step = 0; step < 10 && table->Count(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE) == 0; ++step) {
    PlayAndDraw(*table, 20);
  }
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE, 1));
  SettleMtt(*table);
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_EQ(alice->GetJpPkoLevel(), 3);
    EXPECT_TRUE(up->IsVisible()) << "the level-up over the avatar";
    EXPECT_TRUE(down->IsVisible()) << "the level-down over the avatar";
    EXPECT_TRUE(down->HasAnimation("jppkoLevelDown1"));
    EXPECT_TRUE(up->HasAnimation("jppkoLevelUp3"));
    EXPECT_TRUE(alice->GetParts()->eliminatedGroup->IsVisible());
    EXPECT_FALSE(alice->GetJpPkoBountyContainer()->IsVisible()) << "hidden during the change";
    EXPECT_EQ(BadgeColour(*alice), kLevelOneBadge) << "not yet";
    EXPECT_EQ(bob->GetJpPkoLevel(), 2) << "not a winner";
    EXPECT_TRUE(bob->GetJpPkoBountyContainer()->IsVisible());
  }
  // Both level animations (under a second) end.
  for (int step = 0; step < 20; ++step) {
    PlayAndDraw(*table, 100);
    const std::lock_guard lock(table->GetModuleMutex());
    if (!up->IsVisible() && !down->IsVisible()) break;
  }
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_FALSE(up->IsVisible());
    EXPECT_FALSE(down->IsVisible());
  }
  // Once the scene has closed, the table window shows the new badge.
  PlayAndDraw(*table, 3000);
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_CLOSED, 2));
  const platform::gpu::SRgbaImage picture = Picture(*table);
  tabletest::KeepTablePicture(picture, "mtt_jp_pko_winner_seat_level_three.png");
  const libvint::SRect badge = InWindow(*alice->GetJpPkoBountyContainer());
  EXPECT_TRUE(tabletest::HasColourIn(picture, badge.left, badge.top, badge.right, badge.bottom, 0x6A, 0x1B, 0x9A, 8))
      << "the level-3 badge drawn";
  EXPECT_FALSE(tabletest::HasColourIn(picture, badge.left, badge.top, badge.right, badge.bottom, 0x2E, 0x7D, 0x32, 8))
      << "not the level-1 one";
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_FALSE(alice->GetParts()->eliminatedGroup->IsVisible());
  EXPECT_TRUE(alice->GetJpPkoBountyContainer()->IsVisible());
  EXPECT_EQ(BadgeColour(*alice), kLevelThreeBadge) << "the new level's badge";
  EXPECT_EQ(alice->GetPendingAvatarId(), 7);
  EXPECT_TRUE(alice->GetAvatar()->GetAvatarId() == 7u || alice->GetAvatar()->GetPendingId() == 7u)
      << "the new avatar asked for: " << alice->GetAvatar()->GetAvatarId() << " " << alice->GetAvatar()->GetPendingId();
}

}  // namespace

namespace {

// The scene at a knockout table in its window, with the client's font: at
// 2.1 s the elimination text is drawn in white over the violet burst of the
// scene's Spine plate (tools/tableart), and the won amount's tween has
// written a drawn amount into its text; at 7.1 s the real amount is drawn.
TEST_F(MttJpPkoEliminationSeatsTest, TheSceneDrawsItsTextsOverItsSpineBurst) {
  CTndVariant font;
  font.SetKey("id", "DejaVuSans");
  font.SetKey("file", AssetFile("fonts/DejaVuSans.ttf").c_str());
  CTndVariant fonts;
  fonts.SetType(CTndVariant::TYPE_VECTOR);
  fonts.PushBack(font);
  CTndVariant lists;
  lists.SetKey("fonts", fonts);
  const auto table = OpenKnockoutTable();
  ASSERT_TRUE(table);
  // One request loads at a time: the table's own comes first.
  ASSERT_TRUE(PassUntil([&] { return !Assets()->IsLoading(); }));
  int64_t request = 0;
  ASSERT_EQ(Assets()->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
  ASSERT_TRUE(Assets()->QueueAssetLists(request, lists));
  ASSERT_TRUE(Assets()->StartLoading());
  ASSERT_TRUE(PassUntil([&] { return Assets()->GetFont("DejaVuSans") != nullptr && !Assets()->IsLoading(); }));
  Deliver(*table, {{tndpokerlib::testing::kHandJid, kSeatedPlayers}});
  FromTable(*table, Reveal(kOneElimination));
  ASSERT_TRUE(WaitFor(*table, VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED, 1));
  Started(*table);
  PlayAndDraw(*table, 2100);
  const platform::gpu::SRgbaImage picture = Picture(*table);
  tabletest::KeepTablePicture(picture, "mtt_jp_pko_elimination_scene_texts.png");
  const auto whites = [](const platform::gpu::SRgbaImage& frame, const libvint::SRect& box) {
    return tabletest::CountPixelsIn(
        frame, box, [](const SPixel& pixel) { return pixel.r > 200 && pixel.g > 170 && pixel.b > 200; });
  };
  libvint::CDisplayObject* text = SceneObject("TextElimination");
  libvint::CDisplayObject* spine = SceneObject("Spine");
  ASSERT_TRUE(text && spine);
  libvint::SRect textBox{};
  libvint::SRect spineBox{};
  {
    const std::lock_guard lock(table->GetModuleMutex());
    textBox = InWindow(*text);
    spineBox = InWindow(*spine);
  }
  EXPECT_GT(whites(picture, textBox), 40) << "\"erin knocked out dave ...\" drawn";
  EXPECT_TRUE(
      tabletest::HasColourIn(picture, spineBox.left, spineBox.top, spineBox.right, spineBox.bottom, 96, 36, 156, 24))
      << "the burst's violet plate";

  // The won amount counts up through the drawn amounts from 2 s and shows
  // the real one from 7 s, in the level-1 colour (light violet).
  const auto amountText = [](int64_t amount) {
    return std::string(TndGetCurrencyFormatter()->FormatAmount(amount, 1).c_str());
  };
  const auto wonAmount = [&](libvint::SRect& box) {
    auto* field = dynamic_cast<libvint::CTextField*>(SceneObject("TextWinAmount"));
    if (field == nullptr) return std::string("(no field)");
    const std::lock_guard lock(table->GetModuleMutex());
    box = InWindow(*field);
    return std::string(field->GetText().c_str());
  };
  libvint::SRect amountBox{};
  const std::string drawn = wonAmount(amountBox);
  EXPECT_TRUE(drawn == amountText(800) || drawn == amountText(1200) || drawn == amountText(2000) ||
              drawn == amountText(2600))
      << "a drawn amount at 2.1 s: \"" << drawn << "\"";
  EXPECT_GT(whites(picture, amountBox), 40) << "the drawn amount drawn";
  PlayAndDraw(*table, 5000);
  const platform::gpu::SRgbaImage later = Picture(*table);
  tabletest::KeepTablePicture(later, "mtt_jp_pko_elimination_scene_won_amount.png");
  EXPECT_EQ(wonAmount(amountBox), amountText(1200)) << "the won amount at 7.1 s";
  EXPECT_GT(whites(later, amountBox), 40) << "the won amount drawn";
}

}  // namespace
}  // namespace tndpokerlib
