#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <string>
#include <vector>

#include "libvint/media/bitmap.h"
#include "libvint/media/png_loader.h"
#include "tests/support/operator_double.h"
#include "tests/support/temp_dir.h"

namespace {

// The screenshot tool running the client in demo mode against the double,
// with a home of its own; `options` go before the picture's path.
pid_t StartPhotographedClient(const COperatorDouble& operatorDouble, const CTempDir& home,
                              std::vector<std::string> texts) {
  std::vector<std::string> environment = {
      "HOME=" + home.Path(), "XDG_DATA_HOME=" + home.Path() + "data", "XDG_CONFIG_HOME=" + home.Path() + "config",
      "XDG_RUNTIME_DIR=" + home.Path() + "run", "TND_CLIENT_CONFIG_URL=" + operatorDouble.ConfigUrl()};
  for (const char* inherited : {"PATH", "LANG"}) {
    if (const char* value = std::getenv(inherited)) environment.push_back(std::string(inherited) + "=" + value);
  }
  std::filesystem::create_directories(home.Path() + "run");
  std::filesystem::permissions(home.Path() + "run", std::filesystem::perms::owner_all);
  texts.insert(texts.begin(), TND_SCREENSHOT_PATH);
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, TND_SCREENSHOT_PATH, nullptr, nullptr, argv.data(), envp.data()) != 0) return 0;
  return child;
}

// Stop signals, passed on to the client: the first asks its lobby to close,
// the next ends the program without the question. Two sent at once may
// arrive as one, so another goes while the program still runs. True when
// the screenshot tool ended well.
bool StopPhotographedClient(pid_t child) {
  const int exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (exited < 0) return false;
  for (int i = 0; i < 10; ++i) {
    kill(child, SIGTERM);
    pollfd wait{exited, POLLIN, 0};
    if (poll(&wait, 1, 3000) > 0) break;
  }
  close(exited);
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool LoadPicture(const std::string& path, libvint::CBitmap& bitmap) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  TTndString<char> error;
  return libvint::CPngLoader().Load(reinterpret_cast<const uint8_t*>(data.data()), data.size(), bitmap, error) &&
         bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0;
}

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
  const std::vector<std::string> texts = {"--frames", "3600", picture, "--", "ticket=demo"};
  const pid_t child = StartPhotographedClient(operatorDouble, home, texts);
  ASSERT_GT(child, 0);
  const std::string hello = operatorDouble.Received("kind=xmpp&action=hello", 1, 100000);
  EXPECT_TRUE(StopPhotographedClient(child)) << "screenshot failed";
  EXPECT_NE(hello.find("mt004711"), std::string::npos) << "the tournament table answered its greeting: " << hello;
}

// The notice's band at the top of the table (48 of 576 rows from row 12,
// the middle half of the width, as the definition places it): nearly all
// of it the notice's dark slate (0xE0263238, under the open rebuy dialog's
// shade), which the felt, the wood and the seats' grey boxes are not, with
// the grey of its text inside.
bool ShowsTopNotice(const libvint::CBitmap& picture) {
  const int32_t width = picture.GetWidth();
  const int32_t height = picture.GetHeight();
  int64_t slate = 0;
  int64_t text = 0;
  int64_t total = 0;
  for (int32_t y = height * 16 / 576; y < height * 54 / 576; ++y) {
    const uint8_t* row = picture.GetPixels() + picture.GetPitch() * static_cast<size_t>(y);
    for (int32_t x = width * 26 / 100; x < width * 74 / 100; ++x) {
      const int r = row[4 * x];
      const int g = row[4 * x + 1];
      const int b = row[4 * x + 2];
      ++total;
      if (std::max({r, g, b}) <= 60 && std::min({r, g, b}) >= 8 && b >= r && b + 6 >= g) {
        ++slate;
      } else if (std::abs(r - g) < 14 && std::abs(g - b) < 14 && r >= 90) {
        ++text;
      }
    }
  }
  return total > 0 && slate * 100 >= total * 85 && text >= 200;
}

// The share of a region of the table, given in the 1024 x 576 table's
// pixels and scaled to the picture, whose pixels `matches` accepts, in percent.
template <typename TMatch>
int64_t PercentIn(const libvint::CBitmap& picture, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  TMatch matches) {
  const int32_t width = picture.GetWidth();
  const int32_t height = picture.GetHeight();
  int64_t hits = 0;
  int64_t total = 0;
  for (int32_t y = height * top / 576; y < height * bottom / 576; ++y) {
    const uint8_t* row = picture.GetPixels() + picture.GetPitch() * static_cast<size_t>(y);
    for (int32_t x = width * left / 1024; x < width * right / 1024; ++x, ++total) {
      if (matches(row[4 * x], row[4 * x + 1], row[4 * x + 2])) ++hits;
    }
  }
  return total > 0 ? hits * 100 / total : 0;
}

