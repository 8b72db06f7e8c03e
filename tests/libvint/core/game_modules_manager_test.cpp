#include "libvint/core/game_modules_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/display/stage.h"
#include "libvint/render/video_driver_directx11.h"
#include "tests/libvint/core/test_window.h"

namespace {

using libvint::CBoss;
using libvint::CEventListener;
using libvint::CGameModulesManager;
using libvint::IEvent;
using libvint::IGameModule;
using libvint::IStage;
using libvint::IWindow;
using libvint_test::CMessageRecorder;
using libvint_test::CTestWindow;
using testing::ElementsAre;

// What the modules and the manager's events report, in order.
class CLog {
 public:
  void Note(const std::string& line) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_lines.push_back(line);
    }
    m_changed.notify_all();
  }
  // The lines once there are `count` of them, or at the guard time.
  std::vector<std::string> WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, libvint_test::kGuard, [&] { return m_lines.size() >= count; });
    return m_lines;
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_lines;
};

// A module whose answers a test chooses; it notes its calls under its tag.
class CFakeModule : public IGameModule {
 public:
  CFakeModule(CLog& log, CLog& messages, std::string tag) : m_log(log), m_messages(messages), m_tag(std::move(tag)) {}
  ~CFakeModule() override { m_log.Note(m_tag + " deleted"); }

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) override {
    m_messages.Note(m_tag + " message " + std::to_string(id) + (sender != nullptr ? " with sender" : ""));
    return m_messageResult;
  }
  bool QueryInterface(const char*, void**) override { return false; }
  bool Initialize(IStage* stage, void*) override {
    m_stage = stage;
    return m_initializes;
  }
  bool Load(const TLoadedCallback& onLoaded, void* argument) override {
    m_log.Note(m_tag + " load");
    if (onLoaded) onLoaded();
    m_loadArgument = argument;
    return m_loads;
  }
  bool ConfirmExit() override {
    m_log.Note(m_tag + " confirm");
    return m_confirms;
  }
  void ShowGameModuleStages(bool) override {}
  void GetStages(std::vector<IStage*>& stages) override { stages.push_back(m_stage); }
  IStage* GetActiveStage() override { return m_stage; }

  IStage* m_stage = nullptr;
  void* m_loadArgument = nullptr;
  bool m_initializes = true;
  bool m_loads = true;
  bool m_confirms = true;
  int32_t m_messageResult = 0;

 private:
  CLog& m_log;
  // Posted messages reach it on window message threads, so they are kept apart.
  CLog& m_messages;
  std::string m_tag;
};

// A fake module whose deletion lasts until the test ends it.
class CSlowlyDeletedModule : public CFakeModule {
 public:
  CSlowlyDeletedModule(CLog& log, CLog& messages, std::shared_future<void> end)
      : CFakeModule(log, messages, "slow"), m_log(log), m_end(std::move(end)) {}
  ~CSlowlyDeletedModule() override {
    m_log.Note("slow deleting");
    m_end.wait_for(libvint_test::kGuard);
  }

 private:
  CLog& m_log;
  std::shared_future<void> m_end;
};

// Notes on each 4102 how many modules the manager counts then, as a module
// waiting for the others to go (the lobby at exit) reads it.
class CDestroyedCounter : public libvint::IWindowMessageCallback {
 public:
  CDestroyedCounter(CLog& log, CGameModulesManager& manager) : m_log(log), m_manager(manager) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (id == libvint::VRM_LIBVINT_GAME_DESTROYED) {
      m_log.Note("4102 with " + std::to_string(m_manager.GetGameModulesCount()) + " modules");
    }
    return -1;
  }

 private:
  CLog& m_log;
  CGameModulesManager& m_manager;
};

// The window core that remembers whether it was last shown or hidden.
class CShowingWindow : public CTestWindow {
 public:
  CShowingWindow() : CTestWindow(nullptr) {}
  bool Show(bool visible) override {
    m_shown = visible;
    return CTestWindow::Show(visible);
  }
  bool m_shown = false;
};

// A window of the fake windows manager: the real window core with a running
// message thread and a recorder of what is posted to it.
struct SFakeWindow {
  SFakeWindow() : window(std::make_unique<CShowingWindow>()), recorder(std::make_shared<CMessageRecorder>()) {
    window->AttachDriver();
    window->Create();
    window->Show(true);
    window->AddMessageCallback(recorder);
  }
  ~SFakeWindow() { window->StopAndJoinThreads(); }

