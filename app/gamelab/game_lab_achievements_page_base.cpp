#include "app/gamelab/game_lab_achievements_page_base.h"

#include "libvint/display/display_object.h"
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
  if (libvint::CDisplayObject* root = CurrentContentRoot()) root->SetVisible(!locked);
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
