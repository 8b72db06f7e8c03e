#include "tndpokerlib/tiling/poker_multi_window_tiling_manager.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "foundation/file.h"
#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/window.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_table.h"

namespace tndpokerlib {

namespace {

constexpr const char* kTileModeSetting = "settingTilingMode1";
constexpr int32_t kFitWorkArea = 2;

using TndRecord::MemberPointer;

// Two numbers of an array of exactly two.
bool ReadPair(const CTndVariant* value, int32_t& first, int32_t& second) {
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR || value->Count() != 2) return false;
  first = value->GetVector()[0]->ToInt32();
  second = value->GetVector()[1]->ToInt32();
  return true;
}

bool WorkAreaOf(libvint::IWindow* window, libvint::SRect& out) {
  return window != nullptr && libvint::CDevice::GetInstance()->GetWorkAreaRect(window, out);
}

std::vector<libvint::SMonitorInfo> Monitors() {
  std::vector<libvint::SMonitorInfo> monitors;
  libvint::CDevice::GetInstance()->GetMonitors(monitors);
  return monitors;
}

int64_t Overlap(const libvint::SRect& a, const libvint::SRect& b) {
  const int64_t width = std::min<int64_t>(a.right, b.right) - std::max<int64_t>(a.left, b.left);
  const int64_t height = std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

libvint::IWindow* WindowOf(libvint::IEvent* event) {
  return event == nullptr ? nullptr : dynamic_cast<libvint::IWindow*>(event->GetTarget());
}

bool ReadUserSettingFromStore(const char* key, CTndVariant& out) {
  auto* settings = FindTable<ITndCommonDBUserSettingsTable>(TndGetPokerDataStore(), kUserSettingsTableGuid);
  return settings != nullptr && settings->GetValue(key, out);
}

// One mode of "tileModes"; false for an entry the rules skip.
bool ReadTileMode(const TTndString<char>& name, const CTndVariant& value, STileModeSettings& mode) {
  mode.mode = std::atoi(name.c_str());
  if (mode.mode == 0 || value.GetType() != CTndVariant::TYPE_MAP) return false;
  if (!ReadPair(MemberPointer(value, "aspectRatio"), mode.aspectWidth, mode.aspectHeight)) return false;
  if (!ReadPair(MemberPointer(value, "minSizeWindow"), mode.minWidth, mode.minHeight)) return false;
  if (mode.aspectWidth <= 0 || mode.aspectHeight <= 0 || mode.minWidth < 100 || mode.minHeight < 100) return false;
  if (!ReadPair(MemberPointer(value, "maxSizeWindow"), mode.maxWidth, mode.maxHeight) || mode.maxWidth < 100 ||
      mode.maxHeight < 100) {
    mode.maxWidth = 0;
    mode.maxHeight = 0;
  }
  const CTndVariant* fit = MemberPointer(value, "fitByMonitorWidth");
  mode.fitByMonitorWidth = fit == nullptr || fit->ToBool();
  return true;
}

bool IsFree(const STileGrid& grid) {
  const size_t used = std::min(grid.cells.size(), static_cast<size_t>(grid.Capacity()));
  for (size_t i = 0; i < used; ++i) {
    if (grid.cells[i].window == nullptr) return true;
  }
  return false;
}

bool HasRoom(const STileGrid& grid) {
  const int32_t capacity = grid.Capacity();
  return capacity > 0 && (grid.cells.size() < static_cast<size_t>(capacity) || IsFree(grid) || capacity == 1);
}

libvint::SSize PlacedSize(const STileGrid& grid, const STileGridCell& cell) {
  if (grid.saveUserWindowData && cell.width > 0 && cell.height > 0) return {cell.width, cell.height};
  return {grid.targetWidth, grid.targetHeight};
}

}  // namespace

CTndPokerMultiWindowTilingManager::CTndPokerMultiWindowTilingManager(STndMultiWindowTilingContext context)
    : CTndPokerGameModulesTilingManagerBase(context.modules), m_context(std::move(context)) {
  if (!m_context.readUserSetting) m_context.readUserSetting = ReadUserSettingFromStore;
  m_moveListener = MakeListener("move", [this](libvint::IEvent* event) { OnWindowMove(event); });
  m_resizeListener = MakeListener("resize", [this](libvint::IEvent* event) { OnWindowResize(event); });
}

CTndPokerMultiWindowTilingManager::~CTndPokerMultiWindowTilingManager() {
  StopListening();
  Shutdown();
}

bool CTndPokerMultiWindowTilingManager::CascadeGameModules(int64_t gameModuleId) {
  libvint::IWindow* window = Modules() == nullptr ? nullptr : Modules()->GetGameModuleWindow(gameModuleId);
  if (window == nullptr) return false;
  CascadeWindowsOnMonitor(window);
  ApplyWindowOperations();
  return true;
}

bool CTndPokerMultiWindowTilingManager::TileGameModules(int64_t gameModuleId, STndTilingGridSize gridSize,
                                                        int32_t sizingType, bool saveUserWindowData) {
  libvint::IWindow* window = Modules() == nullptr ? nullptr : Modules()->GetGameModuleWindow(gameModuleId);
  if (window == nullptr) return false;
  const bool tiled = TileWindowsOnMonitor(window, gridSize, sizingType, saveUserWindowData);
  ApplyWindowOperations();
  return tiled;
}

STndTilingGridSize CTndPokerMultiWindowTilingManager::GetTilingGridSize(int64_t gameModuleId) {
  libvint::IWindow* window = Modules() == nullptr ? nullptr : Modules()->GetGameModuleWindow(gameModuleId);
  libvint::SRect workArea;
  if (!WorkAreaOf(window, workArea)) return {};
  const std::lock_guard lock(Mutex());
  for (const auto& [key, grid] : m_grids) {
    if (key.workArea == workArea && key.mode == m_currentMode) return {grid->columns, grid->rows};
  }
  return {};
}

bool CTndPokerMultiWindowTilingManager::IsTilingActive() {
  const std::lock_guard lock(Mutex());
  return !m_grids.empty();
}

int32_t CTndPokerMultiWindowTilingManager::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  if (id != VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) return -1;
  const CTndVariant* value = MemberPointer(data, kTileModeSetting);
  if (value == nullptr) return -1;
  OnTileModeSetting(value->ToBool());
  ApplyWindowOperations();
  return -1;
}

