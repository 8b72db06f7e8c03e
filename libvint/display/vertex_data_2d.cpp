#include "libvint/display/vertex_data_2d.h"

namespace libvint {

namespace {

float ColorByte(uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; }

}  // namespace

void CVertexData2D::Resize(int32_t count) { m_vertices.resize(count > 0 ? static_cast<size_t>(count) : 0); }

SRenderVertex CVertexData2D::GetVertex(int32_t index) const {
  return IsIndex(index) ? m_vertices[static_cast<size_t>(index)] : SRenderVertex{};
}

void CVertexData2D::SetPosition(int32_t index, float x, float y) {
  if (!IsIndex(index)) return;
  SRenderVertex& vertex = m_vertices[static_cast<size_t>(index)];
  vertex.x = x;
  vertex.y = y;
}

void CVertexData2D::SetTexCoords(int32_t index, float u, float v) {
  if (!IsIndex(index)) return;
  SRenderVertex& vertex = m_vertices[static_cast<size_t>(index)];
  vertex.u = u;
  vertex.v = v;
}

void CVertexData2D::SetVertex(int32_t index, const SRenderVertex& vertex) {
  if (IsIndex(index)) m_vertices[static_cast<size_t>(index)] = vertex;
}

void CVertexData2D::SetVertexColor(int32_t index, uint32_t argb) {
  if (!IsIndex(index)) return;
  SRenderVertex& vertex = m_vertices[static_cast<size_t>(index)];
  vertex.alpha = ColorByte(argb, 24);
  vertex.red = ColorByte(argb, 16);
  vertex.green = ColorByte(argb, 8);
  vertex.blue = ColorByte(argb, 0);
}

void CVertexData2D::SetColor(uint32_t argb) {
  for (int32_t index = 0; index < GetNumVertices(); ++index) SetVertexColor(index, argb);
}

void CVertexData2D::SetQuad(int32_t quad, float left, float top, float right, float bottom, float u0, float v0,
                            float u1, float v1) {
  const int32_t first = quad * 4;
  if (quad < 0 || !IsIndex(first + 3)) return;
  SetPosition(first, left, top);
  SetPosition(first + 1, right, top);
  SetPosition(first + 2, left, bottom);
  SetPosition(first + 3, right, bottom);
  SetTexCoords(first, u0, v0);
  SetTexCoords(first + 1, u1, v0);
  SetTexCoords(first + 2, u0, v1);
  SetTexCoords(first + 3, u1, v1);
}

bool CVertexData2D::GetQuad(int32_t quad, TRenderQuad& out) const {
  const int32_t first = quad * 4;
  if (quad < 0 || !IsIndex(first + 3)) return false;
  for (size_t corner = 0; corner < 4; ++corner) {
    out[corner] = m_vertices[static_cast<size_t>(first) + corner];
  }
  return true;
}

void CVertexData2D::CopyTransformedTo(CVertexData2D& target, const platform::gpu::SMatrix4& matrix) const {
  target.m_vertices = m_vertices;
  for (SRenderVertex& vertex : target.m_vertices) {
    const platform::gpu::SFloat4 placed =
        platform::gpu::MulColumn(matrix, platform::gpu::SFloat4{vertex.x, vertex.y, 0.0f, 1.0f});
    const float w = placed.w != 0.0f ? placed.w : 1.0f;
    vertex.x = placed.x / w;
    vertex.y = placed.y / w;
  }
}

}  // namespace libvint
