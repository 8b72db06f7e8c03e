#pragma once

#include <cstdint>
#include <memory>

#include "bench/bench_video_driver.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/sounds_manager_internal.h"
#include "libvint/parts/engine_parts.h"
#include "libvint/render/video_driver_directx11.h"

// The engine singleton brought up without a native window, for benchmarks
// and fuzz entries that build pages through the engine's own creator,
// localizer and assets manager on stages of their own: the windows manager
// only publishes a small window-sized driver, and no sound manager is made.
// Main thread, once per process; the engine stays up until the process ends.
namespace headless {

class CHeadlessWindows : public libvint::IEngineWindows {
 public:
  bool Init() override {
    m_driver = MakeBenchDriver(m_window);
    libvint::CBoss::FindInstance()->SetVideoDriver(m_driver.get());
    return true;
  }
  uint64_t GetWindowsCount() override { return 0; }
  libvint::IWindow* GetWindowAt(uint64_t) override { return nullptr; }
  void PostToEachWindow(uint32_t, const CTndVariant&) override {}
  void StopWindowThreads() override {}
  void ResumeWindows() override {}
  void EndWindowThreads() override {}
  void DestroyWindows() override {}

 private:
  SBenchWindow m_window{64, 64};
  std::unique_ptr<libvint::CVideoDriverDirectX11> m_driver;
};

// True once the engine is up; its creator has only the built-in types.
inline bool StartEngine() {
  static const bool started = [] {
    libvint::RegisterEngineParts();
    libvint::CBoss::SPartFactories parts;
    parts.createWindowsManager = [] { return std::make_unique<CHeadlessWindows>(); };
    parts.createSoundsManager = [] { return std::unique_ptr<libvint::ISoundsManagerInternal>(); };
    parts.createFallbackSoundsManager = parts.createSoundsManager;
    libvint::CBoss::SetPartFactories(parts);
    return libvint::CBoss::GetInstance()->Init() && libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  }();
  return started;
}

}  // namespace headless
