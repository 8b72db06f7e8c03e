#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/window_stub.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "tests/libvint/core/test_window.h"

namespace {

using libvint::CDisplayObject;
using libvint::CEventListener;
using libvint::IEvent;
using libvint::IStage;
using libvint::SPoint;
using libvint::SSize;
using libvint_test::CFakeApp;
using libvint_test::CFakeClock;
using libvint_test::CMessageRecorder;
using libvint_test::CTestWindow;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(WindowStubStagesTest, TheStageListKeepsCreationOrderAndIgnoresForeignStages) {
  CTestWindow window(nullptr);
  EXPECT_EQ(window.GetMainStage(), nullptr);
  EXPECT_EQ(window.GetStagesCount(), 0u);

  IStage* first = window.CreateStage();
  IStage* second = window.CreateStage();
  IStage* third = window.CreateStage();
  EXPECT_EQ(first->GetWindow(), &window);
  EXPECT_FALSE(first->IsActive());
  EXPECT_EQ(window.GetMainStage(), first);
  EXPECT_EQ(window.GetFirstStage(), first);
  EXPECT_EQ(window.GetStageAt(2), third);
  EXPECT_EQ(window.GetStageAt(3), nullptr);

  CTestWindow other(nullptr);
  window.RemoveStage(other.CreateStage());
  window.RemoveStage(nullptr);
  EXPECT_EQ(window.GetStagesCount(), 3u);

  window.RemoveStage(second);
  EXPECT_EQ(window.GetStagesCount(), 2u);
  EXPECT_EQ(window.GetStageAt(1), third);
  window.RemoveStage(first);
  EXPECT_EQ(window.GetMainStage(), third);
}

TEST(WindowStubLimitsTest, ALimitReappliesTheWindowSizeOnlyWhenItChangesTheConstrainedSize) {
  CTestWindow window(nullptr);
  ASSERT_EQ(window.GetWindowSize(), (SSize{816, 639}));

  window.SetMinWindowSize(800, 600);
  EXPECT_EQ(window.GetMinWindowSize(), (SSize{800, 600}));
  EXPECT_EQ(window.m_constrainCalls, 1);
  EXPECT_THAT(window.m_windowSizeCalls, IsEmpty());

  window.SetMinWindowSize(SSize{800, 600});
  EXPECT_EQ(window.m_constrainCalls, 1);

  window.SetMinWindowSize(1000, 700);
  EXPECT_THAT(window.m_windowSizeCalls, ElementsAre(SSize{1000, 700}));

  window.SetClientAspectRatio(SSize{16, 9});
  window.SetMaxClientSize(1920, 1080);
  EXPECT_EQ(window.GetClientAspectRatio(), (SSize{16, 9}));
  EXPECT_EQ(window.GetMaxClientSize(), (SSize{1920, 1080}));
  EXPECT_EQ(window.GetMaxWindowSize(), (SSize{-1, -1}));
  EXPECT_EQ(window.m_constrainCalls, 4);
  EXPECT_EQ(window.m_windowSizeCalls.size(), 1u);
}

TEST(WindowStubLimitsTest, TheWindowCoresOwnConstraintIsTheStoredWindowSize) {
  struct CCoreConstraintWindow : CTestWindow {
    using CTestWindow::CTestWindow;
    bool ConstrainSize(const SSize& requested, SSize* out) override {
      return CWindowStub::ConstrainSize(requested, out);
    }
  } window(nullptr);
  SSize out;
  EXPECT_TRUE(window.ConstrainSize({10, 10}, &out));
  EXPECT_EQ(out, (SSize{816, 639}));
  window.SetMinClientSize(2000, 2000);
  EXPECT_THAT(window.m_windowSizeCalls, IsEmpty());
}

// Native resize reports arrive on the render thread while other threads read
// the sizes: every read is a whole size written by one report (under
// valgrind's helgrind, no race on the stored sizes).
TEST(WindowStubSizesTest, SizesReadWhileAnotherThreadResizesAreWhole) {
  struct CReportingWindow : CTestWindow {
    using CTestWindow::CTestWindow;
    using CTestWindow::StoreSizes;
  } window(nullptr);
  window.StoreSizes({1, 1}, {1, 1});
  std::atomic<bool> done = false;
  std::thread resizer([&] {
    for (int32_t side = 1; !done; side = side % 500 + 1) window.StoreSizes({side, side}, {side, side});
  });
  for (int i = 0; i < 5000; ++i) {
    const SSize client = window.GetClientSize();
    const SSize outer = window.GetWindowSize();
    if (client.width != client.height || outer.width != outer.height) {
      ADD_FAILURE() << "torn size " << client.width << "x" << client.height << ", " << outer.width << "x"
                    << outer.height;
      break;
    }
  }
  done = true;
  resizer.join();
}

// Any thread sets the position, the size limits and the content rect while
// others read them: every read is a whole value written by one call. Each
// value written has its parts tied (x == y, width == height), so a read that
// mixes two writes shows.
TEST(WindowStubGeometryTest, GeometryReadWhileAnotherThreadSetsItIsWhole) {
  struct SCase {
    const char* name;
    std::function<void(CTestWindow&, int32_t)> set;
    std::function<bool(CTestWindow&)> whole;
  };
  const auto tied = [](const SSize& size) { return size.width == size.height; };
  const auto tiedRect = [](const libvint::SRect& rect) {
    return rect.left == rect.top && rect.right == rect.bottom && rect.right == 2 * rect.left;
  };
  const std::vector<SCase> cases = {
      {"position", [](CTestWindow& w, int32_t side) { w.SetPosition(side, side); },
       [](CTestWindow& w) {
         const SPoint position = w.GetPosition();
         return position.x == position.y;
       }},
      {"content rect",
       [](CTestWindow& w, int32_t side) {
         w.SetContentRect({side, side, 2 * side, 2 * side});
       },
       [&](CTestWindow& w) { return tiedRect(w.GetContentRect()) && tiedRect(w.GetBoundsRect()); }},
      {"min and max window size",
       [](CTestWindow& w, int32_t side) {
         w.SetMinWindowSize(side, side);
         w.SetMaxWindowSize(side, side);
       },
       [&](CTestWindow& w) { return tied(w.GetMinWindowSize()) && tied(w.GetMaxWindowSize()); }},
      {"min and max client size",
       [](CTestWindow& w, int32_t side) {
         w.SetMinClientSize(side, side);
         w.SetMaxClientSize(side, side);
       },
       [&](CTestWindow& w) { return tied(w.GetMinClientSize()) && tied(w.GetMaxClientSize()); }},
      {"aspect ratios",
       [](CTestWindow& w, int32_t side) {
         w.SetWindowAspectRatio(side, side);
         w.SetClientAspectRatio(side, side);
       },
       [&](CTestWindow& w) { return tied(w.GetWindowAspectRatio()) && tied(w.GetClientAspectRatio()); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTestWindow window(nullptr);
    c.set(window, 1);
    std::atomic<bool> done = false;
    std::atomic<int32_t> writes = 0;
    // Sides up to 500 stay below the window size, so no limit resizes the window.
    std::thread setter([&] {
      for (int32_t side = 1; !done; side = side % 500 + 1) {
        c.set(window, side);
        ++writes;
      }
    });
    // Reads go on until the setter has written many times meanwhile.
    for (int i = 0; i < 5000 || writes < 5000; ++i) {
      if (c.whole(window)) continue;
      ADD_FAILURE() << "a value read half old, half new";
      break;
    }
    done = true;
    setter.join();
  }
}

class WindowStubFullScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_window.AttachDriver());
    ASSERT_TRUE(m_window.Create());
    m_window.AddMessageCallback(m_recorder);
    m_window.SetStyle(0x3F);
    m_window.SetPosition(100, 50);
  }
  void TearDown() override { m_window.Destroy(); }

