#pragma once

#include <cstdint>
#include <memory>

#include "libvint/widgets/list_view.h"

namespace libvint {

class IApp;

// A horizontal list for short rows of tabs: the items live in a work area
// narrowed by a left and a right offset, with a fixed gap between
// neighbours. When all items fit they are spread evenly over the work area,
// or packed with a chosen gap and aligned left, right or centred. Optional
// navigation objects at the left and right are shown while items lie beyond
// that side and page the strip when pressed; over its items and navigation
// objects the strip shows the hand cursor. Made by definition files as
// "pagerstrip".
class CPagerStrip : public CListView {
 public:
  // Units of the offsets and gaps.
  static constexpr int32_t kUnitPixels = 0;
  static constexpr int32_t kUnitViewportWidth = 1;
  static constexpr int32_t kUnitViewportHeight = 2;
  static constexpr int32_t kUnitPercent = 3;

  static constexpr int32_t kAlignLeft = 0;
  static constexpr int32_t kAlignRight = 1;
  static constexpr int32_t kAlignCenter = 2;

  // A length of the definition: pixels, or a share in its unit.
  struct SDimension {
    int32_t unit = kUnitPixels;
    int32_t pixels = 0;
    float fraction = 0.0f;
  };

  static std::shared_ptr<CPagerStrip> Create();
  // The creator of "pagerstrip".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);
  // "match_parent" and "wrap_content" give 0 pixels; a text with "%", "vw"
  // or "vh" that unit with its leading number / 100 (at least -1); another
  // text a dimension in pixels; any other value an integer of pixels.
  static SDimension ParseDimension(const CTndVariant& value);

  CPagerStrip();

  // The list keys, then "workAreaAlignment", "workAreaOffsetLeft",
  // "workAreaOffsetRight", "minItemsOffset", "maxItemsOffset",
  // "overScrollHeaderNavObj" and "overScrollFooterNavObj".
  void LoadDefinition(const CTndVariant& record) override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void Render(CRenderSupport* renderSupport, float parentAlpha) override;
  // A press on a shown navigation object pages the strip.
  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  // Without a press, sets the hand cursor over items and navigation objects.
  bool OnTouchMove(const CTndVariant& record) override;
  bool CanScrollHorizontallyBy(int32_t dx) const override;
  void SetStage(CStage* stage) override;
  void ScrollItemsBy(int32_t distance, bool snap, bool updateScrollBar) override;

  // Shows each navigation object while items lie beyond its side.
  virtual void UpdateNavObjects();
  // The application object whose cursor the strip sets; none by default.
  void SetApplication(IApp* application) { m_application = application; }
  // Turns offsets and gaps in viewport units into pixels of the viewport;
  // the measure and item layout passes call it while the strip is on a stage.
  void ResolveViewportDimensions();

  int32_t GetAlignment() const { return m_alignment; }
  int32_t GetLeftOffset() const { return m_leftOffset.pixels; }
  int32_t GetRightOffset() const { return m_rightOffset.pixels; }
  int32_t GetItemGap() const { return m_itemGap.pixels; }
  int32_t GetPackingGap() const { return m_packingGap.pixels; }
  const std::shared_ptr<CDisplayObject>& GetHeaderNavObject() const { return m_headerNav; }
  const std::shared_ptr<CDisplayObject>& GetFooterNavObject() const { return m_footerNav; }

 protected:
  void LayoutItemsHorizontal() override;
  std::shared_ptr<CDisplayObject> FillForwardHorizontal(int32_t position, int32_t left) override;
  std::shared_ptr<CDisplayObject> FillBackwardHorizontal(int32_t position, int32_t right) override;
  void RemoveLeadingGapHorizontal() override;
  void CloseEndGapHorizontal(int32_t childCount) override;
  void AddItemBeforeHorizontal(CDisplayObject& child, int32_t position) override;
  void AddItemAfterHorizontal(CDisplayObject& child, int32_t position) override;
  int32_t ItemPositionAtPoint(int32_t x, int32_t y) const override;
  // Pulls the selected item into the work area.
  void AdjustAnchoredItemHorizontal(CDisplayObject& view) override;

 private:
  // The offset when above 0, else half the item gap.
  int32_t LeftOrHalfGap() const;
  int32_t RightOrHalfGap() const;
  // The offset when above 0, else the platform's edge margin.
  int32_t LeftOrEdge() const;
  int32_t RightOrEdge() const;
  int32_t EdgeMargin() const;
  void RedistributeFittingItems();
  bool HitsNavObject(const CDisplayObject* nav, int32_t x, int32_t y, bool mustBeShown) const;
  // Widens a child's bounds by half the item gap off the desktop.
  int32_t HitWidening() const;

  SDimension m_leftOffset;
  SDimension m_rightOffset;
  SDimension m_itemGap;
  SDimension m_packingGap;
  int32_t m_alignment = kAlignLeft;
  std::shared_ptr<CDisplayObject> m_headerNav;
  std::shared_ptr<CDisplayObject> m_footerNav;
  bool m_headerNavPressed = false;
  bool m_footerNavPressed = false;
  IApp* m_application = nullptr;
};

}  // namespace libvint
