#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

std::shared_ptr<tndpokerlib::CCashGameTableLibBase> OpenCashTable() {
  libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
  for (uint64_t i = 0; i < modules->GetGameModulesCount(); ++i) {
    if (auto table = std::dynamic_pointer_cast<tndpokerlib::CCashGameTableLibBase>(modules->GetGameModuleAt(i))) {
      return table;
    }
  }
  return nullptr;
}

// Avatars under the object that were given a picture to show (loaded or
// still on its way).
int32_t AvatarsWithPictures(libvint::IDisplayObject& root) {
  int32_t count = 0;
  if (auto* avatar = dynamic_cast<tndpokerlib::CTndPokerAvatar*>(&root)) {
    count += avatar->GetAvatarId() != 0 || avatar->GetPendingId() != 0;
  }
  for (int32_t i = 0; i < root.GetNumChildren(); ++i) {
    if (const std::shared_ptr<libvint::IDisplayObject> child = root.GetChildAt(i)) count += AvatarsWithPictures(*child);
  }
  return count;
}

int32_t TableAvatars(tndpokerlib::CCashGameTableLibBase& table) {
  std::vector<libvint::IStage*> stages;
  table.GetStages(stages);
  int32_t count = 0;
  for (libvint::IStage* stage : stages) {
    if (stage == nullptr) continue;
    stage->GetStageObject().Lock();
    count += AvatarsWithPictures(stage->GetStageObject());
    stage->GetStageObject().Unlock();
  }
  return count;
}

// The program ends (its main loop stopped, as by a second stop signal) while
// a cash table is open in its own X11 window with the seated players'
// avatars asked for and their pictures still on the way: the table and
// every view on it go before the services they use (an avatar gives its
// picture back to the texture services as it goes), and the program exits
// cleanly.
TEST(TableExitEndToEndTest, TheProgramEndsWithATableOpenAndItsAvatarsShown) {
  CX11ClientRun run({"--tournaments", "0", "--cash-buyin", "seated", "--cash-seat-delay", "0"});
  if (!run.HasServer()) GTEST_SKIP() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kLogin, kTable, kAvatars } phase = kLogin;
  int32_t avatars = 0;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    switch (phase) {
      case kLogin: {
        if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
        CTndVariant request(TndVariantMap{});
        request.SetKey("cashGameId", 101);
        CLobbyClientRun::MainWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
        phase = kTable;
        return false;
      }
      case kTable: {
        const auto table = OpenCashTable();
        if (!table || table->IsLoading()) return false;
        phase = kAvatars;
        return false;
      }
      case kAvatars: {
        const auto table = OpenCashTable();
        if (!table) return true;
        // Seated by the hand's first message: the players' avatars come with it.
        avatars = TableAvatars(*table);
        return avatars >= 2;
      }
    }
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kAvatars) << run.Client().Log();
  EXPECT_GE(avatars, 2) << "the table ended with its players' avatars shown";
  EXPECT_NE(run.Client().Log().find("Application terminating"), std::string::npos);
}

}  // namespace
