#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/table/actions/table_chat_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup.h"
#include "tndpokerlib/table/actions/poker_table_leave_sit_out_ui.h"

namespace {

// The asset set's leave popup and chat popup drawn over the table's felt on
// a stage of the table's designed size (2048 x 1152) in the 800 x 600 test
// window.
class CTablePopupsDrawTest : public chattest::CTableChatTest {
 protected:
  void SetUp() override {
    chattest::CTableChatTest::SetUp();
    if (HasFatalFailure()) return;
    const std::vector<std::pair<std::string, std::string>> pictures = {
        {"table/felt", "table_felt"},
        {"table/leaveIconSitOut", "leave_icon_sitout"},
        {"table/leaveIconBigBlind", "leave_icon_big_blind"},
        {"table/leaveIconAllTables", "leave_icon_all_tables"},
        {"table/leaveIconLeave", "leave_icon_leave"},
        {"table/chatMute", "chat_mute"},
        {"table/chatUnmute", "chat_unmute"},
        {"table/chatClose", "chat_close"}};
    ASSERT_NO_FATAL_FAILURE(LoadTableDesign(pictures, "lobby/language/en_US.txt"));
    Add("stageGameLandscape", "tableFelt");
  }
  platform::gpu::SRgbaImage Settled() {
    for (int i = 0; i < 3; ++i) {
      m_stage->RequestLayout();
      Frame();
    }
    return Frame();
  }
  static bool Near(const SPixel& pixel, uint32_t argb) {
    const auto close = [](int a, int b) { return a - b < 28 && b - a < 28; };
    return close(pixel.r, (argb >> 16) & 0xFF) && close(pixel.g, (argb >> 8) & 0xFF) && close(pixel.b, argb & 0xFF);
  }
  static bool HasBrightPixels(const platform::gpu::SRgbaImage& frame, int32_t left, int32_t top, int32_t right,
                              int32_t bottom) {
    return AnyPixelIn(frame, left, top, right, bottom, [](const SPixel& pixel) {
      return std::min({pixel.r, pixel.g, pixel.b}) > 150;
    });
  }
};

TEST_F(CTablePopupsDrawTest, TheLeavePopupSlidesDownOverItsCountdownBox) {
  Add("stageModalLandscape", "tableLeaveSitOutPopup");
  Add("stageModalLandscape", "globalSitOutPopup");
  Add("stageModalLandscape", "sitOutBriefInfo");
  Settled();
  auto popup = std::make_shared<tndpokerlib::CTndPokerTableLeaveSitOutUI>(&m_chrome);
  popup->SetJuggler(&m_juggler);
  ASSERT_TRUE(popup->Create(Named("tableLeaveSitOutPopup"), m_definitions));
  popup->OnMessage(Named("tableLeaveSitOutPopup").get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE,
                   CTndVariant(1));
  CTndVariant removal;
  removal.SetKey("seconds", 95);
  removal.SetKey("timeReceived", static_cast<uint64_t>(tndpokerlib::TndGetServerTime()));
  popup->OnMessage(Named("tableLeaveSitOutPopup").get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_TIME, removal);
  ASSERT_TRUE(popup->Show(true));
  dynamic_cast<libvint::CEventDispatcher*>(Window(0).Get())
      ->DispatchEventWith("eventRenderFrameStarts", false, nullptr);
  Settled();
  dynamic_cast<libvint::CEventDispatcher*>(Window(0).Get())
      ->DispatchEventWith("eventRenderFrameFinished", false, nullptr);
  for (int i = 0; i < 10; ++i) m_juggler.AdvanceTime(100);
  ASSERT_TRUE(popup->IsShown());
  const auto frame = Settled();
  controlstest::CControlsTest::Keep(frame, "table_leave_popup.png");

  // Four options of 56 rows on the panel at the top right, the box under them.
  const int32_t left = 2048 - 16 - 420;
  EXPECT_TRUE(Near(At(frame, left + 200, 2), 0xFF1E2836)) << "the first row";
  for (int32_t row = 0; row < 4; ++row) {
    if (row > 0) {
      EXPECT_TRUE(HasBrightPixels(frame, left + 12, row * 56 + 12, left + 44, row * 56 + 44))
          << "the icon of row " << row;
    }
    EXPECT_TRUE(HasBrightPixels(frame, left + 64, row * 56 + 8, left + 400, row * 56 + 48))
        << "the label of row " << row;
  }
  EXPECT_TRUE(Near(At(frame, left + 12 + 10, 12 + 16), 0xFFFFC107)) << "the selected option's tint";
  EXPECT_TRUE(Near(At(frame, left + 300, 224 + 60), 0xFF2A1E14)) << "the countdown box under the panel";
  EXPECT_TRUE(HasBrightPixels(frame, left + 12, 224 + 32, left + 400, 224 + 60)) << "the time left";
  EXPECT_FALSE(Near(At(frame, left - 200, 100), 0xFF141C28)) << "the table beside the panel";
}

TEST_F(CTablePopupsDrawTest, TheChatPopupShowsItsGroupsAndTheFirstPageWithItems) {
  Add("stageUILayoutLandscape", "tableChatPopup");
  Settled();
  StartChat();
  auto popup = std::make_shared<tndpokerlib::CTndPokerTableChatPopup>(&m_chrome);
  ASSERT_TRUE(popup->Create(Named("tableChatPopup"), m_definitions));
  ASSERT_TRUE(popup->Show(true));
  for (const SPosted& message : Posted()) {
    if (message.id == 4111) popup->OnMessage(Named("tableChatPopupPageSwitch").get(), 4111, message.data);
  }
  const auto frame = Settled();
  controlstest::CControlsTest::Keep(frame, "table_chat_popup.png");

  // At the bottom left corner, 8 in: 560 x 300.
  const int32_t left = 8;
  const int32_t top = 1152 - 8 - 300;
  EXPECT_TRUE(Near(At(frame, left + 190, top + 8), 0xFF141C28)) << "the panel";
  EXPECT_TRUE(HasBrightPixels(frame, left + 16, top + 16, left + 180, top + 16 + 4 * 44)) << "the group names";
  // The second row of the page: the two pictures of the group "All".
  const int32_t row = top + 16 + 68;
  const SPixel check = At(frame, left + 200 + 4 + 6 + 12, row + 6 + 32);
  const SPixel alert = At(frame, left + 200 + 88 + 6 + 14, row + 6 + 32);
  EXPECT_TRUE(check.g > check.r + 40 && check.g > check.b + 40) << "the check emote's green";
  EXPECT_TRUE(alert.b > alert.r + 60 && alert.b > alert.g + 20) << "the alert emote's blue";
  const SPixel empty = At(frame, left + 200 + 172 + 6 + 14, row + 6 + 32);
  EXPECT_TRUE(Near(empty, 0xFF141C28)) << "the row's third cell holds no item";
  EXPECT_TRUE(HasBrightPixels(frame, left + 16, top + 258, left + 176, top + 294)) << "the request counter";
  EXPECT_TRUE(HasBrightPixels(frame, left + 420, top + 258, left + 456, top + 294)) << "the mute button";
}

}  // namespace
