#include "tndpokerlib/promotions/details/french_cup_promo_full_view_popup.h"

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/render/filter_definition.h"
#include "libvint/render/fragment_filter.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/lobby/info_bubble_ctrl.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;

libvint::CDisplayObject* FindNamed(libvint::IStage* stage, const TTndString<char>& name) {
  return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

uint32_t DeviceOrientation() { return static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()); }

}  // namespace

CFrenchCupPromoFullViewPopup::CFrenchCupPromoFullViewPopup() = default;

CFrenchCupPromoFullViewPopup::~CFrenchCupPromoFullViewPopup() = default;

bool CFrenchCupPromoFullViewPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                          const CTndVariant* definitions) {
  auto* frame = dynamic_cast<libvint::CDisplayObject*>(container.get());
  if (frame == nullptr || definitions == nullptr || m_stage != nullptr) return false;
  const CTndVariant* configurationId = TndFindKey(frame->GetTag(), "configurationDefId");
  if (configurationId == nullptr || configurationId->GetType() != CTndVariant::TYPE_STRING) return false;
  const CTndVariant* configuration = TndFindKey(*definitions, configurationId->GetStringRef().c_str());
  if (configuration == nullptr || container->GetName().empty() || container->GetStage() == nullptr) return false;
  if (const CTndVariant* prefix = TndFindKey(*configuration, "viewLayoutCreateDefIdPrefix");
      prefix != nullptr && prefix->GetType() == CTndVariant::TYPE_STRING) {
    m_layoutPrefix = prefix->GetStringRef();
  }
  if (const CTndVariant* glow = TndFindKey(*configuration, "glowFilterDataSelectedItem")) {
    if (glow->GetType() == CTndVariant::TYPE_MAP) {
      m_glow[0] = libvint::TndCreateFilterFromDefinition(*glow);
      m_glow[1] = libvint::TndCreateFilterFromDefinition(*glow);
    } else if (glow->GetType() == CTndVariant::TYPE_VECTOR) {
      for (size_t i = 0; i < 2 && i < glow->Count(); ++i) {
        if (glow->GetVector()[i]) m_glow[i] = libvint::TndCreateFilterFromDefinition(*glow->GetVector()[i]);
      }
    }
  }
  m_configuration = configuration;
  m_containerName = container->GetName();
  m_stage = container->GetStage();
  m_definitions = definitions;
  return true;
}

void CFrenchCupPromoFullViewPopup::BuildLayout(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  auto found = m_layouts.find(stage);
  if (found == m_layouts.end()) {
    if (!m_layoutPrefix.empty()) {
      libvint::CDisplayObject* container = FindNamed(stage, m_containerName);
      if (container == nullptr) return;
      const CTndVariant* definition =
          TndFindKey(*m_definitions, (m_layoutPrefix + (orientation == 2 ? "Landscape" : "Portrait")).c_str());
      libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
      libvint::CDisplayObject* parent = container->GetParent();
      if (definition != nullptr && creator != nullptr && parent != nullptr) {
        if (const std::shared_ptr<libvint::CDisplayObject> layout = creator->CreateFromDefinition(*definition)) {
          layout->SetVisible(container->IsVisible());
          parent->ReplaceChild(container, layout);
        }
      }
    }
    found = m_layouts.emplace(stage, std::make_unique<SParts>()).first;
  }
  SParts& parts = *found->second;
  if (parts.root == nullptr) FindParts(parts, stage);
  m_parts = &parts;
}

