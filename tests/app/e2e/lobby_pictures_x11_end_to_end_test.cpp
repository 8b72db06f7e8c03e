#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

// The top bar's red channel and the gold's (tools/lobbyart): a pixel's red
// tells how much of it the gold covers.
constexpr double kBarRed = 18.0;
constexpr double kGoldRed = 255.0;
// Stair steps of a picture scaled up put a round edge whole pixels off its
// circle; a picture drawn smooth at twice its size keeps it within a fraction.
constexpr double kMostMeanError = 0.4;

double Red(const platform::gpu::SRgbaImage& picture, int32_t x, int32_t y) {
  return picture.pixels[4 * (static_cast<size_t>(y) * picture.width + x)];
}

// How far, on average over the rows `ideal` gives a width for, the gold
// drawn in the columns [left, right) lies from the shape's own: each row's
// covered width, read from the red channel, against the shape's width
// averaged over the row's height (a row at a curve's tip is covered in part).
double MeanEdgeError(const platform::gpu::SRgbaImage& picture, int32_t left, int32_t right, int32_t top, int32_t bottom,
                     const std::function<bool(double y, double& width)>& ideal) {
  constexpr int32_t kSamples = 8;
  double error = 0.0;
  int32_t rows = 0;
  for (int32_t y = std::max(0, top); y < std::min(picture.height, bottom); ++y) {
    double width = 0.0;
    bool counted = true;
    for (int32_t i = 0; i < kSamples && counted; ++i) {
      double sample = 0.0;
      counted = ideal(y + (i + 0.5) / kSamples, sample);
      width += sample / kSamples;
    }
    if (!counted) continue;
    double covered = 0.0;
    for (int32_t x = std::max(0, left); x < std::min(picture.width, right); ++x)
      covered += std::clamp((Red(picture, x, y) - kBarRed) / (kGoldRed - kBarRed), 0.0, 1.0);
    error += std::abs(covered - width);
    ++rows;
  }
  return rows == 0 ? 1e9 : error / rows;
}

// The logotype's left cap, up to where its diamond begins: a half disc of
// the box's height.
double LogotypeCapError(const platform::gpu::SRgbaImage& picture, const platform::SRect& box) {
  const double radius = box.Height() / 2.0;
  const double cx = box.left + radius;
  const double cy = box.top + radius;
  const int32_t right = box.left + static_cast<int32_t>(radius * 0.6);
  return MeanEdgeError(picture, box.left - 2, right, box.top, box.bottom, [&](double y, double& width) {
    const double dy = y - cy;
    if (std::abs(dy) >= radius) return true;
    const double edge = cx - std::sqrt(radius * radius - dy * dy);
    width = std::max(0.0, right - std::max(edge, static_cast<double>(box.left)));
    return true;
  });
}

// The cashier chip's rows above and below its dark ring: whole chords of gold.
double ChipCapsError(const platform::gpu::SRgbaImage& picture, const platform::SRect& box) {
  const double radius = box.Width() / 2.0;
  const double cy = box.top + box.Height() / 2.0;
  return MeanEdgeError(picture, box.left - 2, box.right + 2, box.top, box.bottom, [&](double y, double& width) {
    const double dy = std::abs(y - cy);
    if (dy < radius * 0.7 + 1.0) return false;
    if (dy >= radius) return true;
    width = 2.0 * std::sqrt(radius * radius - dy * dy);
    return true;
  });
}

