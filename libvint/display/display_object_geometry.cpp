#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/numeric_cast.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"

namespace libvint {

using platform::gpu::SFloat4;
using platform::gpu::SMatrix4;

namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

SMatrix4 Translation(float x, float y, float z) {
  SMatrix4 m = SMatrix4::Identity();
  m.registers[3] = {x, y, z, 1.0f};
  return m;
}

SMatrix4 Scaling(float x, float y, float z) {
  SMatrix4 m = SMatrix4::Identity();
  m.registers[0].x = x;
  m.registers[1].y = y;
  m.registers[2].z = z;
  return m;
}

// Columns hold the images of the axes; y points down, so a positive angle
// about z turns clockwise on the screen.
SMatrix4 RotationZ(float degrees) {
  const float c = static_cast<float>(std::cos(Radians(degrees)));
  const float s = static_cast<float>(std::sin(Radians(degrees)));
  SMatrix4 m = SMatrix4::Identity();
  m.registers[0] = {c, s, 0.0f, 0.0f};
  m.registers[1] = {-s, c, 0.0f, 0.0f};
  return m;
}

SMatrix4 RotationY(float degrees) {
  const float c = static_cast<float>(std::cos(Radians(degrees)));
  const float s = static_cast<float>(std::sin(Radians(degrees)));
  SMatrix4 m = SMatrix4::Identity();
  m.registers[0] = {c, 0.0f, -s, 0.0f};
  m.registers[2] = {s, 0.0f, c, 0.0f};
  return m;
}

SMatrix4 RotationX(float degrees) {
  const float c = static_cast<float>(std::cos(Radians(degrees)));
  const float s = static_cast<float>(std::sin(Radians(degrees)));
  SMatrix4 m = SMatrix4::Identity();
  m.registers[1] = {0.0f, c, s, 0.0f};
  m.registers[2] = {0.0f, -s, c, 0.0f};
  return m;
}

SMatrix4 Skewing(int32_t skewXDegrees, int32_t skewYDegrees) {
  SMatrix4 m = SMatrix4::Identity();
  m.registers[0].y = static_cast<float>(std::tan(Radians(skewYDegrees)));
  m.registers[1].x = static_cast<float>(std::tan(Radians(skewXDegrees)));
  return m;
}

// The plane part of a matrix (z of the input 0, z of the output dropped),
// which is what bounds and hit tests see.
struct SAffine {
  double a, b, c, d, tx, ty;

  explicit SAffine(const SMatrix4& m)
      : a(m.registers[0].x),
        b(m.registers[0].y),
        c(m.registers[1].x),
        d(m.registers[1].y),
        tx(m.registers[3].x),
        ty(m.registers[3].y) {}

  void Apply(double& x, double& y) const {
    const double px = x;
    x = a * px + c * y + tx;
    y = b * px + d * y + ty;
  }
  // False through a transform that flattens the plane.
  bool ApplyInverse(double& x, double& y) const {
    const double det = a * d - b * c;
    if (det == 0.0 || !std::isfinite(det)) return false;
    const double px = x - tx;
    const double py = y - ty;
    x = (d * px - c * py) / det;
    y = (a * py - b * px) / det;
    return true;
  }
};

SRect EnclosingRect(const SAffine& toSpace, int32_t width, int32_t height) {
  const double cornersX[4] = {0.0, static_cast<double>(width), 0.0, static_cast<double>(width)};
  const double cornersY[4] = {0.0, 0.0, static_cast<double>(height), static_cast<double>(height)};
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int corner = 0; corner < 4; ++corner) {
    double x = cornersX[corner];
    double y = cornersY[corner];
    toSpace.Apply(x, y);
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  return SRect{TndClampToInteger<int32_t>(std::floor(minX)), TndClampToInteger<int32_t>(std::floor(minY)),
               TndClampToInteger<int32_t>(std::ceil(maxX)), TndClampToInteger<int32_t>(std::ceil(maxY))};
}

bool IsStage(const IDisplayObject* object) {
  return object && static_cast<const void*>(object->GetStage()) != nullptr &&
         dynamic_cast<const IStage*>(object) == object->GetStage();
}

// The object's space into stage space: the product of the local matrices up
// to, not including, its stage.
SMatrix4 ToStage(const CDisplayObject& object) {
  SMatrix4 m = SMatrix4::Identity();
  for (const CDisplayObject* node = &object; node && !IsStage(node); node = node->GetParent()) {
    m = node->GetLocalMatrix() * m;
  }
  return m;
}

}  // namespace

void CDisplayObject::SetX(int32_t x) {
  m_x = x;
  MarkTransformChanged();
}

void CDisplayObject::SetY(int32_t y) {
  m_y = y;
  MarkTransformChanged();
}

void CDisplayObject::SetPosition(int32_t x, int32_t y) {
  m_x = x;
  m_y = y;
  MarkTransformChanged();
}

void CDisplayObject::SetWidth(int32_t width) { ApplySize(width, m_height); }

void CDisplayObject::SetHeight(int32_t height) { ApplySize(m_width, height); }

