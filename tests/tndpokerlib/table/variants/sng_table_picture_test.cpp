#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/table/variants/table_picture_fixture.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/table/seats/poker_table_players_waiting_screen.h"
#include "tndpokerlib/table/variants/sng_poker_table_lib_base.h"

namespace {

// The seat pictures (tools/tableart/draw_seats.py): a white disc for a
// player in the queue, a grey one for a place still free.
constexpr SPixel kJoined{255, 255, 255, 255};
constexpr SPixel kWaiting{120, 120, 128, 255};

// The asset set's sit-and-go table definition with its waiting screen over
// the table, as a queue notice of the server leaves it, on one stage
// without a window; its pictures loaded by the engine, drawn by the
// software renderer.
class SngTablePictureTest : public variantstest::CTablePictureTest {
 protected:
  void SetUp() override {
    CTablePictureTest::SetUp();
    LoadDefinition("sngPokerTable-Desktop.rdf.bin");
    if (HasFatalFailure()) return;
    LoadTexturesAndMakeView();
    if (HasFatalFailure()) return;
    CreateStages({"stageGameLandscape", "stageUILayoutLandscape"});
    if (HasFatalFailure()) return;
    Hide({"playerHandHistoryPopup", "tableCentredNotificationPanel", "tableActionUI", "tableAllInEquityGraph",
          "sit_in_button", "tridoraPlayAgainPopup"});
    if (HasFatalFailure()) return;
    // Six seats, as "getsngs" lists queue 301.
    m_queues.ApplySngList(tndpokerlib::testing::ParseJson(
        R"({"games": [{"sngid": 301, "playing": 0, "queued": 4, "rules": {"buyIn": 500, "minimumPlayers": 6,
            "game": "HoldEm", "tournamentType": "SNG", "type": "NL"}}]})"));
    m_view->Unlock();
    m_screen = std::make_shared<tndpokerlib::CTndPokerTablePlayersWaitingScreen>();
    m_screen->SetDataTables(&m_queues, nullptr, nullptr);
    ASSERT_TRUE(m_screen->Create(m_view->FindObjectByNameShared("tablePlayersWaitingScreen"), m_definitions));
  }
  void TearDown() override {
    m_screen.reset();
    CTablePictureTest::TearDown();
  }
  // What the table does with a queue notice's payload.
  void ApplyNotice(const std::string& payload) {
    int32_t registered = 0;
    int32_t missing = 0;
    ASSERT_TRUE(tndpokerlib::CSngPokerTableLibBase::ReadMissingPlayers(tndpokerlib::testing::ParseJson(payload),
                                                                       registered, missing));
    // The screen takes the stage's lock itself.
    m_screen->SetTable(301, tndpokerlib::CTndPokerTablePlayersWaitingScreen::kKindSitAndGo);
    m_screen->SetPlayerCounts(registered, missing);
    m_screen->Show(true);
    m_view->Lock();
    m_view->RequestLayout();
    m_view->Unlock();
  }
  // The colour in the upper part of a seat's disc, above its mark.
  SPixel SeatColour(const platform::gpu::SRgbaImage& frame, int index) {
    auto* seat = dynamic_cast<libvint::CDisplayObject*>(
        m_view->FindObjectByName(("tablePlayersWaitingScreenPlayerSit" + std::to_string(index)).c_str()));
    if (seat == nullptr || !seat->IsVisible()) return SPixel{};
    libvint::SRect bounds;
    seat->GetBounds(m_view.get(), bounds);
    return PixelAt(frame, bounds.left + 12, bounds.top + 6);
  }

  tndpokerlib::testing::CRecordingPoster m_poster;
  tndpokerlib::CTndPokerDBSNGQueuesTable m_queues{&m_poster};
  std::shared_ptr<tndpokerlib::CTndPokerTablePlayersWaitingScreen> m_screen;
};

TEST_F(SngTablePictureTest, AFourPositionQueueNoticeShowsTheMissingPlayersAsFreePlaces) {
  // [id, registered, seats, kind]: 4 of 6, so 2 missing. The hero is the
  // avatar: of the five other places three are taken.
  ApplyNotice(R"({"instance": "sg000001", "queues": [[301, 4, 6, 2]]})");
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "sng_waiting_table.png")
          .string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "sit-and-go waiting table: " << picture << "\n";
  for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(SeatColour(frame, seat), kJoined) << "seat " << seat;
  for (int seat = 3; seat < 5; ++seat) EXPECT_EQ(SeatColour(frame, seat), kWaiting) << "seat " << seat;
  for (int seat = 5; seat < 9; ++seat) EXPECT_EQ(SeatColour(frame, seat), SPixel{}) << "seat " << seat << " hidden";

  // One more player: one place left.
  ApplyNotice(R"({"instance": "sg000001", "queues": [[301, 5, 6, 2]]})");
  Frame();
  const platform::gpu::SRgbaImage next = Frame();
  for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(SeatColour(next, seat), kJoined) << "seat " << seat;
  EXPECT_EQ(SeatColour(next, 4), kWaiting);
}

}  // namespace
