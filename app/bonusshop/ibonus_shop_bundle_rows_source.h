#pragma once

#include <cstddef>
#include <cstdint>

struct SBundleRow;

namespace libvint {
class CLangLocalizer;
}

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
}

// What a bundle list provider reads of its page at every call: the rows in
// display order, the bonus-points balance and the texts' helpers. Lock and
// Unlock take the page's stage lock (recursive); the rows and the balance
// are read only between them.
class IBonusShopBundleRowsSource {
 public:
  virtual ~IBonusShopBundleRowsSource() = default;

  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual size_t GetRowCount() = 0;
  // Null past the last row.
  virtual const SBundleRow* GetRow(size_t index) = 0;
  virtual int64_t GetBonusPoints() = 0;
  // Either may be null.
  virtual const tndpokerlib::CTndPokerCurrencyFormatter* GetFormatter() = 0;
  virtual libvint::CLangLocalizer* GetLocalizer() = 0;
};