  std::unique_ptr<CShowingWindow> window;
  std::shared_ptr<CMessageRecorder> recorder;
};

// Stands for the windows manager: windows are made at once and closing one
// is only recorded.
class CFakeWindowsManager : public libvint::IWindowsManager {
 public:
  explicit CFakeWindowsManager(libvint::IVideoDriver* driver) : m_driver(driver) {}

  bool Init() override {
    CBoss::FindInstance()->SetVideoDriver(m_driver);
    CreateWindow();
    return true;
  }
  IWindow* CreateWindow() override {
    if (m_refuseCreation) return nullptr;
    m_windows.push_back(std::make_unique<SFakeWindow>());
    return m_windows.back()->window.get();
  }
  bool CloseWindow(IWindow* window) override {
    m_closed.push_back(window);
    return true;
  }
  IWindow* GetMainWindow() override { return m_windows.empty() ? nullptr : m_windows.front()->window.get(); }
  bool IsEngineWindow(uintptr_t) override { return false; }
  uint64_t GetWindowsCount() override { return m_windows.size(); }
  IWindow* GetWindowAt(uint64_t index) override {
    return index < m_windows.size() ? m_windows[index]->window.get() : nullptr;
  }
  void PostToEachWindow(uint32_t id, const CTndVariant& data) override {
    for (const auto& entry : m_windows) entry->window->PostMessage(nullptr, id, data);
  }
  void StopWindowThreads() override {}
  void ResumeWindows() override {}
  void EndWindowThreads() override {}
  void DestroyWindows() override { m_windows.clear(); }

  std::vector<std::unique_ptr<SFakeWindow>> m_windows;
  std::vector<IWindow*> m_closed;
  bool m_refuseCreation = false;

 private:
  libvint::IVideoDriver* m_driver;
};

// An engine whose windows manager is the fake above and whose game modules
// manager is the real one; factories "a", "b" and "c" make fake modules.
class CGameModulesTest : public testing::Test {
 protected:
  void SetUp() override {
    CBoss::Shutdown();
    CBoss::SPartFactories factories;
    factories.createWindowsManager = [this] {
      auto windows = std::make_unique<CFakeWindowsManager>(&m_driver);
      m_windows = windows.get();
      return windows;
    };
    CBoss::SetPartFactories(std::move(factories));
    ASSERT_TRUE(CBoss::GetInstance()->Init());
    m_manager = CBoss::GetInstance()->GetGameModulesManager();
    for (const char* name : {"a", "b", "c"}) {
      m_manager->RegisterGameModule(name, [this, name] { return MakeModule(name); });
    }
    m_readyListener = CEventListener::Create(CGameModulesManager::kEventGameReady, [this](IEvent* event) {
      m_log.Note("ready " + std::to_string(*static_cast<int64_t*>(event->GetData())));
    });
    m_destroyListener = CEventListener::Create(CGameModulesManager::kEventGameDestroy, [this](IEvent* event) {
      m_log.Note("game_destroy " + std::to_string(*static_cast<int64_t*>(event->GetData())));
    });
    m_manager->AddEventListener(m_readyListener);
    m_manager->AddEventListener(m_destroyListener);
  }
  void TearDown() override {
    CBoss::Shutdown();
    CBoss::SetPartFactories({});
  }

  IGameModule* MakeModule(const std::string& name) {
    if (m_nullFactory) return nullptr;
    auto* module = new CFakeModule(m_log, m_messages, name + std::to_string(++m_made));
    m_lastModule = module;
    return module;
  }

  // Creates a module of the name and returns its id; fails the test on any
  // result but 0.
  int64_t Create(const char* name, IWindow* window = nullptr) {
    int64_t id = 0;
    EXPECT_EQ(m_manager->CreateGameModule(&id, name, nullptr, window), 0);
    return id;
  }

  IWindow* Window(size_t index) { return m_windows->m_windows[index]->window.get(); }
  CShowingWindow* TestWindow(size_t index) { return m_windows->m_windows[index]->window.get(); }
  // The engine messages the window received once `count` have arrived.
  std::vector<std::string> Received(size_t index, size_t count) {
    CMessageRecorder& recorder = *m_windows->m_windows[index]->recorder;
    recorder.WaitFor(count);
    std::vector<std::string> lines;
    for (const CMessageRecorder::SMessage& message : recorder.Messages()) {
      lines.push_back(std::to_string(message.id) + " type " + std::to_string(message.data.GetType()) + " " +
                      std::to_string(message.data.ToInt64()));
    }
    return lines;
  }
  CFakeModule* Module(int64_t id) { return static_cast<CFakeModule*>(m_manager->GetGameModule(id).get()); }

