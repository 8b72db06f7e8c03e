#include "tndpokerlib/promotions/details/leaderboards_promo_view_details_page.h"

#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/leaderboards_promo_view_details_page_list_data_provider.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;

template <class T>
T* PartOf(libvint::IStage* stage, const TTndString<char>& name, const libvint::CDisplayObject* root) {
  return dynamic_cast<T*>(stage->FindObjectByNameUnder(name, root));
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

void SetText(libvint::CTextField* field, const TTndString<char>& text) {
  if (field != nullptr) field->SetText(text);
}

}  // namespace

CLeaderboardsPromoViewDetailsPage::CLeaderboardsPromoViewDetailsPage(ITndPokerAppDB* store)
    : m_store(store != nullptr ? store : TndGetPokerDataStore()) {
  m_table = FindTable<ITndPokerDBLeaderboardsTable>(m_store, kLeaderboardsTableGuid);
  TndQueryPokerService(kPromotionsHelperServiceGuid, &m_hub);
}

CLeaderboardsPromoViewDetailsPage::~CLeaderboardsPromoViewDetailsPage() {
  if (m_shown && m_table != nullptr) m_table->UnsubscribeLeadeboardDetailsUpdate(m_leaderboardId, kSubscriberName);
  for (auto& [stage, layout] : m_layouts) {
    if (layout->list != nullptr) layout->list->SetDataProvider(nullptr);
  }
}

bool CLeaderboardsPromoViewDetailsPage::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                               const CTndVariant* definitions, const CTndVariant& configuration) {
  if (!container || definitions == nullptr || m_stage != nullptr) return false;
  if (container->GetName().empty() || container->GetStage() == nullptr) return false;
  const CTndVariant* page = TndFindKey(configuration, "detailsPage");
  const CTndVariant* prefix = page != nullptr ? TndFindKey(*page, "containerDefPrefix") : nullptr;
  if (prefix == nullptr) return false;
  if (!CreateListDataProvider(definitions, &configuration)) return false;
  m_pageName = container->GetName();
  m_containerDefPrefix = prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef() : TTndString<char>();
  m_definitions = definitions;
  m_stage = container->GetStage();
  return true;
}

bool CLeaderboardsPromoViewDetailsPage::CreateListDataProvider(const CTndVariant* definitions,
                                                               const CTndVariant* configuration) {
  if (m_provider) return true;
  auto provider = std::make_shared<CLeaderboardsPromoViewDetailsPageListDataProvider>(m_store);
  if (provider->Init(definitions, configuration)) m_provider = provider;
  return m_provider != nullptr;
}

void CLeaderboardsPromoViewDetailsPage::BuildLayout(libvint::IStage* stage, uint32_t orientation) {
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
  const libvint::CDisplayObject* under = root.get();
  layout->root = root.get();
  layout->name = PartOf<libvint::CTextField>(stage, m_rootName + "TextName", under);
  layout->optInButton = PartOf<libvint::CDisplayObject>(stage, m_rootName + "ButtonOptIn", under);
  layout->userPosition = PartOf<libvint::CDisplayObject>(stage, m_rootName + "UserPositionContainer", under);
  layout->userPositionText = PartOf<libvint::CTextField>(stage, m_rootName + "TextUserPosition", under);
  layout->userName = PartOf<libvint::CTextField>(stage, m_rootName + "TextUserName", under);
  layout->userPoints = PartOf<libvint::CTextField>(stage, m_rootName + "TextUserPoints", under);
  layout->list = PartOf<libvint::CListView>(stage, m_rootName + "List", under);
  layout->readMore = PartOf<libvint::CDisplayObject>(stage, m_rootName + "LinkReadMore", under);
  layout->expiry = PartOf<libvint::CDisplayObject>(stage, m_rootName + "ContainerExpiredData", under);
  layout->expiryText = PartOf<libvint::CTextField>(stage, m_rootName + "TextExpiredValue", under);
  TndAttachReadMore(layout->readMore, TTndString<char>());
  m_layout = layout.get();
  m_layouts[stage] = std::move(layout);
}

void CLeaderboardsPromoViewDetailsPage::TestOptIn() {
  STndPokerDBLeaderboardRecord record;
  if (!m_provider || !m_provider->GetLeaderboard(record)) return;
  int32_t state = 3;
  if (m_hub != nullptr) {
    TTndString<char> category = record.optInCategory;
    if (!category.empty() || m_hub->FindOptInCategory(record.id, category)) state = m_hub->GetOptInState(category);
  }
  m_optInPossible = state == 1;
}

void CLeaderboardsPromoViewDetailsPage::ApplyOptInState() {
  SetVisible(m_layout->optInButton, m_optInPossible);
  if (!m_optInPossible && m_layout->list != nullptr) m_layout->list->SetDataProvider(m_provider);
}

bool CLeaderboardsPromoViewDetailsPage::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
    BuildLayout(m_stage, static_cast<uint32_t>(orientation));
    if (m_layout == nullptr) return false;
    if (m_table != nullptr) m_table->SubscribeLeadeboardDetailsUpdate(m_leaderboardId, kSubscriberName, 0);
    if (m_provider) {
      m_provider->SetLeaderboardId(m_leaderboardId);
      m_provider->SetOrientation(orientation);
      m_provider->NotifyDataSetChanged();
      TestOptIn();
    }
    ApplyOptInState();
    UpdateUserPosition();
    UpdateName();
  }
  if (m_layout != nullptr) m_layout->root->SetVisible(show);
  if (!show) {
    if (m_layout != nullptr && m_layout->list != nullptr) m_layout->list->SetDataProvider(nullptr);
    if (m_layout != nullptr) SetVisible(m_layout->optInButton, false);
    if (m_table != nullptr) m_table->UnsubscribeLeadeboardDetailsUpdate(m_leaderboardId, kSubscriberName);
  }
  m_shown = show;
  return false;
}

