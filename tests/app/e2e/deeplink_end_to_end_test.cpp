#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/common/app_message_ids.h"
#include "foundation/json.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_callback.h"
#include "tests/app/e2e/lobby_client_run.h"
#include "tests/app/e2e/second_instance.h"
#include "tests/support/json_variant.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using jsontest::Member;
using jsontest::ParseJson;

std::string Json(const CTndVariant& value) { return jsontest::JsonText(value); }

// The lines of a log that hold `part`.
std::string LinesOf(const std::string& log, const std::string& part) {
  std::string lines;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    if (log.compare(start, end - start, part) != 0 && log.substr(start, end - start).find(part) != std::string::npos)
      lines += log.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return lines;
}

// Keeps the payloads of the deep-link answers (109022) and the in-client
// browser requests (210343) the main window receives.
class CLinkRecorder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id != tndpokerlib::VRM_TNDPOKERLIB_DEEPLINK_RECEIVED && id != GM_TNDPOKER_OPEN_INTERNAL_LINK) return 1;
    const std::lock_guard lock(m_mutex);
    (id == tndpokerlib::VRM_TNDPOKERLIB_DEEPLINK_RECEIVED ? m_answers : m_opened).push_back(Json(data));
    return 1;
  }
  std::vector<std::string> Answers() {
    const std::lock_guard lock(m_mutex);
    return m_answers;
  }
  std::vector<std::string> Opened() {
    const std::lock_guard lock(m_mutex);
    return m_opened;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_answers;
  std::vector<std::string> m_opened;
};

// Later starts of the built program hand their links over the single-instance
// socket: one made during the start-up waits for the login, the others follow
// in order; login links never become deep links, and only web links open.
TEST(DeeplinkEndToEndTest, HandedOverLinksBecomeDeepLinkRequestsInOrderAndOpenOnlyWebLinks) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  run.m_holdsInstanceGate = true;
  ASSERT_NE(run.Double().Control("POST", "deeplink", R"({"view": "ftpview", "link": "ftp://127.0.0.1/x"})"), "");
  const auto recorder = std::make_shared<CLinkRecorder>();
  int32_t earlyExit = 0;
  std::future<std::vector<int32_t>> later;
  const std::string folder = run.RuntimeFolder();
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (earlyExit == 0) {
      // Before the client has its configuration, long before the login.
      CLobbyClientRun::MainWindow()->AddMessageCallback(recorder);
      earlyExit = StartSecondInstance(folder, "zuzoredeve://early?from=start");
      return false;
    }
    if (!later.valid()) {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
      later = std::async(std::launch::async, [folder] {
        std::vector<int32_t> codes;
        for (const char* link : {"zuzoredeve://promotions?x=1", "zuzoredeve://registration?tgt=TGT-7",
                                 "zuzoredeve://ftpview", "zuzoredeve://shop"})
          codes.push_back(StartSecondInstance(folder, link));
        return codes;
      });
      return false;
    }
    return recorder->Answers().size() >= 4;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(earlyExit, 255) << "handed over and ended with -1";
  ASSERT_TRUE(later.valid());
  EXPECT_EQ(later.get(), (std::vector<int32_t>{255, 255, 255, 255}));

  const CTndVariant requests =
      ParseJson(run.Double().Received("kind=xmpp&action=getdeeplink&to=status@poker.localhost", 4));
  std::vector<std::string> params;
  for (const TndVariantPtr& request : requests.GetVector()) params.push_back(Json(Member(*request, "params")));
  EXPECT_EQ(params, (std::vector<std::string>{R"({"clientid":"","trackingid":"","view":"early"})",
                                              R"({"clientid":"","trackingid":"","view":"promotions"})",
                                              R"({"clientid":"","trackingid":"","view":"ftpview"})",
                                              R"({"clientid":"","trackingid":"","view":"shop"})"}));
  const std::vector<std::string> answers = recorder->Answers();
  ASSERT_EQ(answers.size(), 4u) << LinesOf(run.Log(), "UriScheme");
  const CTndVariant promotions = ParseJson(answers[1]);
  EXPECT_GT(Member(promotions, "id").ToInt64(), 0);
  EXPECT_EQ(Json(Member(promotions, "customData")), R"({"source":"app_invoke","uri":"zuzoredeve://promotions?x=1"})");
  EXPECT_EQ(Json(Member(promotions, "deeplink")),
            R"({"link":"https://127.0.0.1/deeplink/promotions","view":"promotions"})");
  EXPECT_EQ(recorder->Opened(),
            (std::vector<std::string>{R"({"title":"","url":"https://127.0.0.1/deeplink/early"})",
                                      R"({"title":"","url":"https://127.0.0.1/deeplink/promotions"})",
                                      R"({"title":"","url":"https://127.0.0.1/deeplink/shop"})"}))
      << "the ftp link is dropped";
  EXPECT_NE(run.Log().find("[CTalmirUriSchemeService::OpenAnswer]"), std::string::npos);
  EXPECT_EQ(run.Log().find("TGT-7"), std::string::npos);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// scripts/install-desktop registers the built client for "zuzoredeve:" in a
// home of the test's own; xdg-open of a link under Xvfb then starts it, and it
// hands the link over to the running client.
TEST(DeeplinkEndToEndTest, XdgOpenReachesTheRunningClientThroughTheInstalledHandler) {
  CXvfb xvfb;
  if (!xvfb.Running()) TND_X11_UNAVAILABLE() << xvfb.Failure();
  CTempDir home;
  std::vector<std::string> desktop = {"HOME=" + home.Path(), "XDG_DATA_HOME=" + home.Path() + "data",
                                      "XDG_CONFIG_HOME=" + home.Path() + "config"};
  if (const char* path = std::getenv("PATH")) desktop.push_back(std::string("PATH=") + path);
  const std::string client = std::filesystem::canonical(TND_CLIENT_PATH).string();
  ASSERT_EQ(RunProgram({TND_INSTALL_DESKTOP_PATH, client}, desktop), 0);
  const std::string entry = ReadFile(home.Path() + "data/applications/morvik-poker.desktop");
  EXPECT_NE(entry.find("MimeType=x-scheme-handler/zuzoredeve;\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Exec=" + client + " %u\n"), std::string::npos) << entry;
  EXPECT_TRUE(std::filesystem::exists(home.Path() + "data/icons/hicolor/128x128/apps/morvik-poker.png"));

  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  run.m_holdsInstanceGate = true;
  std::vector<std::string> opener = desktop;
  opener.push_back("DISPLAY=" + xvfb.Name());
  opener.push_back("XDG_RUNTIME_DIR=" + run.RuntimeFolder());
  opener.push_back("TND_WINDOW_SYSTEM=headless");
  std::future<int32_t> opened;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!opened.valid()) {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
      opened = std::async(std::launch::async, [opener] {
        return RunProgram({"xdg-open", "zuzoredeve://promotions"}, opener);
      });
      return false;
    }
    return run.Received(210343) >= 1;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(opened.valid());
  // xdg-open reports the handler's -1 (handed over) as a failed launch.
  EXPECT_NE(opened.get(), -1);
  const CTndVariant requests = ParseJson(run.Double().Received("kind=xmpp&action=getdeeplink", 1));
  ASSERT_EQ(requests.Count(), 1u);
  EXPECT_EQ(Member(Member(*requests.GetVector()[0], "params"), "view").ToString(), "promotions");
}

}  // namespace
