#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_system.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"
#include "tests/app/e2e/listed_modules.h"

namespace {

std::shared_ptr<tndpokerlib::CTridoraTableLibBase> OpenJackpotTable() {
  return e2etest::FirstListedModuleOf<tndpokerlib::CTridoraTableLibBase>();
}

// A first-level item of the draw as the lottery shows it: where it is in the
// table window and the colour its circle was given; `whole` while it is
// neither leaving nor hidden.
struct SDrawItem {
  platform::SRect rect{};
  uint32_t color = 0;
  bool whole = false;
};

// Near in every channel: a frame read back can be one frame older than the
// item's state, and the scaled circle's edge blends.
bool NearColor(const platform::gpu::SRgbaImage& picture, int32_t x, int32_t y, uint32_t argb, int32_t tolerance) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return false;
  const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
  const int32_t channels[3] = {static_cast<int32_t>((argb >> 16) & 0xFF), static_cast<int32_t>((argb >> 8) & 0xFF),
                               static_cast<int32_t>(argb & 0xFF)};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(p[i] - channels[i]) > tolerance) return false;
  }
  return true;
}

// A point at the fractions of a rectangle of the window's picture.
platform::SPoint At(const platform::SRect& rect, float fx, float fy) {
  return {rect.left + static_cast<int32_t>(fx * static_cast<float>(rect.Width())),
          rect.top + static_cast<int32_t>(fy * static_cast<float>(rect.Height()))};
}

