#include "app/history/lobby_history_view_page_base.h"

#include <utility>

#include "app/history/history_view_filter_calendar_popup.h"
#include "app/history/history_view_filter_table_type_selector_popup.h"
#include "app/history/lobby_history_view_page_download_requests_tab_view.h"
#include "app/history/lobby_history_view_page_hand_history_tab_view.h"
#include "app/history/lobby_history_view_page_tab_view.h"
#include "app/lobby/lobby_view_factories.h"
#include "app/selectors/lobby_game_selector_sub_page_factories.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/tree_lock.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/check_box2_frame.h"
#include "tndpokerlib/services/ipoker_hand_history_export_service.h"

namespace {

constexpr int32_t kHandHistoryTab = 0;
constexpr int32_t kDownloadRequestsTab = 1;
constexpr int32_t kTabButtonsGap = 4;

}  // namespace

CLobbyHistoryViewPageBase::CLobbyHistoryViewPageBase(const SLobbyHistoryServices& services) : m_services(services) {}

CLobbyHistoryViewPageBase::~CLobbyHistoryViewPageBase() = default;

libvint::CDisplayObject* CLobbyHistoryViewPageBase::StageObject() const {
  return m_stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
}

libvint::IDisplayObject* CLobbyHistoryViewPageBase::GetPageObject() {
  return Current() != nullptr ? Current()->root.get() : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CLobbyHistoryViewPageBase::GetRootObject() {
  return Current() != nullptr ? Current()->root : nullptr;
}

std::shared_ptr<libvint::CDisplayObject> CLobbyHistoryViewPageBase::GetTabContainer() const {
  return Current() != nullptr ? Current()->tabContainer : nullptr;
}

ILobbyHistoryViewPageTabView* CLobbyHistoryViewPageBase::GetTabView(int32_t index) const {
  const auto found = m_tabs.find(index);
  return found != m_tabs.end() ? found->second.get() : nullptr;
}

TTndString<char> CLobbyHistoryViewPageBase::GetTabName(int32_t index) {
  if (index == kHandHistoryTab) return "HandHistory";
  if (index == kDownloadRequestsTab) return "DownloadRequests";
  return {};
}

bool CLobbyHistoryViewPageBase::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                       const CTndVariant& definitions) {
  if (!parent || !TndRecord::IsMap(definitions) || m_stage != nullptr) return false;
  m_parentName = parent->GetName();
  if (m_parentName.empty()) return false;
  m_containerPrefix = TndRecord::Text(TndRecord::Member(m_creationData, "pageContainerDefPrefix"));
  if (m_containerPrefix.empty()) return false;
  m_definitions = definitions;
  m_stage = parent->GetStage();
  m_singleTab = !(m_services.exports != nullptr && m_services.exports->AreDownloadRequestsEnabled());
  return m_stage != nullptr;
}

void CLobbyHistoryViewPageBase::BuildLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr || m_layouts.Select(stage)) return;
  auto parent = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_parentName));
  __SDisplayObjectsSet__* layout =
      m_layouts.Build(stage, m_definitions, m_containerPrefix, orientation, parent, m_services.selector.creator);
  if (layout == nullptr) return;
  const TTndString<char>& prefix = m_layouts.Prefix();
  // Every stage's record finds its own buttons, also for a stage built after the tabs.
  FindTabButtons(stage, *layout);
  layout->tabContainer = std::dynamic_pointer_cast<libvint::CDisplayObject>(
      stage->FindObjectByNameUnderShared(prefix + "TabViewContainer", layout->root.get()));
  if (!layout->tabContainer) return;
  CreateTab(kHandHistoryTab, layout->tabContainer);
  libvint::IDisplayObject* header = stage->FindObjectByNameUnder(prefix + "TabButtonsHeader", layout->root.get());
  if (header == nullptr) return;
  auto* headerObject = dynamic_cast<libvint::CDisplayObject*>(header);
  if (headerObject != nullptr) headerObject->SetVisible(!m_singleTab);
  if (m_singleTab) return;
  // The tabs start below the row of tab buttons.
  libvint::CLayoutParams* headerParams = headerObject != nullptr ? headerObject->GetLayoutParams() : nullptr;
  libvint::CLayoutParams* containerParams = layout->tabContainer->GetLayoutParams();
  if (headerParams != nullptr && containerParams != nullptr && headerParams->m_layoutHeight > 0)
    containerParams->SetPixelMargins(0, headerParams->m_layoutHeight + kTabButtonsGap, 0, 0);
  CreateTab(kDownloadRequestsTab, layout->tabContainer);
}

