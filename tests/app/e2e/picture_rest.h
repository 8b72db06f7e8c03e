#pragma once

#include "platform/gpu/rgba_image.h"

class CX11ClientRun;

namespace libvint {
class IWindow;
}  // namespace libvint

namespace e2etest {

// Whether a window's picture has come to rest, for a step that reads a
// window whose parts settle in ways no object names (a seat's arrival, a
// table brought to the front): two pictures in a row of frames the X server
// showed, one presented after the other, are alike. Owned by the test;
// main thread, stepped at each frame until it answers true.
class CPictureRest {
 public:
  explicit CPictureRest(CX11ClientRun& run) : m_run(run) {}

  bool Step(libvint::IWindow* window);
  // The picture that came to rest.
  const platform::gpu::SRgbaImage& Picture() const { return m_picture; }
  // Starts over, for the next picture.
  void Reset() { m_picture = {}; }

 private:
  CX11ClientRun& m_run;
  platform::gpu::SRgbaImage m_picture;
};

}  // namespace e2etest
