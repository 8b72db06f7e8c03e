#include "foundation/node_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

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

static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16);

// Class i holds blocks of (i + 1) * kBlockGranularity bytes; class 0 is never
// used, since a block holds two links.
constexpr size_t kClassCount = CTndNodePool::kMaxBlockBytes / CTndNodePool::kBlockGranularity;
// A new chunk holds this many blocks of up to 128 bytes, and about 32 KB of
// larger ones (map arrays), since a class of large blocks may be little used.
uint32_t ChunkBlocks(size_t blockBytes) {
  return static_cast<uint32_t>(std::max<size_t>(32, std::min<size_t>(256, 32768 / blockBytes)));
}
// Freed blocks gather in batches of this many; a thread keeps two batches of a
// class at most and gives further full ones to the depot. Batches move whole,
// so no operation walks a chain of blocks (whose memory has long gone cold).
constexpr uint32_t kBatchBlocks = 2048;

// A free block; the first block of a batch in the depot also links the next
// batch (every class is at least 16 bytes, room for both links).
struct SFreeBlock {
  SFreeBlock* next;
  SFreeBlock* nextBatch;
};

// A chain of free blocks. `count` only says when a batch is full: a batch taken
// from the depot counts as full, whatever it holds.
struct SFreeList {
  SFreeBlock* head = nullptr;
  uint32_t count = 0;

  void Push(void* block) {
    auto* freed = static_cast<SFreeBlock*>(block);
    freed->next = head;
    head = freed;
    ++count;
  }

  void* Pop() {
    SFreeBlock* block = head;
    head = block->next;
    count -= count > 0 ? 1 : 0;
    // The next block is read (for its link) and written by the next
    // allocation, and freed blocks have mostly left the cache: asking for it
    // now keeps a chain of allocations from waiting on one miss after another.
    __builtin_prefetch(head, 1);
    return block;
  }
};

size_t ClassIndex(size_t bytes) { return ((bytes < 16 ? 16 : bytes) - 1) / CTndNodePool::kBlockGranularity; }

size_t ClassBytes(size_t classIndex) { return (classIndex + 1) * CTndNodePool::kBlockGranularity; }

// Outside the depot, so that reading it never constructs the depot (whose
// construction allocates).
constinit std::atomic<size_t> g_chunkBytes{0};

// The batches of free blocks no thread holds, and every chunk the pool took
// from the heap, which it keeps (and so keeps reachable) for the process's life.
class CDepot {
 public:
  // A batch of the class, or false when the depot holds none.
  bool TakeBatch(size_t classIndex, SFreeList& into) {
    std::lock_guard<std::mutex> lock(m_mutex);
    SFreeBlock* batch = m_batches[classIndex];
    if (batch == nullptr) return false;
    m_batches[classIndex] = batch->nextBatch;
    into = SFreeList{batch, kBatchBlocks};
    return true;
  }

  // `batch` holds at least one block.
  void GiveBatch(size_t classIndex, const SFreeList& batch) noexcept {
    std::lock_guard<std::mutex> lock(m_mutex);
    batch.head->nextBatch = m_batches[classIndex];
    m_batches[classIndex] = batch.head;
  }

  SFreeList NewBatch(size_t classIndex) {
    const size_t blockBytes = ClassBytes(classIndex);
    const uint32_t chunkBlocks = ChunkBlocks(blockBytes);
    char* chunk = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // Room first, so that the push cannot throw with the chunk taken; grown
      // geometrically, as reserving one more each time would copy the list
      // for every chunk.
      if (m_chunks.size() == m_chunks.capacity()) m_chunks.reserve(std::max<size_t>(16, m_chunks.capacity() * 2));
      chunk = static_cast<char*>(::operator new(blockBytes* chunkBlocks));
      m_chunks.push_back(chunk);
      g_chunkBytes.fetch_add(blockBytes * chunkBlocks, std::memory_order_relaxed);
    }
    SFreeList batch;
    for (uint32_t i = chunkBlocks; i > 0; --i) batch.Push(chunk + (i - 1) * blockBytes);
    return batch;
  }

 private:
  std::mutex m_mutex;
  SFreeBlock* m_batches[kClassCount] = {};
  std::vector<void*> m_chunks;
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
// adds to it; a full `current` becomes the spare.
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
  if (list.head != nullptr) Depot().GiveBatch(classIndex, list);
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
    SFreeList single;
    single.Push(block);
    Depot().GiveBatch(classIndex, single);
    return;
  }
  if (t_cache.state == ECacheState::Fresh) RegisterFlush();
  SClassCache& cache = t_cache.classes[classIndex];
  cache.current.Push(block);
  if (cache.current.count < kBatchBlocks) return;
  GiveIfHeld(classIndex, cache.spare);
  cache.spare = cache.current;
  cache.current = SFreeList();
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
  if (t_cache.state != ECacheState::Registered || list.count + 1 >= kBatchBlocks) {
    FreeSlowly(block, classIndex);
    return;
  }
  list.Push(block);
}

long long CTndNodePool::ThreadBlockBytes() noexcept { return static_cast<long long>(t_cache.blockBytes); }

size_t CTndNodePool::ChunkBytes() noexcept { return g_chunkBytes.load(std::memory_order_relaxed); }