bool CTndPokerMultiWindowTilingManager::Init(const CTndVariant& configuration) {
  {
    const std::lock_guard lock(Mutex());
    ReadTileModes(configuration);
    m_modes[0] = STileModeSettings{};
  }
  CTndVariant setting;
  const bool modeOne = m_context.readUserSetting(kTileModeSetting, setting) && setting.ToBool();
  if (!SetTileMode(modeOne ? 1 : 0)) SetTileMode(0);
  LoadTilingData();
  return true;
}

void CTndPokerMultiWindowTilingManager::Shutdown() {
  {
    const std::lock_guard lock(Mutex());
    SaveTilingDataLocked();
    for (auto& [key, grid] : m_grids) ClearGridCells(*grid);
    m_grids.clear();
    m_modes.clear();
    m_currentMode = 0;
  }
  ApplyWindowOperations();
}

void CTndPokerMultiWindowTilingManager::OnTileGroupAdded(STileGroup& group) {
  if (group.window == nullptr) return;
  ApplyTileModeLimits(group.window, m_currentModeSettings);
  if (STileGrid* grid = BuildMonitorGrid(group.window, 0, {})) FindFreeGridCell(group.window, *grid);
}

void CTndPokerMultiWindowTilingManager::OnTileGroupRemoved(int64_t gameModuleId) {
  STileModuleEntry* entry = FindModuleEntry(gameModuleId);
  if (entry != nullptr && entry->window != nullptr) ReleaseWindowCell(entry->window, false);
}

