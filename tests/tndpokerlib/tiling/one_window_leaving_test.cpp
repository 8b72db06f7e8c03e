#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "tests/tndpokerlib/table/table_module_fixture.h"
#include "tests/tndpokerlib/tiling/one_window_mode_views.h"
#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/tablecore/table_control_factories.h"
#include "tndpokerlib/tiling/poker_app_one_window_mode_manager.h"

namespace tabletest {
namespace {

// The process-wide container with the one-window mode manager the test made.
class COneWindowContainer : public tndpokerlib::CTndBasicPokerServiceContainer {
 public:
  COneWindowContainer() : CTndBasicPokerServiceContainer(m_factories) {}
  tndpokerlib::ITndPokerAppOneWindowModeManager* GetOneWindowModeManager() override { return mode.load(); }

  std::atomic<tndpokerlib::ITndPokerAppOneWindowModeManager*> mode{nullptr};

 private:
  tndpokerlib::CTndPokerServiceFactories m_factories;
};

class CTestModeManager : public tndpokerlib::CTndPokerAppOneWindowModeManager {
 public:
  CTestModeManager() : CTndPokerAppOneWindowModeManager(tndpokerlib::testing::LibraryOneWindowModeViews()) {}
  TTndString<char> GetDefinitionFilePath() override {
    return (platform::folders::ExecutableDirectory() + "/assets/app/appManager.rdf.bin").c_str();
  }
};

// The table's own box, recording the questions it asks.
class CRecordingMsgBox : public tndpokerlib::CTndFullScreenMsgBox {
 public:
  bool ShowMessage(const TTndString<char>& text, int32_t buttonCount, const TTndString<char>& footer,
                   TCallback callback, const CTndVariant* userData = nullptr) override {
    {
      const std::lock_guard lock(m_mutex);
      m_shown.push_back(std::string(text));
    }
    return CTndFullScreenMsgBox::ShowMessage(text, buttonCount, footer, std::move(callback), userData);
  }
  std::vector<std::string> Shown() {
    const std::lock_guard lock(m_mutex);
    return m_shown;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_shown;
};

// Real tables in the application window with the one-window mode manager
// forced on: the window's close reaches each table as ConfirmExit.
class OneWindowLeavingTest : public CTableModuleTest {
 protected:
  void SetUp() override {
    tndpokerlib::TndReleasePokerServiceContainer();
    tndpokerlib::TndSetPokerServiceContainerFactory([container = m_container] { return container; });
    CTableModuleTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories;
    factories.fullScreenMsgBox = [this] {
      auto box = std::make_shared<CRecordingMsgBox>();
      const std::lock_guard lock(m_boxesMutex);
      m_boxes.push_back(box);
      return box;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    m_mode = std::make_unique<CTestModeManager>();
    ASSERT_TRUE(m_mode->Initialize(true)) << "build the assets target first";
    m_container->mode = m_mode.get();
  }
  void TearDown() override {
    if (Modules() != nullptr) Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
    m_container->mode = nullptr;
    m_mode.reset();
    tndpokerlib::TndSetTableControlFactories({});
    CTableModuleTest::TearDown();
    tndpokerlib::TndReleasePokerServiceContainer();
    tndpokerlib::TndSetPokerServiceContainerFactory(nullptr);
  }

  std::vector<std::string> Questions() {
    std::vector<std::string> all;
    const std::lock_guard lock(m_boxesMutex);
    for (const auto& weak : m_boxes) {
      if (const auto box = weak.lock()) {
        for (const auto& text : box->Shown()) all.push_back(text);
      }
    }
    return all;
  }

  std::shared_ptr<COneWindowContainer> m_container = std::make_shared<COneWindowContainer>();
  std::unique_ptr<CTestModeManager> m_mode;
  std::mutex m_boxesMutex;
  std::vector<std::weak_ptr<CRecordingMsgBox>> m_boxes;
};

TEST_F(OneWindowLeavingTest, TheWindowsCloseAsksTheTableInFrontAndLetsAHiddenOneGo) {
  int64_t frontId = 0;
  int64_t hiddenId = 0;
  ITndPokerTable::CPokerTableParameters second = CashTable();
  second.instance = "cg000102";
  second.tableId = 4712;
  std::shared_ptr<CTestTable> hidden = OpenLoaded(CashTable(), &hiddenId);
  std::shared_ptr<CTestTable> front = OpenLoaded(second, &frontId);
  ASSERT_TRUE(hidden && front);
  ASSERT_TRUE(m_mode->AddNewActiveTable("cg000101", hiddenId, hidden));
  ASSERT_TRUE(m_mode->AddNewActiveTable("cg000102", frontId, front));
  ASSERT_EQ(m_mode->GetCurrentTable(), front);
  ASSERT_TRUE(PassUntil([&] { return front->GetCurrentStage()->IsActive() && !hidden->GetCurrentStage()->IsActive(); }))
      << "the manager shows the new table and hides the other";

  const size_t leaves = Actions().size();
  Modules()->DestroyGameModule(hiddenId, false, false);
  EXPECT_TRUE(PassUntil([&] { return !Modules()->GetGameModule(hiddenId); })) << "a hidden table goes at once";
  EXPECT_TRUE(Questions().empty());
  EXPECT_EQ(Actions().size(), leaves) << "and sends nothing: the window is what closes";

  Modules()->DestroyGameModule(frontId, false, false);
  ASSERT_TRUE(PassUntil([&] { return !Questions().empty(); }));
  EXPECT_EQ(Questions().back(), "common.questions.exit_from_app_active") << "the table in front asks first";
  EXPECT_NE(Modules()->GetGameModule(frontId), nullptr) << "and stays until answered";
}

}  // namespace
}  // namespace tabletest
