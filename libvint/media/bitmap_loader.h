#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/string.h"

namespace libvint {

class CBitmap;

// One image file format the assets manager can decode. A loader is told the
// file's bytes and recognises its format by the leading signature, so that
// files are decoded by what they hold, not by their names. Loaders keep no
// state between calls: any thread may decode with one at any time.
class IBitmapLoader {
 public:
  virtual ~IBitmapLoader() = default;

  // The format's short name for log lines ("png", "jpeg", ...).
  virtual const char* GetName() const = 0;
  // Whether the bytes begin with this format's signature.
  virtual bool CanLoad(const uint8_t* data, size_t size) const = 0;
  // Decodes the whole image into `bitmap`. Corrupt, truncated, unsupported
  // or absurdly sized input gives false with `error` set and `bitmap` empty;
  // nothing is read beyond `size` bytes.
  virtual bool Load(const uint8_t* data, size_t size, CBitmap& bitmap, TTndString<char>& error) const = 0;
};

}  // namespace libvint
