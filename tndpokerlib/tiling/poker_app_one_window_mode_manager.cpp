#include "tndpokerlib/tiling/poker_app_one_window_mode_manager.h"

#include <exception>
#include <utility>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/igame_module.h"
#include "libvint/core/istage.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"
#include "tndpokerlib/lobby/helpers/lobby_open_table_result.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/popups/compliance/priority_error_kind.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_time_limit_fr.h"
#include "tndpokerlib/popups/compliance/ipriority_errors_view.h"
#include "tndpokerlib/popups/compliance/ireality_check_nl_view.h"
#include "tndpokerlib/popups/ifull_screen_msg_box.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/actions/iadv_tables_tab_control.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/tiling/intersect_rect.h"
#include "tndpokerlib/services/ipoker_game_modules_tiling_manager.h"
#include "tndpokerlib/tiling/ipoker_one_window_tiling_manager.h"

namespace tndpokerlib {
namespace {

constexpr const char* kComplianceBarName = "complianceBarFr";

libvint::IGameModule* ModuleOf(ITndPokerTable* table) { return dynamic_cast<libvint::IGameModule*>(table); }

void ShowStages(const std::shared_ptr<ITndPokerTable>& table, bool show) {
  if (libvint::IGameModule* module = ModuleOf(table.get())) module->ShowGameModuleStages(show);
}

bool IsRecord(const CTndVariant& value) { return value.GetType() == CTndVariant::TYPE_MAP; }

using TndRecord::IsConvertible;
using TndRecord::MemberPointer;

int32_t IntegerOf(const CTndVariant& value) { return IsConvertible(value) ? value.ToInt32() : 0; }

int64_t Int64Of(const CTndVariant& value) { return IsConvertible(value) ? value.ToInt64() : 0; }

using TndRecord::Text;

bool ReadRatio(const CTndVariant* value, float& ratio) {
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR || value->GetVector().size() != 2) return false;
  const TndVariantVector& pair = value->GetVector();
  if (pair[0] == nullptr || pair[1] == nullptr) return false;
  const float width = pair[0]->ToFloat();
  const float height = pair[1]->ToFloat();
  // A zero or negative side gives no ratio: the default stays.
  if (!(width > 0.0f) || !(height > 0.0f)) return false;
  ratio = width / height;
  return true;
}

void ReadIds(const CTndVariant& section, const char* key, std::vector<uint32_t>& ids) {
  const CTndVariant* list = MemberPointer(section, key);
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return;
  ids.clear();
  for (const TndVariantPtr& element : list->GetVector())
    ids.push_back(element != nullptr ? static_cast<uint32_t>(IntegerOf(*element)) : 0);
}

bool Contains(const std::vector<uint32_t>& ids, uint32_t id) {
  for (uint32_t each : ids) {
    if (each == id) return true;
  }
  return false;
}

libvint::CDisplayObject* StageObject(libvint::IStage* stage) {
  return stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr;
}

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

}  // namespace

void CTndPokerAppOneWindowModeManager::LogViewNotBuilt(const TTndString<char>& name) {
  libvint::TndEngineLog(
      TTndString<char>::Format("[CTndPokerAppOneWindowModeManager::CreateView] %s not built", name.c_str()));
}

template <class TView>
std::shared_ptr<TView> CTndPokerAppOneWindowModeManager::CreateView(const std::function<std::shared_ptr<TView>()>& make,
                                                                    libvint::IStage* stage,
                                                                    const TTndString<char>& name,
                                                                    bool registerCallback) {
  if (stage == nullptr || !make) return nullptr;
  std::shared_ptr<TView> view = make();
  if (view == nullptr || !view->Create(stage->FindObjectByNameShared(name), m_definition)) {
    LogViewNotBuilt(name);
    return nullptr;
  }
  if (registerCallback) RegisterMessageCallback(std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view));
  return view;
}

CTndPokerAppOneWindowModeManager::CTndPokerAppOneWindowModeManager(STndOneWindowModeViews views)
    : m_views(std::move(views)), m_lobbyMessageId(VRM_TNDPOKERLIB_LOBBY_SHOWN), m_orientation(DeviceOrientation()) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return;
  auto gate = m_gate.State();
  m_pauseListener = libvint::CEventListener::Create("app_pause", [this, gate](libvint::IEvent* event) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) OnAppPause(event);
  });
  m_resumeListener = libvint::CEventListener::Create("app_resume", [this, gate](libvint::IEvent* event) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) OnAppResume(event);
  });
  boss->AddEventListener(m_pauseListener);
  boss->AddEventListener(m_resumeListener);
}

CTndPokerAppOneWindowModeManager::~CTndPokerAppOneWindowModeManager() {
  m_gate.Close();
  m_realityCheck.reset();
  m_messageBox.reset();
  m_priorityErrors.reset();
  m_complianceBar.reset();
  {
    const std::lock_guard lock(m_callbacksMutex);
    m_callbacks.clear();
  }
  m_workViews.clear();
  m_modalViews.clear();
  {
    // The waiting requests go uncalled: their owners may be gone.
    const std::lock_guard lock(m_messageBoxMutex);
    m_messageBoxes.clear();
  }
  for (libvint::IStage* stage : {m_workLandscape, m_workPortrait, m_modalLandscape, m_modalPortrait}) {
    if (stage != nullptr && stage->GetWindow() != nullptr) stage->GetWindow()->RemoveStage(stage);
  }
  libvint::IWindow* main = MainWindow();
  if (main != nullptr && m_frameFinishedListener) main->RemoveEventListener(m_frameFinishedListener);
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    for (const auto& listener : {m_pauseListener, m_resumeListener, m_orientationListener}) {
      if (listener) boss->RemoveEventListener(listener);
    }
  }
  m_realityCheckNl.reset();
  m_disconnectionView.reset();
  m_tabStrip.reset();
}

libvint::IWindow* CTndPokerAppOneWindowModeManager::MainWindow() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  auto* windows = boss == nullptr ? nullptr : dynamic_cast<libvint::IWindowsManager*>(boss->GetWindowsManager());
  return windows == nullptr ? nullptr : windows->GetMainWindow();
}

int64_t CTndPokerAppOneWindowModeManager::GetMaxActiveTables() {
  const std::lock_guard lock(m_stateMutex);
  return m_maxActiveTables;
}

int64_t CTndPokerAppOneWindowModeManager::GetActiveTablesCount() {
  const std::lock_guard lock(m_tablesMutex);
  return static_cast<int64_t>(m_entries.size());
}

bool CTndPokerAppOneWindowModeManager::IsInitialized() {
  const std::lock_guard lock(m_stateMutex);
  return m_initialized;
}

bool CTndPokerAppOneWindowModeManager::CanOpenTable(int32_t count) {
  return count < static_cast<int32_t>(GetMaxActiveTables()) && !TilingCountsAsActive();
}

bool CTndPokerAppOneWindowModeManager::HasOneWindowTiler() {
  const std::lock_guard lock(m_stateMutex);
  return m_tiler != nullptr;
}

bool CTndPokerAppOneWindowModeManager::IsTilingActive() {
  const std::lock_guard lock(m_stateMutex);
  return m_tilingActive;
}

bool CTndPokerAppOneWindowModeManager::TilingCountsAsActive() {
  ITndPokerGameModulesTilingManager* tiling = nullptr;
  {
    const std::lock_guard lock(m_stateMutex);
    tiling = m_tilingManager;
    if (tiling == nullptr) return m_tilingActive;
  }
  return tiling->IsTilingActive();
}

