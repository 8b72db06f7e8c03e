#include <cstddef>
#include <cstdint>

#include "libvint/media/bitmap.h"
#include "libvint/media/png_loader.h"

// Any input either decodes to an image of the size it claims or fails with
// an error, leaving the bitmap empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const libvint::CPngLoader loader;
  libvint::CBitmap bitmap;
  TTndString<char> error;
  if (loader.Load(data, size, bitmap, error)) {
    if (bitmap.GetByteSize() != bitmap.GetPitch() * static_cast<size_t>(bitmap.GetHeight())) {
      __builtin_trap();
    }
  } else if (!bitmap.IsEmpty() || error.empty()) {
    __builtin_trap();
  }
  return 0;
}
