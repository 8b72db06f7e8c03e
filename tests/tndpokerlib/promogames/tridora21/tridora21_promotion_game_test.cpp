#include "tndpokerlib/promogames/tridora21/tridora21_promotion_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/random_seed_provider.h"
#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/display/tree_lock.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/sounds_manager_base.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/clock.h"
#include "platform/sound_output.h"
#include "platform/sound_output_capture.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "platform/folders.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/core/stage_window_rect.h"
#include "tests/libvint/core/window_runner.h"
#include "tests/support/operator_double.h"
#include "tests/support/shown_texts.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/promogames/tridora21/tridora21_promo_game_data_storage.h"
#include "tndpokerlib/promogames/tridora21/tridora21_wheel_view.h"
#include "tndpokerlib/promotions/views/promo_game_info_popup.h"

namespace tandu_tridora21 {
namespace {

using Game = CTridora21PromotionGame;
using tndpokerlib::testing::ParseJson;

// Prize tables in the double's shape (tools/operatord/tridora21_game.py),
// with two sectors of each tier without a prize.
const char* const kPrizeTables =
    R"("prizeTable":[["5 EUR","","10 EUR","2 EUR","","Ticket\n25 EUR"],)"
    R"(["10 EUR","","20 EUR","5 EUR","","Ticket\n50 EUR"],["25 EUR","","50 EUR","10 EUR","","Ticket\n100 EUR"]])";

std::string Login(const std::string& tokens, const std::string& refresh = "[0,0,0]") {
  return R"({"tags":["login","ok"],"payLoad":{"gameId":"tridora21","tokensAvailable":)" + tokens + "," + kPrizeTables +
         R"(,"refresh":)" + refresh + "}}";
}

std::string Round(int32_t tier, const std::string& result, const std::string& prize) {
  return R"({"tier":)" + std::to_string(tier) + R"(,"result":)" + result +
         R"(,"reachedPosition":1,"availablePrize":")" + prize + R"(","ended":true)";
}

std::string Spin(int32_t tier, const std::string& result, const std::string& prize) {
  return R"({"tags":["play","ok"],"payLoad":{"gameId":"tridora21",)" + Round(tier, result, prize).substr(1) +
         R"(,"tokensAvailable":[2,0,0]}})";
}

using libvint_test::Overlap;
using libvint_test::WindowRectOf;

bool SameRects(const std::vector<libvint::SRect>& a, const std::vector<libvint::SRect>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const libvint::SRect& x, const libvint::SRect& y) {
    return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
  });
}

std::string RectText(const libvint::SRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// A marker no part of the client posts: a window's message thread has handed
// on everything posted before it.
constexpr uint32_t kMarker = 109999;

// The last marker a window's message thread delivered.
class CMarkerCounter : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id == kMarker) delivered.store(data.ToInt64());
    return -1;
  }
  std::atomic<int64_t> delivered{0};
};

tndpokerlib::STndDataStoreContext SettingsContext(tndpokerlib::CRecordingPoster& poster) {
  tndpokerlib::STndDataStoreContext context;
  context.poster = &poster;
  return context;
}

