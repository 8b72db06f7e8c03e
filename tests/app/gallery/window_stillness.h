#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/rgba_image.h"
#include "platform/screen_geometry.h"

class CX11ClientRun;

namespace libvint {
class IWindow;
}  // namespace libvint

// Watches a window come to rest, by the wall clock: it is at rest once its
// shown objects kept their places, no assets loaded and the frames it
// presented showed the same picture (a turn timer's ring and the animations
// that loop until stopped aside) over a span
// long enough that an easing slide's last frames or a list's second layout
// after a resize would have shown in it, however slowly a loaded machine
// draws them. Owned by the gallery's run or its click crawler; used on the
// main thread inside the client run's step.
//   CWindowStillness stillness(run);
//   ... each pass: if (stillness.IsStill(window)) Shoot(stillness.Picture());
class CWindowStillness {
 public:
  explicit CWindowStillness(CX11ClientRun& run) : m_run(run) {}

  // Starts the watch over: only what shows from now on counts.
  void Restart();
  // Whether the window is at rest; false until it has presented the frames
  // that tell.
  bool IsStill(libvint::IWindow* window);
  // What changed last since the watch began, for the report of a window
  // that did not come to rest.
  const std::string& LastChange() const { return m_lastChange; }
  // How long the watch has run.
  std::chrono::steady_clock::duration Watched() const { return std::chrono::steady_clock::now() - m_since; }
  // The pictures presented alike since the window last changed.
  int32_t SamePictures() const { return m_samePictures; }
  // The window's last presented picture.
  const platform::gpu::SRgbaImage& Picture() const { return m_picture; }
  // Whether the window's objects are still as the last presented frame had
  // them, for a picture read later that must match them.
  bool IsUnchanged(libvint::IWindow* window) const;
  // Whether the X server's picture of the window is the last presented one:
  // frames reach the server after they are drawn.
  bool ServerShows(const platform::gpu::SRgbaImage& shown) const;

 private:
  // Takes the frame asked for, when it came, and asks for the next; false
  // while none came.
  bool TakePicture(libvint::IWindow* window);

  CX11ClientRun& m_run;
  std::string m_layout;
  // The client boxes of the animations that loop forever, left out of the
  // pictures' comparison.
  std::vector<platform::SRect> m_looping;
  platform::gpu::SRgbaImage m_picture;
  bool m_asked = false;
  std::string m_lastChange;
  // The pictures presented since the window last changed, and when the
  // change was seen and the latest of them came.
  int32_t m_samePictures = 0;
  std::chrono::steady_clock::time_point m_changedAt = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point m_pictureAt = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
};
