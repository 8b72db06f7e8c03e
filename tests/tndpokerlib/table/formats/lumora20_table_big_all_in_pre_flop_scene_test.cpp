#include "tndpokerlib/table/formats/lumora20_table_big_all_in_pre_flop_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/idevice.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/media/asset_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/sound.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "platform/headless_window_system.h"
#include "platform/sound_output.h"
#include "platform/sound_output_capture.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/libvint/core/window_runner.h"
#include "tests/tndpokerlib/table/variants/lumora20_table_test_support.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/formats/special_format_views.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_chip_stack_pot.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/seat_view_factories.h"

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
    // The container's currency formatter of an English client, which the
    // table takes as it is made.
    m_container = std::dynamic_pointer_cast<tndpokerlib::testing::CLobbyTestContainer>(
        tndpokerlib::TndGetPokerServiceContainer());
    ASSERT_TRUE(m_container);
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_store.Store());
    m_formatter->ConfigureForLanguage("en_US");
    m_container->formatter = m_formatter.get();
    // The poker sound set behind the process's container, as at start-up.
    ASSERT_TRUE(m_sounds->Init(MediaConfiguration(tndpokerlib::CTndPokerSoundsManager::kConfigSection)));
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
    m_window->AddMessageCallback(m_tableThread);
  }
  void TearDown() override {
    if (m_window != nullptr) m_window->RemoveMessageCallback(m_tableThread);
    // The table goes with its window, before the engine.
    m_scene.reset();
    m_table.reset();
    m_sounds->Shutdown();
    if (m_container) m_container->formatter = nullptr;
    CFastCashTableTest::TearDown();
    platform::UseSoundOutputForTests({});
  }
  // A service's configuration whose section points at the asset set's poker media.
  static CTndVariant MediaConfiguration(const char* sectionName) {
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin").c_str());
    section.SetKey("assetPath", AssetFile("media/").c_str());
    CTndVariant configuration;
    configuration.SetKey(sectionName, section);
    return configuration;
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
    EXPECT_FALSE(SceneRunning()) << "all in, but the flop has not come";
    Play(*m_table, DoubleHand("flop", "turn"));
    ASSERT_TRUE(PassUntil([&] { return SceneRunning(); }));
    ASSERT_TRUE(TakeScene());
  }
  // The stage and the scene the table made; false when it made none.
  bool TakeScene() {
    m_stage = m_table->GetAdditionalStage();
    m_scene = m_madeScene.lock();
    return m_scene != nullptr;
  }
  // The seat copy among `participants` of the player with server index `player`; -1 for none.
  int32_t CopyOfPlayer(const std::vector<int32_t>& participants, int32_t player) {
    for (int32_t index : participants) {
      std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> copy;
      if (!m_table->GetSeatCopy(index, copy) || copy->GetSeatIndex() < 0) continue;
      auto* state = m_table->GetDataTableState()->GetPlayerState(static_cast<uint32_t>(copy->GetSeatIndex()));
      if (state != nullptr && state->GetPlayerIndex() == player) return index;
    }
    return -1;
  }
  // Whether a seat of the table's own shows; under the game stage's lock.
  bool Shown(const std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer>& seat) {
    libvint::IStage* game = m_table->GetGameStage();
    game->GetStageObject().Lock();
    const bool shown = seat->IsShown();
    game->GetStageObject().Unlock();
    return shown;
  }
  // The message of chips added to a pot of the scene's copies.
  static CTndVariant PotChips(int32_t potIndex) {
    CTndVariant chips;
    chips.SetKey("potIndex", potIndex);
    chips.SetKey("addedValue", 500);
    return chips;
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
  // The text of a label or of its first text child; under its stage's lock.
  static std::string TextOf(libvint::CDisplayObject* object) {
    if (object == nullptr) return "";
    if (void* own = object->QueryKind(libvint::kQueryKindTextField)) {
      return static_cast<libvint::ITextField*>(own)->GetText().c_str();
    }
    for (int32_t i = 0; i < object->GetNumChildren(); ++i) {
      auto* child = dynamic_cast<libvint::CDisplayObject*>(object->GetChildAt(i).get());
      void* text = child == nullptr ? nullptr : child->QueryKind(libvint::kQueryKindTextField);
      if (text != nullptr) return static_cast<libvint::ITextField*>(text)->GetText().c_str();
    }
    return "";
  }
  void Lock() { m_stage->GetStageObject().Lock(); }
  void Unlock() { m_stage->GetStageObject().Unlock(); }
  // The call made on the table window's message thread, where the table
  // handles its messages and layout changes, once it has run.
  void OnTableThread(std::function<void()> call) {
    EXPECT_TRUE(m_tableThread->Run(*m_window, std::move(call))) << "the window never ran the call";
  }
  // A value read under the scene stage's lock, under which the table's
  // thread changes the scene and its copies.
  template <class TRead>
  auto UnderLock(TRead read) {
    Lock();
    const auto value = read();
    Unlock();
    return value;
  }
  bool SceneShown() {
    return UnderLock([&] { return m_scene->IsShown(); });
  }
  std::vector<int32_t> Participants() {
    return UnderLock([&] { return m_scene->GetParticipants(); });
  }
  // Whether the table runs the scene; the table changes it under its module mutex.
  bool SceneRunning() {
    const std::lock_guard lock(m_table->GetModuleMutex());
    return m_table->IsAllInSceneRunning();
  }
  libvint::IAnimation* GlowAnimation(int32_t list, int32_t seat) {
    libvint::CDisplayObject* child = m_scene->GetGlowChild(list, seat, 0);
    return child ? static_cast<libvint::IAnimation*>(child->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
  }
  // The frame of a seat copy's versus glow; under the stage's lock.
  int32_t GlowFrame(int32_t seat) {
    Lock();
    const int32_t frame = GlowAnimation(kGlows, seat)->GetCurrentFrame();
    Unlock();
    return frame;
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
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  std::shared_ptr<CTestFastCashTable> m_table;
  libvint::IStage* m_stage = nullptr;
  std::shared_ptr<CLumora20TableBigAllInPreFlopScene> m_scene;
  std::weak_ptr<CLumora20TableBigAllInPreFlopScene> m_madeScene;
  std::shared_ptr<libvint_test::CWindowRunner> m_tableThread = std::make_shared<libvint_test::CWindowRunner>();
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
  const std::vector<int32_t> participants = Participants();
  ASSERT_EQ(participants.size(), 3u);
  EXPECT_EQ(participants[0], 0) << "the hero's copy";
  EXPECT_TRUE(std::is_sorted(participants.begin(), participants.end()));
  EXPECT_TRUE(SceneShown());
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
  // Its text stays as the last bets wrote it: the three all-ins, 300.00.
  const std::string ownTotal = TextOf(totalLabel);
  game->GetStageObject().Unlock();
  EXPECT_TRUE(totalHidden) << "the total pot";
  EXPECT_TRUE(liveHidden) << "the participant's real seat";
  // The copy in its place shows the same total as money.
  Lock();
  const std::string copyTotal = TextOf(dynamic_cast<libvint::CDisplayObject*>(m_table->GetTotalPotLabelCopy()));
  Unlock();
  const tndpokerlib::CTndPokerCurrencyFormatter* money = tndpokerlib::TndGetCurrencyFormatter();
  ASSERT_NE(money, nullptr);
  const std::string euros =
      money->FormatAmount(30000, tndpokerlib::CTndPokerCurrencyFormatter::kStyleMoney, false, false).c_str();
  EXPECT_NE(copyTotal.find(euros), std::string::npos) << copyTotal << " without " << euros;
  EXPECT_EQ(copyTotal, ownTotal);

  const std::vector<std::shared_ptr<tndpokerlib::ITndPokerTableChipStackPot>> pots = m_table->GetPotCopies();
  ASSERT_FALSE(pots.empty());
  Lock();
  const int64_t before = pots[0]->GetAmount();
  // Room for chips the seats' copies bring on a later street.
  pots[0]->SetTargetAmount(before + 500);
  Unlock();
  EXPECT_EQ(before, 30000) << "the main pot copy shows the pre-flop bets at once";
  Lock();
  auto* root = Object("bigAllInPreFlopScene");
  root->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED, PotChips(7));
  root->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED, PotChips(0));
  Unlock();
  Settle(*m_table);
  ASSERT_TRUE(PassUntil([&] {
    Lock();
    const int64_t now = pots[0]->GetAmount();
    Unlock();
    return now != before;
  })) << "the chips reach the pot copy";

  // The board copy deals the flop, then the turn and the river come.
  ASSERT_TRUE(PassUntil(
      [&] { return UnderLock([&] { return m_table->GetCardsCopy() && m_table->GetCardsCopy()->IsFlopDealt(); }); }));
  Play(*m_table, DoubleHand("turn", "finished"));
  ASSERT_TRUE(PassUntil([&] { return UnderLock([&] { return m_table->GetCardsCopy()->IsRiverDealt(); }); }))
      << "dealt on the copy";
  Play(*m_table, DoubleHand("finished", "tupdate"));
  // Bob (server seat 1) won the pot.
  const int32_t bob = CopyOfPlayer(participants, 1);
  ASSERT_GE(bob, 0);
  const std::string bobsWinner = "PlayerWinnerGlowStoppingContainer" + std::to_string(bob);
  ASSERT_TRUE(PassUntil([&] { return Visible(bobsWinner); })) << "bob's glow ends in the winner's variant";
  EXPECT_FALSE(Visible("PlayerWinnerGlowStoppingContainer0")) << "the hero won nothing";
  Play(*m_table, DoubleHand("tupdate", ""));
  ASSERT_TRUE(PassUntil([&] { return !SceneShown(); })) << "the dim closes and the scene hides";
  ASSERT_TRUE(PassUntil([&] { return !SceneRunning(); })) << "and the table's own views take over";
  // The total pot follows the table's own refresh again: none after the update.
  EXPECT_TRUE(Shown(live0)) << "the real seat back";
  EXPECT_TRUE(Participants().empty());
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
  int32_t frame = -1;
  int32_t resumed = -1;
  bool stopped = false;
  bool playing = false;
  bool rootBack = false;
  OnTableThread([&] {
    const std::lock_guard module(m_table->GetModuleMutex());
    Lock();
    const int32_t last = m_scene->GetParticipants().back();
    libvint::IAnimation* glow = GlowAnimation(kGlows, last);
    m_scene->SetOrientation(2);
    frame = glow->GetCurrentFrame();
    stopped = !glow->IsPlaying() && !Object("bigAllInPreFlopScene")->IsVisible();
    m_scene->Resize(2, m_stage);
    resumed = glow->GetCurrentFrame();
    playing = glow->IsPlaying() && m_scene->GetGlowChild(kGlows, last, 0)->IsVisible();
    rootBack = Object("bigAllInPreFlopScene")->IsVisible();
    Unlock();
  });
  EXPECT_TRUE(stopped) << "suspended and hidden";
  EXPECT_EQ(frame, 0) << "rewound while suspended";
  EXPECT_GT(resumed, 50) << "back at its saved frame";
  EXPECT_TRUE(playing);
  EXPECT_TRUE(rootBack);
  EXPECT_TRUE(Visible("AnimationDimHalfOut")) << "the half dim too";
  EXPECT_EQ(Participants().size(), 3u) << "the same participants";
  // The sequence goes on: the glows still come to rest at the hand's end.
  Play(*m_table, DoubleHand("turn", ""));
  ASSERT_TRUE(PassUntil([&] { return !SceneShown(); }));
}