// The token wheel started by the engine's game-modules manager on a headless
// engine with its real request sender sending to a recording master
// connection and its replies handed in as the games manager hands them; its
// tweens run on a clock the test moves.
class Tridora21PromotionGameTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    // Each wheel made from here on draws its spins from seed 21, 22, ...
    CTndRandomSeedProvider::GetInstance()->FixForTests(kFirstSeed);
    m_previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(platform::folders::ExecutableDirectory().c_str());
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    libvint::RegisterKeyFrameAnimationCreators(*m_boss->GetDisplayObjectsCreator());
    libvint::RegisterWidgetCreators(*m_boss->GetDisplayObjectsCreator());
    tndpokerlib::TndRegisterPokerControlTypes(*m_boss->GetDisplayObjectsCreator());
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(tndpokerlib::ReadNetTestJson("login_reply.json")));
    m_xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(
        std::make_shared<tndpokerlib::CRecordingPoster>(), session,
        [this](const tndpokerlib::SXmppConnectionSettings& settings, std::shared_ptr<tndpokerlib::ITndNetMessagePoster>,
               tndpokerlib::TndXmppMessageHandler) {
          auto connection = std::make_shared<tndpokerlib::CRecordingConnection>();
          if (settings.master) m_master = connection;
          return connection;
        });
    ASSERT_TRUE(m_xmpp->Connect());
    tndpokerlib::TndSetXmppConnectionManager(m_xmpp);
    Modules()->RegisterGameModule("tridora21", [] { return TndCreateTridora21GameModule(); });
  }
  // The next case of a table reads only its own requests.
  void Close() {
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    Pass();
    m_sentBefore = m_master->Sent().size();
  }
  void TearDown() override {
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    nativetest::CNativeEngineTest::TearDown();
    platform::clock::UseSystemSource();
    std::filesystem::current_path(m_previousDirectory);
    CTndRandomSeedProvider::GetInstance()->UseClock();
  }
  static constexpr uint64_t kFirstSeed = 21;
  libvint::CGameModulesManager* Modules() { return m_boss->GetGameModulesManager(); }
  bool Open(int32_t tier) {
    m_moduleId = Modules()->GenerateId();
    CTndVariant startArgs;
    startArgs.SetKey("gameId", Game::kGameId);
    startArgs.SetKey("gameModuleId", CTndVariant().SetInt64(m_moduleId));
    if (Modules()->CreateGameModule(&m_moduleId, "tridora21", &startArgs, nullptr) != 0) return false;
    m_game = std::dynamic_pointer_cast<Game>(Modules()->GetGameModule(m_moduleId));
    if (!m_game) return false;
    m_game->UseUserSettings(&m_settings);
    CTndVariant params =
        ParseJson(R"({"promoGameId": "tridora21", "promoGameData": {"tier": )" + std::to_string(tier) + "}}");
    return Modules()->LoadGameModule(m_moduleId, {}, &params) == 0;
  }
  bool LoggedIn(const std::string& login, int32_t tier = 1) {
    if (!Open(tier)) return false;
    m_game->OnPromoGameMessage(ParseJson(login));
    return PassUntil([&] { return !m_game->IsLoading() && m_game->GetState() >= Game::kStateLoginOk; });
  }
  // Passes until `done` holds, looked at once the game's window has settled
  // each step of the clock. Moved on every pass, the clock ran ahead of a
  // loaded machine's render thread, and one frame took a landing and the
  // spiral after it at once: the landing passed between two looks.
  bool PassAsTimeGoes(const std::function<bool()>& done) {
    return PassUntil([&] {
      if (!Settled()) return false;
      if (done()) return true;
      Step();
      return false;
    });
  }
  // A step outlasts the 51 ms for which a resize holds the frames back.
  void Step() {
    constexpr int64_t kStepMs = 60;
    m_steppedWindow = GameWindow();
    m_framesTimeAtStep = FramesTime();
    m_nowNs += kStepMs * 1'000'000;
    m_framesTimeTaken = m_framesTimeAtStep + kStepMs;
    m_markerPosted = false;
  }
  // The game's window has taken the last step: its frames have played it, and
  // its message thread has handed the game what they posted, as a marker
  // posted behind them shows. Without a window there is nothing to take.
  bool Settled() {
    libvint::IWindow* window = GameWindow();
    if (!window) return true;
    const int64_t time = FramesTime();
    // Another window, or a new one in its place (whose time began again),
    // has no step of the clock to take, and a marker posted to the window
    // before it went was never delivered: the new one gets its own.
    if (window != m_steppedWindow || time < m_framesTimeAtStep) {
      m_steppedWindow = window;
      m_framesTimeAtStep = time;
      m_framesTimeTaken = time;
      m_markerPosted = false;
    }
    if (time < m_framesTimeTaken) return false;
    if (!m_markerPosted) {
      window->AddMessageCallback(m_markers);
      window->PostMessage(nullptr, kMarker, CTndVariant().SetInt64(++m_markersPosted));
      m_markerPosted = true;
    }
    return m_markers->delivered.load() >= m_markersPosted;
  }
  libvint::IWindow* GameWindow() {
    if (!m_game) return nullptr;
    std::vector<libvint::IStage*> stages;
    m_game->GetStages(stages);
    return stages.empty() ? nullptr : stages.front()->GetWindow();
  }
  // The time the frames of the game's window have taken, which its juggler adds up.
  int64_t FramesTime() {
    libvint::IWindow* window = GameWindow();
    return window && window->GetJuggler() ? window->GetJuggler()->GetElapsedTime() : 0;
  }
  bool ReachState(int32_t state) {
    return PassAsTimeGoes([&] { return m_game->GetState() == state; });
  }
  libvint::IDisplayObject* Find(const std::string& name) {
    std::vector<libvint::IStage*> stages;
    m_game->GetStages(stages);
    for (libvint::IStage* stage : stages) {
      if (libvint::IDisplayObject* found = stage->FindObjectByName(name)) return found;
    }
    return nullptr;
  }
  bool Click(const std::string& name) {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(Find(name));
    if (!object) return false;
    object->PostMessage(514, CTndVariant());
    Pass();
    return true;
  }
  // The call made on the game window's message thread, where the window
  // hands the game its clicks and notices, once it has run.
  void OnGameThread(std::function<void()> call) {
    libvint_test::ExpectRunOnWindow(Modules()->GetGameModuleWindow(m_moduleId), std::move(call));
  }
  // A value read on the game window's thread, where the game changes it.
  template <class TRead>
  auto Asked(TRead read) {
    return libvint_test::ReadOnWindow(Modules()->GetGameModuleWindow(m_moduleId), read);
  }
  // The game's own buttons, as the window hands their clicks on.
  bool Press(const std::string& name) {
    libvint::IDisplayObject* object = Find(name);
    int32_t taken = -1;
    OnGameThread([&] { taken = m_game->OnMessage(object, 514, {}); });
    return taken == 0;
  }
  bool ClickBox() { return Click("tridora21MsgBoxButton0"); }
  bool BoxShows() {
    libvint::IDisplayObject* box = Find("appFullScreenMsgBox");
    return box && box->IsVisible();
  }
  std::vector<std::string> Sent(const std::string& action) {
    std::vector<std::string> found;
    const auto all = m_master->Sent();
    for (size_t n = m_sentBefore; n < all.size(); ++n) {
      const auto& sent = all[n];
      if (sent.json.find("\"action\":\"" + action + "\"") != std::string::npos) found.push_back(sent.json);
    }
    return found;
  }
  // The restore states the game reported, in order.
  std::vector<std::string> Reported() {
    std::vector<std::string> states;
    for (const std::string& sent : Sent("setRestoreState")) {
      const CTndVariant request = ParseJson(sent);
      states.push_back(TndRecord::TextMember(TndRecord::Member(request, "params"), "restoreState").c_str());
    }
    return states;
  }
  STridora21Sector& Sector(int32_t index) { return *m_game->GetWheelView()->GetSector(index); }
  std::string Text(const STridora21AnimatedObject& part) { return part.text ? part.text->GetText().c_str() : "?"; }
  // What the engine drew for the spin: start sector, direction, near-miss step, spin time, battles.
  std::string Draws() {
    const STridora21SpinDraws& d = m_game->GetDraws();
    return "sector " + std::to_string(d.startSector) + ", direction " + std::to_string(d.direction) + ", near miss " +
           std::to_string(d.nearMissStep) + ", " + std::to_string(d.spinTimeMs) + " ms, " +
           std::to_string(d.battleCount) + " battles";
  }
  float HighlightAlpha(int32_t sector) {
    const STridora21AnimatedObject& part = Sector(sector).highlight;
    return part.image ? part.image->GetAlpha() : -1.0f;
  }
  tndpokerlib::ITndCommonDBUserSettingsTable* Settings() { return &m_settings; }

  std::atomic<int64_t> m_nowNs{platform::clock::MonotonicNs()};
  // The window whose frames took the last step of the clock, their time then,
  // and once they have taken it.
  libvint::IWindow* m_steppedWindow = nullptr;
  int64_t m_framesTimeAtStep = 0;
  int64_t m_framesTimeTaken = 0;
  std::shared_ptr<CMarkerCounter> m_markers = std::make_shared<CMarkerCounter>();
  int64_t m_markersPosted = 0;
  bool m_markerPosted = false;
  std::filesystem::path m_previousDirectory;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::shared_ptr<tndpokerlib::CRecordingConnection> m_master;
  std::shared_ptr<Game> m_game;
  int64_t m_moduleId = 0;
  size_t m_sentBefore = 0;
  tndpokerlib::CRecordingPoster m_settingsPoster;
  tndpokerlib::CTndCommonDBUserSettingsTable m_settings{nullptr, SettingsContext(m_settingsPoster)};
};

