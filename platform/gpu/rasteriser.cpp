#include "platform/gpu/internal/rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/gpu/float_conversion.h"

namespace platform::gpu {

namespace {

constexpr int64_t kSubPixels = 256;
// Projected positions stay within this many pixels of the viewport, so that
// 8-bit sub-pixel edges fit their products in 64 bits with room to spare.
constexpr double kGuardPixels = 32768.0;
// Viewport corners are kept within this range for the same reason.
constexpr int32_t kViewportLimit = 65536;
// Texel walks beyond this (in texels) leave the fast paths.
constexpr double kTexelLimit = 1048576.0;

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Nearest integer, halves up, for values known to be far inside the int64
// range (std::llround is a library call, and this runs per vertex and span).
int64_t RoundToInt64(double value) { return static_cast<int64_t>(std::floor(value + 0.5)); }

// The same vertex record, by address or content; positions first, as most differ there.
bool SameVertex(const float* a, const float* b, size_t bytes) {
  if (a == b) return true;
  return a[0] == b[0] && a[1] == b[1] && a[3] == b[3] && std::memcmp(a, b, bytes) == 0;
}

bool IsFinitePosition(const float* record) {
  return std::isfinite(record[0]) && std::isfinite(record[1]) && std::isfinite(record[2]) && std::isfinite(record[3]);
}

constexpr uint32_t kColourBlock = 8;

// ToUnorm8 of kColourBlock colours' components, a loop the vectoriser takes whole.
void ComponentBlockToRgba8(const float* components, uint8_t* rgba) {
  for (uint32_t k = 0; k < kColourBlock * 4; ++k) rgba[k] = ToUnorm8(components[k]);
}

// The colours as R, G, B, A bytes.
void ColoursToRgba8(const SFloat4* colours, uint32_t count, uint8_t* rgba) {
  uint32_t i = 0;
  for (; i + kColourBlock <= count; i += kColourBlock) {
    float components[kColourBlock * 4];
    std::memcpy(components, colours + i, sizeof(components));
    ComponentBlockToRgba8(components, rgba + i * 4);
  }
  for (; i < count; ++i) {
    const SFloat4& colour = colours[i];
    uint8_t* out = rgba + i * 4;
    out[0] = ToUnorm8(colour.x);
    out[1] = ToUnorm8(colour.y);
    out[2] = ToUnorm8(colour.z);
    out[3] = ToUnorm8(colour.w);
  }
}

float Clamp01(float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }

}  // namespace

bool CRasteriser::Begin(const SRasterState& state) {
  m_state = state;
  if (!state.target || !state.program || !state.resources || !state.samplers) return false;
  if (state.region.IsEmpty() || state.viewport.IsEmpty()) return false;
  const auto limit = [](int32_t v) { return std::clamp(v, -kViewportLimit, kViewportLimit); };
  m_state.viewport = {limit(state.viewport.left), limit(state.viewport.top), limit(state.viewport.right),
                      limit(state.viewport.bottom)};
  if (m_state.viewport.IsEmpty()) return false;
  m_stride = 4 + std::min(state.program->varyingCount, kMaxVaryingFloats);
  const double halfWidth = (m_state.viewport.right - m_state.viewport.left) * 0.5;
  const double halfHeight = (m_state.viewport.bottom - m_state.viewport.top) * 0.5;
  m_clipper.Configure(m_stride, static_cast<float>(std::max(1.0, kGuardPixels / halfWidth)),
                      static_cast<float>(std::max(1.0, kGuardPixels / halfHeight)));
  const SDepthStencilState& ds = state.depthStencil;
  m_needsDepth = ds.depthTest || ds.depthWrite;
  m_needsLive =
      ds.depthTest || ds.stencil == EStencilMode::TestEqual || ds.stencil == EStencilMode::TestEqualWriteReference;
  m_onlyColour =
      !m_needsDepth && ds.stencil == EStencilMode::Off && state.program->writesColour && state.blend.writeMask != 0;
  m_blend = CBlendSpan(state.blend);
  m_colour = state.target->GetColourData();
  return true;
}

SFastShading CRasteriser::FastShadingOf(const float* a, const float* b, const float* c) const {
  if (!m_state.program->fastShading) return {};
  const float* const vertices[3] = {a, b, c};
  return m_state.program->fastShading(vertices, *m_state.resources);
}

bool CRasteriser::RowSpan(const float* const* vertices, int count, double* top, double* bottom) const {
  const SRect& vp = m_state.viewport;
  *top = HUGE_VAL;
  *bottom = -HUGE_VAL;
  for (int i = 0; i < count; ++i) {
    const float* record = vertices[i];
    if (!(record[3] > 0.0f)) return false;
    const double inverseW = record[3] == 1.0f ? 1.0 : 1.0 / record[3];
    const double y = vp.top + (1.0 - record[1] * inverseW) * 0.5 * (vp.bottom - vp.top);
    if (!std::isfinite(y)) return false;
    *top = std::min(*top, y);
    *bottom = std::max(*bottom, y);
  }
  return true;
}

bool CRasteriser::OutsideBand(const float* const* vertices, int count) const {
  if (m_state.bandTop == INT32_MIN && m_state.bandBottom == INT32_MAX) return false;
  double top = 0.0;
  double bottom = 0.0;
  return RowSpan(vertices, count, &top, &bottom) && SpanOutsideRows(top, bottom, m_state.bandTop, m_state.bandBottom);
}

void CRasteriser::DrawTriangle(const float* a, const float* b, const float* c) {
  const float* const vertices[3] = {a, b, c};
  if (OutsideBand(vertices, 3)) return;
  if (!IsFinitePosition(a) || !IsFinitePosition(b) || !IsFinitePosition(c)) return;
  const SFastShading fast = FastShadingOf(a, b, c);
  if (m_clipper.IsInside(a) && m_clipper.IsInside(b) && m_clipper.IsInside(c)) {
    RasteriseTriangle(a, b, c, fast);
    return;
  }
  const int corners = m_clipper.ClipTriangle(a, b, c);
  for (int i = 1; i + 1 < corners; ++i) {
    RasteriseTriangle(m_clipper.Vertex(0), m_clipper.Vertex(i), m_clipper.Vertex(i + 1), fast);
  }
}

void CRasteriser::DrawTrianglePair(const float* const first[3], const float* const second[3]) {
  const float* const corners[6] = {first[0], first[1], first[2], second[0], second[1], second[2]};
  if (!m_state.pairsInBand && OutsideBand(corners, 6)) return;
  if (DrawRectangle(first, second)) return;
  DrawTriangle(first[0], first[1], first[2]);
  DrawTriangle(second[0], second[1], second[2]);
}

bool CRasteriser::Project(const float* record, SScreenVertex* out) const {
  const SRect& vp = m_state.viewport;
  // 2D batches come with w = 1: no division for them.
  const double inverseW = record[3] == 1.0f ? 1.0 : 1.0 / record[3];
  const double x = vp.left + (record[0] * inverseW + 1.0) * 0.5 * (vp.right - vp.left);
  const double y = vp.top + (1.0 - record[1] * inverseW) * 0.5 * (vp.bottom - vp.top);
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  out->x = RoundToInt64(x * kSubPixels);
  out->y = RoundToInt64(y * kSubPixels);
  out->z = static_cast<float>(record[2] * inverseW);
  out->inverseW = static_cast<float>(inverseW);
  out->record = record;
  return true;
}

bool CRasteriser::Faces(int64_t area) const {
  // Positive area runs clockwise on the target (y down).
  const bool clockwise = area > 0;
  const bool front = m_state.rasterizer.frontCounterClockwise ? !clockwise : clockwise;
  if (m_state.rasterizer.cull == ECullMode::Front && front) return false;
  return !(m_state.rasterizer.cull == ECullMode::Back && !front);
}

CRasteriser::SPlane CRasteriser::MakePlane(const SScreenVertex v[3], float f0, float f1, float f2) const {
  const double x0 = static_cast<double>(v[0].x) / kSubPixels;
  const double y0 = static_cast<double>(v[0].y) / kSubPixels;
  const double x1 = static_cast<double>(v[1].x) / kSubPixels - x0;
  const double y1 = static_cast<double>(v[1].y) / kSubPixels - y0;
  const double x2 = static_cast<double>(v[2].x) / kSubPixels - x0;
  const double y2 = static_cast<double>(v[2].y) / kSubPixels - y0;
  const double det = x1 * y2 - x2 * y1;
  const double d1 = static_cast<double>(f1) - f0;
  const double d2 = static_cast<double>(f2) - f0;
  SPlane plane;
  plane.dx = (d1 * y2 - d2 * y1) / det;
  plane.dy = (d2 * x1 - d1 * x2) / det;
  plane.c = f0 - plane.dx * x0 - plane.dy * y0;
  return plane;
}

void CRasteriser::Prepare(const SScreenVertex v[3], const SFastShading& fast, const SRect& bounds) {
  m_perspective = !(v[0].inverseW == v[1].inverseW && v[1].inverseW == v[2].inverseW);
  m_clipW = v[0].record[3];
  if (m_needsDepth) m_depthPlane = MakePlane(v, v[0].z, v[1].z, v[2].z);
  ChooseSource(v, fast, bounds);
  if (m_source == ESource::Program && m_onlyColour && !m_perspective && m_state.program->rowPixels) {
    m_source = ESource::RowProgram;
  }
  if (m_source != ESource::Program && m_source != ESource::RowProgram) return;
  if (m_perspective) m_inverseWPlane = MakePlane(v, v[0].inverseW, v[1].inverseW, v[2].inverseW);
  for (uint32_t k = 0; k + 4 < m_stride; ++k) {
    float f[3];
    for (int i = 0; i < 3; ++i) f[i] = v[i].record[4 + k] * (m_perspective ? v[i].inverseW : 1.0f);
    m_varyingPlanes[k] = MakePlane(v, f[0], f[1], f[2]);
  }
}

void CRasteriser::RasteriseTriangle(const float* a, const float* b, const float* c, const SFastShading& fast) {
  SScreenVertex v[3];
  if (!Project(a, &v[0]) || !Project(b, &v[1]) || !Project(c, &v[2])) return;
  const int64_t area = Area(v);
  if (area == 0 || !Faces(area)) return;
  if (area < 0) std::swap(v[1], v[2]);

  // Rows and columns whose pixel centres the bounding box holds, cut to the region.
  const SRect& region = m_state.region;
  const auto centreAtOrAbove = [](int64_t fixed) { return CeilDiv(fixed - 128, kSubPixels); };
  const auto centreAtOrBelow = [](int64_t fixed) { return FloorDiv(fixed - 128, kSubPixels); };
  const int32_t left =
      static_cast<int32_t>(std::max<int64_t>(region.left, centreAtOrAbove(std::min({v[0].x, v[1].x, v[2].x}))));
  const int32_t right =
      static_cast<int32_t>(std::min<int64_t>(region.right - 1, centreAtOrBelow(std::max({v[0].x, v[1].x, v[2].x}))));
  const int32_t top =
      static_cast<int32_t>(std::max<int64_t>(region.top, centreAtOrAbove(std::min({v[0].y, v[1].y, v[2].y}))));
  const int32_t bottom =
      static_cast<int32_t>(std::min<int64_t>(region.bottom - 1, centreAtOrBelow(std::max({v[0].y, v[1].y, v[2].y}))));
  if (left > right || top > bottom) return;
  const int32_t firstRow = std::max(top, m_state.bandTop);
  const int32_t lastRow = std::min(bottom, m_state.bandBottom - 1);
  if (firstRow > lastRow) return;
  Prepare(v, fast, {left, top, right + 1, bottom + 1});

  SEdgeWalk edges[3];
  for (int i = 0; i < 3; ++i) edges[i] = StartEdge(v[i], v[(i + 1) % 3], firstRow);
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    int64_t first = left;
    int64_t last = right;
    bool inside = true;
    for (SEdgeWalk& edge : edges) {
      if (edge.kind == SEdgeWalk::EKind::Left) {
        first = std::max(first, edge.quotient + (edge.remainder > 0 ? 1 : 0));
      } else if (edge.kind == SEdgeWalk::EKind::Right) {
        last = std::min(last, edge.quotient);
      } else {
        inside = inside && edge.value >= 0;
      }
      StepEdge(&edge);
    }
    if (inside && first <= last) DrawSpan(y, static_cast<int32_t>(first), static_cast<int32_t>(last));
  }
}

