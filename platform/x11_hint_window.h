#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen_geometry.h"

struct _XDisplay;
struct _XftFont;

namespace platform {

// The tooltip of one window on a real X server: a window the window manager
// leaves alone (override-redirect), kept above the others, showing the text
// in lines no wider than the given width on a pale background. The text is
// drawn once into the window's background picture, so the server repaints
// it by itself. Owned by the window system's record of its owner; used with
// the system's connection on its main thread.
class CX11HintWindow {
 public:
  CX11HintWindow(_XDisplay* display, int screen);
  ~CX11HintWindow();
  CX11HintWindow(const CX11HintWindow&) = delete;
  CX11HintWindow& operator=(const CX11HintWindow&) = delete;

  // Shows the text with its top left corner at `screen`; a word longer than
  // `maxWidth` pixels keeps a line of its own.
  void Show(std::u16string_view text, SPoint screen, int32_t maxWidth);
  void Hide();
  unsigned long Native() const { return m_window; }

 private:
  bool EnsureWindow();

  _XDisplay* m_display;
  int m_screen;
  unsigned long m_window = 0;
  unsigned long m_picture = 0;
  _XftFont* m_font = nullptr;
};

}  // namespace platform
