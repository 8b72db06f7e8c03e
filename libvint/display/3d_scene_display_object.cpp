#include "libvint/display/3d_scene_display_object.h"

#include <cmath>
#include <numbers>

#include "libvint/display/create.h"
#include "libvint/display/layout_params.h"
#include "libvint/render/render_support.h"

namespace libvint {

using platform::gpu::SMatrix4;

std::shared_ptr<CDisplayObject> C3DSceneDisplayObject::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<C3DSceneDisplayObject>(&record);
}

void C3DSceneDisplayObject::SetFieldOfView(float degrees) {
  if (!(degrees > 0.0f && degrees < 180.0f) || degrees == m_fieldOfView) return;
  m_fieldOfView = degrees;
  Invalidate(true);
}

float C3DSceneDisplayObject::GetCameraDistance() const {
  const double halfAngle = m_fieldOfView * std::numbers::pi / 360.0;
  return static_cast<float>(static_cast<double>(GetHeight()) * 0.5 / std::tan(halfAngle));
}

SMatrix4 C3DSceneDisplayObject::GetViewMatrix() const {
  SMatrix4 view = SMatrix4::Identity();
  view.registers[3] = {-0.5f * static_cast<float>(GetWidth()), -0.5f * static_cast<float>(GetHeight()),
                       GetCameraDistance(), 1.0f};
  return view;
}

SMatrix4 C3DSceneDisplayObject::GetProjectionMatrix() const {
  const auto width = static_cast<float>(GetWidth());
  const auto height = static_cast<float>(GetHeight());
  if (width <= 0.0f || height <= 0.0f) return SMatrix4::Identity();
  const float distance = GetCameraDistance();
  const float nearPlane = distance * kNearPlaneFactor;
  const float farPlane = distance * kFarPlaneFactor;
  // Screen y runs down while clip y runs up.
  const float focal = 2.0f * distance / height;
  const float depthScale = farPlane / (farPlane - nearPlane);
  SMatrix4 projection{};
  projection.registers[0] = {focal * height / width, 0.0f, 0.0f, 0.0f};
  projection.registers[1] = {0.0f, -focal, 0.0f, 0.0f};
  projection.registers[2] = {0.0f, 0.0f, depthScale, 1.0f};
  projection.registers[3] = {0.0f, 0.0f, -nearPlane * depthScale, 0.0f};
  return projection;
}

SMatrix4 C3DSceneDisplayObject::PlacedProjection(const CRenderSupport& renderSupport) const {
  // The scene's plane part of what maps its space into clip space now; the
  // camera's depth and w pass through unchanged.
  const SMatrix4 toClip =
      renderSupport.GetProjectionMatrix() * renderSupport.GetViewMatrix() * renderSupport.GetModelViewMatrix();
  const float halfWidth = 0.5f * static_cast<float>(GetWidth());
  const float halfHeight = 0.5f * static_cast<float>(GetHeight());
  const platform::gpu::SFloat4& xColumn = toClip.registers[0];
  const platform::gpu::SFloat4& yColumn = toClip.registers[1];
  const platform::gpu::SFloat4& offset = toClip.registers[3];
  // Camera clip (x, y, z, w) is the scene point ((x + w) W / 2, (w - y) H / 2) times w.
  SMatrix4 place{};
  place.registers[0] = {xColumn.x * halfWidth, xColumn.y * halfWidth, 0.0f, 0.0f};
  place.registers[1] = {-yColumn.x * halfHeight, -yColumn.y * halfHeight, 0.0f, 0.0f};
  place.registers[2] = {0.0f, 0.0f, 1.0f, 0.0f};
  place.registers[3] = {xColumn.x * halfWidth + yColumn.x * halfHeight + offset.x,
                        xColumn.y * halfWidth + yColumn.y * halfHeight + offset.y, 0.0f, 1.0f};
  return place * GetProjectionMatrix();
}

void C3DSceneDisplayObject::OnLayout(bool /*changed*/, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t boxRight = right - left - GetPaddingRight();
  const int32_t boxBottom = bottom - top - GetPaddingBottom();
  for (int32_t index = 0; index < GetNumChildren(); ++index) {
    CDisplayObject* const child = GetChildObjectAt(index);
    const CLayoutParams& params = *child->GetLayoutParams();
    if (!child->IsVisible() || (params.m_layoutWidth == 0 && params.m_layoutHeight == 0)) continue;
    LayoutChildByGravity(*child, GetPaddingLeft(), GetPaddingTop(), boxRight, boxBottom, false);
  }
  ClearLayoutFlags();
  Invalidate(true);
}

void C3DSceneDisplayObject::Render(CRenderSupport* renderSupport, float parentAlpha) {
  if (!renderSupport) {
    CFrameLayout::Render(nullptr, parentAlpha);
    return;
  }
  if (GetWidth() <= 0 || GetHeight() <= 0) return;
  const int32_t clip = ApplyClip(renderSupport, true);
  if (clip < 0) return;
  CFrameLayout::Render(renderSupport, parentAlpha);
  if (clip > 0) renderSupport->PopClipRect();
}

void C3DSceneDisplayObject::RenderSelf(CRenderSupport* renderSupport, float alpha) {
  CFrameLayout::RenderSelf(renderSupport, alpha);
  IVideoDriver* const driver = renderSupport ? renderSupport->GetVideoDriver() : nullptr;
  if (!driver) return;
  // What was batched before was meant for the depth state and matrices it found.
  renderSupport->FlushBatch();
  m_saved = {true,
             renderSupport->GetModelViewMatrix(),
             renderSupport->GetViewMatrix(),
             renderSupport->GetProjectionMatrix(),
             driver->IsDepthTestEnabled(),
             driver->IsDepthWriteEnabled()};
  renderSupport->SetProjectionMatrix(PlacedProjection(*renderSupport));
  renderSupport->SetViewMatrix(GetViewMatrix());
  renderSupport->SetModelViewMatrix(SMatrix4::Identity());
  driver->SetDepthTest(true);
  driver->SetDepthWrite(true);
}

void C3DSceneDisplayObject::RenderAfterChildren(CRenderSupport* renderSupport, float /*parentAlpha*/) {
  if (!renderSupport || !m_saved.active) return;
  IVideoDriver* const driver = renderSupport->GetVideoDriver();
  renderSupport->FlushBatch();
  renderSupport->SetModelViewMatrix(m_saved.modelView);
  renderSupport->SetViewMatrix(m_saved.view);
  renderSupport->SetProjectionMatrix(m_saved.projection);
  driver->SetDepthTest(m_saved.depthTest);
  driver->SetDepthWrite(m_saved.depthWrite);
  m_saved.active = false;
}

}  // namespace libvint