TEST_F(Tridora21PromotionGameTest, ALevelUpSpinsAgainOnTheNextTierAndTheLastLandingShowsTheTicket) {
  ASSERT_TRUE(LoggedIn(Login("[2,1,0]")));
  ASSERT_TRUE(ReachState(Game::kStateReady));
  EXPECT_EQ(Sent("login"), std::vector<std::string>{R"({"action":"login","params":{"gameId":"tridora21"}})"});
  ASSERT_NE(m_game->GetWheelView(), nullptr);
  ASSERT_EQ(m_game->GetWheelView()->GetSectorCount(), 6);
  EXPECT_EQ(Asked([&] { return m_game->GetWheelTier(); }), 1) << "the page's tier";
  EXPECT_EQ(Text(Sector(2).bigLine), "20 EUR");
  EXPECT_EQ(Text(Sector(5).bigLine), "Ticket");
  EXPECT_EQ(Text(Sector(5).smallLine), "50 EUR");
  EXPECT_EQ(Text(Sector(1).bigLine), "") << "a sector without a prize";
  EXPECT_TRUE(Find("tridora21ButtonSpin")->IsVisible());

  // The first-time popup, its box ticked, keeps it from showing again.
  ASSERT_NE(m_game->GetInfoPopup(), nullptr);
  EXPECT_TRUE(Asked([&] { return m_game->GetInfoPopup()->IsShown(); }));
  EXPECT_TRUE(m_game->GetInfoPopup()->IsCheckBoxOffered());
  // The player's tick.
  dynamic_cast<libvint::CDisplayObject*>(Find("tridora21GameInfoPopupCheckBox"))->SetSelected(true);
  ASSERT_TRUE(Click("tridora21GameInfoPopupButtonClose"));
  CTndVariant hidden;
  // The popup's hiding reaches the game through its stage.
  ASSERT_TRUE(PassUntil([&] { return Settings()->GetValue(Game::kHideInfoPopupSetting, hidden); }));
  EXPECT_FALSE(Asked([&] { return m_game->GetInfoPopup()->IsShown(); }));
  EXPECT_TRUE(hidden.ToBool());

  // The header's info button shows it again, without the box.
  ASSERT_TRUE(Press("promoGameButtonInfo"));
  ASSERT_TRUE(PassUntil([&] { return Asked([&] { return m_game->GetInfoPopup()->IsShown(); }); }));
  EXPECT_FALSE(m_game->GetInfoPopup()->IsCheckBoxOffered());
  ASSERT_TRUE(Click("tridora21GameInfoPopupButtonClose"));
  ASSERT_TRUE(PassUntil([&] { return !Asked([&] { return m_game->GetInfoPopup()->IsShown(); }); }));

  ASSERT_TRUE(Press("tridora21ButtonSpin"));
  EXPECT_EQ(m_game->GetState(), Game::kStatePlaySent);
  EXPECT_EQ(Sent("play"), std::vector<std::string>{
                              R"({"action":"play","params":{"gameId":"tridora21","restoreState":"spin0","tier":1}})"});
  EXPECT_FALSE(Find("tridora21ButtonSpin")->IsVisible());
  ASSERT_TRUE(Press("tridora21ButtonSpin"));
  EXPECT_EQ(Sent("play").size(), 1u) << "a second press while the play is out";

  m_game->OnPromoGameMessage(ParseJson(Spin(1, "[3,6]", "Ticket\\n100 EUR")));
  ASSERT_TRUE(ReachState(Game::kStateAfterPlay));
  EXPECT_EQ(Draws(), "sector 1, direction -1, near miss 0, 2426 ms, 2 battles") << "seed 21's draws";
  ASSERT_TRUE(ReachState(Game::kStateLanding));
  EXPECT_EQ(m_game->GetWheelStorage()->PeekResult(), 2);
  EXPECT_FLOAT_EQ(HighlightAlpha(2), 1.0f) << "the lit sector";
  EXPECT_EQ(m_game->GetWheelView()->GetWinSpiral()->GetParent(), Sector(2).winContainer);
  ASSERT_TRUE(ReachState(Game::kStatePrizeShow));
  const STridora21AnimatedObject& lastSlice = m_game->GetWheelView()->GetSpiralSlices().back();
  ASSERT_NE(lastSlice.image, nullptr);
  EXPECT_EQ(lastSlice.image->GetWidth(), Sector(2).object->GetWidth()) << "the win spiral laid out round the sector";
  EXPECT_FLOAT_EQ(lastSlice.image->GetAlpha(), 1.0f);
  // The level-up: the next tier's prizes, then its spin from the landing sector.
  ASSERT_TRUE(ReachState(Game::kStateAfterPlay));
  EXPECT_EQ(Asked([&] { return m_game->GetWheelTier(); }), 2);
  EXPECT_EQ(m_game->GetSpinCounter(), 1);
  EXPECT_EQ(m_game->GetDraws().startSector, 2);
  EXPECT_EQ(Text(Sector(5).smallLine), "100 EUR");
  ASSERT_TRUE(ReachState(Game::kStateLanding));
  EXPECT_EQ(m_game->GetWheelStorage()->PeekResult(), 5);
  EXPECT_FLOAT_EQ(HighlightAlpha(5), 1.0f);
  ASSERT_TRUE(ReachState(Game::kStateTicketShow));
  EXPECT_TRUE(Sector(5).ticket.object->IsVisible());
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Find("tz21TextTicketBig"))->GetText(), "Ticket");
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Find("tz21TextTicketSmall"))->GetText(), "100 EUR");
  ASSERT_TRUE(ReachState(Game::kStateReady));
  EXPECT_EQ(Reported(), (std::vector<std::string>{"highlight0", "winshow0", "spin1", "highlight1", "winshow1"}));
  EXPECT_EQ(Sent("finishGame"),
            std::vector<std::string>{R"({"action":"finishGame","params":{"gameId":"tridora21","tier":1}})"});
  EXPECT_FALSE(Sector(5).ticket.object->IsVisible());
  EXPECT_EQ(Asked([&] { return m_game->GetWheelTier(); }), 0) << "the only tier with tokens left";
  EXPECT_FALSE(Asked([&] { return m_game->GetInfoPopup()->IsShown(); })) << "not again after a round";
}

