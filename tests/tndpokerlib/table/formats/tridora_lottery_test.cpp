#include "tndpokerlib/table/formats/tridora_lottery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "libvint/core/device.h"
#include "libvint/core/window.h"
#include "libvint/render/render_support.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "libvint/display/image.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tests/support/temp_dir.h"
#include "tests/libvint/core/test_window.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/media/media_http_support.h"
#include "tndpokerlib/media/cached_files_service.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/table/formats/view_random_seed.h"

namespace {

using tndpokerlib::CTridoraLottery;

std::string ReadData(const char* name) {
  std::ifstream in(std::string(TND_TEST_DATA_DIR) + "/jackpot/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The "lotteryDetails" of the double's hello reply.
CTndVariant HelloDetails() {
  CTndVariant message = jackpottest::ParseJson(ReadData("hello_init.json"));
  CTndVariant* payload = nullptr;
  CTndVariant* details = nullptr;
  if (!message.TryGet("payLoad", &payload) || !payload->TryGet("lotteryDetails", &details)) return CTndVariant();
  return *details;
}

const std::set<uint32_t> kLotteryPosts = {tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED,
                                          tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER,
                                          tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_WAITING_SCREEN_ENTERED,
                                          tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_DRAW_STARTED,
                                          tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LEVEL1_INTRO_STARTED,
                                          tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_DUEL_WINNER_REVEALED,
                                          tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_FINISHED};

class CLotteryTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::TndSetViewRandomSeedForTests(1234);
    Receive(R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
        {"sngId": 41, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "buyIn": 200,
                                "tournamentTags": ["tridoraFlash"]}},
        {"sngId": 42, "rules": {"tournamentType": "JPSNG", "game": "Omaha", "buyIn": 200}}]}})");
    m_group = PlaceList("tridoraLotteryGameObjects", 2560, 1536);
    ASSERT_TRUE(m_group);
    MakeLottery();
  }
  void TearDown() override {
    if (m_lottery) Window(0).Get()->RemoveMessageCallback(m_lottery);
    m_lottery.reset();
    tndpokerlib::TndSetViewRandomSeedForTests(std::nullopt);
    libvint::CDevice::GetInstance()->SetOrientationForTests(2);
    m_portrait.reset();
    jackpottest::CJackpotViewsTest::TearDown();
  }
  void MakeLottery() {
    if (m_lottery) Window(0).Get()->RemoveMessageCallback(m_lottery);
    ASSERT_TRUE(m_factories.tridoraLottery);
    m_lottery = std::dynamic_pointer_cast<CTridoraLottery>(m_factories.tridoraLottery(m_table));
    ASSERT_TRUE(m_lottery);
    ASSERT_TRUE(m_lottery->Create(m_group, m_definitions));
    // The table registers it as a window-message callback: animation ends
    // and timer ticks reach it with their senders.
    Window(0).Get()->AddMessageCallback(m_lottery);
  }
  tndpokerlib::CTndPokerSNGQueueRecord* Queue(uint32_t id) {
    auto* queues =
        tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(m_store.get(), tndpokerlib::kSngQueuesTableGuid);
    m_queue = queues ? queues->GetQueue(id) : nullptr;
    return m_queue.get();
  }
  // Moves the fake clock and the stage on in frame steps, each time until
  // the window has handed every message posted so far to the lottery, and
  // notes the lottery's posts and states.
  void Run(int64_t ms, int32_t untilState = -2) {
    for (int64_t done = 0; done < ms; done += 10) {
      m_nowNs += 10 * 1000000;
      m_stage->GetStageObject().Lock();
      m_stage->AdvanceTime(10);
      m_stage->GetStageObject().Unlock();
      if (m_portrait) {
        m_portrait->GetStageObject().Lock();
        m_portrait->AdvanceTime(10);
        m_portrait->GetStageObject().Unlock();
      }
      Note();
      if (untilState != -2 && m_lottery->GetState() == untilState) return;
    }
  }
  void Note() {
    for (uint32_t id : Delivered()) {
      if (kLotteryPosts.count(id) != 0) m_posts.push_back(id);
    }
    const int32_t state = m_lottery->GetState();
    if (m_states.empty() || m_states.back() != state) m_states.push_back(state);
  }
  libvint::CDisplayObject* Object(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  std::string TextUnder(const char* item, const char* child) {
    auto* object = m_stage->FindObjectByName(item);
    auto* text = dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByNameUnder(child, object));
    return text ? std::string(text->GetText().c_str()) : std::string();
  }
  // The item's disc in the stage's pixels: the group sits centred on the
  // 800 x 600 stage, its design 2560 x 1536.
  SPixel ItemCentre(const platform::gpu::SRgbaImage& frame, const char* item) {
    libvint::SRect bounds{};
    Object(item)->GetBounds(&m_stage->GetStageObject(), bounds);
    return PixelAt(frame, (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2 - 36);
  }

  static bool Near(const SPixel& pixel, uint32_t argb) {
    const auto close = [](int32_t a, uint32_t b) { return std::abs(a - static_cast<int32_t>(b & 0xFF)) <= 24; };
    return close(pixel.r, argb >> 16) && close(pixel.g, argb >> 8) && close(pixel.b, argb);
  }

  // The hello details with some keys replaced (JSON object text).
  static CTndVariant DetailsWith(const std::string& changes) {
    CTndVariant details = HelloDetails();
    const CTndVariant replaced = jackpottest::ParseJson(changes);
    for (const auto& [key, value] : replaced.GetMap()) details.SetKey(key.c_str(), *value);
    return details;
  }
  // A fresh lottery on the waiting screen of queue 41.
  // Every animation the last one started runs out first, heard by nobody:
  // the lotteries share the stage's objects.
  void Fresh() {
    if (m_lottery) Window(0).Get()->RemoveMessageCallback(m_lottery);
    Run(1000);
    MakeLottery();
    m_posts.clear();
    m_states.clear();
    ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
    Note();
  }

  bool WaitUntilLoaded(const char* sound) {
    for (size_t count = m_baseline + 1; m_assets->GetSound(sound) == nullptr || m_assets->IsLoading(); ++count) {
      if (Window(0).WaitFor(count).size() < count) return false;
    }
    m_baseline = Window(0).WaitFor(0).size();
    return true;
  }
  // The portrait game stage of the table, with the portrait records.
  void MakePortraitStage() {
    m_portrait = std::make_shared<libvint::CStage>(Window(0).Get());
    m_portrait->SetSize(800, 600);
    m_portrait->SetViewportRect({0, 0, 800, 600});
    CTndVariant* records = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("tridoraLotteryGameObjectsPortrait", &records));
    auto group =
        std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*records->GetVector()[0]));
    ASSERT_TRUE(group);
    m_portrait->GetStageObject().Lock();
    m_portrait->AddChild(group);
    group->Measure(widgettest::Exactly(1536), widgettest::Exactly(2560));
    group->Layout(0, 0, 1536, 2560);
    m_portrait->GetStageObject().Unlock();
  }
  platform::gpu::SRgbaImage PortraitFrame() {
    m_portrait->GetStageObject().Lock();
    libvint::CRenderSupport support(&m_driver);
    m_driver.BeginFrame(true, true, true);
    support.ResetFrame();
    m_portrait->Render(&support, 1.0f);
    support.FlushBatch();
    platform::gpu::SRgbaImage frame = m_driver.GetDevice()->GetBackBuffer().ReadBack();
    m_portrait->GetStageObject().Unlock();
    return frame;
  }
  SPixel PortraitItem(const platform::gpu::SRgbaImage& frame, int32_t slot) {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(
        m_portrait->FindObjectByName(TTndString<char>::Format("jpsng_lottery_level0_item%d", slot)));
    libvint::SRect bounds{};
    object->GetBounds(&m_portrait->GetStageObject(), bounds);
    return PixelAt(frame, (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2 - 36);
  }

  std::shared_ptr<libvint::CStage> m_portrait;
  std::shared_ptr<libvint::CDisplayObject> m_group;
  std::shared_ptr<CTridoraLottery> m_lottery;
  tndpokerlib::TndSngQueueRecordPtr m_queue;
  std::vector<uint32_t> m_posts;
  std::vector<int32_t> m_states;
};

