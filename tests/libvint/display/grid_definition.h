#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"

// A definition record of a grid of cells, 10 x 10 pixels each, named
// "cell_<row>_<column>": a "framelayout" root that fills its parent, one
// "framelayout" row per row (10 pixels high, moved down by its top margin),
// and in each row `columns` touchable cells of the type "cell", moved right
// by their left margins. rows 100 and columns 99 make 10,001 objects.
namespace display_test {

constexpr int32_t kCellSize = 10;

inline CTndVariant GridRecord(int32_t rows, int32_t columns) {
  CTndVariant root;
  root.SetKey("type", "framelayout");
  root.SetKey("name", "grid");
  root.SetKey("layout_width", "match_parent");
  root.SetKey("layout_height", "match_parent");
  CTndVariant* rowList = root.GetOrAdd("children");
  rowList->SetType(CTndVariant::TYPE_VECTOR);
  for (int32_t row = 0; row < rows; ++row) {
    CTndVariant rowRecord;
    rowRecord.SetKey("type", "framelayout");
    rowRecord.SetKey("layout_width", "match_parent");
    rowRecord.SetKey("layout_height", kCellSize);
    rowRecord.SetKey("layout_marginTop", row * kCellSize);
    CTndVariant* cells = rowRecord.GetOrAdd("children");
    cells->SetType(CTndVariant::TYPE_VECTOR);
    for (int32_t column = 0; column < columns; ++column) {
      CTndVariant cell;
      cell.SetKey("type", "cell");
      cell.SetKey("name", "cell_" + std::to_string(row) + "_" + std::to_string(column));
      cell.SetKey("layout_width", kCellSize);
      cell.SetKey("layout_height", kCellSize);
      cell.SetKey("layout_marginLeft", column * kCellSize);
      cells->PushBack(cell);
    }
    rowList->PushBack(rowRecord);
  }
  return root;
}

// The built-in types and "cell", a touchable plain display object.
inline void RegisterGridTypes(libvint::CDisplayObjectsCreator& creator) {
  creator.RegisterBuiltInTypes();
  creator.RegisterCreator("cell", [](const CTndVariant& record) {
    auto cell = std::make_shared<libvint::CDisplayObject>();
    cell->SetTouchable(true);
    cell->LoadDefinition(record);
    return cell;
  });
}

}  // namespace display_test
