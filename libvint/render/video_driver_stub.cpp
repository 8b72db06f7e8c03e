#include "libvint/render/video_driver_stub.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>

#include "libvint/render/driver_gpu_buffer.h"
#include "libvint/render/driver_gpu_program.h"
#include "libvint/render/driver_texture.h"
#include "libvint/render/gpu_program_definitions_registrator.h"
#include "libvint/render/internal/driver_bindings.h"
#include "libvint/render/video_driver_liveness.h"
#include "platform/gpu/cpu_program_table.h"
#include "platform/window_system.h"

namespace libvint {

namespace {

using platform::gpu::EBlendFactor;

bool IsNoBlending(int32_t srcColour, int32_t destColour, int32_t srcAlpha, int32_t destAlpha) {
  constexpr auto one = static_cast<int32_t>(EBlendFactor::One);
  constexpr auto zero = static_cast<int32_t>(EBlendFactor::Zero);
  return srcColour == one && destColour == zero && srcAlpha == one && destAlpha == zero;
}

platform::gpu::EStencilMode DeviceStencilMode(int32_t mode) {
  switch (mode) {
    case kStencilWrite:
      return platform::gpu::EStencilMode::WriteReference;
    case kStencilTestEqual:
      return platform::gpu::EStencilMode::TestEqual;
    case kStencilTestEqualWrite:
      return platform::gpu::EStencilMode::TestEqualWriteReference;
    default:
      return platform::gpu::EStencilMode::Off;
  }
}

platform::gpu::ECullMode DeviceCullMode(int32_t cullMode) {
  if (cullMode == kCullFront) return platform::gpu::ECullMode::Front;
  if (cullMode == kCullBack) return platform::gpu::ECullMode::Back;
  return platform::gpu::ECullMode::None;
}

}  // namespace

namespace {

std::mutex g_liveDriversMutex;
std::unordered_set<const IVideoDriver*> g_liveDrivers;

}  // namespace

bool TndIsVideoDriverAlive(const IVideoDriver* driver) {
  const std::lock_guard<std::mutex> lock(g_liveDriversMutex);
  return g_liveDrivers.count(driver) != 0;
}

bool TndUseLiveVideoDriver(IVideoDriver* driver, const std::function<void(IVideoDriver&)>& use) {
  const std::lock_guard<std::mutex> lock(g_liveDriversMutex);
  if (driver == nullptr || g_liveDrivers.count(driver) == 0) return false;
  use(*driver);
  return true;
}

CVideoDriverStub::CVideoDriverStub() : m_bindings(std::make_shared<SDriverBindings>()) {
  const std::lock_guard<std::mutex> lock(g_liveDriversMutex);
  g_liveDrivers.insert(this);
}

CVideoDriverStub::~CVideoDriverStub() {
  const std::lock_guard<std::mutex> lock(g_liveDriversMutex);
  g_liveDrivers.erase(this);
}

// Textures belong to no one driver here, so a shared driver has nothing to lend.
bool CVideoDriverStub::Init(IWindow* window, IVideoDriver* /*sharedDriver*/) {
  SVideoDriverWindow info;
  if (!BindWindow(window, &info)) return false;
  auto device = std::make_unique<platform::gpu::CSoftwareDevice>();
  if (m_bandCount != 0) device->SetBandCount(m_bandCount);
  if (!device->CreateSwapChain(info.clientWidth, info.clientHeight)) return false;
  m_device = std::move(device);
  ApplyDepthStencil();
  PreparePrograms();
  m_ready.store(true);
  return true;
}

void CVideoDriverStub::SetBandCount(uint32_t count) {
  m_bandCount = count;
  if (m_device) m_device->SetBandCount(count);
}

bool CVideoDriverStub::ResizeBuffers(IWindow* window) {
  SVideoDriverWindow info;
  if (!m_device || !TndQueryVideoDriverWindow(window, &info)) return false;
  return m_device->ResizeSwapChain(info.clientWidth, info.clientHeight);
}

void CVideoDriverStub::SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom, bool clamp) {
  if (!m_device) return;
  platform::gpu::SRect viewport{left, top, right, bottom};
  if (clamp) {
    const platform::gpu::SRect target = m_device->GetRenderTargetRect();
    viewport = {std::max(left, target.left), std::max(top, target.top), std::min(right, target.right),
                std::min(bottom, target.bottom)};
  }
  if (viewport.IsEmpty() || viewport == m_device->GetViewport()) return;
  m_device->SetViewport(viewport);
}