// Wheels opened one after another in a test draw from seeds of their own;
// the provider fixed at a seed again replays its wheel's spin.
TEST_F(Tridora21PromotionGameTest, EachWheelDrawsItsSpinFromItsOwnRepeatableSeed) {
  const struct {
    // 0: the provider goes on with its sequence.
    uint64_t fixAgainAt;
    const char* draws;
  } cases[] = {
      {0, "sector 1, direction -1, near miss 0, 2426 ms, 2 battles"},
      {0, "sector 5, direction -1, near miss 1, 2454 ms, 2 battles"},
      {kFirstSeed, "sector 1, direction -1, near miss 0, 2426 ms, 2 battles"},
  };
  for (const auto& c : cases) {
    if (c.fixAgainAt != 0) CTndRandomSeedProvider::GetInstance()->FixForTests(c.fixAgainAt);
    ASSERT_TRUE(LoggedIn(Login("[1,0,0]"), 0));
    ASSERT_TRUE(ReachState(Game::kStateReady));
    ASSERT_TRUE(Press("tridora21ButtonSpin"));
    m_game->OnPromoGameMessage(ParseJson(Spin(0, "[4]", "5 EUR")));
    ASSERT_TRUE(ReachState(Game::kStateAfterPlay));
    EXPECT_EQ(Draws(), c.draws);
    Close();
  }
}

TEST_F(Tridora21PromotionGameTest, RoundsEndOrAreRefusedAsTheirRepliesSay) {
  struct SCase {
    const char* name;
    std::string reply;
    int32_t endState;
    std::vector<std::string> reported;
    bool finished;
  };
  const SCase cases[] = {
      {"no prize", Spin(0, "[2]", ""), Game::kStateReady, {"highlight0", "winshow0"}, true},
      {"one position", Spin(0, "[1]", "5 EUR"), Game::kStateReady, {"highlight0", "winshow0"}, true},
      {"three positions",
       Spin(0, "[1,2,3]", "50 EUR"),
       Game::kStateReady,
       {"highlight0", "winshow0", "spin1", "highlight1", "winshow1", "spin2", "highlight2", "winshow2"},
       true},
      {"a sector past the wheel", Spin(0, "[7]", ""), Game::kStatePlayFailed, {}, false},
      {"sector 0", Spin(0, "[3,0]", ""), Game::kStatePlayFailed, {}, false},
      {"no result", Spin(0, "[]", ""), Game::kStatePlayFailed, {}, false},
      {"a tier past the tiers", Spin(5, "[1]", ""), Game::kStatePlayFailed, {}, false},
      {"refused", R"({"tags":["play","error"],"payLoad":{"gameId":"tridora21"}})", Game::kStatePlayFailed, {}, false},
      {"silent: the reply's time-out", "", Game::kStatePlayFailed, {}, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoggedIn(Login("[2,1,0]"), 0));
    ASSERT_TRUE(ReachState(Game::kStateReady));
    ASSERT_TRUE(Press("tridora21ButtonSpin"));
    ASSERT_EQ(m_game->GetState(), Game::kStatePlaySent);
    const int64_t before = m_nowNs;
    if (!c.reply.empty()) m_game->OnPromoGameMessage(ParseJson(c.reply));
    ASSERT_TRUE(PassAsTimeGoes([&] {
      return m_game->GetState() == c.endState && (c.endState != Game::kStateReady || !Sent("finishGame").empty());
    })) << m_game->GetState();
    EXPECT_EQ(Reported(), c.reported);
    EXPECT_EQ(Sent("finishGame").empty(), !c.finished);
    if (c.endState == Game::kStatePlayFailed) {
      EXPECT_TRUE(BoxShows()) << "the technical error";
    }
    if (std::string(c.name) == "no prize") {
      EXPECT_GE(m_nowNs - before, 1'000'000'000) << "the no-win pause";
    }
    Close();
  }
}

TEST_F(Tridora21PromotionGameTest, AnUnfinishedRoundResumesWhereItsRestoreStateSays) {
  struct SCase {
    const char* restoreState;
    int32_t firstState;
    int32_t spinsCounted;
    int32_t wheelTier;
    std::vector<std::string> reported;
  };
  // Two positions: sector 3 of tier 1, then sector 6 of tier 2.
  const SCase cases[] = {
      {"spin0", Game::kStateAfterPlay, 0, 1, {"highlight0", "winshow0", "spin1", "highlight1", "winshow1"}},
      {"highlight0", Game::kStateLanding, 0, 1, {"highlight0", "winshow0", "spin1", "highlight1", "winshow1"}},
      {"winshow0", Game::kStatePrizeShow, 0, 1, {"highlight0", "winshow0", "spin1", "highlight1", "winshow1"}},
      {"spin1", Game::kStateAfterPlay, 1, 2, {"spin1", "highlight1", "winshow1"}},
      {"highlight1", Game::kStateLanding, 1, 2, {"highlight1", "winshow1"}},
      {"winshow1", Game::kStatePrizeShow, 1, 2, {"highlight1", "winshow1"}},
      {"ticket", Game::kStateTicketShow, 1, 2, {"highlight1"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.restoreState);
    const std::string round = Round(1, "[3,6]", "Ticket\\n100 EUR") + R"(,"restoreState":")" + c.restoreState + "\"}";
    ASSERT_TRUE(LoggedIn(Login("[2,0,0]", "[0," + round + ",0]"), 0));
    ASSERT_TRUE(PassAsTimeGoes([&] { return BoxShows(); }));
    EXPECT_EQ(m_game->GetState(), Game::kStateLoginOk) << "behind the unfinished-round question";
    ASSERT_TRUE(ClickBox());
    ASSERT_TRUE(PassAsTimeGoes([&] { return m_game->GetState() != Game::kStateLoginOk; }));
    // The state the restore entered, whichever frame shows it.
    EXPECT_TRUE(m_game->GetState() == c.firstState || m_game->GetPreviousState() == c.firstState) << m_game->GetState();
    EXPECT_EQ(m_game->GetSpinCounter(), c.spinsCounted);
    EXPECT_EQ(Asked([&] { return m_game->GetWheelTier(); }), c.wheelTier);
    EXPECT_FALSE(Find("tridora21ButtonSpin")->IsVisible());
    ASSERT_TRUE(PassAsTimeGoes([&] { return !Sent("finishGame").empty(); }));
    EXPECT_EQ(Reported(), c.reported);
    EXPECT_TRUE(Sent("play").empty()) << "a restore plays no token";
    ASSERT_TRUE(ReachState(Game::kStateReady));
    Close();
  }
}

TEST_F(Tridora21PromotionGameTest, ARestoreTheQueueCannotShowIsRefused) {
  for (const char* restoreState : {"spin2", "winshow5", "highlight-1"}) {
    SCOPED_TRACE(restoreState);
    const std::string round = Round(0, "[3,6]", "") + R"(,"restoreState":")" + restoreState + "\"}";
    ASSERT_TRUE(LoggedIn(Login("[2,0,0]", "[" + round + ",0,0]"), 0));
    ASSERT_TRUE(PassAsTimeGoes([&] { return BoxShows(); }));
    ASSERT_TRUE(ClickBox());
    ASSERT_TRUE(PassAsTimeGoes([&] { return m_game->GetState() == Game::kStatePlayFailed; }));
    EXPECT_TRUE(Reported().empty());
    EXPECT_FLOAT_EQ(HighlightAlpha(2), 0.0f) << "nothing presented";
    Close();
  }
}

