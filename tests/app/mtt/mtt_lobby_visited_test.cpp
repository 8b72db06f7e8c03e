#include <algorithm>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/display/text_field.h"
#include "tests/app/mtt/mtt_lobby_fixture.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/poker_message_ids.h"

namespace mttlobbytest {
namespace {

constexpr const char* kSide = "mttMyVisitedTournamentsView";

class CMttLobbyVisitedTest : public CMttLobbyTest {
 protected:
  void SetUp() override {
    CMttLobbyTest::SetUp();
    if (HasFatalFailure()) return;
    for (uint64_t id : {101, 102, 103}) Push(id, R"("time": )" + std::to_string(kNow + 7200));
  }
  CTalmirLobbyMttSpecificMyVisitedTournamentsView& Side() { return *m_view->GetVisitedView(); }
  CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider& List() { return *Side().GetProvider(); }
  // Hands the stage's posts back to the view, as its window does; the ids it handed.
  std::vector<uint32_t> Deliver() {
    std::vector<uint32_t> ids;
    auto* stage = dynamic_cast<libvint::IDisplayObject*>(&m_stage->GetStageObject());
    for (const auto& message : PostedMessages()) {
      ids.push_back(message.id);
      m_view->OnMessage(stage, message.id, message.data);
    }
    return ids;
  }
  // The listed ids, top first, with the selected one in brackets.
  std::string Listed() {
    std::string out;
    for (int32_t i = 0; i < List().GetCount(); ++i) {
      const std::string id = std::to_string(List().GetTournamentIdAt(i));
      out += (i > 0 ? " " : "") + (i == List().GetSelectedIndex() ? "[" + id + "]" : id);
    }
    return out;
  }
  // Opens 101, then 102, then 103 in the lobby: the list reads 103 102 101.
  void VisitThree() {
    Open(101);
    Deliver();
    m_view->SetTournamentId(102);
    Deliver();
    m_view->SetTournamentId(103);
    Deliver();
  }
  int32_t Close(uint64_t id) {
    for (int32_t i = 0; i < List().GetCount(); ++i) {
      if (List().GetTournamentIdAt(i) != id) continue;
      const std::shared_ptr<libvint::CDisplayObject> row = List().GetView(i, nullptr);
      libvint::CDisplayObject* button = row ? row->GetChildObjectAt(2) : nullptr;
      if (button == nullptr) return -2;
      EXPECT_EQ(button->GetName(), "mttMyVisitedTournamentsViewButtonItemClose");
      return m_view->OnMessage(button, platform::kMsgLeftButtonUp, CTndVariant());
    }
    return -2;
  }
  // The tournaments the side view asked the lobby to open since the last look.
  std::vector<uint64_t> Opened() {
    std::vector<uint64_t> ids;
    for (const CTndVariant& data : Posts(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY)) {
      uint64_t id = 0;
      TndRecord::ReadNumber(&data, id);
      ids.push_back(id);
    }
    return ids;
  }
};

TEST_F(CMttLobbyVisitedTest, EveryOpenedTournamentIsListedLatestFirstAndAReopenKeepsTheOrder) {
  ASSERT_NE(m_view->GetVisitedView(), nullptr) << "the definitions give the side list";
  VisitThree();
  EXPECT_TRUE(m_view->IsShown());
  EXPECT_TRUE(Visible(kSide));
  EXPECT_EQ(Listed(), "[103] 102 101");
  Push(102, R"("tname": "Renamed", "time": )" + std::to_string(kNow + 7200));
  m_view->SetTournamentId(102);
  Deliver();
  EXPECT_EQ(Listed(), "103 [102] 101") << "in place, its record replaced";
  const std::shared_ptr<libvint::CDisplayObject> row = List().GetView(1, nullptr);
  ASSERT_TRUE(row);
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(row->GetChildObjectAt(0))->GetText(), "Renamed");
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(row->GetChildObjectAt(0))->GetColor(), 4294034447u) << "in gold";
}

TEST_F(CMttLobbyVisitedTest, ClosingAboveAtAndBelowTheSelection) {
  struct SCase {
    const char* what;
    uint64_t select;
    uint64_t close;
    const char* listed;
    uint64_t opened;
  };
  const SCase cases[] = {
      {"above the selection", 102, 103, "[102] 101", 102},     {"the selected first one", 103, 103, "[102] 101", 102},
      {"the selected middle one", 102, 102, "[103] 101", 103}, {"below the selection", 103, 101, "[103] 102", 103},
      {"the last, selected", 101, 101, "103 [102]", 102},
  };
  for (const SCase& c : cases) {
    m_view->Show(false);
    List().Clear();
    VisitThree();
    m_view->SetTournamentId(c.select);
    Deliver();
    ASSERT_EQ(Close(c.close), 0) << c.what;
    EXPECT_EQ(Listed(), c.listed) << c.what;
    EXPECT_EQ(Opened(), std::vector<uint64_t>{c.opened}) << c.what;
  }
}

TEST_F(CMttLobbyVisitedTest, ClosingTheOnlyEntryClosesTheLobby) {
  Open(101);
  Deliver();
  ASSERT_EQ(Close(101), 0);
  EXPECT_EQ(List().GetCount(), 0);
  const std::vector<uint32_t> handed = Deliver();
  EXPECT_NE(std::find(handed.begin(), handed.end(), GM_TNDPOKER_MTT_LOBBY_VISITED_LIST_EMPTY), handed.end());
  EXPECT_FALSE(m_view->IsShown()) << "an empty list hides the lobby";
  EXPECT_FALSE(Visible(kSide));
}