  CLog m_log;
  CLog m_messages;
  libvint::CVideoDriverDirectX11 m_driver;
  CFakeWindowsManager* m_windows = nullptr;
  CGameModulesManager* m_manager = nullptr;
  CFakeModule* m_lastModule = nullptr;
  bool m_nullFactory = false;
  int m_made = 0;
  std::shared_ptr<CEventListener> m_readyListener;
  std::shared_ptr<CEventListener> m_destroyListener;
};

using CGameModulesRegistryTest = CGameModulesTest;

TEST_F(CGameModulesRegistryTest, RegistrationKeepsTheFirstFactoryAndRefusesEmptyOnes) {
  EXPECT_EQ(m_manager->RegisterGameModule("a", [this] { return MakeModule("other"); }), 1);
  EXPECT_EQ(m_manager->RegisterGameModule("", [this] { return MakeModule("x"); }), -1);
  EXPECT_EQ(m_manager->RegisterGameModule("d", {}), -1);
  EXPECT_FALSE(m_manager->IsGameModuleRegistered("d"));
  EXPECT_FALSE(m_manager->IsGameModuleRegistered("A"));
  Create("a");
  EXPECT_EQ(m_made, 1);
  EXPECT_EQ(m_manager->GetGameModuleAt(0).get(), m_lastModule);
  EXPECT_EQ(m_lastModule->m_stage, Window(0)->GetMainStage());
}

TEST_F(CGameModulesRegistryTest, UnregisteringRemovesOnlyTheFactory) {
  const int64_t id = Create("a");
  EXPECT_EQ(m_manager->UnregisterGameModule("a"), 0);
  EXPECT_EQ(m_manager->UnregisterGameModule("a"), 0);
  EXPECT_EQ(m_manager->UnregisterGameModule(""), -1);
  EXPECT_FALSE(m_manager->IsGameModuleRegistered("a"));
  EXPECT_NE(m_manager->GetGameModule(id), nullptr);
  int64_t next = 0;
  EXPECT_EQ(m_manager->CreateGameModule(&next, "a", nullptr, nullptr), 1);
}

TEST_F(CGameModulesRegistryTest, IdsAreGeneratedOnceEachAndWrittenBack) {
  const int64_t generated = m_manager->GenerateId();
  int64_t id = 0;
  ASSERT_EQ(m_manager->CreateGameModule(&id, "a", nullptr, nullptr), 0);
  EXPECT_EQ(id, generated + 1);
  int64_t chosen = 9000;
  ASSERT_EQ(m_manager->CreateGameModule(&chosen, "b", nullptr, Window(0)), 0);
  EXPECT_EQ(chosen, 9000);
  EXPECT_EQ(m_manager->GetGameModuleWindow(9000), Window(0));
  EXPECT_EQ(m_manager->GenerateId(), generated + 2);
}

using CGameModulesCreateTest = CGameModulesTest;

TEST_F(CGameModulesCreateTest, FailuresReportTheirCodeAndLeaveNothingBehind) {
  CTestWindow stranger(nullptr);
  int64_t id = 0;
  EXPECT_EQ(m_manager->CreateGameModule(&id, "", nullptr, nullptr), -1);
  EXPECT_EQ(m_manager->CreateGameModule(&id, "unknown", nullptr, nullptr), 1);
  m_nullFactory = true;
  EXPECT_EQ(m_manager->CreateGameModule(&id, "a", nullptr, nullptr), 2);
  m_nullFactory = false;
  EXPECT_EQ(m_manager->CreateGameModule(&id, "a", nullptr, &stranger), 4);
  EXPECT_THAT(m_log.Lines(), ElementsAre("a1 deleted"));
  EXPECT_FALSE(stranger.HasEventListener("close"));
  m_windows->m_refuseCreation = true;
  m_windows->m_windows.clear();
  EXPECT_EQ(m_manager->CreateGameModule(&id, "a", nullptr, nullptr), 4);
  EXPECT_EQ(m_manager->GetGameModulesCount(), 0u);
  EXPECT_EQ(id, 0);
}

