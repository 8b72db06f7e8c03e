#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/memory_mapped_file.h"
#include "foundation/string.h"
#include "libvint/media/asset_kind.h"

namespace libvint {

class CBitmap;
class CFontFace;
class CSound;
class CTextureAtlas;
class ITexture;

// One asset of a loading request on its way through the read and decode threads.
struct SAssetItem {
  EAssetKind kind = EAssetKind::kTexture;
  TTndString<char> id;
  TTndString<char> file;
  TTndString<char> group;
  // The file's bytes: given with the request, or read by the read thread.
  std::vector<uint8_t> bytes;
  bool fromMemory = false;
  bool smoothing = false;
  bool mipmaps = false;
  bool duplicate = false;
  // A memory file mapped by the read thread.
  std::shared_ptr<CTndMemoryMappedFile> mappedFile;
};

// What an asset became; the member of its kind is set.
struct SLoadedAsset {
  std::shared_ptr<ITexture> texture;
  std::shared_ptr<CTextureAtlas> atlas;
  std::shared_ptr<CSound> sound;
  std::shared_ptr<CFontFace> font;
  std::shared_ptr<CBitmap> bitmap;
  std::shared_ptr<CTndMemoryMappedFile> memoryFile;
};

}  // namespace libvint
