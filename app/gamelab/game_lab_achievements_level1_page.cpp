#include "app/gamelab/game_lab_achievements_level1_page.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"

namespace {

using libvint::CDisplayObject;
using TndRecord::MemberPointer;

constexpr int32_t kGravityLeft = 3;
constexpr int32_t kGravityRight = 5;
constexpr int32_t kHorizontalGravityMask = 7;
constexpr int32_t kKindGrouped = 10;
constexpr int32_t kKindCompact = 11;

std::vector<int64_t> Integers(const CTndVariant& list) {
  std::vector<int64_t> values;
  for (const TndVariantPtr& value : TndRecord::Elements(list)) values.push_back(value ? value->ToInt64() : 0);
  return values;
}

// A non-empty list member replaces the values; anything else keeps them.
void ReplaceWhenListed(const CTndVariant& data, const char* key, std::vector<int64_t>& values) {
  const CTndVariant* list = MemberPointer(data, key);
  if (list != nullptr && list->GetType() == CTndVariant::TYPE_VECTOR && list->Count() > 0) values = Integers(*list);
}

void SetText(libvint::CTextField* field, const TTndString<char>& text) {
  if (field != nullptr) field->SetText(text);
}

void SetVisible(CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

// Sets the horizontal part of the layout gravity and marks the params for
// a new resolution of their relative margins.
void SetHorizontalGravity(CDisplayObject* object, int32_t gravity) {
  if (object == nullptr) return;
  libvint::CLayoutParams& params = *object->GetLayoutParams();
  const int32_t vertical = params.m_gravity < 0 ? 0 : params.m_gravity & ~kHorizontalGravityMask;
  params.m_gravity = vertical | gravity;
  params.m_changed = true;
  object->RequestLayout();
}

}  // namespace

CGameLabAchievementsLevel1Page::SClubPosition CGameLabAchievementsLevel1Page::FindClub(
    int64_t hands, const std::vector<int64_t>& thresholds) {
  SClubPosition position;
  const size_t n = thresholds.size();
  bool stopped = false;
  for (size_t j = 0; j + 1 < n; ++j) {
    position.upper = thresholds[j];
    if (position.lower <= hands && hands < position.upper) {
      stopped = true;
      break;
    }
    position.lower = position.upper;
    ++position.club;
  }
  // The search never looks at the last threshold: past the last range it
  // bounds the range, so that the bar never divides by an empty range.
  if (!stopped && n > 0) position.upper = thresholds[n - 1];
  if (position.upper <= position.lower) {
    position.progress = 1.0f;
    return position;
  }
  const float x = static_cast<float>(hands - position.lower) / static_cast<float>(position.upper - position.lower);
  position.progress = x >= 0.0f ? std::min(x, 1.0f) : 0.0f;
  return position;
}

bool CGameLabAchievementsLevel1Page::ReadConfiguration(const CTndVariant& configuration) {
  if (configuration.GetType() != CTndVariant::TYPE_MAP) return true;
  if (const CTndVariant* ranges = MemberPointer(configuration, "clubRanges")) {
    const std::vector<int64_t> values = Integers(*ranges);
    m_thresholds.insert(m_thresholds.end(), values.begin(), values.end());
  }
  m_swapRatio = TndRecord::FloatMember(configuration, "ratioHandsPlayedValueToSwapIndicatorVisibility", m_swapRatio);
  m_indicatorOffset =
      TndRecord::FloatMember(configuration, "handsPlayedIndicatorExtraHorizontalMarginOffset", m_indicatorOffset);
  return true;
}

void CGameLabAchievementsLevel1Page::BindRoles(int32_t slot, CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  const auto object = [&](const char* role) { return PatternChild(&root, patterns, role); };
  const auto text = [&](const char* role) { return dynamic_cast<libvint::CTextField*>(object(role)); };
  r.containerCurrentClubData = object("containerCurrentClubData");
  r.textCurrentClubPlayersValue = text("textCurrentClubPlayersValue");
  r.textNoClub = object("textNoClub");
  r.textCurrentClubValue = text("textCurrentClubValue");
  r.indicatorHandsProgressValue = object("indicatorHandsProgressValue");
  r.containerHandsPlayedIndicator = object("containerHandsPlayedIndicator");
  r.textHandsPlayedValue = text("textHandsPlayedValue");
  r.textHandsPlayedLabel = text("textHandsPlayedLabel");
  r.progressHands = object("progressHands");
  r.textMinRangeValue = text("textMinRangeValue");
  r.textMaxRangeValue = text("textMaxRangeValue");
}

void CGameLabAchievementsLevel1Page::ReadData(const CTndVariant& data) {
  m_handsPlayed = 0;
  if (const CTndVariant* hands = MemberPointer(data, "handsPlayed")) m_handsPlayed = hands->ToInt64();
  ReplaceWhenListed(data, "clubRanges", m_thresholds);
  ReplaceWhenListed(data, "playersInClub", m_playersInClub);
}

void CGameLabAchievementsLevel1Page::FillValues(int32_t slot) {
  if (m_thresholds.empty() || m_playersInClub.empty()) return;
  const SRecord& r = m_records[slot];
  const SClubPosition club = FindClub(m_handsPlayed, m_thresholds);
  const bool inClub = club.club >= 0;
  SetVisible(r.textNoClub, !inClub);
  SetText(r.textCurrentClubValue, inClub ? FormatCount(club.lower, kKindCompact) : TTndString<char>());
  const bool members = inClub && static_cast<size_t>(club.club) < m_playersInClub.size();
  SetText(r.textCurrentClubPlayersValue,
          members ? FormatCount(m_playersInClub[static_cast<size_t>(club.club)], kKindGrouped) : TTndString<char>());
  SetVisible(r.containerCurrentClubData, inClub);
  PlaceIndicator(r, club.progress);
  SetText(r.textHandsPlayedValue, FormatCount(m_handsPlayed, kKindGrouped));
  SetText(r.textMinRangeValue, FormatCount(club.lower, kKindCompact));
  SetText(r.textMaxRangeValue, FormatCount(club.upper, kKindCompact));
}

void CGameLabAchievementsLevel1Page::PlaceIndicator(const SRecord& r, float x) const {
  if (r.progressHands != nullptr) {
    r.progressHands->GetLayoutParams()->m_widthFraction = x;
    r.progressHands->GetLayoutParams()->m_changed = true;
    r.progressHands->RequestLayout();
  }
  if (r.indicatorHandsProgressValue != nullptr) {
    libvint::CLayoutParams& params = *r.indicatorHandsProgressValue->GetLayoutParams();
    params.m_leftMarginValue = x;
    params.m_changed = true;
    r.indicatorHandsProgressValue->RequestLayout();
  }
  const bool left = x < m_swapRatio;
  const int32_t gravity = left ? kGravityLeft : kGravityRight;
  if (CDisplayObject* bubble = r.containerHandsPlayedIndicator) {
    libvint::CLayoutParams& params = *bubble->GetLayoutParams();
    params.m_leftMarginValue = left ? x + m_indicatorOffset : 0.0f;
    params.m_rightMarginValue = left ? 0.0f : 1.0f - x + m_indicatorOffset;
    SetHorizontalGravity(bubble, gravity);
  }
  SetHorizontalGravity(r.textHandsPlayedValue, gravity);
  SetHorizontalGravity(r.textHandsPlayedLabel, gravity);
}
