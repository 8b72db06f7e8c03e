#include "app/history/lobby_history_page_hands_list_data_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "tests/app/history/history_test_support.h"
#include "tndpokerlib/net/user_day_start.h"

namespace historytest {
namespace {

using TndRecord::Member;
using TndRecord::MemberPointer;

constexpr const char* kHandsPath = "/poker/handhistory/gethands";
// The day of the pages in the test data, not today for the test's clock.
constexpr uint64_t kPagesDay = 1784070000;

class HandsListDataProviderTest : public CHistoryServerTest {
 protected:
  void SetUp() override {
    CHistoryServerTest::SetUp();
    m_list = std::make_shared<CLobbyHistoryPageHandsListDataProvider>(&m_owner, Services());
    ASSERT_TRUE(m_list->LoadDefinition(Definitions(), "historyHands"));
  }
  void TearDown() override {
    m_list->DetachOwner();
    m_list.reset();
    CHistoryServerTest::TearDown();
  }

  static CTndVariant Definitions() {
    return ParseJson(R"({
      "historyHandsDataProviderConfig": {"minRecordsForEmptyItem": {"landscape": 5, "portrait": -1}},
      "historyHandsItemLandscape": {"type": "framelayout"},
      "historyHandsEmptyBottomItemLandscape": {"type": "framelayout"}})");
  }
  static CTndVariant Filters(uint64_t day, int32_t tableType, int32_t buyIn = -1) {
    CTndVariant filters;
    filters.SetKey("selectedDate", TndRecord::UInt64Value(day));
    filters.SetKey("tableType", CTndVariant(tableType));
    if (buyIn >= 0) filters.SetKey("buyIn", CTndVariant(buyIn));
    return filters;
  }
  void ServeTheDay() {
    SetReply(kHandsPath, DataFile("gethands_day_page1.json"));
    SetReply(kHandsPath, DataFile("gethands_day_page2.json"), "1006");
    SetReply(kHandsPath, DataFile("gethands_day_page3.json"), "1003");
  }
  // The day's three pages fetched.
  void ListTheDay() {
    ServeTheDay();
    ASSERT_TRUE(m_list->ApplyFilters(Filters(kPagesDay, 0)));
    ASSERT_TRUE(m_owner.WaitForFinished(3));
  }
  std::vector<uint64_t> ShownIds() {
    std::vector<uint64_t> ids;
    SHistoryHandRecord row;
    for (int32_t i = 0; m_list->GetRow(i, row); ++i) ids.push_back(row.handId);
    return ids;
  }
  static std::string HidOf(const CTndVariant& body) {
    const CTndVariant* hid = MemberPointer(body, "hid");
    return hid == nullptr ? "-" : std::to_string(hid->ToUInt64());
  }

  CListOwner m_owner;
  std::shared_ptr<CLobbyHistoryPageHandsListDataProvider> m_list;
};

TEST_F(HandsListDataProviderTest, FetchesADayPageAfterPageWithTheSameMembersApartFromTheHandId) {
  ListTheDay();

  const std::vector<CTndVariant> sent = Requests(kHandsPath, 3);
  ASSERT_EQ(sent.size(), 3u);
  const char* hids[] = {"-", "1006", "1003"};
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(HidOf(sent[i]), hids[i]) << "page " << i;
    EXPECT_EQ(TndRecord::Text(Member(sent[i], "playerid")), "p42");
    EXPECT_EQ(TndRecord::Text(Member(sent[i], "tandutoken")), kToken);
    EXPECT_EQ(Member(sent[i], "stime").ToUInt64(), kPagesDay);
    EXPECT_EQ(Member(sent[i], "tabletype").ToInt32(), 0);
    EXPECT_EQ(TndRecord::Text(Member(sent[i], "locale")), "en_US");
  }
  EXPECT_EQ(m_owner.Finished(), (std::vector<bool>{false, false, false}));
  // Newest first; the entry of eight values on page 2 is skipped.
  EXPECT_EQ(ShownIds(), (std::vector<uint64_t>{1009, 1008, 1007, 1006, 1005, 1004, 1003, 1002}));
  SHistoryHandRecord row;
  ASSERT_TRUE(m_list->GetRow(2, row));
  EXPECT_EQ(row.winnings, -250) << "end stack 150 minus start stack 400";
  EXPECT_EQ(row.instance, "t11");
  ASSERT_TRUE(m_list->GetRow(4, row));
  EXPECT_EQ(row.cards, (std::vector<TTndString<char>>{"ah", "kd", "q"}));
  // Eight rows above the landscape minimum of five: the empty bottom item follows.
  EXPECT_EQ(m_list->GetCount(), 9);
  EXPECT_EQ(m_list->GetItemViewType(8), 1);
  EXPECT_EQ(m_list->GetShownRowCount(), 8);
}

