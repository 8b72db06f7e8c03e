#include "platform/x11_frame_presenter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/x11_errors.h"

namespace platform {

namespace {

uint32_t ShiftOf(unsigned long mask) {
  uint32_t shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// A segment lives in this machine's memory: a server reached over the
// network could at best attach another one of the same number.
bool IsLocal(std::string_view displayName) { return displayName.starts_with(":") || displayName.starts_with("unix:"); }

SRect Intersect(const SRect& a, const SRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

struct SShifts {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
};

SShifts ShiftsOf(const XImage* image) {
  return {ShiftOf(image->red_mask), ShiftOf(image->green_mask), ShiftOf(image->blue_mask)};
}

// One pixel a 32-bit word, no branch, which the compiler turns into vector code.
void ConvertRow(const uint8_t* source, char* row, int32_t count, const SShifts& shifts) {
  constexpr bool kLittle = std::endian::native == std::endian::little;
  for (int32_t x = 0; x < count; ++x) {
    uint32_t texel = 0;
    std::memcpy(&texel, source + static_cast<size_t>(x) * 4, sizeof texel);
    const uint32_t red = (kLittle ? texel : texel >> 24) & 0xffu;
    const uint32_t green = (texel >> (kLittle ? 8 : 16)) & 0xffu;
    const uint32_t blue = (texel >> (kLittle ? 16 : 8)) & 0xffu;
    const uint32_t pixel = (red << shifts.red) | (green << shifts.green) | (blue << shifts.blue);
    std::memcpy(row + static_cast<size_t>(x) * 4, &pixel, sizeof pixel);
  }
}

}  // namespace

struct CX11FramePresenter::SSegment {
  XShmSegmentInfo info{};
  // 0 while no segment is attached.
  size_t bytes = 0;
};

std::unique_ptr<CX11FramePresenter> CX11FramePresenter::Connect(const char* displayName) {
  XInitThreads();
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) return nullptr;
  return std::unique_ptr<CX11FramePresenter>(new CX11FramePresenter(display));
}

// A frame can race the window's destruction on the main thread, and a
// segment can be refused: both are errors this connection survives.
CX11FramePresenter::CX11FramePresenter(Display* display) : m_display(display), m_segment(std::make_unique<SSegment>()) {
  x11errors::Trap(m_display);
  m_gc = XCreateGC(m_display, DefaultRootWindow(m_display), 0, nullptr);
  m_sharedMemory = IsLocal(DisplayString(m_display)) && XShmQueryExtension(m_display) == True;
}

CX11FramePresenter::~CX11FramePresenter() {
  DropSegment();
  XFreeGC(m_display, m_gc);
  XSync(m_display, False);
  x11errors::Untrap(m_display);
  XCloseDisplay(m_display);
}

bool CX11FramePresenter::Present(unsigned long xid, SSize client, int32_t width, int32_t height,
                                 std::span<const uint8_t> rgba, std::optional<SRect> changed) {
  if (width < 0 || height < 0 || client.width <= 0 || client.height <= 0) return false;
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 != rgba.size()) return false;
  std::lock_guard lock(m_mutex);
  const SShown frame{xid, client, width, height};
  XImage* image = MakeImage(client);
  if (image == nullptr) {
    m_shown = {};
    return false;
  }
  const SRect area = AreaToSend(frame, image, changed);
  const SRect whole{0, 0, client.width, client.height};
  if (area == whole) {
    Fill(image, width, height, rgba);
  } else {
    FillPart(image, width, rgba, area);
  }
  const uint64_t errorsBefore = x11errors::Count(m_display);
  const auto columns = static_cast<unsigned>(area.Width());
  const auto rows = static_cast<unsigned>(area.Height());
  if (m_sharedMemory && !area.IsEmpty()) {
    XShmPutImage(m_display, xid, m_gc, image, area.left, area.top, area.left, area.top, columns, rows, False);
  } else if (!area.IsEmpty()) {
    XPutImage(m_display, xid, m_gc, image, 0, 0, 0, 0, columns, rows);
  }
  // The round trip also tells that the server has read the segment, so the
  // next frame may overwrite it.
  XSync(m_display, False);
  const bool shown = x11errors::Count(m_display) == errorsBefore;
  m_shown = shown && m_sharedMemory ? frame : SShown{};
  if (m_sharedMemory) image->data = nullptr;
  XDestroyImage(image);
  return shown;
}

SRect CX11FramePresenter::AreaToSend(const SShown& frame, const XImage* image,
                                     const std::optional<SRect>& changed) const {
  const SRect whole{0, 0, frame.client.width, frame.client.height};
  if (!changed || !m_sharedMemory || m_shown != frame || !IsDirect(image)) return whole;
  // Outside the frame the window stays as black as the last whole frame left it.
  return Intersect(*changed, {0, 0, std::min(frame.width, whole.right), std::min(frame.height, whole.bottom)});
}

bool CX11FramePresenter::IsDirect(const XImage* image) const {
  return image->bits_per_pixel == 32 && image->byte_order == ImageByteOrder(m_display) &&
         image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
}

bool CX11FramePresenter::UsesSharedMemory() {
  std::lock_guard lock(m_mutex);
  return m_sharedMemory;
}

XImage* CX11FramePresenter::MakeImage(SSize client) {
  const int screen = DefaultScreen(m_display);
  Visual* visual = DefaultVisual(m_display, screen);
  const auto depth = static_cast<unsigned>(DefaultDepth(m_display, screen));
  const auto columns = static_cast<unsigned>(client.width);
  const auto rows = static_cast<unsigned>(client.height);
  if (m_sharedMemory) {
    XImage* image = XShmCreateImage(m_display, visual, depth, ZPixmap, nullptr, &m_segment->info, columns, rows);
    if (image != nullptr) {
      const size_t bytes = static_cast<size_t>(image->bytes_per_line) * rows;
      if (EnsureSegment(bytes)) {
        image->data = m_segment->info.shmaddr;
        return image;
      }
      XDestroyImage(image);
    }
    m_sharedMemory = false;
  }
  const size_t bytes = static_cast<size_t>(columns) * rows * 4;
  auto* data = static_cast<char*>(std::calloc(bytes, 1));
  if (data == nullptr) return nullptr;
  XImage* image = XCreateImage(m_display, visual, depth, ZPixmap, 0, data, columns, rows, 32, 0);
  if (image == nullptr) std::free(data);
  return image;
}

// The segment grows to the largest frame so far. It is marked for removal as
// soon as the server has attached it, so it goes with the program however
// the program ends.
bool CX11FramePresenter::EnsureSegment(size_t bytes) {
  if (m_segment->bytes >= bytes) return true;
  DropSegment();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  m_segment->info.shmid = id;
  m_segment->info.shmaddr = static_cast<char*>(address);
  m_segment->info.readOnly = False;
  const uint64_t errorsBefore = x11errors::Count(m_display);
  XShmAttach(m_display, &m_segment->info);
  XSync(m_display, False);
  shmctl(id, IPC_RMID, nullptr);
  if (x11errors::Count(m_display) != errorsBefore) {
    shmdt(address);
    m_segment->info = {};
    return false;
  }
  m_segment->bytes = bytes;
  return true;
}

void CX11FramePresenter::DropSegment() {
  m_shown = {};
  if (m_segment->bytes == 0) return;
  XShmDetach(m_display, &m_segment->info);
  XSync(m_display, False);
  shmdt(m_segment->info.shmaddr);
  m_segment->info = {};
  m_segment->bytes = 0;
}

// 32-bit pixels in the host's byte order are written straight; anything else
// goes through Xlib's slower per-pixel path. The image is reused, so what the
// frame leaves uncovered is cleared.
void CX11FramePresenter::Fill(XImage* image, int32_t width, int32_t height, std::span<const uint8_t> rgba) const {
  const size_t pitch = static_cast<size_t>(image->bytes_per_line);
  const SShifts shifts = ShiftsOf(image);
  const int32_t rows = std::min(height, image->height);
  const int32_t columns = std::min(width, image->width);
  if (!IsDirect(image)) {
    std::memset(image->data, 0, pitch * static_cast<size_t>(image->height));
    for (int32_t y = 0; y < rows; ++y) {
      const uint8_t* source = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
      for (int32_t x = 0; x < columns; ++x, source += 4) {
        XPutPixel(image, x, y,
                  (uint32_t{source[0]} << shifts.red) | (uint32_t{source[1]} << shifts.green) |
                      (uint32_t{source[2]} << shifts.blue));
      }
    }
    return;
  }
  // Only the uncovered bytes are cleared.
  const size_t covered = static_cast<size_t>(std::max(columns, 0)) * 4;
  for (int32_t y = 0; y < rows; ++y) {
    char* row = image->data + static_cast<size_t>(y) * pitch;
    ConvertRow(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4, row, columns, shifts);
    std::memset(row + covered, 0, pitch - covered);
  }
  const size_t filled = static_cast<size_t>(std::max(rows, 0)) * pitch;
  std::memset(image->data + filled, 0, pitch * static_cast<size_t>(image->height) - filled);
}

// Direct images only; the part lies inside the frame and the image.
void CX11FramePresenter::FillPart(XImage* image, int32_t width, std::span<const uint8_t> rgba,
                                  const SRect& part) const {
  const size_t pitch = static_cast<size_t>(image->bytes_per_line);
  const SShifts shifts = ShiftsOf(image);
  for (int32_t y = part.top; y < part.bottom; ++y) {
    const size_t first = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(part.left);
    char* row = image->data + static_cast<size_t>(y) * pitch + static_cast<size_t>(part.left) * 4;
    ConvertRow(rgba.data() + first * 4, row, part.Width(), shifts);
  }
}

}  // namespace platform
