#include "tndpokerlib/tiling/tiling_grid_file.h"

#include <initializer_list>
#include <tuple>

#include "foundation/record_members.h"
#include "foundation/variant.h"

namespace tndpokerlib {

namespace {

constexpr const char* kGridsKey = "gridsV2";
constexpr const char* kKeyKey = "key";
constexpr const char* kTargetKey = "targetWindowSize";
constexpr const char* kGridSizeKey = "gridSize";
constexpr const char* kXSpacingKey = "xSpacing";
constexpr const char* kYSpacingKey = "ySpacing";
constexpr const char* kSizingTypeKey = "sizingType";
constexpr const char* kWindowsKey = "windows";

CTndVariant Int32Vector(std::initializer_list<int32_t> values) {
  CTndVariant vector;
  vector.SetType(CTndVariant::TYPE_VECTOR);
  for (int32_t value : values) vector.PushBack(value);
  return vector;
}

using TndRecord::MemberPointer;

const TndVariantVector* VectorOf(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR ? &value->GetVector() : nullptr;
}

bool WithinCoordinates(std::initializer_list<int32_t> values) {
  for (int32_t value : values) {
    if (value < -kMaxTilingCoordinate || value > kMaxTilingCoordinate) return false;
  }
  return true;
}

// The cell of a "windows" element; false for one that is not four numbers.
bool ReadCell(const CTndVariant& element, STileGridCell& cell) {
  const TndVariantVector* values = VectorOf(&element);
  if (values == nullptr || values->size() != 4) return false;
  for (const TndVariantPtr& value : *values) {
    if (!value->IsNumber()) return false;
  }
  cell.x = (*values)[0]->ToInt32();
  cell.y = (*values)[1]->ToInt32();
  cell.width = (*values)[2]->ToInt32();
  cell.height = (*values)[3]->ToInt32();
  return true;
}

// One grid of the file; false when it breaks the limits.
bool ReadGrid(const CTndVariant& element, STileGridKey& key, STileGrid& grid) {
  const TndVariantVector& keyValues = *VectorOf(MemberPointer(element, kKeyKey));
  const TndVariantVector& target = *VectorOf(MemberPointer(element, kTargetKey));
  const TndVariantVector& size = *VectorOf(MemberPointer(element, kGridSizeKey));
  const int32_t left = keyValues[1]->ToInt32();
  const int32_t top = keyValues[2]->ToInt32();
  const int32_t width = keyValues[3]->ToInt32();
  const int32_t height = keyValues[4]->ToInt32();
  grid.targetWidth = target[0]->ToInt32();
  grid.targetHeight = target[1]->ToInt32();
  grid.columns = size[0]->ToInt32();
  grid.rows = size[1]->ToInt32();
  grid.xSpacing = MemberPointer(element, kXSpacingKey)->ToInt32();
  grid.ySpacing = MemberPointer(element, kYSpacingKey)->ToInt32();
  grid.sizingType = MemberPointer(element, kSizingTypeKey)->ToInt32();
  if (grid.columns < 1 || grid.columns > kMaxTilingGridSide || grid.rows < 1 || grid.rows > kMaxTilingGridSide) {
    return false;
  }
  if (!WithinCoordinates(
          {left, top, width, height, grid.targetWidth, grid.targetHeight, grid.xSpacing, grid.ySpacing})) {
    return false;
  }
  key.monitorIndex = static_cast<uint64_t>(static_cast<uint32_t>(keyValues[0]->ToInt32()));
  key.mode = keyValues.size() == 6 ? keyValues[5]->ToInt32() : 0;
  key.workArea = {left, top, left + width, top + height};
  grid.originX = left;
  grid.originY = top;
  grid.derived = false;
  const CTndVariant* windows = MemberPointer(element, kWindowsKey);
  grid.saveUserWindowData = windows != nullptr;
  const TndVariantVector* cells = VectorOf(windows);
  if (cells == nullptr) return true;
  const size_t capacity = static_cast<size_t>(grid.Capacity());
  for (const TndVariantPtr& value : *cells) {
    if (grid.cells.size() == capacity) break;
    STileGridCell cell;
    if (!ReadCell(*value, cell)) continue;
    if (!WithinCoordinates({cell.x, cell.y, cell.width, cell.height})) return false;
    grid.cells.push_back(cell);
  }
  return true;
}

// The members every element must have, with the shapes the reading relies on.
bool IsWellFormed(const CTndVariant& element) {
  if (element.GetType() != CTndVariant::TYPE_MAP) return false;
  for (const char* key : {kKeyKey, kTargetKey, kGridSizeKey, kXSpacingKey, kYSpacingKey, kSizingTypeKey}) {
    if (MemberPointer(element, key) == nullptr) return false;
  }
  const TndVariantVector* key = VectorOf(MemberPointer(element, kKeyKey));
  const TndVariantVector* target = VectorOf(MemberPointer(element, kTargetKey));
  const TndVariantVector* size = VectorOf(MemberPointer(element, kGridSizeKey));
  return key != nullptr && key->size() >= 5 && target != nullptr && target->size() == 2 && size != nullptr &&
         size->size() == 2;
}

}  // namespace

bool operator<(const STileGridKey& a, const STileGridKey& b) {
  const auto fields = [](const STileGridKey& k) {
    return std::make_tuple(k.monitorIndex, k.mode, k.workArea.left, k.workArea.top,
                           static_cast<int64_t>(k.workArea.right) - k.workArea.left,
                           static_cast<int64_t>(k.workArea.bottom) - k.workArea.top);
  };
  return fields(a) < fields(b);
}

CTndVariant TndWriteTilingGrids(const TTileGridMap& grids) {
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR);
  for (const auto& [key, grid] : grids) {
    if (grid->derived) continue;
    CTndVariant record;
    const libvint::SRect& area = key.workArea;
    record.SetKey(kKeyKey, Int32Vector({static_cast<int32_t>(key.monitorIndex), area.left, area.top,
                                        area.right - area.left, area.bottom - area.top, key.mode}));
    record.SetKey(kTargetKey, Int32Vector({grid->targetWidth, grid->targetHeight}));
    record.SetKey(kGridSizeKey, Int32Vector({grid->columns, grid->rows}));
    record.SetKey(kXSpacingKey, grid->xSpacing);
    record.SetKey(kYSpacingKey, grid->ySpacing);
    record.SetKey(kSizingTypeKey, grid->sizingType);
    if (grid->saveUserWindowData) {
      CTndVariant cells;
      cells.SetType(CTndVariant::TYPE_VECTOR);
      for (const STileGridCell& cell : grid->cells)
        cells.PushBack(Int32Vector({cell.x, cell.y, cell.width, cell.height}));
      record.SetKey(kWindowsKey, std::move(cells));
    }
    list.PushBack(std::move(record));
  }
  CTndVariant root;
  if (list.Count() == 0) return root;
  root.SetKey(kGridsKey, std::move(list));
  return root;
}

size_t TndReadTilingGrids(const CTndVariant& root, TTileGridMap& grids) {
  if (root.GetType() != CTndVariant::TYPE_MAP) return 0;
  const TndVariantVector* elements = VectorOf(MemberPointer(root, kGridsKey));
  if (elements == nullptr) return 0;
  size_t read = 0;
  for (const TndVariantPtr& element : *elements) {
    if (!IsWellFormed(*element)) break;
    STileGridKey key;
    auto grid = std::make_unique<STileGrid>();
    if (!ReadGrid(*element, key, *grid)) continue;
    grids[key] = std::move(grid);
    ++read;
  }
  return read;
}

}  // namespace tndpokerlib
