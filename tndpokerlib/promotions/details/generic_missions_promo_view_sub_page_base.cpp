#include "tndpokerlib/promotions/details/generic_missions_promo_view_sub_page_base.h"

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/promotions/views/additional_mission_goals.h"

namespace tndpokerlib {

namespace {

TTndString<char> StringOf(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

const CTndVariant* NonEmptyRecord(const CTndVariant& definitions, const TTndString<char>& name) {
  const CTndVariant* record = TndFindKey(definitions, name.c_str());
  return record != nullptr && record->GetType() == CTndVariant::TYPE_MAP && record->Count() != 0 ? record : nullptr;
}

libvint::CDisplayObject* FindUnder(libvint::IStage* stage, const TTndString<char>& name,
                                   const libvint::CDisplayObject* root) {
  return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(name, root));
}

}  // namespace

int64_t TndMissionStepValue(const CTndVariant& list, size_t index) {
  if (list.GetType() != CTndVariant::TYPE_VECTOR || index >= list.Count() || !list.GetVector()[index]) return 0;
  return TndReadMissionInteger(*list.GetVector()[index]);
}

int32_t TndFirstOpenStep(const TndVariantVector& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i] || steps[i]->GetType() != CTndVariant::TYPE_VECTOR || steps[i]->Count() < 2) continue;
    if (TndMissionStepValue(*steps[i], 1) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

CGenericMissionsPromoViewSubPageBase::CGenericMissionsPromoViewSubPageBase(ITndPokerAppDB* store,
                                                                           std::vector<const char*> roles)
    : m_store(store), m_roles(std::move(roles)) {
  for (auto& patterns : m_patterns) patterns.resize(m_roles.size());
}

CGenericMissionsPromoViewSubPageBase::~CGenericMissionsPromoViewSubPageBase() = default;

bool CGenericMissionsPromoViewSubPageBase::CreateFrame(const std::shared_ptr<libvint::IDisplayObject>& container,
                                                       const CTndVariant* definitions, const CTndVariant& configuration,
                                                       const char* pageKey) {
  if (!container || definitions == nullptr || m_stage != nullptr) return false;
  const TTndString<char> name = container->GetName();
  if (name.empty()) return false;
  const CTndVariant* page = TndFindKey(configuration, pageKey);
  const CTndVariant* prefix = page != nullptr ? TndFindKey(*page, "containerDefPrefix") : nullptr;
  if (prefix == nullptr) return false;
  m_missions = FindTable<ITndPokerDBMissionsTable>(m_store, kMissionsTableGuid);
  if (m_missions == nullptr) return false;
  m_pageName = name;
  m_prefix = StringOf(prefix);
  m_localizer = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  if (const CTndVariant* variablesName = TndFindKey(*page, "variables")) {
    const CTndVariant* variables = TndFindKey(*definitions, StringOf(variablesName).c_str());
    if (variables != nullptr && variables->GetType() == CTndVariant::TYPE_MAP) ReadVariables(*variables);
  }
  m_definitions = definitions;
  m_stage = container->GetStage();
  return m_stage != nullptr;
}

void CGenericMissionsPromoViewSubPageBase::BuildLayout(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr || m_definitions == nullptr) return;
  const auto cached = m_layouts.find(stage);
  if (cached != m_layouts.end()) {
    m_layout = cached->second.get();
    return;
  }
  m_layout = nullptr;
  const CTndVariant* definition =
      NonEmptyRecord(*m_definitions, m_prefix + (orientation == 2 ? "Landscape" : "Portrait"));
  auto* container = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_pageName));
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (definition == nullptr || container == nullptr || creator == nullptr) return;
  const std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*definition);
  if (!root) return;
  if (m_rootName.empty()) m_rootName = root->GetName();
  root->SetVisible(false);
  container->AddChild(root);
  auto layout = std::make_unique<SLayout>();
  layout->root = root.get();
  layout->itemsContainer = FindUnder(stage, m_rootName + "ItemsContainer", root.get());
  layout->expiry = dynamic_cast<libvint::CTextField*>(FindUnder(stage, m_rootName + "TextExpiredValue", root.get()));
  layout->reward = dynamic_cast<libvint::CTextField*>(FindUnder(stage, m_rootName + "TextRewardValue", root.get()));
  layout->readMore = FindUnder(stage, m_rootName + "ReadMoreLayout", root.get());
  TndAttachReadMore(layout->readMore, TTndString<char>());
  if (const CTndVariant* patterns = TndFindKey(root->GetTag(), "itemChildrenPatterns")) {
    std::vector<TTndString<char>>& paths = m_patterns[orientation == 1 ? 0 : 1];
    for (size_t i = 0; i < m_roles.size(); ++i) {
      if (const CTndVariant* path = TndFindKey(*patterns, m_roles[i])) paths[i] = StringOf(path);
    }
  }
  m_layout = layout.get();
  m_layouts[stage] = std::move(layout);
}

