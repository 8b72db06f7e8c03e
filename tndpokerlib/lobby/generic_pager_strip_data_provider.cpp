#include "tndpokerlib/lobby/generic_pager_strip_data_provider.h"

#include <exception>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/iimage.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"

namespace tndpokerlib {
namespace {

using Text = TTndString<char>;

using TndRecord::MemberPointer;

bool ReadColor(const CTndVariant& colors, const char* key, uint32_t& out) {
  const CTndVariant* value = MemberPointer(colors, key);
  if (value == nullptr) return false;
  try {
    out = value->ToUInt32();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

libvint::CDisplayObject* Child(libvint::CDisplayObject* view, const std::vector<int64_t>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(view, path).get());
}

template <class TInterface>
TInterface* Kind(libvint::CDisplayObject* object, int32_t kind) {
  return object != nullptr ? static_cast<TInterface*>(object->QueryKind(kind)) : nullptr;
}

}  // namespace

CTndGenericPagerStripDataProvider::CTndGenericPagerStripDataProvider() = default;
CTndGenericPagerStripDataProvider::~CTndGenericPagerStripDataProvider() = default;

int32_t CTndGenericPagerStripDataProvider::GetCount() { return static_cast<int32_t>(m_items.size()); }

CTndVariant CTndGenericPagerStripDataProvider::GetItem(int32_t) { return CTndVariant(); }

const CTndVariant* CTndGenericPagerStripDataProvider::Item(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return nullptr;
  return m_items[static_cast<size_t>(index)].get();
}

libvint::CDisplayObjectsCreator* CTndGenericPagerStripDataProvider::Creator() const {
  return m_creatorOverride != nullptr ? m_creatorOverride : GetCreator();
}

bool CTndGenericPagerStripDataProvider::LoadItems(const CTndVariant& definitions, const TTndString<char>& prefix) {
  if (m_loaded || definitions.GetType() != CTndVariant::TYPE_MAP || prefix.empty()) return false;
  const CTndVariant* config = MemberPointer(definitions, (prefix + "DataProviderConfig").c_str());
  if (config == nullptr) return false;
  m_items.clear();
  if (const CTndVariant* items = MemberPointer(*config, "items");
      items != nullptr && items->GetType() == CTndVariant::TYPE_VECTOR) {
    // A copy of its own: the definitions may be replaced while the strip lives.
    CTndVariant copy;
    copy.DeepCopyFrom(*items);
    m_items = copy.GetVector();
  }
  if (const CTndVariant* colors = MemberPointer(*config, "colors")) {
    uint32_t color = 0;
    if (ReadColor(*colors, "itemNormal", color))
      m_textNormal = m_textSelected = m_imageNormal = m_imageSelected = color;
    const bool selectedGiven = ReadColor(*colors, "itemSelected", color);
    if (selectedGiven) m_textSelected = m_imageSelected = color;
    if (ReadColor(*colors, "imageMainNormal", color)) {
      m_imageNormal = color;
      if (!selectedGiven) m_imageSelected = color;
    }
    if (ReadColor(*colors, "imageMainSelected", color)) m_imageSelected = color;
  }
  m_patterns[0] = SPatterns();
  m_patterns[1] = SPatterns();
  if (const CTndVariant* patterns = MemberPointer(*config, "childrenPatterns")) SetChildrenPatterns(*patterns);
  const CTndVariant* landscape = MemberPointer(definitions, (prefix + "DataProviderItemLandscape").c_str());
  if (landscape == nullptr || landscape->GetType() != CTndVariant::TYPE_MAP || landscape->Count() == 0) return false;
  const CTndVariant* portrait = MemberPointer(definitions, (prefix + "DataProviderItemPortrait").c_str());
  const bool hasPortrait = portrait != nullptr && portrait->GetType() == CTndVariant::TYPE_MAP && portrait->Count() > 0;
  // A portrait tab is needed only where the device can turn.
  libvint::CDevice* device = libvint::CDevice::GetInstance();
  if (!hasPortrait && device->GetDeviceClass() != libvint::kDeviceClassDesktop) return false;
  m_landscapeItem.DeepCopyFrom(*landscape);
  if (hasPortrait) m_portraitItem.DeepCopyFrom(*portrait);
  m_orientation = device->GetOrientation();
  m_loaded = true;
  return true;
}

bool CTndGenericPagerStripDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

bool CTndGenericPagerStripDataProvider::GetItemText(int32_t, TTndString<char>&) { return false; }
bool CTndGenericPagerStripDataProvider::GetItemFullImage(int32_t, TTndString<char>&) { return false; }
bool CTndGenericPagerStripDataProvider::GetHighlightColor(int32_t, uint32_t&) { return false; }
bool CTndGenericPagerStripDataProvider::GetItemImage(int32_t, TTndString<char>&) { return false; }

void CTndGenericPagerStripDataProvider::ReadPatterns(const CTndVariant& record, SPatterns& out) {
  auto path = [&](const char* key, std::vector<int64_t>& into) {
    if (const CTndVariant* value = MemberPointer(record, key)) TndParseSlashSeparatedIntegers(value->ToString(), into);
  };
  path("text", out.text);
  path("image", out.image);
  path("imageFull", out.imageFull);
  path("highlight", out.highlight);
  out.set = MemberPointer(record, "highlight") != nullptr;
}

void CTndGenericPagerStripDataProvider::SetChildrenPatterns(const CTndVariant& patterns) {
  const char* keys[2] = {"portrait", "landscape"};
  for (int i = 0; i < 2; ++i) {
    const CTndVariant* record = MemberPointer(patterns, keys[i]);
    if (record != nullptr && record->GetType() == CTndVariant::TYPE_MAP) ReadPatterns(*record, m_patterns[i]);
  }
}

bool CTndGenericPagerStripDataProvider::IsItemSelected(int32_t, libvint::CDisplayObject* view) {
  return view != nullptr && view->IsSelected();
}

std::shared_ptr<libvint::CDisplayObject> CTndGenericPagerStripDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  libvint::CDisplayObjectsCreator* creator = Creator();
  const CTndVariant* item = Item(position);
  if (creator == nullptr || item == nullptr) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> view = convertView;
  const bool made = !view;
  if (made) view = creator->CreateFromDefinition(m_orientation == 2 ? m_landscapeItem : m_portraitItem);
  if (!view) return nullptr;
  SPatterns& patterns = m_patterns[m_orientation == 2 ? 1 : 0];
  if (!patterns.set) {
    if (const CTndVariant* own = MemberPointer(view->GetTag(), "childrenPatterns")) ReadPatterns(*own, patterns);
    patterns.set = true;
  }
  const bool selected = IsItemSelected(position, view.get());

