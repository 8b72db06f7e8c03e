#include "libvint/core/windows_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/variant.h"
#include "libvint/core/event.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/window_message_callback.h"
#include "platform/window_messages.h"
#include "tests/libvint/core/native_engine_fixture.h"

namespace {

using libvint::CEventListener;
using libvint::CWindowsManager;
using libvint::IEvent;
using libvint::IWindow;
using nativetest::CNativeEngineTest;

// Stops every "close" it hears.
std::shared_ptr<CEventListener> AddCloseVeto(IWindow* window) {
  auto veto = CEventListener::Create("close", [](IEvent* event) { event->StopPropagation(); });
  window->AddEventListener(veto);
  return veto;
}

CTndVariant RecordFor(IWindow* window, int32_t message) {
  CTndVariant record;
  CTndVariant handle;
  handle.SetOpaque(window->GetNativeHandle());
  record.SetKey("window", handle);
  record.SetKey("message", message);
  return record;
}

CTndVariant WithAddress(CTndVariant record, const char* key, const void* address) {
  CTndVariant opaque;
  opaque.SetOpaque(reinterpret_cast<uintptr_t>(address));
  record.SetKey(key, opaque);
  return record;
}

using CWindowsManagerLifecycleTest = CNativeEngineTest;

TEST_F(CWindowsManagerLifecycleTest, InitCreatesTheMainWindowOnceOnly) {
  CWindowsManager* manager = StartEngine();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetWindowsCount(), 1u);
  IWindow* main = manager->GetMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(manager->IsEngineWindow(main->GetNativeHandle()));
  EXPECT_EQ(m_boss->GetVideoDriver()->GetType(), libvint::kVideoDriverDirectX11);

  EXPECT_FALSE(manager->Init());
  EXPECT_EQ(manager->GetWindowsCount(), 1u);
  EXPECT_EQ(manager->GetWindowAt(1), nullptr);
  EXPECT_FALSE(manager->CloseWindow(nullptr));
}

TEST_F(CWindowsManagerLifecycleTest, CreateWindowFromAWorkerIsServedOnTheMainThread) {
  CWindowsManager* manager = StartEngine();
  auto created = std::async(std::launch::async, [manager] { return manager->CreateWindow(); });
  ASSERT_TRUE(PassUntil([&] { return created.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  IWindow* window = created.get();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(manager->GetWindowsCount(), 2u);
  EXPECT_EQ(manager->GetWindowAt(1), window);
  // Opened by the main thread, the window takes the main thread's changes at once.
  window->SetPosition(300, 200);
  EXPECT_EQ(FactsOf(window).outer.left, 300);
}

TEST_F(CWindowsManagerLifecycleTest, TwoWorkersAreServedOneAfterTheOther) {
  CWindowsManager* manager = StartEngine();
  auto first = std::async(std::launch::async, [manager] { return manager->CreateWindow(); });
  auto second = std::async(std::launch::async, [manager] { return manager->CreateWindow(); });
  const auto ready = [](std::future<IWindow*>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  ASSERT_TRUE(PassUntil([&] { return ready(first) && ready(second); }));
  IWindow* a = first.get();
  IWindow* b = second.get();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a->GetNativeHandle(), b->GetNativeHandle());
  EXPECT_EQ(manager->GetWindowsCount(), 3u);
}

// A message callback that asks for a window from the message thread it runs on.
class CCreatesWindowOnMessage : public libvint::IWindowMessageCallback {
 public:
  explicit CCreatesWindowOnMessage(CWindowsManager* manager) : m_manager(manager) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (id != 4242) return 0;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_asking = true;
    }
    m_changed.notify_all();
    m_created = m_manager->CreateWindow();
    return 0;
  }
  bool WaitUntilAsking() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, libvint_test::kGuard, [this] { return m_asking; });
  }

  std::atomic<IWindow*> m_created{nullptr};

 private:
  CWindowsManager* m_manager;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_asking = false;
};

