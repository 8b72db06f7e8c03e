#include "platform/x11_hint_window.h"

#include <algorithm>
#include <string>
#include <vector>

// After our headers: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {
namespace {

constexpr int kPadding = 4;
constexpr unsigned long kBackground = 0xFFFFE1;
constexpr const char* kFontPattern = "DejaVu Sans:pixelsize=13";

// Code points, so that characters beyond the basic plane measure and draw
// as one glyph.
std::u32string CodePoints(std::u16string_view units) {
  std::u32string points;
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      points.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      points.push_back(unit >= 0xD800 && unit < 0xE000 ? U'\uFFFD' : unit);
    }
  }
  return points;
}

int Width(Display* display, XftFont* font, const std::u32string& text) {
  if (text.empty()) return 0;
  XGlyphInfo extents{};
  XftTextExtents32(display, font, reinterpret_cast<const FcChar32*>(text.data()), static_cast<int>(text.size()),
                   &extents);
  return extents.xOff;
}

// The text's lines: its own line breaks, then words moved to a new line
// once the line would grow past `maxWidth`.
std::vector<std::u32string> Lines(Display* display, XftFont* font, const std::u32string& text, int maxWidth) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(U'\n', start), text.size());
    std::u32string line;
    size_t word = start;
    while (word < end) {
      const size_t space = std::min(text.find(U' ', word), end);
      const std::u32string next =
          line.empty() ? text.substr(word, space - word) : line + U' ' + text.substr(word, space - word);
      if (!line.empty() && Width(display, font, next) > maxWidth) {
        lines.push_back(line);
        line = text.substr(word, space - word);
      } else {
        line = next;
      }
      word = space + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

CX11HintWindow::CX11HintWindow(Display* display, int screen) : m_display(display), m_screen(screen) {}

CX11HintWindow::~CX11HintWindow() {
  if (m_picture != 0) XFreePixmap(m_display, m_picture);
  if (m_font != nullptr) XftFontClose(m_display, m_font);
  if (m_window != 0) XDestroyWindow(m_display, m_window);
  XFlush(m_display);
}

bool CX11HintWindow::EnsureWindow() {
  if (m_font == nullptr) m_font = XftFontOpenName(m_display, m_screen, kFontPattern);
  if (m_font == nullptr) return false;
  if (m_window != 0) return true;
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.save_under = True;
  attributes.background_pixel = kBackground;
  attributes.border_pixel = BlackPixel(m_display, m_screen);
  m_window = XCreateWindow(m_display, RootWindow(m_display, m_screen), 0, 0, 1, 1, 1, CopyFromParent, InputOutput,
                           CopyFromParent, CWOverrideRedirect | CWSaveUnder | CWBackPixel | CWBorderPixel, &attributes);
  return m_window != 0;
}

void CX11HintWindow::Show(std::u16string_view text, SPoint screen, int32_t maxWidth) {
  if (!EnsureWindow()) return;
  const std::vector<std::u32string> lines = Lines(m_display, m_font, CodePoints(text), maxWidth);
  int textWidth = 1;
  for (const std::u32string& line : lines) textWidth = std::max(textWidth, Width(m_display, m_font, line));
  const int lineHeight = m_font->ascent + m_font->descent;
  const int width = textWidth + 2 * kPadding;
  const int height = static_cast<int>(lines.size()) * lineHeight + 2 * kPadding;

  if (m_picture != 0) XFreePixmap(m_display, m_picture);
  const int depth = DefaultDepth(m_display, m_screen);
  m_picture = XCreatePixmap(m_display, m_window, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            static_cast<unsigned>(depth));
  GC gc = XCreateGC(m_display, m_picture, 0, nullptr);
  XSetForeground(m_display, gc, kBackground);
  XFillRectangle(m_display, m_picture, gc, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFreeGC(m_display, gc);
  Visual* visual = DefaultVisual(m_display, m_screen);
  Colormap colormap = DefaultColormap(m_display, m_screen);
  if (XftDraw* draw = XftDrawCreate(m_display, m_picture, visual, colormap)) {
    XftColor ink{};
    const XRenderColor black{0, 0, 0, 0xFFFF};
    if (XftColorAllocValue(m_display, visual, colormap, &black, &ink)) {
      int baseline = kPadding + m_font->ascent;
      for (const std::u32string& line : lines) {
        XftDrawString32(draw, &ink, m_font, kPadding, baseline, reinterpret_cast<const FcChar32*>(line.data()),
                        static_cast<int>(line.size()));
        baseline += lineHeight;
      }
      XftColorFree(m_display, visual, colormap, &ink);
    }
    XftDrawDestroy(draw);
  }
  XSetWindowBackgroundPixmap(m_display, m_window, m_picture);
  XMoveResizeWindow(m_display, m_window, screen.x, screen.y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XMapRaised(m_display, m_window);
  XClearWindow(m_display, m_window);
  XFlush(m_display);
}

void CX11HintWindow::Hide() {
  if (m_window == 0) return;
  XUnmapWindow(m_display, m_window);
  XFlush(m_display);
}

}  // namespace platform
