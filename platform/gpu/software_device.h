#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/gpu/cpu_program.h"
#include "platform/gpu/pipeline_state.h"
#include "platform/gpu/rect.h"
#include "platform/gpu/surface.h"
#include "platform/gpu/texture.h"

namespace platform::gpu {

class CRasteriser;
class CTextureSampler;
struct SRasterState;
struct SRecordedDraw;
enum class EDrawKind : uint8_t;

// The software device that stands in for a Direct3D device and the swap chain
// of one window: one buffer the frame is drawn into, which also holds the
// presented frame until the next draws (the window system copies a frame
// when it is presented, so a second buffer would only hold a copy of it),
// and the pipeline state draws use (render target, viewport, scissor,
// program, constants, texture units, blend, depth, stencil and culling).
// Draws are done when their call returns: a draw over enough pixels is split
// into horizontal bands drawn on the shared CBandPool, pixel for pixel what
// one thread draws. One thread draws and presents (the window's render
// thread); the device takes no lock, only the textures are shared with other
// threads. A tracked frame (BeginTrackedFrame) is drawn only where it differs
// from the last one, and not at all when nothing differs.
//   CSoftwareDevice device; device.CreateSwapChain(800, 600);
//   device.SetProgram(program); device.SetVertexBuffer(vertices, size, 40);
//   device.DrawTriangles(0, 6); device.Present();
class CSoftwareDevice {
 public:
  CSoftwareDevice();
  ~CSoftwareDevice();
  CSoftwareDevice(const CSoftwareDevice&) = delete;
  CSoftwareDevice& operator=(const CSoftwareDevice&) = delete;

  // The buffer at the size; false, creating nothing, when CSurface refuses the size.
  bool CreateSwapChain(int32_t width, int32_t height);
  bool HasSwapChain() const { return m_hasSwapChain; }
  // Reallocates the buffer at the size; false without a swap chain or for
  // a refused size, which keeps the buffer as it was.
  bool ResizeSwapChain(int32_t width, int32_t height);

  // The buffer to write into outside the device's draws (a clear): the
  // next tracked frame is drawn whole, as it no longer holds the last one.
  CSurface& GetBackBuffer() {
    m_hasLastFrame = false;
    return m_back;
  }
  const CSurface& GetBackBuffer() const { return m_back; }
  // The last presented frame, as the window shows it, until the next frame
  // draws: the back buffer itself. Read it on the thread that draws; other
  // threads read the window system's copy of the frame presented, or take
  // their copy at the window's frame-finished event.
  const CSurface& GetFrontBuffer() const { return m_back; }

  // Where draws go: an off-screen surface the caller keeps alive while it is
  // set, or null for the back buffer (the default).
  void SetRenderTarget(CSurface* target) { m_target = target; }
  // The render target to write into outside the device's draws; the back
  // buffer's makes the next tracked frame whole, as GetBackBuffer does.
  CSurface& GetRenderTarget() { return m_target ? *m_target : GetBackBuffer(); }
  // (0, 0, width, height) of the render target; empty when it has no pixels.
  SRect GetRenderTargetRect() const;

  // Clip space maps onto the viewport, y up; an empty viewport (the initial
  // one) stands for the whole render target.
  void SetViewport(const SRect& viewport) { m_viewport = viewport; }
  const SRect& GetViewport() const { return m_viewport; }
  // Used while SRasterizerState::scissor is on; pixels outside are not drawn.
  void SetScissorRect(const SRect& rect) { m_scissor = rect; }
  const SRect& GetScissorRect() const { return m_scissor; }

  void SetBlendState(const SBlendState& state) { m_blend = state; }
  const SBlendState& GetBlendState() const { return m_blend; }
  void SetDepthStencilState(const SDepthStencilState& state) { m_depthStencil = state; }
  const SDepthStencilState& GetDepthStencilState() const { return m_depthStencil; }
  void SetRasterizerState(const SRasterizerState& state) { m_rasterizer = state; }
  const SRasterizerState& GetRasterizerState() const { return m_rasterizer; }

