#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "platform/icon_resources.h"
#include "platform/x11_window_system.h"
#include "tests/platform/window_system_recorder.h"
#include "tests/support/xvfb.h"
#include "tools/launcher/child_launcher.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/sync.h>

namespace {

using platform::CX11WindowSystem;
using platform::WindowId;

constexpr long kMwmDecorTitle = 8;
constexpr long kMwmDecorMinimise = 32;
constexpr long kMwmFuncClose = 32;
constexpr long kIconicState = 3;
constexpr long kNormalState = 1;
constexpr long kSourceApplication = 1;

// The pixels of a drawable's rectangle as RGBA, read over `display`.
platform::gpu::SRgbaImage ImageOf(Display* display, Drawable drawable, const platform::SRect& area) {
  platform::gpu::SRgbaImage shot{area.Width(), area.Height(), {}};
  XImage* image = XGetImage(display, drawable, area.left, area.top, area.Width(), area.Height(), AllPlanes, ZPixmap);
  if (image == nullptr) return shot;
  for (int32_t y = 0; y < area.Height(); ++y) {
    for (int32_t x = 0; x < area.Width(); ++x) {
      const unsigned long value = XGetPixel(image, x, y);
      shot.pixels.insert(shot.pixels.end(), {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                                             static_cast<uint8_t>(value), 255});
    }
  }
  XDestroyImage(image);
  return shot;
}

// Pictures of a rectangle of the screen that the X server takes by itself,
// one every interval from the camera's start on: on a connection of its own,
// each copy waits in the server for its time on the SYNC extension's
// server-time counter, so that a test held back by a loaded machine still
// sees an effect that showed only for a while. After each copy the camera's
// window counts it. Made, read and ended on the test's thread over the test's
// own connection, which also lets the copies still waiting go at the end.
class CServerCamera {
 public:
  CServerCamera(Display* reader, const platform::SRect& area, int32_t count, int32_t intervalMs)
      : m_reader(reader), m_area(area) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XSyncQueryExtension(m_reader, &eventBase, &errorBase) || !XSyncInitialize(m_reader, &major, &minor)) return;
    m_display = XOpenDisplay(DisplayString(m_reader));
    if (m_display == nullptr || !XSyncInitialize(m_display, &major, &minor)) return;
    const XSyncCounter clock = ServerTimeCounter();
    XSyncValue now;
    if (clock == 0 || !XSyncQueryCounter(m_display, clock, &now)) return;
    XSyncValue zero;
    XSyncIntToValue(&zero, 0);
    m_stop = XSyncCreateCounter(m_display, zero);
    const Window root = DefaultRootWindow(m_display);
    m_window = XCreateSimpleWindow(m_display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom takenName = XInternAtom(m_display, kTaken, False);
    XGCValues values{};
    values.subwindow_mode = IncludeInferiors;
    const GC gc = XCreateGC(m_display, root, GCSubwindowMode, &values);
    const int depth = DefaultDepth(m_display, DefaultScreen(m_display));
    for (int32_t n = 0; n < count; ++n) {
      // Its time has come, or the camera is ending.
      XSyncWaitCondition due[2]{};
      XSyncValue delay;
      XSyncIntToValue(&delay, n * intervalMs);
      int overflow = 0;
      due[0].trigger.counter = clock;
      XSyncValueAdd(&due[0].trigger.wait_value, now, delay, &overflow);
      due[1].trigger.counter = m_stop;
      XSyncIntToValue(&due[1].trigger.wait_value, 1);
      for (XSyncWaitCondition& condition : due) {
        condition.trigger.value_type = XSyncAbsolute;
        condition.trigger.test_type = XSyncPositiveComparison;
        XSyncIntToValue(&condition.event_threshold, 0);
      }
      XSyncAwait(m_display, due, 2);
      const Pixmap picture = XCreatePixmap(m_display, root, area.Width(), area.Height(), depth);
      XCopyArea(m_display, root, picture, gc, area.left, area.top, area.Width(), area.Height(), 0, 0);
      m_pictures.push_back(picture);
      const long taken = n + 1;
      XChangeProperty(m_display, m_window, takenName, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&taken), 1);
    }
    XFreeGC(m_display, gc);
    XFlush(m_display);
  }
  ~CServerCamera() {
    if (m_display == nullptr) return;
    // Closing waits for every request sent: the waiting copies go now.
    if (m_stop != 0) {
      XSyncValue one;
      XSyncIntToValue(&one, 1);
      XSyncSetCounter(m_reader, m_stop, one);
      XFlush(m_reader);
    }
    XCloseDisplay(m_display);
  }
  CServerCamera(const CServerCamera&) = delete;
  CServerCamera& operator=(const CServerCamera&) = delete;

  bool Started() const { return !m_pictures.empty(); }
  // How many pictures the server has taken.
  size_t TakenCount() const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long taken = 0;
    if (XGetWindowProperty(m_reader, m_window, XInternAtom(m_reader, kTaken, False), 0, 1, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && count == 1) {
      taken = *reinterpret_cast<const long*>(data);
    }
    if (data != nullptr) XFree(data);
    return std::min(static_cast<size_t>(std::max(taken, 0L)), m_pictures.size());
  }
  // A picture taken, by its number from 0.
  platform::gpu::SRgbaImage Picture(size_t n) const {
    return ImageOf(m_reader, m_pictures.at(n), {0, 0, m_area.Width(), m_area.Height()});
  }

 private:
  static constexpr const char* kTaken = "TND_CAMERA_TAKEN";

  XSyncCounter ServerTimeCounter() {
    int count = 0;
    XSyncSystemCounter* counters = XSyncListSystemCounters(m_display, &count);
    XSyncCounter found = 0;
    for (int n = 0; n < count; ++n) {
      if (std::string(counters[n].name) == "SERVERTIME") found = counters[n].counter;
    }
    if (counters != nullptr) XSyncFreeSystemCounterList(counters);
    return found;
  }

  Display* m_reader;
  platform::SRect m_area;
  Display* m_display = nullptr;
  XSyncCounter m_stop = 0;
  Window m_window = 0;
  std::vector<Pixmap> m_pictures;
};

