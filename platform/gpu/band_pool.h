#pragma once

#include <atomic>
#include <cstdint>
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
    // Counted without the lock; a worker touches the job no more once it
    // has counted its index.
    std::atomic<uint32_t> done{0};
  };

  void WorkerLoop();
  // The next index of the job, taking the job off the queue with its last
  // one; under the lock.
  uint32_t Claim(SJob* job);
  // Runs one index of a job taken off the queue by a worker, and counts it.
  void RunForJob(SJob* job, uint32_t index);
  // Sleeps until every index of the caller's job is done.
  void AwaitDone(const SJob& job);

  const uint32_t m_threadCount;
  std::mutex m_mutex;
  // Jobs with indices nobody has taken yet.
  std::vector<SJob*> m_queue;
  bool m_stopping = false;
  // What sleeping threads wait on: bumped when a job is posted (workers),
  // and when a job's last index is done (callers). Futex words, each on
  // its own line.
  alignas(64) std::atomic<uint32_t> m_posted{0};
  alignas(64) std::atomic<uint32_t> m_finished{0};
  // Callers asleep on m_finished: a worker ending a job calls the kernel
  // only when one may be.
  alignas(64) std::atomic<uint32_t> m_awaiting{0};
  std::vector<std::thread> m_workers;
};

}  // namespace platform::gpu
