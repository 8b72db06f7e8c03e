#pragma once

#include <cstdint>
#include <vector>

#include "libvint/render/render_quad.h"
#include "platform/gpu/matrix.h"

namespace libvint {

// Vertices of 2D quads, four per quad in the render support's corner order
// (top-left, top-right, bottom-left, bottom-right), each with a position,
// a straight-alpha colour and texture coordinates. New vertices are white,
// opaque and at the origin.
//   CVertexData2D data(4);
//   data.SetColor(0xFF00FF00);
//   TRenderQuad quad; data.GetQuad(0, quad);
class CVertexData2D {
 public:
  explicit CVertexData2D(int32_t count = 0) { Resize(count); }

  // Keeps the first vertices; a negative count empties.
  void Resize(int32_t count);
  int32_t GetNumVertices() const { return static_cast<int32_t>(m_vertices.size()); }
  int32_t GetNumQuads() const { return GetNumVertices() / 4; }

  // The setters ignore an index out of range; Get answers a default vertex.
  SRenderVertex GetVertex(int32_t index) const;
  void SetVertex(int32_t index, const SRenderVertex& vertex);
  void SetPosition(int32_t index, float x, float y);
  void SetTexCoords(int32_t index, float u, float v);
  // One packed ARGB colour (alpha byte included) into one or every vertex.
  void SetVertexColor(int32_t index, uint32_t argb);
  void SetColor(uint32_t argb);
  // The axis-aligned quad (left, top) to (right, bottom) with texture
  // coordinates (u0, v0) to (u1, v1), written at quad index `quad`.
  void SetQuad(int32_t quad, float left, float top, float right, float bottom, float u0 = 0.0f, float v0 = 0.0f,
               float u1 = 1.0f, float v1 = 1.0f);

  // False when the quad index is out of range.
  bool GetQuad(int32_t quad, TRenderQuad& out) const;
  // Writes every vertex, its position carried by the matrix (w divided
  // out), into target, which takes this data's size.
  void CopyTransformedTo(CVertexData2D& target, const platform::gpu::SMatrix4& matrix) const;

 private:
  bool IsIndex(int32_t index) const { return index >= 0 && index < GetNumVertices(); }

  std::vector<SRenderVertex> m_vertices;
};

}  // namespace libvint
