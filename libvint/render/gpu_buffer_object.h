#pragma once

#include <cstdint>

namespace libvint {

// A vertex or index buffer made by a video driver (IVideoDriver::CreateBuffer)
// for the draws of that driver. Used on the driver's render thread; a buffer
// that is to go goes through IVideoDriver::ReleaseBuffer, so that it is let
// go after the frame.
//   buffer->Bind(); driver->DrawTriangles(0, 6); buffer->Unbind();
class IGPUBufferObject {
 public:
  virtual ~IGPUBufferObject() = default;

  // Binds the buffer in its driver's vertex or index slot for the next draws;
  // nothing once the driver is gone.
  virtual void Bind() = 0;
  // Empties the slot when this buffer is the one bound there.
  virtual void Unbind() = 0;
  // Copies `byteSize` bytes over the start of a dynamic buffer; false,
  // changing nothing, for a static buffer, null bytes or more bytes than the
  // buffer holds.
  virtual bool Update(const void* bytes, uint32_t byteSize) = 0;
};

}  // namespace libvint
