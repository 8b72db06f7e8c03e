#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11_window_system.h"
#include "tests/support/openbox.h"
#include "tests/support/xvfb.h"
#include "tests/tndpokerlib/tiling/tiling_fixture.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xlib.h>

namespace tilingtest {
namespace {

// The tiling test's engine on an X server of its own with Debian's openbox
// managing the windows, so that they have real frames; the test's own
// connection reads back where the server has them.
class CTilingX11Test : public CTilingTest {
 protected:
  void SetUp() override {
    if (!m_xvfb.Running()) TND_X11_UNAVAILABLE() << "no X server: " << m_xvfb.Failure();
    m_peer = XOpenDisplay(m_xvfb.Name().c_str());
    ASSERT_NE(m_peer, nullptr);
    m_openbox = std::make_unique<COpenbox>(m_xvfb.Name());
    if (!m_openbox->Running()) TND_X11_UNAVAILABLE() << m_openbox->Failure();
    m_x11 = platform::CX11WindowSystem::Connect(m_xvfb.Name().c_str());
    ASSERT_NE(m_x11, nullptr);
    m_windows = m_x11.get();
    CTilingTest::SetUp();
  }
  void TearDown() override {
    if (m_x11 != nullptr) CTilingTest::TearDown();
    m_x11.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
    m_openbox.reset();
  }

  std::vector<long> Longs(unsigned long xid, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(m_peer, xid, XInternAtom(m_peer, name, False), 0, 64, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
      const auto* longs = reinterpret_cast<const long*>(data);
      values.assign(longs, longs + count);
    }
    if (data != nullptr) XFree(data);
    return values;
  }
  // The window's frame on the screen as the X server has it: the client
  // area's place and size widened by the frame extents openbox published.
  platform::SRect ServerOuter(int64_t id) {
    const unsigned long xid = m_x11->NativeWindow(WindowOf(id)->GetNativeHandle());
    XSync(m_peer, False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_peer, xid, &attributes);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(m_peer, xid, DefaultRootWindow(m_peer), 0, 0, &x, &y, &child);
    const std::vector<long> extents = Longs(xid, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4) return {x, y, x + attributes.width, y + attributes.height};
    return {static_cast<int32_t>(x - extents[0]), static_cast<int32_t>(y - extents[2]),
            static_cast<int32_t>(x + attributes.width + extents[1]),
            static_cast<int32_t>(y + attributes.height + extents[3])};
  }

  CXvfb m_xvfb{std::vector<std::string>{}};
  Display* m_peer = nullptr;
  std::unique_ptr<COpenbox> m_openbox;
  std::unique_ptr<platform::CX11WindowSystem> m_x11;
};

// Two windows with openbox's frames on the 1280 x 1024 screen, tiled 2 x 1
// with their own size: side by side from the work area's corner.
TEST_F(CTilingX11Test, TwoWindowsTiledSideBySideAsTheServerHasThem) {
  Start();
  const int64_t first = Open({620, 400}, {200, 300});
  const int64_t second = Open({620, 400}, {300, 200});
  for (int64_t id : {first, second}) WindowOf(id)->Show(true);
  // The engine knows both frames as openbox drew them before it places them.
  for (int64_t id : {first, second}) {
    const unsigned long xid = m_x11->NativeWindow(WindowOf(id)->GetNativeHandle());
    ASSERT_TRUE(PassUntil([&] {
      const std::vector<long> extents = Longs(xid, "_NET_FRAME_EXTENTS");
      const auto facts = m_x11->Facts(WindowOf(id)->GetNativeHandle());
      return extents.size() == 4 && facts && facts->client.left - facts->outer.left == extents[0] &&
             facts->client.top - facts->outer.top == extents[2];
    })) << "openbox framed window "
        << id;
  }
  ASSERT_TRUE(m_manager->TileGameModules(first, {2, 1}, 1, false));
  // The frames' corners as the server has them, where the grid put them. The
  // windows' outer sizes are the window layer's bookkeeping under a real
  // window manager and arrive asynchronously, so the grid's own step is read.
  const auto grid = m_manager->GetGrids().begin()->second;
  EXPECT_EQ(grid.xSpacing, std::min(grid.targetWidth, 1280 - grid.targetWidth));
  const auto corner = [this](int64_t id, int32_t x, int32_t y) {
    PassUntil([&] { return ServerOuter(id).left == x && ServerOuter(id).top == y; });
    const platform::SRect outer = ServerOuter(id);
    return std::to_string(outer.left) + "," + std::to_string(outer.top);
  };
  EXPECT_EQ(corner(first, 0, 0), "0,0");
  EXPECT_EQ(corner(second, grid.xSpacing, 0), std::to_string(grid.xSpacing) + ",0");
}

}  // namespace
}  // namespace tilingtest
