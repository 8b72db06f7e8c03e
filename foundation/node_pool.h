#pragma once

#include <cstddef>
#include <cstdint>

// Fixed-size blocks for the small nodes of variant trees (elements, map entry
// arrays, owned strings and containers). A parse builds thousands of them and frees
// them together, and the general heap costs more per node than the parse
// itself. Every thread keeps a few free blocks of each size, so the common
// path takes no lock; a block may be freed on any thread, where it joins that
// thread's blocks. Beyond those, free blocks go back to the chunk they came
// from, and a chunk all of whose blocks came back returns to the system
// once it has stayed unused for a while (one per size is kept, so that a
// parse freeing and rebuilding its tree finds its chunks still there).
//   void* block = CTndNodePool::Allocate(48); ... CTndNodePool::Free(block, 48);
class CTndNodePool {
 public:
  // Requests above this size are not pooled; TTndPoolAllocator sends them to
  // the general heap. Large enough for the entry arrays of most maps: malloc
  // merges all its small freed chunks before serving a request of 1 KB or more.
  static constexpr size_t kMaxBlockBytes = 2048;
  // Blocks come in sizes of multiples of kBlockGranularity, so that an array
  // of entries of 56 bytes wastes none.
  static constexpr size_t kBlockGranularity = 8;
  // How long a chunk whose blocks all came back stays for reuse before it
  // returns to the system.
  static constexpr int64_t kFreeChunkLingerMilliseconds = 1000;

  // The alignment of a block of `bytes`: 16 where its size class is a
  // multiple of 16, else 8.
  static constexpr size_t BlockAlignment(size_t bytes) {
    const size_t classBytes =
        bytes <= 16 ? 16 : (bytes + kBlockGranularity - 1) / kBlockGranularity * kBlockGranularity;
    return classBytes % 16 == 0 ? 16 : 8;
  }

  // A block of at least `bytes` (1 to kMaxBlockBytes), aligned to
  // BlockAlignment(bytes); throws std::bad_alloc when memory is exhausted.
  static void* Allocate(size_t bytes);
  // `bytes` is the size the block was allocated with.
  static void Free(void* block, size_t bytes) noexcept;

  // False under AddressSanitizer, where every block comes from the general
  // heap so that the sanitizer sees each one.
  static bool Pools() noexcept;
  // Returns at once every chunk whose blocks have all come back, except the
  // one kept per size, however recently it became free.
  static void ReleaseFreeChunks() noexcept;

  // The pool's own account, for tests and memory measurements.
  struct SStatistics {
    // The bytes of the chunks the pool holds now.
    size_t chunkBytes = 0;
    // Chunks taken from and given back to the system, ever.
    uint64_t chunksTaken = 0;
    uint64_t chunksReturned = 0;
  };
  static SStatistics Statistics() noexcept;

  // For memory measurements: the bytes of the blocks the calling thread took
  // minus those it freed (at their class sizes), and the bytes of every chunk
  // the pool holds now.
  static long long ThreadBlockBytes() noexcept;
  static size_t ChunkBytes() noexcept;
};
