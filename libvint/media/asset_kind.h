#pragma once

#include <cstddef>

namespace libvint {

// The kinds of asset the assets manager loads, each with its own ids. The
// names are the keys of a module's asset lists (CAssetsManager::QueueAssetLists).
enum class EAssetKind { kTexture, kAtlas, kSound, kFont, kBitmap, kMemoryFile };

inline constexpr size_t kAssetKindCount = 6;

// "textures", "atlases", "sounds", "fonts", "bitmaps", "shared_memory_files".
const char* TndAssetListName(EAssetKind kind);

}  // namespace libvint
