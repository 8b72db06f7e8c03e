#pragma once

#include <cstdint>
#include <vector>

#include "platform/gpu/matrix.h"
#include "platform/gpu/rect.h"

namespace libvint {

class IVideoDriver;

// A window's 2D render support: the per-frame drawing context over the
// window's video driver. It keeps the model-view and projection matrices with
// their stacks, the clip stack, the pending quad batch with the batches drawn
// this frame, and the frame's draw-call count. The window core owns it and
// uses it on the render thread only: ResetFrame before the stages render,
// FlushBatch after the last one, GetDrawCount for the frame statistics.
class CRenderSupport {
 public:
  // Identity model-view and projection, empty stacks; the driver is not owned.
  explicit CRenderSupport(IVideoDriver* videoDriver);
  virtual ~CRenderSupport() = default;

  // Empties the matrix stack, makes the model-view matrix the identity, sets
  // the draw-call count and the pending batch to nothing and empties the list
  // of the frame's batches.
  void ResetFrame();
  // Draws the pending quad batch, one draw call, when it holds any quad.
  void FlushBatch();
  // The draw calls issued since the last ResetFrame.
  int64_t GetDrawCount() const { return m_drawCount; }

  IVideoDriver* GetVideoDriver() const { return m_videoDriver; }
  const platform::gpu::SMatrix4& GetModelViewMatrix() const { return m_modelViewMatrix; }
  const platform::gpu::SMatrix4& GetProjectionMatrix() const { return m_projectionMatrix; }

 private:
  struct SQuadBatch {
    int64_t quadCount = 0;
  };

  IVideoDriver* m_videoDriver;
  platform::gpu::SMatrix4 m_modelViewMatrix = platform::gpu::SMatrix4::Identity();
  platform::gpu::SMatrix4 m_projectionMatrix = platform::gpu::SMatrix4::Identity();
  std::vector<platform::gpu::SMatrix4> m_matrixStack;
  std::vector<platform::gpu::SRect> m_clipStack;
  SQuadBatch m_pendingBatch;
  std::vector<SQuadBatch> m_frameBatches;
  int64_t m_drawCount = 0;
};

}  // namespace libvint
