#include "app/history/lobby_history_view_page_base.h"

#include <gtest/gtest.h>

#include "tests/app/history/history_page_fixture.h"

namespace historytest {
namespace {

using HistoryPageTest = CHistoryPageTest;

TEST_F(HistoryPageTest, ShowsTheDaysHandsSortedWithTheirCardsAndTexts) {
  ShowListed();
  EXPECT_EQ(TextOf("historyHandsTabFilterDayText"), "15.07.2026");
  EXPECT_EQ(TextOf("historyHandsTabFilterTextTableTypeSelector"), "Cash games");
  EXPECT_EQ(TextOf("historyHandsTabFilterBuyInText"), "All buy-ins");
  EXPECT_FALSE(Visible("historyHandsTabWaitingContainer"));
  EXPECT_FALSE(Visible("historyPageTabButtonsHeader")) << "no export service: one tab";

  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_TRUE(platform::gpu::WritePngFile(PicturePath("history_hands_tab.png"), frame));
  // Row 0 (hand 1009, 01:30 local) shows its ace of hearts: white card face
  // and red pips in the first card image, none in the row's own colour.
  int32_t white = 0;
  int32_t red = 0;
  for (int32_t y = 86; y < 126; ++y) {
    for (int32_t x = 156; x < 184; ++x) {
      const SPixel pixel = PixelAt(frame, x, y);
      white += pixel.r > 220 && pixel.g > 220 && pixel.b > 220 ? 1 : 0;
      red += pixel.r > 150 && pixel.g < 80 && pixel.b < 80 ? 1 : 0;
    }
  }
  EXPECT_GT(white, 200) << "the card face of row 0";
  EXPECT_GT(red, 10) << "the hearts of row 0";
  // Row 4 (hand 1005) has three cards, so its fourth image stays empty.
  int32_t rowColour = 0;
  for (int32_t y = 86 + 4 * 44; y < 126 + 4 * 44; ++y)
    for (int32_t x = 16 + 140 + 92; x < 16 + 140 + 118; ++x)
      rowColour += PixelAt(frame, x, y) == SPixel{34, 34, 34, 255};
  EXPECT_GT(rowColour, 600) << "no fourth card in row 4";
}

TEST_F(HistoryPageTest, OpensARowOnceAndMovesThroughEveryRow) {
  ShowListed();
  for (uint64_t hid = 1002; hid <= 1009; ++hid) ServeDetails(hid);
  OpenRow(0);
  ASSERT_TRUE(WaitForDetailsOf(1009));
  EXPECT_FALSE(Visible("historyHandsTabHandsList")) << "the details take the list's place";
  EXPECT_FALSE(Named("historyHandsTabDetailsButtonPrevHand")->IsEnabled());
  EXPECT_TRUE(Named("historyHandsTabDetailsButtonNextHand")->IsEnabled());

  Click("historyHandsTabDetailsViewButtonClose");
  EXPECT_TRUE(Visible("historyHandsTabHandsList"));
  OpenRow(0);
  EXPECT_TRUE(Visible("historyHandsTabHandDetailsView")) << "shown again at once, without a request";

  // Next through all eight rows: the last one is reached, and then next is off.
  for (int32_t row = 1; row < 8; ++row) {
    EXPECT_EQ(Click("historyHandsTabDetailsButtonNextHand"), 0);
    ASSERT_TRUE(WaitForDetailsOf(1009 - static_cast<uint64_t>(row))) << "row " << row;
  }
  EXPECT_FALSE(Named("historyHandsTabDetailsButtonNextHand")->IsEnabled()) << "the last row";
  EXPECT_TRUE(Named("historyHandsTabDetailsButtonPrevHand")->IsEnabled());
  Click("historyHandsTabDetailsButtonPrevHand");
  ASSERT_TRUE(WaitForDetailsOf(1003));

  const std::vector<CTndVariant> sent = m_history.Requests(kDetails, 9);
  ASSERT_EQ(sent.size(), 9u) << "one request per row opened, none for the reopened row";
  EXPECT_EQ(TndRecord::Member(sent[0], "hid").ToUInt64(), 1009u);
  EXPECT_EQ(TndRecord::Member(sent[0], "stime").ToUInt64(), kDay + 9 * 600);
  EXPECT_EQ(TndRecord::Text(TndRecord::Member(sent[0], "tandutoken")), kToken);
}

TEST_F(HistoryPageTest, ATypedHandIdTravelsAsTextAndItsMissIsShownWithIt) {
  ShowListed();
  m_history.SetReply(kDetails, R"({"status": "error", "errorcode": "HAND_NOT_FOUND"})");
  auto* input = dynamic_cast<libvint::CEditBoxStub*>(Named("historyHandsTabHandIdInput"));
  ASSERT_NE(input, nullptr);
  input->SetText("7");
  EXPECT_EQ(Click("historyHandsTabFilterButtonHandIdSearch"), 0);
  input->SetText("%s9{1}");
  EXPECT_EQ(Send(input, libvint::CEditBoxStub::kMessageReturn), 0);
  ASSERT_TRUE(tndpokerlib::testing::WaitUntil(
      [&] { return TextOf("historyHandsTabWaitingText") == "Hand %s9{1} was not found.\nClick to continue."; }));
  const std::vector<CTndVariant> sent = m_history.Requests(kDetails, 1);
  ASSERT_EQ(sent.size(), 1u) << "one character sends nothing";
  const CTndVariant& hid = TndRecord::Member(sent[0], "hid");
  EXPECT_EQ(hid.GetType(), CTndVariant::TYPE_STRING);
  EXPECT_EQ(TndRecord::Text(hid), "%s9{1}");
  EXPECT_EQ(TndRecord::MemberPointer(sent[0], "stime"), nullptr);
  Click("historyHandsTabWaitingContainer");
  EXPECT_FALSE(Visible("historyHandsTabWaitingContainer")) << "dismissed once the reply is in";
}

TEST_F(HistoryPageTest, CopiesTheHandTextToTheClipboardByteForByte) {
  ShowListed();
  m_history.SetReply(kDetails,
                     std::string(R"({"status": "ok", "hid": 1009, "hcards": "kdah", "hh": ")") +
                         "Hand #1009: Hold'em\\nSeat 1: p42 (10.00)\\n*** SUMMARY ***\\nPot 3.00 \xe2\x82\xac" +
                         R"("})",
                     "1009");
  OpenRow(0);
  ASSERT_TRUE(
      tndpokerlib::testing::WaitUntil([&] { return TextOf("historyHandsTabDetailsViewTextDetails") == kHandText; }));
  libvint::CDevice::GetInstance()->SetClipboardText("before");
  EXPECT_EQ(Click("historyHandsTabDetailsViewButtonCopy"), 0);
  EXPECT_EQ(libvint::CDevice::GetInstance()->GetClipboardText(), TndUtf8ToWide(kHandText));
}

