#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/selectors/detached_specific_mtt_lobby_service.h"
#include "app/selectors/lobby_games_selector_mtt_page.h"
#include "app/selectors/lobby_mtt_specific_sort_memory.h"
#include "app/selectors/lobby_mtt_specific_view.h"
#include "tests/app/selectors/mtt_schedule_fixture.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/pager_strip.h"
#include "tndpokerlib/controls/check_box2_frame.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/poker_message_ids.h"

namespace mtttest {
namespace {

using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ToJson;
using TndRecord::Member;

// The single-tournament lobby as the page drives it: a log of its calls.
class CLobbyViewDouble : public ILobbyMttSpecificView {
 public:
  explicit CLobbyViewDouble(std::string* log) : m_log(log) {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    *m_log += std::string("create:") + (parent ? parent->GetName().c_str() : "-") + " ";
    return parent != nullptr;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    *m_log += show ? "show " : "hide ";
    m_shown = show;
    return true;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  void SetTournamentId(uint64_t id) override { *m_log += "id:" + std::to_string(id) + " "; }
  void SetParentObject(libvint::IDisplayObject* parent) override {
    *m_log += std::string("parent:") + (parent ? parent->GetName().c_str() : "-") + " ";
  }

 private:
  std::string* m_log;
  bool m_shown = false;
};

class CDetachedDouble : public IDetachedSpecificMttLobbyService {
 public:
  bool IsLobbyOpen(uint64_t id) override { return id == 79; }
  bool OpenLobby(uint64_t id) override {
    m_opened += std::to_string(id) + " ";
    return IsLobbyOpen(id);
  }
  std::string m_opened;
};

// The tournament page on the asset set's records, with the pages of each
// case and doubles for the single-tournament lobby and the detached lobbies.
class MttSelectorPageTest : public CMttScheduleTest {
 protected:
  void SetUp() override {
    CMttScheduleTest::SetUp();
    TalmirSetLobbyMttSpecificViewFactory([this] { return std::make_unique<CLobbyViewDouble>(&m_log); });
  }
  void TearDown() override {
    TalmirSetLobbyMttSpecificViewFactory({});
    CMttScheduleTest::TearDown();
  }
  void DropPages() override { m_page.reset(); }
  // Plays the window's message thread for the page.
  void Pump() {
    for (int round = 0; round < 8; ++round) {
      std::vector<CRecordingWindow::SPost> posts = m_window.Take();
      if (posts.empty()) return;
      for (const CRecordingWindow::SPost& post : posts) m_page->OnMessage(post.sender.get(), post.id, post.data);
    }
  }

  // The page over these "supportedPages" (the asset set's when empty).
  void MakePage(const std::string& pages = "") {
    if (!pages.empty()) {
      CTndVariant setup = Definition("mttSelectorPagesSetup");
      setup.SetKey("supportedPages", ParseJson(pages));
      m_definitions.SetKey("mttSelectorPagesSetup", setup);
    }
    STalmirSelectorServices services = Services();
    services.detachedMttLobby = &m_detached;
    m_page = std::make_shared<CLobbyGamesSelectorMttPage>(services);
    m_page->SetViewCreationData(Definition("mttSelectorCreationData"));
    m_stage->Lock();
    ASSERT_TRUE(m_page->Create(m_stage->FindObjectByNameShared("lobbySDIContainerFrame"), m_definitions));
    m_stage->Unlock();
  }
  std::vector<int32_t> Types() {
    std::vector<int32_t> types;
    for (const auto& record : m_page->GetPageRecords()) types.push_back(record.pageType);
    return types;
  }
  static std::string Schedule(const std::string& extra = "") {
    return R"({"pageContainerDefPrefix": "mttSchedulePage", "listViewDataProviderPrefix": "mttList")" + extra + "}";
  }