// The double's hello draw, seeded: every state in turn with its posts, the
// server's eliminations in order, the duel landing on the winner, and the
// screens of each level read back.
TEST_F(CLotteryTest, TheServersDrawPlaysThroughEveryStateOnTheFakeClock) {
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  Note();
  EXPECT_EQ(m_lottery->GetState(), 0);
  EXPECT_TRUE(Object("tndpokerJPSNGLotteryWaitingScreen")->IsVisible());
  m_lottery->SetPlayersToWait(1);
  const platform::gpu::SRgbaImage waiting = LockedFrame();
  Keep(waiting, "jackpot_lottery_waiting.png");

  ASSERT_TRUE(m_lottery->Start(HelloDetails()));
  EXPECT_FALSE(m_lottery->SetLotteryDetails(HelloDetails())) << "only from the waiting screen";
  EXPECT_EQ(m_lottery->GetState(), 2);
  const std::vector<int32_t> slots = m_lottery->GetSlotOfMode();
  ASSERT_EQ(slots.size(), 7u);
  EXPECT_EQ(slots.back(), 6) << "the last mode never moves";
  EXPECT_EQ(std::set<int32_t>(slots.begin(), slots.end()).size(), 7u) << "a permutation";
  // Landscape: mode i in slot i, whatever the shuffle; the colours of the
  // queue's tag ("tridoraFlash") and the amounts of the modes.
  ASSERT_EQ(m_lottery->GetItemColors().size(), 7u);
  EXPECT_EQ(m_lottery->GetItemColors()[0], 0xFFB39DDBu);
  EXPECT_EQ(TextUnder("jpsng_lottery_level0_item4", "itemValue"), "$100.00") << "30000 over 3 main prizes";
  EXPECT_EQ(TextUnder("jpsng_lottery_level0_item4", "itemCountText"), "3");
  EXPECT_TRUE(m_stage->FindObjectByNameUnder("itemCount", m_stage->FindObjectByName("jpsng_lottery_level0_item4"))
                  ->IsVisible());
  EXPECT_TRUE(m_stage->FindObjectByNameUnder("itemTicket", m_stage->FindObjectByName("jpsng_lottery_level0_item5"))
                  ->IsVisible())
      << "prize type 2 is a ticket";
  EXPECT_FALSE(m_stage->FindObjectByNameUnder("itemTicket", m_stage->FindObjectByName("jpsng_lottery_level0_item0"))
                   ->IsVisible());
  EXPECT_EQ(TextUnder("jpsng_lottery_level0_item2", "itemValue"), "$50.00");

  Run(400, 3);
  ASSERT_EQ(m_lottery->GetState(), 3);
  Run(300);
  const platform::gpu::SRgbaImage level0 = LockedFrame();
  Keep(level0, "jackpot_lottery_level0.png");
  Run(4000, 5);
  ASSERT_EQ(m_lottery->GetState(), 5);
  EXPECT_EQ(m_lottery->GetEliminatedModes(), (std::vector<int32_t>{3, 0, 6, 1, 5}));
  EXPECT_EQ(m_lottery->GetDuelWinnerSlot(), 1) << "the higher amount sits in slot 1";
  EXPECT_EQ(TextUnder("jpsng_lottery_level1_item1", "itemValue"), "$100.00");
  EXPECT_EQ(TextUnder("jpsng_lottery_level1_item0", "itemValue"), "$50.00");
  Run(200);
  const platform::gpu::SRgbaImage duel = LockedFrame();
  Keep(duel, "jackpot_lottery_duel.png");
  Run(4000, 6);
  ASSERT_EQ(m_lottery->GetState(), 6);
  EXPECT_EQ(m_lottery->GetDuelLitSlot(), 1) << "the duel ends on the winner";
  Run(3000, 8);
  ASSERT_EQ(m_lottery->GetState(), 8);
  Run(100);
  const platform::gpu::SRgbaImage winshow = LockedFrame();
  Keep(winshow, "jackpot_lottery_winshow.png");
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Object("text_lottery_value_winshow_item"))->GetText(), "$100.00");
  Run(3000, -1);
  Note();
  EXPECT_EQ(m_lottery->GetState(), -1);
  EXPECT_EQ(m_states, (std::vector<int32_t>{0, 2, 3, 4, 5, 6, 7, 8, 12, -1}));
  EXPECT_EQ(m_posts, (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_WAITING_SCREEN_ENTERED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_DRAW_STARTED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LEVEL1_INTRO_STARTED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_DUEL_WINNER_REVEALED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER}));
  EXPECT_FALSE(m_group->IsVisible()) << "stopped";

  // The screens: the waiting panel with one opponent's place taken, level 0
  // with the items in their tag's colours, the duel, the win show.
  EXPECT_FALSE(IsBlack(PixelAt(waiting, 400, 100))) << "the waiting screen's panel";
  EXPECT_TRUE(Near(ItemCentre(level0, "jpsng_lottery_level0_item1"), 0xFF9FA8DA)) << "mode 1 in its tag's colour";
  EXPECT_TRUE(Near(ItemCentre(level0, "jpsng_lottery_level0_item4"), 0xFF4DD0E1));
  EXPECT_TRUE(Near(ItemCentre(duel, "jpsng_lottery_level1_item1"), 0xFF4DD0E1)) << "the winner in slot 1";
  EXPECT_TRUE(Near(ItemCentre(duel, "jpsng_lottery_level1_item0"), 0xFF64B5F6)) << "the runner-up, mode 2";
  EXPECT_TRUE(Near(ItemCentre(winshow, "image_lottery_item_winshow"), 0xFF4DD0E1));
  EXPECT_TRUE(IsBlack(PixelAt(level0, 400, 300))) << "nothing between the items";
}

