#include "tndpokerlib/promotions/views/promo_package_action_button_ctrl.h"

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/iimage.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/packages/ipromotions_package_service.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {
namespace {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::MemberPointer;

int32_t IntegerOf(const CTndVariant& record, const char* key, int32_t kept) {
  const CTndVariant* value = MemberPointer(record, key);
  return value != nullptr ? value->ToInt32() : kept;
}

// A colour without throwing: an unreadable one keeps the colour it had.
void ReadColour(const CTndVariant& record, const char* key, uint32_t& colour) {
  if (const CTndVariant* value = MemberPointer(record, key)) colour = TndRecord::UInt32(*value, colour);
}

// The entry of a children-setup list for the orientation: the only one of a
// one-entry list, else entry `orientation` (1 portrait, 2 landscape); null
// when the list has none for it.
const CTndVariant* EntryFor(const CTndVariant* list, int32_t orientation) {
  if (list == nullptr || !IsArray(*list) || list->Count() == 0) return nullptr;
  if (list->Count() == 1) return &TndRecord::Element(*list, 0);
  if (orientation < 1 || static_cast<size_t>(orientation) > list->Count()) return nullptr;
  return &TndRecord::Element(*list, static_cast<size_t>(orientation - 1));
}

libvint::CDisplayObject* Descendant(libvint::CDisplayObject* root, const TTndString<char>& path) {
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path).get());
}

}  // namespace

CTndPromoPackageActionButtonCtrl::CTndPromoPackageActionButtonCtrl(IPromotionsPackageService* service)
    : m_service(service) {
  if (m_service == nullptr) TndQueryPokerService(kPromotionsPackageServiceGuid, &m_service);
}

CTndPromoPackageActionButtonCtrl::~CTndPromoPackageActionButtonCtrl() = default;

bool CTndPromoPackageActionButtonCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                              const CTndVariant&) {
  if (root == nullptr || m_service == nullptr) return false;
  libvint::IStage* stage = root->GetStage();
  auto* concrete = dynamic_cast<libvint::CDisplayObject*>(root.get());
  if (stage == nullptr || concrete == nullptr || root->GetName().empty()) return false;
  const CTndVariant& tag = concrete->GetTag();
  const CTndVariant* key = IsMap(tag) ? MemberPointer(tag, "servicePropsKey") : nullptr;
  if (key == nullptr || key->GetType() != CTndVariant::TYPE_STRING || TndRecord::Text(*key).empty()) return false;
  m_name = root->GetName();
  m_propertiesKey = TndRecord::Text(*key);
  CTndStageLock lock(stage);
  concrete->SetVisible(false);
  m_shown = false;
  m_stage = stage;
  return true;
}

void CTndPromoPackageActionButtonCtrl::BindStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SParts>& set = m_sets[stage];
  if (!set) set = std::make_unique<SParts>();
  if (set->root == nullptr) set->root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name));
  m_current = set.get();
}

bool CTndPromoPackageActionButtonCtrl::LoadProperties() {
  if (m_propertiesLoaded) return true;
  const CTndVariant* properties = nullptr;
  if (m_service == nullptr || !m_service->GetPackageProperty(m_propertiesKey, properties) || properties == nullptr)
    return false;
  if (!IsMap(*properties) || MemberPointer(*properties, "messageClickNormalState") == nullptr) return false;
  ReadProperties(*properties);
  m_propertiesLoaded = true;
  return true;
}

void CTndPromoPackageActionButtonCtrl::ReadProperties(const CTndVariant& properties) {
  m_clickNormal = IntegerOf(properties, "messageClickNormalState", m_clickNormal);
  m_clickSelected = IntegerOf(properties, "messageClickSelectedState", m_clickSelected);
  m_setNormal = IntegerOf(properties, "messageSetNormalState", m_setNormal);
  m_setSelected = IntegerOf(properties, "messageSetSelectedState", m_setSelected);
  const bool desktop = libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
  const CTndVariant* setup = MemberPointer(properties, desktop ? "childrenSetupDesktop" : "childrenSetupMobile");
  if (setup == nullptr) setup = MemberPointer(properties, "childrenSetup");
  m_childrenSetup = CTndVariant();
  if (setup != nullptr) m_childrenSetup.DeepCopyFrom(*setup);
  m_textureNormal = TndRecord::TextMember(properties, "textureNormalState");
  m_textureHoverNormal = TndRecord::TextMember(properties, "textureHoverNormalState");
  m_textureSelected = TndRecord::TextMember(properties, "textureSelectedState");
  m_textureHoverSelected = TndRecord::TextMember(properties, "textureHoverSelectedState");
  // In this order "colorNormalState" is every state's default and
  // "colorSelectedState" that of hover while selected.
  if (MemberPointer(properties, "colorNormalState") != nullptr) {
    ReadColour(properties, "colorNormalState", m_colourNormal);
    m_colourHoverNormal = m_colourSelected = m_colourHoverSelected = m_colourNormal;
  }
  ReadColour(properties, "colorHoverNormalState", m_colourHoverNormal);
  if (MemberPointer(properties, "colorSelectedState") != nullptr) {
    ReadColour(properties, "colorSelectedState", m_colourSelected);
    m_colourHoverSelected = m_colourSelected;
  }
  ReadColour(properties, "colorHoverSelectedState", m_colourHoverSelected);
}