TEST_F(CWindowsManagerLifecycleTest, ClosingAWindowWhoseThreadAsksForAWindowDoesNotDeadlock) {
  CWindowsManager* manager = StartEngine();
  IWindow* asking = manager->CreateWindow();
  ASSERT_NE(asking, nullptr);
  auto callback = std::make_shared<CCreatesWindowOnMessage>(manager);
  asking->AddMessageCallback(callback);
  asking->PostMessage(nullptr, 4242, CTndVariant());
  ASSERT_TRUE(callback->WaitUntilAsking());

  ASSERT_TRUE(manager->CloseWindow(asking));
  // Joining the asking window's message thread serves its request meanwhile.
  Pass();
  ASSERT_NE(callback->m_created.load(), nullptr);
  EXPECT_EQ(manager->GetWindowsCount(), 2u);
  EXPECT_EQ(manager->GetWindowAt(1), callback->m_created.load());
}

using CWindowsManagerCloseTest = CNativeEngineTest;

TEST_F(CWindowsManagerCloseTest, ClosingTheOnlyMainWindowHidesItAndQuitsAtTheNextPass) {
  CWindowsManager* manager = StartEngine();
  IWindow* main = manager->GetMainWindow();
  EXPECT_TRUE(manager->CloseWindow(main));
  EXPECT_FALSE(FactsOf(main).visible);
  EXPECT_EQ(manager->GetMainWindow(), main);
  EXPECT_FALSE(Pass());
  EXPECT_TRUE(Drain());
}

TEST_F(CWindowsManagerCloseTest, SecondaryWindowGoesAtTheNextPassOnly) {
  CWindowsManager* manager = StartEngine();
  IWindow* second = manager->CreateWindow();
  const uintptr_t handle = second->GetNativeHandle();
  EXPECT_TRUE(manager->CloseWindow(second));
  EXPECT_EQ(manager->GetWindowsCount(), 2u);
  Pass();
  EXPECT_EQ(manager->GetWindowsCount(), 1u);
  EXPECT_FALSE(m_system.Facts(handle).has_value());
  EXPECT_FALSE(manager->IsEngineWindow(handle));
  // The main window is still open: no quit.
  EXPECT_FALSE(Pass());
  EXPECT_FALSE(Drain());
}

// A service thread posts to every window (the engine's PostMessage) while
// the main thread closes table windows: a window goes only between two posts.
TEST_F(CWindowsManagerCloseTest, PostsToEveryWindowGoOnWhileWindowsCloseAndNoneReachesAGoneWindow) {
  CWindowsManager* manager = StartEngine();
  std::atomic<bool> stop = false;
  std::atomic<int> posts = 0;
  std::thread poster([&] {
    while (!stop) {
      m_boss->PostMessage(4242, CTndVariant("every window"));
      ++posts;
      std::this_thread::yield();
    }
  });
  for (int closed = 0; closed < 200; ++closed) {
    IWindow* second = manager->CreateWindow();
    if (second == nullptr) {
      ADD_FAILURE() << "no window " << closed;
      break;
    }
    EXPECT_TRUE(manager->CloseWindow(second));
    Pass();
  }
  stop = true;
  poster.join();
  EXPECT_GT(posts, 0);
  EXPECT_EQ(manager->GetWindowsCount(), 1u);
}

TEST_F(CWindowsManagerCloseTest, UserCloseOfTheMainWindowWaitsForTheOtherWindows) {
  CWindowsManager* manager = StartEngine();
  IWindow* main = manager->GetMainWindow();
  IWindow* second = manager->CreateWindow();
  m_system.InjectClose(main->GetNativeHandle());
  EXPECT_FALSE(Pass());
  EXPECT_FALSE(Pass());
  EXPECT_TRUE(FactsOf(main).visible);
  EXPECT_EQ(manager->GetWindowsCount(), 2u);

  m_system.InjectClose(second->GetNativeHandle());
  // The close is routed at once: the window goes during the delivery.
  Drain();
  EXPECT_EQ(manager->GetWindowsCount(), 1u);
  EXPECT_FALSE(Pass());
  EXPECT_TRUE(Drain());
}

