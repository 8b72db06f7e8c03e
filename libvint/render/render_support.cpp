#include "libvint/render/render_support.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "libvint/render/batch_quad_source.h"
#include "libvint/render/driver_texture.h"
#include "libvint/render/gpu_buffer_object.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/texture.h"
#include "platform/gpu/pipeline_state.h"
#include "platform/numeric_cast.h"

namespace libvint {

namespace {

using platform::gpu::SFloat4;
using platform::gpu::SMatrix4;
using platform::gpu::SSpriteVertex;

constexpr std::string_view kMaskProgram = "ShaderStencilRed2D";
// ShaderSprite2D draws a vertex whose index lies outside 0-15 in its colour alone.
constexpr float kNoTextureIndex = -1.0f;
// The vertex buffer's first size, in quads; it doubles as batches need.
constexpr int32_t kFirstVertexBufferQuads = 256;

bool SameBlendFunc(const SBlendFunc& a, const SBlendFunc& b) {
  return a.srcColour == b.srcColour && a.destColour == b.destColour && a.srcAlpha == b.srcAlpha &&
         a.destAlpha == b.destAlpha;
}

// Keeps a driver's texture alive until the batch that uses it is drawn, so
// that an object dropped between its drawing and the flush cannot take the
// texture with it.
std::shared_ptr<const void> KeeperOf(ITexture* texture) {
  auto* driverTexture = dynamic_cast<CDriverTexture*>(texture);
  if (!driverTexture) return nullptr;
  return driverTexture->shared_from_this();
}

std::vector<uint16_t> QuadIndices(int32_t quadCount) {
  std::vector<uint16_t> indices;
  indices.reserve(static_cast<size_t>(quadCount) * 6);
  for (int32_t quad = 0; quad < quadCount; ++quad) {
    const auto first = static_cast<uint16_t>(quad * 4);
    for (const uint16_t corner : {0, 1, 2, 2, 1, 3}) {
      indices.push_back(static_cast<uint16_t>(first + corner));
    }
  }
  return indices;
}

}  // namespace

CRenderSupport::CRenderSupport(IVideoDriver* videoDriver) : m_videoDriver(videoDriver) {}

CRenderSupport::~CRenderSupport() {
  if (!m_videoDriver) return;
  m_videoDriver->ReleaseBuffer(m_vertexBuffer);
  m_videoDriver->ReleaseBuffer(m_perspectiveBuffer);
  m_videoDriver->ReleaseBuffer(m_quadIndexBuffer);
}

void CRenderSupport::ResetFrame() {
  m_matrixStack.clear();
  m_modelViewMatrix = SMatrix4::Identity();
  m_drawCount = 0;
  m_batchProgram = nullptr;
  m_batchProgramName.clear();
  m_batchTextures.clear();
  m_batchTextureKeepers.clear();
  m_batchVertices.clear();
  m_frameBatches.clear();
}

void CRenderSupport::FlushBatch() {
  if (m_batchVertices.empty() || !m_batchProgram) return;
  m_videoDriver->SetBlendFunc(m_batchBlendFunc);
  DrawQuads(m_batchProgram, m_batchVertices, m_batchTextures);
  m_frameBatches.push_back(static_cast<int32_t>(m_batchVertices.size() / 4));
  m_batchVertices.clear();
  m_batchTextures.clear();
  m_batchTextureKeepers.clear();
}

void CRenderSupport::SetOrthographicProjection(float x, float y, float width, float height) {
  if (!(width > 0.0f) || !(height > 0.0f)) return;
  m_projectionMatrix = {{{2.0f / width, 0.0f, 0.0f, 0.0f},
                         {0.0f, -2.0f / height, 0.0f, 0.0f},
                         {0.0f, 0.0f, 1.0f, 0.0f},
                         {-1.0f - 2.0f * x / width, 1.0f + 2.0f * y / height, 0.0f, 1.0f}}};
}

void CRenderSupport::SetViewMatrix(const SMatrix4& matrix) {
  m_viewMatrix = matrix;
  m_viewIsIdentity = matrix == SMatrix4::Identity();
}

void CRenderSupport::PushMatrix() { m_matrixStack.push_back(m_modelViewMatrix); }

void CRenderSupport::PopMatrix() {
  if (m_matrixStack.empty()) return;
  m_modelViewMatrix = m_matrixStack.back();
  m_matrixStack.pop_back();
}

void CRenderSupport::PrependMatrix(const SMatrix4& matrix) { m_modelViewMatrix = m_modelViewMatrix * matrix; }

bool CRenderSupport::PushClipRect(const platform::gpu::SRect& rect, bool intersect) {
  SClip clip{static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
             static_cast<float>(rect.bottom)};
  if (intersect && !m_clipStack.empty()) {
    const SClip& top = m_clipStack.back();
    clip = {std::max(clip.left, top.left), std::max(clip.top, top.top), std::min(clip.right, top.right),
            std::min(clip.bottom, top.bottom)};
  }
  m_clipStack.push_back(clip);
  ApplyClipRect();
  return clip.right > clip.left && clip.bottom > clip.top;
}

void CRenderSupport::PopClipRect() {
  if (m_clipStack.empty()) return;
  m_clipStack.pop_back();
  ApplyClipRect();
}

void CRenderSupport::ApplyClipRect() {
  if (!m_videoDriver) return;
  const bool on = !m_clipStack.empty();
  const platform::gpu::SRect scissor = on ? ScissorOf(m_clipStack.back()) : platform::gpu::SRect{};
  if (on == m_scissorOn && scissor == m_scissor) return;
  FlushBatch();
  m_scissorOn = on;
  m_scissor = scissor;
  m_videoDriver->SetScissor(on, scissor.left, scissor.top, scissor.right, scissor.bottom);
}

bool CRenderSupport::BeginMask(const IBatchQuadSource& object) {
  ITexture* texture = object.GetBatchMaskTexture();
  if (!texture || !texture->IsValid() || !m_videoDriver) return false;
  if (static_cast<int32_t>(m_masks.size()) >= kMaxMaskDepth) return false;
  if (!m_videoDriver->GetGPUProgram(kMaskProgram)) return false;
  FlushBatch();
  TRenderQuad quad;
  object.GetBatchQuad(quad);
  SMask mask;
  texture = texture->GetBaseTexture();
  for (const SRenderVertex& vertex : quad) mask.vertices.push_back(ToClipSpace(vertex, 0.0f, 1.0f));
  mask.texture = texture;
  mask.textureKeeper = KeeperOf(texture);
  const auto depth = static_cast<uint8_t>(m_masks.size());
  DrawMaskStencil(mask, depth, static_cast<uint8_t>(depth + 1));
  m_masks.push_back(std::move(mask));
  ApplyStencil();
  return true;
}

void CRenderSupport::EndMask() {
  if (m_masks.empty()) return;
  FlushBatch();
  const auto depth = static_cast<uint8_t>(m_masks.size());
  // Drawing the mask again takes its area back to the depth beneath, so
  // that the masks still open keep their own area.
  DrawMaskStencil(m_masks.back(), depth, static_cast<uint8_t>(depth - 1));
  m_masks.pop_back();
  ApplyStencil();
}

void CRenderSupport::PushStencilReference(uint8_t reference, bool write) {
  FlushBatch();
  m_stencilReferences.push_back({reference, write});
  ApplyStencil();
}

void CRenderSupport::PopStencilReference() {
  if (m_stencilReferences.empty()) return;
  FlushBatch();
  m_stencilReferences.pop_back();
  ApplyStencil();
}

const std::shared_ptr<IGPUBufferObject>& CRenderSupport::GetQuadIndexBuffer() {
  if (!m_quadIndexBuffer && m_videoDriver) {
    const std::vector<uint16_t> indices = QuadIndices(kMaxBatchQuads);
    m_quadIndexBuffer =
        m_videoDriver->CreateBuffer(kGPUBufferIndex, kGPUBufferStatic, indices.data(),
                                    static_cast<uint32_t>(indices.size() * sizeof(uint16_t)), sizeof(uint16_t), 0);
  }
  return m_quadIndexBuffer;
}

void CRenderSupport::BatchDisplayObject(const IBatchQuadSource& object, float alpha, ITexture* texture) {
  TRenderQuad quad;
  object.GetBatchQuad(quad);
  BatchTexturedQuad(quad, object.GetBatchProgramName().c_str(), texture, object.GetBatchBlendFunc(), alpha);
}

void CRenderSupport::BatchTexturedQuad(const TRenderQuad& quad, std::string_view programName, ITexture* texture,
                                       const SBlendFunc& blendFunc, float alpha) {
  if (!m_videoDriver) return;
  // Regions of one picture share its base texture's slot.
  texture = texture && texture->IsValid() ? texture->GetBaseTexture() : nullptr;
  IGPUProgram* program = m_videoDriver->GetGPUProgram(programName);
  if (!program) return;
  const SBlendFunc& blend = DrawnBlendFunc(blendFunc);
  int32_t slot = 0;
  if (!FitsPendingBatch(programName, program, texture, blend, slot)) {
    FlushBatch();
    StartBatch(programName, program, blend);
    slot = 0;
  }
  float textureIndex = kNoTextureIndex;
  if (texture) {
    if (slot == static_cast<int32_t>(m_batchTextures.size())) {
      m_batchTextures.push_back(texture);
      m_batchTextureKeepers.push_back(KeeperOf(texture));
    }
    textureIndex = static_cast<float>(slot);
  }
  AppendQuad(quad, textureIndex, alpha);
}

void CRenderSupport::DrawPerspectiveQuads(std::span<const SRenderVertex> vertices, std::string_view programName,
                                          ITexture* texture, const SBlendFunc& blendFunc, float alpha) {
  if (!m_videoDriver || vertices.empty() || vertices.size() % 4 != 0) return;
  if (!texture || !texture->IsValid()) return;
  IGPUProgram* program = m_videoDriver->GetGPUProgram(programName);
  if (!program || !EnsurePerspectiveBuffers()) return;
  FlushBatch();
  m_videoDriver->SetBlendFunc(DrawnBlendFunc(blendFunc));
  constexpr size_t kChunkVertices = static_cast<size_t>(kMaxPerspectiveQuads) * 4;
  std::vector<platform::gpu::STexturedVertex> chunk;
  chunk.reserve(kChunkVertices);
  for (size_t first = 0; first < vertices.size(); first += kChunkVertices) {
    chunk.clear();
    const size_t end = std::min(vertices.size(), first + kChunkVertices);
    for (size_t index = first; index < end; ++index) {
      const SRenderVertex& vertex = vertices[index];
      chunk.push_back({{vertex.x, vertex.y, 0.0f},
                       {vertex.red, vertex.green, vertex.blue, vertex.alpha * alpha},
                       {vertex.u, vertex.v}});
    }
    DrawPerspectiveChunk(program, chunk, texture->GetBaseTexture());
  }
}

bool CRenderSupport::BeginRenderToTexture(ITexture* target, bool clear) {
  if (!m_videoDriver || !target) return false;
  FlushBatch();
  ITexture* previous = m_videoDriver->GetRenderTarget();
  if (!m_videoDriver->SetRenderTarget(target)) return false;
  m_savedTargets.push_back({previous, m_modelViewMatrix, m_viewMatrix, m_projectionMatrix, std::move(m_matrixStack),
                            std::move(m_clipStack), std::move(m_masks), std::move(m_stencilReferences)});
  m_matrixStack.clear();
  m_clipStack.clear();
  m_masks.clear();
  m_stencilReferences.clear();
  ApplyClipRect();
  ApplyStencil();
  if (clear) m_videoDriver->ClearRenderTarget(0.0f, 0.0f, 0.0f, 0.0f);
  int32_t width = 0;
  int32_t height = 0;
  target->GetSize(width, height);
  m_modelViewMatrix = SMatrix4::Identity();
  SetViewMatrix(SMatrix4::Identity());
  SetOrthographicProjection(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  return true;
}

void CRenderSupport::EndRenderToTexture() {
  if (m_savedTargets.empty()) return;
  FlushBatch();
  SSavedTarget saved = std::move(m_savedTargets.back());
  m_savedTargets.pop_back();
  m_videoDriver->SetRenderTarget(saved.target);
  m_modelViewMatrix = saved.modelView;
  SetViewMatrix(saved.view);
  m_projectionMatrix = saved.projection;
  m_matrixStack = std::move(saved.matrixStack);
  m_clipStack = std::move(saved.clipStack);
  m_masks = std::move(saved.masks);
  m_stencilReferences = std::move(saved.stencilReferences);
  // The scissor was switched off for the texture; the clip is put back as it was.
  m_scissorOn = false;
  m_scissor = {};
  m_videoDriver->SetScissor(false, 0, 0, 0, 0);
  ApplyClipRect();
  ApplyStencil();
}

bool CRenderSupport::FitsPendingBatch(std::string_view programName, IGPUProgram* program, ITexture* texture,
                                      const SBlendFunc& blendFunc, int32_t& slot) const {
  if (!m_batchProgram || m_batchVertices.empty()) return false;
  if (program != m_batchProgram || programName != m_batchProgramName.c_str()) return false;
  if (!SameBlendFunc(blendFunc, m_batchBlendFunc)) return false;
  if (static_cast<int32_t>(m_batchVertices.size() / 4) >= kMaxBatchQuads) return false;
  const auto found = std::find(m_batchTextures.begin(), m_batchTextures.end(), texture);
  slot = static_cast<int32_t>(found - m_batchTextures.begin());
  if (!texture || found != m_batchTextures.end()) return true;
  return static_cast<int32_t>(m_batchTextures.size()) < m_batchTextureLimit;
}

void CRenderSupport::StartBatch(std::string_view programName, IGPUProgram* program, const SBlendFunc& blendFunc) {
  m_batchProgramName = TTndString<char>(programName);
  m_batchProgram = program;
  m_batchBlendFunc = blendFunc;
  m_batchTextureLimit =
      std::clamp(program->GetSamplersMaxCount(), 1, static_cast<int32_t>(platform::gpu::kTextureUnitCount));
}

void CRenderSupport::AppendQuad(const TRenderQuad& quad, float textureIndex, float alpha) {
  for (const SRenderVertex& vertex : quad) {
    m_batchVertices.push_back(ToClipSpace(vertex, textureIndex, alpha));
  }
}

SSpriteVertex CRenderSupport::ToClipSpace(const SRenderVertex& vertex, float textureIndex, float alpha) const {
  SFloat4 placed = platform::gpu::MulColumn(m_modelViewMatrix, SFloat4{vertex.x, vertex.y, 0.0f, 1.0f});
  if (!m_viewIsIdentity) placed = platform::gpu::MulColumn(m_viewMatrix, placed);
  placed = platform::gpu::MulColumn(m_projectionMatrix, placed);
  // The 2D programs take positions as clip space with w = 1.
  const float w = placed.w != 0.0f ? placed.w : 1.0f;
  SSpriteVertex out;
  out.position = {placed.x / w, placed.y / w, placed.z / w};
  out.colour = {vertex.red, vertex.green, vertex.blue, vertex.alpha * alpha};
  out.uv = {vertex.u, vertex.v};
  out.textureIndex = textureIndex;
  return out;
}

void CRenderSupport::DrawQuads(IGPUProgram* program, const std::vector<SSpriteVertex>& vertices,
                               const std::vector<ITexture*>& textures) {
  if (!EnsureBuffers(static_cast<int32_t>(vertices.size() / 4))) return;
  m_vertexBuffer->Update(vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(SSpriteVertex)));
  program->Begin();
  for (size_t unit = 0; unit < textures.size(); ++unit) {
    m_videoDriver->SetTexture(static_cast<uint32_t>(unit), textures[unit]);
  }
  m_vertexBuffer->Bind();
  m_quadIndexBuffer->Bind();
  program->Apply();
  m_videoDriver->DrawIndexed(static_cast<uint32_t>(vertices.size() / 4 * 6));
  m_vertexBuffer->Unbind();
  m_quadIndexBuffer->Unbind();
  program->End();
  ++m_drawCount;
}

bool CRenderSupport::EnsureBuffers(int32_t quads) {
  if (!GetQuadIndexBuffer() || quads > kMaxBatchQuads) return false;
  if (m_vertexBuffer && quads <= m_vertexBufferQuads) return true;
  int32_t room = std::max(m_vertexBufferQuads, kFirstVertexBufferQuads);
  while (room < quads) room *= 2;
  room = std::min(room, kMaxBatchQuads);
  std::shared_ptr<IGPUBufferObject> grown =
      m_videoDriver->CreateBuffer(kGPUBufferVertex, kGPUBufferDynamic, nullptr,
                                  static_cast<uint32_t>(room) * 4 * sizeof(SSpriteVertex), sizeof(SSpriteVertex), 0);
  if (!grown) return false;
  m_videoDriver->ReleaseBuffer(m_vertexBuffer);
  m_vertexBuffer = std::move(grown);
  m_vertexBufferQuads = room;
  return true;
}

bool CRenderSupport::EnsurePerspectiveBuffers() {
  if (!GetQuadIndexBuffer()) return false;
  if (!m_perspectiveBuffer) {
    m_perspectiveBuffer = m_videoDriver->CreateBuffer(
        kGPUBufferVertex, kGPUBufferDynamic, nullptr,
        static_cast<uint32_t>(kMaxPerspectiveQuads) * 4 * sizeof(platform::gpu::STexturedVertex),
        sizeof(platform::gpu::STexturedVertex), 0);
  }
  return m_perspectiveBuffer != nullptr;
}

void CRenderSupport::DrawPerspectiveChunk(IGPUProgram* program,
                                          const std::vector<platform::gpu::STexturedVertex>& vertices,
                                          ITexture* texture) {
  m_perspectiveBuffer->Update(vertices.data(),
                              static_cast<uint32_t>(vertices.size() * sizeof(platform::gpu::STexturedVertex)));
  program->Begin();
  m_videoDriver->SetTexture(0, texture);
  m_perspectiveBuffer->Bind();
  m_quadIndexBuffer->Bind();
  program->SetUniformMatrix("VRC_MMatrix", 1, false, &m_modelViewMatrix.registers[0].x);
  program->SetUniformMatrix("VRC_VMatrix", 1, false, &m_viewMatrix.registers[0].x);
  program->SetUniformMatrix("VRC_PMatrix", 1, false, &m_projectionMatrix.registers[0].x);
  program->Apply();
  m_videoDriver->DrawIndexed(static_cast<uint32_t>(vertices.size() / 4 * 6));
  m_perspectiveBuffer->Unbind();
  m_quadIndexBuffer->Unbind();
  m_videoDriver->SetTexture(0, nullptr);
  program->End();
  ++m_drawCount;
}

void CRenderSupport::DrawMaskStencil(const SMask& mask, uint8_t testReference, uint8_t writeReference) {
  IGPUProgram* program = m_videoDriver->GetGPUProgram(kMaskProgram);
  if (!program) return;
  m_videoDriver->SetStencil(kStencilTestEqualWrite, testReference, writeReference);
  DrawQuads(program, mask.vertices, {mask.texture});
}

void CRenderSupport::ApplyStencil() {
  if (!m_videoDriver) return;
  if (!m_stencilReferences.empty()) {
    const SStencilReference& top = m_stencilReferences.back();
    m_videoDriver->SetStencil(top.write ? kStencilWrite : kStencilTestEqual, top.reference, top.reference);
    return;
  }
  if (m_masks.empty()) {
    m_videoDriver->SetStencil(kStencilOff, 0, 0);
    return;
  }
  m_videoDriver->SetStencil(kStencilTestEqual, static_cast<uint8_t>(m_masks.size()), 0);
}

const SBlendFunc& CRenderSupport::DrawnBlendFunc(const SBlendFunc& blendFunc) const {
  return !m_savedTargets.empty() && SameBlendFunc(blendFunc, kDefaultBlendFunc) ? kIntoTextureBlendFunc : blendFunc;
}

SMatrix4 CRenderSupport::ViewProjection() const {
  return m_viewIsIdentity ? m_projectionMatrix : m_projectionMatrix * m_viewMatrix;
}

platform::gpu::SRect CRenderSupport::ScissorOf(const SClip& clip) const {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  m_videoDriver->GetViewport(left, top, right, bottom);
  const SMatrix4 toClip = ViewProjection();
  const auto toPixels = [&](float x, float y) {
    const SFloat4 placed = platform::gpu::MulColumn(toClip, SFloat4{x, y, 0.0f, 1.0f});
    const float w = placed.w != 0.0f ? placed.w : 1.0f;
    const float px = static_cast<float>(left) + (placed.x / w + 1.0f) * 0.5f * static_cast<float>(right - left);
    const float py = static_cast<float>(top) + (1.0f - placed.y / w) * 0.5f * static_cast<float>(bottom - top);
    return std::pair{platform::ClampToInteger<int32_t>(std::round(px)),
                     platform::ClampToInteger<int32_t>(std::round(py))};
  };
  const auto [x0, y0] = toPixels(clip.left, clip.top);
  const auto [x1, y1] = toPixels(clip.right, clip.bottom);
  platform::gpu::SRect scissor{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  // An empty clip draws nothing, which an empty scissor says.
  if (clip.right <= clip.left || clip.bottom <= clip.top) scissor = {0, 0, 0, 0};
  return scissor;
}

}  // namespace libvint
