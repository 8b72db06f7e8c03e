#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <vector>

#include "foundation/string.h"
#include "libvint/media/bitmap_loader.h"

namespace libvint {

class CBitmap;

// The image formats the assets manager decodes, chosen by each file's
// signature. The manager registers the engine's loaders (PNG, JPEG, BMP,
// DDS) when it is initialised; decoding may run on any thread while
// loaders are registered.
//   CBitmapLoaders loaders; loaders.RegisterBuiltInLoaders(); loaders.Load(bytes, size, bitmap, error);
class CBitmapLoaders {
 public:
  // Adds the PNG, JPEG, BMP and DDS loaders once.
  void RegisterBuiltInLoaders();
  // The first registered loader that recognises the bytes, or null.
  std::shared_ptr<IBitmapLoader> Find(const uint8_t* data, size_t size) const;
  // Decodes with the loader Find picks; false with `error` set when no loader
  // knows the bytes or the loader refuses them.
  bool Load(const uint8_t* data, size_t size, CBitmap& bitmap, TTndString<char>& error) const;

 private:
  mutable std::shared_mutex m_mutex;
  std::vector<std::shared_ptr<IBitmapLoader>> m_loaders;
  bool m_builtInsRegistered = false;
};

}  // namespace libvint
