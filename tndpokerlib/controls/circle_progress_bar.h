#pragma once

#include <memory>

#include "libvint/display/image.h"
#include "libvint/widgets/iprogress_bar.h"
#include "tndpokerlib/controls/internal/helper_quad.h"

namespace tndpokerlib {

// A progress ring: of its picture only the part from 12 o'clock clockwise
// over the fraction "ratio" of a full turn is drawn, by the program
// "CircleProgressBarShader". Made by definitions as "circleprogressbar";
// code sets the ratio through IProgressBar or tweens the property "ratio".
// Lives on its stage's render thread; change it with the stage locked.
//   bar->SetRatio(0.25f);  // the quarter from 12 to 3 o'clock
class CCircleProgressBar : public libvint::CImage, public libvint::IProgressBar {
 public:
  CCircleProgressBar();

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // Kind 13 answers the IProgressBar.
  void* QueryKind(int32_t kind) override;

  float GetRatio() override { return m_ratio; }
  // False, changing nothing, unless 0 <= ratio <= 1 (NaN included); a new
  // value redraws.
  bool SetRatio(float ratio) override;
  bool SetProgress(float progress) { return SetRatio(progress); }

  // The image's keys, then "ratio" (a float or double; integers are ignored).
  void LoadDefinition(const CTndVariant& record) override;
  // Every display-object property, then "ratio" in any letter case.
  bool GetProperty(const TTndString<char>& name, CTndVariant& value) const override;
  // The display object's write, then "ratio" written exactly so.
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override;
  // Without the program or a ready picture nothing of its own is drawn.
  void RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) override;

 private:
  float m_ratio = 0.0f;
  CTndHelperQuad m_quad;
};

}  // namespace tndpokerlib