CRasteriser::SEdgeWalk CRasteriser::StartEdge(const SScreenVertex& from, const SScreenVertex& to, int32_t firstRow) {
  const int64_t dx = to.x - from.x;
  const int64_t dy = to.y - from.y;
  // Left edges run up and top edges run right; pixel centres on them are inside.
  const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
  // A pixel centre (cx, cy) is inside when dx·(cy - y0) - dy·(cx - x0) + bias
  // >= 0; with cx = 256·x + 128 that is k - 256·dy·x >= 0 on a row.
  const int64_t centreY = static_cast<int64_t>(firstRow) * kSubPixels + 128;
  const int64_t k = dx * (centreY - from.y) - dy * (128 - from.x) + (topLeft ? 0 : -1);
  SEdgeWalk edge;
  if (dy == 0) {
    edge.value = k;
    edge.step = dx * kSubPixels;
    return edge;
  }
  // Left: x >= ceil(-k / (-256·dy)); right: x <= floor(k / (256·dy)).
  const bool left = dy < 0;
  edge.kind = left ? SEdgeWalk::EKind::Left : SEdgeWalk::EKind::Right;
  const int64_t numerator = left ? -k : k;
  const int64_t step = (left ? -dx : dx) * kSubPixels;
  edge.divisor = (left ? -dy : dy) * kSubPixels;
  edge.quotient = FloorDiv(numerator, edge.divisor);
  edge.remainder = numerator - edge.quotient * edge.divisor;
  edge.stepQuotient = FloorDiv(step, edge.divisor);
  edge.stepRemainder = step - edge.stepQuotient * edge.divisor;
  return edge;
}

