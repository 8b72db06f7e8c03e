#include "tests/app/e2e/picture_rest.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "tests/app/e2e/x11_client_run.h"

namespace e2etest {

namespace {

// Whether at most a thousandth of the pictures' pixels differ in a colour
// channel by more than the server's rounding: a caret or a clock's digit
// may change meanwhile, a move or a fade changes far more.
bool AlikeShare(const platform::gpu::SRgbaImage& a, const platform::gpu::SRgbaImage& b) {
  size_t differing = 0;
  for (size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(int32_t{a.pixels[i + c]} - int32_t{b.pixels[i + c]}) > 2) {
        ++differing;
        break;
      }
    }
  }
  return differing * 1000 <= a.pixels.size() / 4;
}

}  // namespace

bool CPictureRest::Step(libvint::IWindow* window) {
  if (!m_run.ServerShowsAFrameSince(window)) return false;
  platform::gpu::SRgbaImage picture = m_run.ReadWindow(window);
  const bool alike = picture.width > 0 && picture.width == m_picture.width && picture.height == m_picture.height &&
                     AlikeShare(picture, m_picture);
  m_picture = std::move(picture);
  return alike;
}

}  // namespace e2etest