bool CTndPokerMultiWindowTilingManager::HandleTilingRequest(const CTndVariant& request) {
  const CTndVariant* activate = MemberPointer(request, "activate");
  if (activate == nullptr) return false;
  const auto read = [&request](const char* key, auto fallback) {
    const CTndVariant* value = MemberPointer(request, key);
    return value == nullptr ? fallback : static_cast<decltype(fallback)>(value->ToInt64());
  };
  const int64_t gameModuleId = read("gameModuleId", int64_t{0});
  const STndTilingGridSize grid{read("xGridSize", int32_t{0}), read("yGridSize", int32_t{0})};
  const int32_t sizingType = read("sizingType", kFitWorkArea);
  const CTndVariant* save = MemberPointer(request, "saveUserWindowData");
  if (gameModuleId < 1 || grid.columns < 1 || grid.rows < 1) return false;
  if (activate->ToBool()) TileGameModules(gameModuleId, grid, sizingType, save != nullptr && save->ToBool());
  return true;
}

bool CTndPokerMultiWindowTilingManager::SetTileMode(int32_t mode) {
  const std::lock_guard lock(Mutex());
  const auto found = m_modes.find(mode);
  if (found == m_modes.end()) return false;
  m_currentMode = mode;
  m_currentModeSettings = found->second;
  return true;
}

void CTndPokerMultiWindowTilingManager::ApplyTileModeToMonitor(const libvint::SMonitorInfo& monitor) {
  const std::lock_guard lock(Mutex());
  for (STileGroup* group : LiveGroups()) {
    libvint::SRect workArea;
    if (WorkAreaOf(group->window, workArea) && workArea == monitor.workArea) {
      ApplyTileModeLimits(group->window, m_currentModeSettings);
    }
  }
}

void CTndPokerMultiWindowTilingManager::ApplyTileModeToAllMonitors() {
  for (const libvint::SMonitorInfo& monitor : Monitors()) ApplyTileModeToMonitor(monitor);
}

void CTndPokerMultiWindowTilingManager::ApplyTileModeLimits(libvint::IWindow* window,
                                                            const STileModeSettings& settings) {
  if (window == nullptr) return;
  const std::lock_guard lock(Mutex());
  const libvint::SSize aspect = window->GetClientAspectRatio();
  const bool hasAspect = aspect.width > 0 && aspect.height > 0 && settings.aspectWidth > 0 && settings.aspectHeight > 0;
  const libvint::SSize maximum = window->GetMaxWindowSize();
  const bool hasMaximum = settings.maxWidth > 0 && settings.maxHeight > 0 && maximum.width > 0 && maximum.height > 0;
  Defer([window, settings, hasAspect, hasMaximum] {
    window->SetMinWindowSize(settings.minWidth, settings.minHeight);
    if (hasAspect) window->SetClientAspectRatio(settings.aspectWidth, settings.aspectHeight);
    if (hasMaximum) window->SetMaxWindowSize(settings.maxWidth, settings.maxHeight);
  });
}

int32_t CTndPokerMultiWindowTilingManager::GetCurrentTileMode() {
  const std::lock_guard lock(Mutex());
  return m_currentMode;
}

std::map<STileGridKey, STileGrid> CTndPokerMultiWindowTilingManager::GetGrids() {
  const std::lock_guard lock(Mutex());
  std::map<STileGridKey, STileGrid> grids;
  for (const auto& [key, grid] : m_grids) grids.emplace(key, *grid);
  return grids;
}

void CTndPokerMultiWindowTilingManager::SaveTilingData() {
  const std::lock_guard lock(Mutex());
  SaveTilingDataLocked();
}

void CTndPokerMultiWindowTilingManager::SaveTilingDataLocked() {
  const CTndVariant root = TndWriteTilingGrids(m_grids);
  if (root.GetType() == CTndVariant::TYPE_EMPTY) return;
  // The foundation writes a file beside it and renames it over the old one,
  // so a failed write leaves the old grids.
  if (!root.Serialize(m_context.filePath)) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTndPokerMultiWindowTilingManager::SaveTilingData] could not write %s", m_context.filePath.c_str()));
  }
}

void CTndPokerMultiWindowTilingManager::LoadTilingData() {
  CTndVariant root;
  root.Deserialize(m_context.filePath);
  if (root.GetType() == CTndVariant::TYPE_EMPTY && TndFileExists(m_context.filePath)) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTndPokerMultiWindowTilingManager::LoadTilingData] %s is damaged; the tables' places start over",
        m_context.filePath.c_str()));
  }
  const std::lock_guard lock(Mutex());
  TndReadTilingGrids(root, m_grids);
}