void CRasteriser::StepEdge(SEdgeWalk* edge) {
  if (edge->kind == SEdgeWalk::EKind::Horizontal) {
    edge->value += edge->step;
    return;
  }
  edge->quotient += edge->stepQuotient;
  edge->remainder += edge->stepRemainder;
  if (edge->remainder >= edge->divisor) {
    edge->remainder -= edge->divisor;
    ++edge->quotient;
  }
}

bool CRasteriser::DrawRectangle(const float* const first[3], const float* const second[3]) {
  SRect box;
  const ERectangle kind = PrepareRectangle(first, second, true, &box);
  if (kind == ERectangle::NotOne) return false;
  if (kind == ERectangle::Rows) DrawRectangleRows(box);
  return true;
}

CRasteriser::ERectangle CRasteriser::PrepareRectangle(const float* const first[3], const float* const second[3],
                                                      bool inBandOnly, SRect* box) {
  for (const float* const* triangle : {first, second}) {
    for (int i = 0; i < 3; ++i) {
      if (!IsFinitePosition(triangle[i]) || !m_clipper.IsInside(triangle[i])) return ERectangle::NotOne;
    }
  }
  // The two shared vertices make the diagonal; the other two are the remaining corners.
  const size_t bytes = m_stride * sizeof(float);
  int firstShared[2] = {};
  int secondShared[2] = {};
  int shared = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (shared == 1 && secondShared[0] == j) continue;
      if (!SameVertex(first[i], second[j], bytes)) continue;
      if (shared == 2) return ERectangle::NotOne;
      firstShared[shared] = i;
      secondShared[shared] = j;
      ++shared;
      break;
    }
  }
  if (shared != 2) return ERectangle::NotOne;
  const int firstOwn = 3 - firstShared[0] - firstShared[1];
  const int secondOwn = 3 - secondShared[0] - secondShared[1];
  SScreenVertex firstV[3];
  SScreenVertex secondV[3];
  for (int i = 0; i < 3; ++i) {
    if (!Project(first[i], &firstV[i]) || !Project(second[i], &secondV[i])) return ERectangle::NotOne;
  }
  const SScreenVertex& s0 = firstV[firstShared[0]];
  const SScreenVertex& s1 = firstV[firstShared[1]];
  const SScreenVertex& u0 = firstV[firstOwn];
  const SScreenVertex& u1 = secondV[secondOwn];
  if (s0.x == s1.x || s0.y == s1.y) return ERectangle::NotOne;
  const bool corners = (u0.x == s0.x && u0.y == s1.y && u1.x == s1.x && u1.y == s0.y) ||
                       (u0.x == s1.x && u0.y == s0.y && u1.x == s0.x && u1.y == s1.y);
  if (!corners || !OnePlaneServes(s0.record, s1.record, u0.record, u1.record)) return ERectangle::NotOne;
  // Halves facing different ways, or promising different colours, are left to the triangles.
  const int64_t firstArea = Area(firstV);
  if ((firstArea > 0) != (Area(secondV) > 0)) return ERectangle::NotOne;
  const SFastShading fast = FastShadingOf(first[0], first[1], first[2]);
  const SFastShading secondFast = FastShadingOf(second[0], second[1], second[2]);
  if (fast.kind != secondFast.kind || !(fast.colour == secondFast.colour) ||
      fast.textureUnit != secondFast.textureUnit || fast.uvIndex != secondFast.uvIndex) {
    return ERectangle::NotOne;
  }
  if (!Faces(firstArea)) return ERectangle::Nothing;

  // What the two halves cover together: pixel centres in [min, max) on both axes.
  const SRect& region = m_state.region;
  const auto centreAtOrAbove = [](int64_t fixed) { return CeilDiv(fixed - 128, kSubPixels); };
  const int32_t left = static_cast<int32_t>(std::max<int64_t>(region.left, centreAtOrAbove(std::min(s0.x, s1.x))));
  const int32_t right =
      static_cast<int32_t>(std::min<int64_t>(region.right, centreAtOrAbove(std::max(s0.x, s1.x)))) - 1;
  const int32_t top = static_cast<int32_t>(std::max<int64_t>(region.top, centreAtOrAbove(std::min(s0.y, s1.y))));
  const int32_t bottom =
      static_cast<int32_t>(std::min<int64_t>(region.bottom, centreAtOrAbove(std::max(s0.y, s1.y)))) - 1;
  if (left > right || top > bottom) return ERectangle::Nothing;
  if (inBandOnly && std::max(top, m_state.bandTop) > std::min(bottom, m_state.bandBottom - 1)) {
    return ERectangle::Nothing;
  }
  // Clockwise for Prepare: either the first half's corners in that order or swapped.
  SScreenVertex v[3];
  v[0] = s0;
  const bool clockwise = (u0.x - s0.x) * (s1.y - s0.y) - (u0.y - s0.y) * (s1.x - s0.x) > 0;
  v[1] = clockwise ? u0 : s1;
  v[2] = clockwise ? s1 : u0;
  *box = {left, top, right, bottom};
  Prepare(v, fast, {left, top, right + 1, bottom + 1});
  return ERectangle::Rows;
}

