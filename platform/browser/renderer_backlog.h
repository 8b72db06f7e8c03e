#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace platform::browser {

// What one renderer sent that the UI thread has not taken yet. A page can
// make its renderer send without end while the UI thread is busy, so past
// either bound each further frame is dropped: the first drop of a run and
// the count of the run, once frames are admitted again, are logged. Shared
// by the connection's reader thread (Admit) and the UI thread (Taken).
class CRendererBacklog {
 public:
  static constexpr size_t kMaxFrames = 1024;
  static constexpr size_t kMaxBytes = 16u * 1024u * 1024u;

  explicit CRendererBacklog(int browserIdentifier) : m_browserIdentifier(browserIdentifier) {}

  // True when a frame of `bytes` may wait; the caller then owes one Taken.
  bool Admit(size_t bytes);
  void Taken(size_t bytes);

  size_t Frames() const;
  // Every frame dropped since the browser was made.
  uint64_t DroppedTotal() const;

 private:
  const int m_browserIdentifier;
  mutable std::mutex m_lock;
  size_t m_frames = 0;
  size_t m_bytes = 0;
  uint64_t m_droppedInRun = 0;
  uint64_t m_droppedTotal = 0;
};

}  // namespace platform::browser
