#pragma once

#include <cstdint>

#include "platform/gpu/rect.h"
#include "platform/gpu/surface.h"

namespace platform::gpu {

// The software device that stands in for a Direct3D device and the swap chain
// of one window: a back buffer the frame is drawn into, a front buffer that
// holds the last presented frame, and the viewport. Nothing exists before the
// swap chain is created. One thread draws and presents (the window's render
// thread); the device takes no lock.
//   CSoftwareDevice device; device.CreateSwapChain(800, 600); ...; device.Present();
class CSoftwareDevice {
 public:
  // Both buffers at the size; false, creating nothing, when CSurface refuses the size.
  bool CreateSwapChain(int32_t width, int32_t height);
  bool HasSwapChain() const { return m_hasSwapChain; }
  // Reallocates both buffers at the size; false without a swap chain or for
  // a refused size, which keeps the buffers as they were.
  bool ResizeSwapChain(int32_t width, int32_t height);

  // The render target: the back buffer.
  CSurface& GetBackBuffer() { return m_back; }
  const CSurface& GetBackBuffer() const { return m_back; }
  // The last presented frame, as the window shows it.
  const CSurface& GetFrontBuffer() const { return m_front; }
  // (0, 0, width, height) of the render target; empty without a swap chain.
  SRect GetRenderTargetRect() const { return {0, 0, m_back.GetWidth(), m_back.GetHeight()}; }

  void SetViewport(const SRect& viewport) { m_viewport = viewport; }
  // Empty until set.
  const SRect& GetViewport() const { return m_viewport; }

  // Shows the back buffer without waiting for the display: it becomes the
  // front buffer and the former front buffer is drawn into next. False
  // without a swap chain.
  bool Present();
  // Frames presented since the swap chain was created.
  uint64_t GetPresentedFrameCount() const { return m_presentedFrames; }

 private:
  // Both buffers at the size, or nothing changed when the size is refused.
  bool AllocateBuffers(int32_t width, int32_t height);

  bool m_hasSwapChain = false;
  CSurface m_back;
  CSurface m_front;
  SRect m_viewport;
  uint64_t m_presentedFrames = 0;
};

}  // namespace platform::gpu