// Debian's openbox on a server of the test's own, started by the test and
// ended with it; the test's own connection plays the user and the pager.
class X11WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!m_xvfb.Running()) TND_X11_UNAVAILABLE() << "no X server: " << m_xvfb.Failure();
    m_peer = XOpenDisplay(m_xvfb.Name().c_str());
    ASSERT_NE(m_peer, nullptr);
    // Substructure events bring the activation requests sent to the root.
    XSelectInput(m_peer, DefaultRootWindow(m_peer), PropertyChangeMask | SubstructureNotifyMask);
    if (!StartOpenbox()) TND_X11_UNAVAILABLE() << "openbox is not installed";
    // The window manager is ready once it manages a window of the peer's.
    const Window probe = XCreateSimpleWindow(m_peer, DefaultRootWindow(m_peer), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(m_peer, probe);
    ASSERT_TRUE(WaitFor([&] { return !Longs(probe, "WM_STATE").empty(); })) << "openbox never took the screen";
    XDestroyWindow(m_peer, probe);
    m_system = CX11WindowSystem::Connect(m_xvfb.Name().c_str());
    ASSERT_NE(m_system, nullptr);
    m_recorder = std::make_unique<CWindowSystemRecorder>(*m_system);
  }

  void TearDown() override {
    m_recorder.reset();
    m_system.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
    if (m_openbox > 0) CChildLauncher::Stop(m_openbox, SIGTERM);
  }

  bool StartOpenbox() {
    SChildProgram program;
    program.arguments = {"openbox", "--sm-disable"};
    program.environment = {"DISPLAY=" + m_xvfb.Name(), "HOME=/nonexistent"};
    m_openbox = CChildLauncher::Start(program);
    return m_openbox > 0 && waitpid(m_openbox, nullptr, WNOHANG) == 0;
  }

  // Pumps the system (unless told not to, for a system that lags behind the
  // server) and reads the peer's events until the condition holds; false
  // after the guard time. Each pass waits on the peer's socket.
  bool WaitFor(const std::function<bool()>& condition, bool pump = true) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (m_recorder != nullptr && pump) m_recorder->Pump();
      while (XPending(m_peer) > 0) {
        XEvent event;
        XNextEvent(m_peer, &event);
        NoteActivationRequest(event);
      }
      pollfd peer{ConnectionNumber(m_peer), POLLIN, 0};
      poll(&peer, 1, 20);
    }
    return true;
  }

  // The windows an application asked the window manager to activate. The
  // window manager got each request before the peer did, so it handles it
  // before anything the peer sends afterwards.
  void NoteActivationRequest(const XEvent& event) {
    if (event.type != ClientMessage || event.xclient.data.l[0] != kSourceApplication) return;
    if (event.xclient.message_type != XInternAtom(m_peer, "_NET_ACTIVE_WINDOW", False)) return;
    m_activationRequests.push_back(event.xclient.window);
  }
  bool ActivationRequested(unsigned long xid) const {
    return std::find(m_activationRequests.begin(), m_activationRequests.end(), xid) != m_activationRequests.end();
  }

  // A property of format 32 as longs; empty when absent.
  std::vector<long> Longs(unsigned long xid, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(m_peer, xid, XInternAtom(m_peer, name, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
      const auto* longs = reinterpret_cast<const long*>(data);
      values.assign(longs, longs + count);
    }
    if (data != nullptr) XFree(data);
    return values;
  }
  bool HasState(unsigned long xid, const char* state) {
    const long atom = static_cast<long>(XInternAtom(m_peer, state, False));
    for (const long value : Longs(xid, "_NET_WM_STATE")) {
      if (value == atom) return true;
    }
    return false;
  }
  // A client message to the root, as a pager or the user's clicks on the
  // frame make the window manager act.
  void AskWindowManager(unsigned long xid, const char* type, long first, long second = 0, long third = 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = XInternAtom(m_peer, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    event.xclient.data.l[2] = third;
    event.xclient.data.l[3] = 2;
    XSendEvent(m_peer, DefaultRootWindow(m_peer), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(m_peer);
  }
  // Openbox has handled every event the server gave it before now, and what it
  // drew for them is on the screen: it answers, in the order of its events,
  // the request of a window of the peer's that it does not manage for the
  // frame it would draw.
  bool WindowManagerCaughtUp() {
    const Window probe = XCreateSimpleWindow(m_peer, DefaultRootWindow(m_peer), 0, 0, 10, 10, 0, 0, 0);
    AskWindowManager(probe, "_NET_REQUEST_FRAME_EXTENTS", 0);
    const bool answered = WaitFor([&] { return !Longs(probe, "_NET_FRAME_EXTENTS").empty(); });
    XDestroyWindow(m_peer, probe);
    return answered;
  }
  WindowId OpenShown(const char* title, uint32_t style = platform::kStyleOverlappedWindow) {
    const WindowId window =
        m_system->Open({.titleUtf8 = title, .x = 40, .y = 40, .outerWidth = 400, .outerHeight = 300, .style = style});
    m_system->SetVisible(window, true);
    const unsigned long xid = m_system->NativeWindow(window);
    // Managed: framed, shown and told the actions it allows; and the request
    // to activate it, made once it is mapped, is with the window manager, so
    // that it cannot undo what the test asks for next.
    EXPECT_TRUE(WaitFor([&] {
      XWindowAttributes attributes{};
      XGetWindowAttributes(m_peer, xid, &attributes);
      return attributes.map_state == IsViewable && !Longs(xid, "_NET_FRAME_EXTENTS").empty() &&
             !Longs(xid, "_NET_WM_ALLOWED_ACTIONS").empty() && ActivationRequested(xid);
    })) << title
        << " was never managed";
    return window;
  }
  std::optional<platform::SWindowFacts> Facts(WindowId window) { return m_system->Facts(window); }
  // The screen's pixels in the rectangle, as the peer reads them from the root.
  platform::gpu::SRgbaImage Screenshot(const platform::SRect& area) {
    return ImageOf(m_peer, DefaultRootWindow(m_peer), area);
  }
  static constexpr std::array<uint8_t, 3> kBlack{0, 0, 0};

  CXvfb m_xvfb{std::vector<std::string>{}};
  Display* m_peer = nullptr;
  pid_t m_openbox = 0;
  std::unique_ptr<CX11WindowSystem> m_system;
  std::unique_ptr<CWindowSystemRecorder> m_recorder;
  std::vector<unsigned long> m_activationRequests;
};

TEST_F(X11WindowManagerTest, TheWindowNamesItsProgramAndItsDecorationsFollowTheStyle) {
  const WindowId table = OpenShown("Table");
  const WindowId bare = OpenShown("Bare", platform::kStylePopup);
  const unsigned long xid = m_system->NativeWindow(table);
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(m_peer, xid, &hint), 0);
  EXPECT_STREQ(hint.res_name, program_invocation_short_name);
  EXPECT_EQ(std::string(hint.res_class).size(), std::string(hint.res_name).size());
  XFree(hint.res_name);
  XFree(hint.res_class);

  const std::vector<long> framed = Longs(xid, "_MOTIF_WM_HINTS");
  ASSERT_EQ(framed.size(), 5u);
  EXPECT_NE(framed[2] & kMwmDecorTitle, 0) << "the overlapped style has a caption";
  EXPECT_NE(framed[2] & kMwmDecorMinimise, 0);
  EXPECT_NE(framed[1] & kMwmFuncClose, 0);
  const std::vector<long> popup = Longs(m_system->NativeWindow(bare), "_MOTIF_WM_HINTS");
  ASSERT_EQ(popup.size(), 5u);
  EXPECT_EQ(popup[2], 0) << "a popup has no decorations";

  m_system->SetStyle(table, platform::kStylePopup);
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<long> hints = Longs(xid, "_MOTIF_WM_HINTS");
    return hints.size() == 5 && hints[2] == 0;
  })) << "a style change reaches the window manager";
}

