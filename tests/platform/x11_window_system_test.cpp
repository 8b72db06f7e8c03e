#include "platform/x11_window_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "platform/headless_window_system.h"
#include "tests/platform/window_system_recorder.h"
#include "tests/support/ace_on_q.h"
#include "tests/support/xvfb.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using platform::CHeadlessWindowSystem;
using platform::CX11WindowSystem;
using platform::SEvent;
using platform::SPoint;
using platform::WindowId;
using EButton = CHeadlessWindowSystem::EButton;
using SKeyStroke = CHeadlessWindowSystem::SKeyStroke;
using Posted = std::vector<SEvent>;

// Outer rectangle at (100, 100) of the overlapped style: an 800 × 600 client
// area at (108, 131).
const platform::SWindowSpec kSpec{
    .titleUtf8 = "Tisch \xE2\x99\xA0 1", .x = 100, .y = 100, .outerWidth = 816, .outerHeight = 639};
constexpr SPoint kClientOrigin{108, 131};
bool IsInput(uint32_t code) {
  return (code >= 256 && code <= 262) || (code >= 512 && code <= 526) || code == platform::kMsgMouseLeave;
}

Posted InputEventsOf(const Posted& events) {
  Posted input;
  for (const SEvent& event : events) {
    if (IsInput(event.code)) input.push_back(event);
  }
  return input;
}

std::string Describe(const SEvent& event) {
  std::string text;
  for (char16_t unit : event.text) text += std::to_string(static_cast<unsigned>(unit)) + " ";
  return std::to_string(event.code) + " w=" + std::to_string(event.wparam) + " l=" + std::to_string(event.lparam) +
         " text=[" + text + "]";
}

class X11WindowSystemTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_xvfb = new CXvfb(); }
  static void TearDownTestSuite() {
    delete s_xvfb;
    s_xvfb = nullptr;
  }

  void SetUp() override {
    if (!s_xvfb->Running()) TND_X11_UNAVAILABLE() << "no X server for the x11 back-end: " << s_xvfb->Failure();
    m_peer = XOpenDisplay(s_xvfb->Name().c_str());
    ASSERT_NE(m_peer, nullptr);
    m_system = CX11WindowSystem::Connect(s_xvfb->Name().c_str());
    ASSERT_NE(m_system, nullptr);
    m_recorder = std::make_unique<CWindowSystemRecorder>(*m_system);
  }

  void TearDown() override {
    m_recorder.reset();
    m_system.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
  }

  // Pumps until `done` holds for the posted events, or gives up after a
  // while: the server delivers asynchronously, so the test polls the queue.
  Posted PumpUntil(const std::function<bool(const Posted&)>& done) {
    XSync(m_peer, False);
    Posted posted;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done(posted) && std::chrono::steady_clock::now() < deadline) {
      for (SEvent& event : m_recorder->Pump()) posted.push_back(std::move(event));
      std::this_thread::yield();
    }
    return posted;
  }

  // What the server has delivered by the time a round trip of the system's
  // own connection is answered.
  Posted Settle() {
    XSync(m_peer, False);
    m_system->PointerPosition();
    return m_recorder->Pump();
  }

  WindowId OpenShown(const platform::SWindowSpec& spec) {
    const WindowId window = m_system->Open(spec);
    m_system->SetVisible(window, true);
    Settle();
    return window;
  }

  std::optional<std::string> Property(unsigned long xid, const char* name) {
    const Atom atom = XInternAtom(m_peer, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_peer, xid, atom, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
            Success ||
        data == nullptr) {
      return std::nullopt;
    }
    std::string value(reinterpret_cast<char*>(data), count);
    XFree(data);
    return value;
  }

  static CXvfb* s_xvfb;
  Display* m_peer = nullptr;
  std::unique_ptr<CX11WindowSystem> m_system;
  std::unique_ptr<CWindowSystemRecorder> m_recorder;
};

CXvfb* X11WindowSystemTest::s_xvfb = nullptr;