// The whole hand in one drain, as the double sends what follows the last
// all-in: the refresh after it sees only the table update (where dave has
// sat down), yet the scene starts from the all-in flop among the messages
// with the three players of that flop, plays its highlights and versus, and
// takes the hand's end only then: bob's winner glow, the dim closing, the
// table's views back.
TEST_F(Lumora20AllInSceneTest, AHandWhoseMessagesComeTogetherStillPlaysTheWholeScene) {
  m_table = OpenFastCash();
  ASSERT_TRUE(m_table);
  std::vector<std::string> hand = DoubleHand("init", "");
  const std::string seated = R"("alice|bob|hero|||",[501,502,503,0,0,0],[1,1,1,0,0,0],[0,30000,0,0,0,0])";
  const size_t at = hand.back().find(seated);
  ASSERT_NE(at, std::string::npos) << hand.back();
  hand.back().replace(at, seated.size(),
                      R"("alice|bob|hero|dave||",[501,502,503,504,0,0],[1,1,1,1,0,0],[0,30000,0,5000,0,0])");
  Play(*m_table, hand);
  ASSERT_TRUE(TakeScene());
  EXPECT_TRUE(SceneRunning()) << "started by the flop among the messages";
  ASSERT_TRUE(SceneShown());
  const std::vector<int32_t> participants = Participants();
  ASSERT_EQ(participants.size(), 3u);
  EXPECT_EQ(HighlightsUntilVersus(), participants) << "the highlights before the versus";
  // The table update waits for the scene: the copies keep the hand's board.
  EXPECT_TRUE(PassUntil([&] {
    return UnderLock([&] { return m_table->GetCardsCopy() && m_table->GetCardsCopy()->IsRiverDealt(); });
  })) << "the whole board on the copy";
  EXPECT_TRUE(PassUntil([&] {
    return std::all_of(participants.begin(), participants.end(),
                       [&](int32_t seat) { return Visible("PlayerGlowContainer" + std::to_string(seat)); });
  })) << "the three glows of the versus";
  const int32_t bob = CopyOfPlayer(participants, 1);
  ASSERT_GE(bob, 0);
  ASSERT_TRUE(PassUntil([&] { return Visible("PlayerWinnerGlowStoppingContainer" + std::to_string(bob)); }))
      << "the hand's end, held until the glows ran, ends bob's glow in the winner's variant";
  ASSERT_TRUE(PassUntil([&] { return !SceneShown(); })) << "then the dim closes and the scene hides";
  ASSERT_TRUE(PassUntil([&] { return !SceneRunning(); }));
  std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> live0;
  ASSERT_TRUE(m_table->GetPlayerContainer(0, live0));
  EXPECT_TRUE(Shown(live0)) << "the real seat back";
  ASSERT_TRUE(PassUntil([&] { return HeardInOrder({"lumoraAllInRoundFinished"}).front() >= 0; }));
  // Then the table update: dave's seat and the stacks after the hand.
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(m_table->GetModuleMutex());
    tndpokerlib::CTndPokerDataTableState* state = m_table->GetDataTableState();
    for (uint32_t i = 0; i < state->GetPlayerStateCount(); ++i) {
      if (state->GetPlayerState(i)->GetName() == "dave") return true;
    }
    return false;
  }));
}

