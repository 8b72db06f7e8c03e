#include "platform/gpu/band_pool.h"

#include <algorithm>

namespace platform::gpu {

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
  // an index wakes the next while indices are left.
  m_work.notify_one();
  work(first);
  lock.lock();
  ++job.done;
  while (job.next < job.count) RunOne(&job, Claim(&job), lock);
  // Workers touch the job only under the lock, so once all are counted it can go.
  m_done.wait(lock, [&] { return job.done == job.count; });
}

uint32_t CBandPool::Claim(SJob* job) {
  const uint32_t index = job->next++;
  if (job->next == job->count) m_queue.erase(std::find(m_queue.begin(), m_queue.end(), job));
  return index;
}

void CBandPool::RunOne(SJob* job, uint32_t index, std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  (*job->work)(index);
  lock.lock();
  if (++job->done == job->count) m_done.notify_all();
}

void CBandPool::WorkerLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_work.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
    if (m_stopping) return;
    SJob* job = m_queue.front();
    const uint32_t index = Claim(job);
    if (!m_queue.empty()) m_work.notify_one();
    RunOne(job, index, lock);
  }
}

}  // namespace platform::gpu