TEST_F(X11WindowSystemTest, OpensTheRequestedClientAreaWithItsUtf8Title) {
  const WindowId window = OpenShown(kSpec);
  const unsigned long xid = m_system->NativeWindow(window);
  ASSERT_NE(xid, 0u);

  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  ASSERT_TRUE(XGetGeometry(m_peer, xid, &root, &x, &y, &width, &height, &border, &depth));
  EXPECT_EQ(width, 800u);
  EXPECT_EQ(height, 600u);
  Window child = 0;
  XTranslateCoordinates(m_peer, xid, root, 0, 0, &x, &y, &child);
  EXPECT_EQ(x, kClientOrigin.x);
  EXPECT_EQ(y, kClientOrigin.y);
  EXPECT_EQ(Property(xid, "_NET_WM_NAME"), kSpec.titleUtf8);

  const auto facts = m_system->Facts(window);
  ASSERT_TRUE(facts.has_value());
  EXPECT_EQ(facts->outer, (platform::SRect{100, 100, 916, 739}));
  EXPECT_EQ(facts->client, (platform::SRect{108, 131, 908, 731}));
  EXPECT_TRUE(facts->visible);
  EXPECT_TRUE(facts->focused);

  ASSERT_TRUE(m_system->SetTitle(window, "Lobby"));
  Settle();
  EXPECT_EQ(Property(xid, "_NET_WM_NAME"), "Lobby");
  EXPECT_EQ(m_system->Facts(window)->titleUtf8, "Lobby");
}

