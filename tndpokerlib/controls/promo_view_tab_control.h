#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "libvint/display/layout_base.h"
#include "libvint/widgets/idata_observer.h"
#include "tndpokerlib/controls/ipromo_view_tab_control_data_provider.h"

namespace tndpokerlib {

// A strip of tabs in one row or column, supplied by a data provider. When
// they do not all fit the strip pages: the first page shows P - 1 tabs and
// a next arrow, a middle page a previous arrow, P - 2 tabs and a next
// arrow, the last page a previous arrow and the rest (P slots per page).
// Tapping a tab selects it; each change of selection raises
// "promoviewtabcontrol_item_selected" (data: an int) and posts 4097
// {"selection"}. Tab views are recycled, arrows and the divider made once.
// Made by definitions as "promoviewtabctrl"; measuring, layout, drawing and
// touches run on the render thread with the stage locked, SetSelection and
// ResetItems take the stage lock themselves.
class CPromoViewTabControl : public libvint::CLayoutBase {
 public:
  // Told by the provider that its tabs changed; holds its control weakly.
  class CDataSetObserver : public libvint::IDataObserver {
   public:
    explicit CDataSetObserver(const std::weak_ptr<CPromoViewTabControl>& control) : m_control(control) {}
    void OnChanged() override;
    void OnInvalidated() override;

   private:
    std::weak_ptr<CPromoViewTabControl> m_control;
  };

  CPromoViewTabControl();
  // Takes the observer off the provider, so a provider that outlives the
  // control calls nothing of it.
  ~CPromoViewTabControl() override;

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  virtual int32_t GetSelection() const { return m_selectedIndex; }
  // Clamped to the tabs; applied by the next layout, or at once when none is due.
  virtual void SetSelection(int32_t index);
  virtual std::shared_ptr<libvint::CDisplayObject> GetDivider() const { return m_divider; }
  virtual void SetDivider(const std::shared_ptr<libvint::CDisplayObject>& divider);
  virtual std::shared_ptr<IPromoViewTabControlDataProvider> GetDataProvider() const { return m_provider; }
  // Selection 0 with a provider, announced at once even when it has no tabs.
  virtual void SetDataProvider(const std::shared_ptr<IPromoViewTabControlDataProvider>& provider);
  virtual void ResetItems();
  virtual void MeasureItem(libvint::CDisplayObject& child, int32_t crossSpec);
  virtual void LayoutHorizontal();
  virtual void LayoutVertical();
  virtual std::shared_ptr<libvint::CDisplayObject> GetPageArrowView(bool next);
  virtual std::shared_ptr<libvint::CDisplayObject> GetItemView(int32_t index, bool selected,
                                                               const std::shared_ptr<libvint::CDisplayObject>& reuse);
  virtual void NotifySelectionIfChanged();
  virtual void OnSelectionChanged();
  virtual void AnnounceSelection();

  bool IsVertical() const { return m_vertical; }
  int32_t GetItemSize() const { return m_itemSize; }
  int32_t GetItemsPerPage() const { return m_itemsPerPage; }
  int32_t GetFirstVisibleIndex() const { return m_firstVisibleIndex; }
  const std::shared_ptr<libvint::CDisplayObject>& GetPreviousArrow() const { return m_previousArrow; }
  const std::shared_ptr<libvint::CDisplayObject>& GetNextArrow() const { return m_nextArrow; }

  // The layout keys, then "orientation", "tabItemDivider",
  // "tabItemDesignedDimension", "fitItemsToPage" and "maxItemsFitToPage".
  void LoadDefinition(const CTndVariant& record) override;
  // Nothing while the control loads or lays itself out.
  void RequestLayout() override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void Render(libvint::CRenderSupport* renderSupport, float parentAlpha) override;
  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  void SetStage(libvint::CStage* stage) override;

 private:
  void LayoutAlong(bool vertical);
  void PlaceSlot(libvint::CDisplayObject& view, int32_t position, bool vertical);
  void AttachPart(libvint::CDisplayObject& part);
  bool IsLive() const;
  libvint::SPoint TouchPoint(const CTndVariant& record) const;
  static bool Contains(const libvint::CDisplayObject* target, const libvint::SPoint& point);
  void ClearPress();
  void RenderDividerAfter(const libvint::CDisplayObject& slot, libvint::CRenderSupport* renderSupport, float alpha);

  bool m_vertical = true;
  std::shared_ptr<IPromoViewTabControlDataProvider> m_provider;
  std::shared_ptr<CDataSetObserver> m_observer;
  int32_t m_designedItemDimension = 0;
  float m_designedFraction = 0.0f;
  int32_t m_itemSize = 0;
  bool m_fitItemsToPage = false;
  int32_t m_maxItemsFitToPage = 0;
  int32_t m_itemCount = 0;
  int32_t m_firstVisibleIndex = 0;
  int32_t m_selectedIndex = -1;
  int32_t m_pendingSelection = -1;
  int32_t m_announcedSelection = -1;
  bool m_updating = false;
  int32_t m_itemsPerPage = 0;
  int32_t m_lastWidthSpec = 0;
  int32_t m_lastHeightSpec = 0;
  std::shared_ptr<libvint::CDisplayObject> m_previousArrow;
  std::shared_ptr<libvint::CDisplayObject> m_nextArrow;
  std::shared_ptr<libvint::CDisplayObject> m_divider;
  int32_t m_dividerWidth = 0;
  int32_t m_dividerHeight = 0;
  bool m_pressed = false;
  bool m_onPreviousArrow = false;
  bool m_onNextArrow = false;
  int32_t m_pressedItem = -1;
};

}  // namespace tndpokerlib
