#include "app/history/lobby_history_view_page_base.h"

#include <utility>

#include "app/history/lobby_history_view_page_hand_history_tab_view.h"
#include "app/history/lobby_history_view_page_tab_view.h"
#include "app/selectors/lobby_game_selector_sub_page_factories.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/tree_lock.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/check_box2_frame.h"
#include "tndpokerlib/services/ipoker_hand_history_export_service.h"

namespace {

constexpr int32_t kHandHistoryTab = 0;
constexpr int32_t kDownloadRequestsTab = 1;

}  // namespace

CLobbyHistoryViewPageBase::CLobbyHistoryViewPageBase(const SLobbyHistoryServices& services) : m_services(services) {}

CLobbyHistoryViewPageBase::~CLobbyHistoryViewPageBase() = default;

libvint::CDisplayObject* CLobbyHistoryViewPageBase::StageObject() const {
  return m_stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
}

libvint::IDisplayObject* CLobbyHistoryViewPageBase::GetPageObject() {
  return m_current != nullptr ? m_current->root.get() : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CLobbyHistoryViewPageBase::GetRootObject() {
  return m_current != nullptr ? m_current->root : nullptr;
}

std::shared_ptr<libvint::CDisplayObject> CLobbyHistoryViewPageBase::GetTabContainer() const {
  return m_current != nullptr ? m_current->tabContainer : nullptr;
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
  if (stage == nullptr) return;
  if (auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_current = found->second.get();
    return;
  }
  m_current = nullptr;
  const CTndVariant& definition =
      TndRecord::Member(m_definitions, (m_containerPrefix + (orientation == 2 ? "Landscape" : "Portrait")).c_str());
  auto parent = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_parentName));
  libvint::CDisplayObjectsCreator* creator = m_services.selector.creator;
  if (!TndRecord::IsMap(definition) || definition.Count() == 0 || !parent || creator == nullptr) return;
  std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(definition);
  if (!root) return;
  if (m_prefix.empty()) m_prefix = root->GetName();
  root->SetVisible(false);
  parent->AddChild(root, true);
  auto layout = std::make_unique<__SDisplayObjectsSet__>();
  layout->root = root;
  m_current = layout.get();
  m_layouts[stage] = std::move(layout);
  // Every stage's record finds its own buttons, also for a stage built after the tabs.
  FindTabButtons(stage, *m_current);
  m_current->tabContainer = std::dynamic_pointer_cast<libvint::CDisplayObject>(
      stage->FindObjectByNameUnderShared(m_prefix + "TabViewContainer", root.get()));
  if (!m_current->tabContainer) return;
  CreateTab(kHandHistoryTab, m_current->tabContainer);
  libvint::IDisplayObject* header = stage->FindObjectByNameUnder(m_prefix + "TabButtonsHeader", root.get());
  if (header == nullptr) return;
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(header)) object->SetVisible(!m_singleTab);
  if (!m_singleTab) CreateTab(kDownloadRequestsTab, m_current->tabContainer);
}

void CLobbyHistoryViewPageBase::FindTabButtons(libvint::IStage* stage, __SDisplayObjectsSet__& layout) {
  // Without the header row only the hand-history tab exists, and no button selects another.
  const int32_t last = m_singleTab ? kHandHistoryTab : kDownloadRequestsTab;
  for (int32_t index = kHandHistoryTab; index <= last; ++index) {
    auto button = std::dynamic_pointer_cast<tndpokerlib::CCheckBox2Frame>(
        stage->FindObjectByNameUnderShared(m_prefix + GetTabName(index) + "TabButton", layout.root.get()));
    if (!button) continue;
    layout.tabButtons[index] = button;
    button->SetSelected(index == m_currentTab);
  }
}

std::shared_ptr<ILobbyHistoryViewPageTabView> CLobbyHistoryViewPageBase::CreateTabView(int32_t index) {
  if (index == kHandHistoryTab) return std::make_shared<CLobbyHistoryViewPageHandHistoryTabView>(this, m_services);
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
  if (m_current == nullptr) return;
  for (const auto& [buttonIndex, button] : m_current->tabButtons) button->SetSelected(buttonIndex == index);
}

int32_t CLobbyHistoryViewPageBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_current == nullptr) return -1;
  if (id == platform::kMsgLeftButtonUp && sender != nullptr) {
    libvint::CDisplayObject* stage = StageObject();
    const libvint::CTreeLock lock(*stage);
    for (const auto& [index, button] : m_current->tabButtons) {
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
    if (m_current == nullptr) return false;
  }
  if (ILobbyHistoryViewPageTabView* view = GetTabView(m_currentTab)) {
    view->SetShowData(m_showData);
    view->Show(show);
  }
  if (m_current != nullptr) m_current->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CLobbyHistoryViewPageBase::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_current != nullptr && m_shown) m_current->root->SetVisible(false);
  for (const auto& [index, view] : m_tabs) view->SetOrientation(orientation, extra);
}

void CLobbyHistoryViewPageBase::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_shown) {
    BuildLayout(stage, orientation);
    if (m_current != nullptr) m_current->root->SetVisible(true);
  }
  for (const auto& [index, view] : m_tabs) view->Resize(orientation, stage);
}

void RegisterHistoryPages() {
  TalmirGetSelectorSubPageFactories().Set(
      CLobbyGameSelectorSubPageFactories::kHistoryPage,
      [](const STalmirSelectorServices& services) -> std::unique_ptr<ILobbyGameSelectorSubPage> {
        return std::make_unique<CLobbyHistoryViewPageBase>(LobbyHistoryServicesFrom(services));
      });
}
