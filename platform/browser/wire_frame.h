#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser/list_value.h"

namespace platform::browser {

// The kinds of frame on the socket between the browser process and a
// renderer. Each kind has a fixed field layout (see wire_frame.cpp).
enum class EFrameKind : uint8_t {
  kHello = 1,              // browser id, main frame id
  kDocument = 2,           // frame id, is main, URL, HTTP status, body
  kExecuteScript = 3,      // frame id, code, script URL, start line
  kProcessMessage = 4,     // frame id, message name, argument list
  kTitle = 5,              // frame id, title
  kPopupRequest = 6,       // frame id, target URL
  kNavigationRequest = 7,  // frame id, URL
  kConsole = 8,            // frame id, text
  kClose = 9,
  kQuit = 10,
  // Script run at the start of the frame's next document, before its own
  // scripts: what a script executed during load start becomes.
  kDocumentStartScript = 11,  // frame id, code, script URL
};

// One frame of the browser-renderer protocol: a kind, its text and number
// fields in layout order, and the argument list of a process message. On the
// wire: a 32-bit little-endian length of what follows, the kind byte, then the
// fields; texts and lists carry their own 32-bit counts. Decoding checks the
// whole layout, so a peer can never make the reader go past what it received.
//   CWireFrame frame(EFrameKind::kTitle);
//   frame.AddText(frameId).AddText(title);
class CWireFrame {
 public:
  // The hard limit of one frame's length field.
  static constexpr uint32_t kMaxFrameBytes = 8u * 1024u * 1024u;

  CWireFrame() = default;
  explicit CWireFrame(EFrameKind kind) : m_kind(kind) {}

  EFrameKind GetKind() const { return m_kind; }
  CWireFrame& AddText(std::string text);
  CWireFrame& AddNumber(int32_t number);
  CWireFrame& SetList(std::shared_ptr<CListValue> list);

  // The fields of each type in their order; out of range gives "" or 0.
  const std::string& Text(size_t index) const;
  int32_t Number(size_t index) const;
  const std::shared_ptr<CListValue>& List() const { return m_list; }
  // The length Decode read; 0 for a frame made here.
  size_t GetWireBytes() const { return m_wireBytes; }

  // The whole frame, length prefix included; false when the fields do not
  // match the kind's layout or the frame would pass kMaxFrameBytes.
  bool Encode(std::vector<uint8_t>& out) const;
  // Decodes the bytes that follow the length prefix; false for an unknown
  // kind, a layout mismatch, a bad value type or trailing bytes.
  bool Decode(const uint8_t* data, size_t size);

  // True for the kinds a renderer may send to the browser process.
  static bool IsRendererToBrowser(EFrameKind kind);
  // True for the kinds the browser process may send to a renderer.
  static bool IsBrowserToRenderer(EFrameKind kind);

 private:
  EFrameKind m_kind = EFrameKind::kQuit;
  std::vector<std::string> m_texts;
  std::vector<int32_t> m_numbers;
  std::shared_ptr<CListValue> m_list;
  size_t m_wireBytes = 0;
};

}  // namespace platform::browser
