#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/string.h"

class CTndVariant;

namespace tndpokerlib {

// The decoding of one "hhfeed" push, apart from the files it goes to, so
// that the feeder thread only writes.

// Longest hand text taken from one push; a longer one is dropped.
inline constexpr uint64_t kTndMaxHandTextBytes = 4ull * 1024 * 1024;

enum class ETndHandInflate {
  // The stream ended.
  Complete,
  // The stream is damaged or cut short: the text holds what came before.
  Damaged,
  // The text grew past the limit (a compression bomb): nothing is kept.
  TooLarge,
};

// Inflates one zlib stream (RFC 1950 wrapper) into `text`, in steps of some
// kilobytes, ending at the stream's end, an error, or a step that makes no
// progress.
ETndHandInflate TndInflateHandText(const std::string& compressed, uint64_t maxTextBytes, std::string& text);

// A "filename" the feeder writes: one path segment of letters, digits,
// blanks, ".", "-" and "_", not starting with "." (a longer name than the
// cap is shortened by TndCapHandFileName, not refused).
bool TndIsSafeHandFileName(const TTndString<char>& name);

// The longest file name the hand files get, in bytes.
inline constexpr size_t kTndMaxHandFileNameBytes = 200;

// The name itself when within kTndMaxHandFileNameBytes; else its start, "-",
// sixteen hex digits of a hash of the whole name and its extension (up to
// eight bytes), so that long names that differ stay apart. Every name the
// hand files are written under goes through it.
TTndString<char> TndCapHandFileName(const TTndString<char>& name);

// The file and the bytes of one push: the file name relative to the
// automatic export folder ("filename", else "HH<date> T<instance>.txt" with
// the date of "timestamp" shifted by the time-zone minutes; capped), and the hand's
// text followed by "\n\n\n". False, nothing to write, for a payload without
// a safe name, with an instance that is not letters and digits, without
// "hh", with "hh" that is not strict Base64, or with a text over the limit.
bool TndDecodeHandHistoryFeed(const CTndVariant& payLoad, int32_t timeZoneMinutes, uint64_t maxTextBytes,
                              TTndString<char>& fileName, std::string& bytes);

}  // namespace tndpokerlib
