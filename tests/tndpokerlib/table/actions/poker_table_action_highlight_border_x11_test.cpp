#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/x11_window_system.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/widgets/widget_test_support.h"
#include "tests/support/xvfb.h"
#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/poker_table_action_highlight_border.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xlib.h>

namespace {

using tndpokerlib::CTndPokerTableActionHighlightBorder;

// Notes that a message of its id came through the window.
class CProbe : public libvint::IWindowMessageCallback {
 public:
  explicit CProbe(uint32_t id) : m_id(id) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (id == m_id) m_seen = true;
    return -1;
  }
  bool Seen() const { return m_seen.load(); }

 private:
  uint32_t m_id;
  std::atomic<bool> m_seen{false};
};

// Two table windows on an X server of the test's own, each with a focus
// border on a stage of its own, both user settings on. Focus moves by the
// engine's own activation and by another client's XSetInputFocus; each
// border follows its own window only.
class CHighlightBorderX11Test : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    if (!m_xvfb.Running()) TND_X11_UNAVAILABLE() << "no X server: " << m_xvfb.Failure();
    m_peer = XOpenDisplay(m_xvfb.Name().c_str());
    ASSERT_NE(m_peer, nullptr);
    m_x11 = platform::CX11WindowSystem::Connect(m_xvfb.Name().c_str());
    ASSERT_NE(m_x11, nullptr);
    m_windows = m_x11.get();
    CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    libvint::RegisterWidgetCreators(*m_boss->GetDisplayObjectsCreator());
    m_store.settings.SetValue("tableFeatureActionKeyboardShortcuts", CTndVariant(true));
    m_store.settings.SetValue("tableWindowFocusOnHover", CTndVariant(true));
    m_container->store = &m_store;
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
    m_first = Manager()->GetMainWindow();
    m_second = Manager()->CreateWindow();
    ASSERT_NE(m_second, nullptr);
    m_second->SetPosition({700, 100});
    m_second->Show(true);
    for (libvint::IWindow* window : {m_first, m_second}) {
      m_borders.push_back(MakeBorder(window));
      ASSERT_TRUE(m_borders.back());
    }
    // Settled once the server, too, has the focus on the window shown last:
    // a focus event still on its way would undo the test's first change.
    // Both windows mapped first: a window that maps later takes the focus
    // it was shown with, after the test's own changes.
    ASSERT_TRUE(PassUntil([&] {
      return Viewable(m_first) && Viewable(m_second) && m_second->IsForeground() && ServerFocus() == Xid(m_second);
    })) << "the window shown last has the focus";
  }
  void TearDown() override {
    if (m_x11 == nullptr) return;
    m_borders.clear();
    m_installed.reset();
    CNativeEngineTest::TearDown();
    m_x11.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
  }

  // A stage filling the window with the border's frame on it, the border
  // made on it and registered for the window's messages.
  std::shared_ptr<CTndPokerTableActionHighlightBorder> MakeBorder(libvint::IWindow* window) {
    libvint::IStage* stage = window->CreateStage();
    if (stage == nullptr) return nullptr;
    m_stages.push_back(stage);
    stage->GetStageObject().Lock();
    auto frame = m_boss->GetDisplayObjectsCreator()->CreateFromDefinition(widgettest::Def(
        "{type: \"framelayout\", name: \"tableActionHighlightBorder\", tag: {objectsColorFill: [\"0\"], "
        "colorFocusedState: 4294951175}, children: [{type: \"quad\", layout_width: 400, layout_height: 8}]}"));
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
    if (frame && root != nullptr) root->AddChild(frame);
    auto border = std::make_shared<CTndPokerTableActionHighlightBorder>();
    const bool created = frame && border->Create(frame, CTndVariant());
    stage->GetStageObject().Unlock();
    if (!created) return nullptr;
    window->AddMessageCallback(border);
    m_frames.push_back(frame);
    return border;
  }
  // Moves the focus to the window (again, should a late focus event of the
  // window system take it back) until each border shows exactly while its
  // own window has the focus: the focused window's border only.
  bool FocusOn(libvint::IWindow* window) {
    const bool first = window == m_first;
    const bool met = PassUntil([&] {
      if (!window->IsForeground()) window->Activate();
      return window->IsForeground() && ServerFocus() == Xid(window) && Shown(0) == first && Shown(1) == !first;
    });
    if (!met) {
      ADD_FAILURE() << "borders " << Shown(0) << Shown(1) << " foreground " << m_first->IsForeground()
                    << m_second->IsForeground();
    }
    return met;
  }
  // A border's state, read under its stage's lock, which its window's
  // message thread holds while it shows or hides the border.
  bool Shown(size_t i) {
    libvint::IDisplayObject& stage = m_stages[i]->GetStageObject();
    stage.Lock();
    const bool shown = m_borders[i]->IsShown();
    stage.Unlock();
    return shown;
  }
  bool Viewable(libvint::IWindow* window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_peer, Xid(window), &attributes) != 0 && attributes.map_state == IsViewable;
  }
  // The window that has the focus as the X server sees it.
  unsigned long ServerFocus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_peer, &focus, &revert);
    return focus;
  }
  unsigned long Xid(libvint::IWindow* window) { return m_x11->NativeWindow(window->GetNativeHandle()); }
  CXvfb m_xvfb{std::vector<std::string>{}};
  Display* m_peer = nullptr;
  std::unique_ptr<platform::CX11WindowSystem> m_x11;
  chrometest::CChromeStore m_store;
  std::shared_ptr<chrometest::CChromeContainer> m_container = std::make_shared<chrometest::CChromeContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  libvint::IWindow* m_first = nullptr;
  libvint::IWindow* m_second = nullptr;
  std::vector<std::shared_ptr<CTndPokerTableActionHighlightBorder>> m_borders;
  std::vector<libvint::IStage*> m_stages;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> m_frames;
};

