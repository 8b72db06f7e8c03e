#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tndpokerlib/popups/buyin/buyin_double_fixture.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tests/tndpokerlib/popups/buyin/tables_manager_double.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/poker_sng_buy_in_popup.h"

namespace buyintest {
namespace {

// The sit-and-go popup's asset set with the queues and tickets the client
// asks the double for.
class CSngAtTheDoubleBase : public CBuyInPopupTest {
 protected:
  void SetUp() override {
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/sngBuyInPopup.rdf.bin");
    if (HasFatalFailure()) return;
    m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
  }
  void TearDown() override {
    m_popup.reset();
    CBuyInPopupTest::TearDown();
  }
  std::shared_ptr<CTablesManagerDouble> m_tables = std::make_shared<CTablesManagerDouble>();
  std::shared_ptr<tndpokerlib::CTndPokerSngBuyInPopup> m_popup;
};

using SngBuyInEndToEndTest = TBuyInDoubleTest<CSngAtTheDoubleBase>;

TEST_F(SngBuyInEndToEndTest, QueueAndTicketsFromTheDoubleThenTwoTablesByTicket) {
  // Two tickets of the 2.00 queues' buy-in and tags, one that fits nothing.
  ASSERT_NE(m_double
                .Control("POST", "payload", R"({"action": "gettourtickets", "payLoad": {"tourtickets": [
      [7001, "Sit-and-go 2.00", 4102444800, 200, {"trnids": [], "tags": ["regular", "sng"]}, "active", 1767000000],
      [7004, "Sit-and-go 2.00", 4102445800, 200, {"trnids": [], "tags": ["regular", "sng"]}, "active", 1767000000],
      [7002, "Freeroll pass", 4102444800, 500, {"trnids": [], "tags": ["freeroll"]}, "active", 1767000000]]}})")
                .find("\"ok\": true"),
            std::string::npos);
  Connect("DK");
  Push("status@poker.localhost",
       R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 50000, "currency": "DKK",
          "currencyrate": 0.134}}})");
  ASSERT_TRUE(tndpokerlib::TndSendGetSngs());
  ASSERT_TRUE(tndpokerlib::TndSendGetTourTickets());
  ASSERT_TRUE(this->m_harness.poster.WaitFor([](const tndpokerlib::testing::SPosted& post) {
    return post.id == tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED;
  }));
  AddScreen();
  m_popup = std::make_shared<tndpokerlib::CTndPokerSngBuyInPopup>();
  ASSERT_TRUE(m_popup->Create(m_stage->FindObjectByNameShared("sngBuyInPopup"), CTndVariant()));
  // The selector page's play: 111269 with the queue's id, as the lobby opens it.
  m_popup->Open(303, 1);
  Lay();
  ASSERT_TRUE(m_popup->IsShown());
  EXPECT_EQ(TextOf("sngBuyInPopupBuyInValueText"),
            "\xE2\x82\xAC"
            "2");
  EXPECT_EQ(m_popup->GetTicketCount(), 2);
  // Danish player, Danish kroner: the total with the native amount.
  EXPECT_TRUE(Visible("sngBuyInPopupTotalBuyInValueNativeText"));
  EXPECT_EQ(TextOf("sngBuyInPopupTotalBuyInValueNativeText")
                .rfind("\xE2\x82\xAC"
                       "2 (",
                       0),
            0u);
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "sng_buy_in_end_to_end.png");
  EXPECT_GE(Drawn(frame).right, 650);
  m_popup->OnMessage(Named("sngBuyInPopupSelectGames1"), 514, CTndVariant());
  PostedMessages();
  m_popup->OnMessage(Named("sngBuyInPopupButtonPlay"), 514, CTndVariant());
  std::vector<uint32_t> tickets;
  for (const auto& message : PostedMessages()) {
    if (message.id != tndpokerlib::VRM_TNDPOKERLIB_JOIN_SNG) continue;
    CTndVariant* id = nullptr;
    ASSERT_TRUE(message.data.TryGet("id", &id));
    EXPECT_EQ(id->ToUInt32(), 303u);
    CTndVariant* ticket = nullptr;
    ASSERT_TRUE(message.data.TryGet("ticket", &ticket));
    tickets.push_back(ticket->ToUInt32());
  }
  std::sort(tickets.begin(), tickets.end());
  EXPECT_EQ(tickets, (std::vector<uint32_t>{7001, 7004}));
  EXPECT_FALSE(m_popup->IsShown());
}

}  // namespace
}  // namespace buyintest
