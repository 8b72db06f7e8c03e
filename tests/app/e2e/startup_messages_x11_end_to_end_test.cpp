#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "app/shell/talmir_startup.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/system.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"

namespace {

using jsontest::ParseJson;

// The box's button and its label's colours (tools/shellart/draw_startup_background.py
// and the start-up definition).
constexpr uint8_t kButton[] = {232, 176, 48};
constexpr uint8_t kLabel[] = {27, 42, 56};

std::shared_ptr<CTalmirStartup> Startup() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return nullptr;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    if (auto startup = std::dynamic_pointer_cast<CTalmirStartup>(module)) return startup;
  }
  return nullptr;
}

std::string ShownText(libvint::IGameModule& module, const std::string& name) {
  auto* text = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownOn(module, name).object);
  return text == nullptr ? "" : text->GetText().c_str();
}

// Records the addresses the client hands to the system browser, in place of
// starting one.
class CBrowserRecorder {
 public:
  CBrowserRecorder() {
    platform::system::UseUrlOpenerForTests([this](const std::string& url) {
      const std::lock_guard lock(m_mutex);
      m_urls.push_back(url);
      return true;
    });
  }
  ~CBrowserRecorder() { platform::system::UseUrlOpenerForTests(nullptr); }
  std::vector<std::string> Urls() {
    const std::lock_guard lock(m_mutex);
    return m_urls;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_urls;
};

enum class EEffect { kRetryReachesTheLobby, kOpensTheDownloadPageAndEnds, kEnds, kContinuesToTheLobby };

struct SCase {
  const char* mode;
  const char* message;
  const char* label;
  EEffect effect;
};

// Each of the double's start-up failures shows its message with its one
// button, seen in the window as the X server shows it, and a real click on
// the button does what the message offers: a retry succeeds once the double
// is fixed, "Download" opens the download page in the system browser and
// ends the client without fetching anything, "Quit" ends it, "OK" goes on
// to the lobby.
TEST(StartupMessagesX11EndToEndTest, EachStartupMessageShowsItsButtonAndTheButtonDoesWhatItSays) {
  const SCase cases[] = {
      {"no-configuration", "The poker room cannot be reached", "Try again", EEffect::kRetryReachesTheLobby},
      {"mandatory-update", "A new version of Morvik Poker is required", "Download",
       EEffect::kOpensTheDownloadPageAndEnds},
      {"geo-refused", "cannot be used from your location", "Quit", EEffect::kEnds},
      {"notice", "Scheduled maintenance tonight", "OK", EEffect::kContinuesToTheLobby},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.mode);
    CBrowserRecorder browser;
    CX11ClientRun run({"--startup-failure", c.mode});
    if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
    ASSERT_TRUE(run.Client().IsReady());
    COperatorDouble& operatorDouble = run.Client().Double();
    enum { kMessage, kPicture, kClicked, kLobby } phase = kMessage;
    // The guard of each step's wait against a hang.
    e2etest::CStepDeadline deadline;
    std::string text;
    std::string label;
    platform::gpu::SRgbaImage picture;
    platform::SRect button{};
    const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
      const auto startup = Startup();
      switch (phase) {
        case kMessage: {
          if (!startup) return false;
          text = ShownText(*startup, "messageText");
          if (text.find(c.message) == std::string::npos) return false;
          label = ShownText(*startup, "appFullScreenMsgBoxButton0Label");
          run.ServerShowsAFrameSince(CLobbyClientRun::MainWindow());
          phase = kPicture;
          deadline.Restart();
          return false;
        }
        case kPicture: {
          if (!run.ServerShowsAFrameSince(CLobbyClientRun::MainWindow())) return false;
          picture = run.ReadWindow(CLobbyClientRun::MainWindow());
          const auto shown = CX11ClientRun::FindShownOn(*startup, "appFullScreenMsgBoxButton0");
          const bool hasButton =
              shown.object != nullptr && run.ClientRectOf(shown.stage, "appFullScreenMsgBoxButton0", button);
          // A message without its button cannot be answered: the run ends here.
          if (!hasButton) return deadline.Passed();
          if (c.effect == EEffect::kRetryReachesTheLobby) {
            // The double is fixed before the player tries again.
            EXPECT_NE(operatorDouble.Control("POST", "startup-failure", R"({"mode": ""})"), "");
          }
          run.ClickShownOn(*startup, "appFullScreenMsgBoxButton0");
          phase = kClicked;
          return false;
        }
        case kClicked:
          if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
          phase = kLobby;
          return true;
        case kLobby:
          return true;
      }
      return false;
    });
    const std::string log = run.Client().Log();
    ASSERT_FALSE(picture.pixels.empty()) << "the message never showed\n" << log;
    const std::string path = CX11ClientRun::SavePng(std::string("startup_") + c.mode + ".png", picture);
    std::cout << "the start-up's " << c.mode << " message: " << path << "\n";
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(label, c.label);
    if (button.right - button.left <= 0) {
      ADD_FAILURE() << "no button shows under the message\n" << log;
      continue;
    }
    // The button shows in the window: its gold face with its dark label.
    const int32_t area = (button.right - button.left) * (button.bottom - button.top);
    EXPECT_GT(CountNear(picture, kButton[0], kButton[1], kButton[2], 3, button), area / 2);
    EXPECT_GT(CountNear(picture, kLabel[0], kLabel[1], kLabel[2], 24, button), area / 100);
    EXPECT_EQ(exitCode, 0) << log;
    const bool reachesLobby = c.effect == EEffect::kRetryReachesTheLobby || c.effect == EEffect::kContinuesToTheLobby;
    EXPECT_EQ(phase == kLobby, reachesLobby) << "phase " << phase << "\n" << log;
    if (reachesLobby) continue;
    // The client ended by itself, before any lobby; nothing was downloaded.
    EXPECT_FALSE(run.Client().TimedOut()) << log;
    EXPECT_EQ(ParseJson(operatorDouble.Received("kind=http&path=/poker/gettoken", 0)).Count(), 0u);
    EXPECT_EQ(ParseJson(operatorDouble.Received("kind=http&path=/download", 0)).Count(), 0u);
    const std::vector<std::string> urls = browser.Urls();
    if (c.effect == EEffect::kOpensTheDownloadPageAndEnds) {
      ASSERT_EQ(urls.size(), 1u);
      EXPECT_EQ(urls[0], operatorDouble.Url("/download"));
    } else {
      EXPECT_TRUE(urls.empty());
    }
  }
}

}  // namespace
