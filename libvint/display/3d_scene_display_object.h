#pragma once

#include <memory>

#include "libvint/display/frame_layout.h"
#include "libvint/display/i3d_scene.h"
#include "platform/gpu/matrix.h"

namespace libvint {

// A display object that shows its children through a perspective camera.
// The children live in the scene's space: x to the right and y down in the
// scene's pixels, z away from the viewer. The camera looks at the centre of
// the scene's rectangle from so far that the plane z = 0 shows at the
// scene's own size, so a child at z 0 lies where it would lie in 2D and
// children further away shrink towards the centre. While the children draw,
// the render support's view and projection are the camera's and depth is
// tested and written, so a nearer child hides a farther one whatever their
// order; the drawing is clipped to the scene's rectangle. As a frame layout
// it measures its children and places those that have a layout size (the
// children of its definition) by their gravity and margins, their z kept;
// the others (cards and whatever else code moves about) keep the position
// code gives them. Its background is drawn flat, beneath the children.
// Plain 2D children go through the render support's batch, which divides
// their corners by depth on the processor: they show in the right place,
// but their textures are not foreshortened and they must lie wholly in
// front of the camera; pictures that turn in depth are CPerspectiveImage.
//   auto scene = std::make_shared<C3DSceneDisplayObject>();
//   scene->SetSize(800, 600); scene->SetFieldOfView(45.0f);
class C3DSceneDisplayObject : public CFrameLayout, public I3DScene {
 public:
  static constexpr float kDefaultFieldOfView = 60.0f;
  // The near and far planes as multiples of the camera's distance.
  static constexpr float kNearPlaneFactor = 0.05f;
  static constexpr float kFarPlaneFactor = 20.0f;

  // The creator of the definition type "scene3d".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  void SetFieldOfView(float degrees) override;
  float GetFieldOfView() const override { return m_fieldOfView; }
  // How far the camera stands in front of the plane z = 0: half the height
  // over the tangent of half the field of view.
  float GetCameraDistance() const;
  // Scene space into the camera's (origin at the camera, z along its view).
  platform::gpu::SMatrix4 GetViewMatrix() const;
  // The camera's space into clip space of a viewport that is the scene's
  // rectangle: depth 0 at the near plane, 1 at the far plane.
  platform::gpu::SMatrix4 GetProjectionMatrix() const;

  // Places the children that have a layout size ("layout_width" or
  // "layout_height" other than 0) in the padded box by their gravity.
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // Draws as every display object does, clipped to the scene's rectangle.
  void Render(CRenderSupport* renderSupport, float parentAlpha) override;
  // Draws the background, then switches the render support to the camera
  // and depth testing on.
  void RenderSelf(CRenderSupport* renderSupport, float alpha) override;
  // Puts back the matrices and depth state RenderSelf found.
  void RenderAfterChildren(CRenderSupport* renderSupport, float parentAlpha) override;

 private:
  // The render state the scene replaces while its children draw.
  struct SSavedState {
    bool active = false;
    platform::gpu::SMatrix4 modelView;
    platform::gpu::SMatrix4 view;
    platform::gpu::SMatrix4 projection;
    bool depthTest = false;
    bool depthWrite = false;
  };

  // The projection that carries the camera's clip space onto the scene's
  // rectangle in the clip space of the render support's current matrices.
  platform::gpu::SMatrix4 PlacedProjection(const CRenderSupport& renderSupport) const;

  float m_fieldOfView = kDefaultFieldOfView;
  SSavedState m_saved;
};

}  // namespace libvint