TEST_F(HandsListDataProviderTest, EqualLabelsShareOneBuyInAndFilterWithoutAskingAgain) {
  ListTheDay();
  const std::map<TTndString<char>, int32_t> buyIns = m_list->GetBuyIns();
  ASSERT_EQ(buyIns.size(), 2u) << "games 11 and 13 carry the same label";
  const int32_t micro = buyIns.at("0.05/0.10");
  const int32_t high = buyIns.at("1/2");

  EXPECT_FALSE(m_list->ApplyFilters(Filters(kPagesDay, 0, high)));
  EXPECT_EQ(ShownIds(), (std::vector<uint64_t>{1008, 1006}));
  EXPECT_FALSE(m_list->ApplyFilters(Filters(kPagesDay, 0, micro)));
  EXPECT_EQ(ShownIds(), (std::vector<uint64_t>{1009, 1007, 1005, 1004, 1003, 1002}));
  EXPECT_FALSE(m_list->ApplyFilters(Filters(kPagesDay, 0, 7)));
  EXPECT_TRUE(ShownIds().empty()) << "a label index without games";

  // The next request is the new day's first: none was sent for the filters.
  SetReply(kHandsPath, R"({"status": "ok", "hands": []})");
  EXPECT_TRUE(m_list->ApplyFilters(Filters(kPagesDay - 86400, 0)));
  const std::vector<CTndVariant> sent = Requests(kHandsPath, 4);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(Member(sent[3], "stime").ToUInt64(), kPagesDay - 86400);
  EXPECT_EQ(HidOf(sent[3]), "-");
  ASSERT_TRUE(m_owner.WaitForFinished(4));
  EXPECT_EQ(m_list->GetBuyInCount(), 0) << "a new day starts its labels again";
}

TEST_F(HandsListDataProviderTest, SortsByPotAndWinningsAndReadsAscendingFromTheEnd) {
  ListTheDay();
  struct SCase {
    int32_t column;
    bool ascending;
    std::vector<uint64_t> ids;
  } cases[] = {
      {1, false, {1004, 1008, 1006, 1002, 1009, 1005, 1003, 1007}},
      {2, true, {1008, 1007, 1002, 1005, 1003, 1009, 1006, 1004}},
      {2, false, {1004, 1006, 1009, 1003, 1005, 1002, 1007, 1008}},
      {0, true, {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009}},
  };
  for (const SCase& each : cases) {
    m_list->SetSortOrder(each.column, each.ascending);
    EXPECT_EQ(ShownIds(), each.ids) << "column " << each.column << (each.ascending ? " ascending" : " descending");
  }
}

