#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/browser/wire_channel.h"

namespace platform::browser {

// One renderer: the helper program started as a real sub-process, with one
// end of a socket pair as its descriptor 3, and a reader thread that hands
// each frame it sends to the owner. The renderer is untrusted: only the
// kinds a renderer may send are passed on, anything else ends the
// connection. When the socket ends the reader reaps the process, so no
// zombie is left, and reports the end once.
class CRendererConnection {
 public:
  using TFrameCallback = std::function<void(CWireFrame frame)>;
  using TEndCallback = std::function<void(bool asked)>;

  CRendererConnection() = default;
  ~CRendererConnection();
  CRendererConnection(const CRendererConnection&) = delete;
  CRendererConnection& operator=(const CRendererConnection&) = delete;

  // Starts the program with "--type=renderer", "--tnd-ipc-fd=3" and the
  // switches (each given "--"). The callbacks run on the reader thread.
  // False when the program cannot be started.
  bool Start(const std::string& programPath, const std::vector<std::string>& switches, TFrameCallback onFrame,
             TEndCallback onEnd);
  bool Send(const CWireFrame& frame);
  // Asks the renderer to end (close or quit); it is killed when it has not
  // ended within the time limit.
  void AskToEnd(EFrameKind kind, int64_t limitMs);
  // Kills the renderer at once (tests use it to play a crash).
  void Kill();
  // Waits for the reader thread, which has reaped the process. Call after
  // AskToEnd or Kill.
  void Join();
  pid_t GetPid() const { return m_pid; }
  bool HasEnded() const { return m_ended.load(); }

 private:
  void ReadLoop();
  void Reap();

  pid_t m_pid = -1;
  std::unique_ptr<CWireChannel> m_channel;
  std::thread m_reader;
  TFrameCallback m_onFrame;
  TEndCallback m_onEnd;
  std::atomic<int64_t> m_endDeadlineNs{0};
  std::atomic<bool> m_asked{false};
  std::atomic<bool> m_ended{false};
};

}  // namespace platform::browser
