#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::gpu {

// The worker threads that draw a frame's horizontal bands, shared by every
// software device of the process (each window's render thread hands its
// draws' bands here). Sized to the machine, capped; the thread that asks
// works on its own bands too, so a job never waits for a free worker.
//   CBandPool::GetInstance().Run(4, [&](uint32_t band) { DrawBand(band); });
class CBandPool {
 public:
  static constexpr uint32_t kMaxThreads = 8;

  static CBandPool& GetInstance();

  explicit CBandPool(uint32_t threads);
  ~CBandPool();
  CBandPool(const CBandPool&) = delete;
  CBandPool& operator=(const CBandPool&) = delete;

  // Threads that can work on one job at once, the caller's included.
  uint32_t GetThreadCount() const { return m_threadCount; }
  // Calls work(0) ... work(count - 1), spread over the workers and the
  // caller, and returns when every call has returned.
  void Run(uint32_t count, const std::function<void(uint32_t)>& work);

 private:
  struct SJob {
    const std::function<void(uint32_t)>* work = nullptr;
    uint32_t count = 0;
    // Taken under the lock.
    uint32_t next = 0;
    // Counted without the lock, so that the caller can watch it; a worker
    // touches the job no more once it has counted its index.
    std::atomic<uint32_t> done{0};
  };

  void WorkerLoop();
  // Wakes `wake` workers once the lock is let go, runs index `index` of the
  // job, then counts it done; the lock is held on entry and on return.
  void RunOne(SJob* job, uint32_t index, std::unique_lock<std::mutex>& lock, uint32_t wake);
  // Returns once every index of the caller's job is done: it watches the
  // count for a short while (the last parts of a draw end close together,
  // and a sleeping thread takes tens of microseconds to wake), then sleeps.
  void AwaitDone(SJob* job, std::unique_lock<std::mutex>& lock);
  // The next index of the job, taking the job off the queue with its last one.
  uint32_t Claim(SJob* job);

  static constexpr int kWatchMicroseconds = 50;

  const uint32_t m_threadCount;
  std::mutex m_mutex;
  std::condition_variable m_work;
  std::condition_variable m_done;
  std::deque<SJob*> m_queue;
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};

}  // namespace platform::gpu
