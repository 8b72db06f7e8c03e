#include "tndpokerlib/popups/buyin/tridora_buy_in_popup_game_type_selector_data_provider.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"

namespace tndpokerlib {

namespace {

using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

bool IsFilled(const CTndVariant* value) {
  return value != nullptr && (IsMap(*value) || IsArray(*value)) && value->Count() > 0;
}

uint32_t ColourOr(const CTndVariant& configuration, const char* key, uint32_t fallback) {
  const CTndVariant* value = MemberPointer(configuration, key);
  if (value == nullptr) return fallback;
  const int64_t number = value->ToInt64();
  return number >= 0 && number <= 0xffffffffLL ? static_cast<uint32_t>(number) : fallback;
}

libvint::CDisplayObject* Child(const libvint::CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  const TTndString<char> path = Text(Member(patterns, key));
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path).get());
}

}  // namespace

bool CTridoraBuyInPopupGameTypeSelectorDataProvider::Init(const CTndVariant& configuration,
                                                          const CTndVariant& definitions) {
  if (!IsFilled(&configuration) || !IsMap(definitions)) return false;
  const TTndString<char> prefix = Text(Member(configuration, "itemObjDefPrefix"));
  if (prefix.empty()) return false;
  const CTndVariant* landscape = MemberPointer(definitions, (prefix + "Landscape").c_str());
  if (!IsFilled(landscape)) return false;
  const CTndVariant* portrait = MemberPointer(definitions, (prefix + "Portrait").c_str());
  m_landscapeItem = *landscape;
  m_portraitItem = IsFilled(portrait) ? *portrait : *landscape;
  m_configuration.DeepCopyFrom(configuration);
  m_itemNormal = ColourOr(configuration, "colorItemNormal", m_itemNormal);
  m_itemSelected = ColourOr(configuration, "colorItemSelected", m_itemSelected);
  m_logoNormal = ColourOr(configuration, "colorTextureItemNormal", m_logoNormal);
  m_logoSelected = ColourOr(configuration, "colorTextureItemSelected", m_logoSelected);
  if (const CTndVariant* fit = MemberPointer(configuration, "maxItemsCountToFit"))
    m_maxItemsToFit = static_cast<int32_t>(std::clamp<int64_t>(fit->ToInt64(), 1, 64));
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  return true;
}

bool CTridoraBuyInPopupGameTypeSelectorDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

void CTridoraBuyInPopupGameTypeSelectorDataProvider::RebuildAvailableItems() {
  m_available.clear();
  for (const TndVariantPtr& item : Elements(Member(m_configuration, "items"))) {
    if (!item || !IsMap(*item)) continue;
    const CTndVariant* filter = MemberPointer(*item, "availabilityFilter");
    if (filter == nullptr || TndEvaluateLobbyFilters(*filter, true)) m_available.push_back(*item);
  }
  m_fraction =
      m_available.empty()
          ? 0.0f
          : 1.0f / static_cast<float>(std::min<int32_t>(static_cast<int32_t>(m_available.size()), m_maxItemsToFit));
}

int32_t CTridoraBuyInPopupGameTypeSelectorDataProvider::SelectByGameTags(const std::vector<TTndString<char>>& tags) {
  for (size_t i = 0; i < m_available.size(); ++i) {
    const std::vector<TTndString<char>> wanted = TndRecord::Texts(Member(m_available[i], "gameTags"));
    if (wanted.empty()) continue;
    const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const TTndString<char>& tag) {
      return std::find(tags.begin(), tags.end(), tag) != tags.end();
    });
    if (!all) continue;
    m_selected = static_cast<int32_t>(i);
    return m_selected;
  }
  return -1;
}

bool CTridoraBuyInPopupGameTypeSelectorDataProvider::GetSelectedGameTags(std::vector<TTndString<char>>& out) const {
  if (m_selected < 0 || m_selected >= static_cast<int32_t>(m_available.size())) return false;
  const CTndVariant* tags = MemberPointer(m_available[static_cast<size_t>(m_selected)], "gameTags");
  if (tags == nullptr) return false;
  out = TndRecord::Texts(*tags);
  return true;
}

std::shared_ptr<libvint::CDisplayObject> CTridoraBuyInPopupGameTypeSelectorDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& reuse) {
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  if (position < 0 || position >= GetCount()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> view = reuse;
  if (!view && creator != nullptr)
    view = creator->CreateFromDefinition(m_orientation == 2 ? m_landscapeItem : m_portraitItem);
  if (!view) return nullptr;
  const bool selected = position == m_selected;
  CTndVariant size;
  CTndVariant weight;
  weight.SetFloat(m_fraction);
  size.SetKey("layout_weight", weight);
  view->LoadDefinition(size);
  const CTndVariant& patterns =
      Member(Member(m_configuration, "itemPatterns"), m_orientation == 2 ? "landscape" : "portrait");
  if (libvint::CDisplayObject* divider = Child(view.get(), patterns, "itemDivider")) divider->SetVisible(position > 0);
  if (libvint::CDisplayObject* background = Child(view.get(), patterns, "background"))
    background->SetColor(selected ? m_itemSelected : m_itemNormal);
  if (auto* logo = dynamic_cast<libvint::CImage*>(Child(view.get(), patterns, "imageLogo"))) {
    const CTndVariant* texture = MemberPointer(m_available[static_cast<size_t>(position)], "textureLogo");
    if (texture != nullptr) {
      logo->SetTextureByName(texture->ToString());
    } else {
      logo->RefreshTexture();
    }
    logo->SetColor(selected ? m_logoSelected : m_logoNormal);
    logo->SetBWState(!selected);
  }
  return view;
}

}  // namespace tndpokerlib
