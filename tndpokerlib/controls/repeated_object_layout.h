#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "libvint/display/layout_base.h"

namespace tndpokerlib {

// One display object ("objectDef") drawn at every position of a grid that
// fills the layout: with a fixed gap ("dividerSize", pixels or a share of
// the stage), spread edge to edge ("justifyObjects"), or in the columns and
// rows code sets. The copies are one object drawn again and again, so they
// take no touches. Made by definitions as "repeatedobjectlayout"; lives on
// its stage's render thread, changed with the stage locked.
//   scale->SetRepeatCount(10);  // ten ticks spread over one row
class CRepeatedObjectLayout : public libvint::CLayoutBase {
 public:
  // More positions than this are never laid out, whatever the sizes say.
  static constexpr size_t kMaxPositions = 4096;

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // 0 or 1: as many as fit. A change requests a layout.
  void SetColumns(int32_t columns);
  void SetRows(int32_t rows);
  // n >= 1 lays out exactly n copies in one row, spaced as SetColumns(n)
  // spaces them; n <= 0 gives the grid back to the columns, rows and
  // justification. A change requests a layout.
  void SetRepeatCount(int32_t count);
  int32_t GetColumns() const { return m_columns; }
  int32_t GetRows() const { return m_rows; }
  const std::vector<libvint::SPoint>& GetPositions() const { return m_positions; }
  const std::shared_ptr<libvint::CDisplayObject>& GetObject() const { return m_object; }
  // The horizontal and vertical gaps in pixels, stage shares resolved.
  int32_t GetDividerPixels(int32_t axis) const { return m_dividers[axis].pixels; }

  // The layout keys, then "dividerSize", "justifyObjects" and "objectDef".
  void LoadDefinition(const CTndVariant& record) override;
  void SetStage(libvint::CStage* stage) override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // Draws only the copies, never the layout's own background or children.
  void Render(libvint::CRenderSupport* renderSupport, float parentAlpha) override;

 private:
  enum EUnit : int32_t { kPixels = 0, kStageWidth = 1, kStageHeight = 2, kShare = 3 };
  struct SDivider {
    int32_t unit = kPixels;
    float share = 0.0f;
    int32_t pixels = 0;
  };

  static void ReadDivider(const CTndVariant& value, SDivider& divider);
  void ResolveDividers();
  int32_t MeasureAxis(int32_t spec, int32_t minimum, int32_t requested, bool replaceWhenSmaller) const;

  std::shared_ptr<libvint::CDisplayObject> m_object;
  SDivider m_dividers[2];
  std::vector<libvint::SPoint> m_positions;
  bool m_justify = true;
  int32_t m_columns = 0;
  int32_t m_rows = 0;
  int32_t m_repeatCount = 0;
};

}  // namespace tndpokerlib