TEST_F(X11WindowManagerTest, TheWindowShowsTheIconResourceOfItsSpec) {
  // Red, green / blue, half-transparent white.
  platform::SIconImage icon{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}};
  EXPECT_FALSE(platform::RegisterIconResource(102, {3, 2, icon.rgba})) << "pixels short of the size";
  ASSERT_TRUE(platform::RegisterIconResource(102, icon));
  const WindowId withIcon =
      m_system->Open({.titleUtf8 = "Lobby", .outerWidth = 200, .outerHeight = 100, .iconId = 102});
  const WindowId without = m_system->Open({.titleUtf8 = "Other", .outerWidth = 200, .outerHeight = 100, .iconId = 7});
  platform::RemoveIconResources();

  // The server keeps 32 bits of each; Xlib hands them back sign-extended.
  std::vector<uint32_t> stored;
  for (const long value : Longs(m_system->NativeWindow(withIcon), "_NET_WM_ICON")) {
    stored.push_back(static_cast<uint32_t>(value));
  }
  EXPECT_EQ(stored, (std::vector<uint32_t>{2, 2, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF}));
  EXPECT_TRUE(Longs(m_system->NativeWindow(without), "_NET_WM_ICON").empty()) << "no picture for an unknown id";
}

TEST_F(X11WindowManagerTest, TheOuterRectangleIsTheClientAreaWithTheWindowManagersFrame) {
  const WindowId window = OpenShown("Framed");
  const unsigned long xid = m_system->NativeWindow(window);
  // The client area as the server has it, and the frame around it.
  const auto clientOnServer = [&] {
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(m_peer, xid, DefaultRootWindow(m_peer), 0, 0, &x, &y, &child);
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_peer, xid, &attributes);
    return platform::SRect{x, y, x + attributes.width, y + attributes.height};
  };
  const std::vector<long> frame = Longs(xid, "_NET_FRAME_EXTENTS");
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_GT(frame[2], 0) << "openbox draws a title bar";
  const auto framed = [&](const platform::SRect& client) {
    return platform::SRect{client.left - static_cast<int32_t>(frame[0]), client.top - static_cast<int32_t>(frame[2]),
                           client.right + static_cast<int32_t>(frame[1]),
                           client.bottom + static_cast<int32_t>(frame[3])};
  };
  // The window takes the outer rectangle it was opened with, in the window
  // manager's real frame, once the window manager has placed it again.
  EXPECT_TRUE(WaitFor([&] {
    const auto facts = Facts(window);
    return facts && facts->outer == framed(clientOnServer()) && facts->client == clientOnServer() &&
           facts->outer == platform::SRect{40, 40, 440, 340};
  })) << "the outer size counts the window manager's frame";

  // On the screen the frame's title bar lies above the black client area.
  const platform::SRect client = clientOnServer();
  const platform::SRect outer = framed(client);
  const platform::gpu::SRgbaImage shot = Screenshot(outer);
  ASSERT_TRUE(platform::gpu::WritePngFile(
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "framed_window.png").string(),
      shot));
  const auto pixel = [&](int32_t x, int32_t y) {
    const size_t at = (static_cast<size_t>(y - outer.top) * static_cast<size_t>(shot.width) + (x - outer.left)) * 4;
    return std::array<uint8_t, 3>{shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]};
  };
  int32_t titlePixels = 0;
  for (int32_t x = client.left; x < client.right; ++x) titlePixels += pixel(x, outer.top + frame[2] / 2) != kBlack;
  EXPECT_GT(titlePixels, client.Width() / 2) << "the title bar is drawn in the frame's top extent";
  for (int32_t x = client.left; x < client.right; x += 7) {
    EXPECT_EQ(pixel(x, (client.top + client.bottom) / 2), kBlack) << "inside the client area at x " << x;
  }

  ASSERT_TRUE(m_system->Place(window, platform::SPoint{100, 120}, std::nullopt));
  EXPECT_TRUE(WaitFor([&] {
    const platform::SRect client = clientOnServer();
    return client.left == 100 + frame[0] && client.top == 120 + frame[2];
  })) << "a new outer position puts the frame there, the client area inside it";
}

