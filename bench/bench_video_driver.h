#pragma once

#include <cstdint>
#include <memory>

#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/video_driver_directx11.h"
#include "libvint/render/video_driver_window.h"

// A window of the benchmarks: only its size, which the driver asks for.
struct SBenchWindow {
  int32_t width;
  int32_t height;
};

inline bool QueryBenchWindow(libvint::IWindow* window, libvint::SVideoDriverWindow* out) {
  const auto* bench = reinterpret_cast<const SBenchWindow*>(window);
  *out = {bench->width, bench->height, 1};
  return true;
}

// A window-sized Direct3D 11 driver with the built-in programs.
inline std::unique_ptr<libvint::CVideoDriverDirectX11> MakeBenchDriver(SBenchWindow& window) {
  static const bool registered = [] {
    libvint::TndRegisterBuiltInGPUPrograms();
    libvint::TndSetVideoDriverWindowQuery(&QueryBenchWindow);
    return true;
  }();
  (void)registered;
  auto driver = std::make_unique<libvint::CVideoDriverDirectX11>();
  driver->Init(reinterpret_cast<libvint::IWindow*>(&window), nullptr);
  return driver;
}