int32_t CTndPokerAppOneWindowModeManager::GetRecordedOrientation() const {
  const std::lock_guard lock(m_stateMutex);
  return m_orientation;
}

CTndPokerAppOneWindowModeManager::SViewport CTndPokerAppOneWindowModeManager::GetViewport() const {
  const std::lock_guard lock(m_stateMutex);
  return m_viewport;
}

bool CTndPokerAppOneWindowModeManager::OwnsStage(const libvint::IStage* stage) const {
  return stage != nullptr &&
         (stage == m_workLandscape || stage == m_workPortrait || stage == m_modalLandscape || stage == m_modalPortrait);
}

libvint::IStage* CTndPokerAppOneWindowModeManager::ModalStageOfOrientation() const {
  return GetRecordedOrientation() == libvint::kOrientationLandscape ? m_modalLandscape : m_modalPortrait;
}

bool CTndPokerAppOneWindowModeManager::PostGameModuleShown() {
  if (libvint::IWindow* main = MainWindow())
    main->PostMessage(nullptr, VRM_TNDPOKERLIB_GAME_MODULE_SHOWN, CTndVariant());
  return true;
}

bool CTndPokerAppOneWindowModeManager::PostLobbyShown() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (m_lobbyMessageId != 0 && boss != nullptr) boss->PostMessage(m_lobbyMessageId, CTndVariant());
  return true;
}

std::shared_ptr<ITndPokerTable> CTndPokerAppOneWindowModeManager::GetCurrentTable() {
  const std::lock_guard lock(m_tablesMutex);
  return m_currentTable.lock();
}

int64_t CTndPokerAppOneWindowModeManager::GetCurrentModuleId() {
  const std::lock_guard lock(m_tablesMutex);
  return m_currentModuleId;
}

std::vector<TTndString<char>> CTndPokerAppOneWindowModeManager::GetActiveEntryNames() {
  const std::lock_guard lock(m_tablesMutex);
  std::vector<TTndString<char>> names;
  for (const SActiveEntry& entry : m_entries) {
    names.push_back(entry.instanceId.empty()
                        ? TTndString<char>::Format("#%lld", static_cast<long long>(entry.gameModuleId))
                        : entry.instanceId);
  }
  return names;
}

void CTndPokerAppOneWindowModeManager::HideCurrent() {
  if (TilingCountsAsActive()) return;
  if (const auto table = m_currentTable.lock()) {
    ShowStages(table, false);
    return;
  }
  if (m_currentModuleId <= 0) return;
  if (const auto module = m_currentModule.lock()) module->ShowGameModuleStages(false);
}

bool CTndPokerAppOneWindowModeManager::AddNewActiveTable(const TTndString<char>& instanceId, int64_t gameModuleId,
                                                         const std::shared_ptr<ITndPokerTable>& table) {
  if (!IsInitialized() || table == nullptr) return false;
  const std::lock_guard lock(m_tablesMutex);
  if (static_cast<int64_t>(m_entries.size()) >= GetMaxActiveTables()) return false;
  HideCurrent();
  m_entries.push_back({gameModuleId, instanceId, table, {}});
  m_currentTable = table;
  m_currentModule.reset();
  m_currentModuleId = 0;
  if (m_tabStrip) {
    const auto parameters = table->GetParameters();
    const bool plain = !table->IsNonPlayingTable() && (parameters == nullptr || !parameters->IsTournament());
    m_tabStrip->AddPokerTableItem(table.get(), true, plain);
  }
  ShowStages(table, true);
  Relayout();
  PostGameModuleShown();
  return true;
}

bool CTndPokerAppOneWindowModeManager::AddActiveGameModule(int64_t gameModuleId) {
  if (!IsInitialized()) return false;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CGameModulesManager* modules = boss != nullptr ? boss->GetGameModulesManager() : nullptr;
  const auto module = modules != nullptr ? modules->GetGameModule(gameModuleId) : nullptr;
  if (module == nullptr) return false;
  const std::lock_guard lock(m_tablesMutex);
  bool known = false;
  for (const SActiveEntry& entry : m_entries)
    known = known || (entry.instanceId.empty() && entry.gameModuleId == gameModuleId);
  if (!known && static_cast<int64_t>(m_entries.size()) >= GetMaxActiveTables()) return false;
  HideCurrent();
  if (!known) m_entries.push_back({gameModuleId, {}, {}, module});
  m_currentTable.reset();
  m_currentModule = module;
  m_currentModuleId = gameModuleId;
  if (m_tabStrip) m_tabStrip->AddGameModuleItem(gameModuleId, true);
  module->ShowGameModuleStages(true);
  Relayout();
  PostGameModuleShown();
  return true;
}

void CTndPokerAppOneWindowModeManager::MakeLastEntryCurrent() {
  const SActiveEntry& last = m_entries.back();
  if (const auto table = last.table.lock()) {
    m_currentTable = table;
    ShowStages(table, true);
    if (m_tabStrip) m_tabStrip->SetPokerTableItemActiveStatus(last.instanceId, true);
    m_currentModule.reset();
    m_currentModuleId = 0;
    return;
  }
  m_currentModule = last.module;
  const auto module = last.module.lock();
  if (module == nullptr) {
    m_currentModuleId = 0;
    return;
  }
  m_currentModuleId = last.gameModuleId;
  module->ShowGameModuleStages(true);
  if (m_tabStrip) m_tabStrip->SetGameModuleItemActiveStatus(last.gameModuleId, true);
}

bool CTndPokerAppOneWindowModeManager::RemoveActiveTable(const TTndString<char>& instanceId) {
  const std::lock_guard lock(m_tablesMutex);
  bool removed = false;
  bool wasCurrent = false;
  for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
    if (entry->instanceId != instanceId) continue;
    const auto current = m_currentTable.lock();
    wasCurrent = current != nullptr && current->GetInstanceId() == instanceId;
    if (m_tabStrip) m_tabStrip->RemovePokerTableItem(instanceId);
    m_entries.erase(entry);
    removed = true;
    break;
  }
  if (m_entries.empty()) {
    m_currentTable.reset();
    m_currentModule.reset();
    m_currentModuleId = 0;
    PostLobbyShown();
  } else if (wasCurrent) {
    MakeLastEntryCurrent();
  }
  Relayout();
  return removed;
}

bool CTndPokerAppOneWindowModeManager::RemoveActiveGameModule(int64_t gameModuleId) {
  const std::lock_guard lock(m_tablesMutex);
  bool removed = false;
  bool wasCurrent = false;
  for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
    if (!entry->instanceId.empty() || entry->gameModuleId != gameModuleId) continue;
    wasCurrent = gameModuleId == m_currentModuleId;
    if (m_tabStrip) m_tabStrip->RemoveGameModuleItem(gameModuleId);
    m_entries.erase(entry);
    removed = true;
    break;
  }
  if (m_entries.empty()) {
    m_currentTable.reset();
    m_currentModule.reset();
    m_currentModuleId = 0;
    PostLobbyShown();
  } else if (wasCurrent) {
    MakeLastEntryCurrent();
  }
  Relayout();
  return removed;
}

void CTndPokerAppOneWindowModeManager::ReplaceActiveTableId(const TTndString<char>& oldInstanceId,
                                                            const TTndString<char>& newInstanceId) {
  const std::lock_guard lock(m_tablesMutex);
  for (SActiveEntry& entry : m_entries) {
    if (entry.instanceId == oldInstanceId) entry.instanceId = newInstanceId;
  }
}

