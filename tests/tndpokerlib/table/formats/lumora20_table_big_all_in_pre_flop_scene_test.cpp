#include "tndpokerlib/table/formats/lumora20_table_big_all_in_pre_flop_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/sound.h"
#include "platform/sound_output.h"
#include "platform/sound_output_capture.h"
#include "tests/tndpokerlib/table/variants/lumora20_table_test_support.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/formats/special_format_views.h"
#include "tndpokerlib/table/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_chip_stack_pot.h"
#include "tndpokerlib/table/poker_table_data_player_state.h"

namespace tabletest {
namespace {

using tndpokerlib::CLumora20TableBigAllInPreFlopScene;

constexpr int32_t kGlows = 0;

// The fast cash table of the asset set with the real big all-in scene and
// fast cash seats (their factory entries as the start-up fills them), fed
// the hand of the double's fast cash all-in script (alice, bob and the hero
// all in before the flop); the window's frames run the scene's animations.
class Lumora20AllInSceneTest : public CFastCashTableTest {
 protected:
  void SetUp() override {
    // What the mixer writes, captured from the engine's start.
    platform::UseSoundOutputForTests(
        [store = m_capture] { return std::make_unique<platform::CCaptureSoundOutput>(store); });
    CFastCashTableTest::SetUp();
    if (HasFatalFailure()) return;
    // The poker sound set behind the process's container, as at start-up.
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin").c_str());
    section.SetKey("assetPath", AssetFile("media/").c_str());
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
    ASSERT_TRUE(m_sounds->Init(configuration));
    ASSERT_TRUE(
        PassUntil([&] { return Assets()->GetSound("lumoraAllInRoundFinished") != nullptr && !Assets()->IsLoading(); }));
    ASSERT_TRUE(
        tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, m_sounds));
    // The scene's animations, as the program's start-up registers them.
    libvint::RegisterKeyFrameAnimationCreators(*libvint::CBoss::GetInstance()->GetDisplayObjectsCreator());
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::TndRegisterSpecialFormatViews(factories);
    // The table keeps the scene it makes to itself: the test keeps a weak look at it.
    auto made = factories.fastCashBigAllInScene;
    factories.fastCashBigAllInScene = [this, made](tndpokerlib::CLumora20CashGameTableLibBase& table) {
      auto scene = std::dynamic_pointer_cast<CLumora20TableBigAllInPreFlopScene>(made(table));
      m_madeScene = scene;
      return scene;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  void TearDown() override {
    // The table goes with its window, before the engine.
    m_scene.reset();
    m_table.reset();
    m_sounds->Shutdown();
    CFastCashTableTest::TearDown();
    platform::UseSoundOutputForTests({});
  }
  // The hand lines of the double's fast cash all-in script from the first
  // of the tag `from` up to (without) the first of `until` ("" for the end),
  // at this table's instance.
  static std::vector<std::string> DoubleHand(const std::string& from, const std::string& until) {
    std::vector<std::string> bodies;
    bool started = false;
    for (const auto& line :
         tndpokerlib::testing::ReadTableScript("../../../tools/operatord/scripts/fast_cash_all_in.jsonl")) {
      if (line.body.empty() || line.from != "hand") continue;
      const auto tagged = [&](const std::string& tag) {
        return line.body.find("\"tags\":[\"" + tag + "\"]") != std::string::npos;
      };
      if (!until.empty() && tagged(until)) break;
      started = started || tagged(from);
      if (!started) continue;
      std::string body = line.body;
      for (size_t at = body.find("$instance"); at != std::string::npos; at = body.find("$instance")) {
        body.replace(at, 9, "cg000001");
      }
      bodies.push_back(body);
    }
    return bodies;
  }
  // Opens the table and plays the double's hand up to its all-in flop.
  void StartAllIn() {
    m_table = OpenFastCash();
    ASSERT_TRUE(m_table);
    const std::vector<std::string> preFlop = DoubleHand("init", "flop");
    ASSERT_EQ(preFlop.size(), 9u) << "init, blinds, deal and the three all-ins";
    Play(*m_table, preFlop);
    EXPECT_FALSE(m_table->IsAllInSceneRunning()) << "all in, but the flop has not come";
    Play(*m_table, DoubleHand("flop", "turn"));
    ASSERT_TRUE(PassUntil([&] { return m_table->IsAllInSceneRunning(); }));
    m_stage = m_table->GetAdditionalStage();
    m_scene = m_madeScene.lock();
    ASSERT_TRUE(m_scene);
  }
  libvint::CDisplayObject* Object(const std::string& name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name.c_str()));
  }
  bool Visible(const std::string& suffix) {
    Lock();
    libvint::CDisplayObject* object = Object("bigAllInPreFlopScene" + suffix);
    const bool visible = object != nullptr && object->IsVisible();
    Unlock();
    return visible;
  }
  void Lock() { m_stage->GetStageObject().Lock(); }
  void Unlock() { m_stage->GetStageObject().Unlock(); }
  libvint::IAnimation* GlowAnimation(int32_t list, int32_t seat) {
    libvint::CDisplayObject* child = m_scene->GetGlowChild(list, seat, 0);
    return child ? static_cast<libvint::IAnimation*>(child->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
  }
  // The highlights seen while waiting for the versus part, in order.
  std::vector<int32_t> HighlightsUntilVersus() {
    std::vector<int32_t> seen;
    PassUntil([&] {
      for (int32_t i = 0; i < 9; ++i) {
        if (Visible("PlayerQuickHighlightContainer" + std::to_string(i)) && (seen.empty() || seen.back() != i)) {
          seen.push_back(i);
        }
      }
      return Visible("AnimationDimHalfOut") && m_scene->GetGlowChild(kGlows, 0, 0) != nullptr &&
             Visible("PlayerGlowContainer0");
    });
    return seen;
  }

  // Where each sound's first samples start in the capture, in the order
  // asked, each after the one before; -1 from the first one not found.
  std::vector<int64_t> HeardInOrder(const std::vector<const char*>& ids) {
    const std::vector<int16_t> heard = m_capture->Samples();
    std::vector<int64_t> at;
    size_t from = 0;
    for (const char* id : ids) {
      const std::shared_ptr<libvint::CSound> sound = Assets()->GetSound(id);
      if (!sound || sound->GetSamples().size() < 200) return at;
      const auto begin = sound->GetSamples().begin();
      const auto found =
          std::search(heard.begin() + static_cast<std::ptrdiff_t>(from), heard.end(), begin, begin + 200);
      if (found == heard.end()) {
        at.push_back(-1);
        return at;
      }
      from = static_cast<size_t>(found - heard.begin()) + 200;
      at.push_back(static_cast<int64_t>(from - 200));
    }
    return at;
  }

  std::shared_ptr<platform::CCaptureSoundOutput::SStore> m_capture =
      std::make_shared<platform::CCaptureSoundOutput::SStore>();
  std::shared_ptr<tndpokerlib::CTndPokerSoundsManager> m_sounds =
      std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
  std::shared_ptr<CTestFastCashTable> m_table;
  libvint::IStage* m_stage = nullptr;
  std::shared_ptr<CLumora20TableBigAllInPreFlopScene> m_scene;
  std::weak_ptr<CLumora20TableBigAllInPreFlopScene> m_madeScene;
};

// The three players' seats highlighted one by one, then the versus part:
// half dim, the glows of the three, the hand on the copies (pot chips added
// to the pot copies, an unknown pot left out) while the table's own seats,
// pots and board are hidden; "finished" brings the glows to rest with the
// winner's variant at bob's seat, "tupdate" closes the dim and the table's
// views come back.
TEST_F(Lumora20AllInSceneTest, AThreePlayerAllInPlaysOnTheCopiesUntilTheTableUpdate) {
  StartAllIn();
  ASSERT_FALSE(HasFatalFailure());
  // The copies of the three players' seats (the hero's at the bottom, copy 0).
  const std::vector<int32_t> participants = m_scene->GetParticipants();
  ASSERT_EQ(participants.size(), 3u);
  EXPECT_EQ(participants[0], 0) << "the hero's copy";
  EXPECT_TRUE(std::is_sorted(participants.begin(), participants.end()));
  EXPECT_TRUE(m_scene->IsShown());
  const std::vector<int32_t> highlights = HighlightsUntilVersus();
  EXPECT_EQ(highlights, participants) << "one seat after the other";
  // Heard in the mixer, in order: the first seat's highlight, the two
  // others', the sign going up and the round's start (the sign coming down
  // sounds with the flop's deal, so its samples are never its own).
  const std::vector<const char*> steps = {"lumoraAllInHighlight1", "lumoraAllInHighlight2", "lumoraAllInHighlight2",
                                          "lumoraAllInVSSignUp", "lumoraAllInRoundBegins"};
  ASSERT_TRUE(PassUntil([&] { return HeardInOrder(steps).size() == steps.size() && HeardInOrder(steps).back() >= 0; }))
      << "heard in order: " << HeardInOrder(steps).size();
  for (int32_t seat : participants) {
    EXPECT_TRUE(Visible("PlayerGlowContainer" + std::to_string(seat))) << seat;
  }
  EXPECT_FALSE(Visible("PlayerGlowContainer1")) << "an empty seat's copy";
  EXPECT_FALSE(Visible("AnimationDimIn"));
  ASSERT_TRUE(PassUntil([&] { return !Visible("AnimationLogoOut"); })) << "the logo goes";

  // The table's own views give way to the copies.
  libvint::IStage* game = m_table->GetGameStage();
  game->GetStageObject().Lock();
  auto* totalLabel = dynamic_cast<libvint::CDisplayObject*>(m_table->GetTotalPotLabel());
  const bool totalHidden = totalLabel == nullptr || !totalLabel->IsVisible();
  std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> live0;
  ASSERT_TRUE(m_table->GetPlayerContainer(0, live0));
  const bool liveHidden = !live0->IsShown();
  game->GetStageObject().Unlock();
  EXPECT_TRUE(totalHidden) << "the total pot";
  EXPECT_TRUE(liveHidden) << "the participant's real seat";

  const std::vector<std::shared_ptr<tndpokerlib::ITndPokerTableChipStackPot>> pots = m_table->GetPotCopies();
  ASSERT_FALSE(pots.empty());
  Lock();
  const int64_t before = pots[0]->GetAmount();
  Unlock();
  CTndVariant chips;
  chips.SetKey("potIndex", 0);
  chips.SetKey("addedValue", 500);
  CTndVariant unknown;
  unknown.SetKey("potIndex", 7);
  unknown.SetKey("addedValue", 500);
  Lock();
  auto* root = Object("bigAllInPreFlopScene");
  root->PostMessage(109214, unknown);
  root->PostMessage(109214, chips);
  Unlock();
  Settle(*m_table);
  ASSERT_TRUE(PassUntil([&] {
    Lock();
    const int64_t now = pots[0]->GetAmount();
    Unlock();
    return now != before;
  })) << "the chips reach the pot copy";

  // The board copy deals the flop, then the turn and the river come.
  ASSERT_TRUE(PassUntil([&] { return m_table->GetCardsCopy() && m_table->GetCardsCopy()->IsFlopDealt(); }));
  Play(*m_table, DoubleHand("turn", "finished"));
  ASSERT_TRUE(PassUntil([&] { return m_table->GetCardsCopy()->IsRiverDealt(); })) << "dealt on the copy";
  Play(*m_table, DoubleHand("finished", "tupdate"));
  // Bob (server seat 1) won the pot.
  int32_t bob = -1;
  for (int32_t index : participants) {
    std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> copy;
    if (!m_table->GetSeatCopy(index, copy) || copy->GetSeatIndex() < 0) continue;
    auto* player = m_table->GetDataTableState()->GetPlayerState(static_cast<uint32_t>(copy->GetSeatIndex()));
    if (player != nullptr && player->GetPlayerIndex() == 1) bob = index;
  }
  ASSERT_GE(bob, 0);
  const std::string bobsWinner = "PlayerWinnerGlowStoppingContainer" + std::to_string(bob);
  ASSERT_TRUE(PassUntil([&] { return Visible(bobsWinner); })) << "bob's glow ends in the winner's variant";
  EXPECT_FALSE(Visible("PlayerWinnerGlowStoppingContainer0")) << "the hero won nothing";
  Play(*m_table, DoubleHand("tupdate", ""));
  EXPECT_FALSE(m_table->IsAllInSceneRunning());
  ASSERT_TRUE(PassUntil([&] { return !m_scene->IsShown(); })) << "the dim closes and the scene hides";
  game->GetStageObject().Lock();
  const bool totalBack = totalLabel == nullptr || totalLabel->IsVisible();
  const bool liveBack = live0->IsShown();
  game->GetStageObject().Unlock();
  EXPECT_TRUE(totalBack);
  EXPECT_TRUE(liveBack) << "the real seat back";
  EXPECT_TRUE(m_scene->GetParticipants().empty());
  ASSERT_TRUE(PassUntil([&] { return HeardInOrder({"lumoraAllInRoundFinished"}).front() >= 0; }))
      << "the round's end heard as the scene hides";
}

// A layout change in the middle of the versus part suspends every
// animation with its frame and the return resumes each from there.
TEST_F(Lumora20AllInSceneTest, ARotationMidVersusContinuesEveryAnimationFromItsFrame) {
  StartAllIn();
  ASSERT_FALSE(HasFatalFailure());
  HighlightsUntilVersus();
  ASSERT_TRUE(PassUntil([&] {
    Lock();
    libvint::IAnimation* glow = GlowAnimation(kGlows, m_scene->GetParticipants().back());
    const bool moving = glow != nullptr && glow->IsPlaying() && glow->GetCurrentFrame() > 50;
    Unlock();
    return moving;
  }));
  // The table's layout change comes on its message thread under its module
  // mutex, which it takes before any stage lock.
  std::unique_lock module(m_table->GetModuleMutex());
  Lock();
  const int32_t last = m_scene->GetParticipants().back();
  libvint::IAnimation* glow = GlowAnimation(kGlows, last);
  m_scene->SetOrientation(2);
  const int32_t frame = glow->GetCurrentFrame();
  const bool stopped = !glow->IsPlaying() && !Object("bigAllInPreFlopScene")->IsVisible();
  m_scene->Resize(2, m_stage);
  const int32_t resumed = glow->GetCurrentFrame();
  const bool playing = glow->IsPlaying() && m_scene->GetGlowChild(kGlows, last, 0)->IsVisible();
  const bool rootBack = Object("bigAllInPreFlopScene")->IsVisible();
  Unlock();
  module.unlock();
  EXPECT_TRUE(stopped) << "suspended and hidden";
  EXPECT_EQ(frame, 0) << "rewound while suspended";
  EXPECT_GT(resumed, 50) << "back at its saved frame";
  EXPECT_TRUE(playing);
  EXPECT_TRUE(rootBack);
  EXPECT_TRUE(Visible("AnimationDimHalfOut")) << "the half dim too";
  EXPECT_EQ(m_scene->GetParticipants().size(), 3u) << "the same participants";
  // The sequence goes on: the glows still come to rest at the hand's end.
  Play(*m_table, DoubleHand("turn", ""));
  ASSERT_TRUE(PassUntil([&] { return !m_scene->IsShown(); }));
}

}  // namespace
}  // namespace tabletest