bool CTndPokerMultiWindowTilingManager::ComputeGridSize(libvint::IWindow* window, const libvint::SRect& workArea,
                                                        STndTilingGridSize counts, int32_t sizingType,
                                                        STileGrid& grid) {
  if (window == nullptr || window->GetClientHeight() <= 0) return false;
  const int32_t clientWidth = window->GetClientWidth();
  const int32_t clientHeight = window->GetClientHeight();
  const int32_t areaWidth = workArea.right - workArea.left;
  const int32_t areaHeight = workArea.bottom - workArea.top;
  if (counts.columns == 0 && counts.rows == 0) {
    if (clientWidth <= 0) return false;
    counts = {areaWidth / clientWidth, areaHeight / clientHeight};
  }
  // Placement divides by both counts: a grid without a column or a row never tiles.
  if (counts.columns < 1 || counts.rows < 1 || counts.columns > kMaxTilingGridSide ||
      counts.rows > kMaxTilingGridSide) {
    return false;
  }
  if (sizingType != 0) grid.sizingType = sizingType;
  libvint::SSize target = window->GetOuterSize();
  if (grid.sizingType == kFitWorkArea) {
    const int32_t frameWidth = window->GetWindowWidth() - clientWidth;
    const int32_t frameHeight = window->GetWindowHeight() - clientHeight;
    const libvint::SSize minimum = window->GetMinClientSize();
    const int32_t minWidth = std::max(0, minimum.width) + frameWidth;
    const int32_t minHeight = std::max(0, minimum.height) + frameHeight;
    int32_t cellWidth = std::max(areaWidth / counts.columns, minWidth);
    int32_t cellHeight = std::max(areaHeight / counts.rows, minHeight);
    const libvint::SSize aspect = window->GetClientAspectRatio();
    double ratio = 16.0 / 9.0;
    if (aspect.width > 0 && aspect.height > 0) {
      ratio = static_cast<double>(aspect.width) / aspect.height;
    } else if (m_currentModeSettings.aspectWidth > 0 && m_currentModeSettings.aspectHeight > 0) {
      ratio = static_cast<double>(m_currentModeSettings.aspectWidth) / m_currentModeSettings.aspectHeight;
    }
    const float floatRatio = static_cast<float>(ratio);
    if (counts.columns > 1 && m_currentModeSettings.fitByMonitorWidth) {
      cellHeight = TndClampToInteger<int32_t>(static_cast<float>(cellWidth - frameWidth) / floatRatio) + frameHeight;
    } else {
      cellWidth = TndClampToInteger<int32_t>(static_cast<float>(cellHeight - frameHeight) * floatRatio) + frameWidth;
    }
    target = {cellWidth, cellHeight};
    libvint::SSize constrained;
    if (window->ConstrainSize(target, &constrained)) target = constrained;
  }
  grid.targetWidth = target.width;
  grid.targetHeight = target.height;
  grid.columns = counts.columns;
  grid.rows = counts.rows;
  grid.xSpacing = std::min(target.width, (areaWidth - target.width) / std::max(counts.columns - 1, 1));
  grid.ySpacing = std::min(target.height, (areaHeight - target.height) / std::max(counts.rows - 1, 1));
  grid.originX = workArea.left;
  grid.originY = workArea.top;
  return true;
}