TEST_F(Tridora21PromotionGameTest, ATierPickedOnTheSelectorPutsItsPrizesOnTheWheelAndIsPlayed) {
  m_settings.SetValue(Game::kHideInfoPopupSetting, CTndVariant(true));
  ASSERT_TRUE(LoggedIn(Login("[2,1,0]")));
  ASSERT_TRUE(ReachState(Game::kStateReady));
  EXPECT_FALSE(Asked([&] { return m_game->GetInfoPopup() != nullptr && m_game->GetInfoPopup()->IsShown(); }))
      << "the player's choice";
  ASSERT_EQ(Asked([&] { return m_game->GetWheelTier(); }), 1);
  ASSERT_TRUE(Click("tridora21TierButton0Plate"));
  ASSERT_TRUE(PassUntil([&] { return Asked([&] { return m_game->GetWheelTier(); }) == 0; }));
  EXPECT_EQ(Text(Sector(2).bigLine), "10 EUR");
  EXPECT_EQ(Text(Sector(5).smallLine), "25 EUR");
  ASSERT_TRUE(Press("tridora21ButtonSpin"));
  EXPECT_EQ(Sent("play"), std::vector<std::string>{
                              R"({"action":"play","params":{"gameId":"tridora21","restoreState":"spin0","tier":0}})"});
}

// The spin button says what it does and each tier's button its tokens; at
// every window size the spin button lies clear of the wheel's sectors, whose
// prizes it would hide.
TEST_F(Tridora21PromotionGameTest, TheSpinButtonAndTheTiersShowTheirTextsClearOfTheSectors) {
  m_settings.SetValue(Game::kHideInfoPopupSetting, CTndVariant(true));
  ASSERT_TRUE(LoggedIn(Login("[2,1,0]")));
  ASSERT_TRUE(ReachState(Game::kStateReady));
  auto* spin = dynamic_cast<libvint::CDisplayObject*>(Find("tridora21ButtonSpin"));
  ASSERT_NE(spin, nullptr);
  libvint::IStage* layout = spin->GetStage();
  libvint::IStage* wheel = Find("tz21WheelSector0")->GetStage();
  layout->GetStageObject().Lock();
  EXPECT_EQ(tndtest::ShownTexts(spin), "Spin");
  const char* const tokens[] = {"2", "1", "0"};
  for (int32_t tier = 0; tier < 3; ++tier) {
    auto* button = dynamic_cast<libvint::CDisplayObject*>(Find("promogameTierSelectorButton" + std::to_string(tier)));
    EXPECT_EQ(tndtest::ShownTexts(button), tokens[tier]) << "tier " << tier;
  }
  layout->GetStageObject().Unlock();
  std::vector<const libvint::CDisplayObject*> sectors;
  for (int32_t n = 0; n < Game::kSectorCount; ++n) sectors.push_back(Sector(n).object);
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_NE(window, nullptr);
  const libvint::SSize sizes[] = {{800, 450}, {960, 540}, {1024, 576}, {1024, 640}, {1280, 720}, {1920, 1080}};
  for (const libvint::SSize& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    ASSERT_TRUE(window->SetClientSize(size.width, size.height));
    libvint::SRect spinRect{};
    std::vector<libvint::SRect> rects(sectors.size());
    std::vector<libvint::SRect> last;
    libvint::SRect viewport{};
    // Laid out for this size and the same over a step of the clock.
    ASSERT_TRUE(PassAsTimeGoes([&] {
      last = rects;
      last.push_back(spinRect);
      wheel->GetStageObject().Lock();
      for (size_t n = 0; n < sectors.size(); ++n) rects[n] = WindowRectOf(wheel, sectors[n]);
      wheel->GetStageObject().Unlock();
      layout->GetStageObject().Lock();
      spinRect = WindowRectOf(layout, spin);
      viewport = layout->GetViewportRect();
      layout->GetStageObject().Unlock();
      std::vector<libvint::SRect> now = rects;
      now.push_back(spinRect);
      return viewport.bottom - viewport.top == size.height && SameRects(now, last);
    }));
    EXPECT_TRUE(spinRect.left >= 0 && spinRect.top >= 0 && spinRect.right <= size.width &&
                spinRect.bottom <= size.height)
        << "the spin button at " << RectText(spinRect) << " whole in the window";
    for (size_t n = 0; n < rects.size(); ++n) {
      EXPECT_FALSE(Overlap(spinRect, rects[n]))
          << "sector " << n << " at " << RectText(rects[n]) << " under the spin button at " << RectText(spinRect);
    }
  }
}

