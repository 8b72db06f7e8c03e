#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/native_window.h"
#include "libvint/core/windows_manager.h"
#include "libvint/display/quad.h"
#include "libvint/display/stage.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/video_driver_stub.h"
#include "platform/gpu/software_device.h"
#include "platform/headless_window_system.h"
#include "platform/x11_window_system.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/core/test_window.h"
#include "tests/support/xvfb.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using platform::CHeadlessWindowSystem;

constexpr int32_t kWidth = 1008;
constexpr int32_t kHeight = 728;
constexpr uint32_t kBackground = 0xFF203040;
constexpr uint32_t kFirst = 0xFFFF0000;
constexpr uint32_t kSecond = 0xFF00FF00;
// Frames of each colour every reader must see.
constexpr int kFramesOfEachColour = 12;
// The frames the frame-finished reader keeps.
constexpr size_t kFinishedFramesKept = 16;

// A quad that takes the other of its two colours at every frame, on the
// window's render thread, until held at the first.
class CBlinkingQuad : public libvint::CQuad {
 public:
  CBlinkingQuad() { AdvanceEachFrame(); }
  void AdvanceTime(int64_t elapsedMs) override {
    m_second = !m_held && !m_second;
    SetColor(m_second ? kSecond : kFirst);
    CQuad::AdvanceTime(elapsedMs);
  }
  void Hold() { m_held = true; }

 private:
  bool m_second = false;
  std::atomic<bool> m_held = false;
};

// A frame as a reader got it, RGBA.
struct SReadFrame {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
};

enum class EShown { Other, First, Second, Torn };

bool IsColour(const uint8_t* pixel, uint32_t argb) {
  return pixel[0] == ((argb >> 16) & 0xFF) && pixel[1] == ((argb >> 8) & 0xFF) && pixel[2] == (argb & 0xFF);
}

// Which of the two frames the picture is: the blinking area all one colour
// and the rest the background; Torn for anything else, Other for a picture
// of another size (one from before the window took its size).
EShown Classify(const SReadFrame& frame, const libvint::SRect& blinking) {
  if (frame.width != kWidth || frame.height != kHeight) return EShown::Other;
  const uint8_t* first = &frame.rgba[(static_cast<size_t>(blinking.top) * kWidth + blinking.left) * 4];
  const EShown shown = IsColour(first, kFirst) ? EShown::First : EShown::Second;
  const uint32_t colour = shown == EShown::First ? kFirst : kSecond;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const bool inside = x >= blinking.left && x < blinking.right && y >= blinking.top && y < blinking.bottom;
      const uint8_t* pixel = &frame.rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
      if (!IsColour(pixel, inside ? colour : kBackground)) return EShown::Torn;
    }
  }
  return shown;
}

// Counts the frames of each colour a reader saw (a read of the other colour
// than the last read is a new frame) and the torn reads.
struct STally {
  int first = 0;
  int second = 0;
  int torn = 0;
  EShown last = EShown::Other;
  void Add(EShown shown) {
    if (shown == EShown::Torn) ++torn;
    if (shown == last || shown == EShown::Torn || shown == EShown::Other) return;
    last = shown;
    ++(shown == EShown::First ? first : second);
  }
  bool Enough() const { return first >= kFramesOfEachColour && second >= kFramesOfEachColour; }
};

enum class EBackEnd { Headless, X11 };
void PrintTo(EBackEnd backEnd, std::ostream* out) { *out << (backEnd == EBackEnd::X11 ? "X11" : "Headless"); }

// Where the blinking quad lies.
struct SScene {
  const char* name;
  libvint::SRect blinking;
};
void PrintTo(const SScene& scene, std::ostream* out) { *out << scene.name; }
const SScene kScenes[] = {
    {"WholeWindow", {0, 0, kWidth, kHeight}},
    {"Part", {300, 200, 700, 500}},
};