STileGrid* CTndPokerMultiWindowTilingManager::BuildMonitorGrid(libvint::IWindow* window, uint64_t preferredMonitor,
                                                               std::vector<libvint::SMonitorInfo> monitors) {
  if (monitors.empty()) monitors = Monitors();
  if (monitors.empty()) return nullptr;
  const uint64_t index = preferredMonitor < monitors.size() ? preferredMonitor : 0;
  const STileGridKey key{index, m_currentMode, monitors[index].workArea};
  const int32_t areaWidth = key.workArea.right - key.workArea.left;
  STileGrid* result = nullptr;
  if (const auto found = m_grids.find(key); found != m_grids.end() && found->second->Capacity() > 0) {
    result = found->second.get();
  } else if (found == m_grids.end()) {
    // A grid of the same monitor and mode from another work area (an earlier
    // resolution) is the template: the narrowest below the present width wins.
    const STileGrid* model = nullptr;
    for (const auto& [other, grid] : m_grids) {
      if (other.monitorIndex != index || other.mode != m_currentMode || grid->Capacity() == 0) continue;
      if (model == nullptr || other.workArea.right - other.workArea.left < areaWidth) model = grid.get();
    }
    if (model != nullptr) result = MakeDerivedGrid(window, key, *model);
  }
  const bool full = result != nullptr && !IsFree(*result) &&
                    result->cells.size() >= static_cast<size_t>(result->Capacity()) && result->Capacity() != 1;
  if (result != nullptr && !full) return result;
  for (const auto& [other, grid] : m_grids) {
    if (other.monitorIndex == index || other.monitorIndex >= monitors.size() || other.mode != m_currentMode) continue;
    if (other.workArea == monitors[other.monitorIndex].workArea && HasRoom(*grid)) return grid.get();
  }
  if (!full) return nullptr;
  for (uint64_t i = 0; i < monitors.size(); ++i) {
    if (i == index) continue;
    const STileGridKey next{i, m_currentMode, monitors[i].workArea};
    if (m_grids.count(next) == 0) return MakeDerivedGrid(window, next, *result);
  }
  return nullptr;
}

STileGrid* CTndPokerMultiWindowTilingManager::MakeDerivedGrid(libvint::IWindow* window, const STileGridKey& key,
                                                              const STileGrid& from) {
  auto grid = std::make_unique<STileGrid>();
  grid->sizingType = from.sizingType;
  if (!ComputeGridSize(window, key.workArea, {from.columns, from.rows}, from.sizingType, *grid)) return nullptr;
  grid->derived = true;
  STileGrid* made = grid.get();
  m_grids[key] = std::move(grid);
  return made;
}

bool CTndPokerMultiWindowTilingManager::FindFreeGridCell(libvint::IWindow* window, STileGrid& grid) {
  const int32_t capacity = grid.Capacity();
  if (window == nullptr || capacity == 0) return false;
  size_t index = grid.cells.size();
  const size_t used = std::min(grid.cells.size(), static_cast<size_t>(capacity));
  for (size_t i = 0; i < used; ++i) {
    if (grid.cells[i].window == nullptr) {
      index = i;
      break;
    }
  }
  if (index == grid.cells.size() && grid.cells.size() < static_cast<size_t>(capacity)) grid.cells.emplace_back();
  if (index >= grid.cells.size()) {
    if (capacity != 1) return false;
    // A one-cell grid stacks every further window on its origin.
    const libvint::SSize size{grid.targetWidth, grid.targetHeight};
    const libvint::SPoint origin{grid.originX, grid.originY};
    Defer([window, size, origin] {
      window->SetOuterSize(size);
      window->SetPosition(origin);
      window->BringToFront(false);
    });
    return false;
  }
  STileGridCell& cell = grid.cells[index];
  cell.window = window;
  const libvint::SSize size = PlacedSize(grid, cell);
  if (!(grid.saveUserWindowData && cell.width > 0 && cell.height > 0)) {
    const int32_t i = static_cast<int32_t>(index);
    cell.x = (i % grid.columns) * grid.xSpacing + grid.originX;
    cell.y = ((i / grid.columns) % grid.rows) * grid.ySpacing + grid.originY;
  }
  const libvint::SPoint position{cell.x, cell.y};
  const bool there = window->GetPosition() == position;
  cell.positioned = there;
  // The move listener is in place before the move, so that the window's own
  // move to the cell is seen.
  DeferListeners(window, true, false);
  Defer([window, size, position, there] {
    window->BringToFront(false);
    window->SetOuterSize(size);
    if (!there) window->SetPosition(position);
  });
  if (grid.saveUserWindowData) DeferListeners(window, true, true);
  return true;
}

void CTndPokerMultiWindowTilingManager::ClearWindowCells(libvint::IWindow* window) {
  for (auto& [key, grid] : m_grids) {
    for (STileGridCell& cell : grid->cells) {
      if (cell.window != window) continue;
      cell.window = nullptr;
      cell.positioned = false;
      cell.minimised = false;
      DeferListeners(window, false, false);
    }
  }
}

