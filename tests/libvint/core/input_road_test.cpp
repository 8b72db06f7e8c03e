#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/native_window.h"
#include "libvint/core/window_app.h"
#include "libvint/core/windows_manager.h"
#include "libvint/display/display_object.h"
#include "libvint/display/quad.h"
#include "libvint/display/stage.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "platform/headless_window_system.h"
#include "platform/x11_window_system.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/core/test_window.h"
#include "tests/support/ace_on_q.h"
#include "tests/support/xvfb.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using platform::CHeadlessWindowSystem;
using platform::SPoint;
using EButton = CHeadlessWindowSystem::EButton;
using SKeyStroke = CHeadlessWindowSystem::SKeyStroke;
using TLog = std::vector<std::string>;

constexpr uint16_t kSentinelKey = 0x7B;
int32_t IntOf(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) ? value->ToInt32() : 0;
}

bool BoolOf(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) && value->ToBool();
}

// The display object at the end of the road: it takes every key and writes
// each call it gets, as the stage hands it over, into its log
// ("down:65 shift", "begin(40,30)", "wheel:-1"). Calls come on the window's
// render thread.
class CRoadProbe : public libvint::CDisplayObject {
 public:
  CRoadProbe() {
    SetTouchable(true);
    SetAcceptsKeyboard(true);
  }

  bool OnKeyDown(const CTndVariant& r) override { return Key("down", r); }
  bool OnKeyUp(const CTndVariant& r) override { return Key("up", r); }
  bool OnChar(const CTndVariant& r) override { return Key("char", r); }
  bool OnTouchBegin(const CTndVariant& r) override { return Point("begin", r, CDisplayObject::OnTouchBegin(r)); }
  bool OnTouchEnd(const CTndVariant& r) override { return Point("end", r, CDisplayObject::OnTouchEnd(r)); }
  bool OnTouchMove(const CTndVariant& r) override { return Point("move", r, CDisplayObject::OnTouchMove(r)); }
  bool OnRightDown(const CTndVariant& r) override { return Point("rightDown", r, CDisplayObject::OnRightDown(r)); }
  bool OnRightUp(const CTndVariant& r) override { return Point("rightUp", r, CDisplayObject::OnRightUp(r)); }
  bool OnMouseEnter(const CTndVariant& r) override { return Note("enter", CDisplayObject::OnMouseEnter(r)); }
  bool OnMouseLeave(const CTndVariant& r) override { return Note("leave", CDisplayObject::OnMouseLeave(r)); }
  bool OnMouseWheel(const CTndVariant& r) override {
    return Note("wheel:" + std::to_string(IntOf(r, "delta")), CDisplayObject::OnMouseWheel(r));
  }

  // Waits until the sentinel key's release arrived and answers what came
  // before its press (with whatever modifiers are held); empties the log.
  std::optional<TLog> TakeUpToSentinel(const std::function<void()>& pump) {
    const auto is = [](const char* call) {
      const std::string prefix = std::string(call) + ":" + std::to_string(kSentinelKey);
      return [prefix](const std::string& entry) { return entry.rfind(prefix, 0) == 0; };
    };
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    for (;;) {
      {
        std::lock_guard lock(m_mutex);
        if (std::find_if(m_log.begin(), m_log.end(), is("up")) != m_log.end()) {
          TLog before(m_log.begin(), std::find_if(m_log.begin(), m_log.end(), is("down")));
          m_log.clear();
          return before;
        }
      }
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      pump();
      std::this_thread::yield();
    }
  }

 private:
  bool Key(const char* call, const CTndVariant& record) {
    std::string entry = std::string(call) + ":" + std::to_string(IntOf(record, call[0] == 'c' ? "char" : "key"));
    for (const char* flag : {"shift", "ctrl", "alt"}) {
      if (BoolOf(record, flag)) entry += std::string(" ") + flag;
    }
    return Note(entry, true);
  }
  bool Point(const char* call, const CTndVariant& record, bool result) {
    return Note(std::string(call) + "(" + std::to_string(IntOf(record, "xstage")) + "," +
                    std::to_string(IntOf(record, "ystage")) + ")",
                result);
  }
  bool Note(const std::string& entry, bool result) {
    std::lock_guard lock(m_mutex);
    m_log.push_back(entry);
    return result;
  }

