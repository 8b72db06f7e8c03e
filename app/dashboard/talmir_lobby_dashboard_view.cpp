#include "app/dashboard/talmir_lobby_dashboard_view.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/common/app_message_ids.h"
#include "app/dashboard/dashboard_view_widget_control_base.h"
#include "app/dashboard/dashboard_widget_controls.h"
#include "app/dashboard/idashboard_view_helper_service.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/main_window_post.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using TndRecord::MemberPointer;
using TndRecord::Resolved;
using TndRecord::TextOf;

constexpr uint32_t kClick = 514;

bool IsRecord(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_MAP; }
bool IsNumber(const CTndVariant* value) { return value != nullptr && TndRecord::IsNumberOrBool(*value); }

libvint::IWindow* MainWindow() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  auto* windows = boss == nullptr ? nullptr : dynamic_cast<libvint::IWindowsManager*>(boss->GetWindowsManager());
  return windows == nullptr ? nullptr : windows->GetMainWindow();
}

}  // namespace

CTalmirLobbyDashboardView::CTalmirLobbyDashboardView() {
  tndpokerlib::TndQueryPokerService(kDashboardViewHelperServiceGuid, &m_helperService);
}

CTalmirLobbyDashboardView::~CTalmirLobbyDashboardView() {
  m_unloadCall.Stop();
  m_tiles.clear();
  m_controls.clear();
}

bool CTalmirLobbyDashboardView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                       const CTndVariant& definitions) {
  if (m_helperService == nullptr || !parent || definitions.GetType() != CTndVariant::TYPE_MAP || m_stage != nullptr)
    return false;
  m_containerName = parent->GetName();
  if (m_containerName.empty()) return false;
  m_pageContainerDefPrefix = TextOf(MemberPointer(&m_viewCreationData, "pageContainerDefPrefix"));
  if (m_pageContainerDefPrefix.empty()) return false;
  if (const CTndVariant* assets = MemberPointer(&m_viewCreationData, "assets"); IsRecord(assets)) {
    m_textures = MemberPointer(assets, "textures");
    m_groupName = TextOf(MemberPointer(assets, "groupName"));
    const CTndVariant* keep = MemberPointer(assets, "keepAssetsOnLogout");
    m_keepAssetsOnLogout = IsNumber(keep) && keep->ToBool();
    int32_t delay = 0;
    TndRecord::ReadNumber(MemberPointer(assets, "delayAssetsUnloading"), delay);
    m_delayAssetsUnloading = delay;
  }
  // A delay of one second is none: the group goes at once, and with it the
  // point of keeping it over a logout.
  if (m_delayAssetsUnloading <= 1) {
    m_delayAssetsUnloading = 0;
    m_keepAssetsOnLogout = false;
  }
  m_definitions = &definitions;
  m_stage = parent->GetStage();
  return m_stage != nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTalmirLobbyDashboardView::GetRootObject() {
  return m_currentLayout != nullptr ? m_currentLayout->root : nullptr;
}

IDashboardViewWidgetControl* CTalmirLobbyDashboardView::GetTileControl(size_t n) const {
  return n >= 1 && n <= m_tiles.size() ? m_tiles[n - 1] : nullptr;
}

void CTalmirLobbyDashboardView::Setup(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  if (const auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_currentLayout = found->second.get();
    return;
  }
  m_currentLayout = nullptr;
  const TTndString<char> name = m_pageContainerDefPrefix + (orientation == 2 ? "Landscape" : "Portrait");
  const CTndVariant* definition = MemberPointer(m_definitions, name.c_str());
  if (!IsRecord(definition) || Resolved(*definition).GetMap().empty()) return;
  auto* container = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_containerName));
  if (container == nullptr) return;
  libvint::CDisplayObjectsCreator* creator =
      m_creator != nullptr ? m_creator : libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  std::shared_ptr<libvint::CDisplayObject> root =
      creator != nullptr ? creator->CreateFromDefinition(Resolved(*definition)) : nullptr;
  if (!root) return;
  if (m_rootName.empty()) m_rootName = root->GetName();
  root->SetVisible(false);
  container->AddChild(root);
  auto layout = std::make_unique<SLayout>();
  layout->root = root;
  layout->closeButton =
      dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_rootName + "ButtonClose", root.get()));
  for (int32_t n = 1;; ++n) {
    const std::string area = std::string(m_rootName.c_str()) + "TileAreaContainer" + std::to_string(n);
    auto* found = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(area.c_str(), root.get()));
    if (found == nullptr) break;
    layout->tileAreas.push_back(found);
  }
  // The first layout fixes the number of tiles.
  if (m_tiles.empty()) m_tiles.assign(layout->tileAreas.size(), nullptr);
  m_currentLayout = layout.get();
  m_layouts[stage] = std::move(layout);
}

