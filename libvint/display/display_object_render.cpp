#include <algorithm>
#include <cmath>

#include "foundation/numeric_cast.h"
#include "libvint/display/display_object.h"
#include "libvint/render/fragment_filter.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"

namespace libvint {

namespace {

using platform::gpu::SFloat4;
using platform::gpu::SMatrix4;

float ColorByte(uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; }

// The stage-space rectangle that holds the local rectangle carried by the matrix.
platform::gpu::SRect ToStageRect(const SRectF& local, const SMatrix4& modelView) {
  const float xs[4] = {local.left, local.right, local.left, local.right};
  const float ys[4] = {local.top, local.top, local.bottom, local.bottom};
  float left = INFINITY;
  float top = INFINITY;
  float right = -INFINITY;
  float bottom = -INFINITY;
  for (int corner = 0; corner < 4; ++corner) {
    const SFloat4 placed = platform::gpu::MulColumn(modelView, SFloat4{xs[corner], ys[corner], 0.0f, 1.0f});
    const float w = placed.w != 0.0f ? placed.w : 1.0f;
    left = std::min(left, placed.x / w);
    right = std::max(right, placed.x / w);
    top = std::min(top, placed.y / w);
    bottom = std::max(bottom, placed.y / w);
  }
  // Edges a hair off a whole pixel (rounding of the matrices) stay on it.
  constexpr float kSnap = 1.0f / 1024.0f;
  return {TndClampToInteger<int32_t>(std::floor(left + kSnap)), TndClampToInteger<int32_t>(std::floor(top + kSnap)),
          TndClampToInteger<int32_t>(std::ceil(right - kSnap)), TndClampToInteger<int32_t>(std::ceil(bottom - kSnap))};
}

}  // namespace

void CDisplayObject::Render(CRenderSupport* renderSupport, float parentAlpha) {
  const float alpha = parentAlpha * m_alpha;
  if (!renderSupport) {
    // Nothing to draw on: the walk still visits the tree.
    SortChildrenIfDirty();
    RenderContent(nullptr, alpha);
    return;
  }
  const int32_t clip = ApplyClip(renderSupport, false);
  if (clip < 0) return;
  const bool masked = m_maskTexture && renderSupport->BeginMask(*this);
  SortChildrenIfDirty();
  IVideoDriver* const driver = renderSupport->GetVideoDriver();
  const bool depthBefore = driver && driver->IsDepthTestEnabled();
  const bool depthChange = driver && m_depthTest && !depthBefore;
  if (depthChange) {
    renderSupport->FlushBatch();
    driver->SetDepthTest(true);
  }
  if (m_filter) {
    m_filter->Render(*renderSupport, static_cast<float>(m_width), static_cast<float>(m_height), alpha,
                     [this](CRenderSupport& support) { RenderContent(&support, 1.0f); });
  } else {
    RenderContent(renderSupport, alpha);
  }
  if (depthChange) {
    renderSupport->FlushBatch();
    driver->SetDepthTest(false);
  }
  if (masked) renderSupport->EndMask();
  if (clip > 0) renderSupport->PopClipRect();
}

void CDisplayObject::RenderContent(CRenderSupport* renderSupport, float alpha) {
  const bool stencil = renderSupport && m_stencilRef > 0 && m_stencilRef <= 255;
  const auto reference = static_cast<uint8_t>(stencil ? m_stencilRef : 0);
  if (stencil) renderSupport->PushStencilReference(reference, true);
  RenderSelf(renderSupport, alpha);
  if (stencil) {
    renderSupport->PopStencilReference();
    renderSupport->PushStencilReference(reference, false);
  }
  // By index with a strong reference: drawing may not change the list, but
  // a child must outlive its own drawing.
  for (size_t index = 0; index < m_children.size(); ++index) {
    const std::shared_ptr<CDisplayObject> child = m_children[index];
    RenderChild(child.get(), renderSupport, alpha);
  }
  RenderAfterChildren(renderSupport, alpha);
  if (stencil) renderSupport->PopStencilReference();
}

void CDisplayObject::RenderChild(CDisplayObject* child, CRenderSupport* renderSupport, float alpha) {
  if (!child || !child->IsRenderable()) return;
  if (!renderSupport) {
    child->Render(nullptr, alpha);
    return;
  }
  renderSupport->PushMatrix();
  renderSupport->PrependMatrix(child->GetLocalMatrix());
  child->Render(renderSupport, alpha);
  renderSupport->PopMatrix();
}

bool CDisplayObject::GetOwnClip(bool force, SRectF& clip) const {
  const SRectF& insets = m_clipRectArea;
  const bool inset = insets.left != 0.0f || insets.top != 0.0f || insets.right != 0.0f || insets.bottom != 0.0f;
  const bool area = force || m_clipToOwnArea || inset;
  if (!area && !m_hasClipRect) return false;
  const auto width = static_cast<float>(m_width);
  const auto height = static_cast<float>(m_height);
  if (area) {
    clip = {width * insets.left, height * insets.top, width - width * insets.right, height - height * insets.bottom};
  }
  if (m_hasClipRect) {
    const SRectF own{static_cast<float>(m_clipRect.left), static_cast<float>(m_clipRect.top),
                     static_cast<float>(m_clipRect.right), static_cast<float>(m_clipRect.bottom)};
    clip = area ? SRectF{std::max(clip.left, own.left), std::max(clip.top, own.top), std::min(clip.right, own.right),
                         std::min(clip.bottom, own.bottom)}
                : own;
  }
  return true;
}

int32_t CDisplayObject::ApplyClip(CRenderSupport* renderSupport, bool force) {
  SRectF local;
  if (!renderSupport || !GetOwnClip(force, local)) return 0;
  if (local.right <= local.left || local.bottom <= local.top) return -1;
  if (renderSupport->PushClipRect(ToStageRect(local, renderSupport->GetModelViewMatrix()))) {
    return 1;
  }
  renderSupport->PopClipRect();
  return -1;
}

void CDisplayObject::SetStencilRef(int32_t stencilRef) {
  if (stencilRef == m_stencilRef) return;
  m_stencilRef = stencilRef;
  Invalidate(true);
}

void CDisplayObject::SetGPUProgramName(const TTndString<char>& name) {
  m_programName = name;
  Invalidate(true);
}

void CDisplayObject::SetBlendFunc(const SBlendFunc& blendFunc) {
  m_blendFunc = blendFunc;
  Invalidate(true);
}

void CDisplayObject::SetFilter(const std::shared_ptr<CFragmentFilter>& filter) {
  m_filter = filter;
  Invalidate(true);
}

void CDisplayObject::SetMaskTexture(const std::shared_ptr<ITexture>& texture) {
  m_maskTexture = texture;
  Invalidate(true);
}

void CDisplayObject::SetVertexColorBytes(int32_t corner, uint32_t argb) {
  if (corner < 0 || corner > 3) return;
  m_vertexColors[corner] = argb;
  Invalidate(true);
}

uint32_t CDisplayObject::GetVertexColor(int32_t corner) const {
  return corner >= 0 && corner <= 3 ? m_vertexColors[corner] : 0;
}

void CDisplayObject::GetBatchQuad(TRenderQuad& quad) const {
  quad = TndMakeRenderQuad(0.0f, 0.0f, static_cast<float>(m_width), static_cast<float>(m_height));
  for (size_t corner = 0; corner < 4; ++corner) {
    const uint32_t argb = m_vertexColors[corner];
    quad[corner].alpha = ColorByte(argb, 24);
    quad[corner].red = ColorByte(argb, 16);
    quad[corner].green = ColorByte(argb, 8);
    quad[corner].blue = ColorByte(argb, 0);
  }
}

void CDisplayObject::UpdateVertices() {
  TRenderQuad quad;
  CDisplayObject::GetBatchQuad(quad);
  m_vertexData.Resize(4);
  StoreQuad(quad, 0, m_vertexData);
}

bool CDisplayObject::ResetTexCoords(CVertexData2D& vertices) {
  if (vertices.GetNumVertices() < 4) return false;
  vertices.SetTexCoords(kVertexBottomLeft, 0.0f, 1.0f);
  vertices.SetTexCoords(kVertexBottomRight, 1.0f, 1.0f);
  vertices.SetTexCoords(kVertexTopLeft, 0.0f, 0.0f);
  vertices.SetTexCoords(kVertexTopRight, 1.0f, 0.0f);
  return true;
}

void CDisplayObject::AddVerticesEx(CVertexData2D& target, const platform::gpu::SMatrix4& modelView,
                                   const platform::gpu::SMatrix4& projection) {
  // The quad the render support batches is the one source of the vertices.
  TRenderQuad quad;
  GetBatchQuad(quad);
  m_vertexData.Resize(4);
  StoreQuad(quad, 0, m_vertexData);
  m_vertexData.CopyTransformedTo(target, projection * modelView);
}

void CDisplayObject::StoreQuad(const TRenderQuad& quad, int32_t index, CVertexData2D& vertices) {
  // Render-quad corners: top-left, top-right, bottom-left, bottom-right.
  constexpr size_t kFrom[4] = {2, 3, 0, 1};
  const int32_t first = index * 4;
  for (int32_t corner = 0; corner < 4; ++corner) {
    vertices.SetVertex(first + corner, quad[kFrom[corner]]);
  }
}

}  // namespace libvint