// Whatever the seed, the server's eliminations come in its order and the
// duel ends on its winner, with and without stopping on arrival.
TEST_F(CLotteryTest, EverySeedLandsOnTheServersWinner) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    tndpokerlib::TndSetViewRandomSeedForTests(seed * 7919);
    Fresh();
    ASSERT_TRUE(m_lottery->SetLotteryDetails(HelloDetails()));
    Run(12000, 6);
    ASSERT_EQ(m_lottery->GetState(), 6);
    EXPECT_EQ(m_lottery->GetEliminatedModes(), (std::vector<int32_t>{3, 0, 6, 1, 5}));
    EXPECT_EQ(m_lottery->GetDuelLitSlot(), m_lottery->GetDuelWinnerSlot());
    EXPECT_EQ(m_lottery->GetSlotOfMode().back(), 6);
    EXPECT_TRUE(m_lottery->Stop());
    EXPECT_FALSE(m_lottery->Stop()) << "already idle";
  }
}

// Details that break the draw's rules are refused and leave the waiting
// screen as it was; nothing indexes outside the modes.
TEST_F(CLotteryTest, MalformedDetailsAreRefused) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a mode twice", R"({"eliminationOrder": [3, 0, 6, 1, 5, 2, 3]})"},
      {"an index out of range", R"({"eliminationOrder": [3, 0, 6, 1, 5, 2, 7]})"},
      {"a negative index", R"({"eliminationOrder": [3, 0, 6, 1, 5, 2, -1]})"},
      {"one entry", R"({"eliminationOrder": [0], "modeList": [{"value": 5}]})"},
      {"fewer entries than modes", R"({"eliminationOrder": [3, 0, 6, 1, 5, 2]})"},
      {"an entry that is text", R"({"eliminationOrder": [3, 0, 6, 1, 5, 2, "four"]})"},
      {"no list", R"({"eliminationOrder": 4})"},
      {"modes not a list", R"({"modeList": {"a": 1}})"},
  };
  for (const auto& [name, changes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(m_lottery->SetLotteryDetails(DetailsWith(changes)));
  }
  EXPECT_FALSE(m_lottery->SetLotteryDetails(HelloDetails())) << "before Setup: not waiting";
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  for (const auto& [name, changes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(m_lottery->SetLotteryDetails(DetailsWith(changes)));
    EXPECT_EQ(m_lottery->GetState(), 0);
  }
  EXPECT_FALSE(m_lottery->SetLotteryDetails(jackpottest::ParseJson("[1, 2]"))) << "not an object";
  CTndVariant missing = HelloDetails();
  missing.GetMapPtr()->erase("modeList");
  EXPECT_FALSE(m_lottery->SetLotteryDetails(missing));
  EXPECT_TRUE(m_lottery->SetLotteryDetails(HelloDetails())) << "the well-formed draw still starts";
}

// One level ("secondScreenTime" 0): every mode but the winner drops out,
// the runner-up last; the winner then grows to 1.4 in 500 ms and the show
// goes straight to the table.
TEST_F(CLotteryTest, OneLevelEndsWithTheWinnerGrown) {
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  Note();
  ASSERT_TRUE(m_lottery->SetLotteryDetails(DetailsWith(R"({"secondScreenTime": 0})")));
  Run(8000, -2);
  Note();
  EXPECT_EQ(m_lottery->GetEliminatedModes(), (std::vector<int32_t>{3, 0, 6, 1, 5, 2}));
  EXPECT_EQ(m_states, (std::vector<int32_t>{0, 2, 3, 12, -1}));
  EXPECT_EQ(m_posts, (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_WAITING_SCREEN_ENTERED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_DRAW_STARTED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER}));
  EXPECT_EQ(Object("jpsng_lottery_level0_item4")->GetZOrder(), 1000) << "the winner raised above the others";
}

