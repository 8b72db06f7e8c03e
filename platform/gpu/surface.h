#pragma once

#include <cstdint>
#include <vector>

#include "platform/gpu/rgba_image.h"
#include "platform/gpu/vector.h"

namespace platform::gpu {

// The planes one frame is drawn into: RGBA colour (8 bits a channel, rows top
// down, pitch width × 4 bytes), a float depth plane and an 8-bit stencil
// plane, all of one size. A new surface has no pixels until it is resized.
// Clearing the depth or stencil plane only notes the value: the plane is
// filled when next read or drawn into, so that frames that never test depth
// or stencil (2D ones) write neither. One thread uses a surface at a time
// (the bands of a draw only share planes the device has filled before).
//   CSurface surface; surface.Resize(640, 480); surface.ClearColour({0, 0, 0, 1});
class CSurface {
 public:
  // The largest side a surface accepts, the texture limit of the Direct3D 11 class of device.
  static constexpr int32_t kMaxSide = 16384;

  // Reallocates every plane at the size, filled with zeros. False, leaving
  // the surface unchanged, when a side is below 1 or above kMaxSide.
  bool Resize(int32_t width, int32_t height);

  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }

  // Each colour component is clamped to [0, 1] and stored in 8 bits.
  void ClearColour(const SFloat4& colour);
  void ClearDepth(float depth);
  void ClearStencil(uint8_t stencil);

  const std::vector<uint8_t>& GetColourBytes() const { return m_colour; }
  const std::vector<float>& GetDepth() const {
    FillPendingDepth();
    return m_depth;
  }
  const std::vector<uint8_t>& GetStencil() const {
    FillPendingStencil();
    return m_stencil;
  }

  // The planes for drawing: pixel (x, y) is at y·width + x (colour: 4 bytes each).
  uint8_t* GetColourData() { return m_colour.data(); }
  float* GetDepthData() {
    FillPendingDepth();
    return m_depth.data();
  }
  uint8_t* GetStencilData() {
    FillPendingStencil();
    return m_stencil.data();
  }

  // A copy of the colour plane; empty before the first resize.
  SRgbaImage ReadBack() const { return {m_width, m_height, m_colour}; }

 private:
  void FillPendingDepth() const;
  void FillPendingStencil() const;

  int32_t m_width = 0;
  int32_t m_height = 0;
  std::vector<uint8_t> m_colour;
  // The planes as cleared last, filled on first use.
  mutable std::vector<float> m_depth;
  mutable std::vector<uint8_t> m_stencil;
  mutable bool m_depthPending = false;
  mutable bool m_stencilPending = false;
  float m_pendingDepth = 0.0f;
  uint8_t m_pendingStencil = 0;
};

}  // namespace platform::gpu
