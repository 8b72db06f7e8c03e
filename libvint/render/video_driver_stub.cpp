#include "libvint/render/video_driver_stub.h"

#include <algorithm>

namespace libvint {

bool CVideoDriverStub::Init(IWindow* window, IVideoDriver* /*sharedDriver*/) {
  SVideoDriverWindow info;
  if (!BindWindow(window, &info)) return false;
  auto device = std::make_unique<platform::gpu::CSoftwareDevice>();
  if (!device->CreateSwapChain(info.clientWidth, info.clientHeight)) return false;
  m_device = std::move(device);
  return true;
}

bool CVideoDriverStub::ResizeBuffers(IWindow* window) {
  SVideoDriverWindow info;
  if (!m_device || !TndQueryVideoDriverWindow(window, &info)) return false;
  return m_device->ResizeSwapChain(info.clientWidth, info.clientHeight);
}

void CVideoDriverStub::SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   bool clamp) {
  if (!m_device) return;
  platform::gpu::SRect viewport{left, top, right, bottom};
  if (clamp) {
    const platform::gpu::SRect target = m_device->GetRenderTargetRect();
    viewport = {std::max(left, target.left), std::max(top, target.top),
                std::min(right, target.right), std::min(bottom, target.bottom)};
  }
  if (viewport.IsEmpty() || viewport == m_device->GetViewport()) return;
  m_device->SetViewport(viewport);
}

void CVideoDriverStub::ReleaseIdleResources() {
  // The software device caches no resources, so nothing is idle.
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

bool CVideoDriverStub::Present() {
  if (!m_device || !m_device->Present()) return false;
  ReleaseIdleResources();
  return true;
}

bool CVideoDriverStub::BindWindow(IWindow* window, SVideoDriverWindow* info) {
  m_device.reset();
  m_window = nullptr;
  m_nativeHandle = 0;
  if (!TndQueryVideoDriverWindow(window, info)) return false;
  m_window = window;
  m_nativeHandle = info->nativeHandle;
  return true;
}

}  // namespace libvint
