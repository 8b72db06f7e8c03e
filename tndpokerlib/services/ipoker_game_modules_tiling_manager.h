#pragma once

#include <cstdint>

#include "tndpokerlib/poker_lib_service.h"

namespace tndpokerlib {

// The service id of the one tiling manager of the client.
inline constexpr const char* kGameModulesTilingManagerGuid = "acbf2bd0-9ed3-40e8-a5d3-09f02fec39be";

// Columns and rows of a tiling grid; 0, 0 is no grid.
struct STndTilingGridSize {
  int32_t columns = 0;
  int32_t rows = 0;
};

// The tiling manager: lays the windows of tileable game modules (tables,
// promotion games) out in grids. The service container creates exactly one
// and hands it out under kGameModulesTilingManagerGuid. Tables ask whether a
// tiler lays them out (IsTilingActive, with IsTilingAvailable) and ask it to
// tile them. Any thread.
class ITndPokerGameModulesTilingManager : public ITndPokerLibService {
 public:
  // Sizing types of TileGameModules.
  static constexpr int32_t kSizingKeepSize = 1;
  static constexpr int32_t kSizingFitWorkArea = 2;

  ~ITndPokerGameModulesTilingManager() override = default;

  // Cascades the windows sharing the monitor of the module's window.
  virtual bool CascadeGameModules(int64_t gameModuleId) = 0;
  // Tiles with `gridSize` starting from the module; `saveUserWindowData`
  // keeps the windows' own places in the stored grid.
  virtual bool TileGameModules(int64_t gameModuleId, STndTilingGridSize gridSize, int32_t sizingType,
                               bool saveUserWindowData) = 0;
  // The grid that applies to the module; 0, 0 when none.
  virtual STndTilingGridSize GetTilingGridSize(int64_t gameModuleId) = 0;
  // Puts a second module into the group of a tiled one.
  virtual bool AttachGameModule(int64_t gameModuleId, int64_t newGameModuleId) = 0;
  // The manager can tile now.
  virtual bool IsTilingAvailable() = 0;
  // Tiling is in force.
  virtual bool IsTilingActive() = 0;

  // The names some callers know the operations by.
  bool IsTilingSupported() { return IsTilingAvailable(); }
  STndTilingGridSize GetGameModuleGrid(int64_t gameModuleId) { return GetTilingGridSize(gameModuleId); }
  bool SetGameModuleGrid(int64_t gameModuleId, STndTilingGridSize gridSize, int32_t sizingType,
                         bool saveUserWindowData) {
    return TileGameModules(gameModuleId, gridSize, sizingType, saveUserWindowData);
  }
};

}  // namespace tndpokerlib
