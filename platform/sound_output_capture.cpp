#include "platform/sound_output_capture.h"

#include <utility>

namespace platform {

std::vector<int16_t> CCaptureSoundOutput::SStore::Samples() const {
  const std::lock_guard<std::mutex> lock(mutex);
  return samples;
}

size_t CCaptureSoundOutput::SStore::FrameCount() const {
  const std::lock_guard<std::mutex> lock(mutex);
  return samples.size() / kSoundOutputChannels;
}

CCaptureSoundOutput::CCaptureSoundOutput(std::shared_ptr<SStore> store) : m_store(std::move(store)) {}

bool CCaptureSoundOutput::Write(const int16_t* frames, size_t frameCount) {
  const std::lock_guard<std::mutex> lock(m_store->mutex);
  m_store->samples.insert(m_store->samples.end(), frames, frames + frameCount * kSoundOutputChannels);
  return true;
}

}  // namespace platform