void CTndPromoPackageActionButtonCtrl::ResetProperties() {
  m_clickNormal = m_clickSelected = m_setNormal = m_setSelected = 0;
  m_textureNormal.clear();
  m_textureSelected.clear();
  m_textureHoverNormal.clear();
  m_textureHoverSelected.clear();
  m_colourNormal = m_colourSelected = m_colourHoverNormal = m_colourHoverSelected = kWhite;
  m_childrenSetup = CTndVariant();
  m_propertiesLoaded = false;
  for (auto& [stage, set] : m_sets) {
    set->touch = nullptr;
    set->colourObjects.clear();
    set->textureImages.clear();
  }
}

bool CTndPromoPackageActionButtonCtrl::SetupChildren(int32_t orientation) {
  if (m_current == nullptr) return false;
  SParts& parts = *m_current;
  if (parts.touch != nullptr || parts.root == nullptr) return true;
  parts.touch = parts.root;
  if (!IsMap(m_childrenSetup)) return true;
  if (const CTndVariant* entry = EntryFor(MemberPointer(m_childrenSetup, "touchObj"), orientation)) {
    if (entry->GetType() == CTndVariant::TYPE_STRING && !TndRecord::Text(*entry).empty()) {
      libvint::CDisplayObject* touch = Descendant(parts.root, TndRecord::Text(*entry));
      parts.touch = touch != nullptr ? touch : parts.root;
    }
  }
  // An entry that is not a path names the root; an unresolvable path is skipped.
  const auto resolve = [&](const TndVariantPtr& path) -> libvint::CDisplayObject* {
    if (path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return parts.root;
    return Descendant(parts.root, TndRecord::Text(*path));
  };
  if (const CTndVariant* entry = EntryFor(MemberPointer(m_childrenSetup, "colorUpdateObjs"), orientation))
    for (const TndVariantPtr& path : TndRecord::Elements(*entry))
      if (libvint::CDisplayObject* object = resolve(path)) parts.colourObjects.push_back(object);
  if (const CTndVariant* entry = EntryFor(MemberPointer(m_childrenSetup, "textureUpdateObjs"), orientation))
    for (const TndVariantPtr& path : TndRecord::Elements(*entry))
      if (auto* image = dynamic_cast<libvint::IImage*>(resolve(path))) parts.textureImages.push_back(image);
  const CTndVariant* objProps = MemberPointer(m_childrenSetup, "objProps");
  if (objProps == nullptr || !IsMap(*objProps)) return true;
  for (const auto& [path, records] : objProps->GetMap()) {
    libvint::CDisplayObject* object = path == "root" ? parts.root : Descendant(parts.root, path);
    const CTndVariant* record = records != nullptr ? EntryFor(records.get(), orientation) : nullptr;
    if (object != nullptr && record != nullptr && IsMap(*record)) object->LoadDefinition(*record);
  }
  return true;
}

void CTndPromoPackageActionButtonCtrl::UpdateVisuals() {
  if (m_current == nullptr) return;
  SParts& parts = *m_current;
  if (parts.touch != nullptr) {
    parts.touch->SetSelected(m_selected);
    parts.touch->SetEnabled(m_enabled);
  }
  uint32_t colour = m_colourNormal;
  if (m_selected) {
    colour = m_hovered ? m_colourHoverSelected : m_colourSelected;
  } else if (m_hovered) {
    colour = m_colourHoverNormal;
  }
  for (libvint::CDisplayObject* object : parts.colourObjects) object->SetColor(colour);
  if (parts.textureImages.empty() || m_textureNormal.empty()) return;
  TTndString<char> texture = m_textureNormal;
  if (m_selected) {
    if (m_hovered && !m_textureHoverSelected.empty()) {
      texture = m_textureHoverSelected;
    } else if (!m_textureSelected.empty()) {
      texture = m_textureSelected;
    }
  } else if (m_hovered && !m_textureHoverNormal.empty()) {
    texture = m_textureHoverNormal;
  }
  for (libvint::IImage* image : parts.textureImages) image->SetTextureByName(texture);
}

void CTndPromoPackageActionButtonCtrl::ShowRoot(bool show) {
  if (m_current != nullptr && m_current->root != nullptr) m_current->root->SetVisible(show);
}

bool CTndPromoPackageActionButtonCtrl::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    if (m_service == nullptr || !m_service->IsPackageActive() || !LoadProperties()) return false;
    BindStage(m_stage);
    SetupChildren(libvint::CDevice::GetInstance()->GetOrientation());
    UpdateVisuals();
  } else {
    m_hovered = false;
    m_selected = false;
    ResetProperties();
  }
  m_shown = show;
  ShowRoot(show);
  return true;
}

