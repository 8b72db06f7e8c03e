#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

// The keysym of U+1F0A1, a character outside the Basic Multilingual Plane.
constexpr KeySym kAceOfSpades = 0x0101F0A1;

// Gives the key of `q` the ace of spades on its shifted level for its
// lifetime, as a keyboard layout with that character would.
class CAceOnQ {
 public:
  explicit CAceOnQ(Display* display) : m_display(display), m_keycode(XKeysymToKeycode(display, XK_q)) {
    KeySym* current = XGetKeyboardMapping(display, m_keycode, 1, &m_perCode);
    m_saved.assign(current, current + m_perCode);
    XFree(current);
    std::vector<KeySym> changed = m_saved;
    changed.resize(std::max(2, m_perCode), NoSymbol);
    changed[1] = kAceOfSpades;
    XChangeKeyboardMapping(display, m_keycode, static_cast<int>(changed.size()), changed.data(), 1);
    XSync(display, False);
  }
  ~CAceOnQ() {
    XChangeKeyboardMapping(m_display, m_keycode, m_perCode, m_saved.data(), 1);
    XSync(m_display, False);
  }
  CAceOnQ(const CAceOnQ&) = delete;
  CAceOnQ& operator=(const CAceOnQ&) = delete;

 private:
  Display* m_display;
  KeyCode m_keycode;
  int m_perCode = 0;
  std::vector<KeySym> m_saved;
};
