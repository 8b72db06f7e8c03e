#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/bonusshop/ibonus_shop_bundles_category_view.h"
#include "foundation/string.h"

// One node of the bonus shop's filter tree: a category (level 0), one of
// its filter items (level 1) or a cash-game amount of an item (level 2).
// Roots are owned by the bonus shop view, children by their parent; the
// bundles are the snapshot made for the entry at its rebuild. Read and
// written with the view's stage locked.
struct SBonusShopFilterEntry {
  static constexpr int32_t kCategoryLevel = 0;
  static constexpr int32_t kItemLevel = 1;
  static constexpr int32_t kAmountLevel = 2;

  bool IsActive() const { return selected || expanded; }
  bool IsRoot() const { return parent == nullptr; }
  size_t BundleCount() const { return bundles ? bundles->size() : 0; }

  // The label's language id; when empty, `text` is the literal label.
  TTndString<char> langId;
  TTndString<char> text;
  // Unique within one build of the tree, counted from 1.
  int64_t id = 0;
  SBonusShopFilterEntry* parent = nullptr;
  TBonusShopBundleList bundles;
  // Chosen and collapsed, or chosen and open.
  bool selected = false;
  bool expanded = false;
  bool lastInGroup = false;
  int32_t level = kCategoryLevel;
  int32_t categoryType = 0;
  // Where the entry sits in the definitions, which outlives a rebuild: the
  // position of its filter item in "bundlesFilterItems" (levels 1 and 2)
  // and its cash-game amount (level 2).
  int32_t itemIndex = -1;
  int64_t amount = 0;
  std::vector<std::unique_ptr<SBonusShopFilterEntry>> children;
};
