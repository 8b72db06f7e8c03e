#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/tndpokerlib/table/variants/sng_table_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/tournament/poker_tournament_info_popup_view.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"

namespace {

using tndpokerlib::CTndPokerTournamentInfoPopup;

// The sit-and-go table with the real information popup: the tournament is
// the one the server's greeting names ("refid").
class CSngTableTournamentInfoTest : public tabletest::CSngTableTest {
 protected:
  void SetUp() override {
    tabletest::CSngTableTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::STndTableControlFactories real;
    tndpokerlib::TndRegisterTournamentTableViews(real);
    factories.tournamentInfoPopup = [this, real](tndpokerlib::ITndPokerTable& table) {
      m_info = std::dynamic_pointer_cast<CTndPokerTournamentInfoPopup>(real.tournamentInfoPopup(table));
      return m_info;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  void TearDown() override {
    m_table.reset();
    m_info.reset();
    tabletest::CSngTableTest::TearDown();
  }
  std::string Item(int32_t kind) {
    TTndString<char> text;
    m_info->GetItemText(kind, text);
    return text.c_str();
  }

  std::shared_ptr<tabletest::CTestSngTable> m_table;
  std::shared_ptr<CTndPokerTournamentInfoPopup> m_info;
};

TEST_F(CSngTableTournamentInfoTest, TheReferenceIdsRecordFillsThePopupAndItsUpdatesRefreshIt) {
  m_table = OpenSngTable(R"({"sngId": 301, "instance": "sg0000t1", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(m_table);
  FromTable(*m_table, R"({"tags": ["hello", "ok"], "payLoad": {"tid": 4711, "refid": 9002, "instance": "sg0000t1"}})");
  Receive(R"({"tags": ["trnupdate"], "payLoad": {"trid": 9002, "tournamentType": "SNG", "playersleft": 4, "count": 6,
          "placesPaid": 2, "prizes": [{"first": 1, "last": 1, "prize": {"description": "€18.00"}},
          {"first": 2, "last": 2, "prize": {"description": "€12.00"}}]}})");
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED);
  ASSERT_TRUE(m_info);
  EXPECT_TRUE(m_info->IsShown());
  EXPECT_EQ(Item(0), "-/4 (6)");
  EXPECT_EQ(Item(6), "#1: €18.00");
  EXPECT_EQ(Item(7), "€12.00 (2)");
  // The store's change reaches the table on its worker thread; the refresh
  // runs on the table's message thread.
  Receive(R"({"tags": ["trnupdate"], "payLoad": {"trid": 9002, "playersleft": 2}})");
  EXPECT_TRUE(PassUntil([&] { return Item(7) == "€12.00"; })) << Item(7);
  EXPECT_EQ(Item(0), "-/2 (6)");
}

}  // namespace
