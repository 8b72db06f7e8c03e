#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/variant.h"
#include "libvint/animation/juggler.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/internal/window_stub_internal.h"
#include "libvint/core/window_stub.h"
#include "libvint/display/display_object.h"
#include "libvint/display/quad.h"
#include "libvint/display/stage.h"
#include "libvint/render/blur_filter.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/video_driver_directx11.h"
#include "platform/gpu/rgba_image.h"
#include "tests/libvint/core/test_window.h"

namespace {

using libvint::CDisplayObject;
using libvint::CEventListener;
using libvint::CStage;
using libvint::IEvent;
using libvint::IWindow;
using libvint_test::AsStage;
using libvint_test::CFakeApp;
using libvint_test::CFakeClock;
using libvint_test::CMessageRecorder;
using libvint_test::CTestWindow;
using libvint_test::KeyRecord;
using libvint_test::kGuard;
using testing::ElementsAre;
using testing::IsEmpty;

using TLog = std::vector<std::string>;

// A display object that notes its frame steps in a shared log.
class CFrameProbe : public CDisplayObject {
 public:
  CFrameProbe(std::shared_ptr<TLog> log, const char* name) : m_log(std::move(log)) {
    AdvanceEachFrame();
    SetName(name);
  }
  void AdvanceTime(int64_t elapsedMs) override {
    m_log->push_back(GetName() + ":advance " + std::to_string(elapsedMs));
    CDisplayObject::AdvanceTime(elapsedMs);
  }
  void Render(libvint::CRenderSupport* renderSupport, float parentAlpha) override {
    m_log->push_back(GetName() + ":render");
    CDisplayObject::Render(renderSupport, parentAlpha);
  }

 private:
  std::shared_ptr<TLog> m_log;
};

// A driver whose frames never begin.
class CRefusingDriver : public libvint::CVideoDriverDirectX11 {
 public:
  bool BeginFrame(bool, bool, bool) override { return false; }
  bool BeginTrackedFrame() override { return false; }
};

CTndVariant MoveAt(int32_t x, int32_t y) {
  CTndVariant record;
  record.SetKey("message", 3);
  record.SetKey("x", x);
  record.SetKey("y", y);
  return record;
}

// A window whose frames the test draws itself, on a fake clock.
class WindowStubRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_window.AttachDriver());
    ASSERT_TRUE(m_window.Create());
    m_window.Show(true);
    m_main = AsStage(m_window.GetMainStage());
    m_main->SetActive(true);
    AddProbe(m_main, "main");
    for (const char* type : {"eventRenderFrameStarts", "eventRenderFrameFinished"}) {
      m_listeners.push_back(CEventListener::Create(type, [this, type](IEvent* event) {
        m_log->push_back(type);
        m_eventData.push_back(event->GetData());
      }));
      m_window.AddEventListener(m_listeners.back());
    }
  }
  void TearDown() override { m_window.Destroy(); }

  std::shared_ptr<CFrameProbe> AddProbe(CStage* stage, const char* name) {
    auto probe = std::make_shared<CFrameProbe>(m_log, name);
    stage->Lock();
    stage->AddChild(probe);
    stage->Unlock();
    return probe;
  }
  uint64_t Presented() const { return m_window.Driver()->GetDevice()->GetPresentedFrameCount(); }
  void FrameAfterMs(int64_t ms) {
    m_clock.AdvanceMs(ms);
    m_window.RenderFrame();
  }

  CFakeClock m_clock;
  CFakeApp m_app;
  CTestWindow m_window{&m_app};
  CStage* m_main = nullptr;
  std::shared_ptr<TLog> m_log = std::make_shared<TLog>();
  std::vector<void*> m_eventData;
  std::vector<std::shared_ptr<CEventListener>> m_listeners;
};

TEST_F(WindowStubRenderTest, DrawsTheActiveStagesBetweenTheTwoFrameEventsAndPresents) {
  CStage* inactive = AsStage(m_window.CreateStage());
  AddProbe(inactive, "inactive");
  FrameAfterMs(16);
  FrameAfterMs(17);
  EXPECT_THAT(*m_log,
              ElementsAre("eventRenderFrameStarts", "main:advance 16", "main:render", "eventRenderFrameFinished",
                          "eventRenderFrameStarts", "main:advance 17", "main:render", "eventRenderFrameFinished"));
  EXPECT_EQ(Presented(), 1u) << "the second frame drew what the window shows";
  void* const window = static_cast<IWindow*>(&m_window);
  EXPECT_THAT(m_eventData, ElementsAre(window, window, window, window));
  EXPECT_EQ(m_window.GetJuggler()->GetElapsedTime(), 33);
}