TEST_F(X11WindowSystemTest, CloseFromTheWindowManagerBecomesTheCloseMessage) {
  const WindowId window = OpenShown(kSpec);
  const unsigned long xid = m_system->NativeWindow(window);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = xid;
  close.xclient.message_type = XInternAtom(m_peer, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(m_peer, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(m_peer, xid, False, NoEventMask, &close);

  const Posted posted = PumpUntil([](const Posted& events) { return !events.empty(); });
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, window);
  EXPECT_EQ(posted[0].code, platform::kMsgClose);

  m_system->DefaultHandling(posted[0]);
  EXPECT_FALSE(m_system->Facts(window).has_value());
  EXPECT_EQ(m_system->NativeWindow(window), 0u);
}

// Another client may destroy our window at any moment (a tool, a session
// that ends). The events it caused just before still come, and handling them
// reads the window back, as the program's own requests meanwhile use it: each
// fails with BadWindow, which must not end the program. The window is
// reported closed once, as a close from the window manager would be, its
// record closes as usual, and the other windows carry on.
TEST_F(X11WindowSystemTest, AWindowDestroyedByAnotherClientIsReportedClosedOnce) {
  struct SCase {
    const char* what;
    // The peer's last change to the window before it destroys it.
    std::function<void(Display*, Window)> lastChange;
  };
  const SCase cases[] = {
      {"its state, read back as it is handled",
       [](Display* peer, Window xid) {
         const Atom hidden = XInternAtom(peer, "_NET_WM_STATE_HIDDEN", False);
         XChangeProperty(peer, xid, XInternAtom(peer, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(&hidden), 1);
       }},
      {"its frame widths, read back as they are handled",
       [](Display* peer, Window xid) {
         const long widths[] = {4, 4, 20, 4};
         XChangeProperty(peer, xid, XInternAtom(peer, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(widths), 4);
       }},
      {"its place, read back as it is handled", [](Display* peer, Window xid) { XMoveWindow(peer, xid, 300, 200); }},
  };
  constexpr int32_t kWidth = 8;
  constexpr int32_t kHeight = 8;
  const std::vector<uint8_t> rgba(kWidth * kHeight * 4, 0x80);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowId doomed = OpenShown(kSpec);
    const WindowId other = OpenShown({.titleUtf8 = "other", .x = 20, .y = 20, .outerWidth = 300, .outerHeight = 200});
    const unsigned long xid = m_system->NativeWindow(doomed);
    c.lastChange(m_peer, xid);
    XDestroyWindow(m_peer, xid);
    XSync(m_peer, False);
    // The program's own requests, made before it hears of the destruction.
    EXPECT_TRUE(m_system->SetTitle(doomed, "gone"));
    EXPECT_TRUE(m_system->Place(doomed, SPoint{60, 60}, platform::SSize{400, 300}));
    EXPECT_FALSE(m_system->PresentFrame(doomed, kWidth, kHeight, rgba, std::nullopt));

    const auto isClose = [doomed](const SEvent& event) {
      return event.window == doomed && event.code == platform::kMsgClose;
    };
    Posted posted = PumpUntil([&](const Posted& events) { return std::any_of(events.begin(), events.end(), isClose); });
    EXPECT_TRUE(m_system->SetVisible(doomed, false));
    for (SEvent& event : Settle()) posted.push_back(std::move(event));
    ASSERT_EQ(std::count_if(posted.begin(), posted.end(), isClose), 1);

    const SEvent close = *std::find_if(posted.begin(), posted.end(), isClose);
    EXPECT_EQ(close.wparam, platform::kCloseWindowGone) << "a close that cannot be refused";
    m_system->DefaultHandling(close);
    EXPECT_FALSE(m_system->Facts(doomed).has_value());
    ASSERT_TRUE(m_system->SetTitle(other, "still here"));
    Settle();
    EXPECT_EQ(Property(m_system->NativeWindow(other), "_NET_WM_NAME"), "still here");
    EXPECT_TRUE(m_system->Close(other));
  }
}

TEST_F(X11WindowSystemTest, PlaceMovesTheXWindowAndReportsEachChangeOnce) {
  const WindowId window = OpenShown(kSpec);
  m_recorder->Clear();
  ASSERT_TRUE(m_system->Place(window, SPoint{200, 150}, std::nullopt));
  ASSERT_TRUE(m_system->Place(window, std::nullopt, platform::SSize{416, 339}));
  Settle();

  const auto reports = m_recorder->Entries(platform::kMsgWindowPosChanged);
  ASSERT_EQ(reports.size(), 2u) << "the server's answers to our own changes report nothing again";
  EXPECT_EQ(reports[0].position->x, 200);
  EXPECT_EQ(reports[0].position->cx, 816);
  EXPECT_EQ(reports[1].position->x, 200);
  EXPECT_EQ(reports[1].position->cx, 416);
  EXPECT_EQ(reports[1].position->cy, 339);
  EXPECT_EQ(m_system->Facts(window)->outer, (platform::SRect{200, 150, 616, 489}));

  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  ASSERT_TRUE(XGetGeometry(m_peer, m_system->NativeWindow(window), &root, &x, &y, &width, &height, &border, &depth));
  EXPECT_EQ(x, 208);
  EXPECT_EQ(y, 181);
  EXPECT_EQ(width, 400u);
  EXPECT_EQ(height, 300u);
}

TEST_F(X11WindowSystemTest, WindowManagerGetsTheSizeLimitsTheHandlerSets) {
  struct SCase {
    const char* what;
    uint32_t style;
    bool answer;
    platform::SSize least;
    platform::SSize most;
  };
  const SCase cases[] = {
      {"limits of the handler, for the client area", platform::kStyleOverlappedWindow, true, {400, 300}, {1000, 800}},
      {"system limits when the handler leaves them", platform::kStyleOverlappedWindow, false, {120, 1}, {1280, 1024}},
      {"no thick frame keeps the size",
       platform::kStyleCaption | platform::kStyleSystemMenu,
       true,
       {800, 600},
       {800, 600}},
  };
  for (const SCase& c : cases) {
    m_system->SetHandler([&](const SEvent& event) -> int64_t {
      if (event.code != platform::kMsgGetMinMaxInfo || !c.answer) return 0;
      auto* info = reinterpret_cast<platform::SMinMaxInfo*>(event.lparam);
      const platform::SRect frame = m_system->OuterForClient({}, c.style, 96);
      info->minTrackSize = {400 + frame.Width(), 300 + frame.Height()};
      info->maxTrackSize = {1000 + frame.Width(), 800 + frame.Height()};
      return 0;
    });
    const platform::SRect outer = m_system->OuterForClient({108, 131, 908, 731}, c.style, 96);
    const WindowId window = m_system->Open({.titleUtf8 = "limits",
                                            .x = outer.left,
                                            .y = outer.top,
                                            .outerWidth = outer.Width(),
                                            .outerHeight = outer.Height(),
                                            .style = c.style});
    m_system->SetVisible(window, true);
    Settle();
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(m_peer, m_system->NativeWindow(window), &hints, &supplied)) << c.what;
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize) << c.what;
    EXPECT_EQ((platform::SSize{hints.min_width, hints.min_height}), c.least) << c.what;
    EXPECT_EQ((platform::SSize{hints.max_width, hints.max_height}), c.most) << c.what;
    m_system->Close(window);
  }
}