  std::mutex m_mutex;
  TLog m_log;
};

// One thing the user does, as the headless back-end is told it and as XTest
// performs it. Points are in the main window's client area; Leave goes to a
// screen point on no window.
struct SAction {
  enum class EKind { Key, Move, Button, Wheel, Leave };
  EKind kind = EKind::Key;
  KeySym keysym = 0;
  SKeyStroke stroke{};
  SPoint client{};
  EButton button = EButton::Left;
  bool down = true;
  int32_t notches = 0;
};

SAction Key(KeySym keysym, uint16_t virtualKey, uint8_t scan, bool down, std::u16string text = {}) {
  SAction action;
  action.keysym = keysym;
  action.stroke = {virtualKey, scan, false, down, std::move(text)};
  return action;
}

std::vector<SAction> Stroke(KeySym keysym, uint16_t virtualKey, uint8_t scan, std::u16string text = {}) {
  return {Key(keysym, virtualKey, scan, true, std::move(text)), Key(keysym, virtualKey, scan, false)};
}

// The strokes with the modifier held around them.
std::vector<SAction> Holding(KeySym keysym, uint16_t virtualKey, uint8_t scan, std::vector<SAction> inner) {
  std::vector<SAction> all = {Key(keysym, virtualKey, scan, true)};
  all.insert(all.end(), inner.begin(), inner.end());
  all.push_back(Key(keysym, virtualKey, scan, false));
  return all;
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

SAction Leave() {
  SAction action;
  action.kind = SAction::EKind::Leave;
  return action;
}

std::vector<SAction> Join(std::initializer_list<std::vector<SAction>> parts) {
  std::vector<SAction> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

constexpr SPoint kOffWindow{4, 4};

struct SRoadCase {
  const char* what;
  std::vector<SAction> actions;
  TLog expected;
};

// The scenarios both back-ends run. The probe covers (0, 0)-(200, 200) of a
// stage as large as the client area, so stage points are client points.
std::vector<SRoadCase> RoadCases() {
  return {
      {"letter with its character", Stroke(XK_a, 'A', 0x1E, u"a"), {"down:65", "char:97", "up:65"}},
      {"Shift makes the capital",
       Holding(XK_Shift_L, platform::kVkLeftShift, 0x2A, Stroke(XK_a, 'A', 0x1E, u"A")),
       {"down:160 shift", "down:65 shift", "char:65 shift", "up:65 shift", "up:160"}},
      {"Ctrl with a letter gives its control character",
       Holding(XK_Control_L, platform::kVkLeftControl, 0x1D, Stroke(XK_c, 'C', 0x2E, u"\x03")),
       {"down:162 ctrl", "down:67 ctrl", "char:3 ctrl", "up:67 ctrl", "up:162"}},
      {"Alt makes system keys whose dropped releases come once Alt shows up",
       Holding(XK_Alt_L, platform::kVkLeftMenu, 0x38, Stroke(XK_f, 'F', 0x21, u"f")),
       {"down:164 alt", "down:70 alt", "char:102 alt", "up:70", "up:164"}},
      {"F10 is a system key whose dropped release comes with the next key",
       Join({Stroke(XK_F10, 0x79, 0x44), Stroke(XK_F10, 0x79, 0x44)}),
       {"down:121", "up:121", "down:121", "up:121"}},
      {"a character outside the BMP comes as two units",
       Holding(XK_Shift_L, platform::kVkLeftShift, 0x2A, Stroke(XK_q, 'Q', 0x10, u"\U0001F0A1")),
       {"down:160 shift", "down:81 shift", "char:55356 shift", "char:56481 shift", "up:81 shift", "up:160"}},
      {"text typed with punctuation",
       Join({Stroke(XK_5, '5', 0x06, u"5"), Stroke(XK_comma, 0xBC, 0x33, u","), Stroke(XK_space, ' ', 0x39, u" ")}),
       {"down:53", "char:53", "up:53", "down:188", "char:44", "up:188", "down:32", "char:32", "up:32"}},
      {"hover enters and leaves the object",
       {Move(40, 30), Move(300, 250), Move(50, 60), Leave()},
       {"enter", "leave", "enter", "leave"}},
      {"click",
       {Move(40, 30), Button(EButton::Left, true), Button(EButton::Left, false), Leave()},
       {"enter", "begin(40,30)", "end(40,30)", "leave"}},
      {"drag out of the object ends the touch outside it",
       {Move(10, 20), Button(EButton::Left, true), Move(250, 20), Button(EButton::Left, false), Leave()},
       {"enter", "begin(10,20)", "move(250,20)", "end(250,20)", "leave"}},
      {"right click with Shift",
       Join({{Move(70, 80), Key(XK_Shift_L, platform::kVkLeftShift, 0x2A, true)},
             {Button(EButton::Right, true), Button(EButton::Right, false)},
             {Key(XK_Shift_L, platform::kVkLeftShift, 0x2A, false), Leave()}}),
       {"enter", "down:160 shift", "rightDown(70,80)", "rightUp(70,80)", "up:160", "leave"}},
      {"wheel both ways",
       {Move(5, 6), Wheel(1), Wheel(-2), Leave()},
       {"enter", "wheel:1", "wheel:-1", "wheel:-1", "leave"}},
  };
}

// What drives the user's side of one back-end.
class IUser {
 public:
  virtual ~IUser() = default;
  virtual void Perform(const SAction& action) = 0;
  // Returns once what the action made is queued in the window system.
  virtual void Settle() = 0;
  // Asks for the window to close, as the window manager's close button does.
  virtual void Close(platform::WindowId window) = 0;
};

class CHeadlessUser final : public IUser {
 public:
  CHeadlessUser(CHeadlessWindowSystem& system, platform::WindowId window) : m_system(system), m_window(window) {}

  void Perform(const SAction& action) override {
    switch (action.kind) {
      case SAction::EKind::Key:
        m_system.InjectKey(action.stroke);
        return;
      case SAction::EKind::Move:
        m_system.InjectPointerMove(m_window, action.client);
        return;
      case SAction::EKind::Leave:
        m_system.InjectPointerMove(kOffWindow);
        return;
      case SAction::EKind::Button:
        m_system.InjectButton(action.button, action.down);
        return;
      case SAction::EKind::Wheel:
        for (int32_t i = 0; i < std::abs(action.notches); ++i) {
          m_system.InjectWheel(action.notches > 0 ? platform::kWheelDelta : -platform::kWheelDelta, false);
        }
        return;
    }
  }
  void Settle() override {}
  void Close(platform::WindowId window) override { m_system.InjectClose(window); }

 private:
  CHeadlessWindowSystem& m_system;
  platform::WindowId m_window;
};

// The fake input of the XTest extension, as a real user's would arrive.
class CXTest {
 public:
  void FakeKey(Display* d, KeySym keysym, bool down) {
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), down, CurrentTime);
  }
  void FakeButton(Display* d, unsigned int button, bool down) { XTestFakeButtonEvent(d, button, down, CurrentTime); }
  void FakeMotion(Display* d, SPoint screen) { XTestFakeMotionEvent(d, 0, screen.x, screen.y, CurrentTime); }
};

