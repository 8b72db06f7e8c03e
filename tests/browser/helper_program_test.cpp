#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/browser/wire_channel.h"
#include "tests/browser/engine_harness.h"

extern char** environ;

namespace {

using platform::browser::CWireChannel;
using platform::browser::CWireFrame;
using platform::browser::EFrameKind;
using platform::browser::EValueType;

// The helper started by the test itself, its descriptor 3 one end of a
// socket pair the test speaks the protocol on.
class CHelperProcess {
 public:
  explicit CHelperProcess(std::vector<std::string> arguments, bool giveSocket = true) {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    arguments.insert(arguments.begin(), HelperPath());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (giveSocket) {
      posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    } else {
      posix_spawn_file_actions_addclose(&actions, 3);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    EXPECT_EQ(::posix_spawn(&m_pid, HelperPath().c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    m_channel = std::make_unique<CWireChannel>(fds[0]);
  }

  ~CHelperProcess() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      ExitCode();
    }
  }

  CWireChannel& Channel() { return *m_channel; }

  // The next frame that is not a console line.
  bool Next(CWireFrame& frame) {
    for (;;) {
      if (m_channel->Receive(frame, 10000) != CWireChannel::EReceive::kFrame) {
        return false;
      }
      if (frame.GetKind() != EFrameKind::kConsole) {
        return true;
      }
    }
  }

  int ExitCode() {
    int status = 0;
    const pid_t pid = m_pid;
    m_pid = -1;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
      return -1000;
    }
    return WEXITSTATUS(status);
  }

 private:
  pid_t m_pid = -1;
  std::unique_ptr<CWireChannel> m_channel;
};

std::string PageWithScript(const std::string& script) {
  return "<html><head><title>t</title></head><body><script>" + script + "</script></body></html>";
}

void SendHelloAndDocument(CHelperProcess& helper, const std::string& html, const std::string& frameId = "5.0") {
  ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kHello).AddText("5").AddText("5.0")));
  ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kDocument)
                                        .AddText(frameId)
                                        .AddNumber(frameId == "5.0" ? 1 : 0)
                                        .AddText("http://127.0.0.1/page")
                                        .AddNumber(200)
                                        .AddText(html)));
}

TEST(HelperProgramTest, PageCallsBecomeProcessMessagesOfTheSpecifiedShape) {
  CHelperProcess helper({"--type=renderer", "--tnd-ipc-fd=3"});
  SendHelloAndDocument(helper, PageWithScript("engine.BindingsReady();"
                                              "engine.SendMessage();"
                                              "engine.SendMessage('fn', 7, true, 1.5, 'text', {a: 1}, -0.5, 3e10);"
                                              "engine.TriggerEvent('ignored');"
                                              "document.title = 'done';"));
  CWireFrame frame;
  ASSERT_TRUE(helper.Next(frame));
  EXPECT_EQ(frame.GetKind(), EFrameKind::kTitle);
  EXPECT_EQ(frame.Text(1), "t");

  ASSERT_TRUE(helper.Next(frame));
  ASSERT_EQ(frame.GetKind(), EFrameKind::kProcessMessage);
  EXPECT_EQ(frame.Text(0), "5.0");
  EXPECT_EQ(frame.Text(1), "__bindingsReady");
  ASSERT_EQ(frame.List()->GetSize(), 2u);
  EXPECT_EQ(frame.List()->GetType(0), EValueType::kString);
  EXPECT_EQ(frame.List()->GetString(0), "5.0");
  EXPECT_EQ(frame.List()->GetType(1), EValueType::kInt);
  EXPECT_EQ(frame.List()->GetInt(1), 0);

  // engine.SendMessage() without arguments sends nothing, so the next
  // message is the call with arguments.
  ASSERT_TRUE(helper.Next(frame));
  ASSERT_EQ(frame.GetKind(), EFrameKind::kProcessMessage);
  EXPECT_EQ(frame.Text(1), "__sendMessage");
  const auto& list = *frame.List();
  ASSERT_EQ(list.GetSize(), 10u);
  EXPECT_EQ(list.GetString(0), "5.0");
  EXPECT_EQ(list.GetInt(1), 0);
  EXPECT_EQ(list.GetType(2), EValueType::kString);
  EXPECT_EQ(list.GetString(2), "fn");
  EXPECT_EQ(list.GetType(3), EValueType::kInt);
  EXPECT_EQ(list.GetInt(3), 7);
  EXPECT_EQ(list.GetType(4), EValueType::kBool);
  EXPECT_TRUE(list.GetBool(4));
  EXPECT_EQ(list.GetType(5), EValueType::kDouble);
  EXPECT_DOUBLE_EQ(list.GetDouble(5), 1.5);
  EXPECT_EQ(list.GetString(6), "text");
  EXPECT_EQ(list.GetType(7), EValueType::kEmpty);
  EXPECT_EQ(list.GetType(8), EValueType::kDouble);
  EXPECT_EQ(list.GetType(9), EValueType::kDouble) << "a whole number beyond 32 bits is a double";

  ASSERT_TRUE(helper.Next(frame));
  EXPECT_EQ(frame.GetKind(), EFrameKind::kTitle) << "TriggerEvent sends nothing";
  EXPECT_EQ(frame.Text(1), "done");

  ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kClose)));
  EXPECT_EQ(helper.ExitCode(), 0);
}