void CVideoDriverStub::ReleaseIdleResources() {
  std::vector<std::shared_ptr<ITexture>> textures;
  std::vector<std::shared_ptr<IGPUBufferObject>> buffers;
  {
    const std::lock_guard<std::mutex> lock(m_releaseMutex);
    textures.swap(m_texturesToRelease);
    buffers.swap(m_buffersToRelease);
  }
  // The last references go here, outside the lock.
}

bool CVideoDriverStub::HasCapability(int32_t capability) const {
  // Capability 4 answers a device flag that the software device never raises.
  return capability == 0 || capability == 1 || capability == 3;
}

bool CVideoDriverStub::BeginFrame(bool clearColour, bool clearDepth, bool clearStencil) {
  if (!m_device) return true;
  platform::gpu::CSurface& target = m_device->GetBackBuffer();
  if (clearColour) target.ClearColour({0.0f, 0.0f, 0.0f, 1.0f});
  if (clearDepth) target.ClearDepth(1.0f);
  if (clearStencil) target.ClearStencil(0);
  return true;
}

bool CVideoDriverStub::BeginTrackedFrame() {
  if (!m_device || m_renderTarget) return BeginFrame(true, true, true);
  m_device->BeginTrackedFrame();
  return true;
}

bool CVideoDriverStub::FinishTrackedFrame() { return !m_device || m_device->FinishTrackedFrame(); }

bool CVideoDriverStub::Present() {
  if (!m_device || !m_device->Present()) return false;
  ShowFrontBuffer();
  ReleaseIdleResources();
  return true;
}

// The window shows the frame just presented. A window closing meanwhile
// refuses it; the next frame goes to the window that replaces it.
void CVideoDriverStub::ShowFrontBuffer() const {
  if (m_nativeHandle == 0) return;
  const platform::gpu::CSurface& front = m_device->GetFrontBuffer();
  std::optional<platform::SRect> changed;
  if (const std::optional<platform::gpu::SRect> part = m_device->GetPresentedChange()) {
    changed = platform::SRect{part->left, part->top, part->right, part->bottom};
  }
  platform::Windows().PresentFrame(m_nativeHandle, front.GetWidth(), front.GetHeight(), front.GetColourBytes(),
                                   changed);
}

std::shared_ptr<ITexture> CVideoDriverStub::CreateTexture(const void* pixels, int32_t width, int32_t height,
                                                          uint32_t pixelFormat, uint32_t /*flags*/, bool smoothing,
                                                          bool /*mipmaps*/, bool /*duplicate*/) {
  if (!m_ready.load()) return nullptr;
  return CDriverTexture::Create(pixels, width, height, pixelFormat, smoothing);
}

bool CVideoDriverStub::CreateTexture(std::shared_ptr<ITexture>& texture, const void* pixels, int32_t width,
                                     int32_t height, uint32_t pixelFormat, uint32_t flags, bool smoothing, bool mipmaps,
                                     bool duplicate) {
  texture = CreateTexture(pixels, width, height, pixelFormat, flags, smoothing, mipmaps, duplicate);
  return texture != nullptr;
}

std::shared_ptr<ITexture> CVideoDriverStub::CreateTextureFromRgba(std::vector<uint8_t> pixels, int32_t width,
                                                                  int32_t height, bool smoothing, bool /*mipmaps*/,
                                                                  bool /*duplicate*/) {
  if (!m_ready.load()) return nullptr;
  return CDriverTexture::CreateRgba(std::move(pixels), width, height, smoothing);
}

void CVideoDriverStub::ReleaseTexture(std::shared_ptr<ITexture> texture) {
  if (!texture) return;
  const std::lock_guard<std::mutex> lock(m_releaseMutex);
  m_texturesToRelease.push_back(std::move(texture));
}

void CVideoDriverStub::SetTexture(uint32_t unit, ITexture* texture) {
  if (!m_device || unit >= platform::gpu::kTextureUnitCount) return;
  if (!texture) {
    m_device->SetTexture(unit, nullptr);
    return;
  }
  if (!texture->IsCreated()) return;
  const auto* base = dynamic_cast<const CDriverTexture*>(texture->GetBaseTexture());
  if (!base) return;
  m_device->SetTexture(unit, base->GetDeviceTexture());
  m_device->SetSampler(
      unit, {base->IsSmoothing() ? platform::gpu::ETextureFilter::Bilinear : platform::gpu::ETextureFilter::Nearest});
}

std::shared_ptr<IGPUBufferObject> CVideoDriverStub::CreateBuffer(const void* data, int32_t kind, int32_t usage,
                                                                 uint32_t byteSize, uint32_t stride, uint32_t flags) {
  if (!m_device || flags != 0) return nullptr;
  return CDriverGPUBuffer::Create(m_bindings, data, kind, usage, byteSize, stride);
}