void CTalmirLobbyDashboardView::RefreshTiles() {
  for (size_t n = 1; n <= m_tiles.size(); ++n) {
    IDashboardViewWidgetControl*& slot = m_tiles[n - 1];
    const int32_t currentId = slot != nullptr ? slot->GetProviderId() : 0;
    ITndPokerDashboardViewServiceWidgetProvider* provider =
        m_helperService != nullptr ? m_helperService->GetWidgetProviderForTileArea(static_cast<int32_t>(n)) : nullptr;
    if (provider != nullptr && provider->GetId() == currentId) continue;
    if (slot != nullptr) slot->Show(false);
    slot = nullptr;
    if (provider == nullptr) continue;
    if (const auto found = m_controls.find(provider->GetId()); found != m_controls.end()) {
      found->second->Show(true);
      slot = found->second.get();
      continue;
    }
    std::shared_ptr<IDashboardViewWidgetControl> control = CreateWidgetControl(provider);
    if (!control) continue;
    m_controls[provider->GetId()] = control;
    control->Show(true);
    slot = control.get();
  }
}

std::shared_ptr<IDashboardViewWidgetControl> CTalmirLobbyDashboardView::CreateWidgetControl(
    ITndPokerDashboardViewServiceWidgetProvider* provider) {
  const int32_t n = provider->GetTileArea();
  if (n <= 0 || static_cast<size_t>(n) > m_tiles.size() || m_currentLayout == nullptr ||
      static_cast<size_t>(n) > m_currentLayout->tileAreas.size())
    return nullptr;
  libvint::CDisplayObject* area = m_currentLayout->tileAreas[static_cast<size_t>(n) - 1];
  if (area == nullptr) return nullptr;
  std::shared_ptr<CDashboardViewWidgetControlBase> control = TndMakeDashboardWidgetControl(provider->GetWidgetType());
  control->SetCreator(m_creator);
  control->SetProvider(provider);
  if (!control->Create(area->GetSharedPtr(), *m_definitions)) return nullptr;
  return control;
}

bool CTalmirLobbyDashboardView::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  {
    tndpokerlib::CTndStageLock lock(m_stage);
    if (show) {
      if (m_pendingUnload) {
        // Shown again within the delay: the group is still loaded.
        DropPendingUnload();
      } else {
        m_texturesRequest.Load(m_textures, m_groupName, m_stage);
      }
      if (m_helperService != nullptr) m_helperService->OnDashboardViewShown();
      Setup(m_stage, libvint::CDevice::GetInstance()->GetOrientation());
      RefreshTiles();
    } else {
      for (IDashboardViewWidgetControl*& slot : m_tiles) {
        if (slot != nullptr) slot->Show(false);
        slot = nullptr;
      }
      if (m_texturesRequest.IsLoading()) {
        m_texturesRequest.Cancel();
      } else if (!m_groupName.empty()) {
        if (m_delayAssetsUnloading > 0) {
          StartDelayedUnload();
        } else {
          m_texturesRequest.UnloadGroup(m_groupName);
        }
      }
    }
    if (m_currentLayout != nullptr) m_currentLayout->root->SetVisible(show);
    m_shown = show;
  }
  PostThroughStage(show ? GM_TNDPOKER_DASHBOARD_VIEW_SHOWN : GM_TNDPOKER_DASHBOARD_VIEW_HIDDEN, CTndVariant());
  return true;
}

void CTalmirLobbyDashboardView::SetOrientation(int32_t orientation, int32_t) {
  for (auto& [id, control] : m_controls) control->SetOrientation(orientation);
  if (m_shown && m_currentLayout != nullptr) m_currentLayout->root->SetVisible(false);
}

