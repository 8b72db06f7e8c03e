#pragma once

#include "foundation/string.h"
#include "libvint/render/render_quad.h"
#include "libvint/render/video_driver.h"

namespace libvint {

class ITexture;

// What the render support asks of a display object it batches or masks with:
// its quad in its own coordinates, the GPU program and blend factors it is
// drawn with, and the texture that masks its drawing. Display objects
// implement it; the render support calls it on the render thread under the
// stage's lock.
class IBatchQuadSource {
 public:
  virtual ~IBatchQuadSource() = default;

  virtual void GetBatchQuad(TRenderQuad& quad) const = 0;
  virtual const TTndString<char>& GetBatchProgramName() const = 0;
  virtual SBlendFunc GetBatchBlendFunc() const = 0;
  // Null when nothing masks the object.
  virtual ITexture* GetBatchMaskTexture() const = 0;
};

}  // namespace libvint