TEST(HelperProgramTest, ScriptsRunInTheFrameTheyAreSentTo) {
  CHelperProcess helper({"--type=renderer", "--tnd-ipc-fd=3"});
  SendHelloAndDocument(helper, PageWithScript("var where = 'main';"));
  ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kDocument)
                                        .AddText("5.3")
                                        .AddNumber(0)
                                        .AddText("http://127.0.0.1/sub")
                                        .AddNumber(200)
                                        .AddText("<html><body><script>var where = 'sub';</script></body></html>")));
  ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kExecuteScript)
                                        .AddText("5.3")
                                        .AddText("engine.SendMessage(where, location.href);")
                                        .AddText("")
                                        .AddNumber(0)));
  CWireFrame frame;
  ASSERT_TRUE(helper.Next(frame));
  EXPECT_EQ(frame.GetKind(), EFrameKind::kTitle);
  ASSERT_TRUE(helper.Next(frame));
  ASSERT_EQ(frame.GetKind(), EFrameKind::kProcessMessage);
  EXPECT_EQ(frame.Text(0), "5.3");
  EXPECT_EQ(frame.List()->GetString(0), "5.3");
  EXPECT_EQ(frame.List()->GetString(2), "sub");
  EXPECT_EQ(frame.List()->GetString(3), "http://127.0.0.1/sub");
  ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kQuit)));
  EXPECT_EQ(helper.ExitCode(), 0);
}

TEST(HelperProgramTest, PageShimReportsNavigationsPopupsAndTimers) {
  CHelperProcess helper({"--type=renderer", "--tnd-ipc-fd=3"});
  SendHelloAndDocument(helper, PageWithScript("setTimeout(function () { location.href = '/next'; }, 5);"
                                              "var cancelled = setTimeout(function () { window.open('/never'); }, 1);"
                                              "clearTimeout(cancelled);"
                                              "window.open('http://example.invalid/pop');"
                                              "console.log('hello', 1);"));
  CWireFrame frame;
  ASSERT_TRUE(helper.Next(frame));
  EXPECT_EQ(frame.GetKind(), EFrameKind::kTitle);
  ASSERT_TRUE(helper.Next(frame));
  EXPECT_EQ(frame.GetKind(), EFrameKind::kPopupRequest);
  EXPECT_EQ(frame.Text(1), "http://example.invalid/pop");
  ASSERT_TRUE(helper.Next(frame));
  EXPECT_EQ(frame.GetKind(), EFrameKind::kNavigationRequest);
  EXPECT_EQ(frame.Text(1), "/next");
  ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kClose)));
  EXPECT_EQ(helper.ExitCode(), 0);
}

TEST(HelperProgramTest, ExitCodes) {
  struct SCase {
    const char* name;
    std::vector<std::string> arguments;
    bool giveSocket;
    int exitCode;
  };
  const SCase cases[] = {
      {"another process type", {"--type=gpu-process"}, false, 0},
      {"no descriptor", {"--type=renderer"}, false, 2},
      {"descriptor not a number", {"--type=renderer", "--tnd-ipc-fd=3x"}, true, 2},
      {"descriptor not open", {"--type=renderer", "--tnd-ipc-fd=3"}, false, 2},
      {"standard descriptor", {"--type=renderer", "--tnd-ipc-fd=1"}, false, 2},
      // No "--type": the helper is not meant to be the browser process; the
      // sub-process entry's -1 is its exit code.
      {"browser process", {}, false, 255},
  };
  for (const SCase& entry : cases) {
    CHelperProcess helper(entry.arguments, entry.giveSocket);
    EXPECT_EQ(helper.ExitCode(), entry.exitCode) << entry.name;
  }
}

TEST(HelperProgramTest, EndsOnABadHelloALostSocketOrAForbiddenFrame) {
  {
    CHelperProcess helper({"--type=renderer", "--tnd-ipc-fd=3"});
    ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kHello).AddText("5").AddText("6.0")));
    EXPECT_EQ(helper.ExitCode(), 4);
  }
  {
    CHelperProcess helper({"--type=renderer", "--tnd-ipc-fd=3"});
    ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kHello).AddText("5").AddText("5.0")));
    helper.Channel().Shutdown();
    EXPECT_EQ(helper.ExitCode(), 3);
  }
  {
    CHelperProcess helper({"--type=renderer", "--tnd-ipc-fd=3"});
    ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kHello).AddText("5").AddText("5.0")));
    ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kTitle).AddText("5.0").AddText("from the browser?")));
    EXPECT_EQ(helper.ExitCode(), 5);
  }
}

TEST(HelperProgramTest, DocumentsForFramesOfAnotherBrowserAreIgnored) {
  CHelperProcess helper({"--type=renderer", "--tnd-ipc-fd=3"});
  SendHelloAndDocument(helper, PageWithScript("document.title = 'foreign';"), "6.0");
  ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kDocument)
                                        .AddText("5.0")
                                        .AddNumber(1)
                                        .AddText("http://127.0.0.1/")
                                        .AddNumber(200)
                                        .AddText(PageWithScript("document.title = 'own';"))));
  CWireFrame frame;
  ASSERT_TRUE(helper.Next(frame));
  EXPECT_EQ(frame.Text(1), "t");
  ASSERT_TRUE(helper.Next(frame));
  EXPECT_EQ(frame.Text(1), "own");
  ASSERT_TRUE(helper.Channel().Send(CWireFrame(EFrameKind::kClose)));
  EXPECT_EQ(helper.ExitCode(), 0);
}

}  // namespace
