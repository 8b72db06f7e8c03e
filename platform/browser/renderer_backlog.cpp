#include "platform/browser/renderer_backlog.h"

#include <cstdio>

namespace platform::browser {

bool CRendererBacklog::Admit(size_t bytes) {
  const std::lock_guard<std::mutex> hold(m_lock);
  if (m_frames >= kMaxFrames || bytes > kMaxBytes - m_bytes) {
    if (m_droppedInRun++ == 0) {
      std::fprintf(stderr, "[CRendererBacklog::Admit] browser %d: %zu frames from the renderer wait, dropping more\n",
                   m_browserIdentifier, m_frames);
    }
    ++m_droppedTotal;
    return false;
  }
  if (m_droppedInRun != 0) {
    std::fprintf(stderr, "[CRendererBacklog::Admit] browser %d: %llu frames from the renderer were dropped\n",
                 m_browserIdentifier, static_cast<unsigned long long>(m_droppedInRun));
    m_droppedInRun = 0;
  }
  ++m_frames;
  m_bytes += bytes;
  return true;
}

void CRendererBacklog::Taken(size_t bytes) {
  const std::lock_guard<std::mutex> hold(m_lock);
  --m_frames;
  m_bytes -= bytes;
}

size_t CRendererBacklog::Frames() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_frames;
}

uint64_t CRendererBacklog::DroppedTotal() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_droppedTotal;
}

}  // namespace platform::browser