// At the lobby's size, the logotype's rounded ends and the cashier chip at
// the top bar's right end are drawn with smooth edges: each row's gold
// reaches as far as the curve does, not whole pixels short or beyond.
TEST(LobbyPicturesX11EndToEndTest, TheLogotypeAndTheCashierChipHaveSmoothEdges) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t since = -1;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage picture;
  platform::SRect logotype{};
  platform::SRect chip{};
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    const int32_t frames = run.Client().Frames();
    if (since < 0) {
      since = frames;
      deadline.Restart();
    }
    if (frames - since < 30) return false;
    if (!run.ServerShowsTheChange(window) && frames - since < 600) return false;
    if (!run.ClientRectOf(lobby->GetMainStage(), "lobbyTopbarLogotypeContainer", logotype) ||
        !run.ClientRectOf(lobby->GetMainStage(), "lobbyDepositQuickButton", chip))
      return deadline.Passed();
    picture = run.ReadWindow(window);
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << run.Client().Log();
  std::cout << "lobby pictures: " << CX11ClientRun::SavePng("lobby_pictures.png", picture) << "\n";
  ASSERT_GT(logotype.Height(), 40);
  ASSERT_GT(chip.Width(), 40);
  const double logotypeError = LogotypeCapError(picture, logotype);
  const double chipError = ChipCapsError(picture, chip);
  std::cout << "mean edge error: logotype " << logotypeError << " px, chip " << chipError << " px\n";
  EXPECT_LT(logotypeError, kMostMeanError) << "the logotype's cap at " << logotype.left << "," << logotype.top << " "
                                           << logotype.Width() << "x" << logotype.Height();
  EXPECT_LT(chipError, kMostMeanError) << "the chip at " << chip.left << "," << chip.top << " " << chip.Width() << "x"
                                       << chip.Height();
}

std::string TextOf(libvint::IStage* stage, libvint::IDisplayObject* object) {
  auto* display = dynamic_cast<libvint::CDisplayObject*>(object);
  if (display == nullptr) return {};
  stage->GetStageObject().Lock();
  auto* field = static_cast<libvint::ITextField*>(display->QueryKind(libvint::kQueryKindTextField));
  std::string text = field != nullptr ? field->GetText().c_str() : "";
  stage->GetStageObject().Unlock();
  return text;
}

// The bottom bar's promotions button (the one the demo's lobby shows) shows
// its icon, a white star on its magenta plate, over its caption in white on
// the bar; a click on the caption is a click on the button and opens the
// bar's context menu.
TEST(LobbyPicturesX11EndToEndTest, TheBottomBarButtonShowsItsIconOverItsCaption) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t since = -1;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage picture;
  platform::SRect icon{};
  platform::SRect caption{};
  std::string text;
  bool clicked = false;
  bool opened = false;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    if (since < 0) {
      since = frames;
      deadline.Restart();
    }
    if (clicked) {
      opened = CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer") != nullptr;
      return opened || deadline.Passed();
    }
    if (frames - since < 30) return false;
    if (!run.ServerShowsTheChange(window) && frames - since < 600) return false;
    if (!run.ClientRectOf(stage, "lobbyOpenPromotionsButtonImage", icon) ||
        !run.ClientRectOf(stage, "lobbyOpenPromotionsButtonCaption", caption))
      return deadline.Passed();
    text = TextOf(stage, CX11ClientRun::FindShownObject(stage, "lobbyOpenPromotionsButtonCaption"));
    picture = run.ReadWindow(window);
    platform::SPoint point{};
    if (!run.ScreenPointOf(stage, "lobbyOpenPromotionsButtonCaption", 0.5f, 0.5f, point)) return deadline.Passed();
    run.Click(point);
    clicked = true;
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << run.Client().Log();
  std::cout << "bottom bar: " << CX11ClientRun::SavePng("lobby_bottom_bar_button.png", picture) << "\n";
  EXPECT_EQ(text, "Promotions");
  ASSERT_GT(icon.Width(), 20);
  EXPECT_GE(caption.top, icon.bottom - 2) << "the caption lies under the icon";
  EXPECT_GT(caption.Width(), icon.Width() / 2) << "the caption is a word, not an empty field";
  const int32_t iconPixels = icon.Width() * icon.Height();
  EXPECT_GT(CountNear(picture, 216, 27, 96, 3, icon), iconPixels / 2) << "the plate";
  EXPECT_GT(CountNear(picture, 255, 255, 255, 8, icon), iconPixels / 20) << "the star";
  const int32_t captionPixels = caption.Width() * caption.Height();
  EXPECT_GT(CountNear(picture, 255, 255, 255, 95, caption), captionPixels / 20) << "the caption's letters";
  EXPECT_GT(CountNear(picture, 30, 58, 95, 3, caption), captionPixels / 3) << "the bar around them";
  EXPECT_TRUE(opened) << run.Client().Log();
}

}  // namespace
