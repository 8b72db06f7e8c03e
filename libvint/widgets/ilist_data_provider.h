#pragma once

#include <cstdint>

#include "libvint/widgets/idata_provider.h"

namespace libvint {

// A data provider whose items can be selected and clicked, or not.
class IListDataProvider : public IDataProvider {
 public:
  // Asked once, when the provider is given to a list.
  virtual bool AreAllItemsEnabled() = 0;
  virtual bool IsEnabled(int32_t position) = 0;
};

}  // namespace libvint