// The player opens the jackpot page from the lobby's main menu and presses
// Play (XTest clicks on real X11 windows under Xvfb), which brings up the
// jackpot buy-in popup; the popup's own Play, pressed where it is drawn,
// joins the page's first queue (306, the cheapest) and closes the popup; the
// jackpot table opens in its own window, joins the double's queue, greets
// the double's table and starts the double's draw on the running engine
// to its prize step, where the table declines the extra feature; the
// double's first hand reveals the table and its tournament result brings up
// the jackpot table's result dialog. The table's window is read back from
// the X server during the draw and with the result dialog.
TEST(JackpotTableEndToEndTest, TheLobbysJackpotPageOpensTheTableWhoseDrawDeclinesTheExtraAndEndsInTheResultDialog) {
  CX11ClientRun run({"--tournaments", "0", "--jackpot-start-delay", "0.5"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  COperatorDouble& operatorDouble = run.Client().Double();
  enum EPhase { kLogin, kJackpotPage, kBuyInPopup, kTableOpens, kDraw, kResult, kDone };
  EPhase phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  std::string failure;
  platform::gpu::SRgbaImage drawPicture;
  platform::gpu::SRgbaImage resultPicture;
  std::vector<SDrawItem> drawItems;
  platform::SRect trophy{};
  platform::SRect amount{};
  platform::SRect confirm{};
  int32_t resultAt = -1;
  // The waiting screen's gold title while it is up, and the frame count at
  // which the first level began.
  platform::SRect waitingTitle{};
  int32_t lotteryStateAtResult = -1;
  int32_t playPresses = 0;
  bool popupClosed = false;
  std::string instance;
  const auto next = [&](EPhase to) {
    phase = to;
    since = run.Client().Frames();
    deadline.Restart();
    return false;
  };
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "jackpot table: " << why << "\n" << operatorDouble.ScriptStatus(0) << "\n";
    const std::string log = run.Client().Log();
    std::cerr << log.substr(log.size() > 12000 ? log.size() - 12000 : 0) << "\n";
    return true;
  };
  // The table's window as the X server shows it.
  const auto readTable = [&](tndpokerlib::CTridoraTableLibBase& table) {
    libvint::IStage* stage = table.GetLandscapeStage();
    return stage == nullptr ? platform::gpu::SRgbaImage() : run.ReadWindow(stage->GetWindow());
  };
  // The lobby's window moved off the table's and the table's raised: the X server reads a window's covered
  // parts from what covers them.
  const auto uncoverTable = [&](tndpokerlib::CTridoraTableLibBase& table) {
    platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0},
                              std::nullopt);
    if (libvint::IStage* stage = table.GetLandscapeStage()) {
      platform::Windows().Raise(stage->GetWindow()->GetNativeHandle(), true);
    }
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const int32_t waited = run.Client().Frames() - since;
    libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
    // The buy-in popup is on the lobby's modal stage.
    libvint::IStage* modal = lobby == nullptr ? nullptr : lobby->GetModalStage();
    // The draw, its prize step and the double's hand take about ten seconds.
    if (waited > (phase == kResult ? 2700 : 900)) {
      std::string shown;
      for (const char* name : {"tridoraPlayPage", "tridoraPlayPageButtonPlay"}) {
        shown += std::string(name) + (CX11ClientRun::FindShownObject(main, name) ? " shown " : " - ");
      }
      shown += std::string("tridoraBuyInPopupButtonPlay") +
               (CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay") ? " shown" : " -");
      if (auto* button = dynamic_cast<libvint::CDisplayObject*>(
              CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay"))) {
        platform::SPoint point;
        const bool found = run.ScreenPointOf(modal, "tridoraBuyInPopupButtonPlay", 0.5f, 0.5f, point);
        shown += std::string(" enabled ") + (button->IsEnabled() ? "1" : "0") + " touchable " +
                 (button->IsTouchable() ? "1" : "0") + " at " + std::to_string(found) + " " + std::to_string(point.x) +
                 "," + std::to_string(point.y);
      }
      return fail("phase " + std::to_string(phase) + " timed out: " + shown);
    }
    switch (phase) {
      case kLogin: {
        if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
        auto* menu =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
        // "Tridora" is the main menu's fifth entry.
        if (menu == nullptr ||
            !run.ClickShown(main, "lobbyMainSDIContainerMainMenu", 4 - menu->GetFirstShownPosition()))
          return false;
        return next(kJackpotPage);
      }
      case kJackpotPage:
        // The play page's button, pressed a second apart until the buy-in popup shows.
        if (CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay") != nullptr) return next(kBuyInPopup);
        if (waited % 30 == 29) run.ClickShown(main, "tridoraPlayPageButtonPlay");
        return false;
      case kBuyInPopup:
        if (OpenJackpotTable()) return next(kTableOpens);
        // The popup's Play where it is drawn, pressed a second apart until the table opens.
        if (waited % 30 == 29 && run.ClickShown(modal, "tridoraBuyInPopupButtonPlay")) ++playPresses;
        return false;
      case kTableOpens: {
        const auto table = OpenJackpotTable();
        if (!table) return fail("the table went");
        if (table->IsLoading()) return false;
        if (waitingTitle.Width() == 0) {
          run.ClientRectOf(table->GetGameStage(), "tndpokerJPSNGLotteryWaitingScreenTitle", waitingTitle);
        }
        const std::lock_guard lock(table->GetModuleMutex());
        instance = table->GetInstanceId().c_str();
        if (!table->GetLottery() || !table->GetLottery()->IsPlaying()) return false;
        popupClosed = CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay") == nullptr;
        uncoverTable(*table);
        return next(kDraw);
      }
      case kDraw: {
        // The first level: its items over the table, read as they are shown.
        const auto table = OpenJackpotTable();
        if (!table) return fail("the table went");
        int32_t state = -1;
        {
          const std::lock_guard lock(table->GetModuleMutex());
          state = table->GetLottery()->GetState();
          if (table->IsUILayoutVisible()) return fail("revealed before the picture");
        }
        if (state > 3) return fail("the first level passed unseen (state " + std::to_string(state) + ")");
        if (state != 3) return false;
        // The window is read as soon as the X server shows a frame of the
        // first level: its items leave by the clock, and a loaded machine
        // draws few frames while they do.
        libvint::IStage* game = table->GetGameStage();
        if (!run.ServerShowsAFrameSince(game->GetWindow())) return false;
        drawItems.clear();
        game->GetStageObject().Lock();
        for (int32_t i = 0; i < 7; ++i) {
          SDrawItem item;
          const std::string name = "jpsng_lottery_level0_item" + std::to_string(i);
          auto* object = dynamic_cast<libvint::CDisplayObject*>(game->FindObjectByName(name.c_str()));
          // The item's leaving animation and its disc, found by name: the
          // highlight ring lies before them, under the disc.
          auto* leaving =
              object != nullptr
                  ? dynamic_cast<libvint::CDisplayObject*>(game->FindObjectByNameUnder("itemDisappear", object))
                  : nullptr;
          auto* circle = leaving != nullptr
                             ? dynamic_cast<libvint::CDisplayObject*>(game->FindObjectByNameUnder("itemColor", leaving))
                             : nullptr;
          if (circle != nullptr && run.ClientRectOf(game, name, item.rect)) {
            item.color = circle->GetColor();
            item.whole = leaving->IsVisible() && leaving->GetAlpha() >= 1.0f;
          }
          drawItems.push_back(item);
        }
        game->GetStageObject().Unlock();
        drawPicture = readTable(*table);
        return next(kResult);
      }
      case kResult: {
        // The draw's prize step, the decline, the double's hand and its
        // tournament result: the result dialog over the revealed table.
        const auto table = OpenJackpotTable();
        if (!table) return fail("the table went");
        if (resultAt < 0) {
          const std::lock_guard lock(table->GetModuleMutex());
          const auto popup = table->GetPlayAgainPopup();
          if (!popup || !popup->IsShown()) return false;
          resultAt = run.Client().Frames();
          lotteryStateAtResult = table->GetLottery()->GetState();
        }
        // A second for its frames.
        if (run.Client().Frames() - resultAt < 30) return false;
        libvint::IStage* ui = table->GetUILayoutStage();
        if (!run.ClientRectOf(ui, "tridoraPlayAgainPopupTrorphyImage", trophy) ||
            !run.ClientRectOf(ui, "tridoraPlayAgainPopupYouWonAmountText", amount) ||
            !run.ClientRectOf(ui, "tridoraPlayAgainPopupButtonBuyInConfirm", confirm)) {
          return fail("the result dialog's celebration and buy-in are not shown");
        }
        resultPicture = readTable(*table);
        phase = kDone;
        return true;
      }
      case kDone:
        return true;
    }
    return false;
  });
  const std::string log = run.Client().Log();
  ASSERT_EQ(failure, "") << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kDone);

  EXPECT_GE(playPresses, 1);
  EXPECT_TRUE(popupClosed) << "the popup's Play closes it";
  // The table's own commands at the double: its join and its greeting.
  const CTndVariant joins = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=joinSNGQueues", 1, 5000));
  ASSERT_EQ(joins.Count(), 1u);
  EXPECT_TRUE(
      jsontest::Member(*joins.GetVector()[0], "params")
          .Equals(jsontest::ParseJson(R"({"sngids": [306], "instance": ")" + instance + R"(", "buyInType": "real"})")))
      << operatorDouble.Received("kind=xmpp&action=joinSNGQueues", 1, 5000);
  EXPECT_EQ(jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=hello", 1, 5000)).Count(), 1u)
      << "the table's greeting at the double's table";

  // At the draw's prize step the table declines, once, the extra feature
  // the draw has available (the double's offer lacks its limits).
  const CTndVariant declines = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=jpsngextra", 1, 5000));
  ASSERT_EQ(declines.Count(), 1u);
  EXPECT_TRUE(jsontest::Member(*declines.GetVector()[0], "params")
                  .Equals(jsontest::ParseJson(R"({"tid": 4713, "instance": ")" + instance +
                                              R"(", "extra": false, "buyInType": "real"})")))
      << operatorDouble.Received("kind=xmpp&action=jpsngextra", 1, 5000);
  EXPECT_EQ(jsontest::Member(*declines.GetVector()[0], "to").ToString(), "table-4713@poker.localhost");
  // In its table transition, or dismissed once the table's UI showed.
  EXPECT_TRUE(lotteryStateAtResult == 12 || lotteryStateAtResult == -1)
      << "the draw ended: state " << lotteryStateAtResult;

  ASSERT_GT(drawPicture.width, 0);
  ASSERT_GT(resultPicture.width, 0);
  std::cout << "jackpot table during the draw: " << CX11ClientRun::SavePng("jackpot_table_x11_draw.png", drawPicture)
            << "\njackpot table's result: " << CX11ClientRun::SavePng("jackpot_table_x11_result.png", resultPicture)
            << "\n";
  // The draw's first level is drawn in the table window: each item still
  // whole shows its colour below its value, and most of the seven are.
  int32_t whole = 0;
  for (size_t i = 0; i < drawItems.size(); ++i) {
    const SDrawItem& item = drawItems[i];
    if (!item.whole) continue;
    ++whole;
    const platform::SPoint point = At(item.rect, 0.5f, 0.68f);
    EXPECT_TRUE(NearColor(drawPicture, point.x, point.y, item.color, 48))
        << "item " << i << " at " << point.x << "," << point.y << " in colour " << std::hex << item.color;
  }
  EXPECT_GE(whole, 3) << "the first level's items";
  // The waiting screen went with the first level: none of its title's gold
  // beside the items.
  ASSERT_GT(waitingTitle.Width(), 0) << "the waiting screen's title before the draw";
  int32_t titleGold = 0;
  for (int32_t y = waitingTitle.top; y < waitingTitle.bottom; ++y) {
    for (int32_t x = waitingTitle.left; x < waitingTitle.right; ++x) {
      const bool underItem = std::any_of(drawItems.begin(), drawItems.end(), [&](const SDrawItem& item) {
        return x >= item.rect.left && x < item.rect.right && y >= item.rect.top && y < item.rect.bottom;
      });
      if (!underItem) titleGold += CountNear(drawPicture, 255, 213, 79, 40, {x, y, x + 1, y + 1});
    }
  }
  EXPECT_LT(titleGold, 10) << "the waiting screen's title behind the first level";
  // The result: the winner's gold trophy (the celebration), the amount won
  // in white letters and the buy-in's green confirm button.
  const platform::SPoint cup = At(trophy, 47.0f / 96.0f, 20.0f / 96.0f);
  EXPECT_TRUE(NearColor(resultPicture, cup.x, cup.y, 0xFFFFD54F, 24)) << "the gold trophy at " << cup.x << "," << cup.y;
  EXPECT_GT(CountNear(resultPicture, 255, 255, 255, 40, {amount.left, amount.top, amount.right, amount.bottom}), 20)
      << "the amount's letters";
  EXPECT_GT(CountNear(resultPicture, 46, 125, 50, 12, {confirm.left, confirm.top, confirm.right, confirm.bottom}),
            confirm.Width() * confirm.Height() / 3)
      << "the confirm button";
  EXPECT_EQ(resultPicture.width, drawPicture.width);
  EXPECT_EQ(resultPicture.height, drawPicture.height);
}

}  // namespace