void CRasteriser::DrawRectangleRows(const SRect& box) {
  const int32_t firstRow = std::max(box.top, m_state.bandTop);
  const int32_t lastRow = std::min(box.bottom, m_state.bandBottom - 1);
  if (firstRow > lastRow) return;
  if (m_onlyColour && m_source == ESource::CopyTexels && m_copyInPlace) {
    CopyRows(firstRow, lastRow, box.left, box.right);
    return;
  }
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    if (y + kPrefetchRows <= lastRow) PrefetchTargetRow(y + kPrefetchRows, box.left, box.right);
    DrawSpan(y, box.left, box.right);
  }
}

static_assert(offsetof(CRasteriser::SPairSetup, texelX) == 64, "a colour or a copy fits the set-up's first line");

void CRasteriser::SetUpPair(const float* const first[3], const float* const second[3], SPairSetup* setup) {
  SRect box;
  const ERectangle kind = PrepareRectangle(first, second, false, &box);
  // Varying planes are many and the program runs per pixel anyway: such pairs are set up by each band.
  if (kind == ERectangle::NotOne ||
      (kind == ERectangle::Rows && (m_source == ESource::Program || m_source == ESource::RowProgram))) {
    setup->kind = SPairSetup::EKind::Own;
    return;
  }
  if (kind == ERectangle::Nothing) {
    setup->kind = SPairSetup::EKind::Nothing;
    return;
  }
  setup->kind = SPairSetup::EKind::Rows;
  setup->source = m_source;
  setup->filter = m_filter;
  setup->copyInPlace = m_copyInPlace;
  setup->box = box;
  setup->copyOffsetX = m_copyOffsetX;
  setup->copyOffsetY = m_copyOffsetY;
  setup->clipW = m_clipW;
  if (m_source == ESource::Colour) std::memcpy(setup->colour, m_pixels, sizeof(setup->colour));
  setup->modulation = m_modulation;
  setup->texture = m_texture;
  if (m_source == ESource::SampleTexels) {
    setup->texelX = m_texelX;
    setup->texelY = m_texelY;
  }
  if (m_needsDepth) setup->depthPlane = m_depthPlane;
}

