#include "libvint/media/asset_kind.h"

namespace libvint {

const char* TndAssetListName(EAssetKind kind) {
  switch (kind) {
    case EAssetKind::kTexture:
      return "textures";
    case EAssetKind::kAtlas:
      return "atlases";
    case EAssetKind::kSound:
      return "sounds";
    case EAssetKind::kFont:
      return "fonts";
    case EAssetKind::kBitmap:
      return "bitmaps";
    case EAssetKind::kMemoryFile:
      return "shared_memory_files";
  }
  return "";
}

}  // namespace libvint
