#pragma once

#include <array>
#include <climits>
#include <cstdint>

#include "platform/gpu/cpu_program.h"
#include "platform/gpu/internal/blend_span.h"
#include "platform/gpu/internal/polygon_clipper.h"
#include "platform/gpu/internal/texel_span.h"
#include "platform/gpu/internal/texture_sampler.h"
#include "platform/gpu/pipeline_state.h"
#include "platform/gpu/rect.h"
#include "platform/gpu/surface.h"

namespace platform::gpu {

// Everything a draw's primitives are drawn with. `region` is the set of
// pixels the draw may change: the target, cut to the viewport and the
// scissor. A draw split into horizontal bands draws each band with its own
// rasteriser and rows [bandTop, bandBottom): every choice a primitive's
// drawing makes is taken over `region`, so each band writes exactly the
// pixels, and values, the whole draw writes in its rows.
struct SRasterState {
  CSurface* target = nullptr;
  SRect region;
  int32_t bandTop = INT32_MIN;
  int32_t bandBottom = INT32_MAX;
  // The caller draws only pairs of triangles whose corners RowSpan puts in
  // the band's rows (SpanOutsideRows false): DrawTrianglePair need not ask.
  bool pairsInBand = false;
  SRect viewport;
  const SCpuProgram* program = nullptr;
  const SShaderResources* resources = nullptr;
  const std::array<CTextureSampler, kTextureUnitCount>* samplers = nullptr;
  SBlendState blend;
  SDepthStencilState depthStencil;
  SRasterizerState rasterizer;
  // Texels sampled by SampleTexelSpanScalar, for measuring the vector loops.
  bool scalarSpans = false;
};

// Turns primitives of vertex-stage outputs into pixels: clipping, culling,
// a fixed-point top-left fill rule (8 sub-pixel bits), perspective-correct
// varyings, then per span the stencil and depth tests, the pixel stage (or a
// specialised span when the program promises a plain colour or texture),
// the depth and stencil writes and the blend. Two triangles that make an
// axis-aligned rectangle are drawn as one, which covers the same pixels.
// Spans are cut into chunks of kChunk pixels held in the rasteriser's own
// buffers, so drawing allocates nothing. One rasteriser serves one thread.
class CRasteriser {
 public:
  static constexpr uint32_t kChunk = 256;

  // Takes the state of the draw that follows; false when nothing of it can
  // be drawn (no target pixels in the region, no program).
  bool Begin(const SRasterState& state);
  // Each vertex is the vertex stage's output: x, y, z, w, then the varyings.
  void DrawTriangle(const float* a, const float* b, const float* c);
  // Two triangles of a list, in order: the same pixels as two DrawTriangle calls.
  void DrawTrianglePair(const float* const first[3], const float* const second[3]);
  void DrawLine(const float* a, const float* b);

  // The rows the vertices reach on the target, in pixels (fractions kept);
  // false for any vertex behind the eye or off the float range, whose
  // primitive may reach any row.
  bool RowSpan(const float* const* vertices, int count, double* top, double* bottom) const;
  // True when a primitive of vertices spanning rows [top, bottom] draws
  // nothing in rows [bandTop, bandBottom): it lies wholly above or below
  // them, with a pixel to spare.
  static bool SpanOutsideRows(double top, double bottom, int32_t bandTop, int32_t bandBottom) {
    return bottom < bandTop - 1.0 || top > bandBottom + 1.0;
  }

 private:
  // A vertex on the target: fixed-point position, depth z/w and 1/w.
  struct SScreenVertex {
    int64_t x = 0;
    int64_t y = 0;
    float z = 0.0f;
    float inverseW = 0.0f;
    const float* record = nullptr;
  };
  // An attribute as a plane over the target: value(x, y) = c + dx·x + dy·y.
  struct SPlane {
    double c = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double At(double x, double y) const { return c + dx * x + dy * y; }
  };
  // One bound of the rows' spans set by an edge, stepped row by row without
  // division: the bound is floor(numerator / divisor) (right edges) or its
  // ceiling (left edges), kept as quotient and remainder.
  struct SEdgeWalk {
    enum class EKind : uint8_t { Left, Right, Horizontal };
    EKind kind = EKind::Horizontal;
    int64_t quotient = 0;
    int64_t remainder = 0;
    int64_t divisor = 1;
    int64_t stepQuotient = 0;
    int64_t stepRemainder = 0;
    int64_t value = 0;  // Horizontal: the edge function, inside when >= 0
    int64_t step = 0;
  };
  enum class ESource : uint8_t { Program, RowProgram, Colour, CopyTexels, SampleTexels };

