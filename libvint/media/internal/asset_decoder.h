#pragma once

#include "foundation/string.h"
#include "libvint/media/internal/asset_item.h"

namespace libvint {

class CBitmapLoaders;
class IVideoDriver;

// The two working steps of a loading request: reading an asset's file and
// turning its bytes into the asset. Stateless; the assets manager's read
// and decode threads call them.
class CAssetDecoder {
 public:
  // Fills item.bytes from item.file (virtual paths work), or maps a memory
  // file; nothing for bytes given with the request. False with `error` set.
  static bool Read(SAssetItem& item, TTndString<char>& error);
  // Decodes item.bytes into the asset of its kind; textures and atlas pages
  // are made on `driver`. False with `error` set.
  static bool Decode(SAssetItem& item, IVideoDriver& driver, const CBitmapLoaders& loaders, SLoadedAsset& loaded,
                     TTndString<char>& error);
};

}  // namespace libvint