// Resume: less time than the final transition starts it at once; more
// arms the timer with the rest, which fires (a 1 ms timer would not).
TEST_F(CLotteryTest, ResumeWithLessAndMoreThanTheFinalTransition) {
  EXPECT_FALSE(m_lottery->StartIntro(100)) << "not waiting";
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  Note();
  ASSERT_TRUE(m_lottery->StartIntro(300)) << "the transition lasts 400 ms";
  Note();
  EXPECT_EQ(m_lottery->GetState(), 12);
  Run(600, -1);
  Note();
  EXPECT_EQ(m_posts, (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_WAITING_SCREEN_ENTERED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER}));

  Fresh();
  ASSERT_TRUE(m_lottery->Resume(401));
  Run(50);
  EXPECT_EQ(m_lottery->GetState(), 12) << "1 ms left arms the shortest timer that fires";
  Fresh();
  ASSERT_TRUE(m_lottery->Resume(1400));
  Run(900);
  EXPECT_EQ(m_lottery->GetState(), 0) << "the waiting screen until the rest is up";
  Run(200, 12);
  EXPECT_EQ(m_lottery->GetState(), 12);
  Run(600, -1);
  Note();
  EXPECT_EQ(m_posts, (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_WAITING_SCREEN_ENTERED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER}));
}

