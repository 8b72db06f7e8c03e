#include "tndpokerlib/tiling/poker_one_window_tiling_manager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/igame_module.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/window.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/tileable_game_module.h"

namespace tndpokerlib {

namespace {

constexpr const char* kSection = "oneWindowModeAppTiling";
constexpr const char* kActivatedSetting = "appOneWindowModeTilerActivatedByUser";

using TndRecord::MemberPointer;

const TndVariantVector* VectorOf(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR ? &value->GetVector() : nullptr;
}

// Two numbers of an array of exactly two.
bool ReadPair(const CTndVariant* value, int32_t& first, int32_t& second) {
  const TndVariantVector* values = VectorOf(value);
  if (values == nullptr || values->size() != 2) return false;
  first = (*values)[0]->ToInt32();
  second = (*values)[1]->ToInt32();
  return true;
}

ITndCommonDBUserSettingsTable* UserSettings() {
  return FindTable<ITndCommonDBUserSettingsTable>(TndGetPokerDataStore(), kUserSettingsTableGuid);
}

bool IsPortrait() { return libvint::CDevice::GetInstance()->GetOrientation() == libvint::kOrientationPortrait; }

}  // namespace

CTndPokerOneWindowTilingManager::CTndPokerOneWindowTilingManager(STndOneWindowTilingContext context)
    : CTndPokerGameModulesTilingManagerBase(context.modules), m_context(std::move(context)) {
  if (!m_context.mainWindow) {
    m_context.mainWindow = []() -> libvint::IWindow* {
      libvint::CBoss* boss = libvint::CBoss::FindInstance();
      auto* windows = boss == nullptr ? nullptr : dynamic_cast<libvint::IWindowsManager*>(boss->GetWindowsManager());
      return windows == nullptr ? nullptr : windows->GetMainWindow();
    };
  }
  if (!m_context.hasOneWindowModeManager)
    m_context.hasOneWindowModeManager = [] { return TndGetOneWindowModeManager() != nullptr; };
  if (!m_context.readUserSetting) {
    m_context.readUserSetting = [](const char* key, CTndVariant& out) {
      ITndCommonDBUserSettingsTable* settings = UserSettings();
      return settings != nullptr && settings->GetValue(key, out);
    };
  }
  if (!m_context.writeUserSetting) {
    m_context.writeUserSetting = [](const char* key, const CTndVariant& value) {
      if (ITndCommonDBUserSettingsTable* settings = UserSettings()) settings->SetValue(key, value);
    };
  }
  if (!m_context.jurisdictionBarRatio) m_context.jurisdictionBarRatio = [](int32_t) { return 0.0f; };
  if (!m_context.publish) {
    m_context.publish = [](const std::shared_ptr<ITndPokerLibService>& self) {
      if (const auto container = TndGetPokerServiceContainer())
        container->RegisterService(kOneWindowTilingManagerGuid, self);
    };
  }
  m_resizeListener = MakeListener("resize", [this](libvint::IEvent*) { OnMainWindowResized(); });
}

CTndPokerOneWindowTilingManager::~CTndPokerOneWindowTilingManager() {
  StopListening();
  Shutdown();
}

bool CTndPokerOneWindowTilingManager::TileGameModules(int64_t gameModuleId, STndTilingGridSize, int32_t, bool) {
  bool tiled = false;
  {
    const std::lock_guard lock(Mutex());
    tiled = TileGroupsLocked(gameModuleId);
  }
  ApplyModuleOperations();
  return tiled;
}

STndTilingGridSize CTndPokerOneWindowTilingManager::GetTilingGridSize(int64_t) {
  const std::lock_guard lock(Mutex());
  return m_grid;
}

bool CTndPokerOneWindowTilingManager::IsTilingAvailable() {
  const std::lock_guard lock(Mutex());
  return m_grid.columns != 0;
}

bool CTndPokerOneWindowTilingManager::IsTilingActive() {
  const std::lock_guard lock(Mutex());
  return m_tilingActive && m_activatedByUser;
}

int32_t CTndPokerOneWindowTilingManager::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  if (sender != nullptr) return -1;
  switch (id) {
    case VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED: {
      // The table, not the payload, is what the player chose.
      CTndVariant value;
      const bool activated = m_context.readUserSetting(kActivatedSetting, value) && value.ToBool();
      {
        const std::lock_guard lock(Mutex());
        if (activated != m_activatedByUser) {
          m_activatedByUser = activated;
          SetTilingActiveLocked(0, activated);
        }
      }
      break;
    }
    case VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED:
      OnMainWindowResized();
      break;
    case VRM_TNDPOKERLIB_TILER_TILING_REQUEST:
      HandleTilingRequest(data);
      break;
    case VRM_TNDPOKERLIB_TILER_SWITCH_OFF:
      SetTilingActive(0, false);
      break;
    default:
      return -1;
  }
  ApplyModuleOperations();
  return -1;
}