TEST_F(CWindowsManagerCloseTest, CloseListenersVetoUserCloses) {
  CWindowsManager* manager = StartEngine();
  IWindow* main = manager->GetMainWindow();
  IWindow* second = manager->CreateWindow();
  auto mainVeto = AddCloseVeto(main);
  auto secondVeto = AddCloseVeto(second);
  EXPECT_EQ(manager->RouteWindowMessage(RecordFor(second, 16)), CWindowsManager::kNotConsumed);
  m_system.InjectClose(main->GetNativeHandle());
  m_system.InjectClose(second->GetNativeHandle());
  Pass();
  EXPECT_EQ(manager->GetWindowsCount(), 2u);

  // With the veto gone, the secondary window closes; the main window stays
  // open because its close was stopped and never marked.
  second->RemoveEventListener(secondVeto);
  m_system.InjectClose(second->GetNativeHandle());
  EXPECT_FALSE(Pass());
  EXPECT_EQ(manager->GetWindowsCount(), 1u);
  EXPECT_FALSE(Pass());
  EXPECT_FALSE(Drain());
}

// A window another program destroyed closes whatever its "close" listeners
// say: a question shown in it could never be answered. The main window's
// close still waits for the other windows.
TEST_F(CWindowsManagerCloseTest, TheCloseOfAWindowThatIsGoneCannotBeRefused) {
  CWindowsManager* manager = StartEngine();
  IWindow* main = manager->GetMainWindow();
  IWindow* second = manager->CreateWindow();
  auto mainVeto = AddCloseVeto(main);
  auto secondVeto = AddCloseVeto(second);
  m_system.Post(main->GetNativeHandle(), platform::kMsgClose, platform::kCloseWindowGone, 0);
  EXPECT_FALSE(Pass());
  EXPECT_FALSE(Pass());
  EXPECT_EQ(manager->GetWindowsCount(), 2u);

  m_system.Post(second->GetNativeHandle(), platform::kMsgClose, platform::kCloseWindowGone, 0);
  Drain();
  EXPECT_EQ(manager->GetWindowsCount(), 1u);
  EXPECT_FALSE(Pass());
  EXPECT_TRUE(Drain());
}

TEST_F(CWindowsManagerCloseTest, CloseQueueHoldsIdsSoAWindowGoneMeanwhileIsSkipped) {
  CWindowsManager* manager = StartEngine();
  IWindow* queued = manager->CreateWindow();
  IWindow* kept = manager->CreateWindow();
  ASSERT_TRUE(manager->CloseWindow(queued));
  // Closed by the user before the pass: the queued id now names nothing.
  m_system.InjectClose(queued->GetNativeHandle());
  Drain();
  EXPECT_EQ(manager->GetWindowsCount(), 2u);
  Pass();
  EXPECT_EQ(manager->GetWindowsCount(), 2u);
  EXPECT_EQ(manager->GetWindowAt(1), kept);
}

TEST_F(CWindowsManagerCloseTest, UnmanagedAndMalformedRecordsAreNotConsumed) {
  CWindowsManager* manager = StartEngine();
  IWindow* main = manager->GetMainWindow();
  CTndVariant noWindow;
  noWindow.SetKey("message", 256);
  CTndVariant vectorMessage = RecordFor(main, 256);
  CTndVariant list;
  list.PushBack(256);
  vectorMessage.SetKey("message", list);
  CTndVariant unknownHandle;
  unknownHandle.SetKey("window", CTndVariant().SetOpaque(0xDEAD0));
  unknownHandle.SetKey("message", 256);
  for (const CTndVariant& record : {CTndVariant(256), noWindow, vectorMessage, unknownHandle}) {
    EXPECT_EQ(manager->RouteWindowMessage(record), CWindowsManager::kNotConsumed);
  }
  EXPECT_EQ(manager->RouteWindowMessage(RecordFor(main, 256)), CWindowsManager::kConsumed);
  EXPECT_EQ(manager->RouteWindowMessage(RecordFor(main, 15)), CWindowsManager::kNotConsumed);
}