bool CGenericMissionsPromoViewSubPageBase::EnsureRows(uint32_t orientation, size_t count) {
  libvint::CDisplayObject* items = m_layout->itemsContainer;
  const size_t present = static_cast<size_t>(items->GetNumChildren());
  if (present < count) {
    const CTndVariant* definition =
        NonEmptyRecord(*m_definitions, m_prefix + (orientation == 2 ? "LandscapeItem" : "PortraitItem"));
    libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (definition == nullptr || creator == nullptr) return false;
    const std::vector<TTndString<char>>& paths = m_patterns[orientation == 2 ? 1 : 0];
    for (size_t n = present; n < count; ++n) {
      const std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*definition);
      if (!root) continue;
      SRow row;
      row.root = root.get();
      for (const TTndString<char>& path : paths) {
        const auto child = path.empty() ? nullptr : TndGetChildByIndexPath(root.get(), path);
        row.roles.push_back(dynamic_cast<libvint::CDisplayObject*>(child.get()));
      }
      m_layout->rows.push_back(row);
      root->SetVisible(false);
      items->AddChild(root);
    }
  }
  items->RequestLayout();
  return true;
}

void CGenericMissionsPromoViewSubPageBase::UpdateReadMoreLink() {
  if (m_layout == nullptr || m_layout->readMore == nullptr || m_item == nullptr) return;
  TTndString<char> link;
  if (!m_item->GetReadMoreLinkId(link)) return;
  CTndVariant tag = m_layout->readMore->GetTag();
  if (tag.GetType() != CTndVariant::TYPE_MAP) tag = CTndVariant(TndVariantMap());
  tag.SetKey("linkId", link.c_str());
  m_layout->readMore->SetTag(tag);
}

void CGenericMissionsPromoViewSubPageBase::HideRootFrame() {
  if (m_shown && m_layout != nullptr) m_layout->root->SetVisible(false);
}

void CGenericMissionsPromoViewSubPageBase::SetOrientationFrame(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BuildLayout(stage, orientation);
  if (m_layout == nullptr) return;
  EnsureItems(orientation);
  UpdateReadMoreLink();
  FillItems();
  m_layout->root->SetVisible(true);
}

std::shared_ptr<libvint::CDisplayObject> CGenericMissionsPromoViewSubPageBase::RootObjectFrame() {
  if (m_layout == nullptr) {
    if (m_stage == nullptr) return nullptr;
    const CTndStageLock lock(m_stage);
    BuildLayout(m_stage, DeviceOrientation());
    if (m_layout != nullptr) EnsureItems(DeviceOrientation());
  }
  if (m_layout == nullptr) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(m_layout->root->GetSharedPtr());
}

bool CGenericMissionsPromoViewSubPageBase::LoadMission() {
  m_mission = m_missions != nullptr ? m_missions->GetMission(m_missionId) : nullptr;
  return m_mission != nullptr;
}

int32_t CGenericMissionsPromoViewSubPageBase::RowOf(const libvint::IDisplayObject* sender) const {
  if (m_layout == nullptr || sender == nullptr) return -1;
  for (size_t i = 0; i < m_layout->rows.size(); ++i) {
    if (m_layout->rows[i].root == sender) return static_cast<int32_t>(i);
  }
  return -1;
}

bool CGenericMissionsPromoViewSubPageBase::OnSharedMessage(const libvint::IDisplayObject* sender, uint32_t id) {
  if (sender != nullptr) return false;
  if (id == VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED) {
    if (m_missionId != 0) Refresh();
    return true;
  }
  if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
    const CTndStageLock lock(m_stage);
    FillItems();
    return true;
  }
  return false;
}

void CGenericMissionsPromoViewSubPageBase::SetRootVisible(bool visible) {
  if (m_layout != nullptr) m_layout->root->SetVisible(visible);
}

TTndString<char> CGenericMissionsPromoViewSubPageBase::Text(const TTndString<char>& id) const {
  return m_localizer != nullptr ? m_localizer->GetText(id, false) : TTndString<char>();
}

TTndString<char> CGenericMissionsPromoViewSubPageBase::NumberedText(const TTndString<char>& prefix,
                                                                    int64_t number) const {
  return Text(prefix + TTndString<char>::Format("%lld", static_cast<long long>(number)));
}

TTndString<char> CGenericMissionsPromoViewSubPageBase::StepText(const TTndString<char>& prefix,
                                                                const CTndVariant& step) const {
  const TTndString<char> text = NumberedText(prefix, TndMissionStepValue(step, 0));
  if (step.Count() <= 2) return text;
  // The text is the pattern, never an argument: a step's values only fill it.
  const TndVariantVector arguments(step.GetVector().begin() + 2, step.GetVector().end());
  return TTndString<char>::FormatIndexed(text.c_str(), arguments);
}

libvint::CTextField* CGenericMissionsPromoViewSubPageBase::TextRole(const SRow& row, size_t role) {
  return role < row.roles.size() ? dynamic_cast<libvint::CTextField*>(row.roles[role]) : nullptr;
}

void CGenericMissionsPromoViewSubPageBase::SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

void CGenericMissionsPromoViewSubPageBase::SetColour(libvint::CDisplayObject* object, uint32_t colour) {
  if (object != nullptr) object->SetColor(colour);
}

void CGenericMissionsPromoViewSubPageBase::SetText(libvint::CTextField* text, const TTndString<char>& value) {
  if (text != nullptr) text->SetText(value);
}

uint32_t CGenericMissionsPromoViewSubPageBase::DeviceOrientation() {
  return static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation());
}

}  // namespace tndpokerlib
