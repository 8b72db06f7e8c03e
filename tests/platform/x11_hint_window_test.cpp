#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/x11_window_system.h"
#include "tests/support/xvfb.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using platform::CX11WindowSystem;
using platform::SPoint;
using platform::WindowId;

const platform::SWindowSpec kSpec{.titleUtf8 = "Table", .x = 100, .y = 100, .outerWidth = 816, .outerHeight = 639};

struct SHintFacts {
  bool viewable = false;
  bool overrideRedirect = false;
  SPoint origin;
  int width = 0;
  int height = 0;
  // Pixels of the text's colour and of the background.
  int dark = 0;
  int pale = 0;
};

class X11HintWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!m_xvfb.Running()) TND_X11_UNAVAILABLE() << "no X server for the x11 back-end: " << m_xvfb.Failure();
    m_peer = XOpenDisplay(m_xvfb.Name().c_str());
    ASSERT_NE(m_peer, nullptr);
    m_system = CX11WindowSystem::Connect(m_xvfb.Name().c_str());
    ASSERT_NE(m_system, nullptr);
    m_window = m_system->Open(kSpec);
    m_system->SetVisible(m_window, true);
  }
  void TearDown() override {
    m_system.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
  }

  // The tooltip as another client of the server sees it.
  SHintFacts Hint() {
    SHintFacts facts;
    const unsigned long xid = m_system->HintWindow(m_window);
    // A round trip of the system's own connection: the server has done what
    // it asked before the peer looks.
    m_system->PointerPosition();
    XSync(m_peer, False);
    XWindowAttributes attributes{};
    if (xid == 0 || XGetWindowAttributes(m_peer, xid, &attributes) == 0) return facts;
    facts.viewable = attributes.map_state == IsViewable;
    facts.overrideRedirect = attributes.override_redirect != 0;
    facts.width = attributes.width;
    facts.height = attributes.height;
    Window child = 0;
    XTranslateCoordinates(m_peer, xid, DefaultRootWindow(m_peer), 0, 0, &facts.origin.x, &facts.origin.y, &child);
    if (!facts.viewable) return facts;
    XImage* image = XGetImage(m_peer, xid, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return facts;
    for (int y = 0; y < attributes.height; ++y) {
      for (int x = 0; x < attributes.width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
        if (pixel == 0xFFFFE1) ++facts.pale;
        if ((pixel & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel >> 16) < 0x60) ++facts.dark;
      }
    }
    XDestroyImage(image);
    return facts;
  }

  CXvfb m_xvfb;
  Display* m_peer = nullptr;
  std::unique_ptr<CX11WindowSystem> m_system;
  WindowId m_window = 0;
};

TEST_F(X11HintWindowTest, TheTextShowsAboveEverythingAtItsPointAndWrapsAtTheWidth) {
  ASSERT_TRUE(m_system->ShowHint(m_window, u"Fold", SPoint{300, 200}, 80));
  const SHintFacts shown = Hint();
  EXPECT_TRUE(shown.viewable);
  EXPECT_TRUE(shown.overrideRedirect) << "the window manager leaves tooltips alone";
  EXPECT_EQ(shown.origin, (SPoint{301, 201})) << "the outer corner at the point, inside its one-pixel border";
  EXPECT_GT(shown.width, 20);
  EXPECT_LT(shown.width, 80);
  EXPECT_GT(shown.dark, 10) << "the text is drawn";
  EXPECT_GT(shown.pale, shown.dark) << "on the pale background";

  ASSERT_TRUE(
      m_system->ShowHint(m_window, u"Raise to the pot, then bet again on the river \u2660", SPoint{40, 60}, 80));
  const SHintFacts wrapped = Hint();
  EXPECT_EQ(wrapped.origin, (SPoint{41, 61})) << "the same window moves";
  EXPECT_LE(wrapped.width, 80 + 8) << "lines no wider than the width, padding aside";
  EXPECT_GE(wrapped.height, 3 * (shown.height - 8)) << "the words wrap onto several lines";

  ASSERT_TRUE(m_system->ShowHint(m_window, u"\U0001F0A1 and unpaired \xD800 halves", SPoint{40, 60}, 400));
  EXPECT_TRUE(Hint().viewable) << "characters beyond the basic plane and broken pairs draw";
}

TEST_F(X11HintWindowTest, HidingUnmapsAndClosingTheOwnerDestroysIt) {
  EXPECT_EQ(m_system->HintWindow(m_window), 0u) << "made on first use";
  EXPECT_TRUE(m_system->HideHint(m_window));
  ASSERT_TRUE(m_system->ShowHint(m_window, u"Check", SPoint{10, 10}, 80));
  const unsigned long xid = m_system->HintWindow(m_window);
  ASSERT_NE(xid, 0u);
  ASSERT_TRUE(m_system->HideHint(m_window));
  EXPECT_FALSE(Hint().viewable);

  ASSERT_TRUE(m_system->Close(m_window));
  EXPECT_FALSE(m_system->ShowHint(m_window, u"Check", SPoint{10, 10}, 80)) << "no owner, no tooltip";
  // The system's round trip: the server has destroyed the tooltip before the peer looks.
  m_system->PointerPosition();
  XSync(m_peer, False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  ASSERT_NE(XQueryTree(m_peer, DefaultRootWindow(m_peer), &root, &parent, &children, &count), 0);
  bool present = false;
  for (unsigned i = 0; i < count; ++i) present = present || children[i] == xid;
  if (children != nullptr) XFree(children);
  EXPECT_FALSE(present) << "destroyed with its owner";
}

}  // namespace