TEST_F(WindowStubRenderTest, AHiddenWindowDrainsInputAndAdvancesTheJugglerButDrawsNothing) {
  m_window.Show(false);
  int32_t calls = 0;
  const auto call = m_window.GetJuggler()->DelayCall([&](const CTndVariant&) { ++calls; }, 10, {});
  m_window.QueueInputMessage(MoveAt(5, 6));
  FrameAfterMs(16);
  FrameAfterMs(16);
  EXPECT_EQ(calls, 1);
  EXPECT_THAT(m_window.m_moves, ElementsAre(libvint::SPoint{5, 6}));
  EXPECT_THAT(*m_log, IsEmpty());
  EXPECT_EQ(Presented(), 0u);
}

TEST_F(WindowStubRenderTest, FramesAreSkippedWholeUntil51msAfterTheLatestPause) {
  m_window.PauseRendering();
  FrameAfterMs(40);
  m_window.PauseRendering();
  m_window.QueueInputMessage(MoveAt(1, 2));
  FrameAfterMs(50);
  EXPECT_THAT(*m_log, IsEmpty());
  EXPECT_THAT(m_window.m_moves, IsEmpty());
  EXPECT_EQ(m_window.GetJuggler()->GetElapsedTime(), 0);

  FrameAfterMs(1);
  EXPECT_THAT(m_window.m_moves, ElementsAre(libvint::SPoint{1, 2}));
  EXPECT_EQ(Presented(), 1u);
  // The skipped time is not lost: the first frame after the pause advances by all of it.
  EXPECT_EQ(m_window.GetJuggler()->GetElapsedTime(), 91);
}

TEST_F(WindowStubRenderTest, ASizeRecordResizesThroughTheNativeWindowAndPausesFrames) {
  CTndVariant size;
  size.SetKey("message", 5);
  size.SetKey("width", 1280);
  size.SetKey("height", 720);
  m_window.QueueInputMessage(size);
  FrameAfterMs(16);
  EXPECT_THAT(m_window.m_resizes, ElementsAre(libvint::SSize{1280, 720}));
  // The record was handled inside that frame, which then still drew.
  EXPECT_EQ(Presented(), 1u);
  const auto drawn = [this] { return std::count(m_log->begin(), m_log->end(), "eventRenderFrameFinished"); };
  FrameAfterMs(50);
  EXPECT_EQ(drawn(), 1);
  FrameAfterMs(1);
  EXPECT_EQ(drawn(), 2);
}

TEST_F(WindowStubRenderTest, StagesAreSortedByZOrderThenCreationBeforeTheNextDrawnFrame) {
  m_main->SetZOrder(5);
  CStage* second = AsStage(m_window.CreateStage());
  CStage* third = AsStage(m_window.CreateStage());
  for (CStage* stage : {second, third}) stage->SetActive(true);
  AddProbe(second, "second");
  AddProbe(third, "third");
  FrameAfterMs(16);
  EXPECT_EQ(m_window.GetStageAt(0), second);
  EXPECT_EQ(m_window.GetStageAt(1), third);
  EXPECT_EQ(m_window.GetStageAt(2), m_main);
  EXPECT_THAT(*m_log, ElementsAre("eventRenderFrameStarts", "second:advance 16", "second:render", "third:advance 16",
                                  "third:render", "main:advance 16", "main:render", "eventRenderFrameFinished"));
}

TEST_F(WindowStubRenderTest, AChangedViewportReachesTheDriverBeforeTheFrame) {
  m_window.SetViewportRect({10, 20, 410, 320});
  FrameAfterMs(16);
  EXPECT_EQ(m_window.Driver()->GetDevice()->GetViewport(), (platform::gpu::SRect{10, 20, 410, 320}));
}