void CTndPokerAppOneWindowModeManager::SwitchToTable(const TTndString<char>& instanceId) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  {
    // The selection is read under the tables mutex too: message threads
    // change it while this one switches.
    const std::lock_guard lock(m_tablesMutex);
    const auto current = m_currentTable.lock();
    if (current != nullptr && current->GetInstanceId() == instanceId) {
      ShowStages(current, true);
      if (m_tabStrip) m_tabStrip->SetPokerTableItemActiveStatus(instanceId, true);
    } else {
      for (const SActiveEntry& entry : m_entries) {
        if (entry.instanceId.empty() || entry.instanceId != instanceId) continue;
        const auto table = entry.table.lock();
        if (table == nullptr) continue;
        ShowStages(table, true);
        if (current != nullptr) ShowStages(current, false);
        m_currentTable = table;
        if (m_tabStrip) {
          if (m_currentModuleId > 0) {
            if (const auto module = m_currentModule.lock()) module->ShowGameModuleStages(false);
            m_tabStrip->SetGameModuleItemActiveStatus(m_currentModuleId, false);
            m_currentModule.reset();
            m_currentModuleId = 0;
          }
          m_tabStrip->SetPokerTableItemActiveStatus(instanceId, true);
        }
        break;
      }
      Relayout();
    }
  }
  if (boss != nullptr) boss->PostMessage(VRM_TNDPOKERLIB_GAME_MODULE_SHOWN, CTndVariant());
}

void CTndPokerAppOneWindowModeManager::SwitchToGameModule(int64_t gameModuleId) {
  if (gameModuleId < 1) return;
  {
    const std::lock_guard lock(m_tablesMutex);
    if (gameModuleId == m_currentModuleId) {
      if (const auto module = m_currentModule.lock()) module->ShowGameModuleStages(true);
      if (m_tabStrip) m_tabStrip->SetGameModuleItemActiveStatus(gameModuleId, true);
    } else {
      for (const SActiveEntry& entry : m_entries) {
        if (!entry.instanceId.empty() || entry.gameModuleId != gameModuleId) continue;
        const auto module = entry.module.lock();
        if (module == nullptr) continue;
        module->ShowGameModuleStages(true);
        if (const auto previous = m_currentModule.lock()) previous->ShowGameModuleStages(false);
        m_currentModule = module;
        m_currentModuleId = gameModuleId;
        if (m_tabStrip) {
          if (const auto table = m_currentTable.lock()) {
            ShowStages(table, false);
            m_tabStrip->SetPokerTableItemActiveStatus(table->GetInstanceId(), false);
            m_currentTable.reset();
          }
          m_tabStrip->SetGameModuleItemActiveStatus(gameModuleId, true);
        }
        break;
      }
      Relayout();
    }
  }
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance())
    boss->PostMessage(VRM_TNDPOKERLIB_GAME_MODULE_SHOWN, CTndVariant());
}

void CTndPokerAppOneWindowModeManager::ShowLobby() {
  const std::lock_guard lock(m_tablesMutex);
  const bool tiling = TilingCountsAsActive();
  if (const auto table = m_currentTable.lock()) {
    if (!tiling) ShowStages(table, false);
    m_currentTable.reset();
    Relayout();
  } else if (m_currentModuleId > 0) {
    if (const auto module = m_currentModule.lock()) {
      if (!tiling) module->ShowGameModuleStages(false);
      m_currentModule.reset();
      m_currentModuleId = 0;
      Relayout();
    }
  }
  if (m_complianceBar) m_complianceBar->Show(m_jurisdiction != nullptr && m_jurisdiction->IsJurisdictionBarEnabled());
}

void CTndPokerAppOneWindowModeManager::ShowTableLimitMessage(int32_t result, int32_t kind) {
  if (result >= 0 && result != kTndOpenLimitReached && result != kTndOpenSpecificLimitReached) return;
  const int64_t count = GetActiveTablesCount();
  int64_t limit = count;
  if (result == kTndOpenSpecificLimitReached && kind != 1)
    limit = m_tablesManager != nullptr ? m_tablesManager->GetSpecificTablesLimit() : kDefaultMaxActiveTables;
  SMessageBoxRequest request;
  request.buttonCount = 1;
  // The shared text of open results; its formatter fills only the numbers,
  // so a language text with "%s" stays as written.
  if (!TndGetOpenTableResultText(result, kind, count, limit, m_localizer, request.text)) return;
  QueueFullScreenMessageBox(std::move(request));
}

bool CTndPokerAppOneWindowModeManager::QueueFullScreenMessageBox(SMessageBoxRequest request) {
  {
    const std::lock_guard lock(m_messageBoxMutex);
    if (!m_messageBox) return false;
    m_messageBoxes.push_back(std::move(request));
  }
  ShowNextMessageBox();
  return true;
}

void CTndPokerAppOneWindowModeManager::ShowNextMessageBox() {
  const std::lock_guard lock(m_messageBoxMutex);
  if (m_messageBoxes.empty() || !m_messageBox) return;
  const SMessageBoxRequest& front = m_messageBoxes.front();
  m_messageBox->ShowMessage(
      front.text, static_cast<int32_t>(front.buttonCount), front.footerText,
      [this, gate = m_gate.State()](int32_t result, const CTndVariant& userValue) {
        const CTndCallbackGate::CPass pass(gate);
        if (pass) OnMessageBoxResult(result, userValue);
      },
      &front.userValue);
}

void CTndPokerAppOneWindowModeManager::OnMessageBoxResult(int32_t result, const CTndVariant& userValue) {
  SMessageBoxRequest::TResultFunction function;
  {
    const std::lock_guard lock(m_messageBoxMutex);
    if (m_messageBoxes.empty()) return;
    function = std::move(m_messageBoxes.front().resultFunction);
    m_messageBoxes.pop_front();
  }
  // Outside the queue's lock: the function may queue another box or take
  // locks of its own.
  if (function) function(result, userValue);
  ShowNextMessageBox();
}

size_t CTndPokerAppOneWindowModeManager::GetQueuedMessageBoxCount() {
  const std::lock_guard lock(m_messageBoxMutex);
  return m_messageBoxes.size();
}

size_t CTndPokerAppOneWindowModeManager::GetPendingOrientationCount() {
  const std::lock_guard lock(m_stateMutex);
  return m_pendingOrientations.size();
}

bool CTndPokerAppOneWindowModeManager::RegisterMessageCallback(
    const std::shared_ptr<libvint::IWindowMessageCallback>& callback) {
  if (callback == nullptr) return false;
  const std::lock_guard lock(m_callbacksMutex);
  m_callbacks.push_back({callback});
  return true;
}

bool CTndPokerAppOneWindowModeManager::IsComplianceBarShown() {
  return m_complianceBar != nullptr && m_complianceBar->IsShown();
}

bool CTndPokerAppOneWindowModeManager::IsSwitchToLobbyMessage(uint32_t id) {
  const std::lock_guard lock(m_stateMutex);
  return Contains(m_switchToLobbyMessages, id);
}

