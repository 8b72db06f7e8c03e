#pragma once

#include <cstdint>

namespace libvint {

// The page count and selected page of a page indicator (kind 17 of
// CDisplayObject::QueryKind). Setting the selection raises nothing; a user's
// choice is reported as VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED and
// "pageindicator_page_changed". Call it from any thread: the indicator takes
// its stage's lock itself.
class IVintaroPageControl {
 public:
  virtual ~IVintaroPageControl() = default;

  virtual int32_t GetCount() = 0;
  virtual void SetCount(int32_t count) = 0;
  // -1 while no page is selected.
  virtual int32_t GetSelected() = 0;
  virtual void SetSelected(int32_t page) = 0;
};

// Posted by a page indicator when the user chose a page; the payload is the
// selected page (32-bit integer).
inline constexpr uint32_t VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED = 4105;

}  // namespace libvint