class CX11User final : public IUser {
 public:
  CX11User(CXTest& xtest, Display* peer, platform::CX11WindowSystem& system, SPoint clientOrigin)
      : m_xtest(xtest), m_peer(peer), m_system(system), m_clientOrigin(clientOrigin) {}

  void Perform(const SAction& action) override {
    switch (action.kind) {
      case SAction::EKind::Key:
        m_xtest.FakeKey(m_peer, action.keysym, action.stroke.down);
        break;
      case SAction::EKind::Move:
        m_xtest.FakeMotion(m_peer, {m_clientOrigin.x + action.client.x, m_clientOrigin.y + action.client.y});
        break;
      case SAction::EKind::Leave:
        m_xtest.FakeMotion(m_peer, kOffWindow);
        break;
      case SAction::EKind::Button:
        m_xtest.FakeButton(m_peer,
                           action.button == EButton::Left     ? 1
                           : action.button == EButton::Middle ? 2
                                                              : 3,
                           action.down);
        break;
      case SAction::EKind::Wheel:
        for (int32_t i = 0; i < std::abs(action.notches); ++i) {
          m_xtest.FakeButton(m_peer, action.notches > 0 ? 4 : 5, true);
          m_xtest.FakeButton(m_peer, action.notches > 0 ? 4 : 5, false);
        }
        break;
    }
  }
  // The server has made the events once the peer's round trip is answered,
  // and the system has read them once its own is.
  void Settle() override {
    XSync(m_peer, False);
    m_system.PointerPosition();
  }
  void Close(platform::WindowId window) override {
    const unsigned long xid = m_system.NativeWindow(window);
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = xid;
    close.xclient.message_type = XInternAtom(m_peer, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(m_peer, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_peer, xid, False, NoEventMask, &close);
    Settle();
  }

 private:
  CXTest& m_xtest;
  Display* m_peer;
  platform::CX11WindowSystem& m_system;
  SPoint m_clientOrigin;
};

enum class EBackEnd { Headless, X11 };

// The engine on one back-end, its main window shown with an active stage
// over the client area and the probe on it; the test thread is the main
// thread.
class InputRoadTest : public testing::TestWithParam<EBackEnd> {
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

