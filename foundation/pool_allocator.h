#pragma once

#include <cstddef>
#include <memory>

#include "foundation/node_pool.h"

// A standard allocator that takes single small objects from CTndNodePool and
// everything else (arrays, large or over-aligned objects) from the general
// heap. Stateless: every instance frees what any other allocated.
//   std::map<int, int, std::less<int>, TTndPoolAllocator<std::pair<const int, int>>> map;
template <class T>
class TTndPoolAllocator {
 public:
  using value_type = T;

  TTndPoolAllocator() noexcept = default;
  template <class U>
  TTndPoolAllocator(const TTndPoolAllocator<U>&) noexcept {}

  T* allocate(size_t count) {
    if (IsPooled(count)) return static_cast<T*>(CTndNodePool::Allocate(sizeof(T)));
    return std::allocator<T>().allocate(count);
  }

  void deallocate(T* object, size_t count) noexcept {
    if (IsPooled(count)) {
      CTndNodePool::Free(object, sizeof(T));
      return;
    }
    std::allocator<T>().deallocate(object, count);
  }

  template <class U>
  bool operator==(const TTndPoolAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static constexpr bool IsPooled(size_t count) {
    return count == 1 && sizeof(T) <= CTndNodePool::kMaxBlockBytes &&
           alignof(T) <= CTndNodePool::BlockAlignment(sizeof(T));
  }
};
