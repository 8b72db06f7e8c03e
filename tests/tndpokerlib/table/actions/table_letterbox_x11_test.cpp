#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

// After the rest: Xlib's macros clash with names above.
#include "tests/tndpokerlib/table/actions/table_x11_fixture.h"

namespace actionstest {
namespace {

// The table in an X11 window squarer than the narrowest shape its design
// supports: it fits itself into a band of the window, and the X server's
// picture of the window shows it there and nowhere else.
class CTableLetterboxX11Test : public CActionsX11Test {
 protected:
  static libvint::SRect ViewportOf(libvint::IStage* stage) {
    if (stage == nullptr) return {};
    stage->GetStageObject().Lock();
    const libvint::SRect viewport = stage->GetViewportRect();
    stage->GetStageObject().Unlock();
    return viewport;
  }
  static bool IsBlack(const SPixel& pixel) { return pixel.r == 0 && pixel.g == 0 && pixel.b == 0; }
  // Whether every pixel of rows [top, bottom) is black.
  static bool RowsBlack(const platform::gpu::SRgbaImage& picture, int32_t top, int32_t bottom) {
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = 0; x < picture.width; ++x) {
        if (!IsBlack(PixelAt(picture, x, y))) return false;
      }
    }
    return true;
  }
  // How many pixels of row y are not black.
  static int32_t DrawnInRow(const platform::gpu::SRgbaImage& picture, int32_t y) {
    int32_t drawn = 0;
    for (int32_t x = 0; x < picture.width; ++x) drawn += IsBlack(PixelAt(picture, x, y)) ? 0 : 1;
    return drawn;
  }
};

TEST_F(CTableLetterboxX11Test, ASquareWindowShowsTheTableInTheBandItsInputIsMappedTo) {
  std::shared_ptr<CActionsTable> table = OpenActionsTable(ScriptTable());
  ASSERT_TRUE(table);
  // The table window keeps 16:9 while it is dragged; a window the system
  // sizes (maximised or full screen on a squarer display) does not.
  m_window->SetClientAspectRatio(-1, -1);
  ASSERT_TRUE(m_window->SetClientSize(800, 800));
  libvint::IStage* game = table->GetCurrentGameStage();
  libvint::IStage* ui = PanelStage();
  ASSERT_NE(ui, nullptr);
  // 800 pixels wide at the narrowest supported 4:3 is 600 high, centred.
  const libvint::SRect band{0, 100, 800, 700};
  ASSERT_TRUE(PassUntil([&] { return ViewportOf(game) == band && ViewportOf(ui) == band; }))
      << "the table fits its stages into the band";

  platform::gpu::SRgbaImage picture;
  const bool shown = PassUntil([&] {
    picture = ReadWindow();
    if (picture.width != 800 || picture.height != 800) return false;
    return RowsBlack(picture, 0, band.top) && RowsBlack(picture, band.bottom, 800) && DrawnInRow(picture, band.top) > 0;
  });
  if (picture.width > 0) {
    EXPECT_TRUE(platform::gpu::WritePngFile(
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "table_letterbox_x11.png")
            .string(),
        picture));
  }
  ASSERT_TRUE(shown) << "the table is drawn from the band's first row on, the rest of the window black";
  EXPECT_GT(DrawnInRow(picture, 400), 700) << "the table across the band's middle";
}

}  // namespace
}  // namespace actionstest
