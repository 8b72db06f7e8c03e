#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Where the sound mixer's samples go: 16-bit stereo frames at 44,100 Hz. The
// system's output is ALSA's default device when one opens, else a null output
// that takes everything and plays nothing, so a machine without sound runs
// the same code. Tests install a factory of their own (a capture output).
//   std::unique_ptr<platform::ISoundOutput> output = platform::OpenSoundOutput();
namespace platform {

inline constexpr int32_t kSoundOutputRate = 44100;
inline constexpr int32_t kSoundOutputChannels = 2;

// One output, written by one thread at a time (the sound update thread).
class ISoundOutput {
 public:
  virtual ~ISoundOutput() = default;

  // "alsa", "null" or a test output's name.
  virtual const char* GetName() const = 0;
  // Queues `frameCount` interleaved frames for playing. Never blocks: what
  // the device cannot take now is dropped. False when the output is broken.
  virtual bool Write(const int16_t* frames, size_t frameCount) = 0;
};

// The test factory when one is installed, else ALSA's default device, else
// the null output; never null. ALSA's own error printing is silenced, so a
// missing device leaves no trace but the choice of the null output.
std::unique_ptr<ISoundOutput> OpenSoundOutput();
// A null output.
std::unique_ptr<ISoundOutput> OpenNullSoundOutput();
// Makes OpenSoundOutput call `factory`; an empty function restores the system.
void UseSoundOutputForTests(std::function<std::unique_ptr<ISoundOutput>()> factory);

}  // namespace platform
