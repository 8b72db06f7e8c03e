#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <utility>

#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace tabletest {
namespace {

// The jurisdiction as a table asks it: whether its bar is on, on table
// windows too, and how much of the window it takes.
class CJurisdictionDouble : public tndpokerlib::ITndPokerJurisdictionService {
 public:
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  int32_t GetBuyInRealityCheckState(int64_t) override { return 0; }
  int64_t RequestBuyInRealityCheck() override { return 0; }
  std::shared_ptr<CTndVariant> GetRealityCheckResult(int64_t) override { return nullptr; }
  bool AcknowledgeRealityCheck(int64_t) override { return false; }
  bool IsComplianceBarActive() override { return active; }
  bool ShowsComplianceBarOnTableWindows() override { return active && onTables; }
  float GetComplianceBarHeightRatio(int32_t index) override {
    if (!active) return 0.0f;
    return index == 2 ? 0.125f : 0.25f;
  }
  bool IsStarted() override { return true; }

  std::atomic<bool> active{true};
  std::atomic<bool> onTables{true};
};

// The application object whose operating mode the tables read.
class CModeApp : public tndpokerlib::CTndPokerLibApp {
 public:
  bool Initialize() override { return true; }
};

class PokerTableComplianceBarTest : public CTableHandTest {
 protected:
  void SetUp() override {
    CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    factories.complianceBar = [this](tndpokerlib::ITndPokerTable&) {
      m_bar = std::make_shared<CRecordingView<tndpokerlib::ITndAppCommonUIView>>();
      return m_bar;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kJurisdictionServiceGuid,
                                                                            m_jurisdiction));
  }

  static libvint::SRect GameViewport(CHandTable& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    return table.GetGameStage()->GetViewportRect();
  }

  // The bar the table's definition carries, hidden there.
  static bool ShowsDefinitionsBar(CHandTable& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    const libvint::IDisplayObject* bar = table.GetModalStage()->FindObjectByName("complianceBarFr");
    return bar != nullptr && bar->IsVisible();
  }

  std::shared_ptr<CJurisdictionDouble> m_jurisdiction = std::make_shared<CJurisdictionDouble>();
  std::shared_ptr<CRecordingView<tndpokerlib::ITndAppCommonUIView>> m_bar;
};

TEST_F(PokerTableComplianceBarTest, AnActiveBarIsMadeOnTheModalStageAndPushesTheTableDown) {
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  ASSERT_TRUE(m_bar) << "made once the table has loaded";
  EXPECT_TRUE(m_bar->IsShown());
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_EQ(m_bar->GetRootObject().get(), table->GetModalStage()->FindObjectByName("complianceBarFr"));
  const libvint::SRect game = table->GetGameStage()->GetViewportRect();
  const libvint::SRect modal = table->GetModalStage()->GetViewportRect();
  EXPECT_EQ(game.top, modal.top + (modal.bottom - modal.top) / 8) << "the landscape ratio of the window";
  EXPECT_EQ(game.bottom, modal.bottom);
}

TEST_F(PokerTableComplianceBarTest, NoBarWhenTheJurisdictionKeepsItOffTableWindows) {
  const struct {
    const char* name;
    bool active;
    bool onTables;
  } cases[] = {{"inactive", false, true}, {"not on table windows", true, false}};
  for (const auto& c : cases) {
    m_jurisdiction->active = c.active;
    m_jurisdiction->onTables = c.onTables;
    m_bar.reset();
    std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
    ASSERT_TRUE(table) << c.name;
    EXPECT_FALSE(m_bar) << c.name;
    EXPECT_EQ(GameViewport(*table).top, 0) << c.name;
    EXPECT_FALSE(ShowsDefinitionsBar(*table)) << c.name << ": the definition's bar stays hidden over the table";
    table.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  }
}

// The reduced tables of operating mode 1 build no jurisdiction bar; the
// others build theirs.
TEST_F(PokerTableComplianceBarTest, TheJurisdictionBarIsLeftOutInOperatingModeOne) {
  int32_t made = 0;
  tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
  factories.jurisdictionBar = [&made](tndpokerlib::ITndPokerTable&) {
    ++made;
    return std::make_shared<CRecordingView<tndpokerlib::ITndAppCommonUIView>>();
  };
  tndpokerlib::TndSetTableControlFactories(factories);
  CModeApp app;
  for (const auto& [mode, bars] : {std::pair{0, 1}, std::pair{1, 0}}) {
    app.SetAppMode(mode);
    made = 0;
    std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
    ASSERT_TRUE(table) << "mode " << mode;
    EXPECT_EQ(made, bars) << "mode " << mode;
    table.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  }
}

}  // namespace
}  // namespace tabletest