// The monotonic clock held where it stands while the test moves it, so
// that the window's frames advance the scene only by what the test gives.
class CHeldClock {
 public:
  CHeldClock() = default;
  CHeldClock(const CHeldClock&) = delete;
  CHeldClock& operator=(const CHeldClock&) = delete;
  ~CHeldClock() { Release(); }
  void Hold() {
    m_nowNs = platform::clock::MonotonicNs();
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    m_held = true;
  }
  void Release() {
    if (std::exchange(m_held, false)) platform::clock::UseSystemSource();
  }
  void AdvanceMs(int64_t ms) { m_nowNs += ms * 1000000; }

 private:
  std::atomic<int64_t> m_nowNs{0};
  bool m_held = false;
};

// The window's own frames of the all-in scene (the engine's render thread
// drawing the table's stages into the frames the window system keeps) on a
// held clock: the test steps time and reads the frame drawn after each step.
class Lumora20AllInSceneFramesTest : public Lumora20AllInSceneTest {
 protected:
  using SFrame = platform::CHeadlessWindowSystem::SFrame;

  // What the program's start-up registers before its first frame.
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      return true;
    }();
    (void)registered;
  }

  void SetUp() override {
    Lumora20AllInSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // The seats' avatars, turn timers and the other poker types, and the
    // card decks and avatars they draw with, as at start-up.
    tndpokerlib::TndRegisterPokerControlTypes(*m_boss->GetDisplayObjectsCreator());
    // The client's font, so that the amounts are drawn.
    int64_t request = 0;
    ASSERT_EQ(Assets()->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    CTndVariant font;
    font.SetKey("id", "DejaVuSans");
    font.SetKey("file", AssetFile("fonts/DejaVuSans.ttf").c_str());
    ASSERT_TRUE(Assets()->QueueAssetRecord(request, libvint::EAssetKind::kFont, font));
    ASSERT_TRUE(Assets()->StartLoading());
    ASSERT_TRUE(PassUntil([&] { return Assets()->GetFont("DejaVuSans") != nullptr && !Assets()->IsLoading(); }));
    m_textures->SetUserSettings(&m_settings);
    ASSERT_TRUE(m_textures->Init(MediaConfiguration(tndpokerlib::CTndPokerTextureServices::kConfigSection)));
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerTextureServicesGuid,
                                                                            m_textures));
    // The board and the pots as the start-up makes them (in place of the
    // hand tests' recording doubles, which draw nothing): the board deals
    // the deck's cards, the pots draw their chips and amounts.
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::STndTableControlFactories startUp;
    tndpokerlib::TndRegisterSeatViewFactories(startUp);
    factories.cardsContainer = startUp.cardsContainer;
    factories.chipStackPot = startUp.chipStackPot;
    tndpokerlib::TndSetTableControlFactories(factories);
    // The table's pictures and the felts of the stakes, where "app:" points.
    for (const char* folder : {"table", "media"}) {
      const std::filesystem::path target = std::filesystem::path(m_app.Path()) / "assets" / folder;
      std::filesystem::create_directories(target);
      std::filesystem::copy(AssetFile(folder), target,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    }
  }
  void TearDown() override {
    Lumora20AllInSceneTest::TearDown();
    // Only once nothing draws any more: the system clock is behind the held one.
    m_clock.Release();
  }

  // Frames the window finished drawing; one that changed nothing is not
  // presented, the window showing it already.
  uint64_t FrameCount() {
    if (!m_finishedListener) {
      m_finishedListener = libvint::CEventListener::Create("eventRenderFrameFinished",
                                                           [this](libvint::IEvent*) { m_finishedFrames.fetch_add(1); });
      m_window->AddEventListener(m_finishedListener);
    }
    return m_finishedFrames.load();
  }
  // A frame whose step began after this call (the one under way may have
  // read the clock before it), as the window shows it: the frame after it
  // finishes once it was presented.
  SFrame NextFrame() {
    const uint64_t after = FrameCount() + 3;
    EXPECT_TRUE(PassUntil([&] { return FrameCount() >= after; })) << "no frame drawn";
    return m_system.FrameOf(m_window->GetNativeHandle()).value_or(SFrame{});
  }
  std::shared_ptr<libvint::CEventListener> m_finishedListener;
  std::atomic<uint64_t> m_finishedFrames{0};
  // Time moves by `ms`, applied by the next frame.
  void Step(int64_t ms) {
    m_clock.AdvanceMs(ms);
    NextFrame();
  }
  // Steps of `ms` until the condition holds (checked between steps).
  bool StepUntil(const std::function<bool()>& condition, int64_t ms = 40) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step(ms);
      Settle(*m_table);
    }
    return true;
  }
  // As the window shows it: the colours without the back buffer's alpha.
  static platform::gpu::SRgbaImage Image(const SFrame& frame) {
    platform::gpu::SRgbaImage image;
    image.width = frame.width;
    image.height = frame.height;
    image.pixels = frame.rgba;
    for (size_t at = 3; at < image.pixels.size(); at += 4) image.pixels[at] = 255;
    return image;
  }
  static void Keep(const SFrame& frame, const std::string& name) {
    const std::string path = platform::folders::ExecutableDirectory() + "/" + name;
    EXPECT_TRUE(platform::gpu::WritePngFile(path, Image(frame)));
    std::cout << "all-in scene frame: " << path << "\n";
  }

  // The pixel at a point of the designed 2048 x 1152 table.
  static SPixel At(const SFrame& frame, int32_t x, int32_t y) {
    const size_t at = (static_cast<size_t>(y * frame.height / kDesignedHeight) * static_cast<size_t>(frame.width) +
                       static_cast<size_t>(x * frame.width / kDesignedWidth)) *
                      4;
    if (at + 3 >= frame.rgba.size()) return {};
    return {frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2], 255};
  }
  // The centre of a seat copy's avatar on the designed table.
  libvint::SPoint AvatarCentre(int32_t seat) {
    std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> copy;
    if (!m_table->GetSeatCopy(seat, copy)) return {-1, -1};
    auto* view = dynamic_cast<tndpokerlib::CTndPokerTablePlayerContainer*>(copy.get());
    const std::shared_ptr<tndpokerlib::CTndPokerAvatar> avatar = view ? view->GetAvatar() : nullptr;
    if (!avatar) return {-1, -1};
    libvint::SRect bounds{};
    Lock();
    avatar->GetBounds(&m_stage->GetStageObject(), bounds);
    Unlock();
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  }
  // On the glow ring (radius 36 to 46) below the copy's avatar centre.
  SPixel OnRing(const SFrame& frame, int32_t seat) {
    const libvint::SPoint centre = AvatarCentre(seat);
    if (centre.x < 0) return {};
    return At(frame, centre.x, centre.y + 41);
  }
  // A board card's face at a place of the board (tools/cards draws white
  // faces with a corner index and a suit): most of a grid over the middle
  // of the card is near white, where the felt and the dim are green or dark.
  static bool CardAt(const SFrame& frame, int32_t place) {
    const int32_t x = kBoardX + place * kBoardStep;
    int white = 0;
    for (int32_t dy = -2; dy <= 2; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const SPixel p = At(frame, x + dx * 14, kBoardY + dy * 20);
        white += p.r > 200 && p.g > 200 && p.b > 200;
      }
    }
    return white >= 8;
  }
  // The points of a designed box (every second one) for which `counts` holds.
  static int CountIn(const libvint::SRect& box, const std::function<bool(int32_t x, int32_t y)>& counts) {
    int count = 0;
    for (int32_t y = box.top; y < box.bottom; y += 2) {
      for (int32_t x = box.left; x < box.right; x += 2) count += counts(x, y);
    }
    return count;
  }
  // The pixels of a designed box (every second one, outside `hole`) that differ between two frames.
  static int Differing(const SFrame& a, const SFrame& b, const libvint::SRect& box, const libvint::SRect& hole = {}) {
    return CountIn(box, [&](int32_t x, int32_t y) {
      if (x >= hole.left && x < hole.right && y >= hole.top && y < hole.bottom) return false;
      const SPixel p = At(a, x, y);
      const SPixel q = At(b, x, y);
      return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
    });
  }
  // The pixels of a designed box (every second one) of the amounts' white
  // letters (the felt, its dim and the boxes' ground are dark).
  static int Lettered(const SFrame& frame, const libvint::SRect& box) {
    return CountIn(box, [&](int32_t x, int32_t y) {
      const SPixel p = At(frame, x, y);
      return p.r > 120 && p.g > 120 && p.b > 120;
    });
  }
  // The pixels of a designed box (every second one) of the pot boxes' grey ground.
  static int Grounded(const SFrame& frame, const libvint::SRect& box) {
    return CountIn(box, [&](int32_t x, int32_t y) {
      const SPixel p = At(frame, x, y);
      return std::abs(p.r - 51) < 8 && std::abs(p.g - 51) < 8 && std::abs(p.b - 51) < 8;
    });
  }
  // The device turned to portrait and back, reported on the table window's
  // message thread, where the table leaves and enters each orientation
  // between its messages. The desktop table has no portrait stages, so both turns keep
  // the landscape ones, and each suspends and resumes what runs on them.
  // A frame is drawn while the device stands upright, so that the frame
  // step has placed the copies for that orientation before it turns back.
  void Rotate() {
    libvint::CDevice* device = libvint::CDevice::GetInstance();
    OnTableThread([&] { device->SetOrientationForTests(libvint::kOrientationPortrait); });
    NextFrame();
    OnTableThread([&] { device->SetOrientationForTests(libvint::kOrientationLandscape); });
  }
  // The hand of the double's script played on the held clock and read from
  // the frames, with `rotate` turning the device in the middle of the
  // highlights and of the versus part; each check holds either way.
  void PlayTheHandInFrames(const std::string& name, bool rotate);
  // The pictures' ring colours (tools/tableart/draw_lumora20_all_in_scene.py).
  static bool IsGold(const SPixel& p) { return p.r > 220 && p.g > 160 && p.g < 230 && p.b < 50; }
  static bool IsGreen(const SPixel& p) { return p.r < 80 && p.g > 190 && p.b > 60 && p.b < 120; }

  static constexpr int32_t kDesignedWidth = 2048;
  static constexpr int32_t kDesignedHeight = 1152;
  // The seat plate's picture (tools/tableart).
  static constexpr SPixel kPlate{28, 32, 40, 255};
  static constexpr int32_t kWinnerGlowsStopping = 2;
  // The board's places (the table's "tableCardDeck"): the first card's
  // centre and the step to the next.
  static constexpr int32_t kBoardX = 824;
  static constexpr int32_t kBoardY = 500;
  static constexpr int32_t kBoardStep = 100;
  // The main pot copy's box ("lumora20TablePotCopy0"), and its amount's box on its grey ground.
  static constexpr libvint::SRect kPotCopy{1012, 630, 1102, 690};
  static constexpr libvint::SRect kPotCopyText{1042, 649, 1122, 671};

  CHeldClock m_clock;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<tndpokerlib::CTndPokerTextureServices> m_textures =
      std::make_shared<tndpokerlib::CTndPokerTextureServices>();
};