TEST(WindowStubRenderDriverTest, AFrameTheDriverCannotBeginIsNeitherAnnouncedNorPresented) {
  CFakeClock clock;
  CTestWindow window(nullptr);
  auto driver = std::make_unique<CRefusingDriver>();
  ASSERT_TRUE(driver->Init(&window, nullptr));
  const libvint::CVideoDriverDirectX11* driverView = driver.get();
  window.SetVideoDriver(std::move(driver));
  ASSERT_TRUE(window.Create());
  window.Show(true);
  window.GetMainStage()->SetActive(true);
  int32_t events = 0;
  const auto listener = CEventListener::Create("eventRenderFrameStarts", [&](IEvent*) { ++events; });
  window.AddEventListener(listener);
  window.QueueInputMessage(MoveAt(3, 4));
  clock.AdvanceMs(20);
  window.RenderFrame();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(driverView->GetDevice()->GetPresentedFrameCount(), 0u);
  EXPECT_THAT(window.m_moves, ElementsAre(libvint::SPoint{3, 4}));
  EXPECT_EQ(window.GetJuggler()->GetElapsedTime(), 20);
  window.Destroy();
}

TEST(WindowStubPacingTest, ThePeriodIsSinglePrecisionAndTheWaitWholeMillisecondsLeft) {
  using libvint::window_stub_internal::FramePeriodUs;
  using libvint::window_stub_internal::FrameWaitMs;
  EXPECT_EQ(FramePeriodUs(60), 16666);
  EXPECT_EQ(FramePeriodUs(30), 33333);
  EXPECT_EQ(FramePeriodUs(25), 40000);
  EXPECT_EQ(FramePeriodUs(1), 1000000);
  struct SCase {
    int64_t periodUs;
    int64_t spentUs;
    int64_t waitMs;
  };
  // A negative time spent (the clock set back under the frame) waits one period at most.
  const SCase cases[] = {{16666, 5000, 11}, {16666, 0, 16},   {16666, 16666, 0},           {16666, 17000, 0},
                         {16666, 40000, 0}, {40000, 999, 39}, {33333, -67'000'000'000, 33}};
  for (const SCase& c : cases) {
    EXPECT_EQ(FrameWaitMs(c.periodUs, c.spentUs), c.waitMs) << c.periodUs << " " << c.spentUs;
  }
}

TEST_F(WindowStubRenderTest, FrameStatisticsShowTheRateOnlyWhenTheRoundedRateOrDrawCountChanges) {
  libvint::CBoss::GetInstance()->SetFrameStatistics(true);
  // Each statistics window: 59 frames counted over 1010 ms.
  const auto countWindow = [this] {
    for (int frame = 0; frame < 58; ++frame) FrameAfterMs(17);
    FrameAfterMs(24);
  };
  FrameAfterMs(16);
  countWindow();
  countWindow();
  libvint::CBoss::Shutdown();
  EXPECT_THAT(m_window.m_frameStats, ElementsAre(" [FPS: 58.42;Dr: 0]"));
}

TEST_F(WindowStubRenderTest, DestroyRaisesDestroyAndReleasesWhatTheWindowHeld) {
  auto sharedDriver = std::make_unique<libvint::CVideoDriverDirectX11>();
  ASSERT_TRUE(sharedDriver->Init(&m_window, nullptr));
  libvint::CBoss* boss = libvint::CBoss::GetInstance();
  boss->SetVideoDriver(sharedDriver.get());
  m_window.SetSharedDriver(std::move(sharedDriver));
  const std::weak_ptr<libvint::IDisplayObject> stage = m_main->GetSharedPtr();
  int32_t destroyed = 0;
  const auto listener = CEventListener::Create("destroy", [&](IEvent*) { ++destroyed; });
  m_window.AddEventListener(listener);

  m_window.Destroy();
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(stage.expired());
  EXPECT_EQ(m_window.GetStagesCount(), 0u);
  EXPECT_EQ(m_window.GetJuggler(), nullptr);
  EXPECT_EQ(m_window.GetVideoDriver(), nullptr);
  EXPECT_EQ(boss->GetVideoDriver(), nullptr);
  libvint::CBoss::Shutdown();
}

// Counts the frames finished on the render thread, with a wait for a number of them.
class CFrameLatch {
 public:
  void Count() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_frames;
      m_threadIds.push_back(std::this_thread::get_id());
    }
    m_changed.notify_all();
  }
  bool WaitFor(int32_t frames) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, kGuard, [&] { return m_frames >= frames; });
  }
  std::thread::id FirstThread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threadIds.front();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int32_t m_frames = 0;
  std::vector<std::thread::id> m_threadIds;
};