  void SetUp() override {
    if (GetParam() == EBackEnd::X11) {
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
    m_main->Show(true);
    PrepareStage();
    const platform::WindowId window = m_main->GetNativeHandle();
    if (GetParam() == EBackEnd::X11) {
      const platform::SRect client = m_system->Facts(window)->client;
      m_user = std::make_unique<CX11User>(m_xtest, m_peer, *m_x11, SPoint{client.left, client.top});
    } else {
      m_user = std::make_unique<CHeadlessUser>(m_headless, window);
    }
    Perform(Leave());
  }

  void TearDown() override {
    m_user.reset();
    libvint::CBoss::Shutdown();
    libvint::CBoss::SetPartFactories({});
    libvint::TndSetWindowApp(nullptr);
    platform::UseWindowSystemForTests(nullptr);
    m_x11.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
  }

  void PrepareStage() {
    auto* stage = dynamic_cast<libvint::CStage*>(m_main->GetMainStage());
    stage->Lock();
    stage->SetViewportRect({0, 0, m_main->GetClientWidth(), m_main->GetClientHeight()});
    stage->SetSize(m_main->GetClientWidth(), m_main->GetClientHeight());
    stage->SetActive(true);
    m_probe->SetSize(200, 200);
    stage->AddChild(m_probe);
    stage->Unlock();
  }

  // One main-loop pass: what the system has queued, then "next_frame"; true
  // when the quit request came out.
  bool Pass() {
    bool quit = false;
    platform::SEvent event;
    while (m_system->TakeEvent(event)) {
      if (event.code == platform::kMsgQuit) {
        quit = true;
        continue;
      }
      m_system->ExpandKeyText(event);
      m_system->Deliver(event);
    }
    m_boss->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
    return quit;
  }

  // What the probe got from the actions. Each action travels the road before
  // the next starts, as a user's do, and a sentinel key follows each move, so
  // that no move is merged into the next on the way (as the window does with
  // moves that queue up between two frames).
  std::optional<TLog> Run(const std::vector<SAction>& actions) {
    TLog log;
    for (const SAction& action : actions) {
      Perform(action);
      if (action.kind != SAction::EKind::Move) continue;
      const auto part = PassSentinel();
      if (!part) return std::nullopt;
      log.insert(log.end(), part->begin(), part->end());
    }
    const auto rest = PassSentinel();
    if (!rest) return std::nullopt;
    log.insert(log.end(), rest->begin(), rest->end());
    return log;
  }
  void Perform(const SAction& action) {
    m_user->Perform(action);
    m_user->Settle();
    Pass();
  }
  std::optional<TLog> PassSentinel() {
    for (const SAction& action : Stroke(XK_F12, kSentinelKey, 0x58)) Perform(action);
    return m_probe->TakeUpToSentinel([this] { Pass(); });
  }

  // The client area's pixels as the window shows them, RGBA; empty while
  // the window has shown none.
  std::vector<uint8_t> ShownPixels(int32_t width, int32_t height) {
    const platform::WindowId window = m_main->GetNativeHandle();
    if (GetParam() == EBackEnd::Headless) {
      const auto frame = m_headless.FrameOf(window);
      if (!frame || frame->width != width || frame->height != height) return {};
      return frame->rgba;
    }
    XSync(m_peer, False);
    XImage* image = XGetImage(m_peer, m_x11->NativeWindow(window), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        rgba.insert(rgba.end(), {static_cast<uint8_t>((pixel & image->red_mask) >> 16),
                                 static_cast<uint8_t>((pixel & image->green_mask) >> 8),
                                 static_cast<uint8_t>(pixel & image->blue_mask), 255});
      }
    }
    XDestroyImage(image);
    return rgba;
  }