TEST_F(CHighlightBorderX11Test, EachBorderFollowsTheFocusOfItsOwnWindow) {
  // Each activation goes through the server, whose focus events the window
  // system turns into the focus messages that every window's border hears,
  // each acting on its own window's only.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(FocusOn(m_first)) << "round " << round;
    ASSERT_TRUE(FocusOn(m_second)) << "round " << round;
  }
  ASSERT_TRUE(FocusOn(m_first));
  EXPECT_EQ(m_frames[0]->GetChildObjectAt(0)->GetColor(), 4294951175u);
}

TEST_F(CHighlightBorderX11Test, PointerMovementOverAWindowBringsItToTheForeground) {
  ASSERT_TRUE(FocusOn(m_first));
  ASSERT_TRUE(FocusOn(m_second));
  // The window's input path posts 512 from the object under the pointer;
  // the border of that window raises it, and the focus follows.
  m_frames[0]->PostMessage(512, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return m_first->IsForeground() && Shown(0) && !Shown(1); }));
  // With focus on hover off, movement moves nothing: posted after the
  // settings, the move reaches the border after them.
  CTndVariant off;
  off.SetKey("tableWindowFocusOnHover", false);
  m_boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, off);
  m_frames[1]->PostMessage(512, CTndVariant());
  constexpr uint32_t kDelivered = 0x7ffe0002;
  // Each window's message thread delivers in order: a marker after them
  // on both windows says both borders have heard the settings and the move.
  auto firstProbe = std::make_shared<CProbe>(kDelivered);
  auto secondProbe = std::make_shared<CProbe>(kDelivered);
  m_first->AddMessageCallback(firstProbe);
  m_second->AddMessageCallback(secondProbe);
  m_boss->PostMessage(kDelivered, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return firstProbe->Seen() && secondProbe->Seen(); }));
  EXPECT_TRUE(m_first->IsForeground());
  EXPECT_FALSE(Shown(0)) << "the setting is off everywhere";
  EXPECT_FALSE(Shown(1));
}

}  // namespace