// A window of a fixed aspect takes the client sizes the program asks for,
// of that shape or another, while openbox holds a drag on its frame to the
// shapes between the aspect and the size last asked for.
TEST_F(X11WindowManagerTest, AWindowOfAFixedAspectTakesTheSizeAskedForUnderTheWindowManager) {
  const WindowId window = OpenShown("Shaped");
  const unsigned long xid = m_system->NativeWindow(window);
  platform::SSizeLimits limits;
  limits.aspect = {16, 9};
  ASSERT_TRUE(m_system->SetSizeLimits(window, limits));
  const auto serverSize = [&] {
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_peer, xid, &attributes);
    return platform::SSize{attributes.width, attributes.height};
  };
  const auto aspectHint = [&] {
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(m_peer, xid, &hints, &supplied) == 0 || (hints.flags & PAspect) == 0) return std::string();
    return std::to_string(hints.min_aspect.x) + ":" + std::to_string(hints.min_aspect.y) + "-" +
           std::to_string(hints.max_aspect.x) + ":" + std::to_string(hints.max_aspect.y);
  };
  struct SCase {
    platform::SSize client;
    const char* hint;
  };
  const SCase cases[] = {
      {{640, 400}, "640:400-16:9"},  // narrower than the aspect
      {{640, 360}, "16:9-640:360"},  // the aspect itself
      {{720, 360}, "16:9-720:360"},  // wider
  };
  for (const SCase& c : cases) {
    // The outer size around the client area in the window manager's frame.
    const auto facts = Facts(window);
    ASSERT_TRUE(facts);
    const platform::SSize outer{c.client.width + facts->outer.Width() - facts->client.Width(),
                                c.client.height + facts->outer.Height() - facts->client.Height()};
    ASSERT_TRUE(m_system->Place(window, std::nullopt, outer));
    EXPECT_TRUE(WaitFor([&] {
      const platform::SSize size = serverSize();
      return size.width == c.client.width && size.height == c.client.height && aspectHint() == c.hint;
    })) << c.client.width
        << "x" << c.client.height << ": the server has " << serverSize().width << "x" << serverSize().height
        << ", the hint " << aspectHint();
  }
  // A resize the window manager is asked for by another client, as by a
  // drag, keeps to the hint: 720x600 is narrower than 16:9.
  XResizeWindow(m_peer, xid, 720, 600);
  XFlush(m_peer);
  EXPECT_TRUE(WaitFor([&] { return serverSize().width == 720 && serverSize().height == 405; }))
      << "the server has " << serverSize().width << "x" << serverSize().height;

  // A report of the size before the one asked for, read after the request,
  // as openbox sends one when the hints change: a hint written then still
  // spans the shape asked for, or the window manager would hold the window to
  // the old one (the first case above ended at 640x398 on a loaded machine).
  ASSERT_TRUE(WaitFor([&] { return Facts(window)->client.Width() == 720 && Facts(window)->client.Height() == 405; }));
  const auto facts = Facts(window);
  const platform::SSize outer{640 + facts->outer.Width() - facts->client.Width(),
                              400 + facts->outer.Height() - facts->client.Height()};
  ASSERT_TRUE(m_system->Place(window, std::nullopt, outer));
  ASSERT_TRUE(WaitFor(
      [&] { return serverSize().width == 640 && serverSize().height == 400 && Facts(window)->client.Width() == 640; }));
  XEvent report{};
  report.xconfigure.type = ConfigureNotify;
  report.xconfigure.event = xid;
  report.xconfigure.window = xid;
  report.xconfigure.width = 720;
  report.xconfigure.height = 405;
  XSendEvent(m_peer, xid, False, StructureNotifyMask, &report);
  XFlush(m_peer);
  ASSERT_TRUE(WaitFor([&] { return Facts(window)->client.Width() == 720; })) << "the system read the report";
  limits.aspect = {2, 1};
  ASSERT_TRUE(m_system->SetSizeLimits(window, limits));
  ASSERT_TRUE(WaitFor([&] { return aspectHint().find("-2:1") != std::string::npos; })) << aspectHint();
  EXPECT_EQ(aspectHint(), "640:400-2:1") << "the shape asked for, not the one reported before it";
}

