#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "libvint/render/gpu_buffer_object.h"

namespace libvint {

struct SDriverBindings;

// The buffers the video drivers make: the bytes of a vertex or index buffer
// in memory, with the stride draws step by. Binding puts it in its driver's
// slot of that kind.
//   auto buffer = CDriverGPUBuffer::Create(bindings, data, kGPUBufferVertex,
//                                          kGPUBufferStatic, 160, 40);
class CDriverGPUBuffer : public IGPUBufferObject, public std::enable_shared_from_this<CDriverGPUBuffer> {
 public:
  // Null for a kind or usage other than those of IVideoDriver, a size of 0,
  // a vertex stride of 0, or an index stride other than 2 or an odd size.
  static std::shared_ptr<CDriverGPUBuffer> Create(std::weak_ptr<SDriverBindings> bindings, const void* data,
                                                  int32_t kind, int32_t usage, uint32_t byteSize, uint32_t stride);

  void Bind() override;
  void Unbind() override;
  bool Update(const void* bytes, uint32_t byteSize) override;

  // A vertex buffer's bytes (empty for an index buffer).
  const std::vector<uint8_t>& GetBytes() const { return m_bytes; }
  // An index buffer's 16-bit indices (empty for a vertex buffer).
  const std::vector<uint16_t>& GetIndices() const { return m_indices; }
  uint32_t GetStride() const { return m_stride; }

 private:
  CDriverGPUBuffer(std::weak_ptr<SDriverBindings> bindings, const void* data, int32_t kind, int32_t usage,
                   uint32_t byteSize, uint32_t stride);

  std::shared_ptr<const CDriverGPUBuffer>& SlotIn(SDriverBindings& bindings) const;
  size_t ByteSize() const;
  // Copies over the start of the storage; byteSize is at most ByteSize().
  void Store(const void* bytes, size_t byteSize);

  const std::weak_ptr<SDriverBindings> m_bindings;
  const int32_t m_kind;
  const int32_t m_usage;
  const uint32_t m_stride;
  std::vector<uint8_t> m_bytes;
  std::vector<uint16_t> m_indices;
};

}  // namespace libvint
