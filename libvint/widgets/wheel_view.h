#pragma once

#include <cstdint>
#include <memory>

#include "libvint/widgets/list_view.h"

namespace libvint {

// A vertical list that behaves like a selection wheel: the item crossing the
// centre line is the selection, the first and last items cannot leave that
// line, and when scrolling comes to rest the item on the line is selected
// and centred on it. An optional selector view, drawn over the items, marks
// the line. Made by definition files as "wheelview"; reports its selection
// like a list ("listview_item_selected", 4097).
class CWheelView : public CListView {
 public:
  static std::shared_ptr<CWheelView> Create();
  // The creator of "wheelview".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // The list keys, then "selectorView": a record made into the selector
  // view, centred vertically by its layout gravity.
  void LoadDefinition(const CTndVariant& record) override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  // Moves the items freely within the centre-line bounds; without a touch
  // in progress the item on the line becomes the selection.
  void ScrollItemsBy(int32_t distance, bool snap, bool updateScrollBar) override;

  virtual std::shared_ptr<CDisplayObject> GetSelectorView() const { return m_selectorView; }
  // Selects the child whose bounds hold the centre line.
  virtual void SelectCenterItem();
  // The centre line in the wheel's coordinates: the selector view's middle,
  // or half the wheel's height without one.
  int32_t GetCenterLine() const;

 protected:
  // Centres the next selected item on the line, then reports as the list does.
  void ReportSelectionIfChanged() override;
  // Becoming idle selects the centre item.
  void SetScrollState(int32_t state) override;
  void RenderOverscrollObjects(CRenderSupport* renderSupport, float alpha) override;

 private:
  void UnhighlightPreviousSelection();
  void FillBelowAndBound(int32_t height, int32_t center);
  void FillAboveAndBound(int32_t height, int32_t center);

  std::shared_ptr<CDisplayObject> m_selectorView;
};

}  // namespace libvint
