#pragma once

#include <cstdint>

#include "libvint/display/layout_params.h"

namespace libvint {

class CDisplayObject;

// The layout params of a list's item view: the base params plus what the
// recycler keeps about the view.
class CListViewLayoutParams : public CLayoutParams {
 public:
  // The provider's view type: 0 .. count - 1, -1 never recycled, -2 fixed.
  int32_t m_viewType = 0;
  bool m_forceAdd = false;
  // The position the view showed when it went to a scrap heap.
  int32_t m_scrappedFromPosition = -1;
  bool m_fixedRecycled = false;
};

// The child's list params: its own when they already are, else new ones
// copying its base params, installed on the child.
CListViewLayoutParams& GetListLayoutParams(CDisplayObject& child);

}  // namespace libvint
