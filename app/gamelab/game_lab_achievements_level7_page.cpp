#include "app/gamelab/game_lab_achievements_level7_page.h"

#include "app/gamelab/game_lab_achievements_level7_list_data_provider.h"
#include "foundation/record_members.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace {

constexpr const char* kItemDefinition = "defGameLabAchievementsLevel7PageListItem";

}  // namespace

CGameLabAchievementsLevel7Page::~CGameLabAchievementsLevel7Page() {
  for (libvint::CListView* list : m_lists) {
    if (list != nullptr) list->SetDataProvider(nullptr);
  }
}

bool CGameLabAchievementsLevel7Page::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                            const CTndVariant& definitions) {
  m_provider =
      std::make_shared<CGameLabAchievementsLevel7ListDataProvider>(*this, Services().formatter, Services().creator);
  if (!m_provider->LoadItemTemplates(definitions, kItemDefinition)) return false;
  return CGameLabAchievementsPageBase::Create(parent, definitions);
}

bool CGameLabAchievementsLevel7Page::ReadConfiguration(const CTndVariant& configuration) {
  if (m_provider) m_provider->Configure(configuration, ContentPatterns(2), ContentPatterns(1));
  return true;
}

void CGameLabAchievementsLevel7Page::BindRoles(int32_t slot, libvint::CDisplayObject& root,
                                               const CTndVariant& patterns) {
  m_lists[slot] = dynamic_cast<libvint::CListView*>(PatternChild(&root, patterns, "listViewRecords"));
}

libvint::CListView* CGameLabAchievementsLevel7Page::CurrentList() const {
  return CurrentSlot() < 0 ? nullptr : m_lists[CurrentSlot()];
}

void CGameLabAchievementsLevel7Page::ReadData(const CTndVariant& data) {
  if (data.GetType() != CTndVariant::TYPE_MAP) return;
  m_bestValues.clear();
  const CTndVariant* best = TndRecord::MemberPointer(data, "maximumDays");
  if (best != nullptr && best->GetType() == CTndVariant::TYPE_VECTOR) m_bestValues = best->GetVector();
  if (!m_provider) return;
  m_provider->UpdateRecords(tndpokerlib::TndGetUserTimeZoneOffsetMinutes());
  m_provider->NotifyDataSetChanged();
}

void CGameLabAchievementsLevel7Page::OnLanguageChanged() {
  UpdateTexts();
  if (m_provider) m_provider->NotifyDataSetChanged();
}

bool CGameLabAchievementsLevel7Page::Show(bool visible) {
  CGameLabAchievementsPageBase::Show(visible);
  libvint::CListView* list = CurrentList();
  if (!visible) {
    if (list != nullptr) list->SetDataProvider(nullptr);
    return true;
  }
  AttachProvider(DeviceOrientation());
  return true;
}

void CGameLabAchievementsLevel7Page::SetOrientation(int32_t, int32_t) {
  if (libvint::CListView* list = CurrentList()) list->SetDataProvider(nullptr);
}

void CGameLabAchievementsLevel7Page::Resize(int32_t orientation, libvint::IStage* stage) {
  CGameLabAchievementsPageBase::Resize(orientation, stage);
  AttachProvider(orientation);
}

void CGameLabAchievementsLevel7Page::AttachProvider(int32_t orientation) {
  if (!m_provider) return;
  m_provider->SetOrientation(orientation);
  if (libvint::CListView* list = CurrentList()) list->SetDataProvider(m_provider);
}
