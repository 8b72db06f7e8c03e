#include "app/settings/settings_tabbed_view_tab_ctrl_data_provider.h"

#include <algorithm>

#include "app/settings/settings_tabbed_view.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/iimage.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/idata_observer.h"

namespace {

using libvint::CDisplayObject;
using TndRecord::MemberPointer;
using TndRecord::TextOf;

bool IsFilledRecord(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_MAP && !value->GetMap().empty();
}

// A definition text's colour; a text would make ToUInt32 throw, so only numbers count.
void ReadColor(const CTndVariant& configuration, const char* key, uint32_t& color) {
  const CTndVariant* value = MemberPointer(configuration, key);
  if (value != nullptr && value->IsNumber()) color = value->ToUInt32();
}

CDisplayObject* Child(const CDisplayObject& root, const TTndString<char>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(&root, path).get());
}

}  // namespace

CSettingsTabbedViewTabCtrlDataProvider::CSettingsTabbedViewTabCtrlDataProvider(const CSettingsTabbedView& owner,
                                                                               libvint::CDisplayObjectsCreator* creator)
    : m_owner(&owner), m_creator(creator) {}

void CSettingsTabbedViewTabCtrlDataProvider::RegisterDataObserver(
    const std::shared_ptr<libvint::IDataObserver>& observer) {
  if (!observer) return;
  const std::lock_guard lock(m_mutex);
  for (const auto& known : m_observers) {
    if (known.lock() == observer) return;
  }
  m_observers.push_back(observer);
}

void CSettingsTabbedViewTabCtrlDataProvider::UnregisterDataObserver(
    const std::shared_ptr<libvint::IDataObserver>& observer) {
  const std::lock_guard lock(m_mutex);
  const auto found =
      std::find_if(m_observers.begin(), m_observers.end(),
                   [&](const std::weak_ptr<libvint::IDataObserver>& known) { return known.lock() == observer; });
  if (found != m_observers.end()) m_observers.erase(found);
}

int32_t CSettingsTabbedViewTabCtrlDataProvider::GetCount() {
  const std::lock_guard lock(m_mutex);
  return m_owner != nullptr ? static_cast<int32_t>(m_owner->GetPageEntries().size()) : 0;
}

void CSettingsTabbedViewTabCtrlDataProvider::DetachOwner() {
  const std::lock_guard lock(m_mutex);
  m_owner = nullptr;
}

std::shared_ptr<CDisplayObject> CSettingsTabbedViewTabCtrlDataProvider::GetView(
    int32_t index, bool selected, const std::shared_ptr<CDisplayObject>& reuse) {
  const std::lock_guard lock(m_mutex);
  if (m_creator == nullptr || index < 0 || index >= GetCount()) return nullptr;
  const int32_t slot = Slot();
  std::shared_ptr<CDisplayObject> view = reuse ? reuse : m_creator->CreateFromDefinition(m_items[slot]);
  if (!view) return nullptr;
  const SChildrenPattern& pattern = m_patterns[slot];
  if (!pattern.read) return view;
  if (CDisplayObject* background = Child(*view, pattern.itemBackground)) {
    background->SetColor(selected ? m_backgroundSelected : m_backgroundNormal);
  }
  if (CDisplayObject* icon = Child(*view, pattern.itemIcon)) {
    // The strip asks again at every layout pass; setting the same picture
    // again would ask for another pass, and so on at every frame.
    const TTndString<char>& picture = m_owner->GetPageEntries()[static_cast<size_t>(index)].icon;
    auto* image = static_cast<libvint::IImage*>(icon->QueryKind(libvint::kQueryKindImage));
    if (image != nullptr && image->GetTextureName() != picture) image->SetTextureByName(picture);
    icon->SetColor(selected ? m_iconSelected : m_iconNormal);
  }
  return view;
}

std::shared_ptr<CDisplayObject> CSettingsTabbedViewTabCtrlDataProvider::GetPageArrowView(bool next) {
  if (m_creator == nullptr) return nullptr;
  const int32_t slot = Slot();
  std::shared_ptr<CDisplayObject> arrow = m_creator->CreateFromDefinition(m_navigationItems[slot]);
  if (!arrow) return nullptr;
  const SChildrenPattern& pattern = m_patterns[slot];
  if (CDisplayObject* image = Child(*arrow, pattern.navigationItemImage)) {
    image->SetRotation(next ? pattern.nextPageNavigationItemRotation : pattern.prevPageNavigationItemRotation);
  }
  return arrow;
}

