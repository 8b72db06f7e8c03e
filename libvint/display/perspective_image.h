#pragma once

#include <memory>

#include "libvint/display/image.h"

namespace libvint {

// An image drawn in perspective: its picture's quads go to the device with
// the render support's model-view, view and projection as they are, so that
// inside a 3D scene an image turned about x or y (its local matrix is the
// perspective form: 3D position, rotations about z, y and x, scale, pivot)
// shows its texture foreshortened correctly. On a plain stage it draws as
// an image does. It draws with "ShaderSprite2D_1Tx_MVP"; in the grey state
// it draws as a plain image (grey, placed right, but not foreshortened).
//   auto card = std::make_shared<CPerspectiveImage>();
//   card->SetTextureByName("cards/back"); card->SetRotationY(30.0f);
//   scene->AddChild(card);
class CPerspectiveImage : public CImage {
 public:
  CPerspectiveImage();

  // The creator of the definition type "image_perspective".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  void RenderSelf(CRenderSupport* renderSupport, float alpha) override;
};

}  // namespace libvint