 public:
  // What DrawTrianglePair works out for a pair before it draws rows, made
  // once for every band the pair reaches. Own: the pair is no rectangle, or
  // its program runs per pixel; the band draws it itself. On lines of its
  // own, as the threads that sort pairs write them side by side. A colour or
  // a copy is all in the first line, which is all that is written and read
  // of it: each line is written on one core and read on others; the planes
  // follow, written and read only when the source or the depth test uses them.
  struct alignas(64) SPairSetup {
    enum class EKind : uint8_t { Own, Nothing, Rows };
    EKind kind = EKind::Own;
    ESource source = ESource::Program;
    ETextureFilter filter = ETextureFilter::Nearest;
    bool copyInPlace = false;
    uint8_t colour[4] = {};
    SRect box;
    int32_t copyOffsetX = 0;
    int32_t copyOffsetY = 0;
    float clipW = 1.0f;
    SModulation modulation;
    const STextureImage* texture = nullptr;
    SPlane texelX;
    SPlane texelY;
    SPlane depthPlane;
  };
  // Sets up the pair as DrawTrianglePair does, for rows of any band.
  void SetUpPair(const float* const first[3], const float* const second[3], SPairSetup* setup);
  // Draws the rows of this rasteriser's band of a pair set up by any
  // rasteriser of the same draw (Rows); nothing for the other kinds.
  void DrawSetUpPair(const SPairSetup& setup);

 private:
  enum class ERectangle : uint8_t { NotOne, Nothing, Rows };

  // True when a primitive of the vertices draws nothing in this
  // rasteriser's band (RowSpan and SpanOutsideRows).
  bool OutsideBand(const float* const* vertices, int count) const;
  SFastShading FastShadingOf(const float* a, const float* b, const float* c) const;
  void RasteriseTriangle(const float* a, const float* b, const float* c, const SFastShading& fast);
  // The pair as one rectangle when it is one; false, drawing nothing, otherwise.
  bool DrawRectangle(const float* const first[3], const float* const second[3]);
  // Sets up the pair when it is a rectangle with rows to draw (in this
  // band only, with inBandOnly), its rows' bounds in `box` (inclusive).
  ERectangle PrepareRectangle(const float* const first[3], const float* const second[3], bool inBandOnly, SRect* box);
  // The prepared rectangle's rows in this band.
  void DrawRectangleRows(const SRect& box);
  bool Project(const float* record, SScreenVertex* out) const;
  // False when the culling state drops a triangle of this signed area.
  bool Faces(int64_t area) const;
  // Twice the signed area; positive for clockwise on the target.
  static int64_t Area(const SScreenVertex v[3]);
  // True when the diagonal s0-s1 and the corners u0, u1 make a parallelogram
  // in every value, so that one plane interpolates both halves.
  bool OnePlaneServes(const float* s0, const float* s1, const float* u0, const float* u1) const;
  // Planes and the colour source for the pixels of `bounds`, from three
  // vertices in clockwise order.
  void Prepare(const SScreenVertex v[3], const SFastShading& fast, const SRect& bounds);
  SPlane MakePlane(const SScreenVertex v[3], float f0, float f1, float f2) const;
  void ChooseSource(const SScreenVertex v[3], const SFastShading& fast, const SRect& bounds);
  static SEdgeWalk StartEdge(const SScreenVertex& from, const SScreenVertex& to, int32_t firstRow);
  static void StepEdge(SEdgeWalk* edge);
  void DrawSpan(int32_t y, int32_t first, int32_t last);
  // Rows [top, bottom] of columns [left, right] straight from the texels to
  // the blend (a one-to-one copy with nothing else to do).
  void CopyRows(int32_t top, int32_t bottom, int32_t left, int32_t right);
  // Asks the processor to fetch a row's target pixels ahead of their use:
  // rectangles touch short runs of many rows, so each row start would miss.
  void PrefetchTargetRow(int32_t y, int32_t left, int32_t right) const;
  static constexpr int32_t kPrefetchRows = 2;
  void FillVaryings(int32_t x, int32_t y, uint32_t count);
  void FillDepth(int32_t x, int32_t y, uint32_t count);
  // Runs the tests, the pixel stage and the writes for `count` pixels of row
  // y from x; the depths and (for the program) the varyings are filled in.
  void ShadeChunk(int32_t x, int32_t y, uint32_t count);
  // The chunk's source pixels: m_pixels, or the texels themselves.
  const uint8_t* MakeSourceChunk(int32_t x, int32_t y, uint32_t count, uint8_t* live);

  SRasterState m_state;
  // The target's colour plane, taken once per draw.
  uint8_t* m_colour = nullptr;
  uint32_t m_stride = 4;
  bool m_needsDepth = false;
  bool m_needsLive = false;
  // No depth or stencil work and a colour to write.
  bool m_onlyColour = false;
  CBlendSpan m_blend{SBlendState{}};
  CPolygonClipper m_clipper;

  ESource m_source = ESource::Program;
  bool m_perspective = false;
  float m_clipW = 1.0f;
  SPlane m_depthPlane;
  SPlane m_inverseWPlane;
  std::array<SPlane, kMaxVaryingFloats> m_varyingPlanes;
  const STextureImage* m_texture = nullptr;
  ETextureFilter m_filter = ETextureFilter::Nearest;
  SModulation m_modulation;
  bool m_copyInPlace = false;
  SPlane m_texelX;
  SPlane m_texelY;
  int32_t m_copyOffsetX = 0;
  int32_t m_copyOffsetY = 0;

  alignas(16) float m_varyings[kChunk * (4 + kMaxVaryingFloats)];
  SFloat4 m_colours[kChunk];
  float m_depth[kChunk];
  uint8_t m_live[kChunk];
  alignas(16) uint8_t m_pixels[kChunk * 4];
};

}  // namespace platform::gpu
