#include "app/lobby/lobby_sdi_container_main_menu_data_provider.h"

#include "app/lobby/lobby_sdi_container.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"

namespace {

using TndRecord::MemberPointer;

const CTndVariant* NonEmptyRecord(const CTndVariant& configuration, const TTndString<char>& key) {
  const CTndVariant* record = MemberPointer(configuration, key.c_str());
  return record != nullptr && record->GetType() == CTndVariant::TYPE_MAP && record->Count() > 0 ? record : nullptr;
}

}  // namespace

CLobbySDIContainerMainMenuDataProvider::CLobbySDIContainerMainMenuDataProvider(const CLobbySDIContainer* container,
                                                                               libvint::CLangLocalizer* texts,
                                                                               libvint::CDisplayObjectsCreator* creator)
    : m_container(container), m_texts(texts), m_creatorOverride(creator) {}

bool CLobbySDIContainerMainMenuDataProvider::Setup(const CTndVariant& configuration, const TTndString<char>& prefix) {
  if (configuration.GetType() != CTndVariant::TYPE_MAP || prefix.empty()) return false;
  const CTndVariant* config = MemberPointer(configuration, (prefix + "DataProviderConfig").c_str());
  if (config == nullptr) return false;
  if (const CTndVariant* colors = MemberPointer(*config, "colors")) {
    if (const CTndVariant* normal = MemberPointer(*colors, "itemNormal")) {
      m_normalColor = normal->ToUInt32();
      m_selectedColor = m_normalColor;
    }
    if (const CTndVariant* selected = MemberPointer(*colors, "itemSelected")) m_selectedColor = selected->ToUInt32();
  }
  m_patterns[0] = SPattern();
  m_patterns[1] = SPattern();
  if (const CTndVariant* patterns = MemberPointer(*config, "childrenPatterns")) ParseChildrenPatterns(*patterns);
  const CTndVariant* landscape = NonEmptyRecord(configuration, prefix + "DataProviderItemLandscape");
  if (landscape == nullptr) return false;
  m_landscapeItem.DeepCopyFrom(*landscape);
  const CTndVariant* portrait = NonEmptyRecord(configuration, prefix + "DataProviderItemPortrait");
  libvint::CDevice* device = libvint::CDevice::GetInstance();
  if (portrait == nullptr && device->GetDeviceClass() != libvint::kDeviceClassDesktop) return false;
  if (portrait != nullptr) m_portraitItem.DeepCopyFrom(*portrait);
  m_orientation = device->GetOrientation();
  return true;
}

void CLobbySDIContainerMainMenuDataProvider::ParseChildrenPatterns(const CTndVariant& record) {
  const char* const keys[] = {"portrait", "landscape"};
  for (int32_t i = 0; i < 2; ++i) {
    const CTndVariant* pattern = MemberPointer(record, keys[i]);
    if (pattern == nullptr || pattern->GetType() != CTndVariant::TYPE_MAP) continue;
    const CTndVariant* text = MemberPointer(*pattern, "text");
    const CTndVariant* extra = MemberPointer(*pattern, "extraTouchArea");
    if (text != nullptr && text->GetType() == CTndVariant::TYPE_STRING) {
      m_patterns[i].text = tndpokerlib::TndParseSlashSeparatedIntegers(text->GetStringRef());
      m_patterns[i].defined = true;
    }
    if (extra != nullptr && extra->GetType() == CTndVariant::TYPE_STRING) {
      m_patterns[i].extraTouchArea = tndpokerlib::TndParseSlashSeparatedIntegers(extra->GetStringRef());
      m_patterns[i].defined = true;
    }
  }
}

int32_t CLobbySDIContainerMainMenuDataProvider::GetCount() {
  const std::lock_guard lock(m_containerMutex);
  return m_container == nullptr ? 0 : static_cast<int32_t>(m_container->GetMainMenuCount());
}

void CLobbySDIContainerMainMenuDataProvider::DetachContainer() {
  const std::lock_guard lock(m_containerMutex);
  m_container = nullptr;
}

bool CLobbySDIContainerMainMenuDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

bool CLobbySDIContainerMainMenuDataProvider::SetExtraTouchAreaVisible(bool visible) {
  if (visible == m_extraTouchAreaVisible) return false;
  m_extraTouchAreaVisible = visible;
  return true;
}

bool CLobbySDIContainerMainMenuDataProvider::GetItemTitle(int32_t position, TTndString<char>& out) const {
  const std::lock_guard lock(m_containerMutex);
  const CLobbySDIContainer::SViewEntry* entry = m_container ? m_container->GetMainMenuEntry(position) : nullptr;
  if (entry == nullptr || entry->menuTitleId.empty()) return false;
  out = m_texts != nullptr ? m_texts->GetText(entry->menuTitleId, true) : entry->menuTitleId;
  return true;
}

bool CLobbySDIContainerMainMenuDataProvider::IsItemSelected(int32_t position) const {
  const std::lock_guard lock(m_containerMutex);
  const CLobbySDIContainer::SViewEntry* entry = m_container ? m_container->GetMainMenuEntry(position) : nullptr;
  return entry != nullptr && entry->viewType == m_selectedViewType;
}

std::shared_ptr<libvint::CDisplayObject> CLobbySDIContainerMainMenuDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  libvint::CDisplayObjectsCreator* creator = m_creatorOverride != nullptr ? m_creatorOverride : GetCreator();
  if (creator == nullptr || position < 0 || position >= GetCount()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> item = convertView;
  if (!item) {
    const CTndVariant& definition = m_orientation == 2 ? m_landscapeItem : m_portraitItem;
    if (definition.GetType() != CTndVariant::TYPE_MAP) return nullptr;
    item = creator->CreateFromDefinition(definition);
  }
  if (!item) return nullptr;
  const SPattern& pattern = m_patterns[m_orientation == 2 ? 1 : 0];
  if (!pattern.text.empty()) {
    auto* text = dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndices(item.get(), pattern.text).get());
    if (text != nullptr) {
      TTndString<char> title;
      if (GetItemTitle(position, title)) text->SetText(title);
      text->SetTextColor(IsItemSelected(position) ? m_selectedColor : m_normalColor);
      text->SetVisible(true);
    }
  }
  if (!pattern.extraTouchArea.empty()) {
    auto* extra =
        dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(item.get(), pattern.extraTouchArea).get());
    if (extra != nullptr) extra->SetVisible(m_extraTouchAreaVisible);
  }
  return item;
}
