#include "libvint/render/pixel_format.h"

namespace libvint {

uint32_t TndGetBitsPerPixel(uint32_t pixelFormat) {
  switch (pixelFormat) {
    case 0:
    case 1:
      return 8;
    case 2:
    case 3:
    case 7:
      return 16;
    case 4:
      return 24;
    case 5:
    case 6:
    case 8:
    case 10:
      return 32;
    case 9:
    case 11:
      return 64;
    case 12:
      return 128;
    default:
      return 0;
  }
}

}  // namespace libvint