TEST_F(X11WindowSystemTest, NewSizeLimitsReachTheWindowManagerWithTheirAspect) {
  platform::SSize least{640, 360};
  m_system->SetHandler([&](const SEvent& event) -> int64_t {
    if (event.code != platform::kMsgGetMinMaxInfo) return 0;
    auto* info = reinterpret_cast<platform::SMinMaxInfo*>(event.lparam);
    const platform::SRect frame = m_system->OuterForClient({}, platform::kStyleOverlappedWindow, 96);
    info->minTrackSize = {least.width + frame.Width(), least.height + frame.Height()};
    return 0;
  });
  const WindowId window = m_system->Open(
      {.titleUtf8 = "table", .outerWidth = 1100, .outerHeight = 700, .style = platform::kStyleOverlappedWindow});
  m_system->SetVisible(window, true);
  Settle();
  least = {800, 450};
  platform::SSizeLimits limits;
  limits.minClient = least;
  limits.aspect = {16, 9};
  ASSERT_TRUE(m_system->SetSizeLimits(window, limits));
  Settle();
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(m_peer, m_system->NativeWindow(window), &hints, &supplied));
  EXPECT_EQ((platform::SSize{hints.min_width, hints.min_height}), least);
  // The client area, narrower than 16:9, and the aspect bound the hint.
  ASSERT_TRUE(hints.flags & PAspect);
  const platform::SRect client = m_system->Facts(window)->client;
  EXPECT_EQ((platform::SSize{hints.min_aspect.x, hints.min_aspect.y}),
            (platform::SSize{client.Width(), client.Height()}));
  EXPECT_EQ((platform::SSize{hints.max_aspect.x, hints.max_aspect.y}), (platform::SSize{16, 9}));
  EXPECT_EQ(m_system->Facts(window)->limits.aspect.width, 16);
  EXPECT_FALSE(m_system->SetSizeLimits(window + 1000, limits));
  m_system->Close(window);
}

// Sets the server's resource database for the test's span, as a desktop
// does at log-in.
class CServerResources {
 public:
  CServerResources(Display* display, const std::string& text) : m_display(display) {
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(display, False);
  }
  ~CServerResources() {
    XDeleteProperty(m_display, DefaultRootWindow(m_display), XA_RESOURCE_MANAGER);
    XSync(m_display, False);
  }
  CServerResources(const CServerResources&) = delete;
  CServerResources& operator=(const CServerResources&) = delete;

 private:
  Display* m_display;
};

TEST_F(X11WindowSystemTest, DpiComesFromTheServersResourcesAndScalesTheFrame) {
  EXPECT_EQ(m_system->SystemDpi(), 96u) << "the test server's screen is 96 DPI";
  const CServerResources resources(m_peer, "Xft.antialias:\t1\nXft.dpi:\t144\n");
  auto system = CX11WindowSystem::Connect(s_xvfb->Name().c_str());
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->SystemDpi(), 144u);
  EXPECT_EQ(system->Displays().front().dpi, 144u);

  const platform::SRect outer = system->OuterForClient({300, 200, 1100, 800}, platform::kStyleOverlappedWindow, 144);
  EXPECT_EQ(outer, (platform::SRect{288, 153, 1112, 812})) << "the frame at 144 DPI: 12 a side, a 35 caption";
  const WindowId window = system->Open({.titleUtf8 = "dpi",
                                        .x = outer.left,
                                        .y = outer.top,
                                        .outerWidth = outer.Width(),
                                        .outerHeight = outer.Height()});
  EXPECT_EQ(system->DpiOf(window), 144u);
  EXPECT_EQ(system->Facts(window)->client, (platform::SRect{300, 200, 1100, 800}));
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  ASSERT_TRUE(XGetGeometry(m_peer, system->NativeWindow(window), &root, &x, &y, &width, &height, &border, &depth));
  EXPECT_EQ(width, 800u);
  EXPECT_EQ(height, 600u);
}