  bool hasImage = false;
  libvint::CDisplayObject* image = Child(view.get(), patterns.image);
  if (auto* picture = Kind<libvint::IImage>(image, libvint::kQueryKindImage)) {
    Text name;
    hasImage = GetItemImage(position, name);
    if (hasImage) {
      picture->SetTextureByName(name);
      image->SetColor(selected ? m_imageSelected : m_imageNormal);
    }
    image->SetVisible(hasImage);
  }
  libvint::CDisplayObject* text = Child(view.get(), patterns.text);
  if (auto* field = Kind<libvint::ITextField>(text, libvint::kQueryKindTextField)) {
    if (hasImage) {
      text->SetVisible(false);
    } else {
      Text shown;
      if (const CTndVariant* langId = MemberPointer(*item, "langId")) {
        libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
        shown = localizer != nullptr ? localizer->GetText(langId->ToString(), false) : Text();
      } else if (const CTndVariant* literal = MemberPointer(*item, "text")) {
        shown = literal->ToString();
      } else {
        GetItemText(position, shown);
      }
      field->SetText(shown);
      field->SetTextColor(selected ? m_textSelected : m_textNormal);
      text->SetVisible(true);
    }
  }
  libvint::CDisplayObject* full = Child(view.get(), patterns.imageFull);
  if (auto* picture = Kind<libvint::IImage>(full, libvint::kQueryKindImage)) {
    if (hasImage) {
      full->SetVisible(false);
    } else {
      Text name;
      if (const CTndVariant* texture = MemberPointer(*item, "texture")) {
        name = texture->ToString();
      } else {
        GetItemFullImage(position, name);
      }
      if (!name.empty()) picture->SetTextureByName(name);
      full->SetColor(selected ? m_imageSelected : m_imageNormal);
      full->SetVisible(true);
    }
  }
  if (libvint::CDisplayObject* highlight = Child(view.get(), patterns.highlight)) {
    uint32_t color = 0;
    if (selected && GetHighlightColor(position, color)) highlight->SetColor(color);
    highlight->SetVisible(selected);
  }
  if (made) view->RequestLayout();
  return view;
}

}  // namespace tndpokerlib
