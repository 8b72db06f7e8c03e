#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

inline constexpr const char* kContentValidationTableGuid = "aea238d3-5b3a-4df9-83cf-8b49d5511f65";

// Checks that the asset files listed by a content-validation manifest are
// present and match their MD5 checksums. The checksums detect corrupted or
// incomplete packages; they are no defence against deliberate tampering.
class ITndPokerContentValidationHelperTable {
 public:
  virtual ~ITndPokerContentValidationHelperTable() = default;

  // Replaces the file list by the manifest's files for this device; false,
  // keeping the list, when the text is no JSON object with members.
  virtual bool Initialize(const TTndString<char>& manifest) = 0;
  // Verifies the listed files in path order (from `path` when it is given);
  // false at the first broken or missing mandatory file, which is logged.
  virtual bool Validate(const TTndString<char>& path, bool requireListed) = 0;
};

}  // namespace tndpokerlib
