#include <benchmark/benchmark.h>

#include "foundation/multi_reader_writer_lock.h"

namespace {

CTndMultiReaderWriterLock g_lock;

// One read lock and unlock per iteration on every thread, as render and message
// threads do when they walk a window's lists.
void BM_RWLock_ReadersN(benchmark::State& state) {
  for (auto _ : state) {
    g_lock.ReadLock();
    g_lock.ReadUnlock();
  }
}
BENCHMARK(BM_RWLock_ReadersN)->ThreadRange(1, 8)->UseRealTime();

// Readers with one writer among them (thread 0) taking the write lock each time.
void BM_RWLock_ReadersWithOneWriter(benchmark::State& state) {
  const bool writer = state.thread_index() == 0;
  for (auto _ : state) {
    if (writer) {
      g_lock.WriteLock();
      g_lock.WriteUnlock();
    } else {
      g_lock.ReadLock();
      g_lock.ReadUnlock();
    }
  }
}
BENCHMARK(BM_RWLock_ReadersWithOneWriter)->ThreadRange(2, 8)->UseRealTime();

}  // namespace