TEST_F(Tridora21PromotionGameTest, WithoutTokensTheBoxClosesTheGame) {
  ASSERT_TRUE(LoggedIn(Login("[0,0,0]"), 0));
  ASSERT_TRUE(PassAsTimeGoes([&] { return BoxShows(); }));
  EXPECT_NE(m_game->GetState(), Game::kStateReady);
  EXPECT_FALSE(Find("tridora21ButtonSpin")->IsVisible());
  auto* button = dynamic_cast<libvint::CDisplayObject*>(Find("tridora21MsgBoxButton0"));
  ASSERT_NE(button, nullptr);
  button->GetStage()->GetStageObject().Lock();
  EXPECT_EQ(tndtest::ShownTexts(button), "OK") << "its button's caption";
  button->GetStage()->GetStageObject().Unlock();
  const std::weak_ptr<Game> game = m_game;
  m_game.reset();
  button->PostMessage(514, CTndVariant());
  EXPECT_TRUE(PassAsTimeGoes([&] { return game.expired(); })) << "closed";
}

// The token wheel against the operator double over prosody: the game's own
// sender talks to the double's promotion component, whose replies reach the
// game as the games manager hands them on; the tweens run on the clock the
// test moves.
class Tridora21DoubleTest : public Tridora21PromotionGameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_double.IsRunning());
    Tridora21PromotionGameTest::SetUp();
    if (HasFatalFailure()) return;
    auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
    tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(loginPoster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data));
    m_doubleXmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(m_poster, session);
    tndpokerlib::TndSetXmppConnectionManager(m_doubleXmpp);
    ASSERT_TRUE(m_doubleXmpp->Connect());
    ASSERT_TRUE(
        m_poster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, [](const CTndVariant& change) {
          return TndRecord::Member(change, "state").ToInt32() == tndpokerlib::XMPP_STATE_LOGGED_IN;
        }));
  }
  void TearDown() override {
    libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
    Tridora21PromotionGameTest::TearDown();
    if (m_doubleXmpp) m_doubleXmpp->Shutdown();
  }
  // The game opened on `tier` with the double's login, its replies from now
  // on handed to it.
  bool OpenAtTheDouble(int32_t tier) {
    m_handed = m_poster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED).size();
    return Open(tier) && Play([&] { return !m_game->IsLoading() && m_game->GetState() == Game::kStateReady; });
  }
  // Passes with the double's replies handed to the game, until `done`, looked
  // at once the game's window has settled each step of the clock. The clock
  // holds while the game awaits the double's answer, which comes in real time.
  // Moved on after a count of passes without a frame, it ran ahead of a
  // loaded machine's render thread as well.
  bool Play(const std::function<bool()>& done) {
    return PassUntil([&] {
      const auto posts = m_poster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED);
      for (; m_handed < posts.size(); ++m_handed) {
        const CTndVariant& record = TndRecord::Resolved(posts[m_handed].data);
        if (TndRecord::Member(record, "promogameMsg").ToBool()) {
          m_game->OnPromoGameMessage(TndRecord::Member(record, "data"));
        }
      }
      if (!Settled()) return false;
      if (done()) return true;
      if (!AwaitsTheDouble()) Step();
      return false;
    });
  }
  bool AwaitsTheDouble() const {
    const int32_t state = m_game->GetState();
    return state == Game::kStateLoggingIn || state == Game::kStatePlaySent;
  }
  // The client's requests of `action` the double has had, once it has
  // `count` of them.
  std::vector<CTndVariant> AtTheDouble(const std::string& action, int count = 0) {
    const CTndVariant received = ParseJson(m_double.Received("kind=xmpp&action=" + action, count, count ? 10000 : 0));
    std::vector<CTndVariant> requests;
    for (const TndVariantPtr& request : TndRecord::Elements(received)) {
      if (request) requests.push_back(TndRecord::Member(*request, "params"));
    }
    return requests;
  }
  std::vector<std::string> RestoreStatesAtTheDouble(size_t from) {
    std::vector<std::string> states;
    const std::vector<CTndVariant> requests = AtTheDouble("setRestoreState");
    for (size_t n = from; n < requests.size(); ++n) {
      states.push_back(TndRecord::TextMember(requests[n], "restoreState").c_str());
    }
    return states;
  }
  static void Turn(int32_t orientation) { libvint::CDevice::GetInstance()->SetOrientationForTests(orientation); }

  COperatorDouble m_double{{"--promo-games"}};
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_doubleXmpp;
  size_t m_handed = 0;
};

