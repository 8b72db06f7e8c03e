#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/support/jackpot_script.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/formats/itridora_table_background_labels.h"
#include "tndpokerlib/table/formats/view_random_seed.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"

namespace {

// The felt of the table's picture (tools/tableart).
constexpr SPixel kFelt{24, 110, 56, 255};

// The jackpot table's own definition (the base table with the jackpot
// records): its game stage with the felt and the prize labels, the lottery
// over it, as the table shows them during the draw and once the draw is over
// and the first hand revealed the table. Drawn by the software renderer.
class TridoraTablePictureTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::TndSetViewRandomSeedForTests(99);
    Receive(R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
        {"sngId": 401, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "buyIn": 100}}]}})");
    m_stage->Lock();
    // The table's game stage: the felt under everything the jackpot adds.
    CTndVariant* records = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("stageGameLandscape", &records));
    for (const TndVariantPtr& record : records->GetVector()) {
      auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*record));
      ASSERT_TRUE(object);
      if (object->GetName() == "tndpokerJPSNGLotteryGameGroup") continue;
      // Shown as the table shows it once loaded.
      if (object->GetName() == "pokerTableGameStageMainContainer") object->SetVisible(true);
      m_stage->AddChild(object);
      object->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
      object->Layout(0, 0, 800, 600);
    }
    // The seats as the table builds them, for the jackpot's three players.
    tndpokerlib::CTndPokerTablePlayerContainer::ResetSharedTablesForTests();
    CTndVariant* common = nullptr;
    CTndVariant* seatConfig = nullptr;
    CTndVariant* layouts = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("playerCommonConfig", &common));
    ASSERT_TRUE(m_definitions.TryGet("playerSeatConfig", &seatConfig));
    ASSERT_TRUE(seatConfig->TryGet("6", &layouts)) << "the seat layout a three-seat table takes";
    for (int32_t i = 0; i < 9; ++i) {
      auto seat = std::make_shared<tndpokerlib::CTndPokerTablePlayerContainer>(&m_table);
      seat->SetJuggler(&m_juggler);
      seat->Build(*common);
      ASSERT_TRUE(
          seat->Create(m_stage->FindObjectByNameShared(("tablePlayerPos" + std::to_string(i)).c_str()), m_definitions));
      seat->SetSeatIndex(i);
      if (static_cast<size_t>(i) < layouts->Count()) {
        seat->Configure(*layouts->GetVector()[static_cast<size_t>(i)], *common, 2,
                        static_cast<int32_t>(layouts->Count()));
      } else {
        seat->Show(false);
      }
      m_seats.push_back(seat);
    }
    // The double's first hand: alice, bob and the hero with 500 each.
    ASSERT_TRUE(m_table.Apply(R"({"tags": ["init"], "payLoad": {"hid": 9301, "tid": 4713, "p": ["inst", 2, 0],
        "c": ["alice|bob|hero|||", [1, 1, 1, 0, 0, 0], [500, 500, 500, 0, 0, 0], [0, 0, 0, 0, 0, 0], [], "", "", "",
              0, 1, 0, 0, 0, 0, [501, 502, 503, 0, 0, 0], 20, [0, 0, 0, 0, 0, 0], 10]}})"));
    for (const auto& seat : m_seats) {
      if (auto* state = m_table.GetDataTableState()->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex()))) {
        seat->Update(*state);
      }
    }
    m_stage->Unlock();
    // The lottery on its own design, centred by the lottery on the stage.
    m_group = PlaceList("tridoraLotteryGameObjects", 2560, 1536);
    ASSERT_TRUE(m_group);
    m_lottery = m_factories.tridoraLottery(m_table);
    ASSERT_TRUE(m_lottery);
    ASSERT_TRUE(m_lottery->Create(m_group, m_definitions));
    Window(0).Get()->AddMessageCallback(m_lottery);
    m_labels = m_factories.tridoraTableBackgroundLabels();
    ASSERT_TRUE(m_labels->Create(m_stage->FindObjectByNameShared("3dscene_table_background_texts"), m_definitions));
  }
  void TearDown() override {
    if (m_lottery) Window(0).Get()->RemoveMessageCallback(m_lottery);
    m_lottery.reset();
    m_labels.reset();
    m_stage->Lock();
    m_seats.clear();
    m_stage->Unlock();
    tndpokerlib::TndSetViewRandomSeedForTests(std::nullopt);
    CJackpotViewsTest::TearDown();
  }
  // The fake clock and the stage move on in frame steps.
  void Run(int64_t ms) {
    for (int64_t done = 0; done < ms; done += 10) {
      m_nowNs += 10 * 1000000;
      m_stage->GetStageObject().Lock();
      m_stage->AdvanceTime(10);
      m_stage->GetStageObject().Unlock();
      Delivered();
    }
  }
  static void Keep(const platform::gpu::SRgbaImage& frame, const char* name) {
    const std::string picture =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
    std::cout << name << ": " << picture << "\n";
  }
  SPixel CentreOf(const platform::gpu::SRgbaImage& frame, const char* name) {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
    if (object == nullptr || !object->IsVisible()) return SPixel{};
    libvint::SRect bounds{};
    object->GetBounds(&m_stage->GetStageObject(), bounds);
    return PixelAt(frame, (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  }

  std::shared_ptr<libvint::CDisplayObject> m_group;
  std::shared_ptr<tndpokerlib::ITridoraLottery> m_lottery;
  std::shared_ptr<tndpokerlib::ITridoraTableBackgroundLabels> m_labels;
  std::vector<std::shared_ptr<tndpokerlib::CTndPokerTablePlayerContainer>> m_seats;
};

TEST_F(TridoraTablePictureTest, TheDrawCoversTheTableAndTheRevealLeavesTheFeltWithItsPrize) {
  auto* queues =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(m_store.get(), tndpokerlib::kSngQueuesTableGuid);
  ASSERT_NE(queues, nullptr);
  const tndpokerlib::TndSngQueueRecordPtr queue = queues->GetQueue(401);
  // What the table does at load, then at the server's greeting.
  ASSERT_TRUE(m_lottery->Prepare("sg000401", queue.get()));
  const CTndVariant details = jsontest::JackpotScriptDraw();
  ASSERT_EQ(details.GetType(), CTndVariant::TYPE_MAP) << "the script's greeting";
  ASSERT_TRUE(m_lottery->Start(details));
  Run(1000);
  ASSERT_TRUE(m_lottery->IsPlaying());
  const platform::gpu::SRgbaImage draw = LockedFrame();
  Keep(draw, "jackpot_table_draw.png");
  // The first level's items over the felt, the first of them (400.00) in
  // the default colours' light red at the top.
  const SPixel item = PixelAt(draw, 400, 150);
  EXPECT_TRUE(item.r > 200 && item.r - item.g > 50 && item.r - item.b > 50) << "the red item over the felt";

  // The first hand: the table reveals itself, dismisses the lottery and
  // prints the drawn prize on the felt.
  ASSERT_TRUE(m_lottery->Dismiss());
  const uint32_t white = 0xFFFFFFFF;
  m_labels->SetTextColor(&white);
  m_labels->SetTexts("$100.00", "", "3", false);
  ASSERT_TRUE(m_labels->Show(true));
  Run(100);
  const platform::gpu::SRgbaImage revealed = LockedFrame();
  Keep(revealed, "jackpot_table_revealed.png");
  EXPECT_FALSE(m_group->IsVisible());
  EXPECT_EQ(PixelAt(revealed, 400, 150), kFelt) << "the felt where the item was";
  int bright = 0;
  for (int x = 300; x < 500; ++x) {
    const SPixel pixel = PixelAt(revealed, x, 252);
    if (pixel.r > 200 && pixel.g > 200 && pixel.b > 200) ++bright;
  }
  EXPECT_GT(bright, 10) << "the prize's white letters across the felt";
  // The seats as their views show them: the low-stack warning's plain red
  // layer, which waits hidden in every seat's art, shows on none.
  for (const auto* frame : {&draw, &revealed}) {
    int red = 0;
    for (int y = 0; y < frame->height; ++y) {
      for (int x = 0; x < frame->width; ++x) {
        const SPixel pixel = PixelAt(*frame, x, y);
        if (pixel.r == 255 && pixel.g == 0 && pixel.b == 0) ++red;
      }
    }
    EXPECT_EQ(red, 0) << "no seat's warning layer";
  }
}

}  // namespace
