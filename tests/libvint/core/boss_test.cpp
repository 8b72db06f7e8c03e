#include "libvint/core/boss.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/core/windows_manager.h"
#include "libvint/media/sounds_manager_direct_sound.h"
#include "platform/headless_window_system.h"
#include "tests/libvint/core/engine_fixture.h"

namespace {

using enginetest::CEngineTest;
using enginetest::CJournal;
using libvint::CBoss;
using libvint::CEventListener;
using libvint::CLangLocalizer;
using libvint::IEvent;
using testing::ElementsAre;

using CBossLifecycleTest = CEngineTest;

TEST_F(CBossLifecycleTest, GetInstanceMakesAnEmptySingletonOnce) {
  EXPECT_EQ(CBoss::FindInstance(), nullptr);
  CBoss* boss = CBoss::GetInstance();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(CBoss::GetInstance(), boss);
  EXPECT_EQ(CJournal::DescribeBoss(), "nothing");
  EXPECT_FALSE(boss->IsInitialized());
  EXPECT_TRUE(m_journal.Entries().empty());
}

TEST_F(CBossLifecycleTest, InitBringsThePartsUpInOrder) {
  CBoss* boss = CBoss::GetInstance();
  ASSERT_TRUE(boss->Init());
  m_journal.Note("initialised");

  EXPECT_THAT(m_journal.Entries(),
              ElementsAre("windows created: nothing", "windows init: windows", "game modules created: windows sound",
                          "initialised: windows sound localizer assets creator"));
  EXPECT_TRUE(boss->IsInitialized());
  EXPECT_EQ(boss->GetVideoDriver(), &m_driver);
  EXPECT_EQ(boss->GetAssetsManager()->GetVideoDriver(), &m_driver);
  EXPECT_TRUE(boss->GetDisplayObjectsCreator()->HasCreator("group"));
  EXPECT_EQ(boss->GetLocalizer(nullptr), boss->GetLocalizer(CBoss::kDefaultLocalizerName));
}

TEST_F(CBossLifecycleTest, InitFallsBackToTheDirectSoundManagerAtFullVolume) {
  CBoss* boss = StartEngine(0);
  auto* sounds = dynamic_cast<libvint::CSoundsManagerDirectSound*>(boss->GetSoundsManager());
  ASSERT_NE(sounds, nullptr);
  EXPECT_TRUE(sounds->IsReady());
  EXPECT_TRUE(sounds->IsUpdateThreadRunning());
  EXPECT_EQ(sounds->GetMasterVolume(), 1.0f);
}

TEST_F(CBossLifecycleTest, SecondInitCreatesNothing) {
  CBoss* boss = StartEngine(0);
  CLangLocalizer* localizer = boss->GetLocalizer(nullptr);
  EXPECT_TRUE(boss->Init());
  EXPECT_TRUE(m_journal.Entries().empty());
  EXPECT_EQ(boss->GetLocalizer(nullptr), localizer);
}

TEST_F(CBossLifecycleTest, FailedWindowsInitLeavesNothingBehind) {
  InstallFactories(false, true);
  CBoss* boss = CBoss::GetInstance();
  EXPECT_FALSE(boss->Init());
  EXPECT_THAT(m_journal.Entries(),
              ElementsAre("windows created: nothing", "windows init: windows", "windows deleted: nothing"));
  EXPECT_FALSE(boss->IsInitialized());
}

TEST_F(CBossLifecycleTest, MissingVideoDriverKeepsOnlyTheWindowsManager) {
  InstallFactories(true, false);
  CBoss* boss = CBoss::GetInstance();
  EXPECT_FALSE(boss->Init());
  EXPECT_EQ(CJournal::DescribeBoss(), "windows");
  EXPECT_FALSE(boss->IsInitialized());
  EXPECT_FALSE(boss->PostMessage(1, CTndVariant()));
}

TEST_F(CBossLifecycleTest, InitWithoutFactoriesMakesTheEngineOwnManagers) {
  platform::CHeadlessWindowSystem system;
  platform::UseWindowSystemForTests(&system);
  CBoss::SetPartFactories({});
  CBoss* boss = CBoss::GetInstance();
  EXPECT_TRUE(boss->Init());
  EXPECT_NE(dynamic_cast<libvint::CWindowsManager*>(boss->GetWindowsManager()), nullptr);
  EXPECT_EQ(boss->GetWindowsManager()->GetWindowsCount(), 1u);
  EXPECT_NE(boss->GetGameModulesManager(), nullptr);
  CBoss::Shutdown();
  platform::UseWindowSystemForTests(nullptr);
}

TEST_F(CBossLifecycleTest, ShutdownTearsDownInReverseOrderAndDeletesTheSingleton) {
  StartEngine(1);
  ASSERT_TRUE(CBoss::Shutdown());
  EXPECT_THAT(m_journal.Entries(), ElementsAre("windows threads end: windows sound localizer assets creator",
                                               "game modules deleted: windows sound localizer assets",
                                               "windows destroy: windows sound localizer assets",
                                               "windows deleted: sound localizer assets"));
  EXPECT_EQ(CBoss::FindInstance(), nullptr);
}

// Holds its message on the window's message thread until shutdown has taken
// its first step, then records the steps taken by then.
class CHeldHandler : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_entered = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_steps.empty(); });
    m_stepsSeen = m_steps;
    return 0;
  }
  bool WaitEntered() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, libvint_test::kGuard, [this] { return m_entered; });
  }
  void Step(const std::string& step) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_steps.push_back(step);
    m_changed.notify_all();
  }
  // Read once the handler's thread has ended.
  std::vector<std::string> m_stepsSeen;

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_entered = false;
  std::vector<std::string> m_steps;
};

