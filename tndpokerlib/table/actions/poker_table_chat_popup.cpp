#include "tndpokerlib/table/actions/poker_table_chat_popup.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/page_switch.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup_groups_list_data_provider.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup_page.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup_page_switch_adapter.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kListItemClicked = 4098;
constexpr uint32_t kPageSelected = 4111;
constexpr uint32_t kTimer = 275;
constexpr int32_t kNextRequestTickMs = 500;

template <typename T>
T* Under(libvint::IStage* stage, const TTndString<char>& name, libvint::CDisplayObject* root) {
  return dynamic_cast<T*>(stage->FindObjectByNameUnder(name, root));
}

}  // namespace

CTndPokerTableChatPopup::CTndPokerTableChatPopup(ITndPokerTable* table) : m_table(table) {
  TndQueryPokerService(kPokerTableChatServiceGuid, &m_chat);
  if (table == nullptr) return;
  CTndPokerDataTableState* state = table->GetDataTableState();
  m_tableType = state != nullptr ? state->GetTableType() : -1;
  const auto parameters = table->GetTableParameters();
  if (!parameters) return;
  switch (m_tableType) {
    case 0:
      m_tableKey = parameters->cashGameId;
      break;
    case 1:
      m_tableKey = static_cast<int64_t>(parameters->mttTournamentId);
      break;
    case 2:
    case 3:
      m_tableKey = parameters->sngId;
      break;
    default:
      m_tableKey = 0;
  }
}

CTndPokerTableChatPopup::~CTndPokerTableChatPopup() = default;

TTndString<char> CTndPokerTableChatPopup::InstanceId() const {
  return m_table != nullptr ? m_table->GetInstanceId() : TTndString<char>();
}

bool CTndPokerTableChatPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& popup,
                                     const CTndVariant& definitions) {
  auto object = TndViewObject(popup);
  if (m_table == nullptr || m_chat == nullptr || !m_groups.empty() || !object || object->GetStage() == nullptr) {
    return false;
  }
  if (object->GetName().empty()) return false;
  m_name = object->GetName();
  object->SetVisible(false);
  m_shown = false;
  const CTndVariant* configId = TndRecord::MemberPointer(object->GetTag(), "popupConfigDefId");
  if (configId == nullptr || configId->GetType() != CTndVariant::TYPE_STRING) return false;
  m_definitions = definitions;
  const CTndVariant* configuration = TndRecord::MemberPointer(m_definitions, configId->ToString().c_str());
  if (configuration == nullptr || configuration->GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* pageConfig = TndRecord::MemberPointer(*configuration, "pageConfig");
  if (pageConfig == nullptr || pageConfig->GetType() != CTndVariant::TYPE_MAP) return false;
  m_pageConfig = pageConfig;
  m_chat->GetTableGroups(m_tableType, static_cast<uint64_t>(m_tableKey), m_groups);
  if (m_groups.empty()) return false;
  const CTndVariant* listConfig = TndRecord::MemberPointer(*configuration, "assetsGroupsListConfig");
  m_groupList = std::make_shared<CTndPokerTableChatPopupGroupsListDataProvider>(this);
  if (listConfig == nullptr || !m_groupList->LoadConfig(m_definitions, *listConfig)) {
    m_groupList.reset();
    m_groups.clear();
    return false;
  }
  const CTndVariant* nextTime = TndRecord::MemberPointer(*configuration, "showNextRequestAvailabilityTime");
  m_showNextRequestTime = nextTime != nullptr && nextTime->ToBool();
  m_adapter = std::make_shared<CTndPokerTableChatPopupPageSwitchAdapter>(this);
  m_stage = object->GetStage();
  BindDisplayObjects(m_stage);
  return true;
}

void CTndPokerTableChatPopup::BindDisplayObjects(libvint::IStage* stage) {
  if (stage == nullptr) return;
  SParts& parts = m_partsByStage[stage];
  if (parts.container == nullptr) {
    parts.container = TndViewFindOnStage(stage, m_name);
    if (parts.container != nullptr) {
      libvint::CDisplayObject* root = parts.container;
      parts.groupList = Under<libvint::CListView>(stage, m_name + "ListGroups", root);
      parts.pageSwitch = Under<libvint::CPageSwitch>(stage, m_name + "PageSwitch", root);
      parts.requestIndicator =
          Under<libvint::CDisplayObject>(stage, m_name + "ContainerAvailableRequestsIndicator", root);
      parts.requestText = Under<libvint::CTextField>(stage, m_name + "TextAvailableRequests", root);
      parts.cover = Under<libvint::CDisplayObject>(stage, m_name + "CoverItemsNoAccess", root);
      parts.muteButton = Under<libvint::CDisplayObject>(stage, m_name + "ButtonMute", root);
      parts.unmuteButton = Under<libvint::CDisplayObject>(stage, m_name + "ButtonUnmute", root);
      parts.closeButton = Under<libvint::CDisplayObject>(stage, m_name + "ButtonClose", root);
    }
  }
  m_parts = &parts;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableChatPopup::GetRootObject() {
  return m_parts != nullptr && m_parts->container != nullptr ? m_parts->container->GetSharedPtr() : nullptr;
}

void CTndPokerTableChatPopup::PostThroughStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) object->PostMessage(id, data);
}