bool CTndPokerOneWindowTilingManager::Init(const CTndVariant& configuration) {
  if (!m_context.hasOneWindowModeManager()) return false;
  libvint::CDevice* device = libvint::CDevice::GetInstance();
  const int32_t deviceClass = device->GetDeviceClass();
  const CTndVariant* section = MemberPointer(configuration, kSection);
  if (section == nullptr) {
    if (deviceClass != libvint::kDeviceClassDesktop && device->GetOSType() != libvint::kOSTypeWeb) return false;
  } else if (const TndVariantVector* allowed = VectorOf(MemberPointer(*section, "allowedDeviceTypes"))) {
    // An "allowedDeviceTypes" that is not an array restricts nothing.
    const bool listed = std::any_of(allowed->begin(), allowed->end(), [deviceClass](const TndVariantPtr& type) {
      return type->ToInt32() == deviceClass;
    });
    if (!listed) return false;
  }
  libvint::IWindow* window = MainWindow();
  CTndVariant activated;
  const bool byUser = m_context.readUserSetting(kActivatedSetting, activated) && activated.ToBool();
  {
    const std::lock_guard lock(Mutex());
    if (section != nullptr) ReadConfiguration(*section);
    m_activatedByUser = byUser;
  }
  if (window != nullptr) {
    window->AddEventListener(m_resizeListener);
    m_listenedWindow = window;
  }
  {
    const std::lock_guard lock(Mutex());
    UpdateViewport();
    m_grid = GetGridSizeForViewport(m_viewport.right - m_viewport.left, m_viewport.bottom - m_viewport.top);
    UpdateCellSize();
    m_cellSlots.assign(GetMaxCellCount(), nullptr);
  }
  if (const auto self = weak_from_this().lock()) m_context.publish(self);
  if (window != nullptr) window->PostMessage(nullptr, VRM_TNDPOKERLIB_TILER_READY, CTndVariant());
  return true;
}

void CTndPokerOneWindowTilingManager::Shutdown() {
  libvint::IWindow* window = nullptr;
  {
    const std::lock_guard lock(Mutex());
    window = std::exchange(m_listenedWindow, nullptr);
  }
  if (window != nullptr) window->RemoveEventListener(m_resizeListener);
}

void CTndPokerOneWindowTilingManager::OnTileGroupAdded(STileGroup& group) {
  const int32_t capacity = m_grid.columns * m_grid.rows;
  if (m_tilingActive && m_placedCount < static_cast<uint64_t>(std::max(capacity, 0))) {
    for (const STileGroup* placed : m_cellSlots) {
      if (placed == nullptr) continue;
      for (const STileModuleEntry* entry : placed->entries) {
        DeferModule(*entry,
                    [](libvint::IGameModule& module, ITndTileableGameModule&) { module.ShowGameModuleStages(true); });
      }
    }
    const auto free = std::find(m_cellSlots.begin(), m_cellSlots.end(), nullptr);
    if (free != m_cellSlots.end()) {
      *free = &group;
      PlaceGroup(group, CellRect(static_cast<size_t>(free - m_cellSlots.begin())), true);
      ++m_placedCount;
      m_modulesShown = true;
    }
  } else if (m_tilingActive) {
    SetTilingActiveLocked(0, false);
  } else if (m_activatedByUser) {
    SetTilingActiveLocked(0, true);
  }
  BroadcastTilingStateLocked();
}

void CTndPokerOneWindowTilingManager::OnTileGroupRemoved(int64_t gameModuleId) {
  const int32_t slot = SlotOf(FindGroupOfModule(gameModuleId));
  if (slot >= 0) {
    ClearGroup(*m_cellSlots[static_cast<size_t>(slot)]);
    m_cellSlots[static_cast<size_t>(slot)] = nullptr;
    if (m_placedCount > 0) --m_placedCount;
    if (m_placedCount < static_cast<uint64_t>(std::max(m_minModules, 0))) SetTilingActiveLocked(0, false);
  }
  BroadcastTilingStateLocked();
}

