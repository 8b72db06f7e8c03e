#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/operator_double.h"
#include "tests/support/temp_dir.h"

namespace {

// The double's tournament script in the running client: demo mode as
// scripts/run starts it, with TND_DEMO_DOUBLE_OPTIONS="--mtt-table". The
// server's greeting with "tabletype" 1 makes the tables manager open the
// tournament table in a window of its own, which answers the greeting with
// its "hello" (the run is the demo's, on a real X11 window under Xvfb).
TEST(MttTableDemoTest, TheDoublesTournamentScriptSeatsThePlayerAtATournamentTable) {
  COperatorDouble operatorDouble({"--mtt-table", "--mtt-table-delay", "0"});
  ASSERT_TRUE(operatorDouble.IsRunning());
  CTempDir home;
  const std::filesystem::path folder = std::filesystem::path(TND_SCREENSHOT_PATH).parent_path().parent_path();
  const std::string picture = (folder / "demo_mode_mtt_lobby.png").string();
  // The run ends once the table answered, not after a number of frames: a
  // loaded machine draws fewer of them in the time the table takes. The
  // frames only bound a run that never gets there (two minutes).
  std::vector<std::string> texts = {TND_SCREENSHOT_PATH, "--frames", "3600", picture, "--", "ticket=demo"};
  std::vector<std::string> environment = {
      "HOME=" + home.Path(), "XDG_DATA_HOME=" + home.Path() + "data", "XDG_CONFIG_HOME=" + home.Path() + "config",
      "XDG_RUNTIME_DIR=" + home.Path() + "run", "TND_CLIENT_CONFIG_URL=" + operatorDouble.ConfigUrl()};
  for (const char* inherited : {"PATH", "LANG"}) {
    if (const char* value = std::getenv(inherited)) environment.push_back(std::string(inherited) + "=" + value);
  }
  std::filesystem::create_directories(home.Path() + "run");
  std::filesystem::permissions(home.Path() + "run", std::filesystem::perms::owner_all);
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, TND_SCREENSHOT_PATH, nullptr, nullptr, argv.data(), envp.data()), 0);
  const std::string hello = operatorDouble.Received("kind=xmpp&action=hello", 1, 100000);
  // Stop signals, passed on to the client: the first asks its lobby to
  // close, the next ends the program without the question. Two sent at
  // once may arrive as one, so another goes while the program still runs.
  const int exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  ASSERT_GE(exited, 0);
  for (int i = 0; i < 10; ++i) {
    kill(child, SIGTERM);
    pollfd wait{exited, POLLIN, 0};
    if (poll(&wait, 1, 3000) > 0) break;
  }
  close(exited);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "screenshot failed";
  EXPECT_NE(hello.find("mt004711"), std::string::npos) << "the tournament table answered its greeting: " << hello;
}

}  // namespace
