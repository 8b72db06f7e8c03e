#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The engine's re-entrant lock for lists that many threads read and one thread
// changes (the windows list, a window's stages and message callbacks). Readers
// share it; a writer excludes everyone else. A thread may nest read locks, the
// writer may read and write again, and a reader may become the writer: its own
// read locks never make it wait. Each lock is paired with its unlock on the
// thread that took it.
//   lock.ReadLock(); for (auto* w : windows) ...; lock.ReadUnlock();
class CTndMultiReaderWriterLock {
 public:
  CTndMultiReaderWriterLock() = default;
  // Waits until no thread holds a read or write lock. The destroying thread
  // must hold none itself.
  virtual ~CTndMultiReaderWriterLock();
  CTndMultiReaderWriterLock(const CTndMultiReaderWriterLock&) = delete;
  CTndMultiReaderWriterLock& operator=(const CTndMultiReaderWriterLock&) = delete;

  // Waits while another thread holds or waits for the write lock, except when the
  // calling thread already reads: a nested read never queues behind a writer
  // that is itself waiting for this thread's reads to end.
  virtual void ReadLock();
  // Gives back one read lock of the calling thread; does nothing when it holds none.
  virtual void ReadUnlock();
  // Waits for the writer role, then until every read lock held is the caller's
  // own. Readers arriving meanwhile queue behind it. Throws std::system_error
  // (resource_deadlock_would_occur) when the caller reads while another thread
  // holds the writer role: each would wait for the other for ever.
  virtual void WriteLock();
  // Gives back one write lock of the calling thread; does nothing when it is not the writer.
  virtual void WriteUnlock();

  // The standard lock names, so that std::shared_lock and std::unique_lock hold
  // a read or the write lock for a scope.
  void lock_shared() { ReadLock(); }
  void unlock_shared() { ReadUnlock(); }
  void lock() { WriteLock(); }
  void unlock() { WriteUnlock(); }

 private:
  struct SThreadReads {
    std::thread::id thread;
    int64_t count;
  };

  bool IsReading(std::thread::id thread) const;
  int64_t ReadsOf(std::thread::id thread) const;

  // Guards every field below; held only for a few instructions, never while waiting.
  std::mutex m_mutex;
  // Notified when a thread's last read lock ends and when the writer leaves.
  std::condition_variable m_changed;
  // One entry per thread holding read locks: a handful, so a scan beats a hash,
  // and the vector keeps its capacity, so locking does not allocate.
  std::vector<SThreadReads> m_readsByThread;
  int64_t m_readerCount = 0;
  // The thread that holds or waits for the write lock; a default id when none.
  std::thread::id m_writer;
  int64_t m_writeDepth = 0;
};