// One user action, as XTest performs it and as the headless back-end is told.
struct SAction {
  // Watch asks for 675 on leaving; Leave moves the pointer off the window.
  enum class EKind { Key, Move, Button, Wheel, Watch, Leave };
  EKind kind = EKind::Key;
  KeySym keysym = 0;
  SKeyStroke stroke{};
  SPoint client{};
  EButton button = EButton::Left;
  bool down = true;
  int32_t notches = 0;
};

SAction Key(KeySym keysym, uint16_t virtualKey, uint8_t scan, bool extended, bool down, std::u16string text = {}) {
  SAction action;
  action.keysym = keysym;
  action.stroke = {virtualKey, scan, extended, down, std::move(text)};
  return action;
}

// A press and its release.
std::vector<SAction> Stroke(KeySym keysym, uint16_t virtualKey, uint8_t scan, bool extended, std::u16string text = {}) {
  return {Key(keysym, virtualKey, scan, extended, true, std::move(text)),
          Key(keysym, virtualKey, scan, extended, false)};
}

SAction Move(int32_t x, int32_t y) {
  SAction action;
  action.kind = SAction::EKind::Move;
  action.client = {x, y};
  return action;
}

SAction Button(EButton button, bool down) {
  SAction action;
  action.kind = SAction::EKind::Button;
  action.button = button;
  action.down = down;
  return action;
}

SAction Wheel(int32_t notches) {
  SAction action;
  action.kind = SAction::EKind::Wheel;
  action.notches = notches;
  return action;
}

SAction Kind(SAction::EKind kind) {
  SAction action;
  action.kind = kind;
  return action;
}

// Left of and above the window, on no window.
constexpr SPoint kOffWindow{50, 60};

std::vector<SAction> Join(std::initializer_list<std::vector<SAction>> parts) {
  std::vector<SAction> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

unsigned int XButtonOf(EButton button) {
  switch (button) {
    case EButton::Left:
      return 1;
    case EButton::Middle:
      return 2;
    case EButton::Right:
      return 3;
  }
  return 1;
}

void Perform(Display* peer, const SAction& action) {
  switch (action.kind) {
    case SAction::EKind::Watch:
      return;
    case SAction::EKind::Leave:
      XTestFakeMotionEvent(peer, 0, kOffWindow.x, kOffWindow.y, CurrentTime);
      return;
    case SAction::EKind::Key:
      XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, action.keysym), action.stroke.down, CurrentTime);
      return;
    case SAction::EKind::Move:
      XTestFakeMotionEvent(peer, 0, kClientOrigin.x + action.client.x, kClientOrigin.y + action.client.y, CurrentTime);
      return;
    case SAction::EKind::Button:
      XTestFakeButtonEvent(peer, XButtonOf(action.button), action.down, CurrentTime);
      return;
    case SAction::EKind::Wheel: {
      const unsigned int button = action.notches > 0 ? 4 : 5;
      for (int32_t i = 0; i < std::abs(action.notches); ++i) {
        XTestFakeButtonEvent(peer, button, True, CurrentTime);
        XTestFakeButtonEvent(peer, button, False, CurrentTime);
      }
      return;
    }
  }
}

