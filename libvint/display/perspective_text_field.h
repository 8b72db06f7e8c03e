#pragma once

#include <memory>

#include "libvint/display/text_field.h"

namespace libvint {

// A text field drawn in perspective: its glyph quads go to the device with
// the render support's model-view, view and projection as they are, so that
// inside a 3D scene a field turned about x or y shows its text foreshortened
// (texture coordinates interpolated in perspective). On a plain stage it
// draws as a text field does. Callers use it through ITextField.
//   auto label = std::make_shared<CPerspectiveTextField>();
//   label->SetFont("DejaVuSans"); label->SetRotationX(-40.0f); scene->AddChild(label);
class CPerspectiveTextField : public CTextField {
 public:
  CPerspectiveTextField();

  // The creator of the definition type "text_perspective".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // One draw per run of glyphs that lie on the same cache page.
  void RenderSelf(CRenderSupport* renderSupport, float alpha) override;
};

}  // namespace libvint
