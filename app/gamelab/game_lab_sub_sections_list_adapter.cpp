#include "app/gamelab/game_lab_sub_sections_list_adapter.h"

#include "app/gamelab/igame_lab_sub_sections_owner.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"

namespace {

using libvint::CDisplayObject;
using TndRecord::MemberPointer;

CDisplayObject* At(CDisplayObject* root, const TTndString<char>& path) {
  if (root == nullptr || path.empty()) return nullptr;
  return dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path).get());
}

void ReadColor(const CTndVariant& config, const char* key, uint32_t& color) {
  if (const CTndVariant* value = MemberPointer(config, key)) color = TndRecord::UInt32(*value, color);
}

}  // namespace

CGameLabSubSectionsListAdapter::CGameLabSubSectionsListAdapter(IGameLabSubSectionsOwner* view,
                                                               libvint::CDisplayObjectsCreator* creator,
                                                               libvint::CLangLocalizer* localizer)
    : m_view(view), m_creator(creator), m_localizer(localizer) {
  if (m_creator == nullptr) m_creator = GetCreator();
  if (m_localizer == nullptr) {
    if (libvint::CBoss* boss = libvint::CBoss::GetInstance()) m_localizer = boss->GetLocalizer(nullptr);
  }
}

bool CGameLabSubSectionsListAdapter::Init(const CTndVariant& definitions, const TTndString<char>& prefix) {
  if (definitions.GetType() != CTndVariant::TYPE_MAP || definitions.Count() == 0 || prefix.empty()) return false;
  const CTndVariant* config = MemberPointer(definitions, (prefix + "DataProviderConfig").c_str());
  if (config == nullptr) return false;
  const CTndVariant* landscape = MemberPointer(definitions, (prefix + "ItemLandscape").c_str());
  if (landscape == nullptr || landscape->GetType() != CTndVariant::TYPE_MAP || landscape->Count() == 0) return false;
  m_itemLandscape.DeepCopyFrom(*landscape);
  const CTndVariant* portrait = MemberPointer(definitions, (prefix + "ItemPortrait").c_str());
  if (portrait != nullptr && portrait->GetType() == CTndVariant::TYPE_MAP && portrait->Count() > 0) {
    m_itemPortrait.DeepCopyFrom(*portrait);
  } else if (libvint::CDevice::GetInstance()->GetDeviceClass() != libvint::kDeviceClassDesktop) {
    return false;
  }
  ReadColor(*config, "colorTextNormal", m_colorTextNormal);
  ReadColor(*config, "colorTextSelected", m_colorTextSelected);
  ReadColor(*config, "colorItemsNormal", m_colorItemsNormal);
  ReadColor(*config, "colorItemsSelected", m_colorItemsSelected);
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  m_patterns.assign(2, SPattern());
  const CTndVariant* patterns = MemberPointer(*config, "childrenPatterns");
  const char* keys[2] = {"portrait", "landscape"};
  for (size_t i = 0; i < 2 && patterns != nullptr; ++i) {
    const CTndVariant* pattern = MemberPointer(patterns, keys[i]);
    if (pattern == nullptr) continue;
    m_patterns[i].textPath = TndRecord::TextMember(*pattern, "textName");
    for (const TTndString<char>& path : TndRecord::Texts(TndRecord::Member(*pattern, "coloredItems")))
      m_patterns[i].coloredPaths.push_back(path);
  }
  return true;
}

int32_t CGameLabSubSectionsListAdapter::GetCount() { return m_view != nullptr ? m_view->GetSubSectionsCount() : 0; }

std::shared_ptr<CDisplayObject> CGameLabSubSectionsListAdapter::GetView(
    int32_t position, const std::shared_ptr<CDisplayObject>& reusable) {
  if (m_creator == nullptr || m_view == nullptr || position < 0 || position >= GetCount()) return nullptr;
  std::shared_ptr<CDisplayObject> item = reusable;
  if (!item) item = m_creator->CreateFromDefinition(m_orientation == 2 ? m_itemLandscape : m_itemPortrait);
  if (!item) return nullptr;
  const size_t slot = m_orientation == 1 ? 0 : 1;
  const SPattern& pattern = slot < m_patterns.size() ? m_patterns[slot] : SPattern();
  int32_t type = position;
  const CTndVariant* subSections = MemberPointer(m_view->GetOpenSectionRecord(), "subSections");
  if (subSections != nullptr)
    type = TndRecord::Member(TndRecord::Element(*subSections, static_cast<size_t>(position)), "type").ToInt32();
  const bool selected = type == m_view->GetCurrentSubSectionType();
  if (auto* name = dynamic_cast<libvint::CTextField*>(At(item.get(), pattern.textPath))) {
    const TTndString<char> id = m_view->GetSubSectionNameLangId(position);
    name->SetText(m_localizer != nullptr ? m_localizer->GetText(id, true) : id);
    name->SetColor(selected ? m_colorTextSelected : m_colorTextNormal);
  }
  for (const TTndString<char>& path : pattern.coloredPaths) {
    if (CDisplayObject* part = At(item.get(), path))
      part->SetColor(selected ? m_colorItemsSelected : m_colorItemsNormal);
  }
  return item;
}

bool CGameLabSubSectionsListAdapter::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}
