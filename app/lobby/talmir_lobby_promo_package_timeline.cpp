#include "app/lobby/talmir_lobby_promo_package_timeline.h"

#include <cmath>
#include <ctime>
#include <string>

#include "foundation/numeric_cast.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"

namespace {

constexpr int64_t kDaySeconds = 86400;

// Seconds between two times as the 32-bit value the shares are made of.
int32_t Difference(uint64_t later, uint64_t earlier) {
  return static_cast<int32_t>(static_cast<uint32_t>(later - earlier));
}

void Confirm(CTalmirLobbyPromoPackageTimeline::SMarker& marker) {
  if (marker.markerAllowed) marker.showMarker = true;
  if (marker.dateAllowed) marker.showDate = true;
}

void Silence(CTalmirLobbyPromoPackageTimeline::SMarker& marker) {
  marker.showDate = false;
  marker.dateAllowed = false;
}

}  // namespace

CTalmirLobbyPromoPackageTimeline::CTalmirLobbyPromoPackageTimeline(uint64_t packageStart, uint64_t packageEnd)
    : m_start(packageStart), m_range(packageEnd > packageStart ? Difference(packageEnd, packageStart) : 0) {}

CTalmirLobbyPromoPackageTimeline::SShares CTalmirLobbyPromoPackageTimeline::SharesOf(uint64_t start,
                                                                                     uint64_t end) const {
  SShares shares;
  if (!Valid()) return shares;
  const float range = static_cast<float>(m_range);
  shares.start = static_cast<float>(Difference(start, m_start)) / range;
  const uint64_t packageEnd = m_start + static_cast<uint64_t>(m_range);
  shares.end = static_cast<float>(Difference(packageEnd, end)) / range;
  shares.width = 1.0f - (shares.start + shares.end);
  return shares;
}

float CTalmirLobbyPromoPackageTimeline::PositionOf(int64_t now) const {
  if (!Valid()) return 0.0f;
  return static_cast<float>(Difference(static_cast<uint64_t>(now), m_start)) / static_cast<float>(m_range);
}

int32_t CTalmirLobbyPromoPackageTimeline::ScaleCount(int32_t unitDays) const {
  if (!Valid()) return 0;
  const float units = static_cast<float>(m_range) / static_cast<float>(std::max(1, unitDays) * kDaySeconds);
  return TndClampToInteger<int32_t>(std::floor(units + 0.5f));
}

void CTalmirLobbyPromoPackageTimeline::AddPromotion(int32_t index, uint64_t start, uint64_t end) {
  SMarker first;
  first.index = index;
  first.day = DayOf(start);
  first.isStart = true;
  m_markers.push_back(first);
  SMarker last;
  last.index = index;
  last.day = DayOf(end);
  m_markers.push_back(last);
}

void CTalmirLobbyPromoPackageTimeline::RemoveOverlaps(int32_t windowDays) {
  const int64_t window = static_cast<int64_t>(std::max(1, windowDays)) * kDaySeconds + 1;
  for (size_t i = 0; i < m_markers.size(); ++i) {
    SMarker& a = m_markers[i];
    for (size_t j = 0; j < m_markers.size(); ++j) {
      if (i == j) continue;
      SMarker& b = m_markers[j];
      if (a.isStart && a.day < b.day) {
        if (b.day <= a.day + window) Silence(b);
        Confirm(a);
      } else if (a.isStart && b.day < a.day) {
        // An earlier end loses its date, an earlier start keeps it.
        if (a.day <= b.day + window && b.dateAllowed) {
          b.showDate = b.isStart;
          b.dateAllowed = b.isStart;
        }
        if (a.markerAllowed) a.showMarker = true;
        if (a.dateAllowed) a.showDate = !b.isStart;
      } else if (!a.isStart && b.day < a.day) {
        if (b.day >= a.day - window) Silence(b.isStart ? a : b);
        Confirm(a);
      } else if (!a.isStart && a.day < b.day) {
        if (b.day <= a.day + window) Silence(a);
        Confirm(a);
      }
      if (a.day == b.day && a.index < b.index) {
        Confirm(a);
        b.showMarker = b.showDate = b.markerAllowed = b.dateAllowed = false;
      }
    }
  }
}

const CTalmirLobbyPromoPackageTimeline::SMarker* CTalmirLobbyPromoPackageTimeline::Find(int32_t index,
                                                                                        bool isStart) const {
  for (const SMarker& marker : m_markers)
    if (marker.index == index && marker.isStart == isStart) return &marker;
  return nullptr;
}

CTalmirLobbyPromoPackageTimeline::EStatus CTalmirLobbyPromoPackageTimeline::StatusAt(int64_t now, uint64_t start,
                                                                                     uint64_t end) {
  if (now < static_cast<int64_t>(start)) return kComing;
  if (static_cast<int64_t>(end) < now) return kFinished;
  return kLive;
}

int64_t CTalmirLobbyPromoPackageTimeline::DayOf(uint64_t time) {
  const int64_t seconds = static_cast<int64_t>(time);
  return seconds - (((seconds % kDaySeconds) + kDaySeconds) % kDaySeconds);
}

TTndString<char> CTalmirLobbyPromoPackageTimeline::DateLabel(uint64_t time) {
  const std::time_t seconds = static_cast<std::time_t>(time);
  std::tm calendar{};
  if (gmtime_r(&seconds, &calendar) == nullptr) return "";
  TTndString<char> month;
  if (libvint::CLangLocalizer* localizer = tndpokerlib::TndLobbyLocalizer(nullptr)) {
    const std::string id = "common.text.monthAbbrev.month" + std::to_string(calendar.tm_mon + 1);
    month = localizer->GetText(id.c_str(), false);
  }
  return month + " " + std::to_string(calendar.tm_mday);
}
