#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/window_system.h"

// Installs itself as a window system's handler and keeps one timeline of what
// reached the window procedure: the messages the system sent, and the posted
// events Pump took and delivered. For 36, 71 and 532 it copies the record the
// lParam points at, which lives only during the call.
class CWindowSystemRecorder {
 public:
  struct SEntry {
    platform::SEvent event;
    bool sent = false;
    std::optional<platform::SWindowPos> position;
    std::optional<platform::SMinMaxInfo> limits;
    std::optional<platform::SRect> rect;
  };

  explicit CWindowSystemRecorder(platform::IWindowSystem& system) : m_system(system) {
    m_system.SetHandler([this](const platform::SEvent& event) { return OnEvent(event); });
  }
  ~CWindowSystemRecorder() { m_system.SetHandler({}); }
  CWindowSystemRecorder(const CWindowSystemRecorder&) = delete;
  CWindowSystemRecorder& operator=(const CWindowSystemRecorder&) = delete;

  // Takes every queued event as the main loop does (key text expanded) and
  // returns the posted ones in order.
  std::vector<platform::SEvent> Pump() {
    std::vector<platform::SEvent> posted;
    platform::SEvent event;
    while (m_system.TakeEvent(event)) {
      m_system.ExpandKeyText(event);
      m_delivering = true;
      m_system.Deliver(event);
      m_delivering = false;
      posted.push_back(event);
    }
    return posted;
  }

  // The entries with the code, in order.
  std::vector<SEntry> Entries(uint32_t code) const {
    std::vector<SEntry> found;
    for (const SEntry& entry : m_timeline) {
      if (entry.event.code == code) found.push_back(entry);
    }
    return found;
  }

  std::vector<uint32_t> SentCodes() const {
    std::vector<uint32_t> codes;
    for (const SEntry& entry : m_timeline) {
      if (entry.sent) codes.push_back(entry.event.code);
    }
    return codes;
  }

  const std::vector<SEntry>& Timeline() const { return m_timeline; }
  void Clear() { m_timeline.clear(); }

  // What the handler does besides recording; its result is the message's.
  std::function<int64_t(const platform::SEvent&)> onEvent;

 private:
  int64_t OnEvent(const platform::SEvent& event) {
    SEntry entry;
    entry.event = event;
    entry.sent = !m_delivering;
    // Anything the system sends while a delivery runs was caused by it.
    m_delivering = false;
    if (event.code == platform::kMsgWindowPosChanged) {
      entry.position = *reinterpret_cast<const platform::SWindowPos*>(event.lparam);
    }
    if (event.code == platform::kMsgGetMinMaxInfo) {
      entry.limits = *reinterpret_cast<const platform::SMinMaxInfo*>(event.lparam);
    }
    if (event.code == platform::kMsgSizing) entry.rect = *reinterpret_cast<const platform::SRect*>(event.lparam);
    m_timeline.push_back(entry);
    return onEvent ? onEvent(event) : 0;
  }

  platform::IWindowSystem& m_system;
  std::vector<SEntry> m_timeline;
  bool m_delivering = false;
};

// The signed 16-bit halves of a packed point.
inline int32_t LowHalf(int64_t packed) { return static_cast<int16_t>(packed & 0xFFFF); }
inline int32_t HighHalf(int64_t packed) { return static_cast<int16_t>((packed >> 16) & 0xFFFF); }

// A window spec with its outer rectangle.
inline platform::SWindowSpec SpecAt(int32_t x, int32_t y, int32_t outerWidth, int32_t outerHeight,
                                    uint32_t style = platform::kStyleOverlappedWindow) {
  platform::SWindowSpec spec;
  spec.x = x;
  spec.y = y;
  spec.outerWidth = outerWidth;
  spec.outerHeight = outerHeight;
  spec.style = style;
  return spec;
}