// A handler running when shutdown starts is let go by shutdown's first step;
// every manager it may use must outlive it.
TEST_F(CBossLifecycleTest, ShutdownWaitsForARunningMessageHandlerBeforeTheManagersGo) {
  CBoss* boss = StartEngine(1);
  auto handler = std::make_shared<CHeldHandler>();
  Window(0).Get()->AddMessageCallback(handler);
  m_journal.OnNote([handler](const std::string& step) { handler->Step(step); });
  ASSERT_TRUE(boss->PostMessage(77, CTndVariant()));
  ASSERT_TRUE(handler->WaitEntered());

  ASSERT_TRUE(CBoss::Shutdown());
  EXPECT_THAT(handler->m_stepsSeen, ElementsAre("windows threads end"));
}

using CBossLocalizerTest = CEngineTest;

TEST_F(CBossLocalizerTest, ShortNamesMeanTheDefaultForLookupOnly) {
  CBoss* boss = StartEngine(0);
  CLangLocalizer* fallback = boss->GetLocalizer(CBoss::kDefaultLocalizerName);
  ASSERT_NE(fallback, nullptr);
  for (const char* name : {static_cast<const char*>(nullptr), "", "x"}) {
    SCOPED_TRACE(name == nullptr ? "null" : name);
    EXPECT_EQ(boss->GetLocalizer(name), fallback);
  }
  EXPECT_EQ(boss->GetOrCreateLocalizer(""), nullptr);
  EXPECT_EQ(boss->GetOrCreateLocalizer("x"), nullptr);
  EXPECT_EQ(boss->GetLocalizer("xx"), nullptr);
}

TEST_F(CBossLocalizerTest, NamesAreExactAndCreatedOnce) {
  CBoss* boss = CBoss::GetInstance();
  CLangLocalizer* penalty = boss->GetOrCreateLocalizer("penalty");
  ASSERT_NE(penalty, nullptr);
  EXPECT_EQ(boss->GetOrCreateLocalizer("penalty"), penalty);
  EXPECT_EQ(boss->GetLocalizer("penalty"), penalty);
  EXPECT_EQ(boss->GetLocalizer("Penalty"), nullptr);
  EXPECT_NE(boss->GetOrCreateLocalizer("Penalty"), penalty);
}

