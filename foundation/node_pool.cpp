#include "foundation/node_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TND_NODE_POOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TND_NODE_POOL_SANITIZED 1
#endif
#endif

namespace {

// Under AddressSanitizer every block comes from the general heap, so that the
// sanitizer still sees a node used after it was freed, or leaked.
#ifdef TND_NODE_POOL_SANITIZED
constexpr bool kUseGeneralHeap = true;
#else
constexpr bool kUseGeneralHeap = false;
#endif

// Class i holds blocks of (i + 1) * kBlockGranularity bytes; class 0 is never
// used, since a block is at least 16 bytes.
constexpr size_t kClassCount = CTndNodePool::kMaxBlockBytes / CTndNodePool::kBlockGranularity;

// Every chunk starts with its header; its blocks follow.
constexpr size_t kChunkHeaderBytes = 64;

constexpr size_t ClassIndex(size_t bytes) { return ((bytes < 16 ? 16 : bytes) - 1) / CTndNodePool::kBlockGranularity; }

constexpr size_t ClassBytes(size_t classIndex) { return (classIndex + 1) * CTndNodePool::kBlockGranularity; }

// A chunk is 64 KB whatever its class: each is a mapping of its own, and a
// process may hold only so many (some 65,000 on Linux), so a large tree must
// not take one per 4 KB. Its address is a multiple of its size, so that a
// block finds its chunk's header by masking its own address.
constexpr size_t ChunkSize(size_t) { return 65536; }

// The blocks of a chunk start after its header at one of a few offsets, 16
// bytes apart, in turn. Chunks are aligned alike, so without it the n-th
// block of every chunk of a class would share the low twelve bits of its
// address, and copying a tree (whose copy takes its blocks in the order the
// original did) would store to addresses that the processor takes for the
// ones it is loading from, and wait each time.
constexpr size_t ColourBytes(size_t classIndex) { return std::min<size_t>(256, ChunkSize(classIndex) / 32); }

constexpr int32_t ChunkBlocks(size_t classIndex) {
  return static_cast<int32_t>((ChunkSize(classIndex) - kChunkHeaderBytes - ColourBytes(classIndex)) /
                              ClassBytes(classIndex));
}

// The blocks a thread's list of a class holds when full: about 64 KB, or a
// chunk's worth of the largest blocks. A thread so keeps 128 KB of a class
// at most, and a parse's tree of a few thousand nodes passes through its
// lists without a lock.
constexpr int32_t BatchBlocks(size_t classIndex) {
  return std::max(ChunkBlocks(classIndex), static_cast<int32_t>(65536 / ClassBytes(classIndex)));
}

static_assert(ChunkBlocks(ClassIndex(16)) >= 64 && ChunkBlocks(ClassIndex(CTndNodePool::kMaxBlockBytes)) >= 16);

// A free block: a thread's lists and the chunks' lists link them through
// their first word; the first block of a batch in the depot also links the
// next batch (every class is at least 16 bytes, room for both links).
struct SFreeBlock {
  SFreeBlock* next;
  SFreeBlock* nextBatch;
};

// A thread's chain of free blocks of one class. `room` is how many more may
// join before the chain counts as full (it may go below zero: a chain taken
// from the depot can hold more).
struct SFreeList {
  SFreeBlock* head = nullptr;
  int32_t room = 0;

  void Push(void* block) {
    auto* freed = static_cast<SFreeBlock*>(block);
    freed->next = head;
    head = freed;
    --room;
  }

  void* Pop() {
    SFreeBlock* block = head;
    head = block->next;
    ++room;
    // The next block is read (for its link) and written by the next
    // allocation, and freed blocks have mostly left the cache: asking for it
    // now keeps a chain of allocations from waiting on one miss after another.
    __builtin_prefetch(head, 1);
    return block;
  }
};

// The start of every chunk: the blocks that came back to it (no thread
// holds them), and its place in its class's list of partly or wholly free
// chunks. A chunk whose blocks are all out (with threads or in use) is in
// no list.
struct SChunk {
  SFreeBlock* freeHead = nullptr;
  SFreeBlock* freeTail = nullptr;
  SChunk* previous = nullptr;
  SChunk* next = nullptr;
  // When its last block came back, on the depot's clock.
  int64_t freeSince = 0;
  int32_t freeBlocks = 0;
};

static_assert(sizeof(SChunk) <= kChunkHeaderBytes);

SChunk* ChunkOf(void* block, size_t classIndex) {
  return reinterpret_cast<SChunk*>(reinterpret_cast<uintptr_t>(block) & ~(ChunkSize(classIndex) - 1));
}

// Chunks linked through their headers, oldest first.
struct SChunkList {
  SChunk* first = nullptr;
  SChunk* last = nullptr;