TEST_F(HandsListDataProviderTest, RefreshOfTodayMergesNewHandsWithoutDuplicates) {
  const uint64_t today = tndpokerlib::TndUserDayStart(static_cast<uint64_t>(m_now.load()));
  auto hand = [today](uint64_t hid) {
    return "[" + std::to_string(hid) + ", 100, " + std::to_string(today + hid) + ", 10, 0, 11, \"t\", \"ahkd\", 50]";
  };
  SetReply(kHandsPath, R"({"status": "ok", "hands": [)" + hand(2005) + "," + hand(2004) + "," + hand(2003) + "," +
                           hand(2002) + "," + hand(2001) + R"(], "refs": {"11": "0.05/0.10"}})");
  ASSERT_TRUE(m_list->ApplyFilters(Filters(today, 0)));
  ASSERT_TRUE(m_owner.WaitForFinished(1));

  // Four new hands on top of two held ones; the follow-up from the oldest held
  // hand brings nothing new and ends the refresh.
  SetReply(kHandsPath, R"({"status": "ok", "hands": [)" + hand(2009) + "," + hand(2008) + "," + hand(2007) + "," +
                           hand(2006) + "," + hand(2005) + "," + hand(2004) +
                           R"(], "refs": {"11": "0.05/0.10"}, "nexthid": 2003})");
  SetReply(kHandsPath, R"({"status": "ok", "hands": [)" + hand(2001) + "]}", "2001");
  EXPECT_FALSE(m_list->ApplyFilters(Filters(today, 0)));
  const std::vector<CTndVariant> sent = Requests(kHandsPath, 3);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(HidOf(sent[1]), "-");
  EXPECT_EQ(HidOf(sent[2]), "2001");
  ASSERT_TRUE(m_owner.WaitForFinished(2));
  EXPECT_EQ(ShownIds(), (std::vector<uint64_t>{2009, 2008, 2007, 2006, 2005, 2004, 2003, 2002, 2001}));
  EXPECT_EQ(m_list->GetBuyInCount(), 1);
}

TEST_F(HandsListDataProviderTest, ACancelledListingResumesFromItsCursor) {
  SetReply(kHandsPath, DataFile("gethands_day_page1.json"));
  SetReply(kHandsPath, DataFile("gethands_day_page2.json"), "1006", 200, "resume-page2");
  SetReply(kHandsPath, DataFile("gethands_day_page3.json"), "1003");
  ASSERT_TRUE(m_list->ApplyFilters(Filters(kPagesDay, 0)));
  ASSERT_EQ(Requests(kHandsPath, 2).size(), 2u);
  m_list->CancelRequest();
  Mark("resume-page2");

  SetReply(kHandsPath, DataFile("gethands_day_page2.json"), "1006");
  EXPECT_FALSE(m_list->ApplyFilters(Filters(kPagesDay, 0)));
  const std::vector<CTndVariant> sent = Requests(kHandsPath, 4);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(HidOf(sent[2]), "1006") << "taken up where it stopped";
  EXPECT_EQ(HidOf(sent[3]), "1003");
  ASSERT_TRUE(m_owner.WaitForFinished(3));
  EXPECT_EQ(m_owner.Finished(), (std::vector<bool>{false, false, false})) << "the cancel is silent";
  EXPECT_EQ(ShownIds().size(), 8u);
}

TEST_F(HandsListDataProviderTest, FailedRepliesReportAFailureAndKeepTheRows) {
  struct SCase {
    const char* what;
    int status;
    const char* body;
  } cases[] = {
      {"server error", 500, R"({"status": "ok", "hands": []})"},
      {"error status", 200, R"({"status": "error"})"},
      {"no status", 200, R"({"hands": []})"},
      {"not JSON", 200, "<html>"},
  };
  size_t finished = 0;
  for (const SCase& each : cases) {
    SetReply(kHandsPath, each.body, "", each.status);
    ASSERT_TRUE(m_list->ApplyFilters(Filters(kPagesDay + 86400 * (finished + 1), 0))) << each.what;
    ASSERT_TRUE(m_owner.WaitForFinished(++finished)) << each.what;
    EXPECT_TRUE(m_owner.Finished().back()) << each.what;
  }
}

TEST_F(HandsListDataProviderTest, ATransferFailureReportsAFailure) {
  SetLink("http://127.0.0.1:1");
  m_list = std::make_shared<CLobbyHistoryPageHandsListDataProvider>(&m_owner, Services());
  ASSERT_TRUE(m_list->LoadDefinition(Definitions(), "historyHands"));
  ASSERT_TRUE(m_list->ApplyFilters(Filters(kPagesDay, 0)));
  ASSERT_TRUE(m_owner.WaitForFinished(1));
  EXPECT_EQ(m_owner.Finished(), std::vector<bool>{true});
}