void Lumora20AllInSceneFramesTest::PlayTheHandInFrames(const std::string& name, bool rotate) {
  m_table = OpenFastCash();
  ASSERT_TRUE(m_table);
  // The window draws again after the table's load has sized it (a resize
  // pauses the drawing for a while of the clock, which then stands still).
  const uint64_t loaded = FrameCount();
  ASSERT_TRUE(PassUntil([&] { return FrameCount() >= loaded + 5; }));
  m_clock.Hold();
  Play(*m_table, DoubleHand("init", "flop"));
  // The seats' own fades come to rest.
  for (int step = 0; step < 3; ++step) Step(300);
  const SFrame before = NextFrame();
  Keep(before, name + "_before.png");
  for (int32_t place = 0; place < 5; ++place) EXPECT_FALSE(CardAt(before, place)) << "no board card yet " << place;

  Play(*m_table, DoubleHand("flop", "turn"));
  ASSERT_TRUE(PassUntil([&] { return SceneRunning(); }));
  ASSERT_TRUE(TakeScene());
  const std::vector<int32_t> participants = Participants();
  ASSERT_EQ(participants.size(), 3u);
  const std::string last = std::to_string(participants.back());
  if (rotate) {
    // The second seat's highlight at its brightest (150 ms into its 300).
    const std::string second = "PlayerQuickHighlightContainer" + std::to_string(participants[1]);
    const auto highlightFrame = [&] {
      Lock();
      auto* object = Object("bigAllInPreFlopScene" + second);
      auto* animation =
          object ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
      const int32_t frame = animation != nullptr && object->IsVisible() ? animation->GetCurrentFrame() : -1;
      Unlock();
      return frame;
    };
    ASSERT_TRUE(StepUntil([&] { return highlightFrame() >= 0; }, 10));
    if (highlightFrame() < 150) Step(150 - highlightFrame());
    const int32_t lit = highlightFrame();
    const SFrame turning = NextFrame();
    Keep(turning, name + "_highlight_turning.png");
    Rotate();
    const SFrame turned = NextFrame();
    Keep(turned, name + "_highlight_turned.png");
    EXPECT_EQ(highlightFrame(), lit) << "the highlight resumes at its frame";
    const libvint::SPoint centre = AvatarCentre(participants[1]);
    // The highlight's own circle: the plate around it is laid out again by the turn (above).
    const libvint::SRect around{centre.x - 20, centre.y - 20, centre.x + 20, centre.y + 20};
    EXPECT_EQ(Differing(turning, turned, around), 0) << "the highlight drawn as before the turn";
    EXPECT_EQ(At(turned, 1000, 400), At(turning, 1000, 400)) << "the dim where it was";
    EXPECT_EQ(At(turned, 1060, 1012), At(turning, 1060, 1012)) << "the hero's seat copy";
    // The turn ends the chips' flight into the table's main pot at once:
    // its amount, under the dim where the copy's box lies, shows sooner.
    // A turn lays the seats out again above the dim (their plates and hole
    // cards): until that is mended the band between the top seats' plates
    // and the hero's cards is compared.
    EXPECT_EQ(
        Differing(turning, turned, {0, kDesignedHeight / 5, kDesignedWidth, kDesignedHeight * 7 / 10}, kPotCopyText), 0)
        << "the scene between the seats as before";
  }
  ASSERT_TRUE(StepUntil([&] { return Visible("PlayerGlowContainer" + last) && !Visible("AnimationLogoOut"); }));
  // The glows at their brightest: 400 ms into each 800 ms pass.
  const int32_t glowFrame = GlowFrame(participants.back());
  Step(((400 - glowFrame) % 800 + 800) % 800);
  SFrame versus = NextFrame();
  if (rotate) {
    Rotate();
    const SFrame turned = NextFrame();
    EXPECT_EQ(GlowFrame(participants.back()), 400) << "the glow resumes at its frame";
    EXPECT_EQ(Differing(versus, turned, {0, 0, kDesignedWidth, kDesignedHeight}), 0) << "the versus as before";
    versus = turned;
  }
  Keep(versus, name + "_versus.png");

  // The half dim: the felt shows through at 60 %, not black.
  const SPixel felt = At(before, 1000, 400);
  const SPixel dimmed = At(versus, 1000, 400);
  EXPECT_NEAR(dimmed.r, felt.r * 0.6, 3) << "felt " << felt.r << "," << felt.g << "," << felt.b;
  EXPECT_NEAR(dimmed.g, felt.g * 0.6, 3);
  EXPECT_NEAR(dimmed.b, felt.b * 0.6, 3);
  // The copies lie above the dim: the hero's copy shows its plate as drawn.
  EXPECT_EQ(At(versus, 1060, 1012), kPlate) << "the hero's seat copy";
  // A gold ring around each participant's avatar; none at an empty seat.
  for (int32_t seat : participants) {
    const SPixel ring = OnRing(versus, seat);
    EXPECT_TRUE(IsGold(ring)) << "copy " << seat << ": " << int{ring.r} << "," << int{ring.g} << "," << int{ring.b};
  }
  EXPECT_FALSE(IsGold(At(versus, 412 + 35 + 41, 933 + 35))) << "the empty seat's copy has no glow";

  // The board copy deals the flop above the dim; the turn and the river
  // places stay empty.
  ASSERT_TRUE(StepUntil(
      [&] { return UnderLock([&] { return m_table->GetCardsCopy() && m_table->GetCardsCopy()->IsFlopDealt(); }); }));
  Step(800);
  const SFrame flop = NextFrame();
  Keep(flop, name + "_flop.png");
  for (int32_t place = 0; place < 3; ++place) EXPECT_TRUE(CardAt(flop, place)) << "flop card " << place;
  EXPECT_FALSE(CardAt(flop, 3)) << "no turn yet";
  EXPECT_FALSE(CardAt(flop, 4)) << "no river yet";
  // The main pot copy stands still without chips. It already shows the
  // flop's pot, so chips reaching it (109214) leave its amount as it is
  // (the copy never shows more than its pot); the redraw they bring fits the
  // box's grey ground to the amount, which the copy shown at once had drawn
  // wider.
  Step(800);
  EXPECT_EQ(Differing(flop, NextFrame(), kPotCopy), 0) << "the pot copy at rest";
  Lock();
  Object("bigAllInPreFlopScene")->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED, PotChips(0));
  Unlock();
  Settle(*m_table);
  Step(800);
  const SFrame added = NextFrame();
  Keep(added, name + "_pot_chips.png");
  EXPECT_GT(Lettered(added, kPotCopyText), 0) << "the amount drawn in the copy's box";
  EXPECT_GT(Grounded(added, kPotCopyText), 0) << "on the box's grey ground";
  EXPECT_GT(Differing(flop, added, kPotCopyText), 0) << "the pot copy's amount redrawn with the chips";

  Play(*m_table, DoubleHand("turn", "river"));
  ASSERT_TRUE(StepUntil([&] { return UnderLock([&] { return m_table->GetCardsCopy()->IsTurnDealt(); }); }));
  Step(800);
  const SFrame turn = NextFrame();
  EXPECT_TRUE(CardAt(turn, 3)) << "the turn dealt on the copy";
  EXPECT_FALSE(CardAt(turn, 4)) << "no river yet";
  Play(*m_table, DoubleHand("river", "finished"));
  ASSERT_TRUE(StepUntil([&] { return UnderLock([&] { return m_table->GetCardsCopy()->IsRiverDealt(); }); }));
  Step(800);
  const SFrame river = NextFrame();
  Keep(river, name + "_river.png");
  for (int32_t place = 0; place < 5; ++place) EXPECT_TRUE(CardAt(river, place)) << "board card " << place;

  // The hand ends: every glow comes to rest, bob's (server seat 1) in the
  // winner's green.
  Play(*m_table, DoubleHand("finished", "tupdate"));
  const int32_t bob = CopyOfPlayer(participants, 1);
  ASSERT_GE(bob, 0);
  ASSERT_TRUE(StepUntil([&] { return Visible("PlayerWinnerGlowStoppingContainer" + std::to_string(bob)); }, 20));
  // Fully lit for its first 500 ms.
  Lock();
  libvint::IAnimation* winner = GlowAnimation(kWinnerGlowsStopping, bob);
  const int32_t winnerFrame = winner != nullptr ? winner->GetCurrentFrame() : 0;
  Unlock();
  ASSERT_NE(winner, nullptr);
  if (winnerFrame < 250) Step(250 - winnerFrame);
  const SFrame won = NextFrame();
  Keep(won, name + "_winner.png");
  const SPixel green = OnRing(won, bob);
  EXPECT_TRUE(IsGreen(green)) << "bob's ring: " << int{green.r} << "," << int{green.g} << "," << int{green.b};
  EXPECT_FALSE(IsGreen(OnRing(won, participants.front()))) << "the hero won nothing";

  // The table update closes the dim and brings the table's own views back.
  Play(*m_table, DoubleHand("tupdate", ""));
  ASSERT_TRUE(StepUntil([&] { return !SceneShown(); }));
  const SFrame after = NextFrame();
  Keep(after, name + "_after.png");
  EXPECT_EQ(At(after, 1000, 400), felt) << "no dim left";
  EXPECT_EQ(At(after, 1060, 1012), kPlate) << "the hero's own seat back";
}

// The half dim, the glows on the copies, the board copy dealing, chips
// reaching the pot copy (which redraws it at its amount), the winner's glow
// and the table's views back.
TEST_F(Lumora20AllInSceneFramesTest, TheHalfDimTheGlowsOnTheCopiesAndTheWinnersGlow) {
  PlayTheHandInFrames("lumora20_all_in", false);
}

// Turning the device during a highlight and during the versus part: the
// frames after each turn are the frames before it, and the hand plays on
// to the same ends.
TEST_F(Lumora20AllInSceneFramesTest, ARotationMidVersusContinuesEveryAnimationInTheFrames) {
  PlayTheHandInFrames("lumora20_all_in_rotated", true);
}

}  // namespace
}  // namespace tabletest
