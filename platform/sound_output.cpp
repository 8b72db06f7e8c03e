#include "platform/sound_output.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// How much sound the device buffers ahead: several 50 ms update ticks, so a
// late tick does not run it dry.
constexpr unsigned int kAlsaLatencyUs = 200000;

std::mutex g_factoryMutex;
std::function<std::unique_ptr<ISoundOutput>()> g_testFactory;

// Plays nothing.
class CNullSoundOutput : public ISoundOutput {
 public:
  const char* GetName() const override { return "null"; }
  bool Write(const int16_t*, size_t) override { return true; }
};

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA's default playback device, written without blocking.
class CAlsaSoundOutput : public ISoundOutput {
 public:
  ~CAlsaSoundOutput() override {
    if (m_pcm != nullptr) {
      snd_pcm_close(m_pcm);
    }
  }

  // Null when no device opens in the mixer's format.
  static std::unique_ptr<CAlsaSoundOutput> Open() {
    static std::once_flag silenced;
    std::call_once(silenced, [] { snd_lib_error_set_handler(IgnoreAlsaError); });
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
      return nullptr;
    }
    std::unique_ptr<CAlsaSoundOutput> output(new CAlsaSoundOutput(pcm));
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, kSoundOutputChannels,
                           kSoundOutputRate, 1, kAlsaLatencyUs) < 0) {
      return nullptr;
    }
    return output;
  }

  const char* GetName() const override { return "alsa"; }

  bool Write(const int16_t* frames, size_t frameCount) override {
    while (frameCount > 0) {
      const snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, frames, frameCount);
      if (written == -EAGAIN) {
        return true;
      }
      if (written < 0) {
        // An underrun or a suspend: recover and drop this block.
        return snd_pcm_recover(m_pcm, static_cast<int>(written), 1) == 0;
      }
      frames += static_cast<size_t>(written) * kSoundOutputChannels;
      frameCount -= static_cast<size_t>(written);
    }
    return true;
  }

 private:
  explicit CAlsaSoundOutput(snd_pcm_t* pcm) : m_pcm(pcm) {}

  snd_pcm_t* m_pcm;
};

}  // namespace

std::unique_ptr<ISoundOutput> OpenSoundOutput() {
  {
    const std::lock_guard<std::mutex> lock(g_factoryMutex);
    if (g_testFactory) {
      if (std::unique_ptr<ISoundOutput> output = g_testFactory()) {
        return output;
      }
      return OpenNullSoundOutput();
    }
  }
  if (std::unique_ptr<ISoundOutput> alsa = CAlsaSoundOutput::Open()) {
    return alsa;
  }
  return OpenNullSoundOutput();
}

std::unique_ptr<ISoundOutput> OpenNullSoundOutput() { return std::make_unique<CNullSoundOutput>(); }

void UseSoundOutputForTests(std::function<std::unique_ptr<ISoundOutput>()> factory) {
  const std::lock_guard<std::mutex> lock(g_factoryMutex);
  g_testFactory = std::move(factory);
}

}  // namespace platform
