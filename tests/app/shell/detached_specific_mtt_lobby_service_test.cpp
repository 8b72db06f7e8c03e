#include <gtest/gtest.h>

#include <memory>

#include "app/common/app_message_ids.h"
#include "app/shell/detached_specific_mtt_lobby_game_module.h"
#include "app/shell/detached_specific_mtt_lobby_service.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "tests/libvint/core/native_engine_fixture.h"

namespace {

// The detached lobby service over the headless engine's game modules
// manager, with the module's factory on a definition of the test's; the
// window that works is the end-to-end run's.
class DetachedSpecificMttLobbyServiceTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    m_modules = m_boss->GetGameModulesManager();
    ASSERT_NE(m_modules, nullptr);
    m_modules->RegisterGameModule(CDetachedSpecificMttLobbyGameModule::kModuleName, [] {
      SDetachedMttLobbyModuleContext context;
      context.definitionPath = "app:/assets/lobby/noSuchLobby.rdf.bin";
      ++Made();
      return new CDetachedSpecificMttLobbyGameModule(context);
    });
    Made() = 0;
    ASSERT_TRUE(m_service.Init(CTndVariant()));
  }
  void TearDown() override {
    m_service.Shutdown();
    nativetest::CNativeEngineTest::TearDown();
  }
  static int& Made() {
    static int made = 0;
    return made;
  }

  libvint::CGameModulesManager* m_modules = nullptr;
  CDetachedSpecificMttLobbyService m_service;
};

// A window that cannot be built leaves nothing behind: no module holds a
// window's place, the tournament is not open, and asking again tries again.
TEST_F(DetachedSpecificMttLobbyServiceTest, AWindowThatCannotBeBuiltIsForgottenAndLeavesNoModule) {
  m_service.OnMessage(nullptr, GM_TNDPOKER_DETACH_MTT_LOBBY, CTndVariant().SetUInt64(0));
  EXPECT_EQ(Made(), 0) << "no tournament, no window";
  m_service.OnMessage(nullptr, GM_TNDPOKER_DETACH_MTT_LOBBY, CTndVariant().SetUInt64(1000));
  EXPECT_EQ(Made(), 1);
  EXPECT_FALSE(m_service.IsLobbyOpen(1000));
  EXPECT_EQ(m_service.GetModuleId(1000), 0);
  EXPECT_EQ(m_modules->GetGameModulesCount(), 0u) << "the module that failed to start is gone";
  EXPECT_FALSE(m_service.OpenLobby(1000)) << "nothing to bring forward";
  EXPECT_EQ(Made(), 2) << "a second request tries again";
  EXPECT_EQ(m_modules->GetGameModulesCount(), 0u);
}

}  // namespace