// An application pause in level 0 brings the waiting screen back and the
// draw does not restart by itself; the end request works only where the
// transition may start.
TEST_F(CLotteryTest, PauseAndEndRequests) {
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  ASSERT_TRUE(m_lottery->SetLotteryDetails(HelloDetails()));
  Run(600, 3);
  ASSERT_EQ(m_lottery->GetState(), 3);
  m_lottery->Abort();
  Note();
  EXPECT_EQ(m_lottery->GetState(), 0);
  EXPECT_TRUE(Object("tndpokerJPSNGLotteryWaitingScreen")->IsVisible());
  EXPECT_FALSE(Object("tndpokerJPSNGLotteryLevel0")->IsVisible());
  Run(3000);
  EXPECT_EQ(m_lottery->GetState(), 0) << "no restart";
  EXPECT_EQ(m_posts, (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_WAITING_SCREEN_ENTERED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_DRAW_STARTED,
                                            tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_WAITING_SCREEN_ENTERED}));

  Fresh();
  ASSERT_TRUE(m_lottery->SetLotteryDetails(HelloDetails()));
  Run(12000, 6);
  ASSERT_EQ(m_lottery->GetState(), 6);
  m_stage->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_START_REQUEST, CTndVariant());
  Note();
  EXPECT_EQ(m_lottery->GetState(), 6) << "ignored during the winner's reveal";
  Fresh();
  ASSERT_TRUE(m_lottery->SetLotteryDetails(HelloDetails()));
  Run(12000, 5);
  ASSERT_EQ(m_lottery->GetState(), 5);
  m_stage->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_START_REQUEST, CTndVariant());
  Note();
  EXPECT_EQ(m_lottery->GetState(), 12) << "the duel gives way to the table";
  m_stage->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_STEP, CTndVariant());
  Note();
  EXPECT_EQ(m_lottery->GetState(), -1) << "the extra lottery took the screen over";
}

// Without a win show the transition is timed to end about a second before
// the server's intro time; with an extra feature the show ends with 109425
// carrying the details and waits for the table.
TEST_F(CLotteryTest, NoWinShowAndAnExtraFeatureToFollow) {
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  ASSERT_TRUE(m_lottery->SetLotteryDetails(DetailsWith(R"({"thirdScreenTime": 0, "totalIntroTime": 9000})")));
  Run(12000, 7);
  ASSERT_EQ(m_lottery->GetState(), 7);
  EXPECT_FALSE(Object("tndpokerJPSNGLotteryWinshow")->IsVisible());
  const int64_t reached = m_nowNs;
  Run(9000, 12);
  ASSERT_EQ(m_lottery->GetState(), 12);
  // 9000 from the start, less the 400 ms transition and a second.
  EXPECT_LE((m_nowNs - reached) / 1000000, 7600);
  EXPECT_NEAR(static_cast<double>(m_nowNs - 1000000000) / 1e6, 7600 + 10, 30);

  Fresh();
  ASSERT_TRUE(m_lottery->SetLotteryDetails(DetailsWith(R"({"extraAvailable": true})")));
  Run(12000, 8);
  Run(1100);
  Note();
  EXPECT_EQ(m_posts.back(), 109425u);
  EXPECT_EQ(m_lottery->GetState(), 8) << "waits for the table's answer";
}