TEST_F(CGameModulesCreateTest, FailedInitializeKeepsTheModuleListedUntilDestroyed) {
  m_manager->RegisterGameModule("failing", [this] {
    IGameModule* module = MakeModule("f");
    m_lastModule->m_initializes = false;
    return module;
  });
  int64_t id = 0;
  ASSERT_EQ(m_manager->CreateGameModule(&id, "failing", nullptr, nullptr), 3);
  EXPECT_EQ(m_manager->GetGameModulesCount(), 1u);
  EXPECT_TRUE(Window(0)->GetMainStage()->IsInUse());
  m_manager->DestroyGameModule(id, true, true);
  EXPECT_EQ(m_manager->GetGameModulesCount(), 0u);
  EXPECT_EQ(Window(0)->GetStagesCount(), 0u);
  EXPECT_THAT(m_windows->m_closed, ElementsAre(Window(0)));
}

TEST_F(CGameModulesCreateTest, ModulesTakeTheFreeMainStageThenNewWindowsOrNewStages) {
  const int64_t first = Create("a");
  IStage* mainStage = Window(0)->GetMainStage();
  EXPECT_EQ(Module(first)->m_stage, mainStage);
  EXPECT_TRUE(mainStage->IsInUse());

  const int64_t second = Create("b");
  ASSERT_EQ(m_windows->m_windows.size(), 2u);
  EXPECT_EQ(m_manager->GetGameModuleWindow(second), Window(1));
  EXPECT_EQ(Module(second)->m_stage, Window(1)->GetMainStage());

  const int64_t third = Create("c", Window(0));
  EXPECT_EQ(m_windows->m_windows.size(), 2u);
  EXPECT_EQ(Window(0)->GetStagesCount(), 2u);
  EXPECT_EQ(Module(third)->m_stage, Window(0)->GetStageAt(1));
  EXPECT_TRUE(Module(third)->m_stage->IsInUse());
}

TEST_F(CGameModulesCreateTest, WithoutANewWindowTheMainWindowIsUsed) {
  Create("a");
  m_windows->m_refuseCreation = true;
  const int64_t id = Create("b");
  EXPECT_EQ(m_manager->GetGameModuleWindow(id), Window(0));
  EXPECT_EQ(Window(0)->GetStagesCount(), 2u);
}

TEST_F(CGameModulesCreateTest, AWindowHostingSeveralModulesIsWiredOnce) {
  Create("a");
  Create("b", Window(0));
  m_log.Clear();
  // One "close" listener asks each module once.
  EXPECT_TRUE(TestWindow(0)->RequestClose());
  EXPECT_THAT(m_log.Lines(), ElementsAre("a1 confirm", "b2 confirm"));
}

using CGameModulesLifecycleTest = CGameModulesTest;

TEST_F(CGameModulesLifecycleTest, LoadPassesThroughAndReportsTheModulesAnswer) {
  const int64_t id = Create("a");
  int calls = 0;
  int argument = 0;
  EXPECT_EQ(m_manager->LoadGameModule(
                id, [&calls] { ++calls; }, &argument),
            0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Module(id)->m_loadArgument, &argument);
  Module(id)->m_loads = false;
  EXPECT_EQ(m_manager->LoadGameModule(id, {}, nullptr), 1);
  EXPECT_EQ(m_manager->LoadGameModule(id + 100, {}, nullptr), -1);
}

TEST_F(CGameModulesLifecycleTest, ReadyRaisesTheEventAndPostsTheIdToEveryWindow) {
  Create("a");
  const int64_t id = Create("b");
  EXPECT_FALSE(m_manager->NotifyGameReady(id + 100));
  m_log.Clear();
  EXPECT_TRUE(m_manager->NotifyGameReady(id));
  EXPECT_THAT(m_log.Lines(), ElementsAre("ready " + std::to_string(id)));
  const std::string posted = "4101 type 6 " + std::to_string(id);
  EXPECT_THAT(Received(0, 1), ElementsAre(posted));
  EXPECT_THAT(Received(1, 1), ElementsAre(posted));
}

