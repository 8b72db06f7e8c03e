#pragma once

#include <cstdint>
#include <memory>

#include "libvint/widgets/ipage_switch_adapter.h"

namespace libvint {

// The control of a page switch (kind 21 of CDisplayObject::QueryKind). A
// finished change is reported as VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED and
// "pageswitch_page_selected".
class IPageSwitch {
 public:
  virtual ~IPageSwitch() = default;

  // -1 before the first page.
  virtual int32_t GetCurrentPage() = 0;
  // Shows the page at once when none is shown yet, else by an animated
  // change; an index out of range is clamped. Takes the stage's lock.
  virtual void SetCurrentPage(int32_t index) = 0;
  virtual std::shared_ptr<IPageSwitchAdapter> GetAdapter() = 0;
  // Shows no page: call SetCurrentPage afterwards. Call with the stage locked.
  virtual void SetAdapter(const std::shared_ptr<IPageSwitchAdapter>& adapter) = 0;
};

// Posted by a page switch when a change finished; the payload is the current
// page (32-bit integer).
inline constexpr uint32_t VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED = 4111;

}  // namespace libvint