  std::string m_log;
  CDetachedDouble m_detached;
  std::shared_ptr<CLobbyGamesSelectorMttPage> m_page;
};

const std::string kRoutingPages = R"([
  {"pageType": 3, "menuDynamicTitleLangId": "lobby.mttSelector.tickets",
   "pageCreationData": {"ticketsInclusiveTags": ["mtt"]}},
  {"pageType": 4, "pageCreationData": )" +
                                  std::string(R"({"pageContainerDefPrefix": "mttSchedulePage",
   "listViewDataProviderPrefix": "mttList", "dataProviderStaticFilter": {"tags": ["A"]}}},
  {"pageType": 1, "pageCreationData": {"pageContainerDefPrefix": "mttSchedulePage",
   "listViewDataProviderPrefix": "mttList", "filterViewObjId": "mttScheduleFilter"}},
  {"pageType": 2, "pageCreationData": {"pageContainerDefPrefix": "mttSchedulePage",
   "listViewDataProviderPrefix": "mttList", "dataProviderStaticFilter": {"tags": ["A", "B", "C"]}}},
  {"pageType": 7, "pageCreationData": {"pageContainerDefPrefix": "mttSchedulePage",
   "listViewDataProviderPrefix": "mttList", "dataProviderStaticFilter": {"tags": ["A"]}}},
  {"pageType": 42, "pageCreationData": {"pageContainerDefPrefix": "mttSchedulePage",
   "listViewDataProviderPrefix": "mttList", "dataProviderStaticFilter": {"tags": "B"}}},
  {"pageType": 101},
  {"pageType": 5}
])");

TEST_F(MttSelectorPageTest, OpeningATournamentTakesANumberOrATourIdAndPrefersItsOwnWindow) {
  ASSERT_NO_FATAL_FAILURE(MakePage());
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ("create:mttSpecificLobbyView ", m_log) << "made once, on the first pager objects";
  ASSERT_NE(nullptr, m_page->GetTournamentLobbyView());
  struct SCase {
    const char* what;
    std::string payload;
    std::string log;
    std::string opened;
  };
  const std::vector<SCase> cases = {
      {"a number", "77", "id:77 parent:mttSelectorPage show ", ""},
      {"a map with tourId, the view already shown", R"({"tourId": 78})", "id:78 ", ""},
      {"0", "0", "", ""},
      {"an empty map", "{}", "", ""},
      {"a map without tourId", R"({"trid": 5})", "", ""},
      {"a list", "[77]", "", ""},
      {"a tournament with its own window", "79", "", "79 "},
  };
  for (const SCase& c : cases) {
    m_log.clear();
    m_detached.m_opened.clear();
    m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, ParseJson(c.payload));
    EXPECT_EQ(c.log, m_log) << c.what;
    EXPECT_EQ(c.opened, m_detached.m_opened) << c.what;
  }
}

TEST_F(MttSelectorPageTest, FilteredScheduleRequestsGoToTheirSchedule) {
  ASSERT_NO_FATAL_FAILURE(MakePage(kRoutingPages));
  ASSERT_TRUE(m_page->Show(true));
  Pump();
  EXPECT_EQ((std::vector<int32_t>{3, 4, 1, 2, 7, 42, 5}), Types()) << "type 101 is left out";
  // Hidden, the page only remembers the page its next showing starts on.
  ASSERT_TRUE(m_page->Show(false));
  ASSERT_EQ(-1, m_page->GetCurrentPageIndex());
  struct SCase {
    const char* what;
    std::string payload;
    int32_t expected;
  };
  const std::vector<SCase> cases = {
      {"every static tag asked for; the type-4 schedule never", R"({"tags": ["A", "B"]})", 4},
      {"an empty tag list from another schedule: the first one", R"({"tags": []})", 2},
      {"all three", R"({"tags": ["C", "A", "B"]})", 3},
      {"static tags that are no list match nothing", R"({"tags": ["B"]})", 2},
      {"request tags that are no list; the first schedule stays", R"({"tags": "A"})", 2},
  };
  for (const SCase& c : cases) {
    m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED, ParseJson(c.payload));
    EXPECT_EQ(c.expected, m_page->GetCurrentPageIndex()) << c.what;
  }
}