  // The program draws run; null (the initial one) draws nothing. A program
  // from a CCpuProgramTable stays valid; any other must outlive its use.
  void SetProgram(const SCpuProgram* program) { m_program = program; }
  const SCpuProgram* GetProgram() const { return m_program; }
  // Copies the bytes the vertex or pixel stage reads as its constant buffer.
  void SetVertexConstants(std::span<const uint8_t> bytes);
  void SetPixelConstants(std::span<const uint8_t> bytes);

  // Binds a texture (or null) to a unit; units from kTextureUnitCount on are ignored.
  void SetTexture(uint32_t unit, std::shared_ptr<CTexture> texture);
  const std::shared_ptr<CTexture>& GetTexture(uint32_t unit) const;
  void SetSampler(uint32_t unit, const SSamplerState& sampler);

  // Vertices are read from `data` (kept, not copied: it must stay valid while
  // it is bound and drawn from), vertex i at i·stride. Vertices beyond
  // byteSize make the primitives that use them be skipped.
  void SetVertexBuffer(const void* data, size_t byteSize, uint32_t stride);
  // 16-bit indices, kept like the vertex buffer.
  void SetIndexBuffer(const uint16_t* indices, size_t count);

  // A triangle list of `vertexCount` vertices from `firstVertex` (a trailing
  // partial triangle is ignored).
  void DrawTriangles(uint32_t firstVertex, uint32_t vertexCount);
  // A triangle list through `indexCount` indices from `firstIndex`; indices
  // beyond the index buffer end the draw.
  void DrawIndexedTriangles(uint32_t indexCount, uint32_t firstIndex = 0);
  // A line list, one pixel wide; the last pixel of each line is not drawn.
  void DrawLines(uint32_t firstVertex, uint32_t vertexCount);

  // How many threads, at most, draw a draw's bands (a draw is cut into up
  // to four times as many bands): 1 draws on the calling thread alone; the
  // default is the band pool's thread count.
  void SetBandCount(uint32_t count);
  uint32_t GetBandCount() const { return m_bandCount; }
  // Samples textures with the plain scalar span loops, whose bytes the
  // vector ones give, so that the two can be measured side by side.
  void SetScalarSpans(bool scalar) { m_scalarSpans = scalar; }

  // Shows the back buffer without waiting for the display: it becomes the
  // front buffer and the former front buffer is drawn into next. False
  // without a swap chain.
  bool Present();
  // Frames presented since the swap chain was created.
  uint64_t GetPresentedFrameCount() const { return m_presentedFrames; }
  // The part of the frame just presented that differs from the frame
  // presented before it; none when the whole frame is to be shown (the first,
  // one drawn untracked, or an unchanged one shown again).
  std::optional<SRect> GetPresentedChange() const { return m_presentedChange; }

  // Starts a tracked frame on the back buffer, cleared whole (colour to
  // opaque black, depth to 1, stencil to 0): the draws that follow are kept
  // with every input they read, not drawn, until FinishTrackedFrame.
  void BeginTrackedFrame();
  bool IsTracking() const { return m_tracking; }
  // Compares the frame's draws with the last tracked frame's. When they are
  // the same, draws nothing and answers false: the buffer still holds the
  // frame. Otherwise draws the bounds of the draws that differ (their
  // union, every draw clipped to it) over the last frame in the buffer, the
  // whole frame when there is no last frame to compare with (the first, one
  // after a resize or after an untracked frame), and answers true: present it.
  bool FinishTrackedFrame();
  // Draws what the tracked frame kept so far as a whole frame and draws from
  // then on when called: a frame that renders to a texture reads its draws'
  // pixels before it ends. The next tracked frame is drawn whole.
  void StopTracking();
  // The surface holding the frame just finished, before it is presented.
  const CSurface& GetFinishedFrame() const { return m_back; }
  // What the last tracked frame drew: the whole back buffer, the union of
  // what differed, or nothing (empty) when nothing did.
  const SRect& GetTrackedDamage() const { return m_trackedDamage; }