TEST(WindowStubThreadsTest, TheThreadsDrawAndDeliverAndAfterAResumeHandleWhatWaitedMeanwhile) {
  CFakeApp app;
  CTestWindow window(&app, false);
  ASSERT_TRUE(window.AttachDriver());
  auto recorder = std::make_shared<CMessageRecorder>();
  window.AddMessageCallback(recorder);
  CFrameLatch latch;
  const auto listener = CEventListener::Create("eventRenderFrameFinished", [&](IEvent*) { latch.Count(); });
  window.AddEventListener(listener);
  ASSERT_TRUE(window.Create());
  window.GetMainStage()->SetActive(true);
  window.Show(true);
  ASSERT_TRUE(latch.WaitFor(2));
  EXPECT_NE(latch.FirstThread(), std::this_thread::get_id());

  window.StopThreads();
  window.PostMessage(nullptr, 4242, CTndVariant(7));
  window.QueueInputMessage(KeyRecord(256, 65));
  window.Resume();
  ASSERT_TRUE(recorder->WaitFor(2));
  window.Destroy();
  EXPECT_THAT(recorder->Ids(), ElementsAre(4242u, 256u));
}

// Stages of one window drawn by the software driver: each into its own
// viewport, at the scale the window maps the pointer with.
class WindowStubStageViewportTest : public testing::Test {
 protected:
  struct SRgb {
    uint8_t r, g, b;
    bool operator==(const SRgb&) const = default;
  };
  static constexpr SRgb kBlack{0, 0, 0};
  static constexpr SRgb kRed{255, 0, 0};
  static constexpr SRgb kGreen{0, 255, 0};
  static constexpr SRgb kBlue{0, 0, 255};
  static constexpr SRgb kWhite{255, 255, 255};

  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    ASSERT_TRUE(m_window.AttachDriver());
    ASSERT_TRUE(m_window.Create());
    m_window.Show(true);
  }
  void TearDown() override { m_window.Destroy(); }

  // Makes the stage active with the size and viewport.
  static void Prepare(CStage* stage, const libvint::SRect& viewport, int32_t width, int32_t height) {
    stage->Lock();
    stage->SetViewportRect(viewport);
    stage->SetSize(width, height);
    stage->SetActive(true);
    stage->Unlock();
  }
  // Adds a quad of the colour at the rectangle of stage units.
  static std::shared_ptr<libvint::CQuad> AddQuad(CStage* stage, const libvint::SRect& at, uint32_t argb) {
    std::shared_ptr<libvint::CQuad> quad = libvint::CQuad::Create();
    quad->SetPosition(at.left, at.top);
    quad->SetSize(at.right - at.left, at.bottom - at.top);
    quad->SetColor(argb);
    stage->Lock();
    stage->AddChild(quad);
    stage->Unlock();
    return quad;
  }
  platform::gpu::SRgbaImage Frame() {
    m_clock.AdvanceMs(16);
    m_window.RenderFrame();
    return m_window.Driver()->GetDevice()->GetFrontBuffer().ReadBack();
  }
  static SRgb At(const platform::gpu::SRgbaImage& image, int32_t x, int32_t y) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
  }
  // The colour every pixel of the rectangle (right and bottom exclusive)
  // has, or the first other one with its place.
  static testing::AssertionResult AreaIs(const platform::gpu::SRgbaImage& image, const libvint::SRect& area,
                                         SRgb colour) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) {
        const SRgb pixel = At(image, x, y);
        if (pixel == colour) continue;
        return testing::AssertionFailure()
               << "(" << x << ", " << y << ") is " << int{pixel.r} << " " << int{pixel.g} << " " << int{pixel.b};
      }
    }
    return testing::AssertionSuccess();
  }
  // Every area in the one colour, a failure naming the area.
  static void ExpectAreas(const platform::gpu::SRgbaImage& image, SRgb colour,
                          const std::vector<libvint::SRect>& areas) {
    for (const libvint::SRect& area : areas) {
      EXPECT_TRUE(AreaIs(image, area, colour))
          << "in {" << area.left << ", " << area.top << ", " << area.right << ", " << area.bottom << "}";
    }
  }

  CFakeClock m_clock;
  CFakeApp m_app;
  CTestWindow m_window{&m_app};
};