void CRasteriser::DrawSetUpPair(const SPairSetup& setup) {
  if (setup.kind != SPairSetup::EKind::Rows) return;
  m_source = setup.source;
  m_perspective = false;
  m_filter = setup.filter;
  m_copyInPlace = setup.copyInPlace;
  m_copyOffsetX = setup.copyOffsetX;
  m_copyOffsetY = setup.copyOffsetY;
  m_clipW = setup.clipW;
  if (m_source == ESource::Colour) {
    for (uint32_t i = 0; i < kChunk; ++i) std::memcpy(m_pixels + i * 4, setup.colour, 4);
  }
  m_modulation = setup.modulation;
  m_texture = setup.texture;
  if (m_source == ESource::SampleTexels) {
    m_texelX = setup.texelX;
    m_texelY = setup.texelY;
  }
  if (m_needsDepth) m_depthPlane = setup.depthPlane;
  DrawRectangleRows(setup.box);
}

void CRasteriser::PrefetchTargetRow(int32_t y, int32_t left, int32_t right) const {
  const size_t first =
      static_cast<size_t>(y) * static_cast<size_t>(m_state.target->GetWidth()) + static_cast<size_t>(left);
  const uint8_t* row = m_colour + first * 4;
  const size_t bytes = static_cast<size_t>(right - left + 1) * 4;
  for (size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(row + offset, 1);
  __builtin_prefetch(row + bytes - 1, 1);
}

void CRasteriser::CopyRows(int32_t top, int32_t bottom, int32_t left, int32_t right) {
  const size_t targetPitch = static_cast<size_t>(m_state.target->GetWidth()) * 4;
  const size_t texturePitch = static_cast<size_t>(m_texture->width) * 4;
  uint8_t* row = m_colour + static_cast<size_t>(top) * targetPitch + static_cast<size_t>(left) * 4;
  const uint8_t* texels = m_texture->texels.data() + static_cast<size_t>(top + m_copyOffsetY) * texturePitch +
                          static_cast<size_t>(left + m_copyOffsetX) * 4;
  const uint32_t count = static_cast<uint32_t>(right - left + 1);
  for (int32_t y = top; y <= bottom; ++y, row += targetPitch, texels += texturePitch) {
    if (y + kPrefetchRows <= bottom) PrefetchTargetRow(y + kPrefetchRows, left, right);
    m_blend.Write(texels, nullptr, row, count);
  }
}

int64_t CRasteriser::Area(const SScreenVertex v[3]) {
  return (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
}

bool CRasteriser::OnePlaneServes(const float* s0, const float* s1, const float* u0, const float* u1) const {
  // No perspective, and every value of the fourth corner where the plane of
  // the first three puts it: s0 + s1 = u0 + u1 across the diagonal.
  if (!(s0[3] == s1[3] && s0[3] == u0[3] && s0[3] == u1[3])) return false;
  for (uint32_t k = 2; k < m_stride; ++k) {
    if (k == 3) continue;
    const double scale = std::fabs(s0[k]) + std::fabs(s1[k]) + std::fabs(u0[k]) + std::fabs(u1[k]);
    const double mismatch = (static_cast<double>(s0[k]) + s1[k]) - (static_cast<double>(u0[k]) + u1[k]);
    if (!(std::fabs(mismatch) <= 1e-6 * scale)) return false;
  }
  return true;
}

void CRasteriser::DrawSpan(int32_t y, int32_t first, int32_t last) {
  if (m_onlyColour && m_source != ESource::Program) {
    // Nothing to test or write but colour: straight from the source to the blend.
    uint8_t* row = m_colour + static_cast<size_t>(y) * static_cast<size_t>(m_state.target->GetWidth()) * 4;
    for (int32_t x = first; x <= last; x += static_cast<int32_t>(kChunk)) {
      const uint32_t count = static_cast<uint32_t>(std::min<int32_t>(kChunk, last - x + 1));
      m_blend.Write(MakeSourceChunk(x, y, count, nullptr), nullptr, row + static_cast<size_t>(x) * 4, count);
    }
    return;
  }
  for (int32_t x = first; x <= last; x += static_cast<int32_t>(kChunk)) {
    const uint32_t count = static_cast<uint32_t>(std::min<int32_t>(kChunk, last - x + 1));
    if (m_needsDepth) FillDepth(x, y, count);
    if (m_source == ESource::Program) FillVaryings(x, y, count);
    ShadeChunk(x, y, count);
  }
}

void CRasteriser::ChooseSource(const SScreenVertex v[3], const SFastShading& fast, const SRect& bounds) {
  m_source = ESource::Program;
  if (fast.kind == SFastShading::EKind::None || m_perspective) return;
  if (fast.kind == SFastShading::EKind::Colour) {
    const uint8_t rgba[4] = {ToUnorm8(fast.colour.x), ToUnorm8(fast.colour.y), ToUnorm8(fast.colour.z),
                             ToUnorm8(fast.colour.w)};
    for (uint32_t i = 0; i < kChunk; ++i) std::memcpy(m_pixels + i * 4, rgba, 4);
    m_source = ESource::Colour;
    return;
  }
  if (fast.textureUnit >= kTextureUnitCount || fast.uvIndex + 1 >= m_stride - 4) return;
  const CTextureSampler& sampler = (*m_state.samplers)[fast.textureUnit];
  if (!sampler.IsBound()) return;
  if (!SModulation::FromColour(fast.colour.x, fast.colour.y, fast.colour.z, fast.colour.w, &m_modulation)) {
    return;
  }
  m_texture = sampler.GetImage();
  m_filter = sampler.GetFilter();
  const auto texelPlane = [&](uint32_t index, int32_t size) {
    SPlane plane = MakePlane(v, v[0].record[4 + index], v[1].record[4 + index], v[2].record[4 + index]);
    const double scale = static_cast<double>(size) * 256.0;
    plane.c = plane.c * scale - 128.0;
    plane.dx *= scale;
    plane.dy *= scale;
    return plane;
  };
  m_texelX = texelPlane(fast.uvIndex, m_texture->width);
  m_texelY = texelPlane(fast.uvIndex + 1, m_texture->height);

  const double x0 = bounds.left + 0.5;
  const double y0 = bounds.top + 0.5;
  const double width = bounds.right - bounds.left;
  const double height = bounds.bottom - bounds.top;
  const double cornersX[4] = {m_texelX.At(x0, y0), m_texelX.At(x0 + width, y0), m_texelX.At(x0, y0 + height),
                              m_texelX.At(x0 + width, y0 + height)};
  const double cornersY[4] = {m_texelY.At(x0, y0), m_texelY.At(x0 + width, y0), m_texelY.At(x0, y0 + height),
                              m_texelY.At(x0 + width, y0 + height)};
  for (int i = 0; i < 4; ++i) {
    const bool bounded = std::fabs(cornersX[i]) < kTexelLimit * 256.0 && std::fabs(cornersY[i]) < kTexelLimit * 256.0;
    if (!bounded) return;
  }
  m_source = ESource::SampleTexels;

  // One texel per pixel on texel centres: the filter reads exactly one texel,
  // so the span is a copy. The drift over the bounds must stay far below
  // rounding so that every pixel rounds to the same texel as when sampled.
  const double driftX = std::fabs(m_texelX.dx - 256.0) * width + std::fabs(m_texelX.dy) * height;
  const double driftY = std::fabs(m_texelY.dx) * width + std::fabs(m_texelY.dy - 256.0) * height;
  const double startX = cornersX[0] / 256.0;
  const double startY = cornersY[0] / 256.0;
  const double texelX = std::round(startX);
  const double texelY = std::round(startY);
  const double errorX = std::fabs(startX - texelX) * 256.0 + driftX;
  const double errorY = std::fabs(startY - texelY) * 256.0 + driftY;
  if (!(errorX < 0.25 && errorY < 0.25)) return;
  const int32_t offsetX = static_cast<int32_t>(texelX) - bounds.left;
  const int32_t offsetY = static_cast<int32_t>(texelY) - bounds.top;
  if (bounds.left + offsetX < 0 || bounds.right - 1 + offsetX >= m_texture->width) return;
  if (bounds.top + offsetY < 0 || bounds.bottom - 1 + offsetY >= m_texture->height) return;
  m_copyOffsetX = offsetX;
  m_copyOffsetY = offsetY;
  m_copyInPlace = !m_texture->alphaOnly && m_modulation.IsIdentity();
  m_source = ESource::CopyTexels;
}

void CRasteriser::FillDepth(int32_t x, int32_t y, uint32_t count) {
  const float start = static_cast<float>(m_depthPlane.At(x + 0.5, y + 0.5));
  const float step = static_cast<float>(m_depthPlane.dx);
  for (uint32_t i = 0; i < count; ++i) m_depth[i] = Clamp01(start + step * static_cast<float>(i));
}

void CRasteriser::FillVaryings(int32_t x, int32_t y, uint32_t count) {
  const uint32_t varyingCount = m_stride - 4;
  float starts[kMaxVaryingFloats];
  float steps[kMaxVaryingFloats];
  const double cx = x + 0.5;
  const double cy = y + 0.5;
  for (uint32_t k = 0; k < varyingCount; ++k) {
    starts[k] = static_cast<float>(m_varyingPlanes[k].At(cx, cy));
    steps[k] = static_cast<float>(m_varyingPlanes[k].dx);
  }
  const float wStart = m_perspective ? static_cast<float>(m_inverseWPlane.At(cx, cy)) : 0.0f;
  const float wStep = m_perspective ? static_cast<float>(m_inverseWPlane.dx) : 0.0f;
  for (uint32_t i = 0; i < count; ++i) {
    float* record = m_varyings + static_cast<size_t>(i) * m_stride;
    const float fi = static_cast<float>(i);
    const float w = m_perspective ? 1.0f / (wStart + wStep * fi) : 1.0f;
    record[0] = static_cast<float>(x + static_cast<int32_t>(i)) + 0.5f;
    record[1] = static_cast<float>(y) + 0.5f;
    record[2] = m_needsDepth ? m_depth[i] : 0.0f;
    record[3] = m_perspective ? w : m_clipW;
    for (uint32_t k = 0; k < varyingCount; ++k) record[4 + k] = (starts[k] + steps[k] * fi) * w;
  }
}

const uint8_t* CRasteriser::MakeSourceChunk(int32_t x, int32_t y, uint32_t count, uint8_t* live) {
  switch (m_source) {
    case ESource::Colour:
      return m_pixels;
    case ESource::CopyTexels:
      if (m_copyInPlace) {
        const size_t texel = static_cast<size_t>(y + m_copyOffsetY) * static_cast<size_t>(m_texture->width) +
                             static_cast<size_t>(x + m_copyOffsetX);
        return m_texture->texels.data() + texel * 4;
      }
      CopyTexelSpan(*m_texture, x + m_copyOffsetX, y + m_copyOffsetY, m_modulation, count, m_pixels);
      return m_pixels;
    case ESource::SampleTexels: {
      const double cx = x + 0.5;
      const double cy = y + 0.5;
      constexpr double kWalkScale = 16777216.0;  // 2^24: 24.8 texel coordinates to 32 fraction bits
      const STexelWalk walk{RoundToInt64(m_texelX.At(cx, cy) * kWalkScale),
                            RoundToInt64(m_texelY.At(cx, cy) * kWalkScale), RoundToInt64(m_texelX.dx * kWalkScale),
                            RoundToInt64(m_texelY.dx * kWalkScale)};
      (m_state.scalarSpans ? SampleTexelSpanScalar : SampleTexelSpan)(*m_texture, m_filter, walk, m_modulation, count,
                                                                      m_pixels);
      return m_pixels;
    }
    case ESource::RowProgram: {
      // The starts and steps FillVaryings takes, so that every value is the same.
      float starts[kMaxVaryingFloats];
      float steps[kMaxVaryingFloats];
      for (uint32_t k = 0; k + 4 < m_stride; ++k) {
        starts[k] = static_cast<float>(m_varyingPlanes[k].At(x + 0.5, y + 0.5));
        steps[k] = static_cast<float>(m_varyingPlanes[k].dx);
      }
      m_state.program->rowPixels(starts, steps, count, *m_state.resources, m_pixels);
      return m_pixels;
    }
    case ESource::Program:
      m_state.program->pixels(m_varyings, m_stride, count, *m_state.resources, m_colours, live);
      // Dead pixels convert whatever their colours hold and are never written.
      ColoursToRgba8(m_colours, count, m_pixels);
      return m_pixels;
  }
  return m_pixels;
}

void CRasteriser::ShadeChunk(int32_t x, int32_t y, uint32_t count) {
  CSurface& target = *m_state.target;
  const size_t start = static_cast<size_t>(y) * static_cast<size_t>(target.GetWidth()) + static_cast<size_t>(x);
  const SDepthStencilState& ds = m_state.depthStencil;
  // Only the planes the draw uses: asking for one fills it when its clear is pending.
  uint8_t* stencil = ds.stencil != EStencilMode::Off ? target.GetStencilData() + start : nullptr;
  float* depth = m_needsDepth ? target.GetDepthData() + start : nullptr;
  const bool useLive = m_needsLive || m_source == ESource::Program;
  if (useLive) {
    std::memset(m_live, 1, count);
    if (ds.stencil == EStencilMode::TestEqual || ds.stencil == EStencilMode::TestEqualWriteReference) {
      for (uint32_t i = 0; i < count; ++i) m_live[i] &= stencil[i] == ds.stencilReference;
    }
    if (ds.depthTest) {
      for (uint32_t i = 0; i < count; ++i) m_live[i] &= m_depth[i] <= depth[i];
    }
    if (m_needsLive && std::memchr(m_live, 1, count) == nullptr) return;
  }
  uint8_t* live = useLive ? m_live : nullptr;
  const uint8_t* source = MakeSourceChunk(x, y, count, m_live);
  if (ds.depthWrite) {
    for (uint32_t i = 0; i < count; ++i) {
      if (!live || live[i]) depth[i] = m_depth[i];
    }
  }
  if (ds.stencil == EStencilMode::WriteReference) {
    for (uint32_t i = 0; i < count; ++i) {
      if (!live || live[i]) stencil[i] = ds.stencilReference;
    }
  } else if (ds.stencil == EStencilMode::TestEqualWriteReference) {
    for (uint32_t i = 0; i < count; ++i) {
      if (live[i]) stencil[i] = ds.stencilWriteReference;
    }
  }
  if (!m_state.program->writesColour || m_state.blend.writeMask == 0) return;
  m_blend.Write(source, live, m_colour + start * 4, count);
}

void CRasteriser::DrawLine(const float* a, const float* b) {
  if (!IsFinitePosition(a) || !IsFinitePosition(b)) return;
  if (!m_clipper.ClipLine(a, b)) return;
  SScreenVertex ends[2];
  if (!Project(m_clipper.Vertex(0), &ends[0]) || !Project(m_clipper.Vertex(1), &ends[1])) return;
  const double x0 = static_cast<double>(ends[0].x) / kSubPixels;
  const double y0 = static_cast<double>(ends[0].y) / kSubPixels;
  const double x1 = static_cast<double>(ends[1].x) / kSubPixels;
  const double y1 = static_cast<double>(ends[1].y) / kSubPixels;
  const bool xMajor = std::fabs(x1 - x0) >= std::fabs(y1 - y0);
  const double major0 = xMajor ? x0 : y0;
  const double major1 = xMajor ? x1 : y1;
  if (major0 == major1) return;
  // Pixels whose centre lies on [start, end) along the major axis, the end excluded.
  const double direction = major1 > major0 ? 1.0 : -1.0;
  const int64_t firstStep =
      direction > 0 ? static_cast<int64_t>(std::ceil(major0 - 0.5)) : static_cast<int64_t>(std::floor(major0 - 0.5));
  const int64_t endStep =
      direction > 0 ? static_cast<int64_t>(std::ceil(major1 - 0.5)) : static_cast<int64_t>(std::floor(major1 - 0.5));
  const SRect& region = m_state.region;
  m_source = ESource::Program;
  m_perspective = ends[0].inverseW != ends[1].inverseW;
  m_clipW = ends[0].record[3];
  for (int64_t step = firstStep; step != endStep; step += static_cast<int64_t>(direction)) {
    const double centre = static_cast<double>(step) + 0.5;
    const double t = (centre - major0) / (major1 - major0);
    const double minor = xMajor ? y0 + (y1 - y0) * t : x0 + (x1 - x0) * t;
    const int64_t px = xMajor ? step : static_cast<int64_t>(std::floor(minor));
    const int64_t py = xMajor ? static_cast<int64_t>(std::floor(minor)) : step;
    if (px < region.left || px >= region.right || py < region.top || py >= region.bottom) continue;
    if (py < m_state.bandTop || py >= m_state.bandBottom) continue;
    const double w0 = ends[0].inverseW;
    const double w1 = ends[1].inverseW;
    const double inverseW = w0 + (w1 - w0) * t;
    // Perspective-correct weight of the far end.
    const double s = m_perspective ? t * w1 / inverseW : t;
    m_depth[0] = Clamp01(static_cast<float>(ends[0].z + (ends[1].z - ends[0].z) * t));
    float* record = m_varyings;
    record[0] = static_cast<float>(px) + 0.5f;
    record[1] = static_cast<float>(py) + 0.5f;
    record[2] = m_depth[0];
    record[3] = static_cast<float>(1.0 / inverseW);
    for (uint32_t k = 4; k < m_stride; ++k) {
      record[k] = static_cast<float>(ends[0].record[k] + (ends[1].record[k] - ends[0].record[k]) * s);
    }
    ShadeChunk(static_cast<int32_t>(px), static_cast<int32_t>(py), 1);
  }
}

}  // namespace platform::gpu