// A turn of the device in each state, through the orientation seam: the
// lottery leaves the landscape stage and rebuilds the same moment on the
// portrait one, where the modes sit in their shuffled slots with their own
// colours, and the draw ends as it would have.
TEST_F(CLotteryTest, ARotationInEachStateRestoresTheSameMoment) {
  MakePortraitStage();
  for (int32_t state : {0, 3, 4, 5, 8, 12}) {
    SCOPED_TRACE(state);
    Fresh();
    if (state == 0) {
      ASSERT_TRUE(m_lottery->Resume(1400));
      Run(300);
    } else {
      ASSERT_TRUE(m_lottery->SetLotteryDetails(HelloDetails()));
      Run(12000, state);
      Run(state == 3 ? 300 : 40);
    }
    ASSERT_EQ(m_lottery->GetState(), state);
    const platform::gpu::SRgbaImage before = LockedFrame();
    if (state == 3) Keep(before, "jackpot_lottery_rotation_before.png");
    libvint::CDevice::GetInstance()->SetOrientationForTests(1);
    m_lottery->SetOrientation(2);
    EXPECT_FALSE(m_group->IsVisible()) << "hidden while the stage changes";
    m_lottery->Resize(1, m_portrait.get());
    EXPECT_EQ(m_lottery->GetState(), state) << "the state machine stays";
    EXPECT_TRUE(m_portrait->FindObjectByName("tndpokerJPSNGLotteryGameGroup")->IsVisible());
    if (state == 3) {
      const platform::gpu::SRgbaImage after = PortraitFrame();
      Keep(after, "jackpot_lottery_rotation_after.png");
      const std::vector<int32_t> slots = m_lottery->GetSlotOfMode();
      for (int32_t mode : {1, 4}) {
        EXPECT_TRUE(Near(PortraitItem(after, slots[static_cast<size_t>(mode)]),
                         m_lottery->GetItemColors()[static_cast<size_t>(mode)]))
            << "mode " << mode << " in slot " << slots[static_cast<size_t>(mode)];
      }
    }
    Run(15000, -1);
    Note();
    ASSERT_EQ(m_lottery->GetState(), -1);
    ASSERT_GE(m_posts.size(), 2u);
    EXPECT_EQ(m_posts[m_posts.size() - 2], 109394u);
    EXPECT_EQ(m_posts.back(), 109395u);
    if (state != 0) {
      EXPECT_EQ(m_lottery->GetEliminatedModes(), (std::vector<int32_t>{3, 0, 6, 1, 5}));
    }
    // Back to the landscape stage for the next round.
    libvint::CDevice::GetInstance()->SetOrientationForTests(2);
    m_lottery->SetOrientation(1);
    m_lottery->Resize(2, m_stage.get());
  }
}