void CTndPokerAppOneWindowModeManager::SetTilingActive(bool active) {
  bool changed = false;
  {
    const std::lock_guard lock(m_stateMutex);
    changed = active != m_tilingActive;
  }
  if (changed && active) {
    if (m_tabStrip) m_tabStrip->Show(false);
    const std::lock_guard lock(m_stateMutex);
    m_tilingActive = true;
    m_savedMaxActiveTables = m_maxActiveTables;
  } else if (changed) {
    {
      const std::lock_guard lock(m_stateMutex);
      m_tilingActive = false;
      m_maxActiveTables = m_savedMaxActiveTables;
    }
    const std::lock_guard lock(m_tablesMutex);
    const auto current = m_currentTable.lock();
    const TTndString<char> currentId = current != nullptr ? current->GetInstanceId() : TTndString<char>();
    for (size_t index = 0; index < m_entries.size(); ++index) {
      const SActiveEntry& entry = m_entries[index];
      const bool moduleShown = m_currentModuleId >= 1 && m_currentModuleId == entry.gameModuleId;
      const bool shown = currentId.empty() ? (index == 0 && m_currentModuleId == 0) || moduleShown
                                           : entry.instanceId == currentId || moduleShown;
      if (const auto table = entry.table.lock()) {
        ShowStages(table, shown);
      } else if (const auto module = entry.module.lock()) {
        module->ShowGameModuleStages(shown);
      }
    }
    ShowTabStripUnlessCasinoGame();
  }
  if (GetActiveTablesCount() > 0) ArmFrameFinishedLayout();
}

bool CTndPokerAppOneWindowModeManager::ShowTabStripUnlessCasinoGame() {
  if (m_tabStrip == nullptr) return false;
  // A casino game covers the window: its strip would lie over the game.
  ITndPokerCIPService* casino = nullptr;
  TndQueryPokerService(kCIPServiceGuid, &casino);
  if (casino != nullptr && casino->IsEnabled() && casino->GetRunningGameCount() > 0) return false;
  return m_tabStrip->Show(true);
}

void CTndPokerAppOneWindowModeManager::OnAppPause(libvint::IEvent*) {
  const std::lock_guard lock(m_stateMutex);
  m_pendingOrientations.clear();
}

void CTndPokerAppOneWindowModeManager::OnAppResume(libvint::IEvent*) {
  if (!m_disconnectionView || !IsInitialized()) return;
  // Only a player with a session can have lost the connection.
  const auto* session = FindTable<ITndPokerTokenData>(TndGetPokerDataStore(), kPokerTokenDataTableGuid);
  if (session == nullptr || session->GetSessionToken().empty()) return;
  const auto container = TndGetPokerServiceContainer();
  const auto connections = container != nullptr ? container->GetXmppConnectionManager() : nullptr;
  const auto master =
      connections != nullptr && !connections->IsShutDown() ? connections->GetMasterConnection() : nullptr;
  CTndStageLock stageLock(ModalStageOfOrientation());
  m_disconnectionView->Show(master == nullptr || master->GetState() != 3);
}

void CTndPokerAppOneWindowModeManager::ShowPriorityErrorsMessageBox(int32_t kind) {
  if (!m_priorityErrors) {
    CTndStageLock stageLock(ModalStageOfOrientation());
    m_priorityErrors = CreateView(m_views.priorityErrors, ModalStageOfOrientation(), "priorityErrorsFrMsgBox", true);
    if (m_priorityErrors) AddUIView(m_priorityErrors, true);
  }
  if (m_priorityErrors && m_priorityErrors->SetErrorKind(kind)) m_priorityErrors->Show(true);
}

bool CTndPokerAppOneWindowModeManager::Initialize(bool force) {
  if (IsInitialized() || !(IsOneWindowModeEnabled() || force)) return false;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::IWindow* main = MainWindow();
  if (boss == nullptr || main == nullptr) return false;
  CTndObject file;
  try {
    tnddefparser::CTndDefinitionParser2 parser(GetDefinitionFilePath());
    if (!parser.LoadBinary(file)) return false;
  } catch (const std::exception& error) {
    libvint::TndEngineLog(TTndString<char>::Format("[CTndPokerAppOneWindowModeManager::Initialize] %s", error.what()));
    return false;
  }
  if (file.GetEntries().empty()) return false;
  m_definition = CTndVariant(file.GetEntries());
  LoadDesignedViewport(m_definition);
  if (boss->GetDisplayObjectsCreator() == nullptr) return false;
  TndQueryPokerService(kTablesManagerGuid, &m_tablesManager);
  TndQueryPokerService(kTndPokerTextureServicesGuid, &m_textures);
  TndQueryPokerService(kJurisdictionServiceGuid, &m_jurisdiction);
  m_localizer = boss->GetLocalizer(nullptr);
  if (!CreateStages(m_definition)) return false;
  CreateExtraStages(m_definition);
  {
    const std::lock_guard lock(m_stateMutex);
    m_orientation = DeviceOrientation();
  }
  const bool landscape = GetRecordedOrientation() == libvint::kOrientationLandscape;
  CreateWorkStageObjects(GetWorkStage(landscape), m_definition);
  CreateModalStageObjects(GetModalStage(landscape), m_definition);
  if (DeviceOrientation() != GetRecordedOrientation()) OnDeviceOrientationEvent(nullptr);
  auto gate = m_gate.State();
  m_orientationListener =
      libvint::CEventListener::Create("deviceOrientationChanged", [this, gate](libvint::IEvent* event) {
        const CTndCallbackGate::CPass pass(gate);
        if (pass) OnDeviceOrientationEvent(event);
      });
  boss->AddEventListener(m_orientationListener);
  LoadSetupVariables(m_definition);
  {
    const std::lock_guard lock(m_stateMutex);
    m_savedMaxActiveTables = m_maxActiveTables;
  }
  main->LockFrame();
  m_resizeListener = libvint::CEventListener::Create("resize", [this, gate](libvint::IEvent* event) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) OnStageResize(event);
  });
  if (libvint::CDisplayObject* modalPortrait = StageObject(m_modalPortrait))
    modalPortrait->AddEventListener(m_resizeListener);
  OnStageResize(nullptr);
  ShowStagesForOrientation(GetRecordedOrientation());
  main->UnlockFrame();
  {
    const std::lock_guard lock(m_stateMutex);
    m_initialized = true;
  }
  boss->PostMessage(VRM_TNDPOKERLIB_ONE_WINDOW_MODE_READY, CTndVariant());
  return true;
}

bool CTndPokerAppOneWindowModeManager::CreateStages(const CTndVariant& record) {
  libvint::IWindow* main = MainWindow();
  libvint::IStage** stages[] = {&m_workLandscape, &m_workPortrait, &m_modalLandscape, &m_modalPortrait};
  for (libvint::IStage** stage : stages) {
    *stage = main->CreateStage();
    if (*stage == nullptr) return false;
  }
  m_workLandscape->SetOrder(kWorkStageOrder);
  m_workPortrait->SetOrder(kWorkStageOrder);
  m_modalLandscape->SetOrder(m_workLandscape->GetOrder() + kModalStageOffset);
  m_modalPortrait->SetOrder(m_workPortrait->GetOrder() + kModalStageOffset);
  const SViewport viewport = GetViewport();
  FillStage(m_workLandscape, viewport.landscapeWidth, viewport.landscapeHeight, viewport.landscapeRatio, record,
            "stageWorkLandscape");
  FillStage(m_workPortrait, viewport.portraitWidth, viewport.portraitHeight, viewport.portraitRatio, record,
            "stageWorkPortrait");
  FillStage(m_modalLandscape, viewport.landscapeWidth, viewport.landscapeHeight, viewport.landscapeRatio, record,
            "stageModalLandscape");
  FillStage(m_modalPortrait, viewport.portraitWidth, viewport.portraitHeight, viewport.portraitRatio, record,
            "stageModalPortrait");
  return true;
}