void Perform(CHeadlessWindowSystem& system, WindowId window, const SAction& action) {
  switch (action.kind) {
    case SAction::EKind::Watch:
      system.WatchPointerExit(window);
      return;
    case SAction::EKind::Leave:
      system.InjectPointerMove(kOffWindow);
      return;
    case SAction::EKind::Key:
      system.InjectKey(action.stroke);
      return;
    case SAction::EKind::Move:
      system.InjectPointerMove(window, action.client);
      return;
    case SAction::EKind::Button:
      system.InjectButton(action.button, action.down);
      return;
    case SAction::EKind::Wheel: {
      const int32_t notch = action.notches > 0 ? platform::kWheelDelta : -platform::kWheelDelta;
      for (int32_t i = 0; i < std::abs(action.notches); ++i) system.InjectWheel(notch, false);
      return;
    }
  }
}

TEST_F(X11WindowSystemTest, InjectedKeysAndClicksArriveAsOnTheHeadlessBackEnd) {
  using platform::kVkLeftMenu;
  using platform::kVkLeftShift;
  using platform::kVkRightControl;
  using platform::kVkRightMenu;
  struct SCase {
    const char* what;
    std::vector<SAction> actions;
  };
  const SCase cases[] = {
      {"letter", Stroke(XK_a, 'A', 0x1E, false, u"a")},
      {"shifted letter", Join({{Key(XK_Shift_L, kVkLeftShift, 0, false, true)},
                               Stroke(XK_a, 'A', 0x1E, false, u"A"),
                               {Key(XK_Shift_L, kVkLeftShift, 0, false, false)}})},
      {"digit and punctuation",
       Join({Stroke(XK_5, '5', 0x06, false, u"5"), Stroke(XK_semicolon, 0xBA, 0x27, false, u";"),
             Stroke(XK_bracketleft, 0xDB, 0x1A, false, u"["), Stroke(XK_apostrophe, 0xDE, 0x28, false, u"'")})},
      {"control keys with characters",
       Join({Stroke(XK_Return, 13, 0x1C, false, u"\r"), Stroke(XK_Escape, 27, 0x01, false, u"\x1b"),
             Stroke(XK_BackSpace, 8, 0x0E, false, u"\b"), Stroke(XK_Tab, 9, 0x0F, false, u"\t")})},
      {"extended navigation keys", Join({Stroke(XK_Left, 37, 0x4B, true), Stroke(XK_Home, 36, 0x47, true),
                                         Stroke(XK_Prior, 33, 0x49, true), Stroke(XK_Delete, 46, 0x53, true)})},
      {"function keys, F10 as a system key",
       Join({Stroke(XK_F1, 0x70, 0x3B, false), Stroke(XK_F10, 0x79, 0x44, false)})},
      {"right Ctrl with a letter", Join({{Key(XK_Control_R, kVkRightControl, 0, false, true)},
                                         Stroke(XK_c, 'C', 0x2E, false, u"\x03"),
                                         {Key(XK_Control_R, kVkRightControl, 0, false, false)}})},
      {"Alt with a letter", Join({{Key(XK_Alt_L, kVkLeftMenu, 0, false, true)},
                                  Stroke(XK_f, 'F', 0x21, false, u"f"),
                                  {Key(XK_Alt_L, kVkLeftMenu, 0, false, false)}})},
      {"right Alt",
       Join({{Key(XK_Alt_R, kVkRightMenu, 0, false, true)}, {Key(XK_Alt_R, kVkRightMenu, 0, false, false)}})},
      {"keypad under Num Lock",
       Join({Stroke(XK_KP_End, 35, 0x4F, false), Stroke(XK_Num_Lock, 0x90, 0x45, true),
             Stroke(XK_KP_End, 0x61, 0x4F, false, u"1"), Stroke(XK_KP_Enter, 13, 0x1C, true, u"\r"),
             Stroke(XK_Num_Lock, 0x90, 0x45, true)})},
      {"character outside the BMP", Join({{Key(XK_Shift_L, kVkLeftShift, 0, false, true)},
                                          Stroke(XK_q, 'Q', 0x10, false, u"\U0001F0A1"),
                                          {Key(XK_Shift_L, kVkLeftShift, 0, false, false)}})},
      {"move and left click", {Move(10, 20), Button(EButton::Left, true), Button(EButton::Left, false)}},
      {"drag", {Button(EButton::Left, true), Move(40, 2), Button(EButton::Left, false)}},
      {"right click with Shift",
       {Key(XK_Shift_L, kVkLeftShift, 0, false, true), Button(EButton::Right, true), Button(EButton::Right, false),
        Key(XK_Shift_L, kVkLeftShift, 0, false, false)}},
      {"middle click at the far corner",
       {Move(799, 599), Button(EButton::Middle, true), Button(EButton::Middle, false)}},
      {"wheel both ways", {Move(5, 6), Wheel(1), Wheel(-2)}},
      {"leaving a watched window", {Kind(SAction::EKind::Watch), Move(7, 8), Kind(SAction::EKind::Leave), Move(9, 9)}},
  };

  CHeadlessWindowSystem headless;
  CWindowSystemRecorder headlessRecorder(headless);
  const WindowId headlessWindow = headless.Open(kSpec);
  headless.SetVisible(headlessWindow, true);
  headlessRecorder.Pump();
  const WindowId window = OpenShown(kSpec);
  const CAceOnQ ace(m_peer);
  Settle();

  for (const SCase& c : cases) {
    for (const SAction& action : c.actions) {
      Perform(headless, headlessWindow, action);
      Perform(m_peer, action);
      if (action.kind == SAction::EKind::Watch) m_system->WatchPointerExit(window);
    }
    const Posted expected = InputEventsOf(headlessRecorder.Pump());
    const Posted got =
        InputEventsOf(PumpUntil([&](const Posted& events) { return InputEventsOf(events).size() >= expected.size(); }));
    ASSERT_EQ(got.size(), expected.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].window, window) << c.what << " #" << i;
      EXPECT_EQ(Describe(got[i]), Describe(expected[i])) << c.what << " #" << i;
    }
  }
  EXPECT_TRUE(InputEventsOf(Settle()).empty()) << "nothing beyond what the headless back-end gives";
}