TEST_F(CGameModulesLifecycleTest, AVetoedDestroyLeavesTheModuleRunningUnlessForced) {
  const int64_t id = Create("a");
  Module(id)->m_confirms = false;
  m_manager->DestroyGameModule(id, false, true);
  EXPECT_NE(m_manager->GetGameModule(id), nullptr);
  EXPECT_TRUE(Window(0)->GetMainStage()->IsInUse());

  m_log.Clear();
  m_manager->DestroyGameModule(id, true, false);
  EXPECT_THAT(m_log.Lines(), ElementsAre("game_destroy " + std::to_string(id), "a1 deleted"));
  EXPECT_EQ(m_manager->GetGameModule(id), nullptr);
  EXPECT_THAT(Received(0, 1), ElementsAre("4102 type 6 " + std::to_string(id)));
}

TEST_F(CGameModulesLifecycleTest, DestroyingTheOnlyModuleOfAWindowHidesAndClosesIt) {
  Create("a");
  const int64_t id = Create("b");
  IWindow* secondary = Window(1);
  m_manager->DestroyGameModule(id, true, true);
  EXPECT_FALSE(TestWindow(1)->m_shown);
  EXPECT_EQ(secondary->GetStagesCount(), 0u);
  EXPECT_THAT(m_windows->m_closed, ElementsAre(secondary));
  // Released by the manager: the window prunes them on their next dispatch.
  TestWindow(1)->RequestClose();
  TestWindow(1)->Destroy();
  EXPECT_FALSE(secondary->HasEventListener("close"));
  EXPECT_FALSE(secondary->HasEventListener("destroy"));
}

TEST_F(CGameModulesLifecycleTest, DestroyingOneOfTwoModulesRemovesOnlyItsStage) {
  const int64_t first = Create("a");
  const int64_t second = Create("b", Window(0));
  IStage* kept = Module(first)->m_stage;
  m_manager->DestroyGameModule(second, true, true);
  EXPECT_TRUE(TestWindow(0)->m_shown);
  ASSERT_EQ(Window(0)->GetStagesCount(), 1u);
  EXPECT_EQ(Window(0)->GetStageAt(0), kept);
  EXPECT_TRUE(m_windows->m_closed.empty());
  m_log.Clear();
  TestWindow(0)->RequestClose();
  EXPECT_THAT(m_log.Lines(), ElementsAre("a1 confirm"));
}

TEST_F(CGameModulesLifecycleTest, DestroyingEveryModuleAnnouncesEachOne) {
  const int64_t first = Create("a");
  const int64_t second = Create("b");
  m_log.Clear();
  m_manager->DestroyGameModule(CGameModulesManager::kAllModules, true, false);
  // The second module may be taking the first one's 4102 on the message
  // thread, which holds it through the call: it then goes there, just after.
  EXPECT_THAT(m_log.WaitFor(4), ElementsAre("game_destroy " + std::to_string(first), "a1 deleted",
                                            "game_destroy " + std::to_string(second), "b2 deleted"));
  EXPECT_THAT(Received(0, 2),
              ElementsAre("4102 type 6 " + std::to_string(first), "4102 type 6 " + std::to_string(second)));
  EXPECT_EQ(m_manager->GetGameModulesCount(), 0u);
  EXPECT_TRUE(m_windows->m_closed.empty());
}

TEST_F(CGameModulesLifecycleTest, ADestroyedWindowTakesItsModulesAndKeepsTheirPositions) {
  Create("a");
  const int64_t second = Create("b");
  const int64_t third = Create("c", Window(1));
  Create("a", Window(0));
  m_log.Clear();
  TestWindow(1)->Destroy();
  EXPECT_THAT(m_log.Lines(), ElementsAre("game_destroy " + std::to_string(second), "b2 deleted",
                                         "game_destroy " + std::to_string(third), "c3 deleted"));
  EXPECT_THAT(Received(0, 2),
              ElementsAre("4102 type 6 " + std::to_string(second), "4102 type 6 " + std::to_string(third)));
  EXPECT_EQ(m_manager->GetGameModulesCount(), 2u);
  EXPECT_EQ(m_manager->GetGameModuleAt(1), nullptr);
  EXPECT_EQ(m_manager->GetGameModuleAt(2), nullptr);
  EXPECT_NE(m_manager->GetGameModuleAt(3), nullptr);
  EXPECT_EQ(m_manager->GetGameModuleAt(4), nullptr);
  TestWindow(1)->RequestClose();
  EXPECT_FALSE(Window(1)->HasEventListener("close"));
}

