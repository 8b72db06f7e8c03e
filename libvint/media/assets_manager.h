#pragma once

#include <atomic>

namespace libvint {

class IVideoDriver;

// The owner of the engine's loaded assets (textures, atlases, fonts, sounds),
// which load by id through the shared resource-loading video driver. The
// engine singleton makes one at start-up and destroys it at shutdown; a
// window's teardown empties it while the shared driver is still current.
// No loader is registered yet, so it holds nothing.
//   assets->Initialize(boss->GetVideoDriver());
class CAssetsManager {
 public:
  CAssetsManager() = default;
  virtual ~CAssetsManager() = default;
  CAssetsManager(const CAssetsManager&) = delete;
  CAssetsManager& operator=(const CAssetsManager&) = delete;

  // Takes the video driver (not owned) once; false when a driver was taken
  // already or the driver is null. Main thread.
  bool Initialize(IVideoDriver* driver);
  // The driver taken by Initialize; null before. Any thread.
  IVideoDriver* GetVideoDriver() const { return m_videoDriver.load(); }
  // Unloads every asset held; nothing while a loading request is in progress.
  // Called with the shared driver current, before it is deleted.
  void RemoveAll();

 private:
  std::atomic<IVideoDriver*> m_videoDriver{nullptr};
};

}  // namespace libvint