TEST_F(CWindowsManagerCloseTest, DisplayChangePostsTheResolutionMessageToEveryWindow) {
  CWindowsManager* manager = StartEngine();
  IWindow* second = manager->CreateWindow();
  const std::vector<std::shared_ptr<libvint_test::CMessageRecorder>> each = {
      std::make_shared<libvint_test::CMessageRecorder>(), std::make_shared<libvint_test::CMessageRecorder>()};
  manager->GetMainWindow()->AddMessageCallback(each[0]);
  second->AddMessageCallback(each[1]);
  CTndVariant record;
  record.SetKey("window", CTndVariant().SetOpaque(0xDEAD0));
  record.SetKey("message", 126);
  EXPECT_EQ(manager->RouteWindowMessage(record), CWindowsManager::kNotConsumed);
  for (const auto& recorder : each) {
    ASSERT_TRUE(recorder->WaitFor(1));
    EXPECT_EQ(recorder->Ids().back(), libvint::VRM_LIBVINT_SCREEN_RESOLUTION_CHANGED);
  }
}

struct STrackCase {
  const char* name;
  libvint::SSize minClient;
  libvint::SSize minWindow;
  libvint::SSize maxClient;
  int32_t expectedResult;
  platform::SPoint expectedMin;
  platform::SPoint expectedMax;
};

class CWindowsManagerTrackingTest : public CNativeEngineTest, public testing::WithParamInterface<STrackCase> {};

TEST_P(CWindowsManagerTrackingTest, WritesTheLimitsGrownByTheFrame) {
  const STrackCase& c = GetParam();
  CWindowsManager* manager = StartEngine();
  IWindow* main = manager->GetMainWindow();
  if (c.minClient.width != -1) main->SetMinClientSize(c.minClient);
  if (c.minWindow.width != -1) main->SetMinWindowSize(c.minWindow);
  if (c.maxClient.width != -1) main->SetMaxClientSize(c.maxClient);
  platform::SMinMaxInfo info;
  info.minTrackSize = {1, 1};
  info.maxTrackSize = {9, 9};
  EXPECT_EQ(manager->RouteWindowMessage(WithAddress(RecordFor(main, 36), "data", &info)), c.expectedResult);
  EXPECT_EQ(info.minTrackSize, c.expectedMin);
  EXPECT_EQ(info.maxTrackSize, c.expectedMax);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, CWindowsManagerTrackingTest,
    testing::Values(STrackCase{"NoLimit", {-1, -1}, {-1, -1}, {-1, -1}, -1, {1, 1}, {9, 9}},
                    STrackCase{"MinClient", {800, 600}, {-1, -1}, {-1, -1}, 0, {816, 639}, {9, 9}},
                    STrackCase{"MinClientWinsOverMinWindow", {800, 600}, {300, 300}, {-1, -1}, 0, {816, 639}, {9, 9}},
                    STrackCase{"MinWindowAsItIs", {-1, -1}, {700, 500}, {-1, -1}, 0, {700, 500}, {9, 9}},
                    STrackCase{"MaxClient", {-1, -1}, {-1, -1}, {1200, 900}, 0, {1, 1}, {1216, 939}}),
    [](const testing::TestParamInfo<STrackCase>& info) { return std::string(info.param.name); });

