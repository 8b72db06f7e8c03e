#pragma once

#include <cstdint>
#include <memory>

#include "tndpokerlib/lobby/igame_lab_section_pages_accordion_adapter.h"

namespace tndpokerlib {

// A row of pages of which one, the current page, is shown whole and the
// others as bookmarks; see CGameLabSectionPagesAccordion.
class IGameLabSectionPagesAccordion {
 public:
  virtual ~IGameLabSectionPagesAccordion() = default;

  virtual int32_t GetCurrentPage() const = 0;
  // Ignored without an adapter, for an index out of range or the current one.
  virtual void SetCurrentPage(int32_t index) = 0;
  // The page an animation goes to; -1 when none.
  virtual int32_t GetTargetPage() const = 0;
  virtual std::shared_ptr<IGameLabSectionPagesAccordionAdapter> GetAdapter() const = 0;
  // Finishes a running animation and detaches every page of the previous
  // adapter first; null leaves the accordion empty.
  virtual void SetAdapter(const std::shared_ptr<IGameLabSectionPagesAccordionAdapter>& adapter) = 0;
  // Animates to the page from the next frame on, when the accordion is
  // enabled and visible with pages and the index is one of them.
  virtual void ChangePage(int32_t index, bool bySwipe) = 0;
  void ScrollToPage(int32_t index, bool bySwipe) { ChangePage(index, bySwipe); }
};

}  // namespace tndpokerlib
