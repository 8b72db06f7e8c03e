#include "platform/gpu/band_pool.h"

#include <algorithm>
#include <chrono>

namespace platform::gpu {

namespace {

// Tells the processor this thread is spinning, so that it eases off.
void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

CBandPool& CBandPool::GetInstance() {
  static CBandPool pool(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
  return pool;
}

CBandPool::CBandPool(uint32_t threads) : m_threadCount(std::max(threads, 1u)) {
  m_workers.reserve(m_threadCount - 1);
  for (uint32_t i = 1; i < m_threadCount; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

CBandPool::~CBandPool() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_work.notify_all();
  for (std::thread& worker : m_workers) worker.join();
}

void CBandPool::Run(uint32_t count, const std::function<void(uint32_t)>& work) {
  if (count == 0) return;
  if (count == 1 || m_workers.empty()) {
    for (uint32_t i = 0; i < count; ++i) work(i);
    return;
  }
  SJob job;
  job.work = &work;
  job.count = count;
  std::unique_lock<std::mutex> lock(m_mutex);
  m_queue.push_back(&job);
  // The first index is this thread's before a woken worker can take the
  // lock, and it runs without taking the lock again.
  const uint32_t first = Claim(&job);
  lock.unlock();
  // One worker, so that this thread starts at once: each worker that takes
  // an index wakes the next while indices are left (waking them all at
  // once was tried and started no part sooner here).
  m_work.notify_one();
  work(first);
  job.done.fetch_add(1, std::memory_order_release);
  lock.lock();
  while (job.next < job.count) RunOne(&job, Claim(&job), lock, 0);
  AwaitDone(&job, lock);
}

void CBandPool::AwaitDone(SJob* job, std::unique_lock<std::mutex>& lock) {
  const auto finished = [&] { return job->done.load(std::memory_order_acquire) == job->count; };
  if (finished()) return;
  lock.unlock();
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kWatchMicroseconds);
  while (!finished() && std::chrono::steady_clock::now() < until) {
    for (int i = 0; i < 64 && !finished(); ++i) SpinPause();
  }
  lock.lock();
  // A worker counts its index, then takes the lock to notify: the count is
  // seen here or the notification comes after the wait began.
  m_done.wait(lock, finished);
}

uint32_t CBandPool::Claim(SJob* job) {
  const uint32_t index = job->next++;
  if (job->next == job->count) m_queue.erase(std::find(m_queue.begin(), m_queue.end(), job));
  return index;
}

void CBandPool::RunOne(SJob* job, uint32_t index, std::unique_lock<std::mutex>& lock, uint32_t wake) {
  const uint32_t count = job->count;
  lock.unlock();
  for (uint32_t i = 0; i < wake; ++i) m_work.notify_one();
  (*job->work)(index);
  const bool last = job->done.fetch_add(1, std::memory_order_acq_rel) + 1 == count;
  lock.lock();
  if (last) m_done.notify_all();
}

void CBandPool::WorkerLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_work.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
    if (m_stopping) return;
    SJob* job = m_queue.front();
    const uint32_t index = Claim(job);
    RunOne(job, index, lock, m_queue.empty() ? 0 : 1);
  }
}

}  // namespace platform::gpu
