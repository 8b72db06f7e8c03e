#include "platform/gpu/software_device.h"

#include <utility>

namespace platform::gpu {

bool CSoftwareDevice::CreateSwapChain(int32_t width, int32_t height) {
  if (!AllocateBuffers(width, height)) return false;
  m_hasSwapChain = true;
  m_presentedFrames = 0;
  return true;
}

bool CSoftwareDevice::ResizeSwapChain(int32_t width, int32_t height) {
  return m_hasSwapChain && AllocateBuffers(width, height);
}

bool CSoftwareDevice::Present() {
  if (!m_hasSwapChain) return false;
  std::swap(m_back, m_front);
  ++m_presentedFrames;
  return true;
}

bool CSoftwareDevice::AllocateBuffers(int32_t width, int32_t height) {
  CSurface back;
  CSurface front;
  if (!back.Resize(width, height) || !front.Resize(width, height)) return false;
  m_back = std::move(back);
  m_front = std::move(front);
  return true;
}

}  // namespace platform::gpu