TEST_F(HandsListDataProviderTest, AServerRepeatingItsNextHandIdIsStopped) {
  SetReply(kHandsPath, R"({"status": "ok", "hands": [[600, 1, 2, 3, 4, 5, "t", "ahkd", 6]], "nexthid": 500})");
  SetReply(kHandsPath, R"({"status": "ok", "hands": [[500, 1, 2, 3, 4, 5, "t", "ahkd", 6]], "nexthid": 500})", "500");
  ASSERT_TRUE(m_list->ApplyFilters(Filters(kPagesDay, 0)));
  ASSERT_TRUE(m_owner.WaitForFinished(2));

  // Complete: the same filters ask nothing, so the next request is another day's.
  SetReply(kHandsPath, R"({"status": "ok", "hands": []})");
  EXPECT_FALSE(m_list->ApplyFilters(Filters(kPagesDay, 0)));
  EXPECT_TRUE(m_list->ApplyFilters(Filters(kPagesDay - 86400, 0)));
  const std::vector<CTndVariant> sent = Requests(kHandsPath, 3);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(Member(sent[2], "stime").ToUInt64(), kPagesDay - 86400);
}

// Hands `first` down to `first - count + 1`, newest first, at one time, of game 11.
std::string HandsFrom(uint64_t first, size_t count, uint64_t time) {
  std::string hands;
  for (size_t i = 0; i < count; ++i) {
    if (i != 0) hands += ",";
    hands += "[" + std::to_string(first - i) + ", 100, " + std::to_string(time) + ", 10, 0, 11, \"t\", \"ahkd\", 50]";
  }
  return hands;
}

std::string Page(const std::string& hands, uint64_t nextHandId) {
  std::string page = R"({"status": "ok", "refs": {"11": "0.05/0.10"}, "hands": [)" + hands + "]";
  if (nextHandId != 0) page += ", \"nexthid\": " + std::to_string(nextHandId);
  return page + "}";
}

// A server that would go on answering is stopped, the listing then complete:
// by a refresh whose page adds nothing, after 200 pages, at 20,000 hands.
TEST_F(HandsListDataProviderTest, AListingStopsAtEachOfItsLimits) {
  struct SPage {
    std::string hid;
    std::string body;
  };
  struct SCase {
    const char* what;
    uint64_t day;
    std::vector<SPage> listing;
    // Served to the same filters applied again once the listing ended.
    std::vector<SPage> refresh;
    size_t requests;
    size_t reports;
    int32_t rows;
  };
  const uint64_t today = tndpokerlib::TndUserDayStart(static_cast<uint64_t>(m_now.load()));
  SCase held{"a refresh that adds nothing", today, {{"", Page(HandsFrom(3003, 3, today + 60), 0)}}, {}, 2, 2, 3};
  // The held hands again, and a next page: asked for, it would bring the same.
  held.refresh = {{"", Page(HandsFrom(3003, 3, today + 60), 3000)}, {"3001", Page(HandsFrom(3001, 1, today), 0)}};
  // Pages of one hand each, each naming the next, 260 of them.
  SCase pages{"200 pages", kPagesDay, {}, {}, 200, 200, 200};
  for (uint64_t hid = 5000; hid > 4740; --hid)
    pages.listing.push_back({hid == 5000 ? "" : std::to_string(hid), Page(HandsFrom(hid, 1, kPagesDay), hid - 1)});
  // Pages of 8,000 hands: the third is taken only in part.
  SCase hands{"20,000 hands", kPagesDay + 86400, {}, {}, 3, 3, 20000};
  for (uint64_t hid : {100000, 92000, 84000})
    hands.listing.push_back(
        {hid == 100000 ? "" : std::to_string(hid), Page(HandsFrom(hid, 8000, kPagesDay), hid - 8000)});
  hands.listing.push_back({"76000", Page(HandsFrom(76000, 10, kPagesDay), 0)});

  for (const SCase* each : {&held, &pages, &hands}) {
    m_history.UsePath(std::string("_") + std::to_string(each->requests));
    for (const SPage& page : each->listing) SetReply(kHandsPath, page.body, page.hid);
    CListOwner owner;
    auto list = std::make_shared<CLobbyHistoryPageHandsListDataProvider>(&owner, Services());
    ASSERT_TRUE(list->LoadDefinition(Definitions(), "historyHands"));
    ASSERT_TRUE(list->ApplyFilters(Filters(each->day, 0))) << each->what;
    if (!each->refresh.empty()) {
      ASSERT_TRUE(owner.WaitForFinished(1)) << each->what;
      for (const SPage& page : each->refresh) SetReply(kHandsPath, page.body, page.hid);
      EXPECT_FALSE(list->ApplyFilters(Filters(each->day, 0))) << each->what;
    }
    ASSERT_TRUE(owner.WaitForFinished(each->reports)) << each->what;
    EXPECT_FALSE(list->IsFetching()) << each->what << ": no further page asked for";
    EXPECT_EQ(Requests(kHandsPath, each->requests).size(), each->requests) << each->what;
    EXPECT_EQ(owner.Finished(), std::vector<bool>(each->reports, false)) << each->what;
    EXPECT_EQ(list->GetShownRowCount(), each->rows) << each->what;
    list->DetachOwner();
  }
}

