#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "libvint/widgets/ivintaro_page_control.h"
#include "libvint/widgets/linear_layout.h"

namespace libvint {

class CDisplayObjectsCreator;

// The row (or column) of page marks under a paged view: one mark per page,
// made from the "item_normal" record, and a selected mark made from
// "item_selected" that changes places with the plain mark of the selected
// page. A touch on a mark selects it; with "swipeSelection" the selection
// follows the finger until it lifts. Marks beyond the page count are hidden,
// never destroyed. Made by definition files as "pageindicator":
//   {"type": "pageindicator", "orientation": "horizontal",
//    "item_normal": {...}, "item_selected": {...}}
class CPageIndicator : public CLinearLayout, public IVintaroPageControl {
 public:
  static std::shared_ptr<CPageIndicator> Create();
  // The creator of "pageindicator".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  CPageIndicator();
  ~CPageIndicator() override;

  // The linear layout's keys, then "item_normal", "item_selected" and
  // "swipeSelection".
  void LoadDefinition(const CTndVariant& record) override;
  void* QueryKind(int32_t kind) override;
  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  // Ends a swipe without a notification.
  bool OnMouseLeave(const CTndVariant& record) override;

  // Posts VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED, then raises
  // "pageindicator_page_changed" with a pointer to the selected page.
  virtual void NotifyPageChanged();

  int32_t GetCount() override { return m_count; }
  // Shows n marks, creating the missing ones; needs a stage and a usable
  // "item_normal" record.
  void SetCount(int32_t count) override;
  int32_t GetSelected() override { return m_selected; }
  void SetSelected(int32_t page) override;
  // The selected look of a display object, which the page overload would hide.
  using CLinearLayout::SetSelected;

 private:
  bool TakesTouches() const;
  // The first visible mark under the touch point; -1 when none.
  int32_t HitChild(const CTndVariant& record) const;
  bool OwnsSelectedItem() const;
  // Exchanges the places of two children in the child list.
  void SwapChildren(int32_t a, int32_t b);
  void SetChildVisible(int32_t index, bool visible);

  int32_t m_count = 0;
  int32_t m_selected = -1;
  bool m_swipeSelection = false;
  bool m_swiping = false;
  CTndVariant m_itemDefinition;
  std::shared_ptr<CDisplayObject> m_selectedItem;
  CDisplayObjectsCreator* m_creator;
};

}  // namespace libvint