// The device turned to portrait and back in each step of a round: the
// desktop's one set of stages is rebuilt twice, what the step showed is
// there after each rebuild, and the double's [3, 6] on tier 1 goes on to
// the same end as a round left alone.
TEST_F(Tridora21DoubleTest, AnOrientationChangeInEachStepOfTheRoundReachesTheSameEnd) {
  m_settings.SetValue(Game::kHideInfoPopupSetting, CTndVariant(true));
  // The render thread advances the animations under their stage's lock.
  const auto frame = [](const STridora21AnimatedObject& part) {
    if (part.animation == nullptr || part.object == nullptr) return -1;
    const libvint::CTreeLock lock(*part.object);
    return part.animation->GetCurrentFrame();
  };
  const auto playing = [](const STridora21AnimatedObject& part) {
    if (part.animation == nullptr || part.object == nullptr) return false;
    const libvint::CTreeLock lock(*part.object);
    return part.animation->IsPlaying();
  };
  struct SCase {
    const char* name;
    int32_t state;
    int32_t spin;
    // The step's animation that the rebuild resumes: under way at the turn.
    std::function<const STridora21AnimatedObject&()> running;
    // What else the step shows: the same before the turn and after each rebuild.
    std::function<std::string()> shown;
  };
  const SCase cases[] = {
      {"spinning", Game::kStateAfterPlay, 0, [&]() -> const STridora21AnimatedObject& { return Sector(2).highlight; },
       [&] { return std::string(playing(Sector(4).bottomEdge) ? "edges running" : "edges stopped"); }},
      {"landing", Game::kStateLanding, 0,
       [&]() -> const STridora21AnimatedObject& { return m_game->GetWheelView()->GetSpiralSlices().front(); },
       [&] {
         return std::string(m_game->GetWheelView()->GetWinSpiral()->GetParent() == Sector(2).winContainer
                                ? "spiral on sector 2"
                                : "spiral elsewhere") +
                ", lit " + std::to_string(HighlightAlpha(2));
       }},
      {"level-up", Game::kStatePrizeShow, 0, [&]() -> const STridora21AnimatedObject& { return Sector(5).highlight; },
       [&] {
         return Text(Sector(5).bigLine) + "/" + Text(Sector(5).smallLine) +
                (playing(m_game->GetWheelView()->GetCenterCover()) ? ", cover changing" : ", cover still");
       }},
      {"the ticket appearing", Game::kStatePrizeShow, 1,
       [&]() -> const STridora21AnimatedObject& { return Sector(5).ticket; },
       [&] {
         return std::string(Sector(5).ticket.object->IsVisible() ? "ticket shown" : "ticket hidden") + ", lit " +
                std::to_string(HighlightAlpha(5));
       }},
      {"the ticket's text", Game::kStateTicketShow, 1,
       [&]() -> const STridora21AnimatedObject& { return m_game->GetWheelView()->GetTicketText(); },
       [&] {
         return std::string(m_game->GetWheelView()->GetTicketBig()->GetText().c_str()) + "/" +
                m_game->GetWheelView()->GetTicketSmall()->GetText().c_str() +
                (m_game->GetWheelView()->GetTicketText().object->IsVisible() ? " shown" : " hidden") +
                (Sector(5).ticket.object->IsVisible() ? ", ticket shown" : ", ticket hidden");
       }},
  };
  // The step's animation played on from where it was (the window's render
  // thread may have moved it on since, by what the clock had moved).
  const auto resumed = [&](const SCase& c, int32_t before) {
    const STridora21AnimatedObject& part = c.running();
    return playing(part) && frame(part) >= before && frame(part) < before + 400;
  };
  int finished = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(m_double
                  .Control("POST", "promo-games",
                           R"({"games": {"tridora21": {"tokensAvailable": [2, 1, 0], "prizes": []}},)"
                           R"( "tridora21": {"results": [[3, 6]]}})")
                  .find("true"),
              std::string::npos);
    const size_t reportedBefore = AtTheDouble("setRestoreState").size();
    ASSERT_TRUE(OpenAtTheDouble(1));
    ASSERT_EQ(Asked([&] { return m_game->GetWheelTier(); }), 1);
    ASSERT_TRUE(Press("tridora21ButtonSpin"));
    // The sectors landed on, and the states and spins gone through.
    std::vector<int32_t> landings;
    std::string steps;
    int32_t last = -1;
    const auto noteLanding = [&] {
      const int32_t now = m_game->GetState() * 10 + m_game->GetSpinCounter();
      if (now != last) steps += std::to_string(now) + " ";
      last = now;
      if (m_game->GetState() == Game::kStateLanding &&
          landings.size() <= static_cast<size_t>(m_game->GetSpinCounter())) {
        landings.push_back(m_game->GetWheelStorage()->PeekResult());
      }
    };
    ASSERT_TRUE(Play([&] {
      noteLanding();
      return m_game->GetState() == c.state && m_game->GetSpinCounter() == c.spin && playing(c.running());
    })) << steps;
    const std::string before = c.shown();
    const int32_t at = frame(c.running());
    Turn(libvint::kOrientationPortrait);
    EXPECT_EQ(m_game->GetDeviceOrientation(), libvint::kOrientationPortrait);
    EXPECT_EQ(c.shown(), before) << "in portrait";
    EXPECT_TRUE(resumed(c, at)) << frame(c.running()) << " from " << at;
    Turn(libvint::kOrientationLandscape);
    EXPECT_EQ(c.shown(), before) << "back in landscape";
    EXPECT_TRUE(resumed(c, at)) << frame(c.running()) << " from " << at;
    EXPECT_EQ(m_game->GetState(), c.state);
    EXPECT_FALSE(Find("tridora21ButtonSpin")->IsVisible()) << "no spin while the round runs";

    ASSERT_TRUE(Play([&] {
      noteLanding();
      return landings.size() == 2;
    })) << steps;
    ASSERT_TRUE(Play([&] { return m_game->GetState() == Game::kStateReady; })) << m_game->GetState();
    EXPECT_EQ(landings, (std::vector<int32_t>{2, 5})) << steps;
    ++finished;
    const std::vector<CTndVariant> finishes = AtTheDouble("finishGame", finished);
    ASSERT_EQ(finishes.size(), static_cast<size_t>(finished));
    EXPECT_EQ(TndRecord::TextMember(finishes.back(), "gameId"), "tridora21");
    EXPECT_EQ(TndRecord::Member(finishes.back(), "tier").ToInt32(), 1);
    EXPECT_EQ(RestoreStatesAtTheDouble(reportedBefore),
              (std::vector<std::string>{"highlight0", "winshow0", "spin1", "highlight1", "winshow1"}))
        << "each step once, in order";
    EXPECT_EQ(Asked([&] { return m_game->GetWheelTier(); }), 0) << "the only tier with tokens left";
    EXPECT_TRUE(Find("tridora21ButtonSpin")->IsVisible());
    EXPECT_TRUE(Find("promogameTierSelector")->IsVisible()) << "the selector on its own stage again";
    Close();
  }
}

