#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "platform/window_system.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/picture_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

// The table's window sizes a player meets: the smallest of the tiling's
// half-screen cells, a window dragged to 16:10, and a larger 16:10 one.
const platform::SSize kSizes[] = {{960, 540}, {1024, 640}, {1280, 800}};

std::string Text(const platform::SRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.Width()) + "x" +
         std::to_string(rect.Height());
}

std::string Text(const libvint::SRect& rect) {
  return Text(platform::SRect{rect.left, rect.top, rect.right, rect.bottom});
}

bool Intersect(const platform::SRect& a, const platform::SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The share, in percent, of the picture's pixels in the rectangle that are
// black: what the window shows where no stage draws.
int64_t BlackPercent(const platform::gpu::SRgbaImage& picture, const platform::SRect& area) {
  int64_t black = 0;
  int64_t total = 0;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.height); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, picture.width); ++x, ++total) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      if (p[0] < 6 && p[1] < 6 && p[2] < 6) ++black;
    }
  }
  return total > 0 ? black * 100 / total : 100;
}

// What one window size showed.
struct SSized {
  platform::SSize size{};
  platform::gpu::SRgbaImage picture;
  libvint::SRect gameViewport{};
  libvint::SRect uiViewport{};
  platform::SRect queueText{};
  platform::SRect gameType{};
  // The information line's game type and stake at the top left.
  platform::SRect infoType{};
  platform::SRect infoStake{};
  // The waiting screen's stake line and the player's picture under it.
  platform::SRect stake{};
  platform::SRect hero{};
  bool menuOpened = false;
};

// Where the window's sizes come from: on a server without a window manager
// the server takes the shape the player drags the frame to; under openbox,
// which holds a drag to the window's 16:9 aspect, the program asks for the
// size (as the tiling and a remembered size do) and gets it as asked.
struct SDesktopCase {
  const char* name;
  bool windowManager;
};

class TableWindowScaleX11EndToEndTest : public testing::TestWithParam<SDesktopCase> {};

// Asks the window system for the window's client size, as the program does,
// in the window manager's frame.
void AskForClientSize(libvint::IWindow* window, const platform::SSize& size) {
  platform::IWindowSystem& system = platform::Windows();
  const std::optional<platform::SWindowFacts> facts = system.Facts(window->GetNativeHandle());
  if (!facts) return;
  const platform::SSize outer{size.width + facts->outer.Width() - facts->client.Width(),
                              size.height + facts->outer.Height() - facts->client.Height()};
  system.Place(window->GetNativeHandle(), std::nullopt, outer);
}