void CDisplayObject::SetSize(int32_t width, int32_t height) { ApplySize(width, height); }

void CDisplayObject::SetSizePoint(const SSize& size) { ApplySize(size.width, size.height); }

void CDisplayObject::ApplySize(int32_t width, int32_t height) {
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  MarkTransformChanged();
  UpdateVertices();
  OnSizeChanged();
}

void CDisplayObject::SetZ(int32_t z) {
  m_z = z;
  MarkTransformChanged();
}

void CDisplayObject::SetPosition3D(int32_t x, int32_t y, int32_t z) {
  m_x = x;
  m_y = y;
  m_z = z;
  MarkTransformChanged();
}

void CDisplayObject::SetPivotX(int32_t pivotX) {
  m_pivotX = pivotX;
  MarkTransformChanged();
}

void CDisplayObject::SetPivotY(int32_t pivotY) {
  m_pivotY = pivotY;
  MarkTransformChanged();
}

void CDisplayObject::SetPivot(int32_t pivotX, int32_t pivotY) {
  m_pivotX = pivotX;
  m_pivotY = pivotY;
  MarkTransformChanged();
}

void CDisplayObject::SetSkewX(int32_t skewX) {
  m_skewX = skewX;
  MarkTransformChanged();
}

void CDisplayObject::SetSkewY(int32_t skewY) {
  m_skewY = skewY;
  MarkTransformChanged();
}

void CDisplayObject::SetScaleX(float scaleX) {
  m_scaleX = scaleX;
  MarkTransformChanged();
}

void CDisplayObject::SetScaleY(float scaleY) {
  m_scaleY = scaleY;
  MarkTransformChanged();
}

void CDisplayObject::SetScale(float scale) {
  m_scaleX = scale;
  m_scaleY = scale;
  MarkTransformChanged();
}

void CDisplayObject::SetScale3(float scaleX, float scaleY, float scaleZ) {
  m_scaleX = scaleX;
  m_scaleY = scaleY;
  m_scaleZ = scaleZ;
  MarkTransformChanged();
}

void CDisplayObject::SetRotation(float degrees) {
  m_rotation = degrees;
  MarkTransformChanged();
}

void CDisplayObject::SetRotationX(float degrees) {
  m_rotationX = degrees;
  MarkTransformChanged();
}

void CDisplayObject::SetRotationY(float degrees) {
  m_rotationY = degrees;
  MarkTransformChanged();
}

void CDisplayObject::SetAnchor(float anchorX, float anchorY) {
  m_anchorX = anchorX;
  m_anchorY = anchorY;
  MarkTransformChanged();
}

void CDisplayObject::SetAnchorX(float anchorX) { SetAnchor(anchorX, m_anchorY); }

void CDisplayObject::SetAnchorY(float anchorY) { SetAnchor(m_anchorX, anchorY); }

const SMatrix4& CDisplayObject::GetLocalMatrix() const {
  if (!m_matrixStale) return m_localMatrix;
  const float originX = static_cast<float>(m_pivotX) + m_anchorX * static_cast<float>(m_width);
  const float originY = static_cast<float>(m_pivotY) + m_anchorY * static_cast<float>(m_height);
  SMatrix4 m = Translation(static_cast<float>(m_x), static_cast<float>(m_y), static_cast<float>(m_z));
  if (m_rotation != 0.0f) m = m * RotationZ(m_rotation);
  if (m_rotationY != 0.0f) m = m * RotationY(m_rotationY);
  if (m_rotationX != 0.0f) m = m * RotationX(m_rotationX);
  if (m_skewX != 0 || m_skewY != 0) m = m * Skewing(m_skewX, m_skewY);
  m = m * Scaling(m_scaleX, m_scaleY, m_scaleZ);
  if (originX != 0.0f || originY != 0.0f) m = m * Translation(-originX, -originY, 0.0f);
  m_localMatrix = m;
  m_matrixStale = false;
  return m_localMatrix;
}

SMatrix4 CDisplayObject::GetTransformationMatrix() const { return ToStage(*this); }

SPoint CDisplayObject::GlobalToLocal(const SPoint& stagePoint) const {
  double x = stagePoint.x;
  double y = stagePoint.y;
  if (!SAffine(ToStage(*this)).ApplyInverse(x, y)) return SPoint{0, 0};
  return SPoint{TndClampToInteger<int32_t>(std::floor(x)), TndClampToInteger<int32_t>(std::floor(y))};
}

void CDisplayObject::GetBounds(const IDisplayObject* targetSpace, SRect& bounds) const {
  if (IsStageRoot()) {
    bounds = SRect{0, 0, m_width, m_height};
    return;
  }
  const SAffine toStage(ToStage(*this));
  const auto* target = dynamic_cast<const CDisplayObject*>(targetSpace);
  if (!target || IsStage(target)) {
    bounds = EnclosingRect(toStage, m_width, m_height);
    return;
  }
  const SAffine targetToStage(ToStage(*target));
  const double cornersX[4] = {0.0, static_cast<double>(m_width), 0.0, static_cast<double>(m_width)};
  const double cornersY[4] = {0.0, 0.0, static_cast<double>(m_height), static_cast<double>(m_height)};
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int corner = 0; corner < 4; ++corner) {
    double x = cornersX[corner];
    double y = cornersY[corner];
    toStage.Apply(x, y);
    if (!targetToStage.ApplyInverse(x, y)) {
      bounds = SRect{};
      return;
    }
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  bounds = SRect{TndClampToInteger<int32_t>(std::floor(minX)), TndClampToInteger<int32_t>(std::floor(minY)),
                 TndClampToInteger<int32_t>(std::ceil(maxX)), TndClampToInteger<int32_t>(std::ceil(maxY))};
}

