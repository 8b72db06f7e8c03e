#include "foundation/client_log.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/file.h"
#include "foundation/server_clock.h"
#include "platform/clock.h"

namespace {

bool IsRunMarker(const TTndString<char>& line) { return line == CClientLog::kRunMarker; }

// "[dd-mm-YYYY HH:MM:SS] " for the server-corrected UTC time.
std::string StampPrefix() {
  const int64_t serverNow = platform::clock::WallUnixSeconds() + TndGetServerClockOffset();
  std::tm fields{};
  if (!platform::clock::UtcFields(std::max<int64_t>(serverNow, 0), fields)) {
    platform::clock::UtcFields(0, fields);
  }
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "[%02d-%02d-%04d %02d:%02d:%02d] ", fields.tm_mday, fields.tm_mon + 1,
                fields.tm_year + 1900, fields.tm_hour, fields.tm_min, fields.tm_sec);
  return stamp;
}

// Positions of every marker in the content, each search starting one byte
// after the previous find.
std::vector<size_t> FindRunMarkers(const std::string& content) {
  std::vector<size_t> positions;
  for (size_t found = content.find(CClientLog::kRunMarker); found != std::string::npos;
       found = content.find(CClientLog::kRunMarker, found + 1)) {
    positions.push_back(found);
  }
  return positions;
}

// The whole file; false when it cannot be opened or read completely.
bool ReadLogFile(std::string& content) {
  CTndFile file(CClientLog::kLogPath, kTndFileRead | kTndFileBinary);
  if (!file.IsOpen()) return false;
  content.resize(file.GetSize());
  return file.Read(content.data(), static_cast<uint32_t>(content.size())) == content.size();
}

}  // namespace

CClientLog* CClientLog::GetInstance() {
  static CClientLog* const instance = [] {
    CClientLog* log = new CClientLog();
    std::atexit([] { GetInstance()->Shutdown(); });
    return log;
  }();
  return instance;
}

CClientLog::CClientLog(size_t maxQueuedLines) : m_maxQueuedLines(std::max<size_t>(maxQueuedLines, 2)) {}

CClientLog::~CClientLog() { Shutdown(); }

void CClientLog::Write(const TTndString<char>& line) {
  const std::lock_guard lock(m_queueLock);
  if (!m_markerQueued) {
    m_queue.emplace_back(kRunMarker);
    ++m_acceptedLines;
    m_markerQueued = true;
  }
  if (m_queue.size() >= m_maxQueuedLines) DropOldestLine();
  m_queue.push_back(line);
  ++m_acceptedLines;
  if (!m_writerActive) StartWriterThread();
  m_signals.Set(kWorkSignal);
}

void CClientLog::Flush() {
  std::unique_lock lock(m_queueLock);
  const uint64_t target = m_acceptedLines;
  m_lineFinished.wait(lock, [&] { return m_finishedLines >= target; });
}

void CClientLog::Shutdown() {
  const std::lock_guard shutdownLock(m_shutdownLock);
  std::thread writer;
  {
    const std::lock_guard lock(m_queueLock);
    if (!m_writerActive) return;
    writer = std::move(m_writer);
  }
  m_signals.Set(kStopSignal);
  writer.join();
  // Lines queued while the writer was ending are written here; Write starts
  // no new writer until m_writerActive is cleared under the same lock.
  std::unique_lock lock(m_queueLock);
  DrainQueue(lock);
  m_writerActive = false;
}

void CClientLog::SetBeforeWriteHookForTests(std::function<void()> hook) {
  const std::lock_guard lock(m_queueLock);
  m_beforeWriteHook = std::move(hook);
}

void CClientLog::WriteLine(const TTndString<char>& line) {
  std::string text = IsRunMarker(line) ? std::string() : StampPrefix();
  text.append(line.c_str());
  text += '\n';
  CTndFile file(kLogPath, kTndFileAppend);
  if (!file.IsOpen()) return;
  const size_t size = std::min<size_t>(text.size(), std::numeric_limits<uint32_t>::max());
  file.Write(text.data(), static_cast<uint32_t>(size));
}

// Called with m_queueLock held.
void CClientLog::StartWriterThread() {
  m_signals.Reset(kStopSignal);
  m_writer = std::thread([this] { WriterThreadProc(); });
  m_writerActive = true;
}

void CClientLog::WriterThreadProc() {
  OpenAndTrim();
  for (;;) {
    const uint32_t signal = m_signals.WaitAny(kStopSignal | kWorkSignal);
    // Stop wins: Shutdown writes what is left once this thread has ended.
    if (signal == kStopSignal) return;
    // Reset before draining, so that a line queued meanwhile sets it again.
    m_signals.Reset(kWorkSignal);
    std::unique_lock lock(m_queueLock);
    DrainQueue(lock);
  }
}

void CClientLog::OpenAndTrim() {
  if (m_trimmed) return;
  m_trimmed = true;
  if (!TndFileExists(kLogPath)) return;
  std::string content;
  if (!ReadLogFile(content) || content.empty()) return;
  const std::vector<size_t> markers = FindRunMarkers(content);
  // The new run's marker follows, so four kept runs make five.
  constexpr size_t kKeptRuns = 4;
  if (markers.size() <= kKeptRuns) return;
  content.erase(0, markers[markers.size() - kKeptRuns]);
  content.erase(std::remove(content.begin(), content.end(), '\r'), content.end());
  TndWriteWholeFile(kLogPath, content.data(), content.size());
}

void CClientLog::DrainQueue(std::unique_lock<std::mutex>& lock) {
  while (!m_queue.empty()) {
    const TTndString<char> line = std::move(m_queue.front());
    m_queue.pop_front();
    const uint64_t dropped = std::exchange(m_droppedLines, 0);
    const std::function<void()> hook = m_beforeWriteHook;
    lock.unlock();
    if (hook) hook();
    WriteLineNotingDrops(line, dropped);
    lock.lock();
    ++m_finishedLines;
    m_lineFinished.notify_all();
  }
}

// The dropped lines were the oldest after the marker: the note takes their place.
void CClientLog::WriteLineNotingDrops(const TTndString<char>& line, uint64_t dropped) {
  if (dropped == 0) {
    WriteLine(line);
    return;
  }
  const TTndString<char> note =
      TTndString<char>::Format("[CClientLog::Write] The log fell behind: %" PRIu64 " lines were dropped", dropped);
  if (IsRunMarker(line)) {
    WriteLine(line);
    WriteLine(note);
    return;
  }
  WriteLine(note);
  WriteLine(line);
}

// Called with m_queueLock held and the queue not empty; the marker waiting
// at the front is never the one dropped.
void CClientLog::DropOldestLine() {
  auto oldest = m_queue.begin();
  if (IsRunMarker(*oldest)) ++oldest;
  m_queue.erase(oldest);
  ++m_droppedLines;
  ++m_finishedLines;
  m_lineFinished.notify_all();
}
