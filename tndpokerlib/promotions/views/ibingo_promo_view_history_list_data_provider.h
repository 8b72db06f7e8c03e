#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace tndpokerlib {

class CBingoPromoViewPage;

// The bingo page's history list provider: the rows of past boards, built
// from the page's bingo item and texts through the page's read-only
// accessors. Made by the detail factories, owned by the page, set as the
// history list's provider; message thread, stage locked.
class IBingoPromoViewHistoryListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  ~IBingoPromoViewHistoryListDataProvider() override = default;

  // `page` outlives the provider. False leaves the page without a history list.
  virtual bool Init(const CBingoPromoViewPage* page, const CTndVariant& params, const TTndString<char>& prefix) = 0;
  virtual void SetOrientation(uint32_t orientation) = 0;
  virtual void UpdateTierNames() = 0;
};

}  // namespace tndpokerlib