void CLobbyHistoryViewPageBase::FindTabButtons(libvint::IStage* stage, __SDisplayObjectsSet__& layout) {
  // Without the header row only the hand-history tab exists, and no button selects another.
  const int32_t last = m_singleTab ? kHandHistoryTab : kDownloadRequestsTab;
  for (int32_t index = kHandHistoryTab; index <= last; ++index) {
    auto button = std::dynamic_pointer_cast<tndpokerlib::CCheckBox2Frame>(
        stage->FindObjectByNameUnderShared(m_layouts.Prefix() + GetTabName(index) + "TabButton", layout.root.get()));
    if (!button) continue;
    layout.tabButtons[index] = button;
    button->SetSelected(index == m_currentTab);
  }
}

std::shared_ptr<ILobbyHistoryViewPageTabView> CLobbyHistoryViewPageBase::CreateTabView(int32_t index) {
  if (index == kHandHistoryTab) return std::make_shared<CLobbyHistoryViewPageHandHistoryTabView>(this, m_services);
  if (index == kDownloadRequestsTab)
    return std::make_shared<CLobbyHistoryViewPageDownloadRequestsTabView>(this, m_services);
  return nullptr;
}

void CLobbyHistoryViewPageBase::CreateTab(int32_t index, const std::shared_ptr<libvint::CDisplayObject>& container) {
  if (m_tabs.count(index) != 0) return;
  std::shared_ptr<ILobbyHistoryViewPageTabView> view = CreateTabView(index);
  if (!view) return;
  view->SetCreationData(m_creationData);
  view->Create(container, m_definitions);
  m_tabs[index] = view;
  if (index != m_currentTab) return;
  view->SetShowData(m_showData);
  view->Show(true);
}

void CLobbyHistoryViewPageBase::SelectTab(int32_t index) {
  m_currentTab = index;
  for (const auto& [tabIndex, view] : m_tabs) {
    view->SetShowData(m_showData);
    view->Show(tabIndex == index);
  }
  if (Current() == nullptr) return;
  for (const auto& [buttonIndex, button] : Current()->tabButtons) button->SetSelected(buttonIndex == index);
}

int32_t CLobbyHistoryViewPageBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || Current() == nullptr) return -1;
  if (id == platform::kMsgLeftButtonUp && sender != nullptr) {
    libvint::CDisplayObject* stage = StageObject();
    const libvint::CTreeLock lock(*stage);
    for (const auto& [index, button] : Current()->tabButtons) {
      if (button.get() != sender) continue;
      SelectTab(index);
      return 0;
    }
  }
  for (const auto& [index, view] : m_tabs) {
    const int32_t result = view->OnMessage(sender, id, data);
    if (result != -1) return result;
  }
  return -1;
}

bool CLobbyHistoryViewPageBase::Show(bool show) {
  libvint::CDisplayObject* stage = StageObject();
  if (show == m_shown || stage == nullptr) return false;
  const libvint::CTreeLock lock(*stage);
  if (show) {
    BuildLayout(m_stage, m_services.selector.Orientation());
    // Without a layout the page stays hidden and touches no tab.
    if (Current() == nullptr) return false;
  }
  if (ILobbyHistoryViewPageTabView* view = GetTabView(m_currentTab)) {
    view->SetShowData(m_showData);
    view->Show(show);
  }
  if (Current() != nullptr) Current()->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CLobbyHistoryViewPageBase::SetOrientation(int32_t orientation, int32_t extra) {
  if (Current() != nullptr && m_shown) Current()->root->SetVisible(false);
  for (const auto& [index, view] : m_tabs) view->SetOrientation(orientation, extra);
}

void CLobbyHistoryViewPageBase::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_shown) {
    BuildLayout(stage, orientation);
    if (Current() != nullptr) Current()->root->SetVisible(true);
  }
  for (const auto& [index, view] : m_tabs) view->Resize(orientation, stage);
}

void RegisterHistoryPages() {
  TalmirGetSelectorSubPageFactories().Set(
      CLobbyGameSelectorSubPageFactories::kHistoryPage,
      [](const STalmirSelectorServices& services) -> std::unique_ptr<ILobbyGameSelectorSubPage> {
        return std::make_unique<CLobbyHistoryViewPageBase>(LobbyHistoryServicesFrom(services));
      });
  // The lobby makes the tabs' calendar and table-type popups on their requests.
  TalmirGetLobbyViewFactories().Set("CHistoryViewFilterCalendarPopup", [] {
    return std::make_shared<CHistoryViewFilterCalendarPopup>(LobbyHistoryServicesFrom(TalmirDefaultSelectorServices()));
  });
  TalmirGetLobbyViewFactories().Set("CHistoryViewFilterTableTypeSelectorPopup", [] {
    return std::make_shared<CHistoryViewFilterTableTypeSelectorPopup>(
        LobbyHistoryServicesFrom(TalmirDefaultSelectorServices()));
  });
}
