#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libvint/animation/juggler.h"
#include "platform/clock.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/valid_user_startup_service.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;

class ValidUserStartupServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::clock::UseWallSourceForTests([this] { return m_now.load(); });
    m_context.poster = &m_poster;
    m_context.juggler = [this] { return &m_juggler; };
  }
  void TearDown() override {
    m_gate.reset();
    platform::clock::UseSystemWallSource();
  }

  CTndPokerValidUserStartupService& Gate(const std::string& waitMessages) {
    m_gate = std::make_unique<CTndPokerValidUserStartupService>(m_context);
    EXPECT_TRUE(m_gate->Init(ParseJson(R"({"userStartupService": {"waitMessages": )" + waitMessages + "}}")));
    return *m_gate;
  }

  // The posts since the last call, as "id" or "id{json}", joined by " ".
  std::string TakePosts() {
    std::string text;
    const auto posts = m_poster.Posted();
    for (size_t i = m_taken; i < posts.size(); ++i) {
      if (!text.empty()) text += " ";
      text += std::to_string(posts[i].id);
      if (posts[i].data.GetType() == CTndVariant::TYPE_MAP) text += ToJson(posts[i].data);
    }
    m_taken = posts.size();
    return text;
  }

  void Advance(int64_t ms) {
    m_now += ms / 1000;
    m_juggler.AdvanceTime(ms);
  }

  std::atomic<int64_t> m_now{1'700'000'000};
  CRecordingPoster m_poster;
  libvint::CJuggler m_juggler;
  STndTableServicesContext m_context;
  std::unique_ptr<CTndPokerValidUserStartupService> m_gate;
  size_t m_taken = 0;
};