  static CXvfb* s_xvfb;
  CXTest m_xtest;
  Display* m_peer = nullptr;
  CHeadlessWindowSystem m_headless;
  std::unique_ptr<platform::CX11WindowSystem> m_x11;
  platform::IWindowSystem* m_system = nullptr;
  nativetest::CWindowAppProbe m_windowApp;
  libvint_test::CFakeApp m_app;
  libvint::CBoss* m_boss = nullptr;
  libvint::IWindow* m_main = nullptr;
  std::shared_ptr<CRoadProbe> m_probe = std::make_shared<CRoadProbe>();
  std::unique_ptr<IUser> m_user;
};

CXvfb* InputRoadTest::s_xvfb = nullptr;

TEST_P(InputRoadTest, UserInputReachesTheDisplayObject) {
  std::unique_ptr<CAceOnQ> ace;
  if (m_peer != nullptr) ace = std::make_unique<CAceOnQ>(m_peer);
  ASSERT_TRUE(Run({}).has_value()) << "the sentinel key reaches the probe";
  for (const SRoadCase& c : RoadCases()) {
    const std::optional<TLog> log = Run(c.actions);
    ASSERT_TRUE(log.has_value()) << c.what << ": the sentinel key never arrived";
    EXPECT_EQ(*log, c.expected) << c.what;
  }
}

// The window loses the focus while a key is down: its key-up comes at once,
// whether the key goes up elsewhere or once the window is back, and only once.
TEST_P(InputRoadTest, KeysHeldWhenTheFocusGoesAreReleasedOnce) {
  if (GetParam() != EBackEnd::Headless) return;
  for (const bool upElsewhere : {true, false}) {
    SCOPED_TRACE(upElsewhere ? "released elsewhere" : "released back in the window");
    Perform(Key(XK_a, 'A', 0x1E, true, u"a"));
    m_headless.InjectActivate(0);
    Pass();
    if (upElsewhere) Perform(Key(XK_a, 'A', 0x1E, false));
    m_headless.InjectActivate(m_main->GetNativeHandle());
    Pass();
    if (!upElsewhere) Perform(Key(XK_a, 'A', 0x1E, false));
    const std::optional<TLog> log = Run({});
    ASSERT_TRUE(log.has_value());
    EXPECT_EQ(*log, (TLog{"down:65", "char:97", "up:65"}));
  }
}

TEST_P(InputRoadTest, MainWindowShowsItsClientSizeTitleAndLimits) {
  m_main->SetMinClientSize(640, 480);
  ASSERT_TRUE(m_main->SetClientSize(800, 600));
  ASSERT_TRUE(m_main->SetTitle("Lobby \xE2\x99\xA3"));
  Pass();
  const platform::WindowId window = m_main->GetNativeHandle();
  const auto facts = m_system->Facts(window);
  ASSERT_TRUE(facts.has_value());
  EXPECT_EQ(facts->client.Width(), 800);
  EXPECT_EQ(facts->client.Height(), 600);
  EXPECT_EQ(facts->titleUtf8, "Lobby \xE2\x99\xA3");
  if (GetParam() != EBackEnd::X11) return;
  // A round trip of the system's connection: the server has done what it asked.
  m_x11->PointerPosition();
  const unsigned long xid = m_x11->NativeWindow(window);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(m_peer, xid, &attributes));
  EXPECT_EQ(attributes.width, 800);
  EXPECT_EQ(attributes.height, 600);
  EXPECT_EQ(attributes.map_state, IsViewable);
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(m_peer, xid, &hints, &supplied));
  EXPECT_EQ(hints.min_width, 640) << "the window's own minimum reaches the window manager";
  EXPECT_EQ(hints.min_height, 480);
}

TEST_P(InputRoadTest, CloseFromTheUsersSideEndsTheMainLoop) {
  m_user->Close(m_main->GetNativeHandle());
  const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
  bool quit = false;
  while (!quit && std::chrono::steady_clock::now() < deadline) {
    quit = Pass();
    std::this_thread::yield();
  }
  EXPECT_TRUE(quit);
}

