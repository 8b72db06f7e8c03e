#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/browser/wire_frame.h"

namespace platform::browser {

// One end of the browser-renderer socket. Owns the descriptor. Sends are
// serialised by a lock and never raise SIGPIPE; one thread at a time
// receives. A frame that is too long or malformed closes the channel, so a
// misbehaving peer only ever loses its own connection.
class CWireChannel {
 public:
  enum class EReceive { kFrame, kTimeout, kClosed };

  explicit CWireChannel(int fd) : m_fd(fd) {}
  ~CWireChannel();
  CWireChannel(const CWireChannel&) = delete;
  CWireChannel& operator=(const CWireChannel&) = delete;

  // False when the frame does not encode or the peer is gone. Any thread.
  bool Send(const CWireFrame& frame);
  // Waits up to timeoutMs for the start of a frame (-1 waits for ever), then
  // reads it whole. kClosed at end of stream, on an error or a bad frame.
  EReceive Receive(CWireFrame& frame, int timeoutMs);
  // Ends both directions, waking a thread blocked in Receive. Any thread.
  void Shutdown();
  bool IsClosed() const { return m_closed.load(); }

 private:
  bool ReadAll(uint8_t* data, size_t size);

  int m_fd;
  std::mutex m_sendLock;
  std::atomic<bool> m_closed{false};
};

}  // namespace platform::browser