// A window opened at no place of its own stays where the window manager put
// it, although the system reads the window manager's frame and place only
// after the window was placed, as a loaded main thread does, and although a
// size may be asked for meanwhile.
TEST_F(X11WindowManagerTest, AWindowOpenedAtNoPlaceKeepsTheWindowManagersPlaceWhenItsEventsAreReadLate) {
  struct SCase {
    const char* name;
    std::optional<platform::SSize> resizedTo;
  };
  for (const SCase& c : {SCase{"read late", std::nullopt}, SCase{"resized first", platform::SSize{500, 350}}}) {
    const WindowId window = m_system->Open({.titleUtf8 = c.name, .outerWidth = 400, .outerHeight = 300});
    m_system->SetVisible(window, true);
    const unsigned long xid = m_system->NativeWindow(window);
    const auto clientOnServer = [&] {
      int x = 0;
      int y = 0;
      Window child = 0;
      XTranslateCoordinates(m_peer, xid, DefaultRootWindow(m_peer), 0, 0, &x, &y, &child);
      XWindowAttributes attributes{};
      XGetWindowAttributes(m_peer, xid, &attributes);
      return platform::SRect{x, y, x + attributes.width, y + attributes.height};
    };
    // Placed and framed on the server while the system has read none of it.
    ASSERT_TRUE(WaitFor(
        [&] {
          XWindowAttributes attributes{};
          XGetWindowAttributes(m_peer, xid, &attributes);
          return attributes.map_state == IsViewable && !Longs(xid, "WM_STATE").empty() &&
                 !Longs(xid, "_NET_FRAME_EXTENTS").empty();
        },
        false))
        << c.name;
    const platform::SRect placed = clientOnServer();
    const std::vector<long> frame = Longs(xid, "_NET_FRAME_EXTENTS");
    ASSERT_EQ(frame.size(), 4u);
    if (c.resizedTo) {
      ASSERT_TRUE(m_system->Place(window, std::nullopt, c.resizedTo));
    }

    // The record follows the server, and the server keeps the window manager's place.
    EXPECT_TRUE(WaitFor([&] {
      const auto facts = Facts(window);
      const platform::SRect client = clientOnServer();
      return facts && facts->client == client && (!c.resizedTo || facts->outer.Width() == c.resizedTo->width);
    })) << c.name;
    const platform::SRect client = clientOnServer();
    EXPECT_EQ(client.left, placed.left) << c.name;
    EXPECT_EQ(client.top, placed.top) << c.name;
    if (c.resizedTo) {
      EXPECT_EQ(client.Width() + frame[0] + frame[1], c.resizedTo->width) << c.name;
      EXPECT_EQ(client.Height() + frame[2] + frame[3], c.resizedTo->height) << c.name;
    }
    m_system->Close(window);
    m_recorder->Pump();
  }
}