bool CTndPokerTableChatPopup::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    if (InstanceId().empty()) return false;
    BindDisplayObjects(m_stage);
    RefreshRequestState();
    m_groupList->SetOrientation(TndViewDeviceOrientation());
    if (m_parts->groupList != nullptr) m_parts->groupList->SetDataProvider(m_groupList);
    if (m_parts->pageSwitch != nullptr) m_parts->pageSwitch->SetAdapter(m_adapter);
    int32_t index = m_currentPage;
    m_currentPage = -1;
    if (index < 0) {
      for (int32_t i = 0; i < GetGroupCount(); ++i) {
        if (m_chat->GetGroupItemCount(m_groups[static_cast<size_t>(i)].id) > 0) {
          index = i;
          break;
        }
      }
    }
    SelectPage(index);
    if (m_parts->container != nullptr) m_parts->container->SetVisible(true);
    m_shown = true;
    PostThroughStage(VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_SHOWN, CTndVariant());
    return true;
  }
  if (m_parts != nullptr) {
    if (m_parts->groupList != nullptr) m_parts->groupList->SetDataProvider(nullptr);
    if (m_parts->pageSwitch != nullptr) m_parts->pageSwitch->SetAdapter(nullptr);
    if (m_parts->requestText != nullptr) m_parts->requestText->SetTimer(0, false);
  }
  HidePages();
  CTndVariant payload;
  payload.SetKey("emotion", m_emotionSent);
  if (m_parts != nullptr && m_parts->container != nullptr) m_parts->container->SetVisible(false);
  m_shown = false;
  PostThroughStage(VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN, payload);
  return true;
}

void CTndPokerTableChatPopup::SelectPage(int32_t index) {
  if (index < 0 || index >= GetGroupCount()) return;
  if (!m_shown && m_currentPage != -1) return;
  if (m_parts != nullptr && m_parts->pageSwitch != nullptr) m_parts->pageSwitch->SetCurrentPage(index);
}

void CTndPokerTableChatPopup::HidePages() {
  for (const auto& page : m_pages) {
    if (page) page->Show(false);
  }
}

std::shared_ptr<CTndPokerTableChatPopupPage> CTndPokerTableChatPopup::CreatePage() {
  auto page = std::make_shared<CTndPokerTableChatPopupPage>(this);
  page->SetPageConfig(m_pageConfig);
  std::shared_ptr<libvint::IDisplayObject> host;
  if (m_parts != nullptr) {
    if (m_parts->pageSwitch != nullptr) {
      host = m_parts->pageSwitch->GetSharedPtr();
    } else if (m_parts->container != nullptr) {
      host = m_parts->container->GetSharedPtr();
    }
  }
  if (!page->Create(host, m_definitions)) return nullptr;
  return page;
}

void CTndPokerTableChatPopup::RefreshRequestState() {
  if (m_chat == nullptr || m_parts == nullptr) return;
  const TTndString<char> instance = InstanceId();
  const bool muted = m_chat->IsMuted(instance);
  if (m_parts->muteButton != nullptr) m_parts->muteButton->SetVisible(!muted);
  if (m_parts->unmuteButton != nullptr) m_parts->unmuteButton->SetVisible(muted);
  const auto [made, maximum] = m_chat->GetRequestCount(instance);
  const bool left = made != maximum;
  if (m_parts->requestIndicator != nullptr) m_parts->requestIndicator->SetVisible(left || m_showNextRequestTime);
  if (m_parts->cover != nullptr) m_parts->cover->SetVisible(!left);
  if (left) {
    if (m_parts->requestText != nullptr) {
      m_parts->requestText->SetTimer(0, false);
      m_parts->requestText->SetText(TTndString<char>::Format("%d/%d", made, maximum));
    }
  } else if (m_showNextRequestTime) {
    UpdateNextRequestTime();
  }
}

void CTndPokerTableChatPopup::UpdateNextRequestTime() {
  if (m_chat == nullptr || m_parts == nullptr || m_parts->requestText == nullptr) return;
  const int64_t next = m_chat->GetNextRequestTime(InstanceId());
  m_parts->requestText->SetText(next > 0 ? TndFormatTimeUntil(static_cast<uint64_t>(next)) : TTndString<char>());
  if (next == 0) {
    m_parts->requestText->SetTimer(0, false);
  } else if (m_parts->requestText->GetTimerInterval() == 0) {
    m_parts->requestText->SetTimer(kNextRequestTickMs, true);
  }
}