// The rebuy dialog's gold frame, along its left edge (x 252-254, y 150-449).
bool IsGold(int r, int g, int b) { return r >= 180 && g >= 140 && b <= 90 && r > g; }

bool ShowsRebuyDialog(const libvint::CBitmap& picture) { return PercentIn(picture, 252, 150, 255, 450, IsGold) >= 80; }

// The tournament table's own window in the running client (the second
// top-level window, after the lobby's), photographed while the double's
// notices script plays: the "waitforplayers" notice shows at its top over
// the open table, which no dialog covers (the double's rebuy offer is taken
// from the hero's seat, and no add-on is offered yet); at the break the
// add-on offer opens the rebuy and add-on dialog. Nothing of the table
// covers the dialog: its right frame and its button show whole (the
// information panel, made on its button's first click, used to stand over
// the dialog's right half from the start).
TEST(MttTableDemoTest, TheTableWindowShowsTheDoublesNoticeAndTheAddOnDialogAtTheBreak) {
  COperatorDouble operatorDouble({"--mtt-table", "--mtt-table-delay", "0"});
  ASSERT_TRUE(operatorDouble.IsRunning());
  CTempDir home;
  const std::filesystem::path folder = std::filesystem::path(TND_SCREENSHOT_PATH).parent_path().parent_path();
  const std::filesystem::path picture = folder / "demo_mode_mtt_table_notice.png";
  std::filesystem::remove(picture);
  const pid_t child = StartPhotographedClient(
      operatorDouble, home, {"--frames", "36000", "--window", "2", picture.string(), "--", "ticket=demo"});
  ASSERT_GT(child, 0);
  const std::string hello = operatorDouble.Received("kind=xmpp&action=hello", 1, 100000);
  EXPECT_NE(hello.find("mt004711"), std::string::npos) << hello;
  // Each request writes the next picture taken; "waitforplayers" shows from
  // about six seconds after the greeting until the next hand, twelve seconds
  // on ("handforhand" takes its place half-way).
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO), 0);
  libvint::CBitmap shot;
  bool noticed = false;
  bool dialogWithTheNotice = false;
  bool shown = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!shown && std::chrono::steady_clock::now() < deadline) {
    kill(child, SIGUSR1);
    pollfd written{watch, POLLIN, 0};
    if (poll(&written, 1, 5000) <= 0) continue;
    alignas(inotify_event) char events[4096];
    const ssize_t length = read(watch, events, sizeof(events));
    bool renamed = false;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      renamed |= event->len > 0 && picture.filename() == event->name;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    if (!renamed || !LoadPicture(picture.string(), shot)) continue;
    if (!noticed && ShowsTopNotice(shot)) {
      noticed = true;
      dialogWithTheNotice = ShowsRebuyDialog(shot);
      std::filesystem::copy_file(picture, folder / "demo_mode_mtt_table_waiting.png",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    shown = noticed && ShowsRebuyDialog(shot);
  }
  close(watch);
  EXPECT_TRUE(StopPhotographedClient(child)) << "screenshot failed";
  ASSERT_TRUE(noticed) << "no notice at the top of the table in " << picture;
  EXPECT_FALSE(dialogWithTheNotice) << "a dialog covers the table before anything was offered at a break, in "
                                    << (folder / "demo_mode_mtt_table_waiting.png");
  ASSERT_TRUE(shown) << "no add-on dialog at the break in " << picture;
  EXPECT_GE(PercentIn(shot, 769, 150, 772, 450, IsGold), 80) << "the dialog's right frame, in " << picture;
  const auto green = [](int r, int g, int b) { return g >= r + 50 && g >= b + 50; };
  EXPECT_GE(PercentIn(shot, 556, 414, 740, 446, green), 85) << "the dialog's \"Top up\" button, in " << picture;
  // The bounty popup's place (200 x 112 at the top left), made on a badge's
  // first click: none of its dark violet fill (24, 20, 36, under the
  // dialog's shade about 10, 8, 14) before that. It covered 78 % of the box
  // when it stood there.
  const auto popupFill = [](int r, int g, int b) { return b >= r + 2 && r >= g + 1 && b <= 48; };
  EXPECT_LE(PercentIn(shot, 2, 2, 198, 110, popupFill), 10) << "no bounty popup at the top left, in " << picture;
  std::cout << "table window: " << picture << " " << shot.GetWidth() << " x " << shot.GetHeight() << "\n";
}

}  // namespace
