#include "tndpokerlib/table/actions/poker_table_chat_popup_page.h"

#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/core/boss.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup_items_list_data_provider.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kListItemClicked = 4098;
constexpr int32_t kAnimatedType = 3;
constexpr int32_t kPictureType = 2;

}  // namespace

CTndPokerTableChatPopupPage::CTndPokerTableChatPopupPage(CTndPokerTableChatPopup* popup) : m_popup(popup) {
  TndQueryPokerService(kPokerTableChatServiceGuid, &m_chat);
}

// The containers stay children of the page switch, which the stage owns.
CTndPokerTableChatPopupPage::~CTndPokerTableChatPopupPage() = default;

bool CTndPokerTableChatPopupPage::Create(const std::shared_ptr<libvint::IDisplayObject>& pageSwitch,
                                         const CTndVariant& definitions) {
  auto object = TndViewObject(pageSwitch);
  if (!object || definitions.Count() == 0 || m_itemList || m_pageConfig == nullptr) return false;
  if (object->GetName().empty()) return false;
  m_switchName = object->GetName();
  const CTndVariant* prefix = TndRecord::MemberPointer(*m_pageConfig, "pageContainerDefPrefix");
  const CTndVariant* listData = TndRecord::MemberPointer(*m_pageConfig, "assetsListData");
  if (prefix == nullptr || prefix->GetType() != CTndVariant::TYPE_STRING || prefix->ToString().empty()) return false;
  if (listData == nullptr || listData->GetType() != CTndVariant::TYPE_MAP) return false;
  m_containerPrefix = prefix->ToString();
  m_itemList = std::make_shared<CTndPokerTableChatPopupItemsListDataProvider>(this);
  if (!m_itemList->LoadConfig(definitions, *listData)) {
    m_itemList.reset();
    return false;
  }
  m_definitionsCopy = definitions;
  m_definitions = &m_definitionsCopy;
  m_stage = object->GetStage();
  return true;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerTableChatPopupPage::GetContainer() {
  return m_parts != nullptr ? m_parts->container : nullptr;
}

libvint::IDisplayObject* CTndPokerTableChatPopupPage::GetPageObject() { return GetContainer().get(); }

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableChatPopupPage::GetRootObject() { return GetContainer(); }

bool CTndPokerTableChatPopupPage::ContainsObject(libvint::IDisplayObject* object) {
  return m_parts != nullptr && object != nullptr && object == m_parts->list;
}

bool CTndPokerTableChatPopupPage::BindDisplayObjects(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return false;
  const auto found = m_partsByStage.find(stage);
  if (found != m_partsByStage.end()) {
    m_parts = found->second.get();
    return true;
  }
  m_parts = nullptr;
  const CTndVariant* record =
      m_definitions != nullptr
          ? TndRecord::MemberPointer(*m_definitions,
                                     (m_containerPrefix + (orientation == 2 ? "Landscape" : "Portrait")).c_str())
          : nullptr;
  if (record == nullptr || record->GetType() != CTndVariant::TYPE_MAP || record->Count() == 0) return false;
  libvint::CDisplayObject* host = TndViewFindOnStage(stage, m_switchName);
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (host == nullptr || creator == nullptr) return false;
  auto container = creator->CreateFromDefinition(*record);
  if (!container) return false;
  if (m_containerName.empty()) m_containerName = container->GetName();
  container->SetVisible(false);
  host->AddChild(container);
  auto parts = std::make_unique<__SDisplayObjectsSet__>();
  parts->container = container;
  parts->list =
      dynamic_cast<libvint::CListView*>(stage->FindObjectByNameUnder(m_containerName + "ListView", container.get()));
  m_parts = parts.get();
  m_partsByStage[stage] = std::move(parts);
  return true;
}

void CTndPokerTableChatPopupPage::RefreshItems() {
  if (m_chat == nullptr || m_groupId < 1) return;
  if (m_firstRefresh) {
    m_firstRefresh = false;
    m_recentGroup = m_chat->GetRecentGroupId() == m_groupId;
  }
  if (!m_items.empty() && !m_recentGroup) return;
  std::vector<const STndChatItem*> items;
  int32_t counts[2] = {0, 0};
  for (int32_t kind = 0; kind < 2; ++kind) {
    std::vector<const STndChatItem*> found;
    if (m_chat->GetGroupItems(m_groupId, kind == 0 ? kAnimatedType : kPictureType, found) && !found.empty()) {
      counts[kind] = static_cast<int32_t>(found.size());
      items.insert(items.end(), found.begin(), found.end());
    }
  }
  m_items = std::move(items);
  m_counts[0] = counts[0];
  m_counts[1] = counts[1];
}

bool CTndPokerTableChatPopupPage::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
#ifndef NDEBUG
  libvint::TndEngineLog(TTndString<char>::Format("[CTndPokerTableChatPopupPage::Show] Group: %d, Visibility: %s/%s",
                                                 m_groupId, show ? "true" : "false", m_shown ? "true" : "false"));
#endif
  if (show) {
    if (m_groupId < 1) return false;
    const int32_t orientation = TndViewDeviceOrientation();
    BindDisplayObjects(m_stage, orientation);
    RefreshItems();
    if (m_parts == nullptr || !m_parts->container) return false;
    if (m_parts->list != nullptr) {
      m_itemList->SetOrientation(orientation);
      m_parts->list->SetDataProvider(m_itemList);
    }
  } else if (m_parts != nullptr && m_parts->list != nullptr) {
    m_parts->list->SetDataProvider(nullptr);
  }
  if (m_parts != nullptr && m_parts->container) m_parts->container->SetVisible(show);
  m_shown = show;
  return true;
}

int32_t CTndPokerTableChatPopupPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_stage == nullptr || m_parts == nullptr) return -1;
  if (id == kListItemClicked && sender != nullptr && sender == m_parts->list) {
    OnItemClicked(data);
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_TABLE_CHAT_RECENT_CHANGED && sender == nullptr) {
    const CTndStageLock lock(m_stage);
    RefreshItems();
    m_itemList->NotifyDataSetChanged();
  }
  return -1;
}

void CTndPokerTableChatPopupPage::OnItemClicked(const CTndVariant& data) {
  if (!m_itemList) return;
  const int32_t selection = TndTableReadInt32(TndRecord::MemberPointer(data, "selection"));
  int32_t assetId = 0;
  {
    const CTndStageLock lock(m_stage);
    const int32_t type = m_itemList->GetItemViewType(selection);
    if ((type == 0 || type == 1) && m_parts->list != nullptr) {
      const auto row = m_parts->list->GetSelectedItemView();
      if (row) {
        const int32_t x = TndTableReadInt32(TndRecord::MemberPointer(data, "x"));
        libvint::SRect bounds;
        row->GetBounds(&m_stage->GetStageObject(), bounds);
        assetId = FindClickedItemId(row.get(), bounds.left, x);
      }
    }
  }
  if (assetId <= 0 || m_chat == nullptr || m_popup == nullptr || m_popup->GetTable() == nullptr) return;
  ITndPokerTable* table = m_popup->GetTable();
  const auto parameters = table->GetTableParameters();
  const TTndString<char> instance = table->GetInstanceId();
  // Sending an item always unmutes the table's chat.
  m_chat->SetMuted(instance, false);
  if (!parameters || !m_chat->SendItem(parameters->tableId, instance, parameters->tableJid, assetId)) return;
  m_popup->SetEmotionSent();
  m_popup->Show(false);
}

int32_t CTndPokerTableChatPopupPage::FindClickedItemId(libvint::CDisplayObject* object, int32_t left, int32_t x) {
  if (object == nullptr || !object->IsVisible() || x < left || x > left + object->GetWidth()) return 0;
  const int32_t assetId = TndTableReadInt32(TndRecord::MemberPointer(object->GetTag(), "assetId"));
  if (assetId != 0) return assetId;
  int32_t result = 0;
  for (int32_t i = 0; i < object->GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = object->GetChildObjectAt(i);
    result = child != nullptr ? FindClickedItemId(child, left + child->GetX(), x) : 0;
    if (result > 0) return result;
  }
  return result;
}

void CTndPokerTableChatPopupPage::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_parts == nullptr) return;
  if (m_parts->list != nullptr) m_parts->list->SetDataProvider(nullptr);
  if (m_parts->container) m_parts->container->SetVisible(false);
}

void CTndPokerTableChatPopupPage::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  BindDisplayObjects(stage, orientation);
  if (m_parts == nullptr) return;
  if (m_parts->list != nullptr) {
    m_itemList->SetOrientation(orientation);
    m_parts->list->SetDataProvider(m_itemList);
  }
  if (m_parts->container) m_parts->container->SetVisible(true);
}

}  // namespace tndpokerlib
