#include "app/shell/talmir_app.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/shell/talmir_poker_manager.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/window.h"
#include "tests/app/shell/shell_test_services.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/shell/app_game_module_base.h"

namespace {

// A start-up module that writes its start into the journal; it can refuse.
class CStartupModule : public tndpokerlib::CTndAppGameModuleBase {
 public:
  CStartupModule(CJournal& journal, bool loads) : m_journal(journal), m_loads(loads) {}
  bool Initialize(libvint::IStage* stage, void* params) override {
    m_journal.Add("startup initialised");
    return CTndAppGameModuleBase::Initialize(stage, params);
  }
  bool Load(const TLoadedCallback&, void*) override {
    m_journal.Add("startup loaded");
    return m_loads;
  }

 private:
  CJournal& m_journal;
  bool m_loads;
};

// The client's application object on a headless engine, with the client's
// service container installed as the process-wide one.
class CTalmirAppTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    CTalmirPokerManager::Install();
  }
  void TearDown() override {
    tndpokerlib::TndReleasePokerServiceContainer();
    tndpokerlib::TndSetPokerServiceContainerFactory({});
    nativetest::CNativeEngineTest::TearDown();
  }
  void RegisterStartup(bool loads) {
    m_boss->GetGameModulesManager()->RegisterGameModule(CTalmirApp::kStartupModule,
                                                        [this, loads] { return new CStartupModule(m_journal, loads); });
  }

  CJournal m_journal;
};

// The client registers its own "talmirStartup"; here, without the asset set
// in the test's app folder, that module cannot load and the start fails.
TEST_F(CTalmirAppTest, RegistersTheClientsStartUpModuleWhichNeedsTheAssetSet) {
  CTalmirApp app(0);
  EXPECT_FALSE(app.Initialize());
  EXPECT_TRUE(m_boss->GetGameModulesManager()->IsGameModuleRegistered(CTalmirApp::kStartupModule));
  EXPECT_EQ(app.GetBrandCode(), "morvikfr");
  EXPECT_TRUE(app.GetDefines().HasKey("BRAND_USES_QUORVEL"));
  EXPECT_EQ(app.GetAppVersion(), "3.59.2");
  EXPECT_NE(app.GetExternalLog(), nullptr);
  EXPECT_FALSE(CTalmirPokerManager::GetInstance()->IsInitialized()) << "the start-up module does that";
  app.OnTerminate();
}

TEST_F(CTalmirAppTest, CreatesAndLoadsTheStartUpModuleWhenItIsRegistered) {
  RegisterStartup(true);
  CTalmirApp app(0);
  ASSERT_TRUE(app.Initialize());
  EXPECT_TRUE(m_journal.WaitFor("startup loaded"));
  EXPECT_EQ(m_journal.Lines().front(), "startup initialised");
  EXPECT_EQ(m_boss->GetGameModulesManager()->GetGameModulesCount(), 1u);
  EXPECT_FALSE(CTalmirPokerManager::GetInstance()->IsInitialized()) << "the start-up module does that";
  app.OnTerminate();
}

TEST_F(CTalmirAppTest, AStartUpModuleThatCannotStartFailsTheInitialisation) {
  RegisterStartup(false);
  CTalmirApp app(0);
  EXPECT_FALSE(app.Initialize());
  EXPECT_TRUE(m_journal.WaitFor("startup loaded"));
  app.OnTerminate();
}

}  // namespace
