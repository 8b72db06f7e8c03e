#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "libvint/media/bitmap.h"
#include "tests/app/photographed_client.h"
#include "tests/support/operator_double.h"
#include "tests/support/temp_dir.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct SRgb {
  uint8_t r, g, b;
};

// Pixels of the picture within a few steps of the colour.
int32_t CountNear(const libvint::CBitmap& picture, const SRgb& colour) {
  int32_t count = 0;
  for (int32_t y = 0; y < picture.GetHeight(); ++y) {
    const uint8_t* row = picture.GetPixels() + picture.GetPitch() * static_cast<size_t>(y);
    for (int32_t x = 0; x < picture.GetWidth(); ++x) {
      const uint8_t* p = row + 4 * x;
      count += std::abs(p[0] - colour.r) <= 3 && std::abs(p[1] - colour.g) <= 3 && std::abs(p[2] - colour.b) <= 3;
    }
  }
  return count;
}

// What one photographed run left: its picture and its log.
struct SShot {
  libvint::CBitmap picture;
  libvint::CBitmap icon;
  std::string log;
  bool taken = false;
};

// The client log the run left in its home.
std::string LogIn(const CTempDir& home) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path())) {
    if (entry.path().filename() == "Poker_log.txt") return ReadFile(entry.path().string());
  }
  return "";
}

// Runs the client with "ticket=demo" against the double's configuration on a
// real X11 window under Xvfb (tools/screenshot) and reads the picture back,
// and the window's icon too when it is given a name.
SShot Photograph(const COperatorDouble& operatorDouble, const std::string& name, const std::string& iconName = "",
                 const std::vector<std::string>& clientArguments = {}) {
  SShot shot;
  CTempDir home;
  const std::filesystem::path folder = std::filesystem::path(TND_SCREENSHOT_PATH).parent_path().parent_path();
  const std::string picture = (folder / name).string();
  const std::string icon = iconName.empty() ? std::string() : (folder / iconName).string();
  std::vector<std::string> texts = {"--frames", "240"};
  if (!icon.empty()) texts.insert(texts.end(), {"--icon", icon});
  texts.insert(texts.end(), {picture, "--", "ticket=demo"});
  texts.insert(texts.end(), clientArguments.begin(), clientArguments.end());
  const pid_t child = apptest::StartPhotographedClient(operatorDouble, home, texts);
  int status = 0;
  if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return shot;
  std::cout << name << ": " << picture << "\n";
  shot.log = LogIn(home);
  shot.taken = apptest::LoadPicture(picture, shot.picture) && (icon.empty() || apptest::LoadPicture(icon, shot.icon));
  return shot;
}

// As Photograph, looking at the window until `ready` holds of what it
// shows (a loaded machine draws fewer frames while the lobby's lists come
// in), at most a minute and a half; the last picture is the shot.
SShot PhotographWhen(const COperatorDouble& operatorDouble, const std::string& name,
                     const std::vector<std::string>& clientArguments,
                     const std::function<bool(const libvint::CBitmap&)>& ready) {
  SShot shot;
  CTempDir home;
  const std::filesystem::path folder = std::filesystem::path(TND_SCREENSHOT_PATH).parent_path().parent_path();
  const std::filesystem::path picture = folder / name;
  std::vector<std::string> texts = {"--frames", "36000", picture.string(), "--", "ticket=demo"};
  texts.insert(texts.end(), clientArguments.begin(), clientArguments.end());
  const pid_t child = apptest::StartPhotographedClient(operatorDouble, home, texts);
  if (child <= 0) return shot;
  // Requests wait for the login: the tool takes them once it runs the client.
  operatorDouble.Received("kind=http&path=/poker/gettoken", 1, 60000);
  apptest::CPictureRequests requests(picture);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  bool seen = false;
  while (!(seen && ready(shot.picture)) && std::chrono::steady_clock::now() < deadline) {
    seen |= requests.Next(child, shot.picture);
  }
  const bool stopped = apptest::StopPhotographedClient(child);
  std::cout << name << ": " << picture.string() << "\n";
  shot.log = LogIn(home);
  shot.taken = stopped && seen;
  return shot;
}