TEST_F(HistoryPageTest, ATabDestroyedDuringItsDetailsRequestIsNeverCalledBack) {
  ShowListed();
  m_history.SetReply(kDetails, R"({"status": "ok", "hid": 1009, "hh": "late"})", "1009", 200, "destroyed-tab");
  // The first idle client, which the details request takes.
  const tndpokerlib::CTndHttpListener2* slow = m_history.pool->GetListener().get();
  OpenRow(0);
  ASSERT_EQ(m_history.Requests(kDetails, 1).size(), 1u);
  m_page.reset();
  m_history.Mark("destroyed-tab");
  // The reply has been read once the pool hands that client out again.
  ASSERT_TRUE(tndpokerlib::testing::WaitUntil([&] { return m_history.pool->GetListener().get() == slow; }));
}

TEST_F(HistoryPageTest, TheSeparatedLayoutKeepsTheListBesideTheDetails) {
  CTndVariant* tab = m_definitions.GetOrAdd("historyHandsTabLandscape");
  CTndVariant tag;
  tag.SetKey("separatedHandHistoryDetailsView", CTndVariant(true));
  tab->SetKey("tag", tag);
  ShowListed();
  m_history.SetReply(kDetails,
                     R"({"status": "ok", "hid": 1008, "stime": 1784074800, "startstack": 1000, "endstack": 400,)"
                     R"( "totalpot": 1200, "instance": "t12", "hcards": "qsqc", "hh": "Hand #1008"})",
                     "1008");
  OpenRow(1);
  ASSERT_TRUE(WaitForDetailsOf(1008));
  EXPECT_TRUE(Visible("historyHandsTabHandsList"));
  EXPECT_TRUE(Visible("historyHandsTabHandItemContainer"));
  Lay();
  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_TRUE(platform::gpu::WritePngFile(PicturePath("history_hand_details.png"), frame));
}

}  // namespace
}  // namespace historytest