bool CDisplayObject::IsInsideHotZone(const SPoint& stagePoint) const {
  if (!m_hasHotZone) return true;
  double x = stagePoint.x;
  double y = stagePoint.y;
  if (!IsStageRoot() && !SAffine(ToStage(*this)).ApplyInverse(x, y)) return false;
  return x >= m_hotZone.left && x <= m_hotZone.right && y >= m_hotZone.top && y <= m_hotZone.bottom;
}

void CDisplayObject::SetHotZone(const SRect& localZone) {
  m_hotZone = localZone;
  m_hasHotZone = true;
}

IDisplayObject* CDisplayObject::HitTest(const IDisplayObject* space, const SPoint& point, IDisplayObject* root) {
  auto* const rootObject = dynamic_cast<CDisplayObject*>(root);
  if (!rootObject) return nullptr;
  SPoint stagePoint = point;
  const auto* spaceObject = dynamic_cast<const CDisplayObject*>(space);
  if (spaceObject && !spaceObject->IsStageRoot()) {
    double x = point.x;
    double y = point.y;
    SAffine(ToStage(*spaceObject)).Apply(x, y);
    stagePoint = SPoint{TndClampToInteger<int32_t>(std::floor(x)), TndClampToInteger<int32_t>(std::floor(y))};
  }
  const SMatrix4 rootToStage = rootObject->IsStageRoot() ? SMatrix4::Identity() : ToStage(*rootObject);
  return HitWalk(*rootObject, rootToStage, stagePoint);
}

IDisplayObject* CDisplayObject::HitWalk(CDisplayObject& node, const SMatrix4& toStage, const SPoint& stagePoint) {
  if (!node.IsVisible()) return nullptr;
  if (!node.IsHitTestChildrenDisabled()) {
    node.SortChildrenIfDirty();
    // By index with raw pointers: the walk changes nothing, so the children stay.
    for (size_t index = node.m_children.size(); index-- > 0;) {
      CDisplayObject& child = *node.m_children[index];
      if (!child.IsVisible()) continue;
      if (IDisplayObject* hit = HitWalk(child, toStage * child.GetLocalMatrix(), stagePoint)) {
        return hit;
      }
    }
  }
  if (!node.IsTouchable() || !node.IsEnabled()) return nullptr;
  const SRect bounds = node.IsStageRoot() ? SRect{0, 0, node.m_width, node.m_height}
                                          : EnclosingRect(SAffine(toStage), node.m_width, node.m_height);
  if (!bounds.Contains(stagePoint) || !node.IsInsideHotZone(stagePoint)) return nullptr;
  return &node;
}

void CDisplayObject::SetPadding(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const SRect padding{left, top, right, bottom};
  if (padding == m_padding) return;
  m_padding = padding;
  RequestLayout();
}

void CDisplayObject::SetMinWidth(int32_t minWidth) { SetMinSize(minWidth, m_minHeight); }

void CDisplayObject::SetMinHeight(int32_t minHeight) { SetMinSize(m_minWidth, minHeight); }

void CDisplayObject::SetMinSize(int32_t minWidth, int32_t minHeight) {
  if (minWidth == m_minWidth && minHeight == m_minHeight) return;
  m_minWidth = minWidth;
  m_minHeight = minHeight;
  RequestLayout();
}

void CDisplayObject::SetMinSizePoint(const SSize& minSize) { SetMinSize(minSize.width, minSize.height); }

void CDisplayObject::SetMaxWidth(int32_t maxWidth) { SetMaxSize(maxWidth, m_maxHeight); }

void CDisplayObject::SetMaxHeight(int32_t maxHeight) { SetMaxSize(m_maxWidth, maxHeight); }

void CDisplayObject::SetMaxSize(int32_t maxWidth, int32_t maxHeight) {
  if (maxWidth == m_maxWidth && maxHeight == m_maxHeight) return;
  m_maxWidth = maxWidth;
  m_maxHeight = maxHeight;
  RequestLayout();
}

void CDisplayObject::SetMaxSizePoint(const SSize& maxSize) { SetMaxSize(maxSize.width, maxSize.height); }

bool CDisplayObject::CanScrollVerticallyBy(int32_t) const { return false; }
bool CDisplayObject::CanScrollHorizontallyBy(int32_t) const { return false; }
bool CDisplayObject::CanScroll(int32_t) const { return false; }
bool CDisplayObject::CanScrollHorizontally(int32_t) const { return false; }

}  // namespace libvint
