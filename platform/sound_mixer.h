#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The software mixer that stands for the sound engine: voices of 16-bit
// stereo samples at 44,100 Hz, each with a volume, a loop flag, a pause
// flag and an optional group whose volume scales it too, summed under a
// master volume and clipped into one block for the
// sound output. It has no lock and no thread of its own: the sound manager
// owns one, guards it and mixes from its update thread.
//   uint64_t voice = mixer.Add(samples, 1.0f, false);
//   mixer.Mix(block, 2205, ended);
namespace platform {

class CSoundMixer {
 public:
  // Interleaved left, right.
  using TSamples = std::shared_ptr<const std::vector<int16_t>>;

  // A playing voice from the first frame; its id, never 0, is never reused.
  // Null or empty samples give 0 and add nothing. Volumes are clamped to
  // 0..1, NaN taken as 0.
  uint64_t Add(TSamples samples, float volume, bool loop, std::string group = {});
  // False when the voice does not exist.
  bool Remove(uint64_t voice);
  bool Has(uint64_t voice) const;
  bool SetVolume(uint64_t voice, float volume);
  bool SetLooping(uint64_t voice, bool loop);
  // A paused voice keeps its place and is skipped by Mix.
  bool SetPaused(uint64_t voice, bool paused);
  bool IsPaused(uint64_t voice) const;
  void SetMasterVolume(float volume);
  // Scales every voice of the group, those that play now and those added
  // later; a group never set is at 1. Clamped as a voice's volume.
  void SetGroupVolume(const std::string& group, float volume);
  float GetGroupVolume(const std::string& group) const;
  size_t GetVoiceCount() const { return m_voices.size(); }

  // Overwrites `frameCount` frames of `out` with the sum of the voices that
  // are not paused, advancing each. A voice that reaches its end is removed
  // (a looping one starts over) and its id appended to `ended`.
  void Mix(int16_t* out, size_t frameCount, std::vector<uint64_t>& ended);

 private:
  struct SVoice {
    TSamples samples;
    size_t frame = 0;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
    std::string group;
  };

  static float ClampVolume(float volume);
  // Adds the voice's next frames into the accumulator; true when it ended.
  bool MixVoice(SVoice& voice, float gain, float* accumulator, size_t frameCount) const;

  std::map<uint64_t, SVoice> m_voices;
  uint64_t m_lastId = 0;
  float m_masterVolume = 1.0f;
  std::map<std::string, float> m_groupVolumes;
  std::vector<float> m_accumulator;
};

}  // namespace platform
