#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "platform/mapping.h"

// Read-only access to a whole file as one block of memory, mapped rather than
// read, or to a buffer taken over from the caller, so that its users need not
// care where the bytes came from. Opening and closing must not overlap with
// reads of the data; while open, any number of threads may read it.
//   auto file = CTndMemoryMappedFile::Create();
//   if (file->Open("cache:app:/assets/intro.kpaf")) Parse(file->GetData(), file->GetSize());
class CTndMemoryMappedFile {
 public:
  static std::shared_ptr<CTndMemoryMappedFile> Create();
  CTndMemoryMappedFile() = default;
  virtual ~CTndMemoryMappedFile();
  CTndMemoryMappedFile(const CTndMemoryMappedFile&) = delete;
  CTndMemoryMappedFile& operator=(const CTndMemoryMappedFile&) = delete;

  // Maps the file found as CTndFile finds it for reading. An open object gives
  // true only for the path it was opened with, and keeps its data either way.
  // A missing, empty or unreadable file gives false and leaves it closed.
  virtual bool Open(const TTndString<char>& path);
  virtual bool IsOpen() const;
  // Releases the data and forgets the paths; always true.
  virtual bool Close();
  // Valid until Close or destruction; null when closed.
  virtual const char* GetData() const;
  virtual uint64_t GetSize() const;
  virtual const TTndString<char>& GetFullPath() const;
  const TTndString<char>& GetPath() const { return GetFullPath(); }
  // Takes over the buffer's bytes without copying, leaving the caller's vector
  // empty; false, with the vector untouched, when open or the buffer is empty.
  virtual bool OpenFromMemory(std::vector<char>&& buffer);

 private:
  uint64_t m_size = 0;
  TTndString<char> m_path;
  TTndString<char> m_fullPath;
  const char* m_data = nullptr;
  std::vector<char> m_buffer;
  platform::CReadOnlyMapping m_mapping;
};