// What Setup chooses from the queue record: the waiting layout by game, the
// sub-variant records by variant tag, the opponents' places by the players
// awaited, the theme's colours over the definition's, and the client
// configuration's one-screen switch over the definition's.
TEST_F(CLotteryTest, TheScreenFollowsTheQueueTheThemeAndTheConfiguration) {
  const auto visible = [&](const char* name) { return Object(name)->IsVisible(); };
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(42)));
  EXPECT_TRUE(visible("tndpokerJPSNGLotteryWaitingScreenGameTypeOmahaLayout")) << "the entry for Omaha";
  EXPECT_FALSE(visible("tndpokerJPSNGLotteryWaitingScreenGameTypeTradLayout"));
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  EXPECT_TRUE(visible("tndpokerJPSNGLotteryWaitingScreenGameTypeTradLayout")) << "the entry without a game";
  EXPECT_FALSE(visible("tndpokerJPSNGLotteryWaitingScreenGameTypeOmahaLayout"));
  const auto title = [&] {
    return std::string(dynamic_cast<libvint::CTextField*>(Object("tndpokerJPSNGLotteryWaitingScreenTitle"))->GetText());
  };
  EXPECT_EQ(title(), "JACKPOT") << "no variant tag: the entry has no \"default\"";
  Queue(41)->ResolveTag(jackpottest::ParseJson(R"(["tridoraFlash"])").GetVector());
  ASSERT_TRUE(m_lottery->Setup("inst", m_queue.get()));
  EXPECT_EQ(title(), "FLASH") << "the records of the variant tag";

  const std::vector<std::pair<int32_t, std::pair<std::string, std::string>>> places = {
      {3, {"table/lottery_player_waiting", "table/lottery_player_waiting"}},
      {2, {"table/lottery_player_waiting", "table/lottery_player_waiting"}},
      {1, {"table/lottery_player_active", "table/lottery_player_waiting"}},
      {0, {"table/lottery_player_active", "table/lottery_player_active"}}};
  for (const auto& [missing, textures] : places) {
    m_lottery->SetMissingPlayers(missing);
    const auto texture = [&](const char* name) {
      return std::string(dynamic_cast<libvint::CImage*>(Object(name))->GetTextureName());
    };
    EXPECT_EQ(texture("tndpokerJPSNGLotteryWaitingScreenSitInPlayer0"), textures.first) << missing;
    EXPECT_EQ(texture("tndpokerJPSNGLotteryWaitingScreenSitInPlayer1"), textures.second) << missing;
  }

  auto theme = std::make_shared<tndpokerlib::testing::CThemeDouble>();
  theme->properties.SetKey("tridoraData",
                           jackpottest::ParseJson(R"({"lottery_items_colors": {"default": [1, 2, 3, 4, 5, 6, 7]}})"));
  m_container->RegisterService(tndpokerlib::kAppGlobalThemeServiceGuid, theme);
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  EXPECT_EQ(m_lottery->GetItemColors(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7})) << "the theme's table wins";

  auto* configuration =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(), tndpokerlib::kAppConfigTableGuid);
  ASSERT_NE(configuration, nullptr);
  ASSERT_TRUE(configuration->Update(R"({"tridoraPlayOneScreenLottery": true})"));
  MakeLottery();
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  Note();
  ASSERT_TRUE(m_lottery->SetLotteryDetails(HelloDetails()));
  Run(8000, -1);
  EXPECT_EQ(m_lottery->GetEliminatedModes(), (std::vector<int32_t>{3, 0, 6, 1, 5, 2})) << "one level";
}

// The lottery's ambient through the poker sounds manager, heard in the
// mixer: the waiting music on the waiting screen, silence while muted, the
// music of the state again when unmuted.
TEST_F(CLotteryTest, MuteAndUnmuteRestartTheAmbientOfTheState) {
  auto sounds = std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
  CTndVariant section;
  section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin").c_str());
  section.SetKey("assetPath", AssetFile("media/").c_str());
  CTndVariant configuration;
  configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
  ASSERT_TRUE(sounds->Init(configuration));
  ASSERT_TRUE(WaitUntilLoaded("tndpokerJPSNGLotteryWaitingScreenAmbient"));
  ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, sounds));
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  Note();
  EXPECT_TRUE(MixIsSound(Mix(50), "tndpokerJPSNGLotteryWaitingScreenAmbient"));
  m_stage->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED, CTndVariant(true));
  Note();
  EXPECT_TRUE(IsSilent(Mix(50))) << "muted";
  m_stage->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED, CTndVariant(false));
  Note();
  EXPECT_TRUE(MixIsSound(Mix(50), "tndpokerJPSNGLotteryWaitingScreenAmbient")) << "the waiting music again";
  m_lottery->SetSoundsAudible(false);
  EXPECT_TRUE(IsSilent(Mix(50))) << "the table window hidden";
  m_lottery->SetSoundsAudible(true);
  EXPECT_FALSE(IsSilent(Mix(50)));
  EXPECT_TRUE(m_lottery->Stop());
  EXPECT_TRUE(IsSilent(Mix(50))) << "stopped with the lottery";
  sounds->Shutdown();
}

