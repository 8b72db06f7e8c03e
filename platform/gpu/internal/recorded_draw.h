#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/pipeline_state.h"
#include "platform/gpu/rect.h"
#include "platform/gpu/texture.h"

namespace platform::gpu {

struct SCpuProgram;

enum class EDrawKind : uint8_t { Triangles, IndexedTriangles, Lines };

// One draw of a tracked frame with every input it reads, kept by
// CSoftwareDevice: its vertices (and indices) copied from the first one it
// uses, so that the same draw from another place in a buffer is the same
// record, and the images its textures had when it was made, which never
// change once made. Two records that are the same draw the same pixels over
// the same pixels.
struct SRecordedDraw {
  EDrawKind kind = EDrawKind::Triangles;
  // Vertices from the first copied one (Triangles, Lines).
  uint32_t count = 0;
  SRect viewport;
  SRect scissor;
  SBlendState blend;
  SDepthStencilState depthStencil;
  SRasterizerState rasterizer;
  const SCpuProgram* program = nullptr;
  std::vector<uint8_t> vertexConstants;
  std::vector<uint8_t> pixelConstants;
  std::array<std::shared_ptr<CTexture>, kTextureUnitCount> textures;
  std::array<std::shared_ptr<const STextureImage>, kTextureUnitCount> images;
  std::array<SSamplerState, kTextureUnitCount> samplers;
  std::vector<uint8_t> vertices;
  uint32_t stride = 0;
  // IndexedTriangles: indices into `vertices`.
  std::vector<uint16_t> indices;

  // Everything but the vertices and indices is equal; the textures by their images.
  bool SameStateAs(const SRecordedDraw& other) const {
    return kind == other.kind && viewport == other.viewport && (!rasterizer.scissor || scissor == other.scissor) &&
           blend == other.blend && depthStencil == other.depthStencil && rasterizer == other.rasterizer &&
           program == other.program && stride == other.stride && images == other.images && samplers == other.samplers &&
           vertexConstants == other.vertexConstants && pixelConstants == other.pixelConstants;
  }
  // Everything the draw reads is equal.
  bool SameAs(const SRecordedDraw& other) const {
    return count == other.count && SameStateAs(other) && vertices == other.vertices && indices == other.indices;
  }
};

}  // namespace platform::gpu