std::shared_ptr<IGPUBufferObject> CVideoDriverStub::CreateBuffer(int32_t kind, int32_t usage, const void* data,
                                                                 uint32_t byteSize, uint32_t stride, uint32_t flags) {
  return CreateBuffer(data, kind, usage, byteSize, stride, flags);
}

void CVideoDriverStub::ReleaseBuffer(std::shared_ptr<IGPUBufferObject>& buffer) {
  if (!buffer) return;
  const std::lock_guard<std::mutex> lock(m_releaseMutex);
  // Moving leaves the caller's holder empty.
  m_buffersToRelease.push_back(std::move(buffer));
}

IGPUProgram* CVideoDriverStub::GetGPUProgram(std::string_view name) {
  const auto found = m_programs.find(name);
  return found == m_programs.end() ? nullptr : found->second.get();
}

void CVideoDriverStub::DrawIndexed(uint32_t indexCount) {
  const std::shared_ptr<const CDriverGPUBuffer>& indexBuffer = m_bindings->indexBuffer;
  if (!indexBuffer || !PrepareDraw()) return;
  m_device->SetIndexBuffer(indexBuffer->GetIndices().data(), indexBuffer->GetIndices().size());
  m_device->DrawIndexedTriangles(indexCount);
}

void CVideoDriverStub::DrawTriangles(uint32_t firstVertex, uint32_t vertexCount) {
  if (PrepareDraw()) m_device->DrawTriangles(firstVertex, vertexCount);
}

void CVideoDriverStub::DrawLines(uint32_t firstVertex, uint32_t vertexCount) {
  if (PrepareDraw()) m_device->DrawLines(firstVertex, vertexCount);
}

void CVideoDriverStub::SetBlendFactors(int32_t source, int32_t destination) {
  SetBlendFunc(source, destination, source, destination);
}

void CVideoDriverStub::SetBlendFunc(int32_t srcColour, int32_t destColour, int32_t srcAlpha, int32_t destAlpha) {
  if (!m_device) return;
  for (const int32_t code : {srcColour, destColour, srcAlpha, destAlpha}) {
    if (!platform::gpu::IsBlendFactorCode(code)) return;
  }
  platform::gpu::SBlendState blend = m_device->GetBlendState();
  blend.enabled = !IsNoBlending(srcColour, destColour, srcAlpha, destAlpha);
  blend.srcColour = static_cast<EBlendFactor>(srcColour);
  blend.destColour = static_cast<EBlendFactor>(destColour);
  blend.srcAlpha = static_cast<EBlendFactor>(srcAlpha);
  blend.destAlpha = static_cast<EBlendFactor>(destAlpha);
  m_device->SetBlendState(blend);
}

void CVideoDriverStub::SetBlendFunc(const SBlendFunc& blendFunc) {
  SetBlendFunc(blendFunc.srcColour, blendFunc.destColour, blendFunc.srcAlpha, blendFunc.destAlpha);
}

void CVideoDriverStub::SetDepthTest(bool enabled) {
  if (!m_device) return;
  m_depthTest = enabled;
  ApplyDepthStencil();
}

void CVideoDriverStub::SetDepthWrite(bool enabled) {
  if (!m_device) return;
  m_depthWrite = enabled;
  ApplyDepthStencil();
}

void CVideoDriverStub::SetRasterizerState(int32_t cullMode, bool frontFaceCCW) {
  if (!m_device || cullMode < kCullNone || cullMode > kCullBack) return;
  if (cullMode == m_cullMode && frontFaceCCW == m_frontFaceCCW) return;
  m_cullMode = cullMode;
  m_frontFaceCCW = frontFaceCCW;
  platform::gpu::SRasterizerState rasterizer = m_device->GetRasterizerState();
  rasterizer.cull = DeviceCullMode(cullMode);
  rasterizer.frontCounterClockwise = frontFaceCCW;
  m_device->SetRasterizerState(rasterizer);
}

void CVideoDriverStub::GetViewport(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
  platform::gpu::SRect viewport;
  if (m_device) {
    viewport = m_device->GetViewport();
    if (viewport.IsEmpty()) viewport = m_device->GetRenderTargetRect();
  }
  left = viewport.left;
  top = viewport.top;
  right = viewport.right;
  bottom = viewport.bottom;
}

void CVideoDriverStub::SetScissor(bool enabled, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!m_device) return;
  platform::gpu::SRasterizerState rasterizer = m_device->GetRasterizerState();
  rasterizer.scissor = enabled;
  m_device->SetRasterizerState(rasterizer);
  m_device->SetScissorRect({left, top, right, bottom});
}