  void PushBack(SChunk* chunk) {
    chunk->previous = last;
    chunk->next = nullptr;
    (last != nullptr ? last->next : first) = chunk;
    last = chunk;
  }

  void Remove(SChunk* chunk) {
    (chunk->previous != nullptr ? chunk->previous->next : first) = chunk->next;
    (chunk->next != nullptr ? chunk->next->previous : last) = chunk->previous;
    chunk->previous = chunk->next = nullptr;
  }
};

// Outside the depot, so that reading them never constructs the depot (whose
// construction allocates).
constinit std::atomic<size_t> g_chunkBytes{0};
constinit std::atomic<uint64_t> g_chunksTaken{0};
constinit std::atomic<uint64_t> g_chunksReturned{0};

int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The free blocks no thread holds. Threads give and take them in whole
// batches, so that neither walks a chain of blocks (whose memory has long
// gone cold); a few times per linger the batches are sorted into the chunks
// they belong to, which shows the chunks all of whose blocks came back.
// Chunks are mapped from the system directly: one that is wholly free and
// has stayed unused for the linger is unmapped, and the general heap is
// never split around them.
class CDepot {
 public:
  // A batch given back, else about a chunk's worth of sorted blocks (from the
  // chunks freed into last, whose memory is warmest); false when none is free.
  bool TakeBatch(size_t classIndex, SFreeList& into) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_unsortedBatches > 0 || m_lingering > 0) MaintainIfDue(NowMilliseconds());
    if (SFreeBlock* const batch = m_batches[classIndex]) {
      m_batches[classIndex] = batch->nextBatch;
      --m_unsortedBatches;
      // Counted as full, whatever it holds.
      into = SFreeList{batch, 0};
      return true;
    }
    SClassDepot& depot = m_classes[classIndex];
    const int32_t limit = BatchBlocks(classIndex);
    SFreeBlock* head = nullptr;
    SFreeBlock* tail = nullptr;
    int32_t taken = 0;
    while (taken < limit / 2) {
      SChunk* chunk = depot.partial.last;
      if (chunk != nullptr) {
        depot.partial.Remove(chunk);
      } else if ((chunk = depot.free.last) != nullptr) {
        RemoveFree(depot, chunk);
      } else {
        break;
      }
      (tail != nullptr ? tail->next : head) = chunk->freeHead;
      tail = chunk->freeTail;
      taken += chunk->freeBlocks;
      chunk->freeHead = chunk->freeTail = nullptr;
      chunk->freeBlocks = 0;
    }
    if (head == nullptr) return false;
    into = SFreeList{head, limit - taken};
    return true;
  }

  // `head` starts a chain of at least one block.
  void GiveBatch(size_t classIndex, SFreeBlock* head) noexcept {
    std::lock_guard<std::mutex> lock(m_mutex);
    head->nextBatch = m_batches[classIndex];
    m_batches[classIndex] = head;
    ++m_unsortedBatches;
    MaintainIfDue(NowMilliseconds());
  }

  // A new chunk's blocks, all for the caller.
  SFreeList NewBatch(size_t classIndex) {
    const size_t blockBytes = ClassBytes(classIndex);
    const int32_t blocks = ChunkBlocks(classIndex);
    char* const chunk = static_cast<char*>(MapChunk(ChunkSize(classIndex)));
    new (chunk) SChunk();
    SFreeList batch{nullptr, blocks};
    const size_t colours = ColourBytes(classIndex) / 16 + 1;
    const size_t colour = m_chunksMapped.fetch_add(1, std::memory_order_relaxed) % colours;
    char* const first = chunk + kChunkHeaderBytes + colour * 16;
    for (int32_t i = blocks; i > 0; --i) batch.Push(first + (i - 1) * blockBytes);
    return batch;
  }

  void ReleaseFree() noexcept {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int64_t now = NowMilliseconds();
    SortBatches(now);
    Sweep(now, true);
  }

 private:
  struct SClassDepot {
    SChunkList partial;
    SChunkList free;
    int32_t freeCount = 0;
  };

  void MaintainIfDue(int64_t now) noexcept {
    if (now - m_lastMaintenance < CTndNodePool::kFreeChunkLingerMilliseconds / 4) return;
    m_lastMaintenance = now;
    SortBatches(now);
    if (m_lingering > 0) Sweep(now, false);
  }

  void SortBatches(int64_t now) noexcept {
    for (size_t i = 0; i < kClassCount && m_unsortedBatches > 0; ++i) {
      while (SFreeBlock* const batch = m_batches[i]) {
        m_batches[i] = batch->nextBatch;
        --m_unsortedBatches;
        for (SFreeBlock* block = batch; block != nullptr;) {
          SFreeBlock* const next = block->next;
          ReturnToChunk(i, block, now);
          block = next;
        }
      }
    }
  }

  void ReturnToChunk(size_t classIndex, SFreeBlock* block, int64_t now) noexcept {
    SClassDepot& depot = m_classes[classIndex];
    SChunk* const chunk = ChunkOf(block, classIndex);
    block->next = chunk->freeHead;
    if (chunk->freeHead == nullptr) chunk->freeTail = block;
    chunk->freeHead = block;
    if (chunk->freeBlocks++ == 0) depot.partial.PushBack(chunk);
    if (chunk->freeBlocks < ChunkBlocks(classIndex)) return;
    depot.partial.Remove(chunk);
    chunk->freeSince = now;
    depot.free.PushBack(chunk);
    if (++depot.freeCount > 1) ++m_lingering;
  }

  void RemoveFree(SClassDepot& depot, SChunk* chunk) noexcept {
    depot.free.Remove(chunk);
    if (depot.freeCount-- > 1) --m_lingering;
  }

  // Unmaps the wholly free chunks beyond the newest of each class: all of
  // them, or those free for the linger.
  void Sweep(int64_t now, bool all) noexcept {
    for (size_t i = 0; i < kClassCount && m_lingering > 0; ++i) {
      SClassDepot& depot = m_classes[i];
      while (depot.freeCount > 1 &&
             (all || now - depot.free.first->freeSince >= CTndNodePool::kFreeChunkLingerMilliseconds)) {
        SChunk* const chunk = depot.free.first;
        RemoveFree(depot, chunk);
        UnmapChunk(chunk, ChunkSize(i));
      }
    }
  }

  // `bytes` of memory aligned to `bytes` (a power of two, a multiple of the
  // page size): mapped with room to spare, the ends beyond it unmapped.
  static void* MapChunk(size_t bytes) {
    const size_t mapped = bytes * 2;
    void* const area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(area);
    const uintptr_t aligned = (start + bytes - 1) & ~(bytes - 1);
    if (aligned > start) munmap(area, aligned - start);
    const uintptr_t end = aligned + bytes;
    if (end < start + mapped) munmap(reinterpret_cast<void*>(end), start + mapped - end);
    g_chunkBytes.fetch_add(bytes, std::memory_order_relaxed);
    g_chunksTaken.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<void*>(aligned);
  }

  static void UnmapChunk(SChunk* chunk, size_t bytes) noexcept {
    munmap(chunk, bytes);
    g_chunkBytes.fetch_sub(bytes, std::memory_order_relaxed);
    g_chunksReturned.fetch_add(1, std::memory_order_relaxed);
  }

  std::atomic<size_t> m_chunksMapped{0};
  std::mutex m_mutex;
  SFreeBlock* m_batches[kClassCount] = {};
  size_t m_unsortedBatches = 0;
  SClassDepot m_classes[kClassCount];
  // Wholly free chunks beyond the one kept per class.
  int32_t m_lingering = 0;
  int64_t m_lastMaintenance = 0;
};

