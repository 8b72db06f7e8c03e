#include "platform/gpu/software_device.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <utility>

#include "platform/gpu/band_pool.h"
#include "platform/gpu/internal/rasteriser.h"
#include "platform/gpu/internal/recorded_draw.h"
#include "platform/gpu/internal/texture_sampler.h"

namespace platform::gpu {

namespace {

SRect Intersect(const SRect& a, const SRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

const std::shared_ptr<CTexture> kNoTexture;

// Below this many pixels a draw stays on its thread: handing bands over
// costs some microseconds.
constexpr int64_t kMinBandedPixels = 16384;
constexpr int32_t kMinBandRows = 16;
// A draw is cut into more bands than threads, so that threads that start
// late, or lose their processor, leave less for the others to wait on: the
// threads that end first wait about half a band each for the last one. A
// pair's set-up is shared by the bands it reaches, so a band edge costs
// little (four bands a thread: 0.6 % more instructions than two).
constexpr uint32_t kBandsPerThread = 4;
constexpr uint32_t kMaxBands = 32;

// What a thread drawing bands keeps for itself, whichever device's band it
// draws: the rasteriser and its own copy of the draw's vertex outputs.
// Outputs written on one core and read on others would have every later
// draw's writes wait for those cores to let their copies go.
struct SBandThreadState {
  CRasteriser rasteriser;
  std::vector<float> records;
  std::vector<uint8_t> blocks;
  // The banded draw whose outputs `records` holds.
  uint64_t draw = 0;
};

// Numbers every banded draw of the process, so that a thread knows when
// its outputs belong to another draw.
std::atomic<uint64_t> g_bandedDraws{0};

// What the threads of a banded draw take in turn: chunks of pairs to sort
// into bands, then bands; on lines of their own, as every thread writes them.
struct SBandClaims {
  alignas(64) std::atomic<uint32_t> nextChunk{0};
  alignas(64) std::atomic<uint32_t> nextBand{0};
};

// Sets up a pair of triangles once, for every band it reaches; a pair of
// which a triangle cannot be read is drawn by each band.
template <class TVertexAt>
void SetUpSlot(CRasteriser& rasteriser, uint32_t slot, uint32_t triangleCount, TVertexAt vertexAt,
               CRasteriser::SPairSetup* setup) {
  setup->kind = CRasteriser::SPairSetup::EKind::Own;
  const uint32_t t = slot * 2;
  if (t + 1 >= triangleCount) return;
  const float* first[3] = {vertexAt(t * 3), vertexAt(t * 3 + 1), vertexAt(t * 3 + 2)};
  const float* second[3] = {vertexAt(t * 3 + 3), vertexAt(t * 3 + 4), vertexAt(t * 3 + 5)};
  for (int i = 0; i < 3; ++i) {
    if (!first[i] || !second[i]) return;
  }
  rasteriser.SetUpPair(first, second, setup);
}

// The bands (bit n for band n, rows from bandTop(n)) rows [top, bottom] fall in.
template <class TBandTop>
uint32_t RowsBands(int32_t top, int32_t bottom, uint32_t bands, const TBandTop& bandTop) {
  uint32_t mask = 0;
  for (uint32_t band = 0; band < bands && bandTop(band) <= bottom; ++band) {
    if (top < bandTop(band + 1)) mask |= 1u << band;
  }
  return mask;
}

}  // namespace

// The set-up of each pair of the banded draw, and for each chunk of pairs,
// per band, the pairs (bit n for the chunk's n-th) that may draw in it: a
// band reads its own pairs' bits only. A chunk's bits are written by the
// thread that sorts it, on lines of their own.
struct CSoftwareDevice::SSlotSetups {
  struct alignas(64) SChunkBands {
    uint64_t slots[kMaxBands];
  };
  static_assert(kSlotsPerChunk == 64, "a chunk's pairs are the bits of one word");
  std::vector<CRasteriser::SPairSetup> slots;
  std::vector<SChunkBands> chunks;
};

CSoftwareDevice::CSoftwareDevice()
    : m_bound(std::make_unique<std::array<CTextureSampler, kTextureUnitCount>>()),
      m_slotSetups(std::make_unique<SSlotSetups>()),
      m_drawState(std::make_unique<SRasterState>()),
      m_rasteriser(std::make_unique<CRasteriser>()) {
  SetBandCount(CBandPool::GetInstance().GetThreadCount());
}

void CSoftwareDevice::SetBandCount(uint32_t count) { m_bandCount = std::clamp(count, 1u, CBandPool::kMaxThreads); }

CSoftwareDevice::~CSoftwareDevice() = default;

bool CSoftwareDevice::CreateSwapChain(int32_t width, int32_t height) {
  if (!AllocateBuffers(width, height)) return false;
  m_hasSwapChain = true;
  m_presentedFrames = 0;
  return true;
}

bool CSoftwareDevice::ResizeSwapChain(int32_t width, int32_t height) {
  return m_hasSwapChain && AllocateBuffers(width, height);
}

SRect CSoftwareDevice::GetRenderTargetRect() const {
  const CSurface& target = m_target ? *m_target : m_back;
  return {0, 0, target.GetWidth(), target.GetHeight()};
}

void CSoftwareDevice::SetVertexConstants(std::span<const uint8_t> bytes) {
  m_vertexConstants.assign(bytes.begin(), bytes.end());
}

void CSoftwareDevice::SetPixelConstants(std::span<const uint8_t> bytes) {
  m_pixelConstants.assign(bytes.begin(), bytes.end());
}

void CSoftwareDevice::SetTexture(uint32_t unit, std::shared_ptr<CTexture> texture) {
  if (unit < kTextureUnitCount) m_textures[unit] = std::move(texture);
}

const std::shared_ptr<CTexture>& CSoftwareDevice::GetTexture(uint32_t unit) const {
  return unit < kTextureUnitCount ? m_textures[unit] : kNoTexture;
}

void CSoftwareDevice::SetSampler(uint32_t unit, const SSamplerState& sampler) {
  if (unit < kTextureUnitCount) m_samplers[unit] = sampler;
}

void CSoftwareDevice::SetVertexBuffer(const void* data, size_t byteSize, uint32_t stride) {
  m_vertices = static_cast<const uint8_t*>(data);
  m_vertexBytes = data ? byteSize : 0;
  m_vertexStride = stride;
}

void CSoftwareDevice::SetIndexBuffer(const uint16_t* indices, size_t count) {
  m_indices = indices;
  m_indexCount = indices ? count : 0;
}

bool CSoftwareDevice::BeginDraw() {
  if (!m_program || !m_program->vertex || !m_program->pixels || m_program->varyingCount > kMaxVaryingFloats) {
    return false;
  }
  if (!m_vertices || m_vertexStride == 0 || m_vertexStride < m_program->vertexSize) return false;
  const SRect targetRect = GetRenderTargetRect();
  const SRect viewport = m_viewport.IsEmpty() ? targetRect : m_viewport;
  SRect region = Intersect(targetRect, viewport);
  if (m_rasterizer.scissor) region = Intersect(region, m_scissor);
  if (!m_frameClip.IsEmpty()) region = Intersect(region, m_frameClip);
  if (region.IsEmpty()) return false;
  // A draw outside a tracked frame changes what the buffer holds.
  if (m_target == nullptr) m_hasLastFrame = false;

  m_resources.vertexConstants = m_vertexConstants;
  m_resources.pixelConstants = m_pixelConstants;
  for (uint32_t unit = 0; unit < kTextureUnitCount; ++unit) {
    CTextureSampler& sampler = (*m_bound)[unit];
    if (m_textures[unit]) {
      sampler.Bind(m_replayImages ? (*m_replayImages)[unit] : m_textures[unit]->GetImage(), m_samplers[unit]);
    } else {
      sampler.Unbind();
    }
    m_resources.textures[unit] = sampler.IsBound() ? &sampler : nullptr;
  }
  // Planes with a pending clear, or colour lent to a texture, are filled
  // here, not by the bands at once.
  GetRenderTarget().GetColourData();
  if (m_depthStencil.depthTest || m_depthStencil.depthWrite) GetRenderTarget().GetDepthData();
  if (m_depthStencil.stencil != EStencilMode::Off) GetRenderTarget().GetStencilData();
  SRasterState& state = *m_drawState;
  state = {};
  state.target = &GetRenderTarget();
  state.region = region;
  state.viewport = viewport;
  state.program = m_program;
  state.resources = &m_resources;
  state.samplers = m_bound.get();
  state.blend = m_blend;
  state.depthStencil = m_depthStencil;
  state.rasterizer = m_rasterizer;
  state.scalarSpans = m_scalarSpans;
  if (m_rasteriser->Begin(state)) return true;
  EndDraw();
  return false;
}

void CSoftwareDevice::EndDraw() {
  // Images are let go at once, so that a texture's old image is freed after
  // the upload that replaced it rather than at the next draw.
  for (CTextureSampler& sampler : *m_bound) sampler.Unbind();
  for (const ITextureSlot*& slot : m_resources.textures) slot = nullptr;
}

void CSoftwareDevice::TransformVertices(uint32_t first, uint32_t count) {
  m_transformedFirst = first;
  m_transformedCount = VerticesFrom(first, count);
  const size_t floats = static_cast<size_t>(m_transformedCount) * (4 + m_program->varyingCount);
  if (m_transformed.size() < floats) m_transformed.resize(floats);
  m_transformedBlocks.assign((m_transformedCount + kVertexBlock - 1) / kVertexBlock, 0);
}

void CSoftwareDevice::MakeVertexBlocks(uint32_t block, uint32_t blockSize, uint32_t run, std::vector<float>& records,
                                       std::vector<uint8_t>& blocks) const {
  // Blocks are made when first used, so that their outputs are still in
  // the cache when the rasteriser reads them; up to `run` blocks not made
  // yet go in one call.
  uint32_t last = block;
  while (last + 1 < blocks.size() && last + 1 - block < run && !blocks[last + 1]) ++last;
  const uint32_t start = block * blockSize;
  const uint32_t count = std::min((last + 1) * blockSize, m_transformedCount) - start;
  const size_t recordFloats = 4 + m_program->varyingCount;
  m_program->vertex(m_vertices + static_cast<size_t>(m_transformedFirst + start) * m_vertexStride, m_vertexStride,
                    count, m_resources, records.data() + static_cast<size_t>(start) * recordFloats);
  std::fill(blocks.begin() + block, blocks.begin() + last + 1, uint8_t{1});
}

uint32_t CSoftwareDevice::VerticesFrom(uint32_t first, uint32_t count) const {
  if (m_vertexBytes < m_program->vertexSize) return 0;
  const uint64_t total = (m_vertexBytes - m_program->vertexSize) / m_vertexStride + 1;
  return first >= total ? 0 : static_cast<uint32_t>(std::min<uint64_t>(count, total - first));
}

uint32_t CSoftwareDevice::BandsForDraw() {
  const SRect& region = m_drawState->region;
  const int32_t rows = region.bottom - region.top;
  const uint32_t bands = std::min<uint32_t>(m_bandCount, static_cast<uint32_t>(rows / kMinBandRows));
  if (bands <= 1) return 1;
  int64_t width = region.right - region.left;
  if (width * rows < kMinBandedPixels) return 1;
  if (m_transformedCount > kMaxMeasuredVertices) return bands;
  // The pixels the vertices' bounding box covers; anything behind the eye
  // or off the float range counts as the whole region.
  const SRect& vp = m_drawState->viewport;
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (uint32_t i = 0; i < m_transformedCount; ++i) {
    const float* record = TransformedVertex(m_transformedFirst + i);
    if (!(record[3] > 0.0f)) return bands;
    const double x = record[0] / record[3];
    const double y = record[1] / record[3];
    if (!std::isfinite(x) || !std::isfinite(y)) return bands;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  const double halfWidth = (vp.right - vp.left) * 0.5;
  const double halfHeight = (vp.bottom - vp.top) * 0.5;
  const double left = std::max<double>(region.left, vp.left + (minX + 1.0) * halfWidth);
  const double right = std::min<double>(region.right, vp.left + (maxX + 1.0) * halfWidth);
  const double top = std::max<double>(region.top, vp.top + (1.0 - maxY) * halfHeight);
  const double bottom = std::min<double>(region.bottom, vp.top + (1.0 - minY) * halfHeight);
  if (!(right > left && bottom > top)) return 1;
  width = static_cast<int64_t>(right - left) + 1;
  return width * (static_cast<int64_t>(bottom - top) + 1) < kMinBandedPixels ? 1 : bands;
}

template <class TIndexAt>
void CSoftwareDevice::DrawTriangleListInBands(uint32_t threads, uint32_t triangleCount, TIndexAt indexAt) {
  const SRect& region = m_drawState->region;
  const int64_t rows = region.bottom - region.top;
  const uint32_t bands = std::clamp<uint32_t>(static_cast<uint32_t>(rows / kMinBandRows), threads,
                                              std::min(threads * kBandsPerThread, kMaxBands));
  int32_t tops[kMaxBands + 1];
  for (uint32_t band = 0; band <= bands; ++band) tops[band] = region.top + static_cast<int32_t>(rows * band / bands);
  const auto bandTop = [&](uint32_t band) { return tops[band]; };
  const uint32_t slots = (triangleCount + 1) / 2;
  const uint32_t chunks = (slots + kSlotsPerChunk - 1) / kSlotsPerChunk;
  if (m_slotSetups->slots.size() < slots) m_slotSetups->slots.resize(slots);
  if (m_slotSetups->chunks.size() < chunks) m_slotSetups->chunks.resize(chunks);
  CRasteriser::SPairSetup* const setups = m_slotSetups->slots.data();
  SSlotSetups::SChunkBands* const chunkBands = m_slotSetups->chunks.data();
  const size_t floats = static_cast<size_t>(m_transformedCount) * (4 + m_program->varyingCount);
  const size_t blockCount = (m_transformedCount + kBandVertexBlock - 1) / kBandVertexBlock;
  const uint64_t draw = g_bandedDraws.fetch_add(1, std::memory_order_relaxed) + 1;
  if (m_chunkDraws.size() < chunks) m_chunkDraws = std::vector<std::atomic<uint64_t>>(chunks);
  SBandClaims claims;
  const uint32_t tasks = std::min(threads, CBandPool::GetInstance().GetThreadCount());
  CBandPool::GetInstance().Run(tasks, [&](uint32_t) {
    // On the heap: the rasteriser's buffers would weigh on every thread's own storage.
    thread_local const std::unique_ptr<SBandThreadState> state = std::make_unique<SBandThreadState>();
    SBandThreadState& own = *state;
    if (own.draw != draw) {
      if (own.records.size() < floats) own.records.resize(floats);
      own.blocks.assign(blockCount, 0);
      own.draw = draw;
    }
    if (!own.rasteriser.Begin(*m_drawState)) return;
    const auto vertexAt = [&](uint32_t corner, uint32_t run) {
      return VertexOutput(indexAt(corner), own.records, own.blocks, kBandVertexBlock, run);
    };
    // First which bands each pair of triangles may reach, in chunks taken by
    // whichever thread is free; the outputs made here serve this thread's bands.
    for (uint32_t chunk = claims.nextChunk.fetch_add(1); chunk < chunks; chunk = claims.nextChunk.fetch_add(1)) {
      const uint32_t start = chunk * kSlotsPerChunk;
      const uint32_t end = std::min(slots, start + kSlotsPerChunk);
      const auto sortOne = [&](uint32_t corner) { return vertexAt(corner, kBandVertexRun); };
      uint64_t bandSlots[kMaxBands] = {};
      for (uint32_t slot = start; slot < end; ++slot) {
        CRasteriser::SPairSetup& setup = setups[slot];
        SetUpSlot(own.rasteriser, slot, triangleCount, sortOne, &setup);
        uint32_t reach = 0;
        if (setup.kind == CRasteriser::SPairSetup::EKind::Rows) {
          reach = RowsBands(setup.box.top, setup.box.bottom, bands, bandTop);
        } else if (setup.kind == CRasteriser::SPairSetup::EKind::Own) {
          reach = SlotBands(own.rasteriser, slot, triangleCount, bands, bandTop, sortOne);
        }
        for (; reach != 0; reach &= reach - 1) bandSlots[std::countr_zero(reach)] |= uint64_t{1} << (slot - start);
      }
      std::copy(bandSlots, bandSlots + bands, chunkBands[chunk].slots);
      m_chunkDraws[chunk].store(draw, std::memory_order_release);
    }
    const auto drawOne = [&](uint32_t corner) { return vertexAt(corner, 1); };
    for (uint32_t band = claims.nextBand.fetch_add(1); band < bands; band = claims.nextBand.fetch_add(1)) {
      SRasterState bandState = *m_drawState;
      bandState.bandTop = bandTop(band);
      bandState.bandBottom = bandTop(band + 1);
      bandState.pairsInBand = true;
      if (!own.rasteriser.Begin(bandState)) continue;
      const uint32_t bit = 1u << band;
      for (uint32_t chunk = 0; chunk < chunks; ++chunk) {
        const uint32_t end = std::min(slots, (chunk + 1) * kSlotsPerChunk);
        // A chunk still being sorted by a thread that has not got to it
        // (or lost its processor) is sorted here for this band, not waited for.
        if (m_chunkDraws[chunk].load(std::memory_order_acquire) == draw) {
          uint64_t mine = chunkBands[chunk].slots[band];
          // The next pair's set-up, written on another core, is fetched while this one draws.
          if (mine != 0) __builtin_prefetch(&setups[chunk * kSlotsPerChunk + std::countr_zero(mine)]);
          while (mine != 0) {
            const uint32_t slot = chunk * kSlotsPerChunk + static_cast<uint32_t>(std::countr_zero(mine));
            mine &= mine - 1;
            if (mine != 0) __builtin_prefetch(&setups[chunk * kSlotsPerChunk + std::countr_zero(mine)]);
            if (setups[slot].kind != CRasteriser::SPairSetup::EKind::Own) {
              own.rasteriser.DrawSetUpPair(setups[slot]);
              continue;
            }
            DrawSlot(own.rasteriser, slot, triangleCount, drawOne);
          }
          continue;
        }
        for (uint32_t slot = chunk * kSlotsPerChunk; slot < end; ++slot) {
          if (SlotBands(own.rasteriser, slot, triangleCount, bands, bandTop, drawOne) & bit) {
            DrawSlot(own.rasteriser, slot, triangleCount, drawOne);
          }
        }
      }
    }
  });
}

template <class TVertexAt, class TBandTop>
uint32_t CSoftwareDevice::SlotBands(const CRasteriser& rasteriser, uint32_t slot, uint32_t triangleCount,
                                    uint32_t bands, const TBandTop& bandTop, TVertexAt vertexAt) {
  // Every readable corner of the pair: a superset of what DrawSlot draws.
  const float* corners[6];
  int count = 0;
  const uint32_t cornerCount = std::min<uint32_t>(6, (triangleCount - slot * 2) * 3);
  for (uint32_t corner = 0; corner < cornerCount; ++corner) {
    const float* record = vertexAt(slot * 6 + corner);
    if (record) corners[count++] = record;
  }
  if (count == 0) return 0;
  const uint32_t all = bands >= 32 ? ~0u : (1u << bands) - 1;
  double top = 0.0;
  double bottom = 0.0;
  if (!rasteriser.RowSpan(corners, count, &top, &bottom)) return all;
  // Bands run down the target, so the ones the span reaches follow each other.
  uint32_t band = 0;
  while (band < bands && CRasteriser::SpanOutsideRows(top, bottom, bandTop(band), bandTop(band + 1))) ++band;
  uint32_t mask = 0;
  for (; band < bands && !CRasteriser::SpanOutsideRows(top, bottom, bandTop(band), bandTop(band + 1)); ++band) {
    mask |= 1u << band;
  }
  return mask;
}

void CSoftwareDevice::DrawTriangles(uint32_t firstVertex, uint32_t vertexCount) {
  if (m_tracking) return RecordDraw(EDrawKind::Triangles, firstVertex, vertexCount);
  if (vertexCount < 3 || !BeginDraw()) return;
  TransformVertices(firstVertex, vertexCount);
  const auto indexAt = [&](uint32_t corner) { return firstVertex + corner; };
  const uint32_t bands = BandsForDraw();
  if (bands > 1) {
    DrawTriangleListInBands(bands, m_transformedCount / 3, indexAt);
  } else {
    DrawTriangleList(*m_rasteriser, m_transformedCount / 3,
                     [&](uint32_t corner) { return TransformedVertex(indexAt(corner)); });
  }
  EndDraw();
}

void CSoftwareDevice::DrawIndexedTriangles(uint32_t indexCount, uint32_t firstIndex) {
  if (m_tracking) return RecordDraw(EDrawKind::IndexedTriangles, firstIndex, indexCount);
  if (!m_indices || firstIndex >= m_indexCount) return;
  const uint32_t available = static_cast<uint32_t>(std::min<size_t>(indexCount, m_indexCount - firstIndex));
  if (available < 3 || !BeginDraw()) return;
  const uint16_t* indices = m_indices + firstIndex;
  const auto [lowest, highest] = std::minmax_element(indices, indices + available);
  TransformVertices(*lowest, static_cast<uint32_t>(*highest - *lowest) + 1);
  const auto indexAt = [&](uint32_t corner) { return static_cast<uint32_t>(indices[corner]); };
  const uint32_t bands = BandsForDraw();
  if (bands > 1) {
    DrawTriangleListInBands(bands, available / 3, indexAt);
  } else {
    DrawTriangleList(*m_rasteriser, available / 3, [&](uint32_t corner) { return TransformedVertex(indexAt(corner)); });
  }
  EndDraw();
}

template <class TVertexAt>
void CSoftwareDevice::DrawTriangleList(CRasteriser& rasteriser, uint32_t triangleCount, TVertexAt vertexAt) {
  for (uint32_t slot = 0; slot * 2 < triangleCount; ++slot) DrawSlot(rasteriser, slot, triangleCount, vertexAt);
}

template <class TVertexAt>
void CSoftwareDevice::DrawSlot(CRasteriser& rasteriser, uint32_t slot, uint32_t triangleCount, TVertexAt vertexAt) {
  // Triangles go to the rasteriser in pairs, so that quads can be drawn whole.
  const uint32_t t = slot * 2;
  const float* first[3] = {vertexAt(t * 3), vertexAt(t * 3 + 1), vertexAt(t * 3 + 2)};
  const bool firstReadable = first[0] && first[1] && first[2];
  if (t + 1 < triangleCount && firstReadable) {
    const float* second[3] = {vertexAt(t * 3 + 3), vertexAt(t * 3 + 4), vertexAt(t * 3 + 5)};
    if (second[0] && second[1] && second[2]) {
      rasteriser.DrawTrianglePair(first, second);
      return;
    }
  }
  if (firstReadable) rasteriser.DrawTriangle(first[0], first[1], first[2]);
  if (t + 1 < triangleCount) {
    const float* second[3] = {vertexAt(t * 3 + 3), vertexAt(t * 3 + 4), vertexAt(t * 3 + 5)};
    if (second[0] && second[1] && second[2]) rasteriser.DrawTriangle(second[0], second[1], second[2]);
  }
}

void CSoftwareDevice::DrawLines(uint32_t firstVertex, uint32_t vertexCount) {
  if (m_tracking) return RecordDraw(EDrawKind::Lines, firstVertex, vertexCount);
  if (vertexCount < 2 || !BeginDraw()) return;
  TransformVertices(firstVertex, vertexCount);
  for (uint32_t i = 0; i + 2 <= m_transformedCount; i += 2) {
    const float* a = TransformedVertex(firstVertex + i);
    const float* b = TransformedVertex(firstVertex + i + 1);
    if (!a || !b) break;
    m_rasteriser->DrawLine(a, b);
  }
  EndDraw();
}

bool CSoftwareDevice::Present() {
  if (!m_hasSwapChain) return false;
  // Only a changed tracked frame knows what differs from the frame presented
  // before it: its damage, the whole buffer when it had nothing to compare with.
  m_presentedChange.reset();
  if (!m_frameUnchanged && m_trackedFramePending) m_presentedChange = m_trackedDamage;
  // A tracked frame that changed nothing left the last one in the buffer.
  if (!m_frameUnchanged) m_hasLastFrame = m_trackedFramePending;
  m_trackedFramePending = false;
  ++m_presentedFrames;
  return true;
}

bool CSoftwareDevice::AllocateBuffers(int32_t width, int32_t height) {
  CSurface back;
  if (!back.Resize(width, height)) return false;
  m_hasLastFrame = false;
  m_trackedFramePending = false;
  m_frameUnchanged = false;
  m_back = std::move(back);
  return true;
}

}  // namespace platform::gpu
