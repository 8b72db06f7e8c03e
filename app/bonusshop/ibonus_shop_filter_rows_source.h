#pragma once

#include <cstddef>

struct SBonusShopFilterEntry;

// What the filter list provider reads of the bonus shop view at every call:
// the flattened filter rows in display order. Lock and Unlock take the
// view's stage lock (recursive); rows are read only between them.
class IBonusShopFilterRowsSource {
 public:
  virtual ~IBonusShopFilterRowsSource() = default;

  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual size_t GetFilterRowCount() = 0;
  // Null past the last row.
  virtual const SBonusShopFilterEntry* GetFilterRow(size_t index) = 0;
};