void CFrenchCupPromoFullViewPopup::FindParts(SParts& parts, libvint::IStage* stage) {
  parts.root = FindNamed(stage, m_containerName);
  if (parts.root == nullptr) return;
  parts.closeButton = FindNamed(stage, m_containerName + "ButtonClose");
  if (!m_bubble) {
    if (const std::shared_ptr<libvint::IDisplayObject> bubble =
            stage->FindObjectByNameUnderShared(m_containerName + "InfoBubblePopup", parts.root)) {
      m_bubble = std::make_shared<CTndInfoBubbleCtrl>();
      if (!m_bubble->Create(bubble, *m_definitions)) m_bubble.reset();
    }
  }
  for (int32_t n = 0;; ++n) {
    auto* arrow = dynamic_cast<libvint::CImage*>(
        stage->FindObjectByName(m_containerName + TTndString<char>::Format("BigArrow%d", n)));
    if (arrow == nullptr) break;
    parts.items.push_back(arrow);
  }
  for (int32_t n = 0;; ++n) {
    libvint::CDisplayObject* card =
        FindNamed(stage, m_containerName + TTndString<char>::Format("SecondChanceWildCardsItem%d", n));
    if (card == nullptr) break;
    parts.items.push_back(card);
  }
  if (libvint::CDisplayObject* logo = FindNamed(stage, m_containerName + "FinalLogo")) parts.items.push_back(logo);
  if (!m_bubble) return;
  for (libvint::CDisplayObject* item : parts.items) {
    const CTndVariant* params = TndFindKey(item->GetTag(), "infoBubbleParams");
    if (item->IsTouchable() && params != nullptr) m_bubble->AddAnchor(item, *params);
  }
}

bool CFrenchCupPromoFullViewPopup::IsItem(int32_t index) const {
  return m_parts != nullptr && index >= 0 && static_cast<size_t>(index) < m_parts->items.size();
}

void CFrenchCupPromoFullViewPopup::SelectItem(int32_t index) {
  const std::shared_ptr<libvint::CFragmentFilter>& glow = m_glow[DeviceOrientation() == 2 ? 1 : 0];
  if (IsItem(m_selected) && glow) m_parts->items[static_cast<size_t>(m_selected)]->SetFilter(nullptr);
  if (IsItem(index) && glow) {
    m_parts->items[static_cast<size_t>(index)]->SetFilter(glow);
    glow->Invalidate();
  }
  m_selected = index;
}

bool CFrenchCupPromoFullViewPopup::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      BuildLayout(m_stage, DeviceOrientation());
      if (m_bubble && m_parts != nullptr) {
        m_bubble->SetContainer(m_parts->root);
        m_bubble->SetEnabled(true, false);
      }
    } else {
      SelectItem(-1);
      if (m_bubble) {
        m_bubble->Show(false);
        m_bubble->SetEnabled(false, true);
      }
    }
    if (m_parts != nullptr) TndSetShown(m_parts->root, show);
    m_shown = show;
  }
  TndPostPromotionThroughStage(
      m_stage,
      show ? VRM_TNDPOKERLIB_CUP_PROMO_FULL_VIEW_POPUP_SHOWN : VRM_TNDPOKERLIB_CUP_PROMO_FULL_VIEW_POPUP_HIDDEN,
      CTndVariant());
  return false;
}

void CFrenchCupPromoFullViewPopup::SetOrientation(uint32_t orientation) {
  if (m_bubble) m_bubble->SetOrientation(static_cast<int32_t>(orientation));
  if (!m_shown) return;
  SelectItem(-1);
  if (m_parts != nullptr) TndSetShown(m_parts->root, false);
}

void CFrenchCupPromoFullViewPopup::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_bubble) m_bubble->Resize(static_cast<int32_t>(orientation), stage);
  if (!m_shown) return;
  BuildLayout(stage, orientation);
  if (m_parts == nullptr) return;
  if (m_bubble) m_bubble->SetContainer(m_parts->root);
  TndSetShown(m_parts->root, true);
}

int32_t CFrenchCupPromoFullViewPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_parts == nullptr) return -1;
  int32_t answer = -1;
  if (m_bubble) {
    answer = m_bubble->OnMessage(sender, id, data);
    if (answer > 1) {
      const CTndStageLock lock(m_stage);
      SelectItem(-1);
      return 0;
    }
  }
  if (id != kClick || sender == nullptr) return answer;
  if (TndIsSender(sender, m_parts->closeButton)) {
    Show(false);
    return 0;
  }
  if (TndIsSender(sender, m_parts->root)) {
    const CTndStageLock lock(m_stage);
    SelectItem(-1);
    return 0;
  }
  for (size_t i = 0; i < m_parts->items.size(); ++i) {
    if (!TndIsSender(sender, m_parts->items[i])) continue;
    const CTndStageLock lock(m_stage);
    SelectItem(static_cast<int32_t>(i));
    return 0;
  }
  return answer;
}

}  // namespace tndpokerlib