void CSettingsTabbedViewTabCtrlDataProvider::NotifyDataSetChanged() {
  const std::lock_guard lock(m_mutex);
  for (const auto& observer : m_observers) {
    if (const auto alive = observer.lock()) alive->OnChanged();
  }
}

bool CSettingsTabbedViewTabCtrlDataProvider::Initialize(const CTndVariant& configuration,
                                                        const CTndVariant& definitions) {
  if (configuration.GetType() != CTndVariant::TYPE_MAP || definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  if (!ReadConfiguration(configuration, definitions)) return false;
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  return true;
}

bool CSettingsTabbedViewTabCtrlDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

bool CSettingsTabbedViewTabCtrlDataProvider::ReadConfiguration(const CTndVariant& configuration,
                                                               const CTndVariant& definitions) {
  const TTndString<char>& prefix = TextOf(MemberPointer(configuration, "prefixDef"));
  if (prefix.empty()) return false;
  const CTndVariant* itemLandscape = MemberPointer(definitions, (prefix + "ItemLandscape").c_str());
  const CTndVariant* navigationLandscape = MemberPointer(definitions, (prefix + "NavigationItemLandscape").c_str());
  if (!IsFilledRecord(itemLandscape) || !IsFilledRecord(navigationLandscape)) return false;
  const CTndVariant* itemPortrait = MemberPointer(definitions, (prefix + "ItemPortrait").c_str());
  const CTndVariant* navigationPortrait = MemberPointer(definitions, (prefix + "NavigationItemPortrait").c_str());
  m_items[1].DeepCopyFrom(*itemLandscape);
  m_items[0].DeepCopyFrom(IsFilledRecord(itemPortrait) ? *itemPortrait : *itemLandscape);
  m_navigationItems[1].DeepCopyFrom(*navigationLandscape);
  m_navigationItems[0].DeepCopyFrom(IsFilledRecord(navigationPortrait) ? *navigationPortrait : *navigationLandscape);

  const CTndVariant* patterns = MemberPointer(configuration, "childrenPatterns");
  if (patterns == nullptr || patterns->GetType() != CTndVariant::TYPE_VECTOR || patterns->GetVector().size() != 2) {
    return false;
  }
  const CTndVariant& portrait = TndRecord::Element(*patterns, 0);
  const CTndVariant& landscape = TndRecord::Element(*patterns, 1);
  const bool hasPortrait = IsFilledRecord(&portrait);
  const bool hasLandscape = IsFilledRecord(&landscape);
  if (!hasPortrait && !hasLandscape) return false;
  m_patterns[0] = ReadChildrenPattern(hasPortrait ? portrait : landscape);
  m_patterns[1] = ReadChildrenPattern(hasLandscape ? landscape : portrait);

  ReadColor(configuration, "colorItemBackgroundNormal", m_backgroundNormal);
  ReadColor(configuration, "colorItemBackgroundSelected", m_backgroundSelected);
  ReadColor(configuration, "colorItemIconNormal", m_iconNormal);
  ReadColor(configuration, "colorItemIconSelected", m_iconSelected);
  return true;
}

CSettingsTabbedViewTabCtrlDataProvider::SChildrenPattern CSettingsTabbedViewTabCtrlDataProvider::ReadChildrenPattern(
    const CTndVariant& record) {
  SChildrenPattern pattern;
  pattern.itemBackground = TextOf(MemberPointer(record, "itemBackground"));
  pattern.itemIcon = TextOf(MemberPointer(record, "itemIcon"));
  pattern.navigationItemImage = TextOf(MemberPointer(record, "navigationItemImage"));
  if (const CTndVariant* rotation = MemberPointer(record, "prevPageNavigationItemRotation")) {
    pattern.prevPageNavigationItemRotation = rotation->ToFloat();
  }
  if (const CTndVariant* rotation = MemberPointer(record, "nextPageNavigationItemRotation")) {
    pattern.nextPageNavigationItemRotation = rotation->ToFloat();
  }
  pattern.read = true;
  return pattern;
}
