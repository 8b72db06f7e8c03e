#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/variants/sng_poker_table_lib_base.h"

namespace {

// The table's active stage on which the named object shows, or null.
libvint::IStage* StageShowing(tndpokerlib::CSngPokerTableLibBase& table, const char* name) {
  std::vector<libvint::IStage*> stages;
  table.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage != nullptr && stage->IsActive() && CX11ClientRun::FindShownObject(stage, name) != nullptr) return stage;
  }
  return nullptr;
}

// The part of the text's rows that lies beside the panel on the left and on
// the right, a band as wide as a tenth of the panel.
std::vector<platform::SRect> BesideThePanel(const platform::SRect& panel, const platform::SRect& text) {
  const int32_t band = panel.Width() / 10;
  return {{panel.left - band, text.top, panel.left - 1, text.bottom},
          {panel.right + 1, text.top, panel.right + band, text.bottom}};
}

// The player plays a sit-and-go from the lobby (real clicks on the menu, the
// page's play and the buy-in) and wins the double's short tournament: the
// result dialog shows its win text, wrapped within its panel, with nothing
// over it; the table's exit menu opens over it (Esc closes the menu), so does
// the question that closing the window asks (Esc leaves it and the dialog,
// its Cancel keeps the table), and Esc answers the dialog as its No does: the
// table closes.
TEST(SngTableResultX11EndToEndTest, TheWinsResultDialogTakesTheExitMenuAndTheCloseQuestionOverItAndEscClosesIt) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum {
    kMenu,
    kPlay,
    kBuyIn,
    kResult,
    kExit,
    kExitMenu,
    kExitMenuEsc,
    kAskToClose,
    kQuestion,
    kQuestionEsc,
    kCancel,
    kDialogEsc,
    kTableGone,
    kDone
  } phase = kMenu;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  int32_t textPixels = 0;
  bool coveredByBuyIn = true;
  bool exitMenuShown = false;
  int32_t menuTextPixels = 0;
  bool questionShown = false;
  int32_t questionTextPixels = 0;
  bool questionKeptOnEsc = false;
  bool dialogBackAfterCancel = false;
  bool tableClosed = false;
  platform::SRect dialogText{};
  platform::SRect dialogPanel{};
  int32_t textBesidePanel = 0;
  platform::gpu::SRgbaImage result;
  platform::gpu::SRgbaImage withMenu;
  platform::gpu::SRgbaImage withQuestion;
  platform::gpu::SRgbaImage afterEsc;
  std::weak_ptr<tndpokerlib::CSngPokerTableLibBase> tableModule;
  std::string resultTitle;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    if (frames - since < 30) return false;
    if (deadline.Passed()) return true;
    const auto next = [&](auto to) {
      phase = to;
      since = frames;
      deadline.Restart();
      return false;
    };
    const std::shared_ptr<tndpokerlib::CSngPokerTableLibBase> table = tableModule.lock();
    const auto shownOn = [&](const char* name) { return table ? StageShowing(*table, name) : nullptr; };
    switch (phase) {
      case kMenu:
        // "Sit & Go" is the main menu's second entry.
        return run.ClickShown(lobby->GetMainStage(), "lobbyMainSDIContainerMainMenu", 1) ? next(kPlay) : false;
      case kPlay:
        return run.ClickShown(lobby->GetMainStage(), "sngPlayPageButtonPlay") ? next(kBuyIn) : false;
      case kBuyIn:
        return run.ClickShown(lobby->GetModalStage(), "sngBuyInPopupButtonPlay") ? next(kResult) : false;
      case kResult: {
        const auto tables = e2etest::ListedModulesOf<tndpokerlib::CSngPokerTableLibBase>();
        if (tables.empty()) return false;
        tableModule = tables.front();
        libvint::IStage* stage = StageShowing(*tables.front(), "tridoraPlayAgainPopup");
        if (stage == nullptr || !run.ClientRectOf(stage, "tridoraPlayAgainPopupPlacePlayAgainText", dialogText))
          return false;
        // The dialog slides in and the table settles: a moment before it is read.
        if (frames - since < 120) return false;
        if (!run.ClientRectOf(stage, "tridoraPlayAgainPopup", dialogPanel, 1)) return false;
        result = run.ReadWindow(stage->GetWindow());
        resultTitle = run.ServerTitle(stage->GetWindow());
        textPixels = CountNear(result, 255, 255, 255, 60, dialogText);
        for (const platform::SRect& beside : BesideThePanel(dialogPanel, dialogText)) {
          textBesidePanel += CountNear(result, 255, 255, 255, 60, beside);
        }
        coveredByBuyIn = StageShowing(*tables.front(), "sngBuyInPopup") != nullptr;
        return next(kExit);
      }
      case kExit: {
        libvint::IStage* stage = shownOn("tndPokerTableExitButton");
        return stage != nullptr && run.ClickShown(stage, "tndPokerTableExitButton") ? next(kExitMenu) : false;
      }
      case kExitMenu: {
        libvint::IStage* stage = shownOn("tableLeaveSitOutPopup");
        platform::SRect menu{};
        if (stage == nullptr || !run.ClientRectOf(stage, "tableLeaveSitOutPopup", menu) || frames - since < 60)
          return false;
        withMenu = run.ReadWindow(stage->GetWindow());
        menuTextPixels = CountNear(withMenu, 255, 255, 255, 60, menu);
        exitMenuShown = true;
        run.PressKey("Escape");
        return next(kExitMenuEsc);
      }
      case kExitMenuEsc:
        if (shownOn("tableLeaveSitOutPopup") != nullptr) return deadline.Passed();
        return next(kAskToClose);
      case kAskToClose: {
        libvint::IStage* stage = shownOn("tridoraPlayAgainPopup");
        if (stage == nullptr) return true;
        run.AskToClose(stage->GetWindow());
        return next(kQuestion);
      }
      case kQuestion: {
        libvint::IStage* stage = shownOn("tableFullScreenMsgBox");
        platform::SRect text{};
        if (stage == nullptr || !run.ClientRectOf(stage, "tableMsgBoxText", text) || frames - since < 60)
          return deadline.Passed();
        withQuestion = run.ReadWindow(stage->GetWindow());
        questionTextPixels = CountNear(withQuestion, 255, 255, 255, 60, text);
        questionShown = true;
        run.PressKey("Escape");
        return next(kQuestionEsc);
      }
      case kQuestionEsc: {
        // The question is modal: Esc closes nothing under it.
        if (frames - since < 60) return false;
        libvint::IStage* stage = shownOn("tableFullScreenMsgBox");
        questionKeptOnEsc = stage != nullptr && shownOn("tridoraPlayAgainPopup") != nullptr;
        return stage != nullptr && run.ClickShown(stage, "tableMsgBoxButton1") ? next(kCancel) : true;
      }
      case kCancel:
        if (shownOn("tableFullScreenMsgBox") != nullptr) return deadline.Passed();
        dialogBackAfterCancel = shownOn("tridoraPlayAgainPopup") != nullptr;
        if (!dialogBackAfterCancel) return true;
        run.PressKey("Escape");
        return next(kDialogEsc);
      case kDialogEsc: {
        if (!table) return next(kTableGone);
        libvint::IStage* stage = shownOn("tridoraPlayAgainPopupPlacePlayAgainText");
        if (stage != nullptr && frames - since < 300) return false;
        afterEsc = run.ReadWindow(stage != nullptr ? stage->GetWindow() : lobby->GetMainStage()->GetWindow());
        return true;
      }
      case kTableGone:
        tableClosed = e2etest::ListedModulesOf<tndpokerlib::CSngPokerTableLibBase>().empty();
        afterEsc = run.ReadWindow(lobby->GetMainStage()->GetWindow());
        phase = kDone;
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  const auto save = [](const char* what, const char* name, const platform::gpu::SRgbaImage& picture) {
    if (picture.width > 0) std::cout << what << ": " << CX11ClientRun::SavePng(name, picture) << "\n";
  };
  save("the sit-and-go result", "sng_table_result.png", result);
  save("the exit menu over it", "sng_table_result_exit_menu.png", withMenu);
  save("the close question over it", "sng_table_result_close_question.png", withQuestion);
  save("after Esc", "sng_table_result_esc.png", afterEsc);
  ASSERT_FALSE(result.pixels.empty()) << "no result dialog\n" << run.Client().Log();
  EXPECT_FALSE(coveredByBuyIn) << "the table's buy-in popup shows unasked";
  // At the result the title still names the game, the buy-in and the seats,
  // with no separator left dangling.
  EXPECT_THAT(resultTitle,
              testing::MatchesRegex("Hold'em - €[0-9.]+ Sit & Go - [0-9]+ seats( - [0-9.]+/[0-9.]+)?( \\([0-9]+\\))?"));
  EXPECT_GT(textPixels, 400) << "the win text shows";
  EXPECT_EQ(textBesidePanel, 0) << "the win text wraps inside the dialog's panel";
  ASSERT_TRUE(exitMenuShown) << run.Client().Log();
  EXPECT_GT(menuTextPixels, 400) << "the exit menu's entries show over the dialog";
  ASSERT_TRUE(questionShown) << "closing the window asks\n" << run.Client().Log();
  EXPECT_GT(questionTextPixels, 400) << "the question's text shows over the dialog";
  EXPECT_TRUE(questionKeptOnEsc) << "Esc under the question closed the question or the dialog";
  ASSERT_TRUE(dialogBackAfterCancel) << "Cancel keeps the table and its dialog";
  EXPECT_EQ(phase, kDone) << "Esc left the dialog open";
  EXPECT_TRUE(tableClosed) << "Esc answers No: the table closes";
  ASSERT_GT(afterEsc.width, 0);
  EXPECT_LT(CountNear(afterEsc, 255, 255, 255, 60, dialogText), textPixels / 4) << "the dialog is gone";
}

}  // namespace
