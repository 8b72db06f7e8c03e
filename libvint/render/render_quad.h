#pragma once

#include <array>

namespace libvint {

// One corner of a quad as the render support batches it: the position in the
// drawing object's own coordinates, its colour (straight alpha, 0-1) and
// texture coordinates.
struct SRenderVertex {
  float x = 0.0f;
  float y = 0.0f;
  float red = 1.0f;
  float green = 1.0f;
  float blue = 1.0f;
  float alpha = 1.0f;
  float u = 0.0f;
  float v = 0.0f;
};

// A quad's corners in the order top-left, top-right, bottom-left,
// bottom-right, which the shared quad indices 0, 1, 2, 2, 1, 3 draw as two
// triangles.
using TRenderQuad = std::array<SRenderVertex, 4>;

// The quad of the rectangle (left, top) to (right, bottom), white and opaque,
// with texture coordinates 0-1 over it.
inline TRenderQuad TndMakeRenderQuad(float left, float top, float right, float bottom) {
  TRenderQuad quad;
  quad[0] = {left, top, 1, 1, 1, 1, 0, 0};
  quad[1] = {right, top, 1, 1, 1, 1, 1, 0};
  quad[2] = {left, bottom, 1, 1, 1, 1, 0, 1};
  quad[3] = {right, bottom, 1, 1, 1, 1, 1, 1};
  return quad;
}

}  // namespace libvint
