#include "platform/gpu/surface.h"

#include <algorithm>
#include <cstring>

#include "platform/gpu/float_conversion.h"
#include "platform/gpu/texture.h"

namespace platform::gpu {

bool CSurface::Resize(int32_t width, int32_t height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  m_lentColour.reset();
  std::vector<uint8_t>().swap(m_colour);
  std::vector<float>().swap(m_depth);
  std::vector<uint8_t>().swap(m_stencil);
  m_pendingDepth = 0.0f;
  m_pendingStencil = 0;
  m_colourPending = true;
  m_depthPending = true;
  m_stencilPending = true;
  m_width = width;
  m_height = height;
  return true;
}

void CSurface::ClearColour(const SFloat4& colour) {
  // Every byte is written: the lent ones are not needed back.
  m_lentColour.reset();
  FillPendingColour();
  const uint8_t rgba[4] = {ToUnorm8(colour.x), ToUnorm8(colour.y), ToUnorm8(colour.z), ToUnorm8(colour.w)};
  if (rgba[0] == rgba[1] && rgba[0] == rgba[2] && rgba[0] == rgba[3]) {
    std::memset(m_colour.data(), rgba[0], m_colour.size());
    return;
  }
  // Whole pixels at a time, a loop the vectoriser takes.
  uint32_t pixel = 0;
  std::memcpy(&pixel, rgba, sizeof(pixel));
  uint8_t* out = m_colour.data();
  for (size_t i = 0; i < m_colour.size(); i += 4) std::memcpy(out + i, &pixel, sizeof(pixel));
}

void CSurface::LendColour(const std::shared_ptr<STextureImage>& image, std::vector<uint8_t> spare) {
  if (m_lentColour) TakeBackColour();
  FillPendingColour();
  spare.resize(m_colour.size());
  image->texels = std::move(m_colour);
  m_colour = std::move(spare);
  m_lentColour = image;
}

void CSurface::TakeBackColour() const {
  std::memcpy(m_colour.data(), m_lentColour->texels.data(), m_colour.size());
  m_lentColour.reset();
}

void CSurface::FillPendingColour() const {
  if (!m_colourPending) return;
  m_colour.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0);
  m_colourPending = false;
}

void CSurface::ClearDepth(float depth) {
  m_pendingDepth = depth;
  m_depthPending = true;
}

void CSurface::ClearStencil(uint8_t stencil) {
  m_pendingStencil = stencil;
  m_stencilPending = true;
}

void CSurface::FillPendingDepth() const {
  if (!m_depthPending) return;
  m_depth.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), m_pendingDepth);
  m_depthPending = false;
}

void CSurface::FillPendingStencil() const {
  if (!m_stencilPending) return;
  m_stencil.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), m_pendingStencil);
  m_stencilPending = false;
}

}  // namespace platform::gpu