bool CTndPokerOneWindowTilingManager::HandleTilingRequest(const CTndVariant& request) {
  const CTndVariant* activateValue = MemberPointer(request, "activate");
  const bool activate = activateValue == nullptr || activateValue->ToBool();
  const CTndVariant* idValue = MemberPointer(request, "gameModuleId");
  const int64_t gameModuleId = idValue == nullptr ? 0 : idValue->ToInt64();
  bool store = false;
  {
    const std::lock_guard lock(Mutex());
    if (activate != m_activatedByUser) {
      m_activatedByUser = activate;
      store = true;
    }
  }
  if (store) m_context.writeUserSetting(kActivatedSetting, CTndVariant(activate));
  SetTilingActive(gameModuleId, activate);
  return true;
}

bool CTndPokerOneWindowTilingManager::OnTileGroupReady(STileGroup& group) {
  bool placed = false;
  {
    const std::lock_guard lock(Mutex());
    const int32_t slot = SlotOf(&group);
    if (m_tilingActive && slot >= 0) {
      placed = true;
      const libvint::SRect area = CellRect(static_cast<size_t>(slot));
      const bool shown = m_modulesShown;
      for (const STileModuleEntry* entry : group.entries) {
        DeferModule(*entry, [area, shown](libvint::IGameModule& module, ITndTileableGameModule& tileable) {
          if (shown) {
            tileable.SetTileableGameModuleArea(area);
            module.ShowGameModuleStages(true);
          } else {
            module.ShowGameModuleStages(false);
            tileable.SetTileableGameModuleArea(area);
          }
        });
      }
    }
    BroadcastTilingStateLocked();
  }
  ApplyModuleOperations();
  return placed;
}

void CTndPokerOneWindowTilingManager::SetTilingActive(int64_t gameModuleId, bool on) {
  {
    const std::lock_guard lock(Mutex());
    SetTilingActiveLocked(gameModuleId, on);
  }
  ApplyModuleOperations();
}

void CTndPokerOneWindowTilingManager::BroadcastTilingState() {
  const std::lock_guard lock(Mutex());
  BroadcastTilingStateLocked();
}

void CTndPokerOneWindowTilingManager::UpdateViewport() {
  libvint::IWindow* window = MainWindow();
  if (window == nullptr) return;
  const std::lock_guard lock(Mutex());
  const int32_t width = std::max(0, window->GetClientWidth());
  const int32_t height = std::max(0, window->GetClientHeight());
  const bool portrait = IsPortrait();
  float minRatio = portrait ? 1.0f / m_maxAspect : m_minAspect;
  float maxRatio = portrait ? 1.0f / m_minAspect : m_maxAspect;
  const STndTilingGridSize grid = GetGridSizeForViewport(width, height);
  if (grid.columns > 0 && grid.rows > 0) {
    const float scale = static_cast<float>(grid.columns) / static_cast<float>(grid.rows);
    minRatio *= scale;
    maxRatio *= scale;
  }
  int32_t left = 0;
  int32_t top = 0;
  int32_t areaWidth = width;
  int32_t areaHeight = height;
  // A minimised window (no height) and a limit of 0 are never narrowed.
  if (height > 0 && m_minAspect > 0.0f && m_maxAspect > 0.0f) {
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    if (minRatio - ratio > kAspectTolerance) {
      areaHeight = TndClampToInteger<int32_t>(static_cast<float>(width) / minRatio);
      top = (height - areaHeight) >> 1;
    } else if (ratio - maxRatio > kAspectTolerance) {
      areaWidth = TndClampToInteger<int32_t>(static_cast<float>(areaHeight) * maxRatio);
      left = (width - areaWidth) >> 1;
    }
  }
  const int32_t bottom = top + areaHeight;
  const float bar =
      m_context.jurisdictionBarRatio(portrait ? libvint::kOrientationPortrait : libvint::kOrientationLandscape);
  if (bar > 0.0f) top += TndClampToInteger<int32_t>(static_cast<float>(areaHeight) * bar);
  const libvint::SRect viewport{left, top, left + areaWidth, bottom};
  if (viewport == m_viewport) return;
  CTndVariant area;
  area.SetKey("x", left);
  area.SetKey("y", top);
  area.SetKey("width", areaWidth);
  area.SetKey("height", bottom - top);
  window->PostMessage(nullptr, VRM_TNDPOKERLIB_TILING_AREA_CHANGED, area);
  m_viewport = viewport;
}