CDepot& Depot() {
  // Never destroyed: variants of static duration free their nodes during exit.
  static CDepot* const depot = new CDepot();
  return *depot;
}

enum class ECacheState : uint8_t {
  // No block has passed through the thread yet.
  Fresh,
  // The thread's blocks go back to the depot when it ends.
  Registered,
  // The thread is ending and its blocks went back: freed blocks go straight
  // to the depot.
  Retired,
};

// One class's blocks on one thread: allocation takes from `current`, freeing
// adds to it; a full `current` becomes the spare, and the spare before it
// goes back to the depot. A thread so holds about two chunks' worth of a
// class at most.
struct SClassCache {
  SFreeList current;
  SFreeList spare;
};

// Trivially destructible, so it stays usable while the thread's other objects
// are destroyed.
struct SThreadCache {
  SClassCache classes[kClassCount];
  // Wraps when blocks are freed on another thread than the one that took them.
  unsigned long long blockBytes = 0;
  ECacheState state = ECacheState::Fresh;
};

constinit thread_local SThreadCache t_cache;

void GiveIfHeld(size_t classIndex, SFreeList& list) noexcept {
  if (list.head != nullptr) Depot().GiveBatch(classIndex, list.head);
  list = SFreeList();
}

// Hands the thread's blocks to the depot when the thread ends.
class CCacheFlusher {
 public:
  ~CCacheFlusher() {
    for (size_t i = 0; i < kClassCount; ++i) {
      GiveIfHeld(i, t_cache.classes[i].current);
      GiveIfHeld(i, t_cache.classes[i].spare);
    }
    t_cache.state = ECacheState::Retired;
  }
};

