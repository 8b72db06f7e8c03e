#include "platform/browser/wire_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform::browser {

CWireChannel::~CWireChannel() {
  if (m_fd >= 0) {
    ::close(m_fd);
  }
}

bool CWireChannel::Send(const CWireFrame& frame) {
  std::vector<uint8_t> bytes;
  if (!frame.Encode(bytes)) {
    return false;
  }
  const std::lock_guard<std::mutex> hold(m_sendLock);
  size_t sent = 0;
  while (sent < bytes.size()) {
    if (m_closed.load()) {
      return false;
    }
    const ssize_t written = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      m_closed.store(true);
      return false;
    }
    sent += static_cast<size_t>(written);
  }
  return true;
}

CWireChannel::EReceive CWireChannel::Receive(CWireFrame& frame, int timeoutMs) {
  if (m_closed.load()) {
    return EReceive::kClosed;
  }
  pollfd waiting{m_fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&waiting, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) {
    return EReceive::kTimeout;
  }
  uint8_t prefix[4];
  if (ready < 0 || !ReadAll(prefix, sizeof prefix)) {
    m_closed.store(true);
    return EReceive::kClosed;
  }
  const uint32_t size = static_cast<uint32_t>(prefix[0]) | (static_cast<uint32_t>(prefix[1]) << 8) |
                        (static_cast<uint32_t>(prefix[2]) << 16) | (static_cast<uint32_t>(prefix[3]) << 24);
  if (size == 0 || size > CWireFrame::kMaxFrameBytes) {
    m_closed.store(true);
    return EReceive::kClosed;
  }
  std::vector<uint8_t> body(size);
  if (!ReadAll(body.data(), body.size()) || !frame.Decode(body.data(), body.size())) {
    m_closed.store(true);
    return EReceive::kClosed;
  }
  return EReceive::kFrame;
}

void CWireChannel::Shutdown() {
  m_closed.store(true);
  ::shutdown(m_fd, SHUT_RDWR);
}

bool CWireChannel::ReadAll(uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::recv(m_fd, data + done, size - done, 0);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace platform::browser