TEST_F(WindowStubStageViewportTest, EachStageIsDrawnIntoItsViewportAtTheScaleInputMapsItWith) {
  // 800 x 600 stage units in 400 x 300 pixels: half a pixel a unit.
  CStage* main = AsStage(m_window.GetMainStage());
  Prepare(main, {100, 50, 500, 350}, 800, 600);
  AddQuad(main, {0, 0, 800, 600}, 0xFF0000FF);
  AddQuad(main, {200, 100, 600, 300}, 0xFFFF0000);
  // 100 x 100 units in 200 x 200 pixels, its quad reaching far past the stage.
  CStage* corner = AsStage(m_window.CreateStage());
  Prepare(corner, {600, 400, 800, 600}, 100, 100);
  AddQuad(corner, {-100, -100, 300, 300}, 0xFF00FF00);
  // Half off the client area, one pixel a unit: the part on it keeps that scale.
  CStage* off = AsStage(m_window.CreateStage());
  Prepare(off, {-100, 400, 100, 500}, 200, 100);
  AddQuad(off, {150, 0, 200, 100}, 0xFFFFFFFF);

  const platform::gpu::SRgbaImage image = Frame();
  ASSERT_EQ(image.width, 800);
  // A stage point (x, y) is at viewport.left + x * 400 / 800, as a click there reaches it.
  ExpectAreas(image, kRed, {{200, 100, 400, 200}});
  ExpectAreas(image, kBlue, {{100, 50, 200, 350}, {400, 50, 500, 350}, {200, 50, 400, 100}, {200, 200, 400, 350}});
  ExpectAreas(image, kGreen, {{600, 400, 800, 600}});
  ExpectAreas(image, kWhite, {{50, 400, 100, 500}});
  // Nothing of any stage outside its viewport, nor of the half-off stage's quad left of it.
  ExpectAreas(image, kBlack,
              {{0, 400, 50, 500},
               {0, 0, 800, 50},
               {0, 50, 100, 350},
               {500, 50, 800, 400},
               {0, 350, 600, 400},
               {100, 400, 600, 600},
               {0, 500, 100, 600}});
  // The window's own viewport is the driver's again for what follows the stages.
  EXPECT_EQ(m_window.Driver()->GetDevice()->GetViewport(), (platform::gpu::SRect{0, 0, 800, 600}));
}

// A filter draws its object into a texture and back: the stage's viewport
// holds for what it draws and for what follows it.
TEST_F(WindowStubStageViewportTest, AFilteredObjectAndWhatFollowsItStayInTheViewport) {
  CStage* main = AsStage(m_window.GetMainStage());
  Prepare(main, {100, 50, 500, 350}, 800, 600);
  const std::shared_ptr<libvint::CQuad> blurred = AddQuad(main, {300, 200, 500, 400}, 0xFFFFFFFF);
  main->Lock();
  blurred->SetFilter(libvint::CBlurFilter::Create(4.0f, 4.0f));
  main->Unlock();
  AddQuad(main, {0, 0, 100, 100}, 0xFFFF0000);

  const platform::gpu::SRgbaImage image = Frame();
  ASSERT_EQ(image.width, 800);
  EXPECT_EQ(At(image, 300, 200), kWhite) << "the blurred quad's middle, at half a pixel a unit";
  ExpectAreas(image, kRed, {{100, 50, 150, 100}});
  ExpectAreas(image, kBlack,
              {{150, 50, 500, 140}, {0, 0, 800, 50}, {0, 50, 100, 600}, {500, 50, 800, 600}, {100, 350, 500, 600}});
}