// The engine on one back-end, its main window shown at the client size with
// an active stage over the client area: a background quad and a blinking
// quad over it. The test thread is the main thread; the window's render
// thread draws a frame of the other colour at every frame.
class WindowFrameReadersTest : public testing::TestWithParam<std::tuple<EBackEnd, SScene>> {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      return true;
    }();
    (void)registered;
    s_xvfb = new CXvfb();
  }
  static void TearDownTestSuite() {
    delete s_xvfb;
    s_xvfb = nullptr;
  }

  static EBackEnd BackEnd() { return std::get<0>(GetParam()); }
  static const SScene& Scene() { return std::get<1>(GetParam()); }

  void SetUp() override {
    if (BackEnd() == EBackEnd::X11) {
      if (!s_xvfb->Running()) TND_X11_UNAVAILABLE() << "no X server for the x11 back-end: " << s_xvfb->Failure();
      m_peer = XOpenDisplay(s_xvfb->Name().c_str());
      ASSERT_NE(m_peer, nullptr);
      m_x11 = platform::CX11WindowSystem::Connect(s_xvfb->Name().c_str());
      ASSERT_NE(m_x11, nullptr);
      m_system = m_x11.get();
    } else {
      m_system = &m_headless;
    }
    libvint::CBoss::Shutdown();
    platform::UseWindowSystemForTests(m_system);
    libvint::TndSetWindowApp(&m_windowApp);
    libvint::CWindow::ResetDriverBans();
    libvint::CBoss::SPartFactories factories;
    factories.createWindowsManager = [this] { return std::make_unique<libvint::CWindowsManager>(&m_app); };
    libvint::CBoss::SetPartFactories(std::move(factories));
    m_boss = libvint::CBoss::GetInstance();
    ASSERT_TRUE(m_boss->Init());
    auto* manager = dynamic_cast<libvint::CWindowsManager*>(m_boss->GetWindowsManager());
    ASSERT_NE(manager, nullptr);
    m_main = manager->GetMainWindow();
    ASSERT_TRUE(m_main->SetClientSize(kWidth, kHeight));
    m_main->Show(true);
    ShowScene(Scene().blinking);
    KeepFinishedFrames();
  }

  void TearDown() override {
    if (m_main != nullptr && m_listener) m_main->RemoveEventListener(m_listener);
    libvint::CBoss::Shutdown();
    libvint::CBoss::SetPartFactories({});
    libvint::TndSetWindowApp(nullptr);
    platform::UseWindowSystemForTests(nullptr);
    m_x11.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
  }

  void ShowScene(const libvint::SRect& blinking) {
    auto* stage = dynamic_cast<libvint::CStage*>(m_main->GetMainStage());
    std::shared_ptr<libvint::CQuad> background = libvint::CQuad::Create();
    background->SetSize(kWidth, kHeight);
    background->SetColor(kBackground);
    m_blinker = std::make_shared<CBlinkingQuad>();
    m_blinker->SetPosition(blinking.left, blinking.top);
    m_blinker->SetSize(blinking.right - blinking.left, blinking.bottom - blinking.top);
    stage->Lock();
    stage->SetViewportRect({0, 0, kWidth, kHeight});
    stage->SetSize(kWidth, kHeight);
    stage->AddChild(background);
    stage->AddChild(m_blinker);
    stage->SetActive(true);
    stage->Unlock();
  }

  // Keeps a copy of each finished frame, taken on the render thread at the
  // frame-finished event, until the test has enough of them.
  void KeepFinishedFrames() {
    m_listener = libvint::CEventListener::Create("eventRenderFrameFinished", [this](libvint::IEvent*) {
      ++m_framesFinished;
      const auto* driver = dynamic_cast<const libvint::CVideoDriverStub*>(m_main->GetVideoDriver());
      if (driver == nullptr || driver->GetDevice() == nullptr) return;
      const std::lock_guard lock(m_finishedMutex);
      if (m_finished.size() >= kFinishedFramesKept) return;
      const platform::gpu::SRgbaImage image = driver->GetDevice()->GetFinishedFrame().ReadBack();
      m_finished.push_back({image.width, image.height, image.pixels});
    });
    m_main->AddEventListener(m_listener);
  }
  std::vector<SReadFrame> FinishedFrames() {
    const std::lock_guard lock(m_finishedMutex);
    return m_finished;
  }

  // The client area as the window system shows it, read on the test thread:
  // the headless system's copy of the last presented frame, or the X server's
  // window contents.
  SReadFrame ShownFrame() {
    const platform::WindowId window = m_main->GetNativeHandle();
    if (BackEnd() == EBackEnd::Headless) {
      const auto frame = m_headless.FrameOf(window);
      if (!frame) return {};
      return {frame->width, frame->height, frame->rgba};
    }
    const unsigned long xid = m_x11->NativeWindow(window);
    // The peer's errors are not trapped: it reads only a viewable window of the size.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_peer, xid, &attributes) == 0 || attributes.map_state != IsViewable ||
        attributes.width != kWidth || attributes.height != kHeight) {
      return {};
    }
    XImage* image = XGetImage(m_peer, xid, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    SReadFrame frame{kWidth, kHeight, {}};
    frame.rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    // The server's 24-bit visual: four bytes a pixel, blue first.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int32_t y = 0; y < kHeight; ++y) {
      const auto* row = reinterpret_cast<const uint8_t*>(image->data) + static_cast<size_t>(y) * image->bytes_per_line;
      for (int32_t x = 0; x < kWidth; ++x) {
        uint8_t* out = &frame.rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
        const unsigned long pixel =
            direct ? (uint32_t{row[x * 4 + 2]} << 16) | (uint32_t{row[x * 4 + 1]} << 8) | row[x * 4]
                   : XGetPixel(image, x, y);
        out[0] = static_cast<uint8_t>((pixel & image->red_mask) >> 16);
        out[1] = static_cast<uint8_t>((pixel & image->green_mask) >> 8);
        out[2] = static_cast<uint8_t>(pixel & image->blue_mask);
        out[3] = 255;
      }
    }
    XDestroyImage(image);
    return frame;
  }

  // Passes until the window shows the frame, or the deadline.
  bool PassUntilShown(EShown wanted, std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
      Pass();
      if (Classify(ShownFrame(), Scene().blinking) == wanted) return true;
    }
    return false;
  }

  // Passes until the render thread finished frames more, or the deadline.
  void PassFrames(int64_t frames, std::chrono::steady_clock::time_point deadline) {
    const int64_t until = m_framesFinished + frames;
    while (m_framesFinished < until && std::chrono::steady_clock::now() < deadline) Pass();
  }

  // A window of the peer's, of another colour, over the main window's client
  // area for a moment.
  void CoverAndUncover() {
    const unsigned long xid = m_x11->NativeWindow(m_main->GetNativeHandle());
    int x = 0;
    int y = 0;
    Window child = 0;
    const Window root = DefaultRootWindow(m_peer);
    XTranslateCoordinates(m_peer, xid, root, 0, 0, &x, &y, &child);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x00FFFF;
    const Window cover = XCreateWindow(m_peer, root, x, y, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(m_peer, cover);
    XSync(m_peer, False);
    XDestroyWindow(m_peer, cover);
    XSync(m_peer, False);
  }

  // One main-loop pass: what the system has queued, then "next_frame".
  void Pass() {
    platform::SEvent event;
    while (m_system->TakeEvent(event)) {
      if (event.code == platform::kMsgQuit) continue;
      m_system->ExpandKeyText(event);
      m_system->Deliver(event);
    }
    m_boss->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
  }

  static CXvfb* s_xvfb;
  Display* m_peer = nullptr;
  CHeadlessWindowSystem m_headless;
  std::unique_ptr<platform::CX11WindowSystem> m_x11;
  platform::IWindowSystem* m_system = nullptr;
  nativetest::CWindowAppProbe m_windowApp;
  libvint_test::CFakeApp m_app;
  libvint::CBoss* m_boss = nullptr;
  libvint::IWindow* m_main = nullptr;
  std::shared_ptr<CBlinkingQuad> m_blinker;
  std::atomic<int64_t> m_framesFinished = 0;
  std::shared_ptr<libvint::CEventListener> m_listener;
  std::mutex m_finishedMutex;
  std::vector<SReadFrame> m_finished;
};

