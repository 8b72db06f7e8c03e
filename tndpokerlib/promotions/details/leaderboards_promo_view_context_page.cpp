#include "tndpokerlib/promotions/details/leaderboards_promo_view_context_page.h"

#include <cstdlib>

#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/leaderboards_promo_view_context_page_list_data_provider.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr uint32_t kListItemClicked = 4098;

int32_t SelectionOf(const CTndVariant* selection) {
  if (selection == nullptr) return -1;
  if (selection->GetType() == CTndVariant::TYPE_STRING) return std::atoi(selection->GetStringRef().c_str());
  return selection->ToInt32();
}

}  // namespace

CLeaderboardsPromoViewContextPage::CLeaderboardsPromoViewContextPage(ITndPokerAppDB* store) : m_store(store) {
  TndQueryPokerService(kPromotionsHelperServiceGuid, &m_hub);
}

CLeaderboardsPromoViewContextPage::~CLeaderboardsPromoViewContextPage() {
  for (auto& [stage, layout] : m_layouts) {
    if (layout->list != nullptr) layout->list->SetDataProvider(nullptr);
  }
}

bool CLeaderboardsPromoViewContextPage::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                               const CTndVariant* definitions, const CTndVariant& configuration) {
  if (!container || definitions == nullptr || m_stage != nullptr) return false;
  if (container->GetName().empty() || container->GetStage() == nullptr) return false;
  const CTndVariant* page = TndFindKey(configuration, "contextPage");
  const CTndVariant* prefix = page != nullptr ? TndFindKey(*page, "containerDefPrefix") : nullptr;
  if (prefix == nullptr) return false;
  if (!CreateListDataProvider(-1, definitions, &configuration)) return false;
  m_pageName = container->GetName();
  m_containerDefPrefix = prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef() : TTndString<char>();
  m_definitions = definitions;
  m_configuration = configuration;
  m_stage = container->GetStage();
  return true;
}

bool CLeaderboardsPromoViewContextPage::CreateListDataProvider(int32_t unused, const CTndVariant* definitions,
                                                               const CTndVariant* configuration) {
  if (m_provider) return true;
  auto provider = std::make_shared<CLeaderboardsPromoViewContextPageListDataProvider>(m_store);
  if (provider->Init(unused, definitions, configuration)) m_provider = provider;
  return m_provider != nullptr;
}

void CLeaderboardsPromoViewContextPage::BuildLayout(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr || m_definitions == nullptr) return;
  const auto cached = m_layouts.find(stage);
  if (cached != m_layouts.end()) {
    m_layout = cached->second.get();
    return;
  }
  m_layout = nullptr;
  const std::shared_ptr<libvint::CDisplayObject> root =
      TndBuildPageRoot(stage, m_pageName, *m_definitions, m_containerDefPrefix, orientation);
  if (!root) return;
  if (m_rootName.empty()) m_rootName = root->GetName();
  auto layout = std::make_unique<SLayout>();
  layout->root = root.get();
  layout->list = dynamic_cast<libvint::CListView*>(stage->FindObjectByNameUnder(m_rootName + "List", root.get()));
  layout->readMore =
      dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_rootName + "LinkReadMore", root.get()));
  TndAttachReadMore(layout->readMore, TTndString<char>());
  m_layout = layout.get();
  m_layouts[stage] = std::move(layout);
}

bool CLeaderboardsPromoViewContextPage::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
    BuildLayout(m_stage, static_cast<uint32_t>(orientation));
    if (m_layout == nullptr) return false;
    m_provider->SetOrientation(orientation);
    m_provider->NotifyDataSetChanged();
    if (m_layout->list != nullptr) m_layout->list->SetDataProvider(m_provider);
  }
  if (m_layout != nullptr) {
    m_layout->root->SetVisible(show);
    if (!show && m_layout->list != nullptr) m_layout->list->SetDataProvider(nullptr);
  }
  m_shown = show;
  return false;
}

void CLeaderboardsPromoViewContextPage::HideRoot() {
  m_savedSelection = -1;
  if (!m_shown || m_layout == nullptr || m_layout->list == nullptr) return;
  m_savedSelection = m_layout->list->GetSelectedPosition();
  m_layout->list->SetDataProvider(nullptr);
  m_layout->root->SetVisible(false);
}

void CLeaderboardsPromoViewContextPage::SetOrientation(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BuildLayout(stage, orientation);
  if (m_layout == nullptr || m_layout->list == nullptr) return;
  m_provider->SetOrientation(static_cast<int32_t>(orientation));
  m_layout->list->SetDataProvider(m_provider);
  m_layout->list->SetSelection(m_savedSelection);
  m_layout->root->SetVisible(true);
}

std::shared_ptr<libvint::CDisplayObject> CLeaderboardsPromoViewContextPage::GetRootObject() {
  if (m_layout == nullptr) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(m_layout->root->GetSharedPtr());
}

int32_t CLeaderboardsPromoViewContextPage::GetLeaderboardCount() {
  return m_provider ? m_provider->GetLeaderboardCount() : 0;
}

bool CLeaderboardsPromoViewContextPage::GetLeaderboard(int32_t index, STndPokerDBLeaderboardRecord& out) {
  return m_provider && m_provider->GetLeaderboard(index, out);
}

void CLeaderboardsPromoViewContextPage::OnRowClicked(const CTndVariant& data) {
  STndPokerDBLeaderboardRecord record;
  const int32_t selection = SelectionOf(TndFindKey(data, "selection"));
  if (!m_provider->GetLeaderboard(selection, record) || (record.size <= 0 && record.position < 0)) return;
  // The player opts in first.
  if (m_hub != nullptr && m_hub->IsStarted() && !record.optInCategory.empty() &&
      m_hub->GetOptInState(record.optInCategory) != 0) {
    return;
  }
  CTndVariant selected{TndVariantMap()};
  selected.SetKey("leaderboardId", record.id.c_str());
  selected.SetKey("selection", CTndVariant(selection));
  TndPostPromotionThroughStage(m_stage, VRM_TNDPOKERLIB_LEADERBOARD_SELECTION, selected);
}

int32_t CLeaderboardsPromoViewContextPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                     const CTndVariant& data) {
  if (m_shown && m_layout != nullptr) {
    if (sender != nullptr && id == kListItemClicked) {
      if (m_layout->list == nullptr || sender != static_cast<libvint::IDisplayObject*>(m_layout->list)) return -1;
      if (!m_provider) return 0;
      const CTndStageLock lock(m_stage);
      OnRowClicked(data);
      return 0;
    }
    if (sender != nullptr && id == kClick) {
      auto* button = dynamic_cast<libvint::CDisplayObject*>(sender);
      if (button == nullptr || !button->IsVisible() || button->GetName() != kLeaderboardOptInButtonName) return -1;
      const CTndVariant* category = TndFindKey(button->GetTag(), "optInCategoryId");
      if (category != nullptr && category->GetType() == CTndVariant::TYPE_STRING && m_hub != nullptr) {
        m_hub->SelectOptIn(category->GetStringRef(), true);
      }
      const CTndStageLock lock(m_stage);
      button->SetVisible(false);
      return 0;
    }
    if (sender == nullptr &&
        (id == VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED || id == VRM_TNDPOKERLIB_PROMOTIONS_UPDATED)) {
      const CTndStageLock lock(m_stage);
      if (m_provider) m_provider->NotifyDataSetChanged();
      return -1;
    }
  }
  if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED && m_provider) {
    const CTndStageLock lock(m_stage);
    m_provider->NotifyDataSetInvalidated();
  }
  return -1;
}

}  // namespace tndpokerlib