void CTndPokerAppOneWindowModeManager::FillStage(libvint::IStage* stage, int32_t width, int32_t height, float ratio,
                                                 const CTndVariant& record, const char* key) {
  CTndStageLock lock(stage);
  libvint::CDisplayObject* object = StageObject(stage);
  if (object != nullptr) object->SetVisible(false);
  stage->SetDesignSize(width, height);
  stage->SetDesignedAspectRatio(ratio);
  const CTndVariant* children = MemberPointer(record, key);
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (children != nullptr && object != nullptr && boss != nullptr && boss->GetDisplayObjectsCreator() != nullptr) {
    boss->GetDisplayObjectsCreator()->CreateChildren(object, *children);
  }
  stage->SetEnabled(true);
}

void CTndPokerAppOneWindowModeManager::CreateExtraStages(const CTndVariant&) {}

bool CTndPokerAppOneWindowModeManager::LoadDesignedViewport(const CTndVariant& record) {
  const CTndVariant* section = MemberPointer(record, "designedViewportVars");
  if (section == nullptr || !IsRecord(*section)) return false;
  const std::lock_guard lock(m_stateMutex);
  SViewport& viewport = m_viewport;
  if (const CTndVariant* width = MemberPointer(*section, "stageDesignedWidth")) {
    viewport.landscapeWidth = IntegerOf(*width);
    viewport.portraitHeight = viewport.landscapeWidth;
  }
  if (const CTndVariant* height = MemberPointer(*section, "stageDesignedHeight")) {
    viewport.landscapeHeight = IntegerOf(*height);
    viewport.portraitWidth = viewport.landscapeHeight;
  }
  if (viewport.landscapeWidth != 0 && viewport.landscapeHeight != 0) {
    viewport.landscapeRatio =
        static_cast<float>(viewport.landscapeWidth) / static_cast<float>(viewport.landscapeHeight);
    viewport.portraitRatio = 1.0f / viewport.landscapeRatio;
  }
  // A ratio of no size would divide by zero below: the defaults stay then.
  float ratio = 0.0f;
  if (ReadRatio(MemberPointer(*section, "minSupportedApectRatio"), ratio)) {
    viewport.landscapeMin = ratio;
    viewport.portraitMax = 1.0f / ratio;
  }
  if (ReadRatio(MemberPointer(*section, "maxSupportedApectRatio"), ratio)) {
    viewport.landscapeMax = ratio;
    viewport.portraitMin = 1.0f / ratio;
  }
  return true;
}

bool CTndPokerAppOneWindowModeManager::LoadSetupVariables(const CTndVariant& record) {
  const CTndVariant* section = MemberPointer(record, "appOneWindowModeManagerSetupVariables");
  if (section == nullptr || !IsRecord(*section)) return false;
  const std::lock_guard lock(m_stateMutex);
  ReadIds(*section, "tabControlLobbyLocationHomeButtonVisibleMessages", m_homeVisibleMessages);
  ReadIds(*section, "tabControlLobbyLocationHomeButtonHideMessages", m_homeHideMessages);
  ReadIds(*section, "messagesSwitchToLobby", m_switchToLobbyMessages);
  return true;
}

TTndString<char> CTndPokerAppOneWindowModeManager::ObjectName(const char* key, const char* fallback) const {
  const CTndVariant* names = MemberPointer(m_definition, "uiObjectsIDDefines");
  const CTndVariant* name = names != nullptr ? MemberPointer(*names, key) : nullptr;
  if (name == nullptr) return fallback;
  return Text(*name);
}

void CTndPokerAppOneWindowModeManager::CreateWorkStageObjects(libvint::IStage* stage, const CTndVariant& record) {
  if (stage == nullptr) return;
  CTndStageLock lock(stage);
  m_tableSwitchObject = stage->FindObjectByNameShared(
      ObjectName("tableSwitchFakeAnimation", "tndpokerAdvMultitablingControlFakeTableSwitchObj"));
  m_tabStrip =
      CreateView(m_views.tabStrip, stage, ObjectName("advTablesTabControl", "tndPokerAdvTablesTabControl"), true);
  if (m_tabStrip) {
    AddUIView(m_tabStrip, false);
    if (m_textures != nullptr) m_tabStrip->SetCardBackId(m_textures->GetCardBackId());
    m_tabStrip->Show(false);
  }
  OnWorkStageObjectsCreated(stage, record);
}

void CTndPokerAppOneWindowModeManager::CreateModalStageObjects(libvint::IStage* stage, const CTndVariant& record) {
  if (stage == nullptr) return;
  CTndStageLock lock(stage);
  m_messageBox = CreateView(m_views.messageBox, stage, ObjectName("fullScreenMsgBox", "appFullScreenMsgBox"), true);
  if (m_messageBox) AddUIView(m_messageBox, true);
  m_realityCheck =
      CreateView(m_views.realityCheck, stage, ObjectName("realityCheckPopup", "realityCheckPopupContainer"), true);
  if (m_realityCheck) AddUIView(m_realityCheck, true);
  m_disconnectionView =
      CreateView(m_views.disconnectionView, stage, ObjectName("disconnectedIndicator", "disconnected_indicator"), true);
  if (m_disconnectionView) AddUIView(m_disconnectionView, true);
  const bool barEnabled = m_jurisdiction != nullptr && m_jurisdiction->IsJurisdictionBarEnabled();
  if (barEnabled) CreateComplianceBar();
  if (m_complianceBar) m_complianceBar->Show(barEnabled);
  OnModalStageObjectsCreated(stage, record);
}

void CTndPokerAppOneWindowModeManager::CreateComplianceBar() {
  if (m_complianceBar) return;
  libvint::IStage* stage = ModalStageOfOrientation();
  CTndStageLock lock(stage);
  m_complianceBar = CreateView(m_views.complianceBar, stage, kComplianceBarName, true);
  if (m_complianceBar) AddUIView(m_complianceBar, true);
}

bool CTndPokerAppOneWindowModeManager::AddUIView(const std::shared_ptr<ITndAppCommonUIView>& view, bool modal) {
  if (view == nullptr) return false;
  const bool landscape = GetRecordedOrientation() == libvint::kOrientationLandscape;
  CTndStageLock lock(modal ? GetModalStage(landscape) : GetWorkStage(landscape));
  (modal ? m_modalViews : m_workViews).push_back(view);
  return true;
}

int32_t CTndPokerAppOneWindowModeManager::GetWorkStageOrder() {
  libvint::IStage* stage = GetWorkStage(DeviceOrientation() == libvint::kOrientationLandscape);
  return stage != nullptr ? stage->GetOrder() : -1;
}

void CTndPokerAppOneWindowModeManager::ComputeWorkViewport(const libvint::SRect& in, libvint::SRect& out) {
  if (in.bottom == in.top) return;
  const SViewport viewport = GetViewport();
  const bool landscape = GetRecordedOrientation() == libvint::kOrientationLandscape;
  const float minimum = landscape ? viewport.landscapeMin : viewport.portraitMin;
  const float maximum = landscape ? viewport.landscapeMax : viewport.portraitMax;
  out = in;
  libvint::IWindow* window = m_workLandscape != nullptr ? m_workLandscape->GetWindow() : nullptr;
  const libvint::SRect bounds = window != nullptr ? window->GetBoundsRect() : libvint::SRect{};
  if (!(bounds.right == bounds.left && bounds.bottom == bounds.top)) TndIntersectRect(out, bounds);
  const int32_t width = out.right - out.left;
  const int32_t height = out.bottom - out.top;
  // The intersection can leave no height or width: nothing to fit then.
  if (width <= 0 || height <= 0) return;
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  if (maximum > 0.0f && ratio > maximum) {
    const int32_t newWidth =
        platform::ClampToInteger<int32_t>(static_cast<double>(static_cast<float>(height) * maximum));
    out.left += (width - newWidth) >> 1;
    out.right = out.left + newWidth;
  } else if (minimum > 0.0f && ratio < minimum) {
    const int32_t newHeight =
        platform::ClampToInteger<int32_t>(static_cast<double>(static_cast<float>(width) / minimum));
    out.top += (height - newHeight) >> 1;
    out.bottom = out.top + newHeight;
  }
}