void CTndPokerMultiWindowTilingManager::ClearGridCells(STileGrid& grid) {
  for (STileGridCell& cell : grid.cells) {
    if (cell.window != nullptr) DeferListeners(cell.window, false, false);
    cell.window = nullptr;
    cell.positioned = false;
    cell.minimised = false;
  }
}

void CTndPokerMultiWindowTilingManager::ReleaseWindowCell(libvint::IWindow* window, bool byUser) {
  const std::lock_guard lock(Mutex());
  for (auto& [key, grid] : m_grids) {
    for (STileGridCell& cell : grid->cells) {
      if (cell.window != window) continue;
      libvint::SRect workArea;
      if (byUser && grid->saveUserWindowData && WorkAreaOf(window, workArea) && workArea == key.workArea) {
        const libvint::SPoint position = window->GetPosition();
        cell.x = position.x;
        cell.y = position.y;
        const libvint::SSize outer = window->GetWindowSize();
        cell.width = outer.width;
        cell.height = outer.height;
        SaveTilingDataLocked();
        return;
      }
      DeferListeners(window, false, false);
      cell.window = nullptr;
      cell.positioned = false;
      cell.minimised = false;
      return;
    }
  }
}

void CTndPokerMultiWindowTilingManager::OnWindowMove(libvint::IEvent* event) {
  libvint::IWindow* window = WindowOf(event);
  if (window == nullptr) return;
  bool byUser = false;
  {
    const std::lock_guard lock(Mutex());
    for (auto& [key, grid] : m_grids) {
      for (STileGridCell& cell : grid->cells) {
        if (cell.window != window) continue;
        const libvint::SPoint position = window->GetPosition();
        const bool atCell = position.x == cell.x && position.y == cell.y;
        if (!cell.positioned) {
          cell.positioned = atCell;
          return;
        }
        const bool minimised = window->IsMinimized();
        if (minimised != cell.minimised) {
          cell.minimised = minimised;
        } else {
          // A move event that leaves the window in its cell is no move.
          byUser = !minimised && !atCell;
        }
        break;
      }
    }
  }
  if (byUser) ReleaseWindowCell(window, true);
  ApplyWindowOperations();
}

void CTndPokerMultiWindowTilingManager::OnWindowResize(libvint::IEvent* event) {
  libvint::IWindow* window = WindowOf(event);
  if (window == nullptr) return;
  const std::lock_guard lock(Mutex());
  for (auto& [key, grid] : m_grids) {
    for (STileGridCell& cell : grid->cells) {
      if (cell.window != window) continue;
      libvint::SRect workArea;
      if (!grid->saveUserWindowData || !WorkAreaOf(window, workArea) || !(workArea == key.workArea)) return;
      const libvint::SPoint position = window->GetPosition();
      const libvint::SSize size{window->GetWindowWidth(), window->GetWindowHeight()};
      // The window reaching the size it was given is not the user's doing.
      if (position.x == cell.x && position.y == cell.y && size == PlacedSize(*grid, cell)) return;
      cell.x = position.x;
      cell.y = position.y;
      cell.width = size.width;
      cell.height = size.height;
      SaveTilingDataLocked();
      return;
    }
  }
}

