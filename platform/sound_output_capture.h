#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound_output.h"

namespace platform {

// An output that keeps every frame written to it, for tests that check what
// the mixer produced. The samples live in a shared store, so a test keeps
// reading them after the sound manager has destroyed the output.
//   auto store = std::make_shared<CCaptureSoundOutput::SStore>();
//   platform::UseSoundOutputForTests([store] { return std::make_unique<CCaptureSoundOutput>(store); });
class CCaptureSoundOutput : public ISoundOutput {
 public:
  // Interleaved left, right samples in the order written; guarded by its mutex.
  struct SStore {
    std::vector<int16_t> Samples() const;
    size_t FrameCount() const;

    mutable std::mutex mutex;
    std::vector<int16_t> samples;
  };

  explicit CCaptureSoundOutput(std::shared_ptr<SStore> store);

  const char* GetName() const override { return "capture"; }
  bool Write(const int16_t* frames, size_t frameCount) override;

 private:
  std::shared_ptr<SStore> m_store;
};

}  // namespace platform
