#pragma once

#include "libvint/render/video_driver_stub.h"

namespace libvint {

// The Direct3D 10 driver: a window's device and swap chain of its client size,
// on the software device. Type 5.
class CVideoDriverDirectX10 : public CVideoDriverStub {
 public:
  int32_t GetType() const override { return kVideoDriverDirectX10; }
};

}  // namespace libvint
