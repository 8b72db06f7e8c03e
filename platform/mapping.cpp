#include "platform/mapping.h"

#include <sys/mman.h>

#include <limits>

namespace platform {

CReadOnlyMapping::CReadOnlyMapping(CReadOnlyMapping&& other) noexcept : m_data(other.m_data), m_size(other.m_size) {
  other.m_data = nullptr;
  other.m_size = 0;
}

CReadOnlyMapping& CReadOnlyMapping::operator=(CReadOnlyMapping&& other) noexcept {
  if (this == &other) return *this;
  Unmap();
  m_data = other.m_data;
  m_size = other.m_size;
  other.m_data = nullptr;
  other.m_size = 0;
  return *this;
}

CReadOnlyMapping::~CReadOnlyMapping() { Unmap(); }

bool CReadOnlyMapping::Map(const fs::CHandle& file) {
  Unmap();
  uint64_t size = 0;
  if (!file.Size(size) || size == 0) return false;
  if (size > std::numeric_limits<size_t>::max()) return false;
  void* view = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
  if (view == MAP_FAILED) return false;
  m_data = static_cast<const char*>(view);
  m_size = size;
  return true;
}

void CReadOnlyMapping::Unmap() {
  if (m_data == nullptr) return;
  ::munmap(const_cast<char*>(m_data), static_cast<size_t>(m_size));
  m_data = nullptr;
  m_size = 0;
}

}  // namespace platform