bool CTndPokerMultiWindowTilingManager::TileWindowsOnMonitor(libvint::IWindow* window, STndTilingGridSize counts,
                                                             int32_t sizingType, bool saveUserWindowData) {
  if (counts.columns == 0 || counts.rows == 0) return false;
  libvint::SRect workArea;
  if (!WorkAreaOf(window, workArea)) return false;
  std::vector<libvint::SMonitorInfo> monitors = Monitors();
  auto found = std::find_if(monitors.begin(), monitors.end(),
                            [&workArea](const libvint::SMonitorInfo& monitor) { return monitor.workArea == workArea; });
  if (found == monitors.end()) {
    // The monitors changed between the two questions: the one the window
    // overlaps most, else the first.
    monitors = Monitors();
    if (monitors.empty()) return false;
    const libvint::SPoint position = window->GetPosition();
    const libvint::SRect bounds{position.x, position.y, position.x + window->GetWindowWidth(),
                                position.y + window->GetWindowHeight()};
    found = std::max_element(monitors.begin(), monitors.end(),
                             [&bounds](const libvint::SMonitorInfo& a, const libvint::SMonitorInfo& b) {
                               return Overlap(a.workArea, bounds) < Overlap(b.workArea, bounds);
                             });
    workArea = found->workArea;
  }
  const uint64_t index = static_cast<uint64_t>(found - monitors.begin());
  // Tables are asked for their ids before the mutex is taken.
  const std::vector<libvint::IWindow*> windows = CollectWindowsOnWorkArea(workArea);
  const std::lock_guard lock(Mutex());
  auto grid = std::make_unique<STileGrid>();
  grid->derived = false;
  grid->saveUserWindowData = saveUserWindowData;
  if (!ComputeGridSize(window, workArea, counts, sizingType, *grid)) return false;
  const STileGridKey key{index, m_currentMode, workArea};
  if (const auto old = m_grids.find(key); old != m_grids.end()) ClearGridCells(*old->second);
  m_grids[key] = std::move(grid);
  for (libvint::IWindow* each : windows) {
    ClearWindowCells(each);
    if (STileGrid* target = BuildMonitorGrid(each, index, monitors)) FindFreeGridCell(each, *target);
  }
  SaveTilingDataLocked();
  return true;
}

std::vector<libvint::IWindow*> CTndPokerMultiWindowTilingManager::CollectWindowsOnWorkArea(
    const libvint::SRect& workArea) {
  struct SCandidate {
    libvint::IWindow* window;
    std::weak_ptr<libvint::IGameModule> module;
  };
  std::vector<SCandidate> candidates;
  {
    const std::lock_guard lock(Mutex());
    for (STileGroup* group : LiveGroups()) {
      libvint::SRect area;
      if (group->window == nullptr || !WorkAreaOf(group->window, area) || !(area == workArea)) continue;
      candidates.push_back({group->window, group->entries.empty() ? std::weak_ptr<libvint::IGameModule>()
                                                                  : group->entries.front()->module});
    }
  }
  // Playing tables first, then tables that are not played, each part by
  // instance id; other modules (no id) lead their part and keep group order.
  struct SOrdered {
    bool notPlaying = false;
    TTndString<char> id;
    libvint::IWindow* window = nullptr;
  };
  std::vector<SOrdered> ordered;
  for (const SCandidate& candidate : candidates) {
    SOrdered item{false, {}, candidate.window};
    void* found = nullptr;
    if (const auto module = candidate.module.lock();
        module != nullptr && module->QueryInterface(ITndPokerTable::kInterfaceId, &found) && found != nullptr) {
      const auto* table = static_cast<ITndPokerTable*>(found);
      item.id = table->GetInstanceId();
      item.notPlaying = table->IsNonPlayingTable();
    }
    ordered.push_back(std::move(item));
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](const SOrdered& x, const SOrdered& y) {
    if (x.notPlaying != y.notPlaying) return !x.notPlaying;
    return std::string_view(x.id.c_str(), x.id.size()) < std::string_view(y.id.c_str(), y.id.size());
  });
  std::vector<libvint::IWindow*> windows;
  windows.reserve(ordered.size());
  for (const SOrdered& item : ordered) windows.push_back(item.window);
  return windows;
}

void CTndPokerMultiWindowTilingManager::CascadeWindowsOnMonitor(libvint::IWindow* window) {
  libvint::SRect workArea;
  if (!WorkAreaOf(window, workArea)) return;
  const std::vector<libvint::IWindow*> windows = CollectWindowsOnWorkArea(workArea);
  if (windows.empty()) return;
  const std::lock_guard lock(Mutex());
  for (auto it = m_grids.begin(); it != m_grids.end(); ++it) {
    if (!(it->first.workArea == workArea)) continue;
    ClearGridCells(*it->second);
    m_grids.erase(it);
    break;
  }
  SaveTilingDataLocked();
  const libvint::SSize size = window->GetOuterSize();
  int32_t step = 0;
  for (libvint::IWindow* each : windows) {
    step = each->GetWindowHeight() - each->GetClientHeight();
    if (step != 0) break;
  }
  for (size_t i = 0; i < windows.size(); ++i) {
    libvint::IWindow* each = windows[i];
    const int32_t offset = step * static_cast<int32_t>(i);
    const libvint::SPoint position{workArea.left + offset, workArea.top + offset};
    Defer([each, size, position] {
      each->SetOuterSize(size);
      each->SetPosition(position);
      each->BringToFront(false);
    });
  }
}

