#pragma once

namespace libvint {

class IVideoDriver;

// The assets manager as the engine core sees it: the engine singleton makes
// it through its part factory and initialises it with the shared driver; a
// window's teardown empties it while that driver is still current. Code that
// loads or reads assets reaches the whole manager through
// TndFindAssetsManager.
class IAssetsManager {
 public:
  virtual ~IAssetsManager() = default;

  // Takes the video driver (not owned) once; false when a driver was taken
  // already or the driver is null. Main thread.
  virtual bool Initialize(IVideoDriver* driver) = 0;
  // The driver taken by Initialize; null before. Any thread.
  virtual IVideoDriver* GetVideoDriver() const = 0;
  // Unloads every asset but the dummy texture and hands the textures to the
  // driver at once. Called with the shared driver current.
  virtual void RemoveAll() = 0;
  // Ends loading for good: a running request is dropped without its
  // messages and the loader threads are joined, so that nothing reaches the
  // driver or the windows from them afterwards; lookups and removals still
  // work, no new request opens. The engine calls it before it ends its
  // windows. Main thread.
  virtual void Stop() = 0;
};

}  // namespace libvint
