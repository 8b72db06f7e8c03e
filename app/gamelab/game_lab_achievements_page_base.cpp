#include "app/gamelab/game_lab_achievements_page_base.h"

#include <algorithm>
#include <ctime>

#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/circle_progress_bar.h"
#include "tndpokerlib/data/ipoker_db_game_lab_data_table.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

void CGameLabAchievementsPageBase::BuildOrientationContent(int32_t orientation) {
  const int32_t slot = SlotOf(orientation);
  m_currentSlot = slot;
  if (m_built[slot]) return;
  const std::shared_ptr<libvint::CDisplayObject>& root = ContentRoot(orientation);
  if (!root) return;
  m_built[slot] = true;
  const CTndVariant& patterns = ContentPatterns(orientation);
  if (patterns.GetType() == CTndVariant::TYPE_MAP) BindRoles(slot, *root, patterns);
  SDisplayBasePageObjectsSet* base = CurrentBaseSet();
  if (base != nullptr && base->containerContentInjection != nullptr && root->GetParent() == nullptr)
    base->containerContentInjection->AddChild(root);
}

libvint::CDisplayObject* CGameLabAchievementsPageBase::CurrentContentRoot() const {
  if (m_currentSlot < 0) return nullptr;
  return ContentRoot(m_currentSlot + 1).get();
}

void CGameLabAchievementsPageBase::RefreshValues() {
  if (Services().table != nullptr) {
    const TndVariantPtr data = Services().table->GetData(GetSectionType(), GetSectionSubType(), GetLevel());
    ReadData(data ? *data : CTndVariant());
  } else {
    ReadData(CTndVariant());
  }
  if (m_currentSlot >= 0 && m_built[m_currentSlot]) FillValues(m_currentSlot);
}

void CGameLabAchievementsPageBase::SetLocked(bool locked) {
  CGameLabSectionPageBase::SetLocked(locked);
  libvint::CDisplayObject* part = LockablePart();
  if (part == nullptr) return;
  if (!locked && !part->IsVisible() && RefreshesOnUnlock()) RefreshValues();
  part->SetVisible(!locked);
}

bool CGameLabAchievementsPageBase::Show(bool visible) {
  const bool shown = CGameLabSectionPageBase::Show(visible);
  if (shown && visible) RefreshValues();
  return shown;
}

TTndString<char> CGameLabAchievementsPageBase::FormatCount(int64_t value, int32_t kind) const {
  if (Services().formatter != nullptr) return Services().formatter->FormatCredits(value, kind);
  return TTndString<char>::Format("%lld", static_cast<long long>(value));
}

std::vector<libvint::CDisplayObject*> CGameLabAchievementsPageBase::PatternChildren(libvint::CDisplayObject* root,
                                                                                    const CTndVariant& patterns,
                                                                                    const char* role) {
  std::vector<libvint::CDisplayObject*> objects;
  const CTndVariant* paths = TndRecord::MemberPointer(patterns, role);
  if (paths == nullptr || paths->GetType() != CTndVariant::TYPE_VECTOR) return objects;
  for (const TndVariantPtr& path : TndRecord::Elements(*paths)) {
    libvint::CDisplayObject* object = nullptr;
    if (root != nullptr && path && path->GetType() == CTndVariant::TYPE_STRING)
      object =
          dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
    objects.push_back(object);
  }
  return objects;
}

void CGameLabAchievementsPageBase::ShowObject(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

float CGameLabAchievementsPageBase::PlaceRingSector(tndpokerlib::CCircleProgressBar& bar, float share, float gapDegrees,
                                                    float angle) {
  if (!(share > 0.0f)) {
    bar.SetVisible(false);
    return angle;
  }
  bar.SetRotation(angle);
  bar.SetProgress(std::max(0.0f, share - gapDegrees / 360.0f));
  bar.SetVisible(true);
  return angle + share * 360.0f;
}

std::vector<float> CGameLabAchievementsPageBase::FractionList(const CTndVariant& data, const char* key) {
  std::vector<float> values;
  const CTndVariant* list = TndRecord::MemberPointer(data, key);
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return values;
  for (const TndVariantPtr& value : TndRecord::Elements(*list)) values.push_back(value ? value->ToFloat() : 0.0f);
  return values;
}

std::vector<bool> CGameLabAchievementsPageBase::FlagList(const CTndVariant& data, const char* key) {
  std::vector<bool> flags;
  const CTndVariant* list = TndRecord::MemberPointer(data, key);
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return flags;
  for (const TndVariantPtr& flag : TndRecord::Elements(*list)) flags.push_back(flag && flag->ToBool());
  return flags;
}

TTndString<char> CGameLabAchievementsPageBase::FormatDay(uint64_t seconds, int32_t offsetMinutes) {
  if (seconds == 0) return TTndString<char>();
  // The last second of year 9999 keeps the four-digit year and gmtime_r in range.
  constexpr int64_t kLastDay = 253402300799;
  const int64_t shifted =
      static_cast<int64_t>(std::min<uint64_t>(seconds, kLastDay)) + static_cast<int64_t>(offsetMinutes) * 60;
  const time_t instant = static_cast<time_t>(std::clamp<int64_t>(shifted, 0, kLastDay));
  std::tm parts{};
  if (gmtime_r(&instant, &parts) == nullptr) return TTndString<char>();
  char text[80];
  if (std::strftime(text, sizeof(text), "%d.%m.%Y", &parts) == 0) return TTndString<char>();
  return TTndString<char>(text);
}