void CTndPokerMultiWindowTilingManager::OnTileModeSetting(bool modeOne) {
  struct SRetile {
    uint64_t index;
    STndTilingGridSize counts;
    bool save;
    std::vector<libvint::IWindow*> windows;
  };
  std::vector<SRetile> retiles;
  const std::vector<libvint::SMonitorInfo> monitors = Monitors();
  {
    const std::lock_guard lock(Mutex());
    const int32_t oldMode = m_currentMode;
    if (!SetTileMode(modeOne ? 1 : 0)) return;
    for (uint64_t i = 0; i < monitors.size(); ++i) {
      const auto old = m_grids.find({i, oldMode, monitors[i].workArea});
      if (old != m_grids.end()) {
        SRetile retile{i, {old->second->columns, old->second->rows}, old->second->saveUserWindowData, {}};
        for (const STileGridCell& cell : old->second->cells) {
          if (cell.window != nullptr) retile.windows.push_back(cell.window);
        }
        ClearGridCells(*old->second);
        retiles.push_back(std::move(retile));
      }
      ApplyTileModeToMonitor(monitors[i]);
    }
  }
  // The new limits are on the windows before their grids are fitted.
  ApplyWindowOperations();
  const std::lock_guard lock(Mutex());
  for (const SRetile& retile : retiles) {
    const libvint::SMonitorInfo& monitor = monitors[retile.index];
    const STileGridKey key{retile.index, m_currentMode, monitor.workArea};
    if (m_grids.count(key) == 0) {
      if (retile.counts.columns + retile.counts.rows < 1 || retile.windows.empty()) continue;
      auto grid = std::make_unique<STileGrid>();
      grid->derived = false;
      grid->saveUserWindowData = retile.save;
      if (!ComputeGridSize(retile.windows.front(), monitor.workArea, retile.counts, kFitWorkArea, *grid)) continue;
      m_grids[key] = std::move(grid);
    }
    for (libvint::IWindow* window : retile.windows) {
      if (STileGrid* grid = BuildMonitorGrid(window, retile.index, monitors)) FindFreeGridCell(window, *grid);
    }
    SaveTilingDataLocked();
  }
}

void CTndPokerMultiWindowTilingManager::ReadTileModes(const CTndVariant& configuration) {
  const CTndVariant* section = MemberPointer(configuration, "multiWindowTilingService");
  const CTndVariant* modes = section == nullptr ? nullptr : MemberPointer(*section, "tileModes");
  // "tileModes" of another kind than a map brings no modes.
  if (modes == nullptr || modes->GetType() != CTndVariant::TYPE_MAP) return;
  for (const auto& [name, value] : modes->GetMap()) {
    STileModeSettings mode;
    if (ReadTileMode(name, *value, mode)) m_modes[mode.mode] = mode;
  }
}

void CTndPokerMultiWindowTilingManager::Defer(TWindowOperation operation) { m_pending.push_back(std::move(operation)); }

void CTndPokerMultiWindowTilingManager::ApplyWindowOperations() {
  std::vector<TWindowOperation> operations;
  {
    const std::lock_guard lock(Mutex());
    operations.swap(m_pending);
  }
  for (const TWindowOperation& operation : operations) operation();
}

void CTndPokerMultiWindowTilingManager::DeferListeners(libvint::IWindow* window, bool add, bool withResize) {
  const std::shared_ptr<libvint::CEventListener> move = m_moveListener;
  const std::shared_ptr<libvint::CEventListener> resize = m_resizeListener;
  Defer([window, add, withResize, move, resize] {
    if (add && withResize) {
      window->RemoveEventListener(resize);
      window->AddEventListener(resize);
      return;
    }
    window->RemoveEventListener(move);
    window->RemoveEventListener(resize);
    if (add) window->AddEventListener(move);
  });
}

}  // namespace tndpokerlib