// Demo mode as scripts/run starts it ends in the logged-in lobby,
// photographed on a real X11 window.
TEST(DemoModeTest, EndsInTheLoggedInLobbyAndLogsNoSecret) {
  COperatorDouble operatorDouble;
  ASSERT_TRUE(operatorDouble.IsRunning());
  const SShot shot = Photograph(operatorDouble, "demo_mode.png", "demo_mode_icon.png");
  ASSERT_TRUE(shot.taken) << "screenshot failed";
  ASSERT_NE(shot.log.find("[CTalmirLobby::OnLoggedIn] Logged in"), std::string::npos) << shot.log;
  ASSERT_NE(shot.log.find("[CTalmirStartup::OnGameReady] The lobby is ready: the start-up ends"), std::string::npos);
  EXPECT_EQ(shot.log.find("ticket=demo"), std::string::npos);
  EXPECT_NE(shot.log.find("ticket=***"), std::string::npos);
  const int32_t area = shot.picture.GetWidth() * shot.picture.GetHeight();
  // The lobby's bottom bar and its bright edge, the logotype's gold plate
  // and red diamond (tools/lobbyart/draw_lobby_screen.py); the loading
  // screen's bar is gone.
  EXPECT_GT(CountNear(shot.picture, {30, 58, 95}), area / 40);
  EXPECT_GT(CountNear(shot.picture, {64, 160, 224}), shot.picture.GetWidth());
  EXPECT_GT(CountNear(shot.picture, {255, 179, 0}), 2000);
  EXPECT_GT(CountNear(shot.picture, {198, 40, 40}), 200);
  EXPECT_EQ(CountNear(shot.picture, {76, 175, 80}), 0) << "no loading bar";
  // The window carries the program icon (tools/shellart/draw_program_icon.py):
  // a gold diamond on a red chip, clear around it.
  ASSERT_EQ(shot.icon.GetWidth(), 48);
  ASSERT_EQ(shot.icon.GetHeight(), 48);
  const auto at = [&](int32_t x, int32_t y) {
    const uint8_t* p = shot.icon.GetPixels() + shot.icon.GetPitch() * static_cast<size_t>(y) + x * 4;
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(24, 24), (std::vector<int>{255, 179, 0, 255}));
  EXPECT_EQ(at(24, 10), (std::vector<int>{198, 40, 40, 255}));
  EXPECT_EQ(at(0, 0)[3], 0);
}

// A configuration that never arrives: the start-up's message and its retry
// button over its own background, the loading screen gone.
TEST(DemoModeTest, AnUnreachableConfigurationShowsTheStartUpMessage) {
  COperatorDouble operatorDouble;
  ASSERT_TRUE(operatorDouble.IsRunning());
  ASSERT_TRUE(operatorDouble.FailNext("/config", 503, 1000, "down"));
  const SShot shot = Photograph(operatorDouble, "startup_message.png");
  ASSERT_TRUE(shot.taken) << "screenshot failed";
  ASSERT_NE(shot.log.find("The poker room cannot be reached"), std::string::npos) << shot.log;
  const int32_t area = shot.picture.GetWidth() * shot.picture.GetHeight();
  // The felt green of the start-up background shows above the box; no logo.
  const uint8_t* middle = shot.picture.GetPixels() + shot.picture.GetPitch() * (shot.picture.GetHeight() / 8) +
                          4 * (shot.picture.GetWidth() / 2);
  EXPECT_LT(middle[0], middle[1]);
  EXPECT_GT(middle[1], 60);
  EXPECT_LT(middle[2], middle[1]);
  EXPECT_EQ(CountNear(shot.picture, {255, 193, 7}), 0);
  EXPECT_GT(CountNear(shot.picture, {255, 255, 255}), area / 1000);
  // The gold face of the box's button (tools/shellart/draw_startup_background.py).
  EXPECT_GT(CountNear(shot.picture, {232, 176, 48}), 10000);
}

// The main menu's tournament entry (chosen at start by "targetLobbyPage",
// as a click would) shows the schedule with the double's tournaments.
TEST(DemoModeTest, TheTournamentEntryShowsTheScheduleWithTheDoublesTournaments) {
  COperatorDouble operatorDouble;
  ASSERT_TRUE(operatorDouble.IsRunning());
  const auto listed = [](const libvint::CBitmap& picture) { return CountNear(picture, {48, 48, 48}) > 60000; };
  const SShot shot = PhotographWhen(operatorDouble, "demo_mode_tournaments.png", {"targetLobbyPage=mtt"}, listed);
  ASSERT_TRUE(shot.taken) << "screenshot failed";
  // The schedule's header row and legend bar (mtt_selector_records.rdfi)
  // and the rows' even and odd backgrounds (mtt_list_records.rdfi).
  EXPECT_GT(CountNear(shot.picture, {51, 51, 51}), 600 * 20) << "the header row";
  EXPECT_GT(CountNear(shot.picture, {34, 34, 34}), 600 * 20) << "the legend bar and the even rows";
  EXPECT_GT(CountNear(shot.picture, {48, 48, 48}), 60000) << "odd rows: the list holds tournaments";
}

}  // namespace
