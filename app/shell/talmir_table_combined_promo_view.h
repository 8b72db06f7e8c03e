#pragma once

#include <memory>

#include "app/promotions/talmir_combined_promo_view.h"
#include "foundation/variant.h"

namespace libvint {
class IDisplayObject;
}  // namespace libvint

// The cash table's promotions view: the application's view built under the
// table's "combinedPromotionsView" container from the lobby's layout (the
// table's UI stage is designed at the lobby's size), so that the table shows
// the same view over its game. Made by the table's factory and owned by the
// table; runs on the table window's message thread.
class CTalmirTableCombinedPromoView : public CTalmirCombinedPromoView {
 public:
  // The layout the view is built from, in the table's definitions.
  static constexpr const char* kLayoutDefinition = "lobbyCombinedPromotionsViewLandscape";

  using CTalmirCombinedPromoView::CTalmirCombinedPromoView;

  // `container` is the table's object the layout goes under.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
};