CXvfb* WindowFrameReadersTest::s_xvfb = nullptr;

TEST(WindowFrameClassify, TellsATornFrameFromEitherWholeOne) {
  const libvint::SRect blinking{100, 100, 300, 200};
  SReadFrame frame{kWidth, kHeight, {}};
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const bool inside = x >= 100 && x < 300 && y >= 100 && y < 200;
      const uint32_t argb = !inside ? kBackground : y < 150 ? kFirst : kSecond;
      frame.rgba.insert(frame.rgba.end(), {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                           static_cast<uint8_t>(argb), 255});
    }
  }
  EXPECT_EQ(Classify(frame, blinking), EShown::Torn) << "half of one frame over half of the next";
  EXPECT_EQ(Classify(frame, {100, 100, 300, 150}), EShown::Torn) << "the next frame's colour past the area";
  EXPECT_EQ(Classify(frame, {0, 0, 0, 0}), EShown::Torn);
}

// Readers of a window's frame off its render thread (the window system's
// copy, the X server's window) and at the frame-finished event each see
// every frame whole while the window draws a changing scene, whether the
// whole window changes or only a part of it, drawn over the last frame.
TEST_P(WindowFrameReadersTest, EveryFrameReadWhileTheWindowDrawsIsWhole) {
  const libvint::SRect& blinking = Scene().blinking;
  // A loaded machine draws and reads slowly: the reads end once they saw enough.
  const auto deadline = std::chrono::steady_clock::now() + 3 * libvint_test::kGuard;
  // The window shows nothing of its own before its first frame.
  EShown first = EShown::Other;
  while ((first == EShown::Other || first == EShown::Torn) && std::chrono::steady_clock::now() < deadline) {
    Pass();
    first = Classify(ShownFrame(), blinking);
  }
  STally shown;
  shown.Add(first);
  while (!shown.Enough() && std::chrono::steady_clock::now() < deadline) {
    Pass();
    shown.Add(Classify(ShownFrame(), blinking));
  }
  EXPECT_EQ(shown.torn, 0) << "frames torn as the window system shows them";
  EXPECT_TRUE(shown.Enough()) << shown.first << " and " << shown.second << " frames of the two colours seen";

  STally finished;
  for (const SReadFrame& frame : FinishedFrames()) finished.Add(Classify(frame, blinking));
  EXPECT_EQ(finished.torn, 0) << "frames torn as the frame-finished event reads them";
  EXPECT_GT(finished.first + finished.second, 0);
}