void CVideoDriverStub::SetStencil(int32_t mode, uint8_t testReference, uint8_t writeReference) {
  if (!m_device || mode < kStencilOff || mode > kStencilTestEqualWrite) return;
  platform::gpu::SDepthStencilState depthStencil = m_device->GetDepthStencilState();
  depthStencil.stencil = DeviceStencilMode(mode);
  // The device tests against stencilReference and writes it in the plain write mode.
  depthStencil.stencilReference = mode == kStencilWrite ? writeReference : testReference;
  depthStencil.stencilWriteReference = writeReference;
  m_device->SetDepthStencilState(depthStencil);
}

std::shared_ptr<ITexture> CVideoDriverStub::CreateRenderTexture(int32_t width, int32_t height, bool smoothing) {
  if (!m_device) return nullptr;
  return CDriverTexture::CreateRenderTexture(width, height, smoothing);
}

bool CVideoDriverStub::SetRenderTarget(ITexture* renderTexture) {
  if (!m_device) return false;
  auto* texture = dynamic_cast<CDriverTexture*>(renderTexture);
  if (renderTexture && (!texture || !texture->GetSurface())) return false;
  // The draws into the texture read what the frame drew so far.
  if (renderTexture) m_device->StopTracking();
  if (m_renderTarget) {
    m_renderTarget->Resolve();
  } else {
    m_backBufferViewport = m_device->GetViewport();
  }
  m_renderTarget = texture ? texture->shared_from_this() : nullptr;
  m_device->SetRenderTarget(texture ? texture->GetSurface() : nullptr);
  m_device->SetViewport(texture ? platform::gpu::SRect{} : m_backBufferViewport);
  return true;
}

ITexture* CVideoDriverStub::GetRenderTarget() const { return m_renderTarget.get(); }

void CVideoDriverStub::ClearRenderTarget(float red, float green, float blue, float alpha) {
  if (!m_device) return;
  m_device->StopTracking();
  platform::gpu::CSurface& target = m_device->GetRenderTarget();
  target.ClearColour({red, green, blue, alpha});
  target.ClearDepth(1.0f);
  target.ClearStencil(0);
}

TTndString<char> CVideoDriverStub::GetShaderProfile() const {
  switch (GetType()) {
    case kVideoDriverDirectX10:
      return "10.0";
    case kVideoDriverDirectX11:
      return "11.0";
    default:
      return "12.0";
  }
}

bool CVideoDriverStub::BindWindow(IWindow* window, SVideoDriverWindow* info) {
  m_ready.store(false);
  m_programs.clear();
  m_renderTarget.reset();
  m_backBufferViewport = {};
  *m_bindings = {};
  m_device.reset();
  m_window = nullptr;
  m_nativeHandle = 0;
  if (!TndQueryVideoDriverWindow(window, info)) return false;
  m_window = window;
  m_nativeHandle = info->nativeHandle;
  return true;
}

void CVideoDriverStub::PreparePrograms() {
  const auto definitions =
      CGPUProgramDefinitionsRegistrator::GetInstance().PrepareDefinitions(GetType(), GetShaderProfile(), kMaxSamplers);
  for (const auto& [name, definition] : definitions) {
    auto program =
        CDriverGPUProgram::Create(*definition, platform::gpu::CCpuProgramTable::GetInstance(), m_bindings.get());
    if (program) m_programs.emplace(name, std::move(program));
  }
}

bool CVideoDriverStub::PrepareDraw() {
  if (!m_device) return false;
  const CDriverGPUProgram* program = m_bindings->program;
  const std::shared_ptr<const CDriverGPUBuffer>& vertexBuffer = m_bindings->vertexBuffer;
  if (!program || !m_bindings->programApplied || !vertexBuffer) return false;
  if (vertexBuffer->GetStride() < program->GetVertexExtent()) return false;
  uint32_t stride = 0;
  const std::span<const uint8_t> vertices =
      program->AssembleVertices(vertexBuffer->GetBytes(), vertexBuffer->GetStride(), m_assembledVertices, stride);
  m_device->SetProgram(&program->GetCpuProgram());
  m_device->SetVertexConstants(program->GetAppliedVertexConstants());
  m_device->SetPixelConstants(program->GetAppliedPixelConstants());
  m_device->SetVertexBuffer(vertices.data(), vertices.size(), stride);
  return true;
}

void CVideoDriverStub::ApplyDepthStencil() {
  platform::gpu::SDepthStencilState depthStencil = m_device->GetDepthStencilState();
  depthStencil.depthTest = m_depthTest;
  // As on Direct3D, depth is written only while it is tested.
  depthStencil.depthWrite = m_depthTest && m_depthWrite;
  m_device->SetDepthStencilState(depthStencil);
}

}  // namespace libvint