  CFakeClock m_clock;
  CTestWindow m_window{nullptr};
  std::shared_ptr<CMessageRecorder> m_recorder = std::make_shared<CMessageRecorder>();
};

TEST_F(WindowStubFullScreenTest, EnteringCoversTheDisplayAndLeavingRestoresTheWindow) {
  m_window.m_display = libvint::SRect{0, 0, 1920, 1080};
  EXPECT_EQ(m_window.EnterFullScreen(), 0);
  EXPECT_TRUE(m_window.IsFullScreen());
  EXPECT_EQ(m_window.GetStyle(), 0x40);
  EXPECT_EQ(m_window.GetPosition(), (SPoint{0, 0}));
  EXPECT_EQ(m_window.GetWindowSize(), (SSize{1920, 1080}));
  EXPECT_EQ(m_window.EnterFullScreen(), 1);

  // Rendering pauses across the change: the next frame within 51 ms is skipped whole.
  CTndVariant move;
  move.SetKey("message", 3);
  m_window.QueueInputMessage(move);
  m_clock.AdvanceMs(50);
  m_window.RenderFrame();
  EXPECT_THAT(m_window.m_moves, IsEmpty());

  m_window.SetClientSize(1920, 1080);
  EXPECT_EQ(m_window.LeaveFullScreen(), 0);
  EXPECT_FALSE(m_window.IsFullScreen());
  EXPECT_EQ(m_window.GetStyle(), 0x3F);
  EXPECT_EQ(m_window.GetPosition(), (SPoint{100, 50}));
  EXPECT_EQ(m_window.GetClientSize(), (SSize{800, 600}));
  EXPECT_EQ(m_window.LeaveFullScreen(), 1);

  m_window.PostMessage(nullptr, 1, CTndVariant());
  ASSERT_TRUE(m_recorder->WaitFor(3));
  EXPECT_THAT(m_recorder->Ids(), ElementsAre(4103u, 4104u, 1u));
}