TEST_F(X11WindowSystemTest, PresentedFrameReadsBackPixelForPixel) {
  constexpr int32_t kWidth = 64;
  constexpr int32_t kHeight = 48;
  const WindowId window =
      OpenShown({.titleUtf8 = "frame", .x = 40, .y = 30, .outerWidth = kWidth + 16, .outerHeight = kHeight + 39});
  std::vector<uint8_t> rgba(kWidth * kHeight * 4);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      uint8_t* pixel = &rgba[static_cast<size_t>(y * kWidth + x) * 4];
      pixel[0] = static_cast<uint8_t>(x * 4);
      pixel[1] = static_cast<uint8_t>(y * 5);
      pixel[2] = static_cast<uint8_t>((x * 7) ^ (y * 3));
      pixel[3] = 255;
    }
  }

  bool presented = false;
  std::thread renderer([&] { presented = m_system->PresentFrame(window, kWidth, kHeight, rgba, std::nullopt); });
  renderer.join();
  ASSERT_TRUE(presented);

  XImage* image = XGetImage(m_peer, m_system->NativeWindow(window), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  int mismatches = 0;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const uint8_t* want = &rgba[static_cast<size_t>(y * kWidth + x) * 4];
      const bool same = ((pixel & image->red_mask) >> 16) == want[0] && ((pixel & image->green_mask) >> 8) == want[1] &&
                        (pixel & image->blue_mask) == want[2];
      if (!same && ++mismatches <= 3) ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixel;
    }
  }
  XDestroyImage(image);
  EXPECT_EQ(mismatches, 0);

  EXPECT_FALSE(m_system->PresentFrame(window, kWidth, kHeight, std::span(rgba).first(10), std::nullopt))
      << "size mismatch";
  EXPECT_FALSE(m_system->PresentFrame(window + 1, kWidth, kHeight, rgba, std::nullopt)) << "unknown window";
}

// The environment and choice a fresh copy of the program starts its window
// system with; a null value unsets the variable, a null choice makes none.
void PrepareChoice(const char* display, const char* setting, const char* chosen) {
  for (const auto& [name, value] : {std::pair{"DISPLAY", display}, std::pair{"TND_WINDOW_SYSTEM", setting}}) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  if (chosen != nullptr) platform::ChooseWindowSystem(chosen);
}

