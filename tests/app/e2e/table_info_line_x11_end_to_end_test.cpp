#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

// The player opens a cash table from the lobby by clicks: the table's
// information line names the game's stake on the row under its type, drawn where the
// window shows it, and the two texts keep apart.
TEST(TableInfoLineX11EndToEndTest, ACashTableShowsItsStakeOnTheRowUnderTheGameType) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  e2etest::CCashTableOpener opener(run);
  bool opened = false;
  e2etest::CStepDeadline deadline;
  std::string stake;
  std::string gameType;
  platform::SRect stakeRect{};
  platform::SRect typeRect{};
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!opened) {
      if (opener.Late()) return true;
      opened = opener.Step(lobby);
      deadline.Restart();
      return false;
    }
    const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> table = opener.Table();
    if (!table) return true;
    if (deadline.Passed()) return true;
    CX11ClientRun::SShown shownStake;
    CX11ClientRun::SShown shownType;
    {
      const std::lock_guard lock(table->GetModuleMutex());
      shownStake = CX11ClientRun::FindShownOn(*table, "textGameStakeInfo");
      shownType = CX11ClientRun::FindShownOn(*table, "textGameTypeInfo");
      const auto* field = dynamic_cast<const libvint::CTextField*>(shownStake.object);
      const auto* type = dynamic_cast<const libvint::CTextField*>(shownType.object);
      stake = field != nullptr ? field->GetText().c_str() : "";
      gameType = type != nullptr ? type->GetText().c_str() : "";
    }
    // The stake comes with the loaded table, then the server shows it.
    if (gameType.empty() || stake.empty() || !run.ClientRectOfObject(shownType.stage, shownType.object, typeRect) ||
        !run.ClientRectOfObject(shownStake.stage, shownStake.object, stakeRect) ||
        !run.ServerShowsTheChange(shownType.stage->GetWindow()))
      return false;
    picture = run.ReadWindow(shownType.stage->GetWindow());
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << run.Client().Log();
  std::cout << "cash table: " << CX11ClientRun::SavePng("table_info_line_stake.png", picture) << "\n";
  // The double's second cash game.
  EXPECT_EQ(stake, "Hold'em NL 0.50/1");
  // Its own light grey, or that grey under the waiting screen's shade while
  // the table waits for players (0xB0101820 over it).
  const int32_t drawn =
      CountNear(picture, 230, 236, 245, 40, stakeRect) + CountNear(picture, 82, 90, 98, 24, stakeRect);
  EXPECT_GT(drawn, 40) << "the stake is drawn";
  EXPECT_GE(stakeRect.top, typeRect.bottom) << "the stake has the row under the game type";
}

}  // namespace
