#pragma once

#include "libvint/render/video_driver_stub.h"

namespace libvint {

// The Direct3D 12 driver, which never becomes usable: Init only records the
// window and its native handle and fails, so windows fall back to Direct3D 11,
// else 10. Type 7.
class CVideoDriverDirectX12 : public CVideoDriverStub {
 public:
  // Always false; the window and handle are recorded when the window answers.
  bool Init(IWindow* window, IVideoDriver* sharedDriver) override;
  int32_t GetType() const override { return kVideoDriverDirectX12; }
  // Does nothing.
  void SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom, bool clamp) override;
};

}  // namespace libvint
