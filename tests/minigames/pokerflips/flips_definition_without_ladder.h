#pragma once

#include <cstdint>
#include <vector>

#include "foundation/file.h"
#include "foundation/object.h"
#include "foundation/path_resolver.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/promo_game_definition.h"

namespace flipstest {

// The cache alone: without its root the path would name the installed copy.
inline constexpr const char* kCachedDefinition = "cache:/assets/games/pokerflips/pokerflips-Desktop.rdf.bin";

inline void AppendInt32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Poker flips's installed definition without its ladder, put in the user's
// cache, where the game reads its definition first: the layout's prize table
// then stands in for the ladder. Encoded as the asset compiler writes it.
// False, writing nothing, before the user's folders are known.
inline bool CacheFlipsDefinitionWithoutLadder() {
  if (CTndPathResolver::GetInstance()->GetCacheRoot().empty()) return false;
  CTndFile installed("app:/assets/games/pokerflips/pokerflips-Desktop.rdf.bin", kTndFileRead | kTndFileBinary);
  if (!installed.Open() || installed.GetSize() == 0) return false;
  std::vector<uint8_t> bytes(installed.GetSize());
  if (installed.Read(bytes.data(), installed.GetSize()) != bytes.size()) return false;
  CTndObject definition;
  if (!definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
  TndVariantMap& entries = definition.GetEntries();
  if (entries.erase("pokerflipsPrizeLadderConfiguration") != 1) return false;
  std::vector<uint8_t> out = {0x02, 0x01};
  AppendInt32(out, static_cast<uint32_t>(entries.size()));
  for (const auto& [key, value] : entries) {
    AppendInt32(out, static_cast<uint32_t>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    value->WriteBinary(out);
  }
  CTndFile cached(kCachedDefinition, kTndFileWrite | kTndFileBinary);
  // A game of an earlier test in this process parsed the installed one.
  tndpokerlib::CTndPromoGameDefinition::ResetCacheForTests();
  return cached.Open() && cached.Write(out.data(), static_cast<uint32_t>(out.size())) == out.size();
}

// The installed definition in use again.
inline void DropCachedFlipsDefinition() {
  if (!CTndPathResolver::GetInstance()->GetCacheRoot().empty()) TndDeleteFile(kCachedDefinition);
  tndpokerlib::CTndPromoGameDefinition::ResetCacheForTests();
}

}  // namespace flipstest