TEST_F(CMttLobbyVisitedTest, TheRefreshDropsCancelledTournamentsAndKeepsTheSelection) {
  VisitThree();
  m_view->SetTournamentId(101);
  Deliver();
  ASSERT_EQ(Listed(), "103 102 [101]");
  Push(103, R"("tournamentStatus": "CANCELLED")");
  libvint::CDisplayObject* root = Named(kSide);
  ASSERT_NE(root, nullptr);
  AdvanceMs(CTalmirLobbyMttSpecificMyVisitedTournamentsView::kRefreshMs - 1);
  EXPECT_NE(root->GetTimerInterval(), 0) << "not yet";
  EXPECT_EQ(Listed(), "103 102 [101]");
  AdvanceMs(1);
  // The window hands the root's tick back.
  EXPECT_EQ(m_view->OnMessage(root, platform::kMsgTimer, CTndVariant()), 0);
  EXPECT_EQ(Listed(), "102 [101]") << "the same tournament stays selected";
  EXPECT_EQ(Opened(), std::vector<uint64_t>{101});
  EXPECT_EQ(root->GetTimerInterval(), CTalmirLobbyMttSpecificMyVisitedTournamentsView::kRefreshMs) << "re-armed";
  Push(101, R"("removed": true)");
  Push(102, R"("tournamentStatus": "CANCELLED")");
  EXPECT_EQ(m_view->OnMessage(root, platform::kMsgTimer, CTndVariant()), 0);
  EXPECT_EQ(List().GetCount(), 0);
  const std::vector<uint32_t> handed = Deliver();
  EXPECT_NE(std::find(handed.begin(), handed.end(), GM_TNDPOKER_MTT_LOBBY_VISITED_LIST_EMPTY), handed.end());
  EXPECT_FALSE(m_view->IsShown());
}

TEST_F(CMttLobbyVisitedTest, StatusTexts) {
  struct SCase {
    const char* what;
    std::string record;
    const char* label;
    std::string value;
  };
  auto at = [](int64_t offset) { return std::to_string(kNow + offset); };
  const std::vector<SCase> cases = {
      {"no start", R"({"trid": 1})", "", ""},
      {"registration opens in 30 minutes",
       R"({"trid": 1, "time": )" + at(7200) + R"(, "registrationOpens": )" + at(1800) + "}", "Registration opens in",
       "30m"},
      {"registration opens in 2 hours",
       R"({"trid": 1, "time": )" + at(14400) + R"(, "registrationOpens": )" + at(7200) + "}", "Registration opens",
       tndpokerlib::TndFormatDateTime(static_cast<uint64_t>(kNow + 7200), 0, &m_texts).c_str()},
      {"starts in 10 minutes", R"({"trid": 1, "time": )" + at(600) + "}", "Starts in", "10m"},
      {"starts in 2 hours", R"({"trid": 1, "time": )" + at(7200) + "}", "Starts",
       tndpokerlib::TndFormatDateTime(static_cast<uint64_t>(kNow + 7200), 0, &m_texts).c_str()},
      {"ended",
       R"({"trid": 1, "time": )" + at(-7200) + R"(, "tournamentStatus": "ENDED", "tournamentEnded": )" + at(-3600) +
           "}",
       "Ran for", "1h 0m"},
      {"ended before it started",
       R"({"trid": 1, "time": )" + at(-3600) + R"(, "tournamentStatus": "ENDED", "tournamentEnded": )" + at(-7200) +
           "}",
       "Ran for", "0m"},
      {"ended without an end", R"({"trid": 1, "time": )" + at(-7200) + R"(, "tournamentStatus": "ENDED"})", "Ran for",
       ""},
      {"late registration", R"({"trid": 1, "time": )" + at(-600) + R"(, "registrationCloses": )" + at(1200) + "}",
       "Late reg. ends in", "20m"},
      {"late registration over", R"({"trid": 1, "time": )" + at(-3600) + R"(, "registrationCloses": )" + at(-60) + "}",
       "Running for", "1h 0m"},
      {"running", R"({"trid": 1, "time": )" + at(-5400) + "}", "Running for", "1h 30m"},
  };
  for (const SCase& c : cases) {
    CTndVariant record;
    ASSERT_TRUE(CTndObject((R"({"r": )" + c.record + "}").c_str()).Get("r", record)) << c.what;
    TTndString<char> label;
    TTndString<char> value;
    List().FormatStatus(record, label, value);
    EXPECT_EQ(label, c.label) << c.what;
    EXPECT_EQ(value, c.value) << c.what;
  }
}

TEST_F(CMttLobbyVisitedTest, TheLostConnectionEmptiesTheListAlsoWhileHidden) {
  VisitThree();
  m_view->Show(false);
  ASSERT_EQ(List().GetCount(), 3);
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(List().GetCount(), 0);
}

TEST_F(CMttLobbyVisitedTest, AtMostAHundredEntriesTheOldestGoing) {
  for (uint64_t id = 1; id <= 150; ++id) {
    CTndVariant record(TndVariantMap{});
    record.SetKey("trid", CTndVariant().SetUInt64(id));
    List().SetSelectedIndex(List().AddTournament(record));
  }
  ASSERT_EQ(List().GetCount(),
            static_cast<int32_t>(CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::kMaxEntries));
  EXPECT_EQ(List().GetTournamentIdAt(0), 150u);
  EXPECT_EQ(List().GetTournamentIdAt(99), 51u);
  EXPECT_EQ(List().AddTournament(CTndVariant(TndVariantMap{})), -1) << "no id";
}

}  // namespace
}  // namespace mttlobbytest
