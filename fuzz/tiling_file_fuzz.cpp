#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/memory_stream.h"
#include "foundation/variant.h"
#include "tndpokerlib/tiling/tiling_grid_file.h"

namespace {

using tndpokerlib::kMaxTilingCoordinate;
using tndpokerlib::kMaxTilingGridSide;
using tndpokerlib::TTileGridMap;

bool Within(int32_t value) { return value >= -kMaxTilingCoordinate && value <= kMaxTilingCoordinate; }

// What the loader promises of every grid it keeps, whatever the file held.
void CheckGrids(const TTileGridMap& grids) {
  for (const auto& [key, grid] : grids) {
    if (grid->columns < 1 || grid->columns > kMaxTilingGridSide || grid->rows < 1 || grid->rows > kMaxTilingGridSide) {
      std::abort();
    }
    if (grid->cells.size() > static_cast<size_t>(grid->Capacity()) || grid->derived) std::abort();
    for (int32_t value :
         {key.workArea.left, key.workArea.top, grid->targetWidth, grid->targetHeight, grid->xSpacing, grid->ySpacing}) {
      if (!Within(value)) std::abort();
    }
    for (const auto& cell : grid->cells) {
      if (!Within(cell.x) || !Within(cell.y) || !Within(cell.width) || !Within(cell.height)) std::abort();
    }
  }
}

// A number of the kinds the file may hold: int32 mostly, sometimes another
// integer, a float or a text.
CTndVariant Number(FuzzedDataProvider& input) {
  CTndVariant value;
  switch (input.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
      value.SetInt64(input.ConsumeIntegral<int64_t>());
      break;
    case 1:
      value.SetDouble(input.ConsumeFloatingPoint<double>());
      break;
    case 2:
      value.SetString(input.ConsumeRandomLengthString(12).c_str());
      break;
    default:
      value.SetInt32(input.ConsumeIntegralInRange<int32_t>(-4, 1 << 21));
  }
  return value;
}

CTndVariant Numbers(FuzzedDataProvider& input, size_t most) {
  CTndVariant vector;
  vector.SetType(CTndVariant::TYPE_VECTOR);
  const size_t count = input.ConsumeIntegralInRange<size_t>(0, most);
  for (size_t i = 0; i < count; ++i) vector.PushBack(Number(input));
  return vector;
}

// A "gridsV2" record shaped like the manager's, with members dropped,
// reshaped or out of range as the input decides.
CTndVariant StructuredRecord(FuzzedDataProvider& input) {
  CTndVariant grids;
  grids.SetType(CTndVariant::TYPE_VECTOR);
  const size_t count = input.ConsumeIntegralInRange<size_t>(0, 8);
  for (size_t i = 0; i < count && input.remaining_bytes() > 0; ++i) {
    CTndVariant grid;
    for (const char* key : {"key", "targetWindowSize", "gridSize", "windows"}) {
      if (input.ConsumeIntegralInRange<int>(0, 9) == 0) continue;
      if (std::string(key) == "windows") {
        CTndVariant cells;
        cells.SetType(CTndVariant::TYPE_VECTOR);
        const size_t cellCount = input.ConsumeIntegralInRange<size_t>(0, 80);
        for (size_t c = 0; c < cellCount; ++c) cells.PushBack(Numbers(input, 5));
        grid.SetKey(key, cells);
      } else {
        grid.SetKey(key, Numbers(input, 7));
      }
    }
    for (const char* key : {"xSpacing", "ySpacing", "sizingType"}) {
      if (input.ConsumeIntegralInRange<int>(0, 9) != 0) grid.SetKey(key, Number(input));
    }
    grids.PushBack(grid);
  }
  CTndVariant root;
  root.SetKey("gridsV2", grids);
  return root;
}

}  // namespace

// Whatever the file holds, loading ends without a fault and keeps only grids
// within the limits; what it kept saves and loads back to the same file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTndVariant root;
  if (size > 0 && data[0] == 's') {
    FuzzedDataProvider input(data + 1, size - 1);
    root = StructuredRecord(input);
  } else {
    TndMemoryBuffer::TndIMemoryStream in(data, static_cast<uint32_t>(size));
    root.ReadBinary(in);
  }
  TTileGridMap grids;
  tndpokerlib::TndReadTilingGrids(root, grids);
  CheckGrids(grids);
  const CTndVariant saved = tndpokerlib::TndWriteTilingGrids(grids);
  TTileGridMap again;
  if (tndpokerlib::TndReadTilingGrids(saved, again) != grids.size()) std::abort();
  std::vector<uint8_t> first;
  std::vector<uint8_t> second;
  saved.WriteBinary(first);
  tndpokerlib::TndWriteTilingGrids(again).WriteBinary(second);
  if (first != second) std::abort();
  return 0;
}
