#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "platform/screen_geometry.h"

struct _XDisplay;
struct _XGC;
struct _XImage;

namespace platform {

// Puts frames into X windows from any thread, on a connection of its own so
// that rendering never waits for the thread that reads events. Frames travel
// through a shared-memory segment (MIT-SHM) where the server offers it and
// can attach one, else as image data in the request (remote displays, or a
// server without the extension); the server's first refusal decides for the
// rest of the run. While the segment still holds a window's last frame, a
// frame for it that says what changed sends only that part.
//   auto presenter = CX11FramePresenter::Connect(nullptr);
//   presenter->Present(xid, {800, 600}, 800, 600, rgba, std::nullopt);
class CX11FramePresenter {
 public:
  // Null when the display (null: $DISPLAY) cannot be opened.
  static std::unique_ptr<CX11FramePresenter> Connect(const char* displayName);

  CX11FramePresenter(const CX11FramePresenter&) = delete;
  CX11FramePresenter& operator=(const CX11FramePresenter&) = delete;
  ~CX11FramePresenter();

  // Fills the window's client area (`client` pixels) from its top-left
  // corner with width × height RGBA pixels, rows top down; what the frame
  // does not cover is black. Returns once the server has drawn it, so that a
  // reader of the screen sees the frame. `changed`, when given, is the part
  // that differs from the frame presented to the window before. False when
  // the server could not.
  bool Present(unsigned long xid, SSize client, int32_t width, int32_t height, std::span<const uint8_t> rgba,
               std::optional<SRect> changed);
  // Whether frames go through shared memory: where the server has the
  // extension, until it first refuses a segment.
  bool UsesSharedMemory();

 private:
  struct SSegment;
  // The window and sizes of the frame the segment holds.
  struct SShown {
    unsigned long xid = 0;
    SSize client;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const SShown&) const = default;
  };

  explicit CX11FramePresenter(_XDisplay* display);

  // An image of the client size, in the segment when shared memory works.
  _XImage* MakeImage(SSize client);
  bool EnsureSegment(size_t bytes);
  void DropSegment();
  // The part of the client area to convert and send: the change, when the
  // segment holds the window's last frame, else the whole area.
  SRect AreaToSend(const SShown& frame, const _XImage* image, const std::optional<SRect>& changed) const;
  bool IsDirect(const _XImage* image) const;
  void Fill(_XImage* image, int32_t width, int32_t height, std::span<const uint8_t> rgba) const;
  void FillPart(_XImage* image, int32_t width, std::span<const uint8_t> rgba, const SRect& part) const;

  _XDisplay* m_display = nullptr;
  _XGC* m_gc = nullptr;
  std::mutex m_mutex;
  bool m_sharedMemory = false;
  std::unique_ptr<SSegment> m_segment;
  SShown m_shown;
};

}  // namespace platform