// A quad of one colour over the rectangle of its parent, not touchable, so
// that a point on it reaches the object below.
std::shared_ptr<libvint::CQuad> PaintedQuad(const libvint::SRect& at, uint32_t argb) {
  std::shared_ptr<libvint::CQuad> quad = libvint::CQuad::Create();
  quad->SetPosition(at.left, at.top);
  quad->SetSize(at.right - at.left, at.bottom - at.top);
  quad->SetColor(argb);
  quad->SetTouchable(false);
  return quad;
}

// The smallest rectangle (right and bottom exclusive) holding every pixel of
// the colour, and how many there are.
struct SPainted {
  libvint::SRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  int64_t count = 0;
};
SPainted PaintedArea(const std::vector<uint8_t>& rgba, int32_t width, uint8_t r, uint8_t g, uint8_t b) {
  SPainted painted;
  for (size_t at = 0; at + 3 < rgba.size(); at += 4) {
    if (rgba[at] != r || rgba[at + 1] != g || rgba[at + 2] != b) continue;
    const auto x = static_cast<int32_t>((at / 4) % static_cast<size_t>(width));
    const auto y = static_cast<int32_t>((at / 4) / static_cast<size_t>(width));
    painted.box = {std::min(painted.box.left, x), std::min(painted.box.top, y), std::max(painted.box.right, x + 1),
                   std::max(painted.box.bottom, y + 1)};
    ++painted.count;
  }
  return painted;
}

// The main stage shown in a part of the client area at half a pixel a unit
// and a second stage beside it at two pixels a unit: each is drawn only in
// its viewport, at the scale a click there is mapped with.
TEST_P(InputRoadTest, AStageIsDrawnInItsViewportWhereItsClicksLand) {
  const int32_t width = m_main->GetClientWidth();
  const int32_t height = m_main->GetClientHeight();
  ASSERT_GE(width, 640);
  ASSERT_GE(height, 400);
  const libvint::SRect viewport{60, 40, 460, 340};
  auto* stage = dynamic_cast<libvint::CStage*>(m_main->GetMainStage());
  stage->Lock();
  stage->SetViewportRect(viewport);
  stage->SetSize(800, 600);
  m_probe->AddChild(PaintedQuad({0, 0, 200, 200}, 0xFFFF0000));
  stage->Unlock();
  const libvint::SRect beside{500, 40, 600, 140};
  auto* second = dynamic_cast<libvint::CStage*>(m_main->CreateStage());
  second->Lock();
  second->SetViewportRect(beside);
  second->SetSize(50, 50);
  second->AddChild(PaintedQuad({-20, -20, 80, 80}, 0xFF00FF00));
  second->SetActive(true);
  second->Unlock();

  std::vector<uint8_t> shown;
  const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
  SPainted red;
  SPainted green;
  // The frames drawn before the change may still be on show: wait for both stages.
  while (std::chrono::steady_clock::now() < deadline) {
    Pass();
    shown = ShownPixels(width, height);
    red = PaintedArea(shown, width, 255, 0, 0);
    green = PaintedArea(shown, width, 0, 255, 0);
    if (red.count == 100 * 100 && green.count > 0) break;
    std::this_thread::yield();
  }
  // The probe's 200 x 200 units are 100 x 100 pixels at the viewport's corner.
  EXPECT_EQ(red.count, 100 * 100);
  EXPECT_EQ(red.box, (libvint::SRect{60, 40, 160, 140}));
  // The second stage's quad reaches past the stage; only its viewport shows it.
  EXPECT_EQ(green.count, 100 * 100);
  EXPECT_EQ(green.box, beside);

  const std::optional<TLog> log =
      Run({Move(140, 90), Button(EButton::Left, true), Button(EButton::Left, false), Leave()});
  ASSERT_TRUE(log.has_value()) << "the sentinel key never arrived";
  EXPECT_EQ(*log, (TLog{"enter", "begin(160,100)", "end(160,100)", "leave"}))
      << "a click on the probe's drawn pixel reaches it at the stage point drawn there";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, InputRoadTest, testing::Values(EBackEnd::Headless, EBackEnd::X11),
                         [](const testing::TestParamInfo<EBackEnd>& info) {
                           return info.param == EBackEnd::X11 ? "X11" : "Headless";
                         });

}  // namespace
