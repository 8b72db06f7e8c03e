#pragma once

#include <cstdint>
#include <memory>

#include "libvint/core/rect.h"
#include "libvint/display/image.h"
#include "libvint/display/vertex_data_2d.h"
#include "libvint/widgets/iprogress_bar.h"

namespace libvint {

// An image that shows only a fraction of itself, filled from the left, the
// right, the top or the bottom. A plain picture is cut by moving one edge of
// its quad (the texture squeezed into it or cropped with it); a nine-patch
// bar is resized instead, so its stretchable middle absorbs the change.
//   std::shared_ptr<CProgressBar> bar = CProgressBar::Create();
//   bar->SetRatio(0.25f);
class CProgressBar : public CImage, public IProgressBar {
 public:
  enum EOrientation : int32_t { kHorizontal = 0, kVertical = 1 };

  // A new bar, object and reference count in one allocation; empty when
  // the allocation fails.
  static std::shared_ptr<CProgressBar> Create();
  // The creator of the definition type "progressbar".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  ~CProgressBar() override;

  // The image's keys, then "orientation" ("vertical"), "direction"
  // ("from_right" or "from_bottom"), "resize_texture" and "ratio".
  void LoadDefinition(const CTndVariant& record) override;
  // "ratio" as a float; other names go to the display object.
  bool GetProperty(const TTndString<char>& name, CTndVariant& value) const override;
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override;
  // kQueryKindProgressBar gives the IProgressBar.
  void* QueryKind(int32_t kind) override;
  // Places the children by gravity and applies the ratio: a nine-patch bar
  // takes a share of its measured size.
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  float GetRatio() override { return m_ratio; }
  bool SetRatio(float ratio) override;

  void SetScaleArea(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  int32_t GetOrientation() const { return m_orientation; }
  void SetOrientation(int32_t orientation);
  bool IsReversed() const { return m_reversed != 0; }
  void SetReversed(bool reversed);
  bool IsResizeTexture() const { return m_resizeTexture; }
  void SetResizeTexture(bool resize);

  // The picture's vertices with the ratio applied, as they are drawn.
  const CVertexData2D& GetBarVertices();
  void RenderSelf(CRenderSupport* renderSupport, float alpha) override;

 private:
  bool IsNinePatch() const;
  // Moves one edge of the single picture quad towards the opposite edge.
  void CutQuad(CVertexData2D& vertices) const;
  void Reapply() { OnLayout(false, m_box.left, m_box.top, m_box.right, m_box.bottom); }

  float m_ratio = 0.0f;
  int32_t m_orientation = kHorizontal;
  int32_t m_reversed = 0;
  bool m_resizeTexture = true;
  SRect m_scaleArea;
  // The rectangle of the last layout step, for a ratio set between passes.
  SRect m_box;
  bool m_laidOut = false;
  CVertexData2D m_barVertices;
};

}  // namespace libvint
