#include "libvint/widgets/progress_bar.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "foundation/numeric_cast.h"
#include "foundation/variant.h"
#include "libvint/display/create.h"
#include "libvint/display/layout_base.h"
#include "libvint/display/query_kind.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"

namespace libvint {

namespace {

// Corner indices of a quad in CVertexData2D's order.
constexpr int32_t kTopLeft = 0;
constexpr int32_t kTopRight = 1;
constexpr int32_t kBottomLeft = 2;
constexpr int32_t kBottomRight = 3;

float Lerp(float from, float to, float fraction) { return from + (to - from) * fraction; }

// Moves vertex `moved` of the quad at `base` towards `fixed` so that it
// keeps `fraction` of their distance.
void PullVertex(CVertexData2D& vertices, int32_t base, int32_t fixed, int32_t moved, float fraction, bool cropTexture) {
  const SRenderVertex anchor = vertices.GetVertex(base + fixed);
  const SRenderVertex edge = vertices.GetVertex(base + moved);
  vertices.SetPosition(base + moved, Lerp(anchor.x, edge.x, fraction), Lerp(anchor.y, edge.y, fraction));
  if (!cropTexture) return;
  vertices.SetTexCoords(base + moved, Lerp(anchor.u, edge.u, fraction), Lerp(anchor.v, edge.v, fraction));
}

}  // namespace

std::shared_ptr<CProgressBar> CProgressBar::Create() { return TndCreate<CProgressBar>(); }

std::shared_ptr<CDisplayObject> CProgressBar::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CProgressBar>(&record);
}

CProgressBar::~CProgressBar() = default;

void CProgressBar::LoadDefinition(const CTndVariant& record) {
  CImage::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "orientation")) {
    SetOrientation(value->ToString() == "vertical" ? kVertical : kHorizontal);
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "direction")) {
    const TTndString<char> direction = value->ToString();
    SetReversed(direction == "from_right" || direction == "from_bottom");
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "resize_texture")) SetResizeTexture(value->ToBool());
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "ratio")) SetRatio(value->ToFloat());
}

bool CProgressBar::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  if (name != "ratio") return CImage::GetProperty(name, value);
  value.SetFloat(m_ratio);
  return true;
}

bool CProgressBar::SetProperty(const TTndString<char>& name, const CTndVariant& value) {
  if (name != "ratio") return CImage::SetProperty(name, value);
  return SetRatio(value.ToFloat());
}

void* CProgressBar::QueryKind(int32_t kind) {
  if (kind == kQueryKindProgressBar) return static_cast<IProgressBar*>(this);
  return CImage::QueryKind(kind);
}

void CProgressBar::OnLayout(bool, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  m_box = {left, top, right, bottom};
  m_laidOut = true;
  for (int32_t index = 0; index < GetNumChildren(); ++index) {
    CLayoutBase::LayoutChildByGravity(*GetChildObjectAt(index), 0, 0, right - left, bottom - top, false);
  }
  const int32_t scaleWidth = m_scaleArea.right - m_scaleArea.left;
  const int32_t scaleHeight = m_scaleArea.bottom - m_scaleArea.top;
  if (m_orientation == kHorizontal && scaleWidth > 0) {
    const int32_t full = GetMeasuredWidth();
    const auto shown = TndClampToInteger<int32_t>(static_cast<float>(full) * m_ratio);
    SetX(IsReversed() ? left + full - shown : left);
    SetWidth(shown);
  } else if (m_orientation == kVertical && scaleHeight > 0) {
    const int32_t full = GetMeasuredHeight();
    const auto shown = TndClampToInteger<int32_t>(static_cast<float>(full) * m_ratio);
    SetY(IsReversed() ? top + full - shown : top);
    SetHeight(shown);
  }
  Invalidate(true);
}

bool CProgressBar::SetRatio(float ratio) {
  // NaN compares false both ways and would stick; it reads as empty.
  const float clamped = ratio >= 0.0f ? std::min(ratio, 1.0f) : 0.0f;
  if (clamped == m_ratio) return true;
  m_ratio = clamped;
  if (!m_laidOut) m_box = {GetX(), GetY(), GetX() + GetWidth(), GetY() + GetHeight()};
  Reapply();
  return true;
}

void CProgressBar::SetScaleArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CImage::SetScaleArea(left, top, right, bottom);
  // The image ignores an area it cannot stretch; so does the bar.
  if (!IsUsableScaleArea(left, top, right, bottom)) return;
  m_scaleArea = {left, top, right, bottom};
}

void CProgressBar::SetOrientation(int32_t orientation) {
  m_orientation = orientation == kVertical ? kVertical : kHorizontal;
  Invalidate(true);
}

void CProgressBar::SetReversed(bool reversed) {
  m_reversed = reversed ? 1 : 0;
  Invalidate(true);
}

void CProgressBar::SetResizeTexture(bool resize) {
  m_resizeTexture = resize;
  Invalidate(true);
}

const CVertexData2D& CProgressBar::GetBarVertices() {
  m_barVertices = GetPictureVertices();
  if (!IsNinePatch()) CutQuad(m_barVertices);
  return m_barVertices;
}

void CProgressBar::RenderSelf(CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport) return;
  const std::shared_ptr<ITexture> texture = GetTexture();
  if (!texture || !texture->IsValid()) return;
  const CVertexData2D& vertices = GetBarVertices();
  const TTndString<char> grey{"BWImageShader"};
  const TTndString<char>& program = GetBWState() ? grey : GetGPUProgramName();
  TRenderQuad quad;
  for (int32_t index = 0; index < vertices.GetNumQuads(); ++index) {
    vertices.GetQuad(index, quad);
    renderSupport->BatchTexturedQuad(quad, program, texture.get(), GetBlendFunc(), alpha);
  }
}

bool CProgressBar::IsNinePatch() const {
  return m_scaleArea.right > m_scaleArea.left || m_scaleArea.bottom > m_scaleArea.top;
}

void CProgressBar::CutQuad(CVertexData2D& vertices) const {
  // Only the plain picture is one quad; anything else is left whole.
  if (vertices.GetNumQuads() != 1) return;
  const bool crop = !m_resizeTexture;
  if (m_orientation == kVertical) {
    if (IsReversed()) {
      PullVertex(vertices, 0, kBottomLeft, kTopLeft, m_ratio, crop);
      PullVertex(vertices, 0, kBottomRight, kTopRight, m_ratio, crop);
    } else {
      PullVertex(vertices, 0, kTopLeft, kBottomLeft, m_ratio, crop);
      PullVertex(vertices, 0, kTopRight, kBottomRight, m_ratio, crop);
    }
    return;
  }
  if (IsReversed()) {
    PullVertex(vertices, 0, kBottomRight, kBottomLeft, m_ratio, crop);
    PullVertex(vertices, 0, kTopRight, kTopLeft, m_ratio, crop);
  } else {
    PullVertex(vertices, 0, kBottomLeft, kBottomRight, m_ratio, crop);
    PullVertex(vertices, 0, kTopLeft, kTopRight, m_ratio, crop);
  }
}

}  // namespace libvint