libvint::SRect CTndPokerAppOneWindowModeManager::ClientRect() {
  libvint::IWindow* main = MainWindow();
  if (main == nullptr) return {};
  return {0, 0, main->GetClientWidth(), main->GetClientHeight()};
}

bool CTndPokerAppOneWindowModeManager::AnyCurrentAlive() {
  const std::lock_guard lock(m_tablesMutex);
  return m_currentTable.lock() != nullptr || m_currentModule.lock() != nullptr;
}

void CTndPokerAppOneWindowModeManager::Relayout() {
  // The selection is read under the tables mutex: the resize and frame
  // paths run beside the message threads that change it.
  const std::lock_guard lock(m_tablesMutex);
  libvint::SRect rect;
  bool fromModule = false;
  if (!TilingCountsAsActive()) {
    libvint::IStage* stage = nullptr;
    if (const auto table = m_currentTable.lock()) {
      stage = table->GetCurrentStage();
    } else if (const auto module = m_currentModule.lock()) {
      stage = module->GetActiveStage();
    }
    if (stage != nullptr) {
      rect = stage->GetViewportRect();
      fromModule = true;
    }
  }
  if (!fromModule) {
    const libvint::SRect input = ClientRect();
    ComputeWorkViewport(input, rect);
    if (m_jurisdiction != nullptr && m_jurisdiction->IsJurisdictionBarEnabled()) {
      const float share = m_jurisdiction->GetJurisdictionBarHeightRatio(DeviceOrientation());
      rect.top +=
          platform::ClampToInteger<int32_t>(static_cast<double>(static_cast<float>(input.bottom - input.top) * share));
    }
  }
  {
    const std::lock_guard listenerLock(m_frameListenerMutex);
    if (m_frameFinishedListener) {
      if (libvint::IWindow* main = MainWindow()) main->RemoveEventListener(m_frameFinishedListener);
      m_frameFinishedListener.reset();
    }
  }
  SetWorkArea(rect);
}

void CTndPokerAppOneWindowModeManager::ApplyWorkArea(libvint::IStage* stage, const libvint::SRect& rect) {
  if (stage == nullptr) return;
  CTndStageLock lock(stage);
  libvint::CDisplayObject* object = StageObject(stage);
  if (object != nullptr) object->SetSizePoint({rect.right - rect.left, rect.bottom - rect.top});
  stage->SetViewportRect(rect);
  if (object != nullptr) object->RequestLayout();
}

void CTndPokerAppOneWindowModeManager::SetWorkArea(const libvint::SRect& rect) {
  ApplyWorkArea(m_workLandscape, rect);
  ApplyWorkArea(m_workPortrait, rect);
  libvint::SRect modal = rect;
  if (m_jurisdiction != nullptr) {
    const bool alive = AnyCurrentAlive();
    if ((m_jurisdiction->IsJurisdictionBarEnabled() && !alive) || (m_jurisdiction->IsJurisdictionBarShown() && alive))
      ComputeWorkViewport(ClientRect(), modal);
  }
  ApplyWorkArea(m_modalLandscape, modal);
  ApplyWorkArea(m_modalPortrait, modal);
}

void CTndPokerAppOneWindowModeManager::ArmFrameFinishedLayout() {
  libvint::IWindow* main = MainWindow();
  if (main == nullptr) return;
  auto listener =
      libvint::CEventListener::Create("eventRenderFrameFinished", [this, gate = m_gate.State()](libvint::IEvent*) {
        const CTndCallbackGate::CPass pass(gate);
        if (pass) Relayout();
      });
  const std::lock_guard lock(m_frameListenerMutex);
  if (m_frameFinishedListener) main->RemoveEventListener(m_frameFinishedListener);
  m_frameFinishedListener = listener;
  main->AddEventListener(listener);
}

void CTndPokerAppOneWindowModeManager::OnDeviceOrientationEvent(libvint::IEvent* event) {
  int32_t orientation = DeviceOrientation();
  if (event != nullptr && event->GetData() != nullptr) orientation = *static_cast<const int32_t*>(event->GetData());
  const std::lock_guard lock(m_stateMutex);
  m_pendingOrientations.push_back(orientation);
}

void CTndPokerAppOneWindowModeManager::OnStageResize(libvint::IEvent*) {
  bool pending = false;
  int32_t orientation = 0;
  {
    const std::lock_guard lock(m_stateMutex);
    if (!m_pendingOrientations.empty()) {
      pending = true;
      orientation = m_pendingOrientations.front();
      m_pendingOrientations.pop_front();
    }
  }
  if (pending) OnOrientationChanged(orientation);
  Relayout();
  if (GetActiveTablesCount() > 0) ArmFrameFinishedLayout();
  if (m_tabStrip) m_tabStrip->RestorePosition();
}

void CTndPokerAppOneWindowModeManager::OnOrientationChanged(int32_t orientation) {
  const int32_t previous = GetRecordedOrientation();
  if (orientation == previous) return;
  const std::lock_guard lock(m_messageMutex);
  const bool wasPortrait = previous == libvint::kOrientationPortrait;
  auto leave = [previous](libvint::IStage* stage, std::vector<std::weak_ptr<ITndAppCommonUIView>>& views) {
    CTndStageLock stageLock(stage);
    for (const auto& weak : views) {
      if (const auto view = weak.lock()) view->SetOrientation(previous);
    }
  };
  leave(wasPortrait && m_workPortrait != nullptr ? m_workPortrait : m_workLandscape, m_workViews);
  leave(wasPortrait && m_modalPortrait != nullptr ? m_modalPortrait : m_modalLandscape, m_modalViews);
  {
    const std::lock_guard stateLock(m_stateMutex);
    m_orientation = orientation;
  }
  const bool portrait = orientation == libvint::kOrientationPortrait;
  auto enter = [orientation](libvint::IStage* stage, std::vector<std::weak_ptr<ITndAppCommonUIView>>& views) {
    CTndStageLock stageLock(stage);
    for (const auto& weak : views) {
      if (const auto view = weak.lock()) view->Resize(orientation, stage);
    }
  };
  enter(portrait ? m_workPortrait : m_workLandscape, m_workViews);
  enter(portrait ? m_modalPortrait : m_modalLandscape, m_modalViews);
  ShowStagesForOrientation(orientation);
}

void CTndPokerAppOneWindowModeManager::ShowStagesForOrientation(int32_t orientation) {
  libvint::IWindow* main = MainWindow();
  if (main != nullptr) main->LockFrame();
  const bool portrait = orientation == libvint::kOrientationPortrait;
  const std::pair<libvint::IStage*, bool> stages[] = {{m_workPortrait, portrait},
                                                      {m_modalPortrait, portrait},
                                                      {m_workLandscape, !portrait},
                                                      {m_modalLandscape, !portrait}};
  for (const auto& [stage, visible] : stages) {
    if (stage == nullptr) continue;
    CTndStageLock lock(stage);
    if (libvint::CDisplayObject* object = StageObject(stage)) object->SetVisible(visible);
  }
  if (main != nullptr) main->UnlockFrame();
}

