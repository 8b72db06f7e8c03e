#pragma once

#include <cstdint>
#include <memory>

#include "libvint/render/video_driver.h"
#include "libvint/render/video_driver_window.h"
#include "platform/gpu/software_device.h"

namespace libvint {

// The base of the Direct3D drivers: it binds a window, owns the software
// device with the window's swap chain and gives the behaviour the three
// Direct3D drivers share. The derived classes say which API they stand for.
// Init runs on the main thread; the other operations on the window's render
// thread (ResizeBuffers, SetViewport, BeginFrame, Present) or at teardown.
class CVideoDriverStub : public IVideoDriver {
 public:
  ~CVideoDriverStub() override = default;

  bool Init(IWindow* window, IVideoDriver* sharedDriver) override;
  bool ResizeBuffers(IWindow* window) override;
  void SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom, bool clamp) override;
  bool MakeCurrent() override { return true; }
  void ReleaseIdleResources() override;
  // True for 0, 1 and 3; false for every other value, 5 (the driver paces
  // presentation itself) included, so the render thread always paces.
  bool HasCapability(int32_t capability) const override;
  // Clears colour to (0, 0, 0, 1), depth to 1 and stencil to 0 on the back
  // buffer when there is one; always true.
  bool BeginFrame(bool clearColour, bool clearDepth, bool clearStencil) override;
  bool Present() override;

  // The window recorded by the last Init and its native handle; null and 0
  // before, or when Init could not learn about its window.
  IWindow* GetWindow() const { return m_window; }
  uintptr_t GetNativeHandle() const { return m_nativeHandle; }
  // The device with the swap chain, null until Init has succeeded.
  const platform::gpu::CSoftwareDevice* GetDevice() const { return m_device.get(); }

 protected:
  // Drops the device and records the window and its native handle; false,
  // recording nothing, for a window the drivers cannot learn about.
  bool BindWindow(IWindow* window, SVideoDriverWindow* info);

 private:
  IWindow* m_window = nullptr;
  uintptr_t m_nativeHandle = 0;
  std::unique_ptr<platform::gpu::CSoftwareDevice> m_device;
};

}  // namespace libvint
