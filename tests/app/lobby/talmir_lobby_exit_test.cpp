#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "tests/app/lobby/lobby_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace lobbytest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class TalmirLobbyExitTest : public CLobbyFixture {
 protected:
  void LogIn() {
    m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
    m_journal.Take();
  }
};

TEST_F(TalmirLobbyExitTest, TheQuestionNamesOpenTablesAndYesWaitsForTheOtherModules) {
  struct SCase {
    int64_t tables;
    int64_t oneWindowTables;
    const char* question;
  };
  const SCase cases[] = {{0, 0, "common.questions.exit_from_app"},
                         {2, 0, "common.questions.exit_from_app_active"},
                         {0, 1, "common.questions.exit_from_app_active"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.question);
    m_openTables = c.tables;
    m_oneWindow = c.oneWindowTables > 0;
    m_oneWindowMode.m_tables = c.oneWindowTables;
    ASSERT_NO_FATAL_FAILURE(StartLobby());
    LogIn();
    EXPECT_FALSE(m_lobby->ConfirmExit()) << "the answer is pending";
    EXPECT_TRUE(m_lobby->IsExiting());
    if (m_oneWindow) {
      EXPECT_THAT(m_journal.Take(), Contains(std::string("one-window box ") + c.question));
    } else {
      EXPECT_EQ(BoxText(), c.question);
    }
    m_lobby.reset();
  }
}

TEST_F(TalmirLobbyExitTest, YesLogsOutHidesTheStagesAndClosesOnceTheLobbyIsTheLastModule) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  LogIn();
  m_openTables = 1;
  m_modules = 2;
  ASSERT_FALSE(m_lobby->ConfirmExit());
  AnswerBox(0);
  EXPECT_THAT(m_journal.Take(), ElementsAre("logout user", "broadcast 108197 null"));
  EXPECT_FALSE(m_lobby->GetMainStage()->IsActive());
  EXPECT_FALSE(m_lobby->GetModalStage()->IsActive());
  // The broadcast comes back: a table module is still there, so the wait
  // goes on (the timer, driven here by its 275).
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant());
  m_lobby->OnMessage(m_lobby->GetTimerObject(), 275, CTndVariant());
  EXPECT_THAT(Posted(), Not(Contains("108196 null")));
  // The table module is gone: the lobby asks to be closed.
  m_modules = 1;
  EXPECT_EQ(m_lobby->OnMessage(nullptr, 4102, CTndVariant()), 0);
  EXPECT_THAT(Posted(), ElementsAre("108196 null"));
  m_lobby->OnMessage(StageObject(), tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CTndVariant());
  EXPECT_THAT(m_journal.Take(), Contains("destroy 42 unlocked"));
}

// In one-window mode the mode manager's stages would keep the application
// window open after the lobby's: the lobby's close deletes the manager first.
TEST_F(TalmirLobbyExitTest, TheLobbysCloseDeletesTheOneWindowModeManagerBeforeTheLobbyGoes) {
  for (const bool oneWindow : {false, true}) {
    SCOPED_TRACE(oneWindow ? "one window" : "windows of their own");
    m_oneWindow = oneWindow;
    ASSERT_NO_FATAL_FAILURE(StartLobby());
    LogIn();
    m_lobby->OnMessage(StageObject(), tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CTndVariant());
    const std::vector<std::string> lines = m_journal.Take();
    const auto manager = std::find(lines.begin(), lines.end(), "destroy one-window mode");
    const auto lobby = std::find(lines.begin(), lines.end(), "destroy 42 unlocked");
    ASSERT_NE(lobby, lines.end());
    if (oneWindow) {
      EXPECT_LT(manager, lobby);
    } else {
      EXPECT_EQ(manager, lines.end());
    }
    m_lobby.reset();
    m_journal.Take();
  }
}

TEST_F(TalmirLobbyExitTest, NoClearsTheExitAndNothingIsAskedWithOnlyTheLoginPageUp) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  LogIn();
  ASSERT_FALSE(m_lobby->ConfirmExit());
  AnswerBox(1);
  EXPECT_FALSE(m_lobby->IsExiting());
  EXPECT_THAT(m_journal.Take(), Not(Contains("logout user")));
  EXPECT_TRUE(m_lobby->GetMainStage()->IsActive());

  // Logged out with no stage of the lobby up (the login page has none in
  // this fixture): nothing to ask.
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant(0));
  m_lobby->GetMainStage()->SetActive(false);
  EXPECT_TRUE(m_lobby->ConfirmExit());
  EXPECT_FALSE(m_lobby->IsExiting());
}

// A second close while the question is open logs out as a confirmed exit
// does, but keeps the window until the other modules are gone.
TEST_F(TalmirLobbyExitTest, ASecondCloseDuringTheQuestionLogsOutButAnswersFalse) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  LogIn();
  m_modules = 2;
  ASSERT_FALSE(m_lobby->ConfirmExit());
  EXPECT_FALSE(m_lobby->ConfirmExit());
  EXPECT_THAT(m_journal.Take(), ElementsAre("logout user", "broadcast 108197 null"));
  EXPECT_FALSE(m_lobby->GetMainStage()->IsActive());
  EXPECT_TRUE(m_lobby->IsExiting());
  EXPECT_FALSE(m_lobby->ConfirmExit()) << "a third close changes nothing";
  EXPECT_TRUE(m_journal.Take().empty());
}

TEST_F(TalmirLobbyExitTest, TheLogoutQuestionNamesOpenTablesAndYesLogsOut) {
  for (const auto& [tables, question] : std::vector<std::pair<int64_t, std::string>>{
           {0, "commom.questions.logout_no_active_games"}, {3, "commom.questions.logout_table_active"}}) {
    SCOPED_TRACE(question);
    m_openTables = tables;
    ASSERT_NO_FATAL_FAILURE(StartLobby());
    LogIn();
    EXPECT_EQ(m_lobby->OnMessage(StageObject(), GM_TNDPOKER_LOBBY_LOGOUT_QUESTION, CTndVariant()), 0);
    EXPECT_EQ(BoxText(), question);
    AnswerBox(0);
    EXPECT_THAT(m_journal.Take(), ElementsAre("logout user"));
    m_lobby.reset();
  }
}

}  // namespace
}  // namespace lobbytest