TEST_F(CGameModulesLifecycleTest, AModuleThatVetoesKeepsItsWindowOpen) {
  const int64_t id = Create("a");
  Create("b", Window(0));
  Module(id)->m_confirms = false;
  m_log.Clear();
  EXPECT_FALSE(TestWindow(0)->RequestClose());
  EXPECT_THAT(m_log.Lines(), ElementsAre("a1 confirm"));
  EXPECT_EQ(m_manager->GetGameModulesCount(), 2u);
}

TEST_F(CGameModulesLifecycleTest, DirectMessagesReachTheWindowsModulesWithTheLiveSender) {
  Create("a");
  Create("b");
  Create("c", Window(1));
  auto sender = std::make_shared<libvint::CStage>(Window(0));
  libvint::SGameModuleMessage message;
  message.sender = sender;
  message.id = 77;
  EXPECT_TRUE(m_manager->SendMessageToGameModules(Window(1), message));
  EXPECT_THAT(m_messages.Lines(), ElementsAre("b2 message 77 with sender", "c3 message 77 with sender"));

  sender.reset();
  m_lastModule->m_messageResult = 1;
  m_messages.Clear();
  EXPECT_FALSE(m_manager->SendMessageToGameModules(nullptr, message));
  EXPECT_THAT(m_messages.Lines(), ElementsAre("a1 message 77", "b2 message 77", "c3 message 77"));
  CTestWindow empty(nullptr);
  EXPECT_FALSE(m_manager->SendMessageToGameModules(&empty, message));
}

// A listener that needs the manager from another thread must not find it
// locked by the destroy that is announcing.
TEST_F(CGameModulesLifecycleTest, ListenersMayUseTheManagerFromAnotherThread) {
  const int64_t id = Create("a");
  std::atomic<uint64_t> countSeen{99};
  auto listener = CEventListener::Create(CGameModulesManager::kEventGameDestroy, [&](IEvent*) {
    std::thread other([&] { countSeen = m_manager->GetGameModulesCount(); });
    other.join();
  });
  m_manager->AddEventListener(listener);
  m_manager->DestroyGameModule(id, true, true);
  // Announced before the manager lets it go: it still counts then.
  EXPECT_EQ(countSeen.load(), 1u);
  EXPECT_EQ(m_manager->GetGameModulesCount(), 0u);
}

// A module's deletion runs outside the manager's lock, on the destroying
// thread: until it has ended the module still counts (no longer listed), and
// 4102 is posted only after it, so that whoever waits for the other modules
// to be gone, as the lobby at exit does, does not go on while one is still
// being torn down. Both ways a module goes.
TEST_F(CGameModulesLifecycleTest, AModuleCountsUntilItsDeletionHasEnded) {
  Create("a");
  CLog destroyed;
  // The window holds its callbacks weakly.
  const auto counter = std::make_shared<CDestroyedCounter>(destroyed, *m_manager);
  Window(0)->AddMessageCallback(counter);
  for (const bool byWindow : {false, true}) {
    SCOPED_TRACE(byWindow ? "its window destroyed" : "destroyed");
    std::promise<void> end;
    const std::shared_future<void> ended = end.get_future().share();
    m_manager->UnregisterGameModule("slow");
    m_manager->RegisterGameModule("slow", [this, ended] { return new CSlowlyDeletedModule(m_log, m_messages, ended); });
    const int64_t id = Create("slow");
    CShowingWindow* window = TestWindow(m_windows->m_windows.size() - 1);
    m_log.Clear();
    destroyed.Clear();
    std::thread destroyer([&] {
      if (byWindow) {
        window->Destroy();
      } else {
        m_manager->DestroyGameModule(id, true, true);
      }
    });
    EXPECT_THAT(m_log.WaitFor(2), ElementsAre("game_destroy " + std::to_string(id), "slow deleting"));
    EXPECT_EQ(m_manager->GetGameModulesCount(), 2u);
    EXPECT_EQ(m_manager->GetGameModule(id), nullptr);
    end.set_value();
    destroyer.join();
    EXPECT_EQ(m_manager->GetGameModulesCount(), 1u);
    EXPECT_THAT(destroyed.WaitFor(1), ElementsAre("4102 with 1 modules"));
  }
}