TEST_F(X11WindowManagerTest, ActivationGoesThroughTheWindowManager) {
  const WindowId first = OpenShown("First");
  const WindowId second = OpenShown("Second");
  const unsigned long firstXid = m_system->NativeWindow(first);
  const unsigned long secondXid = m_system->NativeWindow(second);
  const unsigned long root = DefaultRootWindow(m_peer);
  ASSERT_TRUE(WaitFor([&] { return Longs(root, "_NET_ACTIVE_WINDOW") == std::vector<long>{long(secondXid)}; }));

  m_system->Raise(first, true);
  EXPECT_TRUE(WaitFor([&] { return Longs(root, "_NET_ACTIVE_WINDOW") == std::vector<long>{long(firstXid)}; }))
      << "the window manager made the first window active";
}

TEST_F(X11WindowManagerTest, MinimisedAndMaximisedStatesAreReadAndLeftByRestore) {
  const WindowId window = OpenShown("Lobby");
  const unsigned long xid = m_system->NativeWindow(window);
  ASSERT_EQ(Longs(xid, "WM_STATE").at(0), kNormalState);
  ASSERT_TRUE(WaitFor([&] {
    return Longs(DefaultRootWindow(m_peer), "_NET_ACTIVE_WINDOW") == std::vector<long>{long(xid)} &&
           Facts(window)->focused;
  }));

  AskWindowManager(xid, "WM_CHANGE_STATE", kIconicState);
  ASSERT_TRUE(WaitFor([&] { return Facts(window)->minimised && Longs(xid, "WM_STATE").at(0) == kIconicState; }))
      << "the user minimised it";
  ASSERT_TRUE(m_system->Restore(window));
  ASSERT_TRUE(WaitFor([&] { return !Facts(window)->minimised && Longs(xid, "WM_STATE").at(0) == kNormalState; }));

  AskWindowManager(xid, "_NET_WM_STATE", 1, static_cast<long>(XInternAtom(m_peer, "_NET_WM_STATE_MAXIMIZED_VERT", 0)),
                   static_cast<long>(XInternAtom(m_peer, "_NET_WM_STATE_MAXIMIZED_HORZ", 0)));
  ASSERT_TRUE(WaitFor([&] { return Facts(window)->maximised; })) << "the user maximised it";
  ASSERT_TRUE(m_system->Restore(window));
  ASSERT_TRUE(WaitFor([&] { return !Facts(window)->maximised; }));
  EXPECT_FALSE(HasState(xid, "_NET_WM_STATE_MAXIMIZED_VERT"));
  EXPECT_FALSE(HasState(xid, "_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// What the states look like on the screen, read from the root as a user sees
// it: the title bar of the active window against an inactive one, attention
// flashing an inactive title bar, a minimised window gone from its place and
// a maximised one over the work area.
TEST_F(X11WindowManagerTest, ActivationAttentionMinimiseAndMaximiseShowOnTheScreen) {
  const WindowId lobby = OpenShown("Lobby");
  const unsigned long lobbyXid = m_system->NativeWindow(lobby);
  const unsigned long root = DefaultRootWindow(m_peer);
  const auto active = [&](unsigned long xid) {
    return Longs(root, "_NET_ACTIVE_WINDOW") == std::vector<long>{static_cast<long>(xid)};
  };
  // Openbox names the active window before it draws the frame as active.
  ASSERT_TRUE(WaitFor([&] { return active(lobbyXid); }));
  ASSERT_TRUE(WindowManagerCaughtUp());
  const std::vector<long> frame = Longs(lobbyXid, "_NET_FRAME_EXTENTS");
  ASSERT_EQ(frame.size(), 4u);
  const auto clientOnServer = [&](unsigned long xid) {
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(m_peer, xid, root, 0, 0, &x, &y, &child);
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_peer, xid, &attributes);
    return platform::SRect{x, y, x + attributes.width, y + attributes.height};
  };
  const platform::SRect client = clientOnServer(lobbyXid);
  // The middle of the title bar, clear of the buttons at its ends.
  const platform::SRect title{client.left + client.Width() / 3, client.top - static_cast<int32_t>(frame[2]) / 2,
                              client.right - client.Width() / 3, client.top - static_cast<int32_t>(frame[2]) / 2 + 1};
  const platform::gpu::SRgbaImage activeTitle = Screenshot(title);

  const WindowId table = OpenShown("Table");
  const unsigned long tableXid = m_system->NativeWindow(table);
  ASSERT_TRUE(m_system->Place(table, platform::SPoint{600, 40}, std::nullopt));
  ASSERT_TRUE(WaitFor([&] { return active(tableXid) && clientOnServer(tableXid).left >= 600; }));
  ASSERT_TRUE(WindowManagerCaughtUp());
  const platform::gpu::SRgbaImage inactiveTitle = Screenshot(title);
  EXPECT_NE(activeTitle.pixels, inactiveTitle.pixels) << "the active window's title bar looks apart";
  {
    // Nothing changes the title bar here: the server's picture of it is the peer's.
    const CServerCamera still(m_peer, title, 1, 0);
    ASSERT_TRUE(WaitFor([&] { return still.TakenCount() == 1; }));
    ASSERT_EQ(still.Picture(0).pixels, inactiveTitle.pixels) << "the server's pictures show the screen";
  }
  {
    // Openbox lights the title bar for 600 ms at a time, for five seconds of
    // its own clock from the request on: the server takes the pictures, from
    // before the request, so that a test held back by a loaded machine still
    // sees the flash.
    const CServerCamera camera(m_peer, title, 200, 50);
    ASSERT_TRUE(camera.Started()) << "the server has no SYNC extension";
    ASSERT_TRUE(m_system->Attention(lobby, true));
    ASSERT_TRUE(WaitFor([&] { return HasState(lobbyXid, "_NET_WM_STATE_DEMANDS_ATTENTION"); }));
    size_t looked = 0;
    EXPECT_TRUE(WaitFor([&] {
      for (const size_t taken = camera.TakenCount(); looked < taken; ++looked) {
        if (camera.Picture(looked).pixels != inactiveTitle.pixels) return true;
      }
      return false;
    })) << "the inactive window asking for attention flashes its title bar";
  }
  ASSERT_TRUE(m_system->Attention(lobby, false));
  ASSERT_TRUE(WaitFor([&] { return !HasState(lobbyXid, "_NET_WM_STATE_DEMANDS_ATTENTION"); }));
  EXPECT_TRUE(WaitFor([&] { return Screenshot(title).pixels == inactiveTitle.pixels; })) << "and stops";

  // The share of black pixels in a rectangle of the screen: the windows'
  // client areas are black, the desktop behind them is not.
  XSetWindowBackground(m_peer, root, 0x336699);
  XClearWindow(m_peer, root);
  XSync(m_peer, False);
  const auto blackShare = [&](const platform::SRect& area) {
    const platform::gpu::SRgbaImage shot = Screenshot(area);
    size_t black = 0;
    for (size_t at = 0; at + 3 < shot.pixels.size(); at += 4) {
      black += shot.pixels[at] == 0 && shot.pixels[at + 1] == 0 && shot.pixels[at + 2] == 0;
    }
    return static_cast<double>(black) / static_cast<double>(area.Width() * area.Height());
  };
  const platform::SRect inside{client.left + 20, client.top + 20, client.right - 20, client.bottom - 20};
  ASSERT_GT(blackShare(inside), 0.99);
  AskWindowManager(lobbyXid, "WM_CHANGE_STATE", kIconicState);
  ASSERT_TRUE(WaitFor([&] { return Facts(lobby)->minimised; }));
  EXPECT_TRUE(WaitFor([&] { return blackShare(inside) < 0.9; })) << "the minimised window left its place";
  ASSERT_TRUE(m_system->Restore(lobby));
  EXPECT_TRUE(WaitFor([&] { return !Facts(lobby)->minimised && blackShare(inside) > 0.99; })) << "back in place";

  const int screenWidth = DisplayWidth(m_peer, DefaultScreen(m_peer));
  const int screenHeight = DisplayHeight(m_peer, DefaultScreen(m_peer));
  const platform::SRect corner{screenWidth - 120, screenHeight - 120, screenWidth - 20, screenHeight - 20};
  ASSERT_LT(blackShare(corner), 0.9);
  AskWindowManager(lobbyXid, "_NET_WM_STATE", 1,
                   static_cast<long>(XInternAtom(m_peer, "_NET_WM_STATE_MAXIMIZED_VERT", 0)),
                   static_cast<long>(XInternAtom(m_peer, "_NET_WM_STATE_MAXIMIZED_HORZ", 0)));
  ASSERT_TRUE(WaitFor([&] { return Facts(lobby)->maximised; }));
  EXPECT_TRUE(WaitFor([&] { return blackShare(corner) > 0.99; })) << "the maximised window reaches the corner";
  ASSERT_TRUE(platform::gpu::WritePngFile(
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "maximised_window.png").string(),
      Screenshot({0, 0, screenWidth, screenHeight})));
  ASSERT_TRUE(m_system->Restore(lobby));
  EXPECT_TRUE(WaitFor([&] { return !Facts(lobby)->maximised && blackShare(corner) < 0.9; }));
}

// Focus moved by the window manager, away from the application and between
// its windows: the record follows the server's, so an activation later is
// asked for again instead of being taken as done.
TEST_F(X11WindowManagerTest, TheFocusRecordFollowsTheWindowManager) {
  const WindowId lobby = OpenShown("Lobby");
  const WindowId table = OpenShown("Table");
  const unsigned long lobbyXid = m_system->NativeWindow(lobby);
  const unsigned long tableXid = m_system->NativeWindow(table);
  const unsigned long root = DefaultRootWindow(m_peer);
  const auto active = [&](unsigned long xid) {
    return Longs(root, "_NET_ACTIVE_WINDOW") == std::vector<long>{static_cast<long>(xid)};
  };
  ASSERT_TRUE(WaitFor([&] { return active(tableXid) && Facts(table)->focused; }));

  m_recorder->Clear();
  AskWindowManager(lobbyXid, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
  ASSERT_TRUE(WaitFor([&] { return active(lobbyXid) && Facts(lobby)->focused && !Facts(table)->focused; }))
      << "the pager activated the other window of ours";
  for (const auto& entry : m_recorder->Entries(platform::kMsgActivateApp)) {
    EXPECT_NE(entry.event.wparam, 0u) << "the application stayed active between its windows";
  }

  // The window manager may focus the new window as it maps it, before it is
  // asked to: the record is cleared first so either road is seen.
  m_recorder->Clear();
  const Window other = XCreateSimpleWindow(m_peer, root, 500, 40, 200, 100, 0, 0, 0);
  XMapWindow(m_peer, other);
  ASSERT_TRUE(WaitFor([&] { return !Longs(other, "WM_STATE").empty(); }));
  AskWindowManager(other, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
  ASSERT_TRUE(WaitFor([&] { return active(other) && !Facts(lobby)->focused && !Facts(table)->focused; }))
      << "another program's window took the focus";
  EXPECT_FALSE(m_recorder->Entries(platform::kMsgKillFocus).empty());
  const auto deactivated = m_recorder->Entries(platform::kMsgActivateApp);
  ASSERT_FALSE(deactivated.empty());
  EXPECT_EQ(deactivated.back().event.wparam, 0u);

  ASSERT_TRUE(m_system->Raise(lobby, true));
  EXPECT_TRUE(WaitFor([&] { return active(lobbyXid) && Facts(lobby)->focused; }))
      << "activating the window it had before asks again";

  AskWindowManager(lobbyXid, "WM_CHANGE_STATE", kIconicState);
  ASSERT_TRUE(WaitFor([&] { return Facts(lobby)->minimised && !Facts(lobby)->focused; }))
      << "a minimised window has no focus";
  ASSERT_TRUE(m_system->Restore(lobby));
  EXPECT_TRUE(WaitFor([&] { return !Facts(lobby)->minimised && active(lobbyXid) && Facts(lobby)->focused; }));
  XDestroyWindow(m_peer, other);
}

// Two monitors set on the server through RandR, as a second screen plugged
// in gives them, and a bottom panel that reserves 40 pixels: openbox
// publishes the work area, and each display keeps its part of it.
TEST_F(X11WindowManagerTest, TwoMonitorsAreReportedWithTheirWorkAreas) {
  const Window root = DefaultRootWindow(m_peer);
  const int width = DisplayWidth(m_peer, DefaultScreen(m_peer));
  const int height = DisplayHeight(m_peer, DefaultScreen(m_peer));
  int major = 0;
  int minor = 0;
  if (!XRRQueryVersion(m_peer, &major, &minor) || major * 100 + minor < 105) GTEST_SKIP() << "no RandR 1.5";
  const int half = width / 2;
  const struct {
    const char* name;
    int x;
    int width;
    bool primary;
  } monitors[] = {{"LEFT", 0, half, true}, {"RIGHT", half, width - half, false}};
  // The left monitor takes the server's one output, which ends its own
  // automatic monitor; the right one has none, as a virtual monitor.
  XRRScreenResources* resources = XRRGetScreenResources(m_peer, root);
  ASSERT_NE(resources, nullptr);
  ASSERT_GE(resources->noutput, 1);
  RROutput output = resources->outputs[0];
  XRRFreeScreenResources(resources);
  for (const auto& monitor : monitors) {
    XRRMonitorInfo info{};
    info.name = XInternAtom(m_peer, monitor.name, False);
    if (monitor.primary) {
      info.noutput = 1;
      info.outputs = &output;
    }
    info.primary = monitor.primary;
    info.x = monitor.x;
    info.width = monitor.width;
    info.height = height;
    info.mwidth = monitor.width / 4;
    info.mheight = height / 4;
    XRRSetMonitor(m_peer, root, &info);
  }
  const Window panel = XCreateSimpleWindow(m_peer, root, 0, height - 40, width, 40, 0, 0, 0);
  const Atom dock = XInternAtom(m_peer, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(m_peer, panel, XInternAtom(m_peer, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dock), 1);
  const long strut[12] = {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, width - 1};
  XChangeProperty(m_peer, panel, XInternAtom(m_peer, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 12);
  XMapWindow(m_peer, panel);
  XFlush(m_peer);
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<long> area = Longs(root, "_NET_WORKAREA");
    return area.size() >= 4 && area[3] == height - 40;
  })) << "openbox reserved the panel's rows";

  const std::vector<platform::SDisplay> displays = m_system->Displays();
  ASSERT_EQ(displays.size(), 2u);
  EXPECT_EQ(displays[0].bounds, (platform::SRect{0, 0, half, height}));
  EXPECT_EQ(displays[0].workArea, (platform::SRect{0, 0, half, height - 40}));
  EXPECT_TRUE(displays[0].primary);
  EXPECT_EQ(displays[1].bounds, (platform::SRect{half, 0, width, height}));
  EXPECT_EQ(displays[1].workArea, (platform::SRect{half, 0, width, height - 40}));
  EXPECT_FALSE(displays[1].primary);
  const auto right = m_system->NearestDisplay({half + 10, 10, half + 200, 100});
  ASSERT_TRUE(right.has_value());
  EXPECT_EQ(right->bounds.left, half) << "a window on the right monitor is on that display";
  XDestroyWindow(m_peer, panel);
}

}  // namespace