// The wheel with the poker sounds manager on the asset set's sounds; the
// engine's mixer writes into a capture output only when the test mixes.
class Tridora21SoundsTest : public Tridora21PromotionGameTest {
 protected:
  void SetUp() override {
    platform::UseSoundOutputForTests([this] { return std::make_unique<platform::CCaptureSoundOutput>(m_capture); });
    Tridora21PromotionGameTest::SetUp();
    if (HasFatalFailure()) return;
    m_mixer = dynamic_cast<libvint::CSoundsManagerBase*>(m_boss->GetSoundsManager());
    ASSERT_NE(m_mixer, nullptr);
    m_mixer->StopUpdateThread(true);
    CTndVariant section;
    section.SetKey("mediaDefinition", "app:/assets/media/pokerMedia.rdf.bin");
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
    ASSERT_TRUE(m_sounds->Init(configuration));
    ASSERT_TRUE(
        tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, m_sounds));
  }
  void TearDown() override {
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    m_sounds->Shutdown();
    tndpokerlib::TndReleasePokerServiceContainer();
    Tridora21PromotionGameTest::TearDown();
    platform::UseSoundOutputForTests({});
  }
  // 100 ms of the clock, mixed.
  std::vector<int16_t> Mix() {
    const size_t before = m_capture->Samples().size();
    m_nowNs += 100'000'000;
    m_mixer->Update();
    const std::vector<int16_t> all = m_capture->Samples();
    return std::vector<int16_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  static bool IsSilent(const std::vector<int16_t>& mix) {
    return std::all_of(mix.begin(), mix.end(), [](int16_t sample) { return sample == 0; });
  }
  // The mute button, and the settings' change the data store broadcasts.
  void ToggleMute() {
    ASSERT_TRUE(Press("promoGameButtonMuteSounds"));
    OnGameThread([&] { m_game->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, {}); });
  }

  std::shared_ptr<platform::CCaptureSoundOutput::SStore> m_capture =
      std::make_shared<platform::CCaptureSoundOutput::SStore>();
  libvint::CSoundsManagerBase* m_mixer = nullptr;
  std::shared_ptr<tndpokerlib::CTndPokerSoundsManager> m_sounds =
      std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
};

TEST_F(Tridora21SoundsTest, MutingOrLeavingTheGameStopsItsLoopsAndOnlyTheAmbientComesBack) {
  ASSERT_TRUE(LoggedIn(Login("[2,1,0]"), 0));
  ASSERT_TRUE(PassAsTimeGoes([&] { return m_game->GetState() == Game::kStateReady && m_game->IsAmbientPlaying(); }));
  EXPECT_FALSE(IsSilent(Mix())) << "the ambient loop";
  ASSERT_TRUE(Press("tridora21ButtonSpin"));
  m_game->OnPromoGameMessage(ParseJson(Spin(0, "[3]", "10 EUR")));
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateAfterPlay; }));
  EXPECT_TRUE(m_game->AreSpinSoundsPlaying());

  ToggleMute();
  ASSERT_TRUE(m_game->AreSoundsMuted());
  EXPECT_FALSE(m_game->IsAmbientPlaying());
  EXPECT_FALSE(m_game->AreSpinSoundsPlaying());
  Mix();
  EXPECT_TRUE(IsSilent(Mix())) << "muted during the spin";
  ToggleMute();
  EXPECT_TRUE(m_game->IsAmbientPlaying());
  EXPECT_FALSE(m_game->AreSpinSoundsPlaying()) << "the spin's sounds stay off";

  m_game->SetActive(false);
  EXPECT_FALSE(m_game->IsAmbientPlaying());
  Mix();
  EXPECT_TRUE(IsSilent(Mix())) << "another module in front";
  // Unmuted behind it, the ambient starts silent, and is heard once the game shows.
  ToggleMute();
  ToggleMute();
  ASSERT_TRUE(m_game->IsAmbientPlaying());
  Mix();
  EXPECT_TRUE(IsSilent(Mix()));
  m_game->SetActive(true);
  EXPECT_TRUE(m_game->IsAmbientPlaying());
  Mix();
  EXPECT_FALSE(IsSilent(Mix())) << "the ambient again";
}

// Another module in front during the spin: the spin's sounds stop with the
// ambient loop, and only the ambient loop comes back, at its volume.
TEST_F(Tridora21SoundsTest, LeavingTheGameDuringASpinStopsTheSpinsSounds) {
  ASSERT_TRUE(LoggedIn(Login("[2,1,0]"), 0));
  ASSERT_TRUE(PassAsTimeGoes([&] { return m_game->GetState() == Game::kStateReady && m_game->IsAmbientPlaying(); }));
  ASSERT_TRUE(Press("tridora21ButtonSpin"));
  m_game->OnPromoGameMessage(ParseJson(Spin(0, "[3]", "10 EUR")));
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateAfterPlay; }));
  ASSERT_TRUE(m_game->AreSpinSoundsPlaying());
  EXPECT_FALSE(IsSilent(Mix()));

  m_game->SetActive(false);
  EXPECT_FALSE(m_game->IsAmbientPlaying());
  EXPECT_FALSE(m_game->AreSpinSoundsPlaying());
  Mix();
  EXPECT_TRUE(IsSilent(Mix())) << "the spin behind another module";
  m_game->SetActive(true);
  EXPECT_TRUE(m_game->IsAmbientPlaying());
  EXPECT_FALSE(m_game->AreSpinSoundsPlaying()) << "the spin's sounds stay off";
  Mix();
  EXPECT_FALSE(IsSilent(Mix())) << "the ambient again";
}

}  // namespace
}  // namespace tandu_tridora21