TEST_F(CBossLocalizerTest, ConcurrentCreationYieldsOneLocalizerPerName) {
  CBoss* boss = CBoss::GetInstance();
  constexpr int kThreads = 8;
  std::vector<CLangLocalizer*> seen(kThreads * 2);
  std::vector<std::thread> threads;
  for (int index = 0; index < kThreads; ++index) {
    threads.emplace_back([boss, &seen, index] {
      seen[index * 2] = boss->GetOrCreateLocalizer(index % 2 == 0 ? "flips" : "rags");
      seen[index * 2 + 1] = boss->GetLocalizer("flips");
    });
  }
  for (auto& thread : threads) thread.join();

  CLangLocalizer* flips = boss->GetLocalizer("flips");
  CLangLocalizer* rags = boss->GetLocalizer("rags");
  for (int index = 0; index < kThreads; ++index) {
    EXPECT_EQ(seen[index * 2], index % 2 == 0 ? flips : rags);
    EXPECT_TRUE(seen[index * 2 + 1] == nullptr || seen[index * 2 + 1] == flips);
  }
}

using CBossMessageTest = CEngineTest;

TEST_F(CBossMessageTest, PostMessageReachesEveryWindow) {
  CBoss* boss = StartEngine(3);
  ASSERT_TRUE(boss->PostMessage(4242, CTndVariant("hello")));
  for (size_t index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    const auto received = Window(index).WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 4242u);
    EXPECT_EQ(received[0].data.ToString(), "hello");
  }
}

TEST_F(CBossMessageTest, PostMessageSkipsSlotsThatAreEmptyWhenFetched) {
  CBoss* boss = StartEngine(2);
  m_windows->m_windows.insert(m_windows->m_windows.begin() + 1, nullptr);
  ASSERT_TRUE(boss->PostMessage(5, CTndVariant(7)));
  EXPECT_EQ(Window(0).WaitFor(1).size(), 1u);
  EXPECT_EQ(Window(2).WaitFor(1).size(), 1u);
}

TEST_F(CBossMessageTest, PostMessageWithoutWindowsSucceeds) {
  EXPECT_TRUE(StartEngine(0)->PostMessage(5, CTndVariant()));
}

TEST_F(CBossMessageTest, PostMessageBeforeInitFails) {
  EXPECT_FALSE(CBoss::GetInstance()->PostMessage(5, CTndVariant()));
}

TEST_F(CBossMessageTest, ScreenResolutionChangeRaisesTheEventAndPostsToWindows) {
  CBoss* boss = StartEngine(1);
  int raised = 0;
  const auto listener = CEventListener::Create(CBoss::kEventScreenResolutionChanged, [&raised](IEvent*) { ++raised; });
  boss->AddEventListener(listener);

  boss->ScreenResolutionChanged();

  EXPECT_EQ(raised, 1);
  const auto received = Window(0).WaitFor(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, libvint::VRM_LIBVINT_SCREEN_RESOLUTION_CHANGED);
  EXPECT_EQ(received[0].data.GetType(), CTndVariant::TYPE_EMPTY);
}

using CBossEventTest = CEngineTest;

