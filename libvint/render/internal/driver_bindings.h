#pragma once

#include <memory>

namespace libvint {

class CDriverGPUBuffer;
class CDriverGPUProgram;

// What a driver's next draw takes from the objects bound to it: the vertex
// and index buffers and the program that was begun, with whether it was
// applied since. The driver owns it; buffers hold it weakly, so that a buffer
// kept beyond its driver binds nothing. Render thread only.
struct SDriverBindings {
  std::shared_ptr<const CDriverGPUBuffer> vertexBuffer;
  std::shared_ptr<const CDriverGPUBuffer> indexBuffer;
  const CDriverGPUProgram* program = nullptr;
  bool programApplied = false;
};

}  // namespace libvint
