#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "libvint/media/bitmap.h"
#include "tests/app/photographed_client.h"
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
  const std::vector<std::string> texts = {"--frames", "3600", picture, "--", "ticket=demo"};
  const pid_t child = apptest::StartPhotographedClient(operatorDouble, home, texts);
  ASSERT_GT(child, 0);
  const std::string hello = operatorDouble.Received("kind=xmpp&action=hello", 1, 100000);
  EXPECT_TRUE(apptest::StopPhotographedClient(child)) << "screenshot failed";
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
  const pid_t child = apptest::StartPhotographedClient(
      operatorDouble, home, {"--frames", "36000", "--window", "2", picture.string(), "--", "ticket=demo"});
  ASSERT_GT(child, 0);
  const std::string hello = operatorDouble.Received("kind=xmpp&action=hello", 1, 100000);
  EXPECT_NE(hello.find("mt004711"), std::string::npos) << hello;
  // Each request writes the next picture taken; "waitforplayers" shows from
  // about six seconds after the greeting until the next hand, twelve seconds
  // on ("handforhand" takes its place half-way).
  apptest::CPictureRequests requests(picture);
  libvint::CBitmap shot;
  bool noticed = false;
  bool dialogWithTheNotice = false;
  bool shown = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!shown && std::chrono::steady_clock::now() < deadline) {
    if (!requests.Next(child, shot)) continue;
    if (!noticed && ShowsTopNotice(shot)) {
      noticed = true;
      dialogWithTheNotice = ShowsRebuyDialog(shot);
      std::filesystem::copy_file(picture, folder / "demo_mode_mtt_table_waiting.png",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    shown = noticed && ShowsRebuyDialog(shot);
  }
  EXPECT_TRUE(apptest::StopPhotographedClient(child)) << "screenshot failed";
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
