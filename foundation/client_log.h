#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "foundation/string.h"
#include "platform/sync.h"

// The client's text log "doc:/Poker_log.txt", kept for support. Any thread
// hands a finished line to Write, which only queues it; one writer thread
// stamps each line with the server-corrected UTC time and appends it, opening
// and closing the file per line so that it is complete on disk at every
// moment. Each run starts its part of the file with the marker line
// "*** Logging started"; before that the writer cuts the file down to the four
// previous runs. The log writes exactly what it is given: callers never pass
// session tokens, tickets or passwords.
//   CClientLog::GetInstance()->Write(TTndString<char>::Format("[CApp::Initialize] %s", name));
class CClientLog {
 public:
  static constexpr const char* kLogPath = "doc:/Poker_log.txt";
  static constexpr const char* kRunMarker = "*** Logging started";
  // Lines waiting for the writer beyond this many push out the oldest ones.
  static constexpr size_t kDefaultMaxQueuedLines = 100000;

  // The process's log, created on first use and never destroyed, so that
  // late writers never meet a dead object. Its writer is flushed and joined
  // when the process exits normally, or earlier by Shutdown.
  static CClientLog* GetInstance();

  // A log object of its own: one run of the log. The process uses GetInstance.
  // `maxQueuedLines` is at least 2, so that the marker always survives.
  explicit CClientLog(size_t maxQueuedLines = kDefaultMaxQueuedLines);
  // Shutdown.
  virtual ~CClientLog();
  CClientLog(const CClientLog&) = delete;
  CClientLog& operator=(const CClientLog&) = delete;

  // Queues one line (UTF-8, no line end) and returns at once; any thread. The
  // first line of the log object follows the run marker and starts the
  // writer. With the queue full, the oldest waiting line is dropped and the
  // file notes how many were. Throws std::system_error only when the writer
  // thread cannot be started.
  void Write(const TTndString<char>& line);
  // Returns once every line queued before the call has been written (or
  // failed to open the file). Never call it on the writer thread.
  void Flush();
  // Writes every queued line, then stops and joins the writer; a later Write
  // starts a new writer, without a second marker. Any thread but the writer.
  void Shutdown();

  // Appends one line to the log file: the marker bare, any other line after
  // a "[dd-mm-YYYY HH:MM:SS] " stamp of the UTC time plus the server clock
  // offset (never before 1970); the text ends at its first zero byte and is
  // always followed by "\n". A file that cannot be opened drops the line.
  static void WriteLine(const TTndString<char>& line);

  // Runs on the writer thread before each line goes to the file, so that a
  // test can hold the writer; an empty function removes it.
  void SetBeforeWriteHookForTests(std::function<void()> hook);

 private:
  static constexpr uint32_t kStopSignal = 1;
  static constexpr uint32_t kWorkSignal = 2;

  void StartWriterThread();
  void WriterThreadProc();
  // Once per log object: keeps the last four runs of an existing file,
  // without carriage returns, replacing the file atomically.
  void OpenAndTrim();
  // Writes queued lines, outside the lock, until the queue is empty; returns
  // with `lock` (on m_queueLock) held.
  void DrainQueue(std::unique_lock<std::mutex>& lock);
  static void WriteLineNotingDrops(const TTndString<char>& line, uint64_t dropped);
  void DropOldestLine();

  // Guards the queue, the counters, the flags and the hook; m_writer is
  // changed under it, except that Shutdown moves it out to join it.
  std::mutex m_queueLock;
  std::condition_variable m_lineFinished;
  std::deque<TTndString<char>> m_queue;
  std::thread m_writer;
  platform::CSignalSet m_signals;
  std::function<void()> m_beforeWriteHook;
  size_t m_maxQueuedLines;
  // Lines accepted into the queue and lines written or dropped since, for Flush.
  uint64_t m_acceptedLines = 0;
  uint64_t m_finishedLines = 0;
  // Lines dropped since the writer last noted it in the file.
  uint64_t m_droppedLines = 0;
  bool m_markerQueued = false;
  bool m_writerActive = false;
  // Only the writer thread touches it; writers of one log never overlap.
  bool m_trimmed = false;
  // Serialises Shutdown calls.
  std::mutex m_shutdownLock;
};