void CTndPromoPackageActionButtonCtrl::SetOrientation(int32_t, int32_t) {
  if (m_shown) ShowRoot(false);
}

void CTndPromoPackageActionButtonCtrl::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BindStage(stage);
  SetupChildren(orientation);
  UpdateVisuals();
  ShowRoot(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPromoPackageActionButtonCtrl::GetRootObject() {
  return m_current != nullptr && m_current->root != nullptr ? m_current->root->GetSharedPtr() : nullptr;
}

libvint::CDisplayObject* CTndPromoPackageActionButtonCtrl::GetTouchObject() const {
  return m_current != nullptr ? m_current->touch : nullptr;
}

void CTndPromoPackageActionButtonCtrl::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (GetTouchObject() != nullptr) GetTouchObject()->SetEnabled(enabled);
  if (m_shown) UpdateVisuals();
}

void CTndPromoPackageActionButtonCtrl::SetSelected(bool selected) {
  if (selected == m_selected) return;
  m_selected = selected;
  if (GetTouchObject() != nullptr) GetTouchObject()->SetSelected(selected);
  if (m_shown) UpdateVisuals();
}

void CTndPromoPackageActionButtonCtrl::PostThroughStage(int32_t id) {
  if (id <= 0 || m_stage == nullptr) return;
  if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
    stageObject->PostMessage(static_cast<uint32_t>(id), CTndVariant());
}

int32_t CTndPromoPackageActionButtonCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (m_shown && m_current != nullptr && sender != nullptr) {
    const bool pointer = id == platform::kMsgLeftButtonUp || id == platform::kMsgLeftButtonDown ||
                         id == libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER || id == platform::kMsgMouseLeave;
    if (pointer) {
      if (m_current->touch == nullptr || sender != m_current->touch) return -1;
      CTndStageLock lock(m_stage);
      if (id == libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER) m_hovered = true;
      if (id == platform::kMsgMouseLeave) m_hovered = false;
      UpdateVisuals();
      if (id == platform::kMsgLeftButtonUp)
        PostThroughStage(m_clickSelected > 0 && m_current->touch->IsSelected() ? m_clickSelected : m_clickNormal);
      return 0;
    }
    const bool toSelected = m_setSelected > 0 && id == static_cast<uint32_t>(m_setSelected);
    const bool toNormal = !toSelected && m_setNormal > 0 && id == static_cast<uint32_t>(m_setNormal);
    if ((toSelected || toNormal) && m_current->touch != nullptr) {
      CTndStageLock lock(m_stage);
      SetSelected(toSelected);
    }
  }
  switch (id) {
    case VRM_TNDPOKERLIB_PROMO_PACKAGE_ACTION_AVAILABLE:
      Show(true);
      break;
    case VRM_TNDPOKERLIB_PROMO_PACKAGE_CHANGED:
    case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      Show(false);
      break;
    case VRM_TNDPOKERLIB_PROMO_PACKAGE_ITEMS_CHANGED:
      // The same package with other items: its look and messages are read again.
      if (m_shown && Show(false)) Show(true);
      break;
    default:
      break;
  }
  return -1;
}

}  // namespace tndpokerlib
