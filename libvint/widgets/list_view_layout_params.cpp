#include "libvint/widgets/list_view_layout_params.h"

#include <memory>

#include "libvint/display/display_object.h"

namespace libvint {

CListViewLayoutParams& GetListLayoutParams(CDisplayObject& child) {
  if (auto* params = dynamic_cast<CListViewLayoutParams*>(child.GetLayoutParams())) return *params;
  auto params = std::make_unique<CListViewLayoutParams>();
  params->CopyFrom(*child.GetLayoutParams());
  params->m_viewportMarginsPending = false;
  CListViewLayoutParams& result = *params;
  child.SetOwnedLayoutParams(std::move(params));
  return result;
}

}  // namespace libvint
