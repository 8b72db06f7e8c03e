#pragma once

#include <cstdint>
#include <memory>

#include "libvint/display/image.h"
#include "libvint/widgets/iprogress_bar.h"
#include "platform/gpu/vector.h"
#include "tndpokerlib/controls/internal/helper_quad.h"

namespace tndpokerlib {

// A progress arc: of its picture (or, without one, of its rectangle) only
// the part inside an arc is drawn, starting at "angleStart" and sweeping the
// fraction "ratio" of the span to "angleEnd" (degrees clockwise from 12
// o'clock; clockwise when start < end, else counter-clockwise), blended from
// "colorGradient" at the start into the control's colour along the arc, by
// the program "CircleFreeShapeGradientProgressBarShader". Made by
// definitions as "circlefreeshapegradientprogressbar". Lives on its stage's
// render thread; change it with the stage locked.
class CCircleFreeShapeGradientProgressBar : public libvint::CImage, public libvint::IProgressBar {
 public:
  CCircleFreeShapeGradientProgressBar();

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // Kind 13 answers the IProgressBar.
  void* QueryKind(int32_t kind) override;

  float GetRatio() override { return m_ratio; }
  // False, changing nothing, unless 0 <= ratio <= 1 (NaN included).
  bool SetRatio(float ratio) override;
  bool SetProgress(float progress) { return SetRatio(progress); }

  uint32_t GetGradientColor() const { return m_gradientColour; }
  void SetGradientColor(uint32_t argb);
  float GetAngleStart() const { return m_angleStart; }
  void SetAngleStart(float degrees);
  float GetAngleEnd() const { return m_angleEnd; }
  void SetAngleEnd(float degrees);

  // The image's keys, then "ratio" (float or double only), "colorGradient",
  // "angleStart" and "angleEnd".
  void LoadDefinition(const CTndVariant& record) override;
  // Nothing while the program is missing.
  void RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) override;

 private:
  float m_ratio = 0.0f;
  uint32_t m_gradientColour = 0;
  platform::gpu::SFloat4 m_gradient;
  float m_angleStart = 0.0f;
  float m_angleStartRadians = 0.0f;
  float m_angleEnd = 0.0f;
  float m_angleEndRadians = 0.0f;
  CTndHelperQuad m_quad;
};

}  // namespace tndpokerlib