TEST_F(HandsListDataProviderTest, AListingWithHandIdFiltersIsIgnored) {
  CTndVariant search = Filters(kPagesDay, 0);
  search.SetKey("handId", CTndVariant("1009"));
  EXPECT_FALSE(m_list->ApplyFilters(search));
  EXPECT_FALSE(m_list->ApplyFilters(ParseJson(R"({"tableType": 0})"))) << "no day";
  ServeTheDay();
  EXPECT_TRUE(m_list->ApplyFilters(Filters(kPagesDay, 0))) << "the first listing is still to come";
  ASSERT_TRUE(m_owner.WaitForFinished(3));
}

// A slow reply for a listing cancelled meanwhile, whose client the pool may
// hand on, changes no row and sends no follow-up.
TEST_F(HandsListDataProviderTest, ASlowReplyAfterACancelChangesAndSendsNothing) {
  for (int round = 0; round < 10; ++round) {
    const std::string key = "slow-" + std::to_string(round);
    const uint64_t day = kPagesDay + 86400 * static_cast<uint64_t>(2 * round + 1);
    // The first idle client, which the list takes next.
    const tndpokerlib::CTndHttpListener2* slow = m_pool->GetListener().get();
    SetReply(kHandsPath, DataFile("gethands_day_page1.json"), "", 200, key);
    ASSERT_TRUE(m_list->ApplyFilters(Filters(day, 0)));
    const size_t asked = static_cast<size_t>(2 * round + 1);
    ASSERT_EQ(Requests(kHandsPath, asked).size(), asked);
    m_list->CancelRequest();
    SetReply(kHandsPath, R"({"status": "ok", "hands": [[7, 1, 2, 3, 4, 5, "t", "ahkd", 6]]})");
    ASSERT_TRUE(m_list->ApplyFilters(Filters(day + 86400, 0)));
    ASSERT_TRUE(m_owner.WaitForFinished(static_cast<size_t>(round + 1)));
    Mark(key);
    // The slow client is handed out again once its reply has been read.
    ASSERT_TRUE(tndpokerlib::testing::WaitUntil([this, slow] { return m_pool->GetListener().get() == slow; }));
    EXPECT_EQ(ShownIds(), std::vector<uint64_t>{7}) << "round " << round;
  }
  const std::vector<CTndVariant> sent = Requests(kHandsPath, 20);
  EXPECT_EQ(sent.size(), 20u);
  for (const CTndVariant& body : sent) EXPECT_EQ(HidOf(body), "-") << "a follow-up of a cancelled listing";
  EXPECT_EQ(m_owner.Finished(), std::vector<bool>(10, false));
}

}  // namespace
}  // namespace historytest
