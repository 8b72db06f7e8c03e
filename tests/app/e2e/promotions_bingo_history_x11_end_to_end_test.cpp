#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_walk.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

constexpr char kButton[] = "bingoPromoViewHistoryButton";
// The collected cards' backgrounds and the prizes' gold line.
constexpr uint8_t kCollected[] = {0xF8, 0xB9, 0x1F};

libvint::CListView* HistoryList(libvint::IStage* stage) {
  auto* history = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("bingoPromoViewHistory"));
  if (history == nullptr || history->GetNumChildren() < 3) return nullptr;
  return dynamic_cast<libvint::CListView*>(history->GetChildObjectAt(2));
}

// In demo mode with the double's promotions and its seven past bingo boards:
// the promotions view opened by XTest, its tabs clicked until the bingo page
// shows, then its "Past boards" button, which opens the history list: three
// rows of three cells, the last with one; read back from the X server with
// the collected cards' highlight counted in the first row's cells.
TEST(PromotionsBingoHistoryX11EndToEndTest, ThePastBoardsButtonOpensTheHistoryInRowsOfThree) {
  CX11ClientRun run({"--promotions", "--bingo-history"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  e2etest::CStepDeadline deadline;
  CPromotionsViewWalk walk("bingopromo");
  int32_t rows = 0;
  int32_t collected = 0;
  int32_t firstCell = 0;
  int32_t secondCell = 0;
  std::string header;
  std::string picture;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&] {
      ++step;
      deadline.Restart();
      return false;
    };
    if (step < 3) {
      const CPromotionsViewWalk::EStep walked = walk.Step(
          run, stage, [](libvint::IStage* shown) { return CX11ClientRun::FindShownObject(shown, "bingoPromoView"); });
      if (walked != CPromotionsViewWalk::EStep::kFound) return walked == CPromotionsViewWalk::EStep::kFailed;
      step = 3;
      deadline.Restart();
      return false;
    }
    switch (step) {
      case 3:
        // The button shows once the double's history has come.
        if (CX11ClientRun::FindShownObject(stage, kButton) == nullptr ||
            !e2etest::CObjectRest::AtRest(stage, CX11ClientRun::FindShownObject(stage, kButton)) ||
            !CX11ClientRun::LayoutSettled(stage, kButton) || !run.ClickShown(stage, kButton)) {
          return deadline.Passed();
        }
        return next();
      default:
        break;
    }
    libvint::CListView* list = HistoryList(stage);
    rows = list != nullptr && list->GetDataProvider() ? list->GetDataProvider()->GetCount() : 0;
    platform::SRect rect{};
    // The history comes in with its rows laid out and at rest.
    if (list == nullptr || !list->IsVisible() || rows < 3 || list->GetNumChildren() == 0 ||
        !e2etest::CObjectRest::AtRest(stage, list) || !run.ClientRectOfObject(stage, list, rect) ||
        !run.ClientRectOfObject(stage, list->GetChildObjectAt(0), rect) || !run.ClientRectOfObject(stage, list, rect) ||
        !run.ServerShowsTheChange(stage->GetWindow())) {
      return deadline.Passed();
    }
    const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
    collected = CountNear(image, kCollected[0], kCollected[1], kCollected[2], 8, rect);
    auto* row =
        list->GetNumChildren() > 0 ? dynamic_cast<libvint::CDisplayObject*>(list->GetChildObjectAt(0)) : nullptr;
    if (row != nullptr && row->GetNumChildren() > 1) {
      libvint::CDisplayObject* first = row->GetChildObjectAt(0);
      auto* text =
          first->GetNumChildren() > 1 ? dynamic_cast<libvint::CTextField*>(first->GetChildObjectAt(1)) : nullptr;
      header = text != nullptr ? text->GetText().c_str() : "<none>";
      platform::SRect cell{};
      if (run.ClientRectOfObject(stage, first, cell)) {
        firstCell = CountNear(image, kCollected[0], kCollected[1], kCollected[2], 8, cell);
      }
      if (run.ClientRectOfObject(stage, row->GetChildObjectAt(1), cell)) {
        secondCell = CountNear(image, kCollected[0], kCollected[1], kCollected[2], 8, cell);
      }
    }
    picture = CX11ClientRun::SavePng("promotions_bingo_history.png", image);
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(picture.empty()) << "the history never showed (step " << step << ", " << walk.Where() << ", rows "
                                << rows << ")\n"
                                << run.Client().Log();
  std::cout << "history: " << picture << "\n";
  EXPECT_EQ(rows, 3) << "seven boards, three to a row";
  EXPECT_EQ(header.rfind("Jackpot board - ", 0), 0u) << "the newest board's tier: " << header;
  EXPECT_GT(collected, 800) << "the collected cards' backgrounds and the prize lines";
  // The newest board collected cards 0 and 2 (mask 5), the one before all
  // nine; both won a prize and show its gold line.
  EXPECT_GT(firstCell, 400) << "two collected cards and the prize line";
  EXPECT_GT(secondCell - firstCell, 500) << "seven more collected cards";
}

}  // namespace