void CLeaderboardsPromoViewDetailsPage::HideRoot() {
  if (!m_shown || m_layout == nullptr) return;
  SetVisible(m_layout->optInButton, false);
  if (m_layout->list != nullptr) m_layout->list->SetDataProvider(nullptr);
  m_layout->root->SetVisible(false);
}

void CLeaderboardsPromoViewDetailsPage::SetOrientation(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BuildLayout(stage, orientation);
  if (m_layout == nullptr) return;
  if (m_provider) m_provider->SetOrientation(static_cast<int32_t>(orientation));
  ApplyOptInState();
  UpdateUserPosition();
  UpdateName();
  m_layout->root->SetVisible(true);
}

void CLeaderboardsPromoViewDetailsPage::SetLeaderboardId(const TTndString<char>& id) {
  if (id == m_leaderboardId) return;
  // A reused page follows the new leaderboard: the old one's details are
  // no longer fetched for it.
  if (m_shown && m_table != nullptr) {
    m_table->UnsubscribeLeadeboardDetailsUpdate(m_leaderboardId, kSubscriberName);
    m_table->SubscribeLeadeboardDetailsUpdate(id, kSubscriberName, 0);
  }
  m_leaderboardId = id;
  if (!m_shown || !m_provider) return;
  const CTndStageLock lock(m_stage);
  m_provider->SetLeaderboardId(id);
  UpdateUserPosition();
  UpdateName();
}

std::shared_ptr<libvint::CDisplayObject> CLeaderboardsPromoViewDetailsPage::GetRootObject() {
  if (m_layout == nullptr && m_stage != nullptr) {
    BuildLayout(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
  }
  if (m_layout == nullptr) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(m_layout->root->GetSharedPtr());
}

void CLeaderboardsPromoViewDetailsPage::OnStandingsUpdated() {
  if (!m_provider) return;
  m_provider->NotifyDataSetChanged();
  UpdateUserPosition();
}

void CLeaderboardsPromoViewDetailsPage::UpdateUserPosition() {
  if (m_stage == nullptr || m_layout == nullptr || m_layout->userPosition == nullptr) return;
  bool visible = m_optInPossible;
  const CTndStageLock lock(m_stage);
  STndPokerDBLeaderboardRecord record;
  if (!m_optInPossible && m_provider && m_provider->GetLeaderboard(record)) {
    const int32_t position = record.position;
    if (position >= 0 && static_cast<size_t>(position) < record.players.size()) {
      const STndPokerDBLeaderboardPlayerRecord& player = record.players[static_cast<size_t>(position)];
      SetText(m_layout->userPositionText, TTndString<char>::Format("%d", position + 1));
      SetText(m_layout->userName, TndLeaderboardPlayerName(player));
      SetText(m_layout->userPoints, TTndString<char>::Format("%u", player.amount));
      visible = true;
    }
    if (m_layout->expiry != nullptr) {
      if (record.end != 0) {
        SetText(m_layout->expiryText, TndFormatPromotionEndTime(static_cast<int64_t>(record.end)));
      }
      m_layout->expiry->SetVisible(record.end != 0);
    }
  }
  m_layout->userPosition->SetVisible(visible);
}

void CLeaderboardsPromoViewDetailsPage::UpdateName() {
  if (m_stage == nullptr || m_layout == nullptr || m_layout->name == nullptr || !m_provider) return;
  STndPokerDBLeaderboardRecord record;
  m_layout->name->SetText(m_provider->GetLeaderboard(record) ? record.name : TTndString<char>());
}

void CLeaderboardsPromoViewDetailsPage::OnOptInClicked() {
  STndPokerDBLeaderboardRecord record;
  if (m_provider && m_provider->GetLeaderboard(record) && m_hub != nullptr) {
    TTndString<char> category = record.optInCategory;
    if (category.empty()) m_hub->FindOptInCategory(record.id, category);
    if (!category.empty()) m_hub->SelectOptIn(category, true);
  }
  const CTndStageLock lock(m_stage);
  m_layout->optInButton->SetVisible(false);
}

int32_t CLeaderboardsPromoViewDetailsPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (m_shown && m_layout != nullptr) {
    if (sender == nullptr && id == VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED) {
      OnStandingsUpdated();
      return -1;
    }
    if (sender == nullptr && id == VRM_TNDPOKERLIB_PROMOTIONS_UPDATED) {
      if (m_provider) TestOptIn();
      const CTndStageLock lock(m_stage);
      ApplyOptInState();
      UpdateUserPosition();
      UpdateName();
      return -1;
    }
    if (id == kClick && sender != nullptr && m_layout->optInButton != nullptr &&
        sender == static_cast<libvint::IDisplayObject*>(m_layout->optInButton)) {
      if (!m_layout->optInButton->IsVisible() || !m_optInPossible) return -1;
      OnOptInClicked();
      return 0;
    }
  }
  if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED && m_provider) m_provider->NotifyDataSetInvalidated();
  return -1;
}

}  // namespace tndpokerlib