bool CTndPokerAppOneWindowModeManager::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  // The tables manager is asked before the message mutex is taken: it calls
  // back into this manager from its own locked paths.
  if (HandleTablesManagerMessage(sender, id, data)) return false;
  int64_t loadingTables = -1;
  if (sender == nullptr &&
      (id == VRM_TNDPOKERLIB_PENDING_TABLES_CHANGED || id == VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE) &&
      m_tablesManager != nullptr)
    loadingTables = m_tablesManager->GetLoadingTablesCount();
  const std::lock_guard lock(m_messageMutex);
  bool consumed = false;
  if (sender != nullptr && OwnsStage(sender->GetStage())) {
    consumed = HandleOwnStageMessage(id, data);
  } else if (sender != nullptr) {
    consumed = HandleOtherSenderMessage(id, data);
  } else {
    consumed = HandleNoSenderMessage(id, data, loadingTables);
  }
  if (consumed) return false;
  if (sender != nullptr) HandleHomeItem(id);
  Forward(sender, id, data);
  return true;
}

bool CTndPokerAppOneWindowModeManager::HandleTablesManagerMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                                  const CTndVariant& data) {
  if (sender != nullptr) {
    if (id != VRM_TNDPOKERLIB_TABLE_TAB_RESTORE_TABLES_CLICKED || !OwnsStage(sender->GetStage())) return false;
    if (m_tablesManager != nullptr) m_tablesManager->RestoreTables();
    // Not consumed: the strip's restore click still reaches the callbacks.
    return false;
  }
  int32_t openKind = 0;
  int32_t limitKind = -1;
  switch (id) {
    case VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE:
      openKind = kTndOpenKindCash;
      limitKind = 0;
      break;
    case VRM_TNDPOKERLIB_OPEN_MTT_TABLE:
      openKind = kTndOpenKindMtt;
      limitKind = 1;
      break;
    case VRM_TNDPOKERLIB_OPEN_SNG_TABLE:
      openKind = kTndOpenKindSng;
      limitKind = 2;
      break;
    case VRM_TNDPOKERLIB_OPEN_JACKPOT_SNG_TABLE:
      openKind = kTndOpenKindJackpotSng;
      limitKind = 3;
      break;
    case VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE:
      openKind = kTndOpenKindReplayer;
      break;
    case VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE:
      openKind = kTndOpenKindRail;
      break;
    default:
      return false;
  }
  if (m_tablesManager == nullptr) return true;
  ShowTableLimitMessage(m_tablesManager->OpenTableByKind(openKind, data), limitKind);
  return true;
}

bool CTndPokerAppOneWindowModeManager::HandleOwnStageMessage(uint32_t id, const CTndVariant& data) {
  switch (id) {
    case VRM_TNDPOKERLIB_TABLE_TAB_SELECT:
      if (const CTndVariant* instance = MemberPointer(data, "instancePokerTable")) {
        SwitchToTable(Text(*instance));
      } else if (const CTndVariant* module = MemberPointer(data, "gameModuleId")) {
        SwitchToGameModule(Int64Of(*module));
      }
      return false;
    case VRM_TNDPOKERLIB_TABLE_TAB_CLICKED:
      PostLobbyShown();
      return true;
    case VRM_TNDPOKERLIB_TABLE_TAB_ADD_TABLE_CLICKED:
      OpenAnotherTable();
      return false;
    case VRM_TNDPOKERLIB_OPERATOR_WEB_UI_SHOWN:
    case VRM_TNDPOKERLIB_OPERATOR_WEB_UI_HIDDEN:
      if (m_complianceBar) m_complianceBar->Show(id == VRM_TNDPOKERLIB_OPERATOR_WEB_UI_SHOWN);
      Relayout();
      return false;
    default:
      return false;
  }
}