TEST_F(CBossEventTest, PauseAndResumeRunInMirrorOrder) {
  CBoss* boss = StartEngine(0);
  auto* sounds = dynamic_cast<libvint::CSoundsManagerDirectSound*>(boss->GetSoundsManager());
  ASSERT_NE(sounds, nullptr);
  const auto noteSound = [&] { m_journal.Note(sounds->IsUpdateThreadRunning() ? "sound running" : "sound stopped"); };
  const auto onPause = CEventListener::Create(CBoss::kEventAppPause, [&](IEvent*) {
    m_journal.Note("app_pause");
    noteSound();
  });
  const auto onResume = CEventListener::Create(CBoss::kEventAppResume, [&](IEvent*) {
    m_journal.Note("app_resume");
    noteSound();
  });
  boss->AddEventListener(onPause);
  boss->AddEventListener(onResume);

  boss->ApplicationPaused();
  noteSound();
  boss->ApplicationResumed();

  const std::string parts = ": windows sound localizer assets creator";
  EXPECT_THAT(m_journal.Entries(),
              ElementsAre("app_pause" + parts, "sound running" + parts, "windows stop" + parts, "sound stopped" + parts,
                          "windows resume" + parts, "app_resume" + parts, "sound running" + parts));
}

TEST_F(CBossEventTest, ApplicationInvokedFireHandsTheCommandLineToListeners) {
  CBoss* boss = CBoss::GetInstance();
  const TTndString<char> commandLine = "\"poker\" zuzoredeve://registration?tgt=abc";
  const void* seenAddress = nullptr;
  std::string seenText;
  const auto listener = CEventListener::Create(CBoss::kEventAppInvoke, [&](IEvent* event) {
    seenAddress = event->GetData();
    seenText = *static_cast<const TTndString<char>*>(event->GetData());
    EXPECT_FALSE(event->Bubbles());
  });
  boss->AddEventListener(listener);

  boss->ApplicationInvokedFire(commandLine);

  EXPECT_EQ(seenAddress, &commandLine);
  EXPECT_EQ(seenText, commandLine);
}

// Counts the calls in progress at once and can be told to throw.
class CCountingSink : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override {
    const int inside = ++m_inside;
    if (inside > m_mostInside) m_mostInside = inside;
    std::this_thread::yield();
    m_lines.push_back(line == nullptr ? "(null)" : line);
    --m_inside;
    if (m_throws) throw std::runtime_error("sink failed");
  }

  std::atomic<int> m_inside{0};
  std::atomic<int> m_mostInside{0};
  std::vector<std::string> m_lines;
  bool m_throws = false;
};

using CBossLogTest = CEngineTest;

TEST_F(CBossLogTest, LogHandsTheTextUnchangedToTheSink) {
  CBoss* boss = CBoss::GetInstance();
  CCountingSink sink;
  boss->Log("dropped without a sink");
  boss->SetExternalLog(&sink);
  boss->Log("[DirectX 12] Failed to create the driver");
  boss->Log(nullptr);
  boss->SetExternalLog(nullptr);
  boss->Log("dropped again");
  EXPECT_THAT(sink.m_lines, ElementsAre("[DirectX 12] Failed to create the driver", "(null)"));
}

TEST_F(CBossLogTest, ExceptionsFromTheSinkDoNotReachTheCaller) {
  CBoss* boss = CBoss::GetInstance();
  CCountingSink sink;
  sink.m_throws = true;
  boss->SetExternalLog(&sink);
  EXPECT_NO_THROW(boss->Log("first"));
  EXPECT_NO_THROW(boss->Log("second"));
  EXPECT_EQ(sink.m_lines.size(), 2u);
  boss->SetExternalLog(nullptr);
}

TEST_F(CBossLogTest, SinkCallsFromManyThreadsNeverOverlap) {
  CBoss* boss = CBoss::GetInstance();
  CCountingSink sink;
  boss->SetExternalLog(&sink);
  std::vector<std::thread> threads;
  for (int index = 0; index < 8; ++index) {
    threads.emplace_back([boss] {
      for (int line = 0; line < 200; ++line) boss->Log("line");
    });
  }
  for (auto& thread : threads) thread.join();
  boss->SetExternalLog(nullptr);
  EXPECT_EQ(sink.m_mostInside.load(), 1);
  EXPECT_EQ(sink.m_lines.size(), 1600u);
}

}  // namespace