TEST_F(WindowStubFullScreenTest, WithoutTheDisplaysRectangleNothingChanges) {
  EXPECT_EQ(m_window.EnterFullScreen(), -1);
  EXPECT_FALSE(m_window.IsFullScreen());
  EXPECT_EQ(m_window.GetStyle(), 0x3F);
  EXPECT_EQ(m_window.GetPosition(), (SPoint{100, 50}));
  EXPECT_EQ(m_window.LeaveFullScreen(), 1);
  m_window.PostMessage(nullptr, 1, CTndVariant());
  ASSERT_TRUE(m_recorder->WaitFor(1));
  EXPECT_THAT(m_recorder->Ids(), ElementsAre(1u));
}

TEST(WindowStubCloseTest, AListenerThatStopsCloseRefusesIt) {
  CTestWindow window(nullptr);
  EXPECT_TRUE(window.RequestClose());

  void* data = nullptr;
  const auto veto = CEventListener::Create("close", [&](IEvent* event) {
    data = event->GetData();
    event->StopImmediatePropagation();
  });
  window.AddEventListener(veto);
  EXPECT_FALSE(window.RequestClose());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(data), CTestWindow::kNativeHandle);
}

TEST(WindowStubFocusTest, SettingTheFocusTakesItFromAnotherObjectOnly) {
  CTestWindow window(nullptr);
  auto a = std::make_shared<CDisplayObject>();
  auto b = std::make_shared<CDisplayObject>();
  a->SetFocused(true);
  window.SetFocusedObject(a);
  window.SetFocusedObject(a);
  EXPECT_TRUE(a->IsFocused());
  EXPECT_EQ(window.GetFocusedObject(), a->GetSharedPtr());

  window.SetFocusedObject(b);
  EXPECT_FALSE(a->IsFocused());
  EXPECT_FALSE(b->IsFocused());
  EXPECT_EQ(window.GetFocusedObject(), b->GetSharedPtr());

  b.reset();
  EXPECT_EQ(window.GetFocusedObject(), nullptr);
  window.SetFocusedObject(nullptr);
  EXPECT_EQ(window.GetFocusedObject(), nullptr);
}

}  // namespace