// The level-0 background of the item layout from the loopback HTTP server
// through the cached files and the texture services: the lottery waits in
// state 1 while the download runs on another thread, goes on from the
// table window's message thread once it ended, and starts at once when the
// picture is already loaded. A lottery that goes away first is never called.
TEST_F(CLotteryTest, TheLevel0BackgroundComesFromTheServerBeforeTheDraw) {
  CTestHttpServer server;
  ASSERT_TRUE(server.IsRunning());
  CTempDir cache;
  CTndVariant filesSection;
  filesSection.SetKey("folder", cache.Path());
  CTndVariant filesConfiguration;
  filesConfiguration.SetKey(tndpokerlib::CTndCachedFilesService::kConfigSection, filesSection);
  auto files = std::make_shared<tndpokerlib::CTndCachedFilesService>();
  ASSERT_TRUE(files->Init(filesConfiguration));
  ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndCachedFilesServiceGuid, files));
  CTndVariant texturesSection;
  texturesSection.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin").c_str());
  texturesSection.SetKey("assetPath", AssetFile("media/").c_str());
  CTndVariant texturesConfiguration;
  texturesConfiguration.SetKey(tndpokerlib::CTndPokerTextureServices::kConfigSection, texturesSection);
  auto textures = std::make_shared<tndpokerlib::CTndPokerTextureServices>(files.get());
  ASSERT_TRUE(textures->Init(texturesConfiguration));
  ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndPokerTextureServicesGuid, textures));

  const std::vector<uint8_t> png =
      mediatest::ReadFile(std::string(TND_TEST_DATA_DIR) + "/jackpot/lottery_background_level0.png");
  ASSERT_FALSE(png.empty());
  const std::string body(png.begin(), png.end());
  const auto serve = [&](const std::string& name) {
    mediatest::SetEtagFile(server, name, "1", 30, body, "release-" + name);
    return server.Url("/etag-file/" + name);
  };
  const auto layoutWith = [&](const std::string& id, const std::string& url) {
    CTndVariant* variables = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("jpsng_variables", &variables));
    CTndVariant* layouts = nullptr;
    ASSERT_TRUE(variables->TryGet("lotteryItemsLayouts", &layouts));
    CTndVariant* seven = nullptr;
    ASSERT_TRUE(layouts->TryGet("7", &seven));
    seven->SetKey("backgroundsLevel0",
                  jackpottest::ParseJson(R"([{"id": ")" + id + R"(_p", "file": ")" + url + R"("}, {"id": ")" + id +
                                         R"(", "file": ")" + url + R"("}])"));
  };
  // The main loop's passes, where loads that wait for the assets manager
  // try again.
  const auto pass = [] {
    libvint::CBoss::GetInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
  };
  // The loader's thread ends the download whenever the server answered.
  const auto waitWhileLoading = [&] {
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    while (m_lottery->GetState() == 1 && std::chrono::steady_clock::now() < deadline) {
      pass();
      Note();
    }
  };

  layoutWith("jpsng_background", serve("background.png"));
  MakeLottery();
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  Note();
  ASSERT_TRUE(m_lottery->SetLotteryDetails(HelloDetails()));
  EXPECT_EQ(m_lottery->GetState(), 1) << "waiting for the picture";
  Run(300);
  EXPECT_EQ(m_lottery->GetState(), 1) << "the server holds it back";
  mediatest::Mark(server, "release-background.png");
  waitWhileLoading();
  ASSERT_EQ(m_lottery->GetState(), 2);
  auto* background = dynamic_cast<libvint::CImage*>(Object("tndpokerJPSNGLotteryBackgroundLevel0"));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetTexture(), m_assets->GetTexture("jpsng_background")) << "the landscape entry";
  Run(400, 3);
  const platform::gpu::SRgbaImage level0 = LockedFrame();
  Keep(level0, "jackpot_lottery_background.png");
  // The picture's violet checks between the items, where level 0 alone is black.
  const SPixel between = PixelAt(level0, 400, 300);
  EXPECT_FALSE(IsBlack(between));
  EXPECT_GT(between.b, between.g) << "the server's picture behind level 0";
  Run(12000, -1);
  Note();
  EXPECT_EQ(m_states, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 12, -1}));

  // The next game: the picture the lottery still holds starts the draw at once.
  Run(1000);
  ASSERT_TRUE(m_lottery->Setup("inst", Queue(41)));
  ASSERT_TRUE(m_lottery->SetLotteryDetails(HelloDetails()));
  EXPECT_EQ(m_lottery->GetState(), 2);

  // A lottery destroyed during the download: the request goes with it.
  layoutWith("jpsng_background_late", serve("late.png"));
  Fresh();
  ASSERT_TRUE(m_lottery->SetLotteryDetails(HelloDetails()));
  ASSERT_EQ(m_lottery->GetState(), 1);
  Window(0).Get()->RemoveMessageCallback(m_lottery);
  m_lottery.reset();
  mediatest::Mark(server, "release-late.png");
  // The download ends and the picture, held by nobody, goes again.
  const auto settled = [&] {
    return mediatest::EtagCounts(server, "late.png") == "1 1" && !m_assets->IsLoading() &&
           m_assets->GetTexture("jpsng_background_late") == nullptr;
  };
  const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
  while (!settled() && std::chrono::steady_clock::now() < deadline) {
    pass();
    Delivered();
  }
  EXPECT_EQ(m_assets->GetTexture("jpsng_background_late"), nullptr) << "nobody holds it";
  textures->Shutdown();
  files->Shutdown();
}

}  // namespace
