#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tndpokerlib/net/posix_tz_rule.h"

namespace tndpokerlib {

// One time zone read from a TZif file of version 2 or later (the system's
// zoneinfo files): its transitions with 64-bit times, its local time types,
// and the POSIX TZ footer that continues the zone past the last transition.
// Immutable once parsed; any thread may evaluate.
//   CTndTzifZone paris; paris.LoadFile(zoneinfoFolder + "Europe/Paris");
//   paris.Evaluate(instant, offsetSeconds, abbreviation);
class CTndTzifZone {
 public:
  // Files above this size are refused.
  static constexpr size_t kMaxFileBytes = 1 << 20;

  // False, leaving the zone as it was, for a version-1 file, a wrong magic,
  // counts that do not fit the data, type or designation indices out of range,
  // or a footer that is not a TZ rule.
  bool Parse(const uint8_t* data, size_t size);
  // Reads the whole file and parses it; false when it cannot be read.
  bool LoadFile(const std::string& path);
  // The offset east of UTC in seconds and the designation at the UTC
  // instant: the first local time type before the first transition, the
  // footer rule from the last transition on when there is one.
  void Evaluate(int64_t utcSeconds, int32_t& offsetSeconds, std::string& abbreviation) const;

 private:
  struct SLocalTimeType {
    int32_t offsetSeconds = 0;
    std::string abbreviation;
  };

  // The counts of a TZif header, in the order the file holds them.
  struct SCounts {
    uint32_t utLocal = 0;
    uint32_t standardWall = 0;
    uint32_t leapSeconds = 0;
    uint32_t transitions = 0;
    uint32_t types = 0;
    uint32_t designationBytes = 0;
  };

  class CReader;

  // Each reads its part of the file after the previous one; false for data
  // that does not fit the format.
  static bool SkipVersionOneBlock(CReader& reader);
  static bool ReadCounts(CReader& reader, SCounts& counts);
  bool ReadTransitions(CReader& reader, const SCounts& counts);
  bool ReadTypes(CReader& reader, const SCounts& counts);
  bool ReadFooter(CReader& reader);

  std::vector<int64_t> m_transitionTimes;
  std::vector<uint8_t> m_transitionTypes;
  std::vector<SLocalTimeType> m_types;
  bool m_hasFooter = false;
  CTndPosixTzRule m_footer;
};

}  // namespace tndpokerlib