// A window whose frame no longer changes presents nothing more; when the
// display loses its pixels (another window covered it and went), it shows
// the same frame again.
TEST_P(WindowFrameReadersTest, AnUncoveredWindowShowsItsUnchangedFrameAgain) {
  if (BackEnd() != EBackEnd::X11) GTEST_SKIP() << "only a display loses a window's pixels";
  const auto deadline = std::chrono::steady_clock::now() + 3 * libvint_test::kGuard;
  m_blinker->Hold();
  ASSERT_TRUE(PassUntilShown(EShown::First, deadline));
  // A frame begun before the hold may still come.
  PassFrames(3, deadline);
  ASSERT_TRUE(PassUntilShown(EShown::First, deadline));
  CoverAndUncover();
  ASSERT_NE(Classify(ShownFrame(), Scene().blinking), EShown::First) << "the display lost the pixels";
  EXPECT_TRUE(PassUntilShown(EShown::First, deadline)) << "shown again";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, WindowFrameReadersTest,
                         testing::Combine(testing::Values(EBackEnd::Headless, EBackEnd::X11),
                                          testing::ValuesIn(kScenes)),
                         [](const testing::TestParamInfo<std::tuple<EBackEnd, SScene>>& info) {
                           return std::string(std::get<0>(info.param) == EBackEnd::X11 ? "X11" : "Headless") +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
