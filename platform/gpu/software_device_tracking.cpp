#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/gpu/internal/recorded_draw.h"
#include "platform/gpu/software_device.h"

namespace platform::gpu {

namespace {

SRect Intersect(const SRect& a, const SRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

SRect Union(const SRect& a, const SRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Vertex bytes from vertex `first` for `count` vertices, as far as the buffer holds them.
std::span<const uint8_t> VertexRange(const uint8_t* vertices, size_t byteSize, uint32_t stride, uint32_t first,
                                     uint64_t count) {
  const uint64_t start = uint64_t{first} * stride;
  if (!vertices || stride == 0 || start >= byteSize) return {};
  return {vertices + start, static_cast<size_t>(std::min<uint64_t>(byteSize - start, count * stride))};
}

// The opaque black the frame is cleared to, in the rectangle only.
void ClearColourIn(CSurface& surface, const SRect& rect) {
  uint8_t* pixels = surface.GetColourData();
  const auto width = static_cast<size_t>(surface.GetWidth());
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    uint8_t* row = pixels + (static_cast<size_t>(y) * width + static_cast<size_t>(rect.left)) * 4;
    for (int32_t x = rect.left; x < rect.right; ++x, row += 4) {
      row[0] = row[1] = row[2] = 0;
      row[3] = 255;
    }
  }
}

// How many corners of a draw's list there are, and the vertex of corner n,
// kUnreadable for one beyond the kept vertices.
constexpr uint32_t kUnreadable = UINT32_MAX;

uint32_t CornerCount(const SRecordedDraw& draw) {
  return draw.kind == EDrawKind::IndexedTriangles ? static_cast<uint32_t>(draw.indices.size()) : draw.count;
}

uint32_t CornerVertex(const SRecordedDraw& draw, uint32_t corner, uint32_t vertexSize) {
  const uint32_t vertex = draw.kind == EDrawKind::IndexedTriangles ? draw.indices[corner] : corner;
  const uint64_t end = uint64_t{vertex} * draw.stride + vertexSize;
  return draw.stride != 0 && end <= draw.vertices.size() ? vertex : kUnreadable;
}

// Corners [first, end) of both draws (of one program) read the same vertex bytes.
bool SameCorners(const SRecordedDraw& a, const SRecordedDraw& b, uint32_t first, uint32_t end, uint32_t vertexSize) {
  for (uint32_t corner = first; corner < end; ++corner) {
    const uint32_t va = CornerVertex(a, corner, vertexSize);
    const uint32_t vb = CornerVertex(b, corner, vertexSize);
    if ((va == kUnreadable) != (vb == kUnreadable)) return false;
    if (va == kUnreadable) continue;
    if (std::memcmp(a.vertices.data() + static_cast<size_t>(va) * a.stride,
                    b.vertices.data() + static_cast<size_t>(vb) * b.stride, vertexSize) != 0) {
      return false;
    }
  }
  return true;
}

// Lets the draws' textures and images go and keeps their lists' storage for
// the next frame's draws: a record no frame compares with must not hold a
// picture that was replaced or released since.
void ReleaseInputs(std::vector<SRecordedDraw>& records) {
  for (SRecordedDraw& draw : records) {
    draw.textures = {};
    draw.images = {};
  }
}

}  // namespace

void CSoftwareDevice::BeginTrackedFrame() {
  m_tracking = true;
  m_frameUnchanged = false;
  m_recordCount = 0;
}

void CSoftwareDevice::RecordDraw(EDrawKind kind, uint32_t first, uint32_t count) {
  if (m_recordCount == m_records.size()) m_records.emplace_back();
  SRecordedDraw& draw = m_records[m_recordCount++];
  draw.kind = kind;
  draw.viewport = m_viewport;
  draw.scissor = m_scissor;
  draw.blend = m_blend;
  draw.depthStencil = m_depthStencil;
  draw.rasterizer = m_rasterizer;
  draw.program = m_program;
  draw.vertexConstants = m_vertexConstants;
  draw.pixelConstants = m_pixelConstants;
  draw.samplers = m_samplers;
  for (uint32_t unit = 0; unit < kTextureUnitCount; ++unit) {
    draw.textures[unit] = m_textures[unit];
    draw.images[unit] = m_textures[unit] ? m_textures[unit]->GetImage() : nullptr;
  }
  draw.stride = m_vertexStride;
  std::span<const uint8_t> vertices;
  if (kind == EDrawKind::IndexedTriangles) {
    const size_t available = m_indices && first < m_indexCount ? std::min<size_t>(count, m_indexCount - first) : 0;
    draw.indices.assign(m_indices + (available ? first : 0), m_indices + (available ? first + available : 0));
    draw.count = static_cast<uint32_t>(available);
    if (available) {
      const auto [lowest, highest] = std::minmax_element(draw.indices.begin(), draw.indices.end());
      const uint16_t base = *lowest;
      vertices = VertexRange(m_vertices, m_vertexBytes, m_vertexStride, base, uint64_t{*highest} - base + 1);
      for (uint16_t& index : draw.indices) index = static_cast<uint16_t>(index - base);
    }
  } else {
    draw.indices.clear();
    draw.count = count;
    vertices = VertexRange(m_vertices, m_vertexBytes, m_vertexStride, first, count);
  }
  draw.vertices.assign(vertices.begin(), vertices.end());
}

void CSoftwareDevice::Replay(const SRecordedDraw& draw) {
  m_viewport = draw.viewport;
  m_scissor = draw.scissor;
  m_blend = draw.blend;
  m_depthStencil = draw.depthStencil;
  m_rasterizer = draw.rasterizer;
  m_program = draw.program;
  m_vertexConstants = draw.vertexConstants;
  m_pixelConstants = draw.pixelConstants;
  m_textures = draw.textures;
  m_samplers = draw.samplers;
  m_replayImages = &draw.images;
  SetVertexBuffer(draw.vertices.empty() ? nullptr : draw.vertices.data(), draw.vertices.size(), draw.stride);
  switch (draw.kind) {
    case EDrawKind::Triangles:
      DrawTriangles(0, draw.count);
      break;
    case EDrawKind::IndexedTriangles:
      SetIndexBuffer(draw.indices.empty() ? nullptr : draw.indices.data(), draw.indices.size());
      DrawIndexedTriangles(draw.count, 0);
      break;
    case EDrawKind::Lines:
      DrawLines(0, draw.count);
      break;
  }
  m_replayImages = nullptr;
}

void CSoftwareDevice::ReplayAll(size_t count) {
  // The caller's bindings stay as they were set.
  const SRect viewport = m_viewport;
  const SRect scissor = m_scissor;
  const SBlendState blend = m_blend;
  const SDepthStencilState depthStencil = m_depthStencil;
  const SRasterizerState rasterizer = m_rasterizer;
  const SCpuProgram* const program = m_program;
  std::vector<uint8_t> vertexConstants = m_vertexConstants;
  std::vector<uint8_t> pixelConstants = m_pixelConstants;
  std::array<std::shared_ptr<CTexture>, kTextureUnitCount> textures = m_textures;
  const std::array<SSamplerState, kTextureUnitCount> samplers = m_samplers;
  const uint8_t* const vertices = m_vertices;
  const size_t vertexBytes = m_vertexBytes;
  const uint32_t stride = m_vertexStride;
  const uint16_t* const indices = m_indices;
  const size_t indexCount = m_indexCount;
  for (size_t i = 0; i < count; ++i) Replay(m_records[i]);
  m_viewport = viewport;
  m_scissor = scissor;
  m_blend = blend;
  m_depthStencil = depthStencil;
  m_rasterizer = rasterizer;
  m_program = program;
  m_vertexConstants = std::move(vertexConstants);
  m_pixelConstants = std::move(pixelConstants);
  m_textures = std::move(textures);
  m_samplers = samplers;
  SetVertexBuffer(vertices, vertexBytes, stride);
  SetIndexBuffer(indices, indexCount);
}

SRect CSoftwareDevice::DrawBounds(const SRecordedDraw& draw, uint32_t firstCorner, uint32_t endCorner) const {
  const SRect target = {0, 0, m_back.GetWidth(), m_back.GetHeight()};
  const SRect viewport = draw.viewport.IsEmpty() ? target : draw.viewport;
  SRect region = Intersect(target, viewport);
  if (draw.rasterizer.scissor) region = Intersect(region, draw.scissor);
  const SCpuProgram* const program = draw.program;
  if (region.IsEmpty() || !program || !program->vertex || !program->pixels || draw.stride < program->vertexSize) {
    return {};
  }
  const size_t recordFloats = 4 + program->varyingCount;
  std::vector<float> record(recordFloats);
  SShaderResources resources;
  resources.vertexConstants = draw.vertexConstants;
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  bool any = false;
  for (uint32_t corner = firstCorner; corner < std::min(endCorner, CornerCount(draw)); ++corner) {
    const uint32_t vertex = CornerVertex(draw, corner, program->vertexSize);
    if (vertex == kUnreadable) continue;
    program->vertex(draw.vertices.data() + static_cast<size_t>(vertex) * draw.stride, draw.stride, 1, resources,
                    record.data());
    // Behind the eye or off the float range: anywhere in the region.
    if (!(record[3] > 0.0f)) return region;
    const double x = record[0] / record[3];
    const double y = record[1] / record[3];
    if (!std::isfinite(x) || !std::isfinite(y)) return region;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    any = true;
  }
  if (!any) return {};
  const double halfWidth = (viewport.right - viewport.left) * 0.5;
  const double halfHeight = (viewport.bottom - viewport.top) * 0.5;
  const auto clampTo = [](double value, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
  };
  // A pixel beyond the corners' box on every side, for a line's last pixel.
  return {clampTo(std::floor(viewport.left + (minX + 1.0) * halfWidth) - 1, region.left, region.right),
          clampTo(std::floor(viewport.top + (1.0 - maxY) * halfHeight) - 1, region.top, region.bottom),
          clampTo(std::ceil(viewport.left + (maxX + 1.0) * halfWidth) + 1, region.left, region.right),
          clampTo(std::ceil(viewport.top + (1.0 - minY) * halfHeight) + 1, region.top, region.bottom)};
}

SRect CSoftwareDevice::ChangedPrimitivesBounds(const SRecordedDraw& current, const SRecordedDraw& last) const {
  // Triangles go to the rasteriser in pairs, lines alone: a group is six
  // corners, or two, at the same place in both lists.
  const uint32_t group = current.kind == EDrawKind::Lines ? 2 : 6;
  const uint32_t vertexSize = current.program ? current.program->vertexSize : 0;
  const uint32_t currentCorners = CornerCount(current);
  const uint32_t lastCorners = CornerCount(last);
  SRect damage;
  for (uint32_t first = 0; first < std::max(currentCorners, lastCorners); first += group) {
    const uint32_t end = first + group;
    const bool both = end <= currentCorners && end <= lastCorners;
    if (both && SameCorners(current, last, first, end, vertexSize)) continue;
    damage = Union(damage, DrawBounds(current, first, end));
    damage = Union(damage, DrawBounds(last, first, end));
  }
  return damage;
}

SRect CSoftwareDevice::Damage() const {
  SRect damage;
  const size_t count = std::max(m_recordCount, m_lastRecordCount);
  for (size_t i = 0; i < count; ++i) {
    const bool current = i < m_recordCount;
    const bool last = i < m_lastRecordCount;
    if (current && last && m_records[i].SameAs(m_lastRecords[i])) continue;
    if (current && last && m_records[i].SameStateAs(m_lastRecords[i])) {
      damage = Union(damage, ChangedPrimitivesBounds(m_records[i], m_lastRecords[i]));
      continue;
    }
    if (current) damage = Union(damage, DrawBounds(m_records[i], 0, UINT32_MAX));
    if (last) damage = Union(damage, DrawBounds(m_lastRecords[i], 0, UINT32_MAX));
  }
  return damage;
}

bool CSoftwareDevice::FinishTrackedFrame() {
  if (!m_tracking) return true;
  m_tracking = false;
  const SRect whole = {0, 0, m_back.GetWidth(), m_back.GetHeight()};
  SRect damage = m_hasLastFrame ? Intersect(Damage(), whole) : whole;
  if (damage.IsEmpty()) damage = {};
  m_trackedDamage = damage;
  if (m_hasLastFrame && damage.IsEmpty()) {
    m_frameUnchanged = true;
    return false;
  }
  m_back.ClearDepth(1.0f);
  m_back.ClearStencil(0);
  if (damage == whole) {
    m_back.ClearColour({0.0f, 0.0f, 0.0f, 1.0f});
  } else {
    ClearColourIn(m_back, damage);
    m_frameClip = damage;
  }
  ReplayAll(m_recordCount);
  m_frameClip = {};
  std::swap(m_records, m_lastRecords);
  m_lastRecordCount = std::exchange(m_recordCount, 0);
  ReleaseInputs(m_records);
  // The front buffer holds it once presented.
  m_hasLastFrame = false;
  m_trackedFramePending = true;
  return true;
}

void CSoftwareDevice::StopTracking() {
  if (!m_tracking) return;
  m_tracking = false;
  m_hasLastFrame = false;
  m_trackedFramePending = false;
  m_back.ClearColour({0.0f, 0.0f, 0.0f, 1.0f});
  m_back.ClearDepth(1.0f);
  m_back.ClearStencil(0);
  ReplayAll(m_recordCount);
  m_recordCount = 0;
  // The next tracked frame is drawn whole: nothing is compared with these.
  ReleaseInputs(m_records);
  ReleaseInputs(m_lastRecords);
  m_trackedDamage = {0, 0, m_back.GetWidth(), m_back.GetHeight()};
}

}  // namespace platform::gpu
