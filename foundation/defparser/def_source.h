#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"

namespace tnddefparser {

// One open source of a parse: a file read whole into `text`, or a caller's
// buffer in memory (`text` empty, `data` borrowed). The parser keeps them as a
// stack, the innermost being the one read; each counts its own lines and holds
// the states of its own open #if blocks.
struct SDefSource {
  // Index into the parser's file names; -1 until the opener assigns it.
  int32_t fileIndex = -1;
  int32_t line = 1;
  int32_t position = 0;
  TTndString<char> text;
  // The first byte to read: text's bytes for a file, the caller's for memory.
  const char* data = nullptr;
  int32_t length = 0;
  // The name the source was opened under; empty for a memory text.
  TTndString<char> name;
  // One value per open #if, #ifdef or #ifndef, innermost last: 1 while the
  // current branch is read, 0 while no branch has been taken, 2 or more when
  // every further branch is skipped.
  std::vector<int32_t> conditionalStates;
  // The real path of a file source, so that an #include cycle is recognised.
  TTndString<char> fullPath;
};

}  // namespace tnddefparser