TEST_F(MttSelectorPageTest, AnExternalFilterReachesTheFirstScheduleAlsoWhenItWasNeverShown) {
  ASSERT_NO_FATAL_FAILURE(MakePage(kRoutingPages));
  ASSERT_TRUE(m_page->Show(true));
  ASSERT_EQ(0u, m_page->CountSubPagesOfType(1)) << "the tickets page is current";
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED,
                    ParseJson(R"({"externalFilterSetupData": {"tags": ["turbo", "hyper", "pinned"]}})"));
  Pump();
  EXPECT_EQ(2, m_page->GetCurrentPageIndex());
  ASSERT_EQ(1u, m_page->CountSubPagesOfType(1));
  auto* schedule = dynamic_cast<CLobbyGamesSelectorMttSchedulePage*>(m_page->GetSubPage(2));
  ASSERT_NE(nullptr, schedule);
  ASSERT_NE(nullptr, schedule->GetFilterView());
  EXPECT_EQ(R"({"tags":["pinned"]})", ToJson(schedule->GetFilterView()->GetExternalFilter()));
  EXPECT_EQ(1, dynamic_cast<tndpokerlib::CCheckBox2Frame*>(Object("mttScheduleFilterButtonTag0"))->Get3State());
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, m_page->GetPageRecords()[2].externalParams.GetType()) << "handed over once";

  // Hidden, the request waits in the record for the next showing.
  ASSERT_TRUE(m_page->Show(false));
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED,
                    ParseJson(R"({"externalFilterSetupData": {"targetTournamentId": 4242}})"));
  EXPECT_EQ("{\"externalFilterSetupData\":{\"targetTournamentId\":4242}}",
            ToJson(m_page->GetPageRecords()[2].externalParams));
  ASSERT_TRUE(m_page->Show(true));
  Pump();
  EXPECT_EQ("4242", std::string(schedule->GetFilterView()->GetNameSearchText().c_str()));
}

TEST_F(MttSelectorPageTest, TicketCountsInTheStripAndTheSortMemoryGoesWithTheConnection) {
  auto* tickets = dynamic_cast<tndpokerlib::CTndPokerDBTournamentTicketsTable*>(
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentTicketsTable>(m_store.get(),
                                                                             tndpokerlib::kTournamentTicketsTableGuid));
  ASSERT_NE(nullptr, tickets);
  const std::string until = std::to_string(kScheduleNow + 86400);
  tickets->ApplyTickets(ParseJson(R"({"tourtickets": [[1, "T", )" + until +
                                  R"(, 500, {"trnids": [], "tags": ["mtt"]}, "active", 1],
                                           [2, "T", )" +
                                  until +
                                  R"(, 500, {"trnids": [], "tags": ["mtt"]}, "active", 1],
                                           [3, "T", )" +
                                  until + R"(, 500, {"trnids": [], "tags": ["sng"]}, "active", 1]]})"),
                        false);
  ASSERT_NO_FATAL_FAILURE(MakePage());
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(2, m_page->GetTicketsCount());
  TTndString<char> title;
  ASSERT_TRUE(m_page->GetDynamicPageTitle(m_page->GetPageRecords()[2], title));
  EXPECT_EQ("My tickets (2)", std::string(title.c_str()));
  EXPECT_FALSE(m_page->GetDynamicPageTitle(m_page->GetPageRecords()[0], title)) << "only the tickets page";
  // The strip's third tab shows it; a ticket more, announced by 108699, too.
  const auto tabText = [&] {
    m_stage->Lock();
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    auto* strip = m_page->GetCurrentPagerObjects()->pagerStrip;
    std::string text = "<none>";
    for (int32_t i = 0; strip != nullptr && i < strip->GetNumChildren(); ++i) {
      auto* item = dynamic_cast<libvint::CDisplayObject*>(strip->GetChildAt(i).get());
      auto* field = dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndices(item, {1}).get());
      if (field != nullptr && std::string(field->GetText().c_str()).rfind("My tickets", 0) == 0)
        text = field->GetText().c_str();
    }
    m_stage->Unlock();
    return text;
  };
  EXPECT_EQ("My tickets (2)", tabText());
  tickets->ApplyTickets(
      ParseJson(R"({"tourtickets": [[4, "T", )" + until + R"(, 500, {"trnids": [], "tags": ["mtt"]}, "active", 1]]})"),
      true);
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ(3, m_page->GetTicketsCount());
  EXPECT_EQ("My tickets (3)", tabText());

  CLobbyMttSpecificSortMemory::Remember(5, 2, false);
  CLobbyMttSpecificSortMemory::Remember(6, 1, true);
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(0u, CLobbyMttSpecificSortMemory::Size());
  EXPECT_TRUE(m_page->GetPageRecords().empty()) << "the base dropped its records first";
}

}  // namespace
}  // namespace mtttest
