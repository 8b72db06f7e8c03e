#include "foundation/memory_mapped_file.h"

#include "foundation/file.h"

std::shared_ptr<CTndMemoryMappedFile> CTndMemoryMappedFile::Create() {
  return std::make_shared<CTndMemoryMappedFile>();
}

CTndMemoryMappedFile::~CTndMemoryMappedFile() { Close(); }

bool CTndMemoryMappedFile::Open(const TTndString<char>& path) {
  if (path.empty()) return false;
  if (IsOpen()) return path == m_path;
  CTndFile file(path, kTndFileRead | kTndFileBinary);
  if (!file.IsOpen() || !m_mapping.Map(file.GetHandle())) {
    Close();
    return false;
  }
  m_path = path;
  m_fullPath = file.GetFullPath();
  m_data = m_mapping.Data();
  m_size = m_mapping.Size();
  return true;
}

bool CTndMemoryMappedFile::IsOpen() const { return m_data != nullptr; }

bool CTndMemoryMappedFile::Close() {
  m_mapping.Unmap();
  m_data = nullptr;
  m_buffer.clear();
  m_path.clear();
  m_fullPath.clear();
  m_size = 0;
  return true;
}

const char* CTndMemoryMappedFile::GetData() const { return m_data; }

uint64_t CTndMemoryMappedFile::GetSize() const { return m_size; }

const TTndString<char>& CTndMemoryMappedFile::GetFullPath() const { return m_fullPath; }

bool CTndMemoryMappedFile::OpenFromMemory(std::vector<char>&& buffer) {
  if (IsOpen() || buffer.empty()) return false;
  m_buffer.swap(buffer);
  m_data = m_buffer.data();
  m_size = m_buffer.size();
  return true;
}