TEST_F(CWindowsManagerLifecycleTest, UserResizeIsHeldToTheMinimumClientSize) {
  CWindowsManager* manager = StartEngine();
  IWindow* main = manager->GetMainWindow();
  main->SetMinClientSize(800, 600);
  const platform::SRect before = FactsOf(main).outer;
  m_system.InjectUserResize(main->GetNativeHandle(), platform::kSizeBottomRight,
                            {before.left, before.top, before.left + 400, before.top + 300});
  Drain();
  EXPECT_EQ(FactsOf(main).outer.Width(), 816);
  EXPECT_EQ(FactsOf(main).outer.Height(), 639);
}

struct SSizingCase {
  const char* name;
  libvint::SSize clientRatio;
  libvint::SSize windowRatio;
  uint32_t edge;
  platform::SRect dragged;
  int32_t expectedResult;
  platform::SRect expected;
};

class CWindowsManagerSizingTest : public CNativeEngineTest, public testing::WithParamInterface<SSizingCase> {};

// The overlapped frame at 96 DPI: 8 pixels a side, a 23-pixel caption, so the
// client area of (0, 0, 1016, 639) is (8, 31, 1008, 631), 1000 × 600.
TEST_P(CWindowsManagerSizingTest, KeepsTheAspectRatioByTheDraggedEdge) {
  const SSizingCase& c = GetParam();
  CWindowsManager* manager = StartEngine();
  IWindow* main = manager->GetMainWindow();
  if (c.clientRatio.width != -1) main->SetClientAspectRatio(c.clientRatio);
  if (c.windowRatio.width != -1) main->SetWindowAspectRatio(c.windowRatio);
  platform::SRect rect = c.dragged;
  CTndVariant record = WithAddress(RecordFor(main, 532), "rect", &rect);
  record.SetKey("edge", static_cast<int32_t>(c.edge));
  EXPECT_EQ(manager->RouteWindowMessage(record), c.expectedResult);
  EXPECT_EQ(rect, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CWindowsManagerSizingTest,
    testing::Values(
        SSizingCase{"NoRatio", {-1, -1}, {-1, -1}, platform::kSizeRight, {0, 0, 1016, 639}, -1, {0, 0, 1016, 639}},
        // 1000 / (16/9) = 562: the bottom edge moves, the client keeps 16:9.
        SSizingCase{"ClientRatioRightMovesBottom",
                    {16, 9},
                    {-1, -1},
                    platform::kSizeRight,
                    {0, 0, 1016, 639},
                    0,
                    {0, 0, 1016, 601}},
        // 600 × 3/4 = 450: the left edge moves.
        SSizingCase{"ClientRatioTallTopLeftMovesLeft",
                    {3, 4},
                    {-1, -1},
                    platform::kSizeTopLeft,
                    {0, 0, 1016, 639},
                    0,
                    {550, 0, 1016, 639}},
        SSizingCase{"ClientRatioWideTopLeftMovesTop",
                    {2, 1},
                    {-1, -1},
                    platform::kSizeTopLeft,
                    {0, 0, 1016, 639},
                    0,
                    {0, 100, 1016, 639}},
        SSizingCase{"WindowRatioBottomMovesRight",
                    {-1, -1},
                    {2, 1},
                    platform::kSizeBottom,
                    {0, 0, 1000, 400},
                    0,
                    {0, 0, 800, 400}},
        SSizingCase{"WindowRatioTopRightMovesTop",
                    {-1, -1},
                    {1, 1},
                    platform::kSizeTopRight,
                    {0, 0, 500, 800},
                    0,
                    {0, 300, 500, 800}},
        SSizingCase{"WindowRatioBottomLeftTallMovesLeft",
                    {-1, -1},
                    {1, 2},
                    platform::kSizeBottomLeft,
                    {0, 0, 500, 800},
                    0,
                    {100, 0, 500, 800}},
        SSizingCase{"UnknownEdgeChangesNothing", {-1, -1}, {2, 1}, 9, {0, 0, 500, 800}, 0, {0, 0, 500, 800}}),
    [](const testing::TestParamInfo<SSizingCase>& info) { return std::string(info.param.name); });

}  // namespace
