#include "libvint/render/video_driver_directx12.h"

namespace libvint {

bool CVideoDriverDirectX12::Init(IWindow* window, IVideoDriver* /*sharedDriver*/) {
  SVideoDriverWindow info;
  BindWindow(window, &info);
  return false;
}

void CVideoDriverDirectX12::SetViewport(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/,
                                        bool /*clamp*/) {}

}  // namespace libvint