void CTndPokerOneWindowTilingManager::UpdateCellSize() {
  const std::lock_guard lock(Mutex());
  m_cellWidth = m_grid.columns > 0 ? (m_viewport.right - m_viewport.left) / m_grid.columns : 0;
  m_cellHeight = m_grid.rows > 0 ? (m_viewport.bottom - m_viewport.top) / m_grid.rows : 0;
}

void CTndPokerOneWindowTilingManager::RelayoutTiledModules() {
  {
    const std::lock_guard lock(Mutex());
    if (!m_tilingActive) return;
    for (size_t slot = 0; slot < m_cellSlots.size(); ++slot) {
      if (m_cellSlots[slot] == nullptr) continue;
      const libvint::SRect area = CellRect(slot);
      for (const STileModuleEntry* entry : m_cellSlots[slot]->entries) {
        DeferModule(*entry, [area](libvint::IGameModule&, ITndTileableGameModule& tileable) {
          tileable.SetTileableGameModuleArea(area);
        });
      }
    }
  }
  ApplyModuleOperations();
}

void CTndPokerOneWindowTilingManager::ShowTiledModules(bool show) {
  {
    const std::lock_guard lock(Mutex());
    for (const STileGroup* group : m_cellSlots) {
      if (group == nullptr) continue;
      for (const STileModuleEntry* entry : group->entries) {
        DeferModule(*entry, [show](libvint::IGameModule& module, ITndTileableGameModule&) {
          module.ShowGameModuleStages(show);
        });
      }
    }
  }
  ApplyModuleOperations();
}

void CTndPokerOneWindowTilingManager::OnMainWindowResized() {
  {
    const std::lock_guard lock(Mutex());
    OnMainWindowResizedLocked();
  }
  ApplyModuleOperations();
}

bool CTndPokerOneWindowTilingManager::AreTiledModulesShown() {
  const std::lock_guard lock(Mutex());
  return m_modulesShown;
}

void CTndPokerOneWindowTilingManager::SetTiledModulesShown(bool show) {
  {
    const std::lock_guard lock(Mutex());
    if (show == m_modulesShown) return;
    m_modulesShown = show;
  }
  ShowTiledModules(show);
}

STndTilingGridSize CTndPokerOneWindowTilingManager::GetGridSizeForViewport(int32_t width, int32_t height) {
  const std::lock_guard lock(Mutex());
  const bool portrait = IsPortrait();
  if (!m_hasDynamicGrids) {
    // The stored viewport decides, not the size given.
    const int32_t viewportWidth = m_viewport.right - m_viewport.left;
    const int32_t viewportHeight = m_viewport.bottom - m_viewport.top;
    if (!portrait && viewportWidth >= m_minViewportWidth && viewportHeight >= m_minViewportHeight) {
      return {m_gridColumns, m_gridRows};
    }
    if (portrait && viewportHeight >= m_minViewportWidth && viewportWidth >= m_minViewportHeight) {
      return {m_gridRows, m_gridColumns};
    }
    return {};
  }
  STndTilingGridSize result;
  for (const SGridDefinition& definition : m_dynamicGrids) {
    if (!definition.valid) continue;
    const bool matches = portrait ? height >= definition.minWidth && width >= definition.minHeight
                                  : width >= definition.minWidth && height >= definition.minHeight;
    if (matches && definition.hasGridSize) result = definition.gridSize;
  }
  return result;
}

size_t CTndPokerOneWindowTilingManager::GetMaxCellCount() {
  const std::lock_guard lock(Mutex());
  int64_t largest = static_cast<int64_t>(m_gridRows) * m_gridColumns;
  for (const SGridDefinition& definition : m_dynamicGrids) {
    if (definition.hasGridSize) {
      largest =
          std::max<int64_t>(largest, static_cast<int64_t>(definition.gridSize.columns) * definition.gridSize.rows);
    }
  }
  return static_cast<size_t>(std::clamp<int64_t>(largest, 0, 64 * 64));
}

libvint::SRect CTndPokerOneWindowTilingManager::GetViewport() {
  const std::lock_guard lock(Mutex());
  return m_viewport;
}

bool CTndPokerOneWindowTilingManager::IsActivatedByUser() {
  const std::lock_guard lock(Mutex());
  return m_activatedByUser;
}

