#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// A promotion game's definition file and the settings the game base reads
// from it and from its launch parameters. Definitions are parsed once per
// path into a process-wide cache (its own recursive mutex) that every
// running game shares; each game gets its own deep copy, since games write
// into their copy (asset groups, texture ids). Any thread.
class CTndPromoGameDefinition {
 public:
  static constexpr int32_t kDefaultResponseTimeoutMs = 10000;
  static constexpr int32_t kMinResponseTimeoutMs = 1000;
  static constexpr int32_t kMaxResponseTimeoutMs = 120000;
  static constexpr const char* kDefaultLanguage = "en_US";

  // The stage entries of the definition, by orientation.
  struct SStageNames {
    TTndString<char> preloaderLandscape;
    TTndString<char> preloaderPortrait;
    TTndString<char> gameLandscape;
    TTndString<char> gamePortrait;
    TTndString<char> layoutLandscape;
    TTndString<char> layoutPortrait;
    // Empty when the game has no aux stages.
    TTndString<char> auxLandscape;
    TTndString<char> auxPortrait;
  };

  // "BRAND_PARTNER_" and the brand code in upper case; empty for no brand.
  static TTndString<char> BrandDefine(const TTndString<char>& brandCode);

  // The definition at `path` (virtual prefixes allowed) into `out`, parsed
  // with the brand's define on the first load of the path and copied from
  // the cache after. False for an empty path, a parse error or an empty
  // record (nothing is cached then).
  static bool Load(const TTndString<char>& path, const TTndString<char>& brandCode, CTndVariant& out);
  // Forgets every parsed definition, for tests that change a definition file
  // between games.
  static void ResetCacheForTests();

  // A number of `record` read as int32 from any numeric type, a bool or a
  // decimal text; `fallback` when the key is missing.
  static int32_t ReadInt32(const CTndVariant& record, const char* key, int32_t fallback);
  // A text of `record`; empty when the key holds another type, `fallback`
  // when it is missing.
  static TTndString<char> ReadString(const CTndVariant& record, const char* key, const TTndString<char>& fallback);
  // The definition's "variables" record, or an empty variant.
  static const CTndVariant& Variables(const CTndVariant& definition);

  // "serverResponseTimeout" (whole seconds) in milliseconds, held to one
  // second .. two minutes: a zero or negative value would disarm the timer
  // and leave a login or play waiting for ever.
  static int32_t ResponseTimeoutMs(const CTndVariant& definition);
  static SStageNames ReadStageNames(const CTndVariant& definition);

  // The language joins a file path, so only a language code passes
  // (letters, digits, "_" and "-", 2 to 16 characters).
  static bool IsLanguageCode(const TTndString<char>& text);
  static TTndString<char> LanguageOrDefault(const TTndString<char>& text);

  // "pokerAppParams"."language" and "promoGameData"."tier" of the launch
  // parameters, each only when present (a language that is no language code
  // gives the default). False unless `params` is a record.
  static bool ApplyLaunchParams(const CTndVariant& params, TTndString<char>& language, int32_t& tier);

  // The definition's "textures", "sounds", "fonts" and "shared_memory_files"
  // entries appended to the lists of the same names in `lists` (a record),
  // each entry a copy that gets "group" when `group` is set.
  static void CollectAssets(const CTndVariant& definition, const TTndString<char>& group, CTndVariant& lists);
};

}  // namespace tndpokerlib
