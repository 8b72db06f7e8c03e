#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/spine/clipper.h"

// Any polygon (as small floats, NaN and infinities included) and any
// triangles: no crash, and every cut piece indexes its own vertices.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  const size_t polygonFloats = std::min<size_t>(data[0], (size - 1) / 4) & ~size_t{1};
  std::vector<float> polygon(polygonFloats);
  if (polygonFloats > 0) std::memcpy(polygon.data(), data + 1, polygonFloats * 4);
  size_t at = 1 + polygonFloats * 4;
  std::vector<float> vertices;
  std::vector<float> uvs;
  for (; at + 8 <= size && vertices.size() < 64; at += 8) {
    float pair[2];
    std::memcpy(pair, data + at, 8);
    vertices.insert(vertices.end(), pair, pair + 2);
    uvs.insert(uvs.end(), {pair[1], pair[0]});
  }
  std::vector<uint16_t> triangles;
  for (; at < size; ++at) triangles.push_back(data[at] % 40);
  platform::spine::CClipper clipper;
  clipper.Start(polygon);
  std::vector<float> clipped;
  std::vector<float> clippedUvs;
  std::vector<uint16_t> clippedTriangles;
  clipper.ClipTriangles(vertices, uvs, triangles, clipped, clippedUvs, clippedTriangles);
  if (clipped.size() != clippedUvs.size() || clippedTriangles.size() % 3 != 0) __builtin_trap();
  for (uint16_t index : clippedTriangles) {
    if (index >= clipped.size() / 2) __builtin_trap();
  }
  return 0;
}