bool CTndPokerOneWindowTilingManager::TileGroupsLocked(int64_t firstModuleId) {
  m_placedCount = 0;
  const int32_t groups = static_cast<int32_t>(LiveGroupCount());
  if (groups < m_minModules || m_cellSlots.size() < static_cast<size_t>(std::max(m_minModules, 0))) return false;
  // Cells divide by both counts.
  if (m_grid.columns < 1 || m_grid.rows < 1) return false;
  std::vector<const STileGroup*> order;
  const STileGroup* first = FindGroupOfModule(firstModuleId);
  if (first != nullptr) order.push_back(first);
  for (const STileGroup* group : LiveGroups()) {
    if (group != first) order.push_back(group);
  }
  std::fill(m_cellSlots.begin(), m_cellSlots.end(), nullptr);
  for (size_t slot = 0; slot < order.size() && slot < m_cellSlots.size(); ++slot) {
    m_cellSlots[slot] = order[slot];
    PlaceGroup(*order[slot], CellRect(slot), true);
    ++m_placedCount;
  }
  return true;
}

void CTndPokerOneWindowTilingManager::SetTilingActiveLocked(int64_t gameModuleId, bool on) {
  if (on == m_tilingActive) return;
  if (on) {
    const int32_t width = m_viewport.right - m_viewport.left;
    const int32_t height = m_viewport.bottom - m_viewport.top;
    if (FitsGrid(GetGroupCount()) && width >= m_minViewportWidth && height >= m_minViewportHeight &&
        TileGroupsLocked(gameModuleId)) {
      m_tilingActive = true;
      m_modulesShown = true;
    }
  } else {
    for (const STileGroup*& group : m_cellSlots) {
      if (group != nullptr) ClearGroup(*group);
      group = nullptr;
    }
    m_placedCount = 0;
    m_tilingActive = false;
    m_modulesShown = false;
  }
  BroadcastTilingStateLocked();
}

void CTndPokerOneWindowTilingManager::BroadcastTilingStateLocked() {
  const int32_t width = m_viewport.right - m_viewport.left;
  const int32_t height = m_viewport.bottom - m_viewport.top;
  CTndVariant state;
  state.SetKey("IsAvailableToSwitch",
               FitsGrid(GetGroupCount()) && width >= m_minViewportWidth && height >= m_minViewportHeight);
  state.SetKey("IsTilingActive", m_tilingActive);
  state.SetKey("IsActivatedByUser", m_activatedByUser);
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance())
    boss->PostMessage(VRM_TNDPOKERLIB_TILING_STATE_CHANGED, state);
}

void CTndPokerOneWindowTilingManager::OnMainWindowResizedLocked() {
  UpdateViewport();
  const STndTilingGridSize grid =
      GetGridSizeForViewport(m_viewport.right - m_viewport.left, m_viewport.bottom - m_viewport.top);
  const bool changed = grid.columns != m_grid.columns || grid.rows != m_grid.rows;
  m_grid = grid;
  UpdateCellSize();
  if (m_grid.columns != 0 && m_tilingActive) {
    if (!changed) {
      for (size_t slot = 0; slot < m_cellSlots.size(); ++slot) {
        if (m_cellSlots[slot] == nullptr) continue;
        const libvint::SRect area = CellRect(slot);
        for (const STileModuleEntry* entry : m_cellSlots[slot]->entries) {
          DeferModule(*entry, [area](libvint::IGameModule&, ITndTileableGameModule& tileable) {
            tileable.SetTileableGameModuleArea(area);
          });
        }
      }
    } else if (static_cast<int64_t>(m_grid.columns) * m_grid.rows < static_cast<int64_t>(m_placedCount)) {
      SetTilingActiveLocked(0, false);
    } else {
      TileGroupsLocked(0);
    }
  } else if (m_grid.columns != 0 && m_activatedByUser) {
    SetTilingActiveLocked(0, true);
  } else if (m_grid.columns == 0 && m_tilingActive) {
    SetTilingActiveLocked(0, false);
  }
}

libvint::SRect CTndPokerOneWindowTilingManager::CellRect(size_t slot) const {
  if (m_grid.columns < 1 || m_grid.rows < 1) return {};
  const int32_t i = static_cast<int32_t>(slot);
  const int32_t left = m_viewport.left + (i % m_grid.columns) * m_cellWidth;
  const int32_t top = m_viewport.top + ((i / m_grid.columns) % m_grid.rows) * m_cellHeight;
  return {left, top, left + m_cellWidth, top + m_cellHeight};
}