// The player opens a cash table from the lobby by clicks and its window
// takes the shapes a desktop gives it: the felt fills every one of them
// (no black bands right or bottom), the waiting screen's "players on the
// waiting list" line keeps clear of the information line's "Hold'em" and
// stake at the top left and of its own game lines, the stake line clear of
// the player's picture, and a click on the main-menu button, where the
// window shows it, opens the slide menu at each size.
TEST_P(TableWindowScaleX11EndToEndTest, TheTableFillsItsWindowAtEverySizeAndClicksLandWhereItShowsThem) {
  const bool windowManager = GetParam().windowManager;
  CX11ClientRun run({"--tournaments", "0"}, {1920, 1080, windowManager});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  // The table waits for players: its waiting screen stays up.
  ASSERT_NE(operatorDouble.Control("POST", "cash-table", R"({"hold": true})").find("true"), std::string::npos);
  e2etest::CCashTableOpener opener(run);
  enum EPhase { kOpen, kResize, kSettle, kMenu, kMenuShut };
  EPhase phase = kOpen;
  e2etest::CStepDeadline deadline;
  e2etest::CPictureRest rest(run);
  bool clicked = false;
  size_t index = 0;
  std::vector<SSized> sized;
  std::string failure;
  const auto next = [&](EPhase to) {
    phase = to;
    clicked = false;
    rest.Reset();
    deadline.Restart();
    return false;
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (phase == kOpen) {
      if (opener.Late()) {
        failure = "no table";
        return true;
      }
      if (!opener.Step(lobby)) return false;
      return next(kResize);
    }
    const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> table = opener.Table();
    if (!table) {
      failure = "the table went";
      return true;
    }
    libvint::IStage* game = table->GetLandscapeStage();
    libvint::IWindow* window = game == nullptr ? nullptr : game->GetWindow();
    if (deadline.Passed() || window == nullptr) {
      if (window == nullptr) {
        failure = "the table has no window";
        return true;
      }
      const platform::SSize server = run.ServerClientSize(window);
      failure = "phase " + std::to_string(phase) + " at size " + std::to_string(index) + " timed out: the server has " +
                std::to_string(server.width) + "x" + std::to_string(server.height) + ", the window " +
                std::to_string(window->GetClientWidth()) + "x" + std::to_string(window->GetClientHeight());
      return true;
    }
    switch (phase) {
      case kOpen:
        return false;
      case kResize:
        if (index == std::size(kSizes)) return true;
        if (windowManager) {
          AskForClientSize(window, kSizes[index]);
        } else {
          run.ResizeOnServer(window, kSizes[index]);
        }
        sized.emplace_back();
        sized.back().size = kSizes[index];
        return next(kSettle);
      case kSettle: {
        // The window at its new size, laid out again and at rest.
        if (!(run.ServerClientSize(window) == kSizes[index]) || window->GetClientWidth() != kSizes[index].width ||
            window->GetClientHeight() != kSizes[index].height || !rest.Step(window))
          return false;
        SSized& at = sized.back();
        const CX11ClientRun::SShown queue = CX11ClientRun::FindShownOn(*table, "tablePlayersWaitingScreenQueueText");
        const CX11ClientRun::SShown type = CX11ClientRun::FindShownOn(*table, "tablePlayersWaitingScreenGameTypeText");
        if (queue.object == nullptr || type.object == nullptr) return false;
        if (!run.ClientRectOfObject(queue.stage, queue.object, at.queueText) ||
            !run.ClientRectOfObject(type.stage, type.object, at.gameType))
          return false;
        for (const auto& [name, rect] :
             {std::pair{"textGameTypeInfo", &at.infoType}, std::pair{"textGameStakeInfo", &at.infoStake},
              std::pair{"tablePlayersWaitingScreenGameStakeText", &at.stake},
              std::pair{"tablePlayersWaitingScreenHeroPlayer", &at.hero}}) {
          const CX11ClientRun::SShown info = CX11ClientRun::FindShownOn(*table, name);
          if (info.object == nullptr || !run.ClientRectOfObject(info.stage, info.object, *rect)) return false;
        }
        at.gameViewport = game->GetViewportRect();
        at.uiViewport = queue.stage->GetViewportRect();
        at.picture = rest.Picture();
        return next(kMenu);
      }
      case kMenu: {
        const CX11ClientRun::SShown menu = CX11ClientRun::FindShownOn(*table, "tableMainSlideMenuContainer");
        if (menu.object != nullptr && e2etest::CObjectRest::SlidIn(menu.stage, menu.object)) {
          sized.back().menuOpened = true;
          return next(kMenuShut);
        }
        if (!clicked) clicked = e2etest::CObjectRest::ClickAtRest(run, *table, "tableMainMenuButton");
        return false;
      }
      case kMenuShut: {
        const CX11ClientRun::SShown menu = CX11ClientRun::FindShownOn(*table, "tableMainSlideMenuContainer");
        platform::SRect rect;
        const bool open =
            menu.object != nullptr && run.ClientRectOfObject(menu.stage, menu.object, rect) && rect.right > 0;
        if (open) {
          // Shut with Esc, as a player does, once it has slid in: the next
          // size must find it shut, or its click would prove nothing.
          if (!clicked && e2etest::CObjectRest::SlidIn(menu.stage, menu.object)) {
            run.PressKey("Escape");
            clicked = true;
          }
          return false;
        }
        ++index;
        return next(kResize);
      }
    }
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(failure, "") << run.Client().Log();
  ASSERT_EQ(sized.size(), std::size(kSizes));
  for (const SSized& at : sized) {
    const std::string name = std::to_string(at.size.width) + "x" + std::to_string(at.size.height);
    SCOPED_TRACE(name);
    ASSERT_EQ(at.picture.width, at.size.width);
    ASSERT_EQ(at.picture.height, at.size.height);
    std::cout << name << ": " << CX11ClientRun::SavePng("table_window_scale_" + name + ".png", at.picture)
              << "; game stage viewport " << Text(at.gameViewport) << ", UI " << Text(at.uiViewport) << "; queue "
              << Text(at.queueText) << ", game type " << Text(at.gameType) << "\n";
    // The stages take the whole window: 16:10 lies inside the table's aspect range.
    const libvint::SRect whole{0, 0, at.size.width, at.size.height};
    EXPECT_EQ(Text(at.gameViewport), Text(whole));
    EXPECT_EQ(Text(at.uiViewport), Text(whole));
    // The window's last columns and rows show the table, not black.
    EXPECT_LT(BlackPercent(at.picture, {at.size.width - 24, 0, at.size.width, at.size.height}), 5) << "right band";
    EXPECT_LT(BlackPercent(at.picture, {0, at.size.height - 24, at.size.width, at.size.height}), 5) << "bottom band";
    for (const platform::SRect& line : {at.gameType, at.infoType, at.infoStake}) {
      EXPECT_FALSE(Intersect(at.queueText, line))
          << "the waiting line " << Text(at.queueText) << " over the game's line " << Text(line);
    }
    EXPECT_FALSE(Intersect(at.stake, at.hero))
        << "the stake " << Text(at.stake) << " under the player's picture " << Text(at.hero);
    EXPECT_TRUE(at.menuOpened) << "the click on the menu button";
  }
}

const SDesktopCase kDesktops[] = {{"NoWindowManager", false}, {"Openbox", true}};

INSTANTIATE_TEST_SUITE_P(Desktops, TableWindowScaleX11EndToEndTest, testing::ValuesIn(kDesktops),
                         [](const testing::TestParamInfo<SDesktopCase>& info) { return info.param.name; });

}  // namespace