void CTndPokerTableChatPopup::CloseByOutsideTouch() {
  m_emotionSent = false;
  Show(false);
}

bool CTndPokerTableChatPopup::ContainsObject(libvint::IDisplayObject* object) {
  if (m_parts == nullptr || object == nullptr) return false;
  const SParts& parts = *m_parts;
  for (const libvint::IDisplayObject* own :
       {static_cast<libvint::IDisplayObject*>(parts.container),
        static_cast<libvint::IDisplayObject*>(parts.closeButton),
        static_cast<libvint::IDisplayObject*>(parts.muteButton),
        static_cast<libvint::IDisplayObject*>(parts.unmuteButton),
        static_cast<libvint::IDisplayObject*>(parts.groupList), static_cast<libvint::IDisplayObject*>(parts.pageSwitch),
        static_cast<libvint::IDisplayObject*>(parts.cover)}) {
    if (own != nullptr && own == object) return true;
  }
  if (m_currentPage >= 0 && m_currentPage < static_cast<int32_t>(m_pages.size())) {
    const auto& page = m_pages[static_cast<size_t>(m_currentPage)];
    if (page && page->IsShown()) return page->ContainsObject(object);
  }
  return false;
}

int32_t CTndPokerTableChatPopup::PassToPages(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  // A page may close the popup and so change the list: walk a copy.
  const auto pages = m_pages;
  for (const auto& page : pages) {
    if (page && page->OnMessage(sender, id, data) == 0) return 0;
  }
  return -1;
}

int32_t CTndPokerTableChatPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_parts == nullptr) return -1;
  if (sender == nullptr) {
    if (id == VRM_TNDPOKERLIB_TABLE_CHAT_MUTE_CHANGED || id == VRM_TNDPOKERLIB_TABLE_CHAT_REQUEST_COUNT_CHANGED) {
      const CTndVariant* instance = TndRecord::MemberPointer(data, "instance");
      if (instance != nullptr && instance->ToString() == InstanceId()) {
        const CTndStageLock lock(m_stage);
        RefreshRequestState();
      }
    }
    return PassToPages(sender, id, data);
  }
  SParts& parts = *m_parts;
  if (id == kLeftButtonUp) {
    if (sender == parts.closeButton && parts.closeButton != nullptr) {
      m_emotionSent = false;
      Show(false);
      return 0;
    }
    if (m_chat != nullptr && ((sender == parts.muteButton && parts.muteButton != nullptr) ||
                              (sender == parts.unmuteButton && parts.unmuteButton != nullptr))) {
      m_chat->SetMuted(InstanceId(), sender == parts.muteButton);
      m_emotionSent = false;
      Show(false);
      return 0;
    }
  }
  if (id == kListItemClicked && sender == parts.groupList && parts.groupList != nullptr) {
    const int32_t selection = TndTableReadInt32(TndRecord::MemberPointer(data, "selection"));
    if (selection != m_currentPage) {
      const CTndStageLock lock(m_stage);
      SelectPage(selection);
    }
    return 0;
  }
  if (id == kPageSelected && sender == parts.pageSwitch && parts.pageSwitch != nullptr) {
    const CTndStageLock lock(m_stage);
    m_currentPage = TndTableReadInt32(&data);
    m_groupList->NotifyDataSetChanged();
  } else if (id == kTimer && sender == parts.requestText && parts.requestText != nullptr) {
    const CTndStageLock lock(m_stage);
    UpdateNextRequestTime();
  }
  return PassToPages(sender, id, data);
}

void CTndPokerTableChatPopup::SetOrientation(int32_t orientation, int32_t) {
  m_orientationPending = true;
  for (const auto& page : m_pages) {
    if (page) page->SetOrientation(orientation);
  }
  if (!m_shown || m_parts == nullptr) return;
  if (m_parts->groupList != nullptr) m_parts->groupList->SetDataProvider(m_groupList);
  if (m_parts->pageSwitch != nullptr) m_parts->pageSwitch->SetAdapter(nullptr);
  if (m_parts->container != nullptr) m_parts->container->SetVisible(false);
}

void CTndPokerTableChatPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  for (const auto& page : m_pages) {
    if (page) page->Resize(orientation, stage);
  }
  if (m_shown && stage != nullptr) {
    BindDisplayObjects(stage);
    RefreshRequestState();
    m_groupList->SetOrientation(orientation);
    if (m_parts->groupList != nullptr) m_parts->groupList->SetDataProvider(m_groupList);
    if (m_parts->pageSwitch != nullptr && m_adapter) m_parts->pageSwitch->SetAdapter(m_adapter);
    const int32_t index = m_currentPage;
    m_currentPage = -1;
    if (index >= 0) SelectPage(index);
    if (m_parts->container != nullptr) m_parts->container->SetVisible(true);
  }
  m_orientationPending = false;
}

}  // namespace tndpokerlib