void RegisterFlush() {
  thread_local CCacheFlusher flusher;
  (void)flusher;
  t_cache.state = ECacheState::Registered;
}

// The slow paths stay out of line so that the common ones are a few
// instructions each.
__attribute__((noinline)) void* RefillAndAllocate(size_t classIndex) {
  if (t_cache.state == ECacheState::Fresh) RegisterFlush();
  SClassCache& cache = t_cache.classes[classIndex];
  if (cache.spare.head != nullptr) {
    cache.current = cache.spare;
    cache.spare = SFreeList();
  } else if (!Depot().TakeBatch(classIndex, cache.current)) {
    cache.current = Depot().NewBatch(classIndex);
  }
  return cache.current.Pop();
}

__attribute__((noinline)) void FreeSlowly(void* block, size_t classIndex) noexcept {
  if (t_cache.state == ECacheState::Retired) {
    auto* const single = static_cast<SFreeBlock*>(block);
    single->next = nullptr;
    Depot().GiveBatch(classIndex, single);
    return;
  }
  if (t_cache.state == ECacheState::Fresh) RegisterFlush();
  SClassCache& cache = t_cache.classes[classIndex];
  // Only a block that finds the list full moves it: a list that moved as
  // soon as it filled would leave the thread on the edge, where a block
  // taken and freed in turn moves the lists to and fro every time.
  if (cache.current.room <= 0) {
    GiveIfHeld(classIndex, cache.spare);
    cache.spare = cache.current;
    cache.current = SFreeList{nullptr, BatchBlocks(classIndex)};
  }
  cache.current.Push(block);
}

}  // namespace

void* CTndNodePool::Allocate(size_t bytes) {
  if (kUseGeneralHeap) return ::operator new(bytes);
  const size_t classIndex = ClassIndex(bytes);
  t_cache.blockBytes += ClassBytes(classIndex);
  SFreeList& list = t_cache.classes[classIndex].current;
  if (list.head == nullptr) return RefillAndAllocate(classIndex);
  return list.Pop();
}

void CTndNodePool::Free(void* block, size_t bytes) noexcept {
  if (kUseGeneralHeap) {
    ::operator delete(block);
    return;
  }
  const size_t classIndex = ClassIndex(bytes);
  t_cache.blockBytes -= ClassBytes(classIndex);
  SFreeList& list = t_cache.classes[classIndex].current;
  if (t_cache.state != ECacheState::Registered || list.room <= 0) {
    FreeSlowly(block, classIndex);
    return;
  }
  list.Push(block);
}

bool CTndNodePool::Pools() noexcept { return !kUseGeneralHeap; }

void CTndNodePool::ReleaseFreeChunks() noexcept {
  if (!kUseGeneralHeap) Depot().ReleaseFree();
}

CTndNodePool::SStatistics CTndNodePool::Statistics() noexcept {
  SStatistics statistics;
  statistics.chunkBytes = g_chunkBytes.load(std::memory_order_relaxed);
  statistics.chunksTaken = g_chunksTaken.load(std::memory_order_relaxed);
  statistics.chunksReturned = g_chunksReturned.load(std::memory_order_relaxed);
  return statistics;
}

long long CTndNodePool::ThreadBlockBytes() noexcept { return static_cast<long long>(t_cache.blockBytes); }

size_t CTndNodePool::ChunkBytes() noexcept { return g_chunkBytes.load(std::memory_order_relaxed); }