TEST_F(WindowStubStageViewportTest, AStageOverTheWholeClientAreaDrawsAsOneGivenNoViewport) {
  CStage* main = AsStage(m_window.GetMainStage());
  Prepare(main, {}, 400, 300);
  AddQuad(main, {10, 20, 390, 280}, 0x80FF8040);
  AddQuad(main, {-5, 100, 200, 310}, 0xC020A0E0);
  CStage* over = AsStage(m_window.CreateStage());
  Prepare(over, {}, 800, 600);
  AddQuad(over, {300, 200, 700, 500}, 0x9060C030);
  const platform::gpu::SRgbaImage without = Frame();
  for (CStage* stage : {main, over}) {
    stage->Lock();
    stage->SetViewportRect({0, 0, 800, 600});
    stage->Unlock();
  }
  const platform::gpu::SRgbaImage whole = Frame();
  ASSERT_EQ(whole.width, 800);
  EXPECT_TRUE(whole.pixels == without.pixels);
  EXPECT_NE(At(whole, 100, 200), kBlack) << "the stages drew";
}

TEST_F(WindowStubStageViewportTest, AFrameWithNothingChangedPresentsNothingAndAChangeShowsAsDrawnWhole) {
  const auto presented = [this] { return m_window.Driver()->GetDevice()->GetPresentedFrameCount(); };
  CStage* main = AsStage(m_window.GetMainStage());
  Prepare(main, {}, 800, 600);
  AddQuad(main, {0, 0, 800, 600}, 0xFF0000FF);
  const std::shared_ptr<libvint::CQuad> moving = AddQuad(main, {100, 100, 200, 200}, 0xFFFF0000);
  const platform::gpu::SRgbaImage first = Frame();
  ASSERT_EQ(presented(), 1u);
  for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(Frame().pixels == first.pixels);
  EXPECT_EQ(presented(), 1u) << "the window shows the frame already";

  main->Lock();
  moving->SetPosition(300, 250);
  main->Unlock();
  const platform::gpu::SRgbaImage moved = Frame();
  EXPECT_EQ(presented(), 2u);
  ExpectAreas(moved, kBlue, {{100, 100, 200, 200}});
  ExpectAreas(moved, kRed, {{300, 250, 400, 350}});
  CFakeApp app;
  CTestWindow whole{&app};
  ASSERT_TRUE(whole.AttachDriver());
  ASSERT_TRUE(whole.Create());
  whole.Show(true);
  CStage* wholeMain = AsStage(whole.GetMainStage());
  Prepare(wholeMain, {}, 800, 600);
  AddQuad(wholeMain, {0, 0, 800, 600}, 0xFF0000FF);
  AddQuad(wholeMain, {300, 250, 400, 350}, 0xFFFF0000);
  m_clock.AdvanceMs(16);
  whole.RenderFrame();
  EXPECT_TRUE(whole.Driver()->GetDevice()->GetFrontBuffer().ReadBack().pixels == moved.pixels)
      << "the same bytes as the frame drawn whole";
  whole.Destroy();

  // Unchanged however long: nothing more, until the display says it lost the pixels.
  m_clock.AdvanceMs(5000);
  EXPECT_TRUE(Frame().pixels == moved.pixels);
  EXPECT_EQ(presented(), 2u);
  m_window.RequestReshow();
  EXPECT_TRUE(Frame().pixels == moved.pixels);
  EXPECT_EQ(presented(), 3u) << "shown again once";
  EXPECT_TRUE(Frame().pixels == moved.pixels);
  EXPECT_EQ(presented(), 3u);
}

// A filter renders to a texture within the frame: such frames are drawn whole.
TEST_F(WindowStubStageViewportTest, FramesWithAFilterAreDrawnWholeEveryTime) {
  CStage* main = AsStage(m_window.GetMainStage());
  Prepare(main, {}, 400, 300);
  const std::shared_ptr<libvint::CQuad> blurred = AddQuad(main, {100, 100, 200, 200}, 0xFFFFFFFF);
  main->Lock();
  blurred->SetFilter(libvint::CBlurFilter::Create(4.0f, 4.0f));
  main->Unlock();
  AddQuad(main, {0, 0, 50, 50}, 0xFFFF0000);
  const platform::gpu::SRgbaImage first = Frame();
  EXPECT_EQ(At(first, 300, 300), kWhite) << "the blurred quad's middle, at two pixels a unit";
  EXPECT_TRUE(Frame().pixels == first.pixels);
  EXPECT_EQ(m_window.Driver()->GetDevice()->GetPresentedFrameCount(), 2u);
}

}  // namespace
