#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/iimage.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"

namespace tndpokerlib {
namespace {

using Text = TTndString<char>;

using TndRecord::MemberPointer;
using TndRecord::TextOf;

template <class TInterface>
TInterface* PartAt(libvint::CDisplayObject* view, const Text& path, int32_t kind) {
  if (path.empty()) return nullptr;
  auto* part = dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(view, path).get());
  return part != nullptr ? static_cast<TInterface*>(part->QueryKind(kind)) : nullptr;
}

}  // namespace

CTndGenericSlideMenuDataProvider::CTndGenericSlideMenuDataProvider() = default;
CTndGenericSlideMenuDataProvider::~CTndGenericSlideMenuDataProvider() = default;

bool CTndGenericSlideMenuDataProvider::LoadItems(const CTndVariant& definitions, const TTndString<char>& prefix) {
  if (definitions.GetType() != CTndVariant::TYPE_MAP || definitions.Count() == 0 || prefix.empty()) return false;
  const CTndVariant* items = MemberPointer(definitions, (prefix + "ItemsList").c_str());
  const CTndVariant* landscape = MemberPointer(definitions, (prefix + "ItemObjectLandscape").c_str());
  const CTndVariant* portrait = MemberPointer(definitions, (prefix + "ItemObjectPortrait").c_str());
  if (items == nullptr || items->GetType() != CTndVariant::TYPE_VECTOR) return false;
  if (landscape == nullptr || landscape->GetType() != CTndVariant::TYPE_MAP) return false;
  if (portrait != nullptr && portrait->GetType() != CTndVariant::TYPE_MAP) return false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_items.DeepCopyFrom(*items);
    m_landscapeItem.DeepCopyFrom(*landscape);
    m_portraitItem = portrait != nullptr ? CTndVariant().DeepCopyFrom(*portrait) : CTndVariant();
    m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  }
  Refresh();
  return true;
}

void CTndGenericSlideMenuDataProvider::Refresh() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_items.Count() == 0) return;
  m_visible.clear();
  const auto& items = m_items.GetVector();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] && IsItemAvailable(*items[i])) m_visible.push_back(i);
  }
  NotifyDataSetChanged();
}

bool CTndGenericSlideMenuDataProvider::IsItemAvailable(const CTndVariant& item) {
  const CTndVariant* filter = MemberPointer(item, "availabilityFilter");
  return filter == nullptr || TndEvaluateLobbyFilters(*filter, true);
}

const CTndVariant* CTndGenericSlideMenuDataProvider::VisibleItem(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_visible.size()) return nullptr;
  return m_items.GetVector()[m_visible[static_cast<size_t>(index)]].get();
}

int32_t CTndGenericSlideMenuDataProvider::GetCount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return static_cast<int32_t>(m_visible.size());
}

CTndVariant CTndGenericSlideMenuDataProvider::GetItem(int32_t position) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const CTndVariant* item = VisibleItem(position);
  return item != nullptr ? CTndVariant().DeepCopyFrom(*item) : CTndVariant();
}

bool CTndGenericSlideMenuDataProvider::GetItemAction(int32_t index, int32_t& actionId, bool& broadcast,
                                                     TTndString<char>& linkId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const CTndVariant* item = VisibleItem(index);
  if (item == nullptr) return false;
  if (const CTndVariant* action = MemberPointer(*item, "actionId")) actionId = action->ToInt32();
  if (const CTndVariant* all = MemberPointer(*item, "broadcastAction")) broadcast = all->ToBool();
  if (const CTndVariant* link = MemberPointer(*item, "linkId")) linkId = TextOf(link);
  return true;
}

void CTndGenericSlideMenuDataProvider::SetProperties(const CTndVariant& values, bool refresh) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (values.GetType() != CTndVariant::TYPE_MAP) return;
  for (const auto& [key, value] : values.GetMap()) {
    if (value) m_properties.SetKey(key.c_str(), CTndVariant().DeepCopyFrom(*value));
  }
  if (refresh) Refresh();
}

void CTndGenericSlideMenuDataProvider::ClearProperties() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_properties = CTndVariant(TndVariantMap{});
  Refresh();
}

bool CTndGenericSlideMenuDataProvider::SetOrientation(int32_t orientation) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

std::shared_ptr<libvint::CDisplayObject> CTndGenericSlideMenuDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  libvint::CDisplayObjectsCreator* creator = m_creatorOverride != nullptr ? m_creatorOverride : GetCreator();
  const CTndVariant* item = VisibleItem(position);
  if (creator == nullptr || item == nullptr) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> view = convertView;
  if (!view) {
    const CTndVariant& definition = m_orientation == 2 ? m_landscapeItem : m_portraitItem;
    if (definition.GetType() != CTndVariant::TYPE_MAP) return nullptr;
    view = creator->CreateFromDefinition(definition);
  }
  if (!view) return nullptr;
  if (m_iconPath.empty()) {
    if (const CTndVariant* patterns = MemberPointer(view->GetTag(), "patterns")) {
      m_iconPath = TextOf(MemberPointer(*patterns, "icon"));
      m_iconAuxPath = TextOf(MemberPointer(*patterns, "iconAux"));
      m_textPath = TextOf(MemberPointer(*patterns, "text"));
    }
  }
  if (auto* icon = PartAt<libvint::IImage>(view.get(), m_iconPath, libvint::kQueryKindImage)) {
    icon->SetTextureByName(TextOf(MemberPointer(*item, "icon")));
  }
  if (auto* icon = PartAt<libvint::IImage>(view.get(), m_iconAuxPath, libvint::kQueryKindImage)) {
    icon->SetTextureByName(TextOf(MemberPointer(*item, "iconAux")));
  }
  if (auto* text = PartAt<libvint::ITextField>(view.get(), m_textPath, libvint::kQueryKindTextField)) {
    if (const CTndVariant* textId = MemberPointer(*item, "textId")) {
      text->SetLangIdText(TextOf(textId));
    } else {
      text->SetText(TextOf(MemberPointer(*item, "text")));
    }
  }
  return view;
}

}  // namespace tndpokerlib
