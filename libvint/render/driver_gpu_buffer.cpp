#include "libvint/render/driver_gpu_buffer.h"

#include <cstring>
#include <utility>

#include "libvint/render/internal/driver_bindings.h"
#include "libvint/render/video_driver.h"

namespace libvint {

namespace {

bool IsValidBuffer(int32_t kind, int32_t usage, uint32_t byteSize, uint32_t stride) {
  if (usage != kGPUBufferStatic && usage != kGPUBufferDynamic) return false;
  if (byteSize == 0) return false;
  if (kind == kGPUBufferVertex) return stride > 0;
  return kind == kGPUBufferIndex && stride == sizeof(uint16_t) && byteSize % stride == 0;
}

}  // namespace

std::shared_ptr<CDriverGPUBuffer> CDriverGPUBuffer::Create(std::weak_ptr<SDriverBindings> bindings, const void* data,
                                                           int32_t kind, int32_t usage, uint32_t byteSize,
                                                           uint32_t stride) {
  if (!IsValidBuffer(kind, usage, byteSize, stride)) return nullptr;
  return std::shared_ptr<CDriverGPUBuffer>(
      new CDriverGPUBuffer(std::move(bindings), data, kind, usage, byteSize, stride));
}

CDriverGPUBuffer::CDriverGPUBuffer(std::weak_ptr<SDriverBindings> bindings, const void* data, int32_t kind,
                                   int32_t usage, uint32_t byteSize, uint32_t stride)
    : m_bindings(std::move(bindings)), m_kind(kind), m_usage(usage), m_stride(stride) {
  if (kind == kGPUBufferIndex) {
    m_indices.assign(byteSize / sizeof(uint16_t), 0);
  } else {
    m_bytes.assign(byteSize, 0);
  }
  if (data) Store(data, byteSize);
}

void CDriverGPUBuffer::Bind() {
  const std::shared_ptr<SDriverBindings> bindings = m_bindings.lock();
  if (bindings) SlotIn(*bindings) = shared_from_this();
}

void CDriverGPUBuffer::Unbind() {
  const std::shared_ptr<SDriverBindings> bindings = m_bindings.lock();
  if (!bindings) return;
  std::shared_ptr<const CDriverGPUBuffer>& slot = SlotIn(*bindings);
  if (slot.get() == this) slot.reset();
}

bool CDriverGPUBuffer::Update(const void* bytes, uint32_t byteSize) {
  if (m_usage != kGPUBufferDynamic || !bytes || byteSize > ByteSize()) return false;
  Store(bytes, byteSize);
  return true;
}

size_t CDriverGPUBuffer::ByteSize() const { return m_bytes.size() + m_indices.size() * sizeof(uint16_t); }

void CDriverGPUBuffer::Store(const void* bytes, size_t byteSize) {
  void* storage = m_kind == kGPUBufferIndex ? static_cast<void*>(m_indices.data()) : m_bytes.data();
  std::memcpy(storage, bytes, byteSize);
}

std::shared_ptr<const CDriverGPUBuffer>& CDriverGPUBuffer::SlotIn(SDriverBindings& bindings) const {
  return m_kind == kGPUBufferIndex ? bindings.indexBuffer : bindings.vertexBuffer;
}

}  // namespace libvint