 private:
  // The buffer at the size, or nothing changed when the size is refused.
  bool AllocateBuffers(int32_t width, int32_t height);
  // Takes the textures' images and hands the state to the rasteriser; false
  // when nothing can be drawn.
  bool BeginDraw();
  // The vertex stage's output for a vertex of the range last prepared,
  // running the stage for its block of vertices when first asked; null for
  // one outside the range.
  const float* TransformedVertex(uint32_t index) {
    return VertexOutput(index, m_transformed, m_transformedBlocks, kVertexBlock, 1);
  }
  // The same, from and into `records` in blocks of `blockSize` vertices,
  // whose blocks made so far are marked in `blocks`; a block not made yet
  // is made with up to `run` - 1 unmade blocks after it.
  const float* VertexOutput(uint32_t index, std::vector<float>& records, std::vector<uint8_t>& blocks,
                            uint32_t blockSize, uint32_t run) const {
    if (index < m_transformedFirst || index - m_transformedFirst >= m_transformedCount) return nullptr;
    const uint32_t slot = index - m_transformedFirst;
    if (!blocks[slot / blockSize]) MakeVertexBlocks(slot / blockSize, blockSize, run, records, blocks);
    return records.data() + static_cast<size_t>(slot) * (4 + m_program->varyingCount);
  }
  // Runs the vertex stage for block `block` of the range, and the unmade
  // blocks after it up to `run` in all, into `records`.
  void MakeVertexBlocks(uint32_t block, uint32_t blockSize, uint32_t run, std::vector<float>& records,
                        std::vector<uint8_t>& blocks) const;
  // How many of `count` vertices from `first` the vertex buffer holds.
  uint32_t VerticesFrom(uint32_t first, uint32_t count) const;
  // Prepares the outputs of the vertices [first, first + count) the vertex
  // buffer holds.
  void TransformVertices(uint32_t first, uint32_t count);
  void EndDraw();
  // Keeps the draw with the bound inputs in the tracked frame: vertices
  // [first, first + count), or for IndexedTriangles `count` indices from `first`.
  void RecordDraw(EDrawKind kind, uint32_t first, uint32_t count);
  // Draws a kept draw with its inputs; the device's own are put back after.
  void Replay(const SRecordedDraw& draw);
  void ReplayAll(size_t count);
  // The pixels corners [firstCorner, endCorner) of a kept draw's list may
  // change on the back buffer; empty when they draw nothing.
  SRect DrawBounds(const SRecordedDraw& draw, uint32_t firstCorner, uint32_t endCorner) const;
  // The bounds of the primitives that differ between two draws alike in all
  // but their vertices, in both.
  SRect ChangedPrimitivesBounds(const SRecordedDraw& current, const SRecordedDraw& last) const;
  // The union of the bounds of the draws that differ between the frames.
  SRect Damage() const;
  // Hands `triangleCount` triangles to the rasteriser; vertexAt(corner) gives
  // the output for corner n of the list, null for one that cannot be read,
  // which skips its triangle.
  template <class TVertexAt>
  void DrawTriangleList(CRasteriser& rasteriser, uint32_t triangleCount, TVertexAt vertexAt);
  // Triangles 2·slot and 2·slot + 1 of the list, as a pair when both can be read.
  template <class TVertexAt>
  void DrawSlot(CRasteriser& rasteriser, uint32_t slot, uint32_t triangleCount, TVertexAt vertexAt);
  // The bands (bit n for band n, rows from bandTop(n)) the triangles of a
  // slot may draw in, by the rasteriser's own test of a band's rows.
  template <class TVertexAt, class TBandTop>
  static uint32_t SlotBands(const CRasteriser& rasteriser, uint32_t slot, uint32_t triangleCount, uint32_t bands,
                            const TBandTop& bandTop, TVertexAt vertexAt);
  // The threads the draw of the range last prepared is drawn on: 1 when it
  // covers too few pixels for the hand-off to pay. Only a draw of few
  // vertices has them made here to find out, so that a long list's vertex
  // stage runs on the bands, not before them.
  uint32_t BandsForDraw();
  // Draws the triangle list in bands on `threads` threads; indexAt(corner)
  // gives the vertex of corner n. The threads first set up the pairs of
  // triangles and sort them into the bands they may reach, chunk by chunk,
  // then take bands and draw only each band's pairs from their set-up; a
  // band never waits for a chunk another thread sorts. Each thread makes
  // the vertex outputs it reads on its own, into its buffer: outputs
  // written on one core and read on others would have every later draw's
  // writes wait for those cores to let their copies go. Only each pair's
  // bands and set-up, written once by the thread that sorts it, are shared.
  template <class TIndexAt>
  void DrawTriangleListInBands(uint32_t threads, uint32_t triangleCount, TIndexAt indexAt);