void CTalmirLobbyDashboardView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_shown) {
    Setup(stage, orientation);
    if (m_currentLayout != nullptr) m_currentLayout->root->SetVisible(true);
  }
  for (auto& [id, control] : m_controls) control->Resize(orientation, stage);
}

libvint::IJuggler* CTalmirLobbyDashboardView::DelayJuggler() const {
  if (m_delayJuggler != nullptr) return m_delayJuggler;
  libvint::IWindow* window = MainWindow();
  return window != nullptr ? window->GetJuggler() : nullptr;
}

void CTalmirLobbyDashboardView::StartDelayedUnload() {
  DropPendingUnload();
  const int64_t delayMs = static_cast<int64_t>(m_delayAssetsUnloading) * 1000;
  const uint64_t generation = m_unloadGeneration;
  // The juggler's thread only hands the unload to the message thread.
  m_pendingUnload = m_unloadCall.Arm(DelayJuggler(), delayMs, [generation] {
    CTndVariant data;
    data.SetKey("generation", CTndVariant().SetUInt64(generation));
    tndpokerlib::TndPostToMainWindow(GM_TNDPOKER_DASHBOARD_UNLOAD_ASSETS, data);
  });
}

void CTalmirLobbyDashboardView::DropPendingUnload() {
  m_unloadCall.Stop();
  m_pendingUnload = false;
  ++m_unloadGeneration;
}

void CTalmirLobbyDashboardView::PostThroughStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) object->PostMessage(id, data);
}

void CTalmirLobbyDashboardView::RepostAction(const CTndVariant& data) {
  const CTndVariant* action = MemberPointer(&data, "actionMsgId");
  int32_t id = 0;
  if (TndRecord::ReadNumber(action, id) != TndRecord::ENumberRead::FOUND || id <= 0) return;
  if (!CDashboardViewWidgetControlBase::IsActionAllowed(id) ||
      id == static_cast<int32_t>(GM_TNDPOKER_DASHBOARD_ACTION)) {
    libvint::TndEngineLog(TTndString<char>::Format("[Dashboard] The widget's action %d is not allowed", id));
    return;
  }
  const CTndVariant* param = MemberPointer(&data, "actionMsgParam");
  PostThroughStage(static_cast<uint32_t>(id), param != nullptr ? CTndVariant().DeepCopyFrom(*param) : CTndVariant());
}

int32_t CTalmirLobbyDashboardView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED && m_keepAssetsOnLogout && m_pendingUnload)
    DropPendingUnload();
  if (id == GM_TNDPOKER_DASHBOARD_UNLOAD_ASSETS) {
    const CTndVariant* generation = MemberPointer(&data, "generation");
    if (!m_pendingUnload || !IsNumber(generation) || generation->ToUInt64() != m_unloadGeneration) return 0;
    m_pendingUnload = false;
    ++m_unloadGeneration;
    m_texturesRequest.UnloadGroup(m_groupName);
    return 0;
  }
  if (!m_shown || m_stage == nullptr || m_currentLayout == nullptr) return Forward(sender, id, data);
  if (id == kClick && sender != nullptr && sender == m_currentLayout->closeButton) {
    // The close button's definition names what closes the page.
    const CTndVariant tag = m_currentLayout->closeButton->GetTag();
    int32_t close = 0;
    if (TndRecord::ReadNumber(MemberPointer(&tag, "clickMessageId"), close) == TndRecord::ENumberRead::FOUND &&
        close == static_cast<int32_t>(GM_TNDPOKER_DASHBOARD_TOGGLE_OFF))
      PostThroughStage(GM_TNDPOKER_DASHBOARD_TOGGLE_OFF, CTndVariant());
    return 0;
  }
  if (id == GM_TNDPOKER_DASHBOARD_ACTION && sender != nullptr) {
    RepostAction(data);
    return 0;
  }
  if (m_texturesRequest.IsCompletion(sender, id, data)) return 0;
  if ((id == GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED || id == GM_TNDPOKER_DASHBOARD_WIDGET_DATA_CHANGED) &&
      sender == nullptr) {
    tndpokerlib::CTndStageLock lock(m_stage);
    RefreshTiles();
  }
  return Forward(sender, id, data);
}

int32_t CTalmirLobbyDashboardView::Forward(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  for (auto& [providerId, control] : m_controls) {
    if (control->OnMessage(sender, id, data) == 0) return 0;
  }
  return -1;
}
