#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"

// The arithmetic of the promotion-package overlay's timelines: the package
// period as shares of a bar, the boundary markers of the promotions with the
// pass that silences date labels lying too close together, the number of
// scale units, and each promotion's status against server time. A value
// type, made and used by the overlay on the lobby window's message thread.
class CTalmirLobbyPromoPackageTimeline {
 public:
  enum EStatus { kComing = 0, kLive = 1, kFinished = 2 };

  struct SMarker {
    int32_t index = 0;
    // Midnight of the boundary's UTC date.
    int64_t day = 0;
    bool isStart = false;
    bool showMarker = false;
    bool showDate = false;
    bool markerAllowed = true;
    bool dateAllowed = true;
  };

  struct SShares {
    float start = 0.0f;
    float end = 0.0f;
    // 1 - (start + end).
    float width = 0.0f;
  };

  // A period of zero or negative length places nothing (Valid is false).
  CTalmirLobbyPromoPackageTimeline(uint64_t packageStart, uint64_t packageEnd);

  bool Valid() const { return m_range > 0; }
  // Start share = (start - package start) / R, end share = (package end -
  // end) / R, from 32-bit second differences in single precision; zeros when
  // the period is empty.
  SShares SharesOf(uint64_t start, uint64_t end) const;
  // (now - package start) / R; 0 for an empty period.
  float PositionOf(int64_t now) const;
  // floor(R / (unit days) + 0.5); 0 for an empty period.
  int32_t ScaleCount(int32_t unitDays) const;

  // Appends the start, then the end record of promotion `index`.
  void AddPromotion(int32_t index, uint64_t start, uint64_t end);
  // Sets the show flags over every ordered pair of markers; `windowDays` of
  // 1 makes dates on consecutive days collide.
  void RemoveOverlaps(int32_t windowDays);
  const std::vector<SMarker>& Markers() const { return m_markers; }
  // The first record of the promotion's start or end; null without one.
  const SMarker* Find(int32_t index, bool isStart) const;

  static EStatus StatusAt(int64_t now, uint64_t start, uint64_t end);
  // Midnight of the UTC date of `time`.
  static int64_t DayOf(uint64_t time);
  // "%s %d": the month's abbreviation ("common.text.monthAbbrev.month%d"
  // through the default localizer, no key fallback) and the day of the month
  // of the UTC date.
  static TTndString<char> DateLabel(uint64_t time);

 private:
  uint64_t m_start;
  int32_t m_range;
  std::vector<SMarker> m_markers;
};