  bool m_hasSwapChain = false;
  CSurface m_back;
  CSurface* m_target = nullptr;
  SRect m_viewport;
  SRect m_scissor;
  SBlendState m_blend;
  SDepthStencilState m_depthStencil;
  SRasterizerState m_rasterizer;
  const SCpuProgram* m_program = nullptr;
  std::vector<uint8_t> m_vertexConstants;
  std::vector<uint8_t> m_pixelConstants;
  std::array<std::shared_ptr<CTexture>, kTextureUnitCount> m_textures;
  std::array<SSamplerState, kTextureUnitCount> m_samplers;
  const uint8_t* m_vertices = nullptr;
  size_t m_vertexBytes = 0;
  uint32_t m_vertexStride = 0;
  const uint16_t* m_indices = nullptr;
  size_t m_indexCount = 0;
  uint64_t m_presentedFrames = 0;
  std::optional<SRect> m_presentedChange;

  // The tracked frame's draws (the first m_recordCount; the records are kept
  // for their storage) and the last tracked frame's, which the buffer holds
  // when m_hasLastFrame: a draw into it outside a tracked frame clears that.
  bool m_tracking = false;
  bool m_hasLastFrame = false;
  // A changed tracked frame was drawn and waits to be presented.
  bool m_trackedFramePending = false;
  bool m_frameUnchanged = false;
  std::vector<SRecordedDraw> m_records;
  size_t m_recordCount = 0;
  std::vector<SRecordedDraw> m_lastRecords;
  size_t m_lastRecordCount = 0;
  // While a kept draw is drawn: its images, taken instead of the textures'
  // current ones, and the damage every draw is clipped to (empty: none).
  const std::array<std::shared_ptr<const STextureImage>, kTextureUnitCount>* m_replayImages = nullptr;
  SRect m_frameClip;
  SRect m_trackedDamage;

  // Per draw: the texture images in use, the resources handed to programs,
  // the vertex stage's outputs for vertices from m_transformedFirst, and the
  // rasteriser.
  std::unique_ptr<std::array<CTextureSampler, kTextureUnitCount>> m_bound;
  SShaderResources m_resources;
  static constexpr uint32_t kVertexBlock = 64;
  // Draws of more vertices are split without looking at where they fall
  // (a long list seldom falls on few rows); measuring costs a vertex stage
  // here that the bands run again.
  static constexpr uint32_t kMaxMeasuredVertices = 1536;
  // Banded draws make outputs in blocks of a pair of vertices (a quad's
  // corners through indices, a third of a sprite's list), since each band
  // reads only its own pairs' vertices; sorting pairs into bands makes up
  // to kBandVertexRun blocks at once, and takes kSlotsPerChunk pairs at a time.
  static constexpr uint32_t kBandVertexBlock = 2;
  static constexpr uint32_t kBandVertexRun = 32;
  static constexpr uint32_t kSlotsPerChunk = 64;
  // The set-up of each pair of the banded draw and the pairs each band
  // draws, and for each chunk of pairs the number of the banded draw it was
  // last sorted for.
  struct SSlotSetups;
  std::unique_ptr<SSlotSetups> m_slotSetups;
  std::vector<std::atomic<uint64_t>> m_chunkDraws;
  std::vector<float> m_transformed;
  std::vector<uint8_t> m_transformedBlocks;
  uint32_t m_transformedFirst = 0;
  uint32_t m_transformedCount = 0;
  std::unique_ptr<SRasterState> m_drawState;
  uint32_t m_bandCount = 1;
  bool m_scalarSpans = false;
  // Draws unbanded draws (each band has its thread's own).
  std::unique_ptr<CRasteriser> m_rasteriser;
};

}  // namespace platform::gpu
