#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "libvint/core/rect.h"

class CTndVariant;

namespace libvint {
class IWindow;
}  // namespace libvint

namespace tndpokerlib {

// The size rules of one tile mode. Mode 0's values are these defaults.
struct STileModeSettings {
  int32_t mode = 0;
  int32_t aspectWidth = 16;
  int32_t aspectHeight = 9;
  int32_t minWidth = 604;
  int32_t minHeight = 340;
  // 0, 0: no maximum.
  int32_t maxWidth = 2048;
  int32_t maxHeight = 1152;
  bool fitByMonitorWidth = true;
};

// The key of a grid: a monitor, a tile mode and the monitor's work area.
struct STileGridKey {
  uint64_t monitorIndex = 0;
  int32_t mode = 0;
  libvint::SRect workArea;
};

// Monitor index, mode, left, top, then width and height, each ascending.
bool operator<(const STileGridKey& a, const STileGridKey& b);

struct STileGridCell {
  int32_t x = 0;
  int32_t y = 0;
  // The user's size of the window; 0 until stored.
  int32_t width = 0;
  int32_t height = 0;
  // Null when the cell is free; not owned.
  libvint::IWindow* window = nullptr;
  // The window has been seen at the cell's position.
  bool positioned = false;
  bool minimised = false;
};

// One grid of a monitor and tile mode.
struct STileGrid {
  int32_t targetWidth = 0;
  int32_t targetHeight = 0;
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t xSpacing = 32;
  int32_t ySpacing = 32;
  // 2 fits the windows to the work area; anything else keeps their size.
  int32_t sizingType = 1;
  bool saveUserWindowData = false;
  // Made for a monitor from another grid; never saved.
  bool derived = true;
  // At most columns × rows are used.
  std::vector<STileGridCell> cells;

  int32_t Capacity() const { return columns > 0 && rows > 0 ? columns * rows : 0; }
};

using TTileGridMap = std::map<STileGridKey, std::unique_ptr<STileGrid>>;

// Largest grid side a file may give; larger ones are dropped.
inline constexpr int32_t kMaxTilingGridSide = 64;
// Coordinates and sizes a file may give lie within ± this.
inline constexpr int32_t kMaxTilingCoordinate = 1 << 20;

// The "cache:/tiling.dat" record of the grids that are not derived, in key
// order: {"gridsV2": [...]}; empty when no grid qualifies.
CTndVariant TndWriteTilingGrids(const TTileGridMap& grids);

// Adds the grids of a record read from the file to `grids` (replacing those
// of the same key): the first element lacking a member ends the reading;
// elements with a grid side outside 1..64 or a coordinate beyond ±2^20 are
// dropped, and cells past columns × rows are ignored. The number of grids read.
size_t TndReadTilingGrids(const CTndVariant& root, TTileGridMap& grids);

}  // namespace tndpokerlib