void CTndPokerAppOneWindowModeManager::OpenAnotherTable() {
  const auto table = GetCurrentTable();
  const auto parameters = table != nullptr ? table->GetParameters() : nullptr;
  if (parameters == nullptr || parameters->mttTournamentId != 0 || parameters->extraTournamentId != 0) return;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return;
  CTndVariant request;
  if (parameters->sngId > 0) {
    request.SetKey("sngId", parameters->sngId);
    const CTndPokerDataTableState* state = table->GetDataState();
    const bool jackpot = state != nullptr && state->GetTableKind() == 3;
    boss->PostMessage(jackpot ? VRM_TNDPOKERLIB_OPEN_JACKPOT_SNG_TABLE : VRM_TNDPOKERLIB_OPEN_SNG_TABLE, request);
  } else if (parameters->cashGameId > 0) {
    request.SetKey("cashGameId", parameters->cashGameId);
    boss->PostMessage(VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
  }
}

bool CTndPokerAppOneWindowModeManager::HandleOtherSenderMessage(uint32_t id, const CTndVariant& data) {
  const TTndString<char> text = Text(data);
  const std::shared_ptr<ITndAdvTablesTabControl> strip = m_tabStrip;
  switch (id) {
    case VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST:
    case VRM_TNDPOKERLIB_TABLE_HERO_CARDS_DEALT:
    case VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED:
      if (strip) strip->UpdatePokerTableItemCards(text);
      return false;
    case VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED:
      if (strip) strip->SetPokerTableItemTurnStatus(text, true, false);
      return false;
    case VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED:
      if (strip) strip->SetPokerTableItemTurnStatus(text, false, false);
      return false;
    case VRM_TNDPOKERLIB_TABLE_TURN_TO_ACT_ALERT:
      if (strip) strip->SetPokerTableItemTurnStatus(text, true, true);
      return false;
    case VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED:
    case VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED:
      if (strip) strip->SetPokerTableItemTridoraState(text, 0);
      return false;
    case VRM_TNDPOKERLIB_TRIDORA_WAITING_SCREEN_ENTERED:
    case VRM_TNDPOKERLIB_TRIDORA_TABLE_STATE:
      if (strip) strip->SetPokerTableItemTridoraState(text, 1);
      return false;
    case VRM_TNDPOKERLIB_TRIDORA_DRAW_STARTED:
      if (strip) strip->SetPokerTableItemTridoraState(text, 2);
      return false;
    case VRM_TNDPOKERLIB_TABLE_ONE_WINDOW_SELECT:
      if (TilingCountsAsActive()) {
        ITndPokerOneWindowTilingManager* tiler = nullptr;
        {
          const std::lock_guard lock(m_stateMutex);
          tiler = m_tiler;
        }
        if (tiler != nullptr) tiler->SetTiledModulesShown(true);
        PostGameModuleShown();
      } else {
        SelectTable(text);
      }
      return true;
    case VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL:
      ShowRealityCheckNl(data, false);
      return false;
    case VRM_TNDPOKERLIB_OPERATOR_WEB_UI_SHOWN:
    case VRM_TNDPOKERLIB_OPERATOR_WEB_UI_HIDDEN:
      return HandleOwnStageMessage(id, data);
    default:
      return false;
  }
}

void CTndPokerAppOneWindowModeManager::HandleHomeItem(uint32_t id) {
  bool visibleList = false;
  bool hideList = false;
  {
    const std::lock_guard lock(m_stateMutex);
    visibleList = Contains(m_homeVisibleMessages, id);
    hideList = !visibleList && Contains(m_homeHideMessages, id);
  }
  if (!visibleList && !hideList) return;
  const bool portrait = GetRecordedOrientation() == libvint::kOrientationPortrait;
  CTndStageLock lock(GetModalStage(!portrait));
  bool lobbyActive = true;
  {
    const std::lock_guard stateLock(m_stateMutex);
    m_homeForced = hideList;
    lobbyActive = m_lobbyActive;
  }
  if (m_tabStrip) m_tabStrip->SetHomeItemVisible(hideList ? true : !lobbyActive);
}

bool CTndPokerAppOneWindowModeManager::HandleNoSenderMessage(uint32_t id, const CTndVariant& data,
                                                             int64_t loadingTables) {
  if (IsSwitchToLobbyMessage(id) || id == VRM_TNDPOKERLIB_LOBBY_SHOWN || id == VRM_TNDPOKERLIB_SELECT_GAME) {
    ShowLobby();
    return false;
  }
  switch (id) {
    case VRM_TNDPOKERLIB_TILER_READY: {
      ITndPokerOneWindowTilingManager* tiler = nullptr;
      ITndPokerLibService* service = nullptr;
      if (TndQueryPokerService(kOneWindowTilingManagerGuid, &service))
        tiler = dynamic_cast<ITndPokerOneWindowTilingManager*>(service);
      ITndPokerGameModulesTilingManager* tiling = nullptr;
      if (tiler != nullptr) TndQueryPokerService(kGameModulesTilingManagerGuid, &tiling);
      const std::lock_guard lock(m_stateMutex);
      m_tiler = tiler;
      if (tiler != nullptr) m_tilingManager = tiling;
      return true;
    }
    case VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED: {
      const CTndVariant* code = MemberPointer(data, "errorcode");
      const uint32_t kind = code != nullptr ? TndPriorityErrorKind(code->ToString()) : 0;
      if (kind != 0) ShowPriorityErrorsMessageBox(static_cast<int32_t>(kind));
      return false;
    }
    case VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED:
      ShowPriorityErrorsMessageBox(1);
      return false;
    case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED: {
      if (m_tabStrip) {
        m_tabStrip->ResetItems();
        m_tabStrip->Show(false);
      }
      {
        const std::lock_guard lock(m_stateMutex);
        m_homeForced = false;
        m_lobbyActive = true;
      }
      const std::lock_guard lock(m_tablesMutex);
      m_currentTable.reset();
      m_currentModule.reset();
      m_currentModuleId = 0;
      Relayout();
      return false;
    }
    case VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE:
      OnConnectionState(data);
      return false;
    case VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED:
      OnComplianceBarUpdated();
      return false;
    case VRM_TNDPOKERLIB_TILING_STATE_CHANGED:
      // Only a record says what the tiling state is; anything else is ignored.
      if (IsRecord(data)) {
        const CTndVariant* active = MemberPointer(data, "IsTilingActive");
        SetTilingActive(active != nullptr && active->ToBool());
      }
      return false;
    case VRM_TNDPOKERLIB_PROMO_GAME_STARTED:
    case VRM_TNDPOKERLIB_PROMO_GAME_CLOSED: {
      const CTndVariant* module = MemberPointer(data, "gameModuleId");
      if (module == nullptr) return false;
      if (id == VRM_TNDPOKERLIB_PROMO_GAME_STARTED) {
        AddActiveGameModule(Int64Of(*module));
      } else {
        RemoveActiveGameModule(Int64Of(*module));
      }
      return false;
    }
    case VRM_TNDPOKERLIB_TABLE_OPENED:
      PostGameModuleShown();
      return false;
    case VRM_TNDPOKERLIB_TABLE_LOADED:
      Relayout();
      if (m_tabStrip) m_tabStrip->UpdatePokerTableItemCards(Text(data));
      return false;
    case VRM_TNDPOKERLIB_PENDING_TABLES_CHANGED:
      if (m_tabStrip && loadingTables >= 0) m_tabStrip->SetTablesLoading(loadingTables != 0);
      return false;
    case VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE:
      OnLobbyActivity(data, loadingTables);
      return false;
    case VRM_TNDPOKERLIB_CIP_GAME_STATE:
      if (m_tabStrip) m_tabStrip->Show(false);
      return false;
    case VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC:
      ShowRealityCheckNl(data, true);
      return false;
    default:
      return false;
  }
}

void CTndPokerAppOneWindowModeManager::OnConnectionState(const CTndVariant& data) {
  const CTndVariant* state = MemberPointer(data, "state");
  if (state == nullptr) return;
  const int32_t value = IntegerOf(*state);
  if (m_disconnectionView) {
    CTndStageLock lock(ModalStageOfOrientation());
    m_disconnectionView->Show(value == 4);
  }
  if (value != 3 || !m_tabStrip) return;
  bool visible = false;
  {
    const std::lock_guard lock(m_stateMutex);
    visible = !m_lobbyActive || m_homeForced;
  }
  m_tabStrip->SetHomeItemActiveStatus(true);
  m_tabStrip->SetHomeItemVisible(visible);
  ShowTabStripUnlessCasinoGame();
}

void CTndPokerAppOneWindowModeManager::OnLobbyActivity(const CTndVariant& data, int64_t loadingTables) {
  if (!m_tabStrip) return;
  const bool lobbyActive = data.ToBool();
  bool visible = false;
  {
    const std::lock_guard lock(m_stateMutex);
    m_lobbyActive = lobbyActive;
    visible = !lobbyActive || m_homeForced;
  }
  m_tabStrip->SetHomeItemActiveStatus(lobbyActive);
  m_tabStrip->SetHomeItemVisible(visible);
  if (lobbyActive) {
    if (loadingTables >= 0) m_tabStrip->SetTablesLoading(loadingTables != 0);
  } else if (m_complianceBar) {
    m_complianceBar->Show(m_jurisdiction != nullptr && m_jurisdiction->IsJurisdictionBarShown());
  }
  if (TilingCountsAsActive()) {
    m_tabStrip->Show(lobbyActive);
    ITndPokerOneWindowTilingManager* tiler = nullptr;
    {
      const std::lock_guard lock(m_stateMutex);
      tiler = m_tiler;
    }
    if (tiler != nullptr) tiler->SetTiledModulesShown(!lobbyActive);
    return;
  }
  ShowTabStripUnlessCasinoGame();
}

void CTndPokerAppOneWindowModeManager::OnComplianceBarUpdated() {
  const bool enabled = m_jurisdiction != nullptr && m_jurisdiction->IsJurisdictionBarEnabled();
  if (enabled) CreateComplianceBar();
  if (m_complianceBar) m_complianceBar->Show(enabled);
  Relayout();
}

void CTndPokerAppOneWindowModeManager::ShowRealityCheckNl(const CTndVariant& data, bool periodic) {
  if (!m_realityCheckNl) {
    const bool portrait = GetRecordedOrientation() == libvint::kOrientationPortrait;
    libvint::IStage* stage = GetModalStage(!portrait);
    CTndStageLock lock(stage);
    m_realityCheckNl = CreateView(m_views.realityCheckNl, stage, "realityCheckNlOriginPopup", true);
    if (m_realityCheckNl) AddUIView(m_realityCheckNl, true);
  }
  if (m_realityCheckNl) m_realityCheckNl->Open(Int64Of(data), periodic);
}

void CTndPokerAppOneWindowModeManager::Forward(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const std::lock_guard lock(m_callbacksMutex);
  for (const SCallback& each : m_callbacks) {
    const auto callback = each.callback.lock();
    if (callback != nullptr && callback->OnMessage(sender, id, data) == 0) break;
  }
}

}  // namespace tndpokerlib
