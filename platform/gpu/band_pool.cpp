#include "platform/gpu/band_pool.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace platform::gpu {

namespace {

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "a futex word is a plain 32-bit word");

uint32_t* FutexWord(std::atomic<uint32_t>* word) { return reinterpret_cast<uint32_t*>(word); }

// Sleeps unless the word has moved on from `seen`; may return early.
void FutexWait(std::atomic<uint32_t>* word, uint32_t seen) {
  syscall(SYS_futex, FutexWord(word), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
}

// Wakes up to `count` threads asleep on the word, in one call.
void FutexWake(std::atomic<uint32_t>* word, uint32_t count) {
  syscall(SYS_futex, FutexWord(word), FUTEX_WAKE_PRIVATE, std::min<uint32_t>(count, INT_MAX), nullptr, nullptr, 0);
}

}  // namespace

CBandPool& CBandPool::GetInstance() {
  static CBandPool pool(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
  return pool;
}

CBandPool::CBandPool(uint32_t threads) : m_threadCount(std::max(threads, 1u)) {
  m_queue.reserve(m_threadCount);
  m_workers.reserve(m_threadCount - 1);
  for (uint32_t i = 1; i < m_threadCount; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

CBandPool::~CBandPool() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_posted.fetch_add(1, std::memory_order_release);
  FutexWake(&m_posted, UINT32_MAX);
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
  uint32_t index = 0;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(&job);
    // The first index is this thread's before any worker can take one.
    index = Claim(&job);
  }
  // Every worker the job can use at once, in one call: a chain of wake-ups
  // started the last part a few sleeping threads' wake-ups late.
  m_posted.fetch_add(1, std::memory_order_release);
  FutexWake(&m_posted, std::min<uint32_t>(count - 1, static_cast<uint32_t>(m_workers.size())));
  for (;;) {
    work(index);
    job.done.fetch_add(1, std::memory_order_release);
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (job.next == job.count) break;
    index = Claim(&job);
  }
  AwaitDone(job);
}

void CBandPool::AwaitDone(const SJob& job) {
  const auto finished = [&] { return job.done.load(std::memory_order_acquire) == job.count; };
  if (finished()) return;
  m_awaiting.fetch_add(1);
  for (;;) {
    const uint32_t seen = m_finished.load();
    if (finished()) break;
    FutexWait(&m_finished, seen);
  }
  m_awaiting.fetch_sub(1);
}

uint32_t CBandPool::Claim(SJob* job) {
  const uint32_t index = job->next++;
  if (job->next == job->count) m_queue.erase(std::find(m_queue.begin(), m_queue.end(), job));
  return index;
}

void CBandPool::RunForJob(SJob* job, uint32_t index) {
  const uint32_t count = job->count;
  (*job->work)(index);
  if (job->done.fetch_add(1) + 1 != count) return;
  // The job may be gone from here on: its caller can see it done at once.
  m_finished.fetch_add(1);
  if (m_awaiting.load() != 0) FutexWake(&m_finished, UINT32_MAX);
}

void CBandPool::WorkerLoop() {
  for (;;) {
    // Read before the queue is looked at: a job posted after the look has
    // moved the word on, and the wait returns at once.
    const uint32_t seen = m_posted.load(std::memory_order_acquire);
    SJob* job = nullptr;
    uint32_t index = 0;
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stopping) return;
      if (!m_queue.empty()) {
        job = m_queue.front();
        index = Claim(job);
      }
    }
    if (job) {
      RunForJob(job, index);
      continue;
    }
    FutexWait(&m_posted, seen);
  }
}

}  // namespace platform::gpu
