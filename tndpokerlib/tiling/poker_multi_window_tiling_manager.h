#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/idevice.h"
#include "tndpokerlib/tiling/poker_game_modules_tiling_manager_base.h"
#include "tndpokerlib/tiling/tiling_grid_file.h"

namespace libvint {
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

// What the multi-window manager reads besides the engine; every member has a
// default that the client uses.
struct STndMultiWindowTilingContext {
  // Null: the engine singleton's game-module manager.
  libvint::CGameModulesManager* modules = nullptr;
  // A user setting by key; empty: the data store's user settings table.
  std::function<bool(const char* key, CTndVariant& out)> readUserSetting;
  TTndString<char> filePath = "cache:/tiling.dat";
};

// The tiling manager of the client when every table has a window of its
// own: it keeps the windows in per-monitor grids (one per monitor, tile mode
// and work area), follows the user's moves and resizes, applies the tile
// mode's size limits, cascades a monitor on request and keeps the grids in
// "cache:/tiling.dat". The service container owns it. Placements are
// computed under the tiling mutex and the windows are changed after it is
// released; window "move"/"resize" events arrive on the thread that applies
// the geometry, 108694 on a window message thread.
class CTndPokerMultiWindowTilingManager : public CTndPokerGameModulesTilingManagerBase {
 public:
  explicit CTndPokerMultiWindowTilingManager(STndMultiWindowTilingContext context = {});
  ~CTndPokerMultiWindowTilingManager() override;

  bool CascadeGameModules(int64_t gameModuleId) override;
  bool TileGameModules(int64_t gameModuleId, STndTilingGridSize gridSize, int32_t sizingType,
                       bool saveUserWindowData) override;
  STndTilingGridSize GetTilingGridSize(int64_t gameModuleId) override;
  bool IsTilingAvailable() override { return true; }
  bool IsTilingActive() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;

  void OnTileGroupAdded(STileGroup& group) override;
  void OnTileGroupRemoved(int64_t gameModuleId) override;
  // {"activate", "gameModuleId", "xGridSize", "yGridSize", "sizingType",
  // "saveUserWindowData"}; false without "activate" or with an id or a count
  // below 1.
  bool HandleTilingRequest(const CTndVariant& request) override;
  bool OnTileGroupReady(STileGroup&) override { return false; }

  virtual bool SetTileMode(int32_t mode);
  virtual void ApplyTileModeToMonitor(const libvint::SMonitorInfo& monitor);
  virtual void ApplyTileModeToAllMonitors();
  virtual void ApplyTileModeLimits(libvint::IWindow* window, const STileModeSettings& settings);

  int32_t GetCurrentTileMode();
  // A copy of the grids, for the tests and the benchmark.
  std::map<STileGridKey, STileGrid> GetGrids();
  // The tiling file of the grids in memory; mutex taken.
  void SaveTilingData();
  void LoadTilingData();

 protected:
  void OnTilingUnlocked() override { ApplyWindowOperations(); }

 private:
  using TWindowOperation = std::function<void()>;

  // Mutex held for all of these.
  bool ComputeGridSize(libvint::IWindow* window, const libvint::SRect& workArea, STndTilingGridSize counts,
                       int32_t sizingType, STileGrid& grid);
  STileGrid* BuildMonitorGrid(libvint::IWindow* window, uint64_t preferredMonitor,
                              std::vector<libvint::SMonitorInfo> monitors);
  STileGrid* MakeDerivedGrid(libvint::IWindow* window, const STileGridKey& key, const STileGrid& from);
  bool FindFreeGridCell(libvint::IWindow* window, STileGrid& grid);
  // Takes the window out of every cell, listeners included.
  void ClearWindowCells(libvint::IWindow* window);
  void ClearGridCells(STileGrid& grid);
  void SaveTilingDataLocked();

  // Mutex taken by each.
  void ReleaseWindowCell(libvint::IWindow* window, bool byUser);
  void OnWindowMove(libvint::IEvent* event);
  void OnWindowResize(libvint::IEvent* event);
  bool TileWindowsOnMonitor(libvint::IWindow* window, STndTilingGridSize counts, int32_t sizingType,
                            bool saveUserWindowData);
  std::vector<libvint::IWindow*> CollectWindowsOnWorkArea(const libvint::SRect& workArea);
  void CascadeWindowsOnMonitor(libvint::IWindow* window);
  void OnTileModeSetting(bool modeOne);
  void ReadTileModes(const CTndVariant& configuration);

  // Window changes computed under the mutex run here, in order, once it is free.
  void Defer(TWindowOperation operation);
  void ApplyWindowOperations();
  void DeferListeners(libvint::IWindow* window, bool add, bool withResize);

  STndMultiWindowTilingContext m_context;
  TTileGridMap m_grids;
  std::map<int32_t, STileModeSettings> m_modes;
  int32_t m_currentMode = 0;
  STileModeSettings m_currentModeSettings;
  std::shared_ptr<libvint::CEventListener> m_moveListener;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  std::vector<TWindowOperation> m_pending;
};

}  // namespace tndpokerlib