// Windows() is made once per process, so each choice runs in a fresh copy of
// the test program.
TEST_F(X11WindowSystemTest, ProgramChoosesX11WhereTheDisplayOpensUnlessTheSettingForcesOtherwise) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct SCase {
    const char* what;
    const char* display;
    const char* setting;
    const char* chosen;
    const char* expected;
  };
  const std::string name = s_xvfb->Name();
  const SCase cases[] = {
      {"display set", name.c_str(), nullptr, nullptr, "x11"},
      {"no display", nullptr, nullptr, nullptr, "headless"},
      {"display that cannot be opened", ":65000", nullptr, nullptr, "headless"},
      {"setting forces headless", name.c_str(), "headless", nullptr, "headless"},
      {"setting forces x11 over a chosen headless", name.c_str(), "x11", "headless", "x11"},
      {"chosen headless with a display", name.c_str(), nullptr, "headless", "headless"},
      {"chosen x11 without a display", nullptr, nullptr, "x11", "headless"},
      {"unknown setting is ignored", name.c_str(), "wayland", nullptr, "x11"},
  };
  for (const SCase& c : cases) {
    EXPECT_EXIT(
        {
          PrepareChoice(c.display, c.setting, c.chosen);
          std::_Exit(platform::Windows().Name() == c.expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.what;
  }
}

// A program that starts its window system is told when the back-end asked
// for cannot start, instead of running on an invisible one; only an unset
// display gives the headless back-end.
TEST_F(X11WindowSystemTest, StartingFailsWhereTheBackEndAskedForCannotStart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct SCase {
    const char* what;
    const char* display;
    const char* setting;
    const char* chosen;
    const char* started;
    const char* failure;
  };
  const std::string name = s_xvfb->Name();
  const SCase cases[] = {
      {"display set", name.c_str(), nullptr, nullptr, "x11", ""},
      {"no display", nullptr, nullptr, nullptr, "headless", ""},
      {"empty display", "", nullptr, nullptr, "headless", ""},
      {"display that does not answer", ":65000", nullptr, nullptr, nullptr, "the X display \":65000\" does not answer"},
      {"setting forces x11 without a display", nullptr, "x11", nullptr, nullptr,
       "the x11 window system needs a display, and DISPLAY is not set"},
      {"chosen x11 without a display", nullptr, nullptr, "x11", nullptr,
       "the x11 window system needs a display, and DISPLAY is not set"},
      {"setting forces headless over a dead display", ":65000", "headless", nullptr, "headless", ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EXIT(
        {
          PrepareChoice(c.display, c.setting, c.chosen);
          std::string failure;
          const bool started = platform::StartWindowSystem(failure);
          const bool expected = c.started != nullptr
                                    ? started && failure.empty() && platform::Windows().Name() == c.started
                                    : !started && failure == c.failure;
          std::_Exit(expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.what;
  }
}

}  // namespace

namespace {

// Without a window manager the window keeps its own _NET_WM_STATE.
TEST_F(X11WindowSystemTest, AttentionIsWrittenToTheWindowsStateWithoutAWindowManager) {
  const WindowId window = OpenShown(kSpec);
  const unsigned long xid = m_system->NativeWindow(window);
  const Atom attention = XInternAtom(m_peer, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
  const auto states = [&] {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    XGetWindowProperty(m_peer, xid, XInternAtom(m_peer, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                       &count, &after, &data);
    if (data != nullptr && format == 32)
      atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    if (data != nullptr) XFree(data);
    return atoms;
  };
  ASSERT_TRUE(m_system->Attention(window, true));
  XSync(m_peer, False);
  EXPECT_EQ(states(), std::vector<Atom>{attention});
  EXPECT_TRUE(m_system->Facts(window)->attention);
  ASSERT_TRUE(m_system->Attention(window, false));
  XSync(m_peer, False);
  EXPECT_TRUE(states().empty());
}

}  // namespace
