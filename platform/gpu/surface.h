#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/rgba_image.h"
#include "platform/gpu/vector.h"

namespace platform::gpu {

struct STextureImage;

// The planes one frame is drawn into: RGBA colour (8 bits a channel, rows top
// down, pitch width × 4 bytes), a float depth plane and an 8-bit stencil
// plane, all of one size. A new surface has no pixels until it is resized.
// Clearing the depth or stencil plane only notes the value: the plane is
// filled when next read or drawn into, so that frames that never test depth
// or stencil (2D ones) write neither. Every plane is allocated when first
// used: a 2D window's buffers hold 4 bytes a pixel of their 9, and a
// surface nothing draws into (the shared loading driver's swap chain) none. A surface copied into a texture hands
// its colour bytes to the texture's image and takes them back (a copy) only
// when next read or drawn into before a clear: render passes that clear
// their target copy nothing. One thread uses a surface at a time
// (the bands of a draw only share planes the device has filled before).
//   CSurface surface; surface.Resize(640, 480); surface.ClearColour({0, 0, 0, 1});
class CSurface {
 public:
  // The largest side a surface accepts, the texture limit of the Direct3D 11 class of device.
  static constexpr int32_t kMaxSide = 16384;

  // Takes the size and lets every plane go: each reads as zeros when next
  // used. False, leaving the surface unchanged, when a side is below 1 or
  // above kMaxSide.
  bool Resize(int32_t width, int32_t height);

  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }

  // Each colour component is clamped to [0, 1] and stored in 8 bits.
  void ClearColour(const SFloat4& colour);
  void ClearDepth(float depth);
  void ClearStencil(uint8_t stencil);

  const std::vector<uint8_t>& GetColourBytes() const {
    if (m_lentColour) TakeBackColour();
    FillPendingColour();
    return m_colour;
  }
  const std::vector<float>& GetDepth() const {
    FillPendingDepth();
    return m_depth;
  }
  const std::vector<uint8_t>& GetStencil() const {
    FillPendingStencil();
    return m_stencil;
  }

  // The planes for drawing: pixel (x, y) is at y·width + x (colour: 4 bytes each).
  uint8_t* GetColourData() {
    if (m_lentColour) TakeBackColour();
    FillPendingColour();
    return m_colour.data();
  }
  float* GetDepthData() {
    FillPendingDepth();
    return m_depth.data();
  }
  uint8_t* GetStencilData() {
    FillPendingStencil();
    return m_stencil.data();
  }

  // The bytes the planes hold, each plane's only once used.
  size_t GetPlaneBytes() const { return m_colour.size() + m_depth.size() * sizeof(float) + m_stencil.size(); }

  // A copy of the colour plane; empty before the first resize.
  SRgbaImage ReadBack() const { return {m_width, m_height, GetColourBytes()}; }

  // Moves the colour bytes into `image` (which then holds this surface's
  // pixels as they are) and keeps them as the surface's own until the
  // surface is next read, drawn into, cleared or resized; `spare` (any
  // bytes) becomes the plane's buffer, so that none is allocated.
  void LendColour(const std::shared_ptr<STextureImage>& image, std::vector<uint8_t> spare);

 private:
  void TakeBackColour() const;
  void FillPendingColour() const;
  void FillPendingDepth() const;
  void FillPendingStencil() const;

  int32_t m_width = 0;
  int32_t m_height = 0;
  mutable std::vector<uint8_t> m_colour;
  // Not allocated since the last resize: all zeros.
  mutable bool m_colourPending = false;
  // The image holding the colour plane's bytes, when they were lent.
  mutable std::shared_ptr<const STextureImage> m_lentColour;
  // The planes as cleared last, allocated and filled on first use.
  mutable std::vector<float> m_depth;
  mutable std::vector<uint8_t> m_stencil;
  mutable bool m_depthPending = false;
  mutable bool m_stencilPending = false;
  float m_pendingDepth = 0.0f;
  uint8_t m_pendingStencil = 0;
};

}  // namespace platform::gpu
