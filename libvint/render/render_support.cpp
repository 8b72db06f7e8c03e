#include "libvint/render/render_support.h"

namespace libvint {

CRenderSupport::CRenderSupport(IVideoDriver* videoDriver) : m_videoDriver(videoDriver) {}

void CRenderSupport::ResetFrame() {
  m_matrixStack.clear();
  m_modelViewMatrix = platform::gpu::SMatrix4::Identity();
  m_drawCount = 0;
  m_pendingBatch = {};
  m_frameBatches.clear();
}

void CRenderSupport::FlushBatch() {
  if (m_pendingBatch.quadCount == 0) return;
  m_frameBatches.push_back(m_pendingBatch);
  m_pendingBatch = {};
  ++m_drawCount;
}

}  // namespace libvint