TEST_F(ValidUserStartupServiceTest, GatesAsConfigured) {
  struct SCase {
    const char* name;
    const char* waitMessages;
    // Steps: "m<id> <json>" delivers a message, "t<ms>" advances both clocks.
    std::vector<std::string> steps;
    const char* atStart;
    const char* afterSteps;
  };
  const SCase cases[] = {
      {"a single wait met posts its follow-up, then 109031",
       R"([[108713, null, 10, [[110212, {"a": 1}]]]])",
       {"m108713 {\"any\": 2}"},
       "109030",
       R"(110212{"a":1} 109031)"},
      {"a single wait not met opens at its time-out alone",
       R"([[108713, null, 10, [[110212, {"a": 1}]]]])",
       {"t9999"},
       "109030",
       ""},
      {"... exactly at its time-out", R"([[108713, null, 10, [[110212, {"a": 1}]]]])", {"t10000"}, "109030", "109031"},
      {"a filter refuses other data and the time left stays",
       R"([[108713, {"status": "ok"}, 10]])",
       {"t4000", "m108713 {\"status\": \"error\"}", "t5999"},
       "109030",
       ""},
      {"... and opens when the time left runs out",
       R"([[108713, {"status": "ok"}, 10]])",
       {"t4000", "m108713 {\"status\": \"error\"}", "t6000"},
       "109030",
       "109031"},
      {"a filter met as a whole",
       R"([[108713, {"status": "ok"}, 10]])",
       {"m108713 {\"status\": \"ok\"}"},
       "109030",
       "109031"},
      {"either member of a group opens the gate",
       R"([[[108699, null, 5], [109217, null, 20]]])",
       {"m109217 {}"},
       "109030",
       "109031"},
      {"a group opens at its longest time-out",
       R"([[[108699, null, 5], [109217, null, 20]]])",
       {"t19999"},
       "109030",
       ""},
      {"... not before", R"([[[108699, null, 5], [109217, null, 20]]])", {"t20000"}, "109030", "109031"},
      {"time-outs of 0 never close the gate", R"([[108713, null, 0], [[108699, null, 0]]])", {}, "109031", ""},
      {"no entries", "[]", {}, "109031", ""},
      {"entries shorter than three elements are skipped", R"([[108713, null], [[108699]], [], 5])", {}, "109031", ""},
      {"a wait with time left keeps the gate closed after a 0 one is met",
       R"([[108713, null, 0, [[110001]]], [108699, null, 5, [[110002]]]])",
       {"m108713 {}", "m108699 {}"},
       "109030",
       "110002 110001 109031"},
      {"follow-ups newest first, each entry's in order",
       R"([[108713, null, 9, [[110001], [110002, 7]]], [108699, null, 9, [[110003, {"b": true}]]],)"
       R"( [[109217, null, 9, [[110004]]], [108700, null, 9, [[110005]]]]])",
       {"m108713 {}", "m109217 {}", "m108700 {}", "m108699 {}"},
       "109030",
       R"(110003{"b":true} 110004 110001 110002 109031)"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_taken = m_poster.Posted().size();
    auto& gate = Gate(c.waitMessages);
    EXPECT_TRUE(gate.Start());
    EXPECT_EQ(c.atStart, TakePosts());
    EXPECT_EQ(std::string(c.atStart) == "109030", gate.IsWaitingForStartupMessages());
    for (const std::string& step : c.steps) {
      if (step[0] == 't') {
        Advance(std::stoll(step.substr(1)));
        continue;
      }
      const size_t space = step.find(' ');
      gate.OnMessage(nullptr, static_cast<uint32_t>(std::stoul(step.substr(1, space - 1))),
                     ParseJson(step.substr(space + 1)));
    }
    const std::string after = TakePosts();
    EXPECT_EQ(c.afterSteps, after);
    const bool open = after.find("109031") != std::string::npos || std::string(c.atStart) == "109031";
    EXPECT_EQ(!open, gate.IsWaitingForStartupMessages());
    Advance(60000);
    EXPECT_EQ(open ? "" : "109031", TakePosts()) << "109031 once, at the time-out at the latest";
  }
}

TEST_F(ValidUserStartupServiceTest, StopPostsTheFollowUpsWithout109031) {
  auto& gate = Gate(R"([[108713, null, 10, [[110212]]], [108699, null, 10]])");
  ASSERT_TRUE(gate.Start());
  EXPECT_FALSE(gate.Start()) << "already waiting";
  EXPECT_EQ("109030", TakePosts());
  gate.OnMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED, CTndVariant());
  EXPECT_EQ("", TakePosts());
  EXPECT_TRUE(gate.Stop());
  EXPECT_EQ("110212", TakePosts());
  EXPECT_FALSE(gate.IsWaitingForStartupMessages());
  EXPECT_FALSE(gate.Stop());
  Advance(20000);
  EXPECT_EQ("", TakePosts()) << "the time-out went with Stop";

  ASSERT_TRUE(gate.Start()) << "a later login closes the gate again";
  EXPECT_EQ("109030", TakePosts());
  gate.OnMessage(nullptr, VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ("", TakePosts()) << "the received list was cleared";
}

TEST_F(ValidUserStartupServiceTest, MessagesWithASenderOrWhileOpenCountForNothing) {
  auto& gate = Gate(R"([[108713, null, 10]])");
  gate.OnMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED, CTndVariant());
  ASSERT_TRUE(gate.Start());
  TakePosts();
  auto sender = std::make_shared<libvint::CDisplayObject>();
  gate.OnMessage(sender.get(), VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED, CTndVariant());
  EXPECT_TRUE(gate.IsWaitingForStartupMessages());
  EXPECT_EQ("", TakePosts());
}

// The time-out runs on a render thread (a juggler advanced by a thread of
// its own) while the awaited message arrives on a real window's message
// thread: whichever wins, 109031 is posted exactly once per login.
TEST_F(ValidUserStartupServiceTest, ATimeOutRacingTheMessageOpensTheGateOnce) {
  libvint_test::CTestWindow window(nullptr);
  ASSERT_TRUE(window.AttachDriver());
  ASSERT_TRUE(window.Create());
  auto gate = std::make_shared<CTndPokerValidUserStartupService>(m_context);
  ASSERT_TRUE(gate->Init(ParseJson(R"({"userStartupService": {"waitMessages": [[108713, null, 1, [[110212]]]]}})")));
  window.AddMessageCallback(gate);
  constexpr int kLogins = 300;
  for (int login = 0; login < kLogins; ++login) {
    ASSERT_TRUE(gate->Start());
    std::thread render([&] {
      m_now += 1;
      m_juggler.AdvanceTime(1000);
    });
    window.PostMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED, CTndVariant());
    render.join();
    ASSERT_TRUE(testing::WaitUntil(
        [&] { return m_poster.PostedWithId(VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE).size() == size_t(login + 1); }));
  }
  window.RemoveMessageCallback(gate);
  window.StopAndJoinThreads();
  EXPECT_EQ(size_t(kLogins), m_poster.PostedWithId(VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE).size());
  EXPECT_LE(m_poster.PostedWithId(VRM_TNDPOKERLIB_SHOW_NOTIFICATION).size(), size_t(kLogins));
}

}  // namespace
}  // namespace tndpokerlib
