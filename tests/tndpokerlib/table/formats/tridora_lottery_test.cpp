#include "tndpokerlib/table/formats/tridora_lottery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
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

const std::set<uint32_t> kLotteryPosts = {109394, 109395, 109396, 109397, 109398, 109399, 109425};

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
  EXPECT_EQ(m_lottery->GetItemColors()[0], 0xFF5E35B1u);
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
  EXPECT_EQ(m_posts, (std::vector<uint32_t>{109396, 109397, 109398, 109399, 109394, 109395}));
  EXPECT_FALSE(m_group->IsVisible()) << "stopped";

  // The screens: the waiting panel with one opponent's place taken, level 0
  // with the items in their tag's colours, the duel, the win show.
  EXPECT_FALSE(IsBlack(PixelAt(waiting, 400, 100))) << "the waiting screen's panel";
  EXPECT_TRUE(Near(ItemCentre(level0, "jpsng_lottery_level0_item1"), 0xFF3949AB)) << "mode 1 in its tag's colour";
  EXPECT_TRUE(Near(ItemCentre(level0, "jpsng_lottery_level0_item4"), 0xFF00ACC1));
  EXPECT_TRUE(Near(ItemCentre(duel, "jpsng_lottery_level1_item1"), 0xFF00ACC1)) << "the winner in slot 1";
  EXPECT_TRUE(Near(ItemCentre(duel, "jpsng_lottery_level1_item0"), 0xFF1E88E5)) << "the runner-up, mode 2";
  EXPECT_TRUE(Near(ItemCentre(winshow, "image_lottery_item_winshow"), 0xFF00ACC1));
  EXPECT_TRUE(IsBlack(PixelAt(level0, 400, 300))) << "nothing between the items";
}
}  // namespace