// A module finds the id it was given, however high the ids have run and
// whatever positions before it were emptied; one the manager does not list
// has none. Each case on a fresh engine.
TEST_F(CGameModulesLifecycleTest, AModuleFindsTheIdItWasGivenAndOnlyWhileListed) {
  struct SCase {
    const char* name;
    // Arranges the modules; the one looked for and the id expected.
    std::function<std::pair<std::shared_ptr<IGameModule>, int64_t>()> arrange;
  };
  const auto listed = [this](int64_t id) { return std::pair(m_manager->GetGameModule(id), id); };
  const SCase cases[] = {
      {"the only module", [&] { return listed(Create("a")); }},
      {"the last of three",
       [&] {
         Create("a");
         Create("b");
         return listed(Create("c", Window(0)));
       }},
      {"ids past 4096",
       [&] {
         while (m_manager->GenerateId() < 5000) {
         }
         return listed(Create("a"));
       }},
      {"an id the caller chose",
       [&] {
         int64_t id = 70000;
         EXPECT_EQ(m_manager->CreateGameModule(&id, "a", nullptr, nullptr), 0);
         return listed(id);
       }},
      {"behind positions a destroyed window emptied",
       [&] {
         Create("a");
         Create("b");
         Create("c", Window(1));
         TestWindow(1)->Destroy();
         return listed(Create("b", Window(0)));
       }},
      {"destroyed while another holds it",
       [&] {
         const auto [module, id] = listed(Create("a"));
         m_manager->DestroyGameModule(id, true, false);
         return std::pair(module, int64_t{0});
       }},
      {"never made by the manager",
       [&] {
         Create("a");
         return std::pair(std::shared_ptr<IGameModule>(std::make_shared<CFakeModule>(m_log, m_messages, "own")),
                          int64_t{0});
       }},
      {"none", [] { return std::pair(std::shared_ptr<IGameModule>(), int64_t{0}); }},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    TearDown();
    SetUp();
    const auto [module, expected] = test.arrange();
    ASSERT_TRUE(expected == 0 || module != nullptr);
    EXPECT_EQ(m_manager->GetGameModuleId(module.get()), expected);
  }
}

// The walk over the listed modules reaches one behind the positions a
// destroyed window emptied, which a walk over positions up to the count misses.
TEST_F(CGameModulesLifecycleTest, TheListedModulesIncludeThoseBehindEmptiedPositions) {
  const int64_t first = Create("a");
  Create("b");
  Create("c", Window(1));
  TestWindow(1)->Destroy();
  const int64_t last = Create("b", Window(0));
  ASSERT_EQ(m_manager->GetGameModulesCount(), 2u);
  EXPECT_EQ(m_manager->GetGameModules(), (std::vector<std::shared_ptr<IGameModule>>{m_manager->GetGameModule(first),
                                                                                    m_manager->GetGameModule(last)}));
  EXPECT_EQ(m_manager->GetGameModuleAt(1), nullptr) << "the emptied positions stay";
}

// A module created while another leaves (here from its "game_destroy", after
// its stage was released and before it left the window) gets a stage of its
// own: the leaving one's is freed just after.
TEST_F(CGameModulesLifecycleTest, AModuleCreatedWhileAnotherLeavesNeverTakesTheLeavingStage) {
  for (const bool onGivenWindow : {false, true}) {
    SCOPED_TRACE(onGivenWindow ? "on the leaving module's window" : "on a window of the manager's choice");
    TearDown();
    SetUp();
    const int64_t leaving = Create("a");
    IStage* leavingStage = Module(leaving)->m_stage;
    int64_t created = 0;
    const auto createOnDestroy = CEventListener::Create(CGameModulesManager::kEventGameDestroy, [&](IEvent*) {
      if (created == 0) created = Create("b", onGivenWindow ? Window(0) : nullptr);
    });
    m_manager->AddEventListener(createOnDestroy);
    m_manager->DestroyGameModule(leaving, true, true);
    ASSERT_NE(created, 0);
    IStage* stage = Module(created)->m_stage;
    IWindow* window = m_manager->GetGameModuleWindow(created);
    ASSERT_NE(window, nullptr);
    bool listed = false;
    for (uint32_t index = 0; index < window->GetStagesCount(); ++index)
      listed = listed || window->GetStageAt(index) == stage;
    EXPECT_TRUE(listed) << "the new module's stage left its window with the old module";
    EXPECT_NE(stage, leavingStage);
    ASSERT_TRUE(listed);
    EXPECT_TRUE(stage->IsInUse());
    m_manager->DestroyGameModule(created, true, true);
    EXPECT_EQ(m_manager->GetGameModulesCount(), 0u);
  }
}

}  // namespace
