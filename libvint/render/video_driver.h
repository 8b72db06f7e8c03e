#pragma once

#include <cstdint>

namespace libvint {

class IWindow;

// The driver types GetType answers; bit (1 << type) of a GPU program
// definition's driver mask admits the driver of that type.
constexpr int32_t kVideoDriverDirectX10 = 5;
constexpr int32_t kVideoDriverDirectX11 = 6;
constexpr int32_t kVideoDriverDirectX12 = 7;

// HasCapability(5): whether the driver paces presentation to the display itself.
constexpr int32_t kVideoDriverCapabilityPacesPresentation = 5;

// The device a window draws with. A native window constructs one of the
// Direct3D drivers, initialises it on the main thread and then drives it from
// its render thread; the window deletes it through this interface. Nothing
// works before Init has succeeded.
class IVideoDriver {
 public:
  virtual ~IVideoDriver() = default;

  // Binds the driver to the window (keeping the window and its native handle)
  // and creates what it draws with, a swap chain of the window's client size.
  // `sharedDriver` is the engine's shared driver, null when this driver is to
  // become it. False for a null window or when the device cannot be made.
  virtual bool Init(IWindow* window, IVideoDriver* sharedDriver) = 0;
  virtual int32_t GetType() const = 0;
  // Resizes the swap chain's buffers to the window's client size; false when
  // the swap chain refuses, and the window retries on the next frame.
  virtual bool ResizeBuffers(IWindow* window) = 0;
  // Sets the viewport (right and bottom exclusive); with `clamp` the rectangle
  // is first limited to the current render target. An unchanged or empty
  // rectangle is ignored.
  virtual void SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom,
                           bool clamp) = 0;
  // Binds the driver to the calling thread.
  virtual bool MakeCurrent() = 0;
  // Frees the cached resources that nothing but the driver references any more.
  virtual void ReleaseIdleResources() = 0;
  virtual bool HasCapability(int32_t capability) const = 0;
  // Starts a frame on the window's render target, clearing what is asked
  // (colour to opaque black).
  virtual bool BeginFrame(bool clearColour, bool clearDepth, bool clearStencil) = 0;
  // Presents the frame without waiting for the display, then releases idle
  // resources; false when the driver has no swap chain.
  virtual bool Present() = 0;
};

}  // namespace libvint