bool CTndPokerOneWindowTilingManager::FitsGrid(int32_t groups) const {
  return groups >= m_minModules && static_cast<int64_t>(groups) <= static_cast<int64_t>(m_grid.columns) * m_grid.rows;
}

void CTndPokerOneWindowTilingManager::PlaceGroup(const STileGroup& group, const libvint::SRect& area, bool show) {
  for (const STileModuleEntry* entry : group.entries) {
    DeferModule(*entry, [area, show](libvint::IGameModule& module, ITndTileableGameModule& tileable) {
      tileable.SetTileableGameModuleArea(area);
      if (show) module.ShowGameModuleStages(true);
    });
  }
}

void CTndPokerOneWindowTilingManager::ClearGroup(const STileGroup& group) {
  for (const STileModuleEntry* entry : group.entries) {
    DeferModule(*entry, [](libvint::IGameModule&, ITndTileableGameModule& tileable) {
      tileable.SetTileableGameModuleArea(libvint::SRect{});
    });
  }
}

int32_t CTndPokerOneWindowTilingManager::SlotOf(const STileGroup* group) const {
  if (group == nullptr) return -1;
  const auto found = std::find(m_cellSlots.begin(), m_cellSlots.end(), group);
  return found == m_cellSlots.end() ? -1 : static_cast<int32_t>(found - m_cellSlots.begin());
}

void CTndPokerOneWindowTilingManager::ReadConfiguration(const CTndVariant& section) {
  const auto number = [&section](const char* key) { return MemberPointer(section, key); };
  if (const CTndVariant* value = number("min_no_correction_aspect_ratio")) m_minAspect = value->ToFloat();
  if (const CTndVariant* value = number("max_no_correction_aspect_ratio")) m_maxAspect = value->ToFloat();
  if (const CTndVariant* value = number("min_modules_count_for_tiling_activation")) m_minModules = value->ToInt32();
  const auto count = [&number](const char* key) {
    const CTndVariant* value = number(key);
    const int32_t read = value != nullptr && value->IsNumber() ? value->ToInt32() : 2;
    return std::clamp(read, 2, 64);
  };
  m_gridRows = count("tiling_grid_rows_count");
  m_gridColumns = count("tiling_grid_columns_count");
  if (const CTndVariant* value = number("min_viewport_width")) m_minViewportWidth = value->ToInt32();
  if (const CTndVariant* value = number("min_viewport_height")) m_minViewportHeight = value->ToInt32();
  // A "dynamicTilingGridDef" that is not an array counts as absent.
  const TndVariantVector* definitions = VectorOf(number("dynamicTilingGridDef"));
  m_hasDynamicGrids = definitions != nullptr;
  if (definitions == nullptr) return;
  for (const TndVariantPtr& element : *definitions) {
    SGridDefinition definition;
    definition.hasGridSize =
        ReadPair(MemberPointer(*element, "gridSize"), definition.gridSize.columns, definition.gridSize.rows);
    definition.valid = MemberPointer(*element, "gridSize") != nullptr &&
                       ReadPair(MemberPointer(*element, "minViewport"), definition.minWidth, definition.minHeight);
    // A grid without a column or a row, or beyond the file's limits, never tiles.
    if (definition.gridSize.columns < 1 || definition.gridSize.rows < 1 || definition.gridSize.columns > 64 ||
        definition.gridSize.rows > 64) {
      definition.hasGridSize = false;
    }
    m_dynamicGrids.push_back(definition);
  }
}

void CTndPokerOneWindowTilingManager::DeferModule(
    const STileModuleEntry& entry, std::function<void(libvint::IGameModule&, ITndTileableGameModule&)> call) {
  m_pending.push_back([module = entry.module, tileable = entry.tileable, call = std::move(call)] {
    // A module gone meanwhile is not touched.
    const std::shared_ptr<libvint::IGameModule> alive = module.lock();
    if (alive != nullptr && tileable != nullptr) call(*alive, *tileable);
  });
}

void CTndPokerOneWindowTilingManager::ApplyModuleOperations() {
  std::vector<TModuleOperation> operations;
  {
    const std::lock_guard lock(Mutex());
    operations.swap(m_pending);
  }
  for (const TModuleOperation& operation : operations) operation();
}

libvint::IWindow* CTndPokerOneWindowTilingManager::MainWindow() { return m_context.mainWindow(); }

}  // namespace tndpokerlib
