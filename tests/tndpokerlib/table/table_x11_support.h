#pragma once

#include <cstdint>

#include "platform/gpu/rgba_image.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tabletest {

// The window's top-left width x height pixels as the X server shows them;
// empty when the server has no picture of it.
inline platform::gpu::SRgbaImage ReadX11Window(Display* display, unsigned long xid, int32_t width, int32_t height) {
  platform::gpu::SRgbaImage picture;
  XSync(display, False);
  XImage* image = XGetImage(display, xid, 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.reserve(static_cast<size_t>(width * height) * 4);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.pixels.insert(picture.pixels.end(), {static_cast<uint8_t>((pixel & image->red_mask) >> 16),
                                                   static_cast<uint8_t>((pixel & image->green_mask) >> 8),
                                                   static_cast<uint8_t>(pixel & image->blue_mask), 255});
    }
  }
  XDestroyImage(image);
  return picture;
}

}  // namespace tabletest
