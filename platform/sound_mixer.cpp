#include "platform/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/numeric_cast.h"

namespace platform {

uint64_t CSoundMixer::Add(TSamples samples, float volume, bool loop, std::string group) {
  if (samples == nullptr || samples->size() < 2) {
    return 0;
  }
  SVoice voice;
  voice.samples = std::move(samples);
  voice.volume = ClampVolume(volume);
  voice.loop = loop;
  voice.group = std::move(group);
  const uint64_t id = ++m_lastId;
  m_voices.emplace(id, std::move(voice));
  return id;
}

bool CSoundMixer::Remove(uint64_t voice) { return m_voices.erase(voice) > 0; }

bool CSoundMixer::Has(uint64_t voice) const { return m_voices.count(voice) > 0; }

bool CSoundMixer::SetVolume(uint64_t voice, float volume) {
  const auto found = m_voices.find(voice);
  if (found == m_voices.end()) return false;
  found->second.volume = ClampVolume(volume);
  return true;
}

bool CSoundMixer::SetLooping(uint64_t voice, bool loop) {
  const auto found = m_voices.find(voice);
  if (found == m_voices.end()) return false;
  found->second.loop = loop;
  return true;
}

bool CSoundMixer::SetPaused(uint64_t voice, bool paused) {
  const auto found = m_voices.find(voice);
  if (found == m_voices.end()) return false;
  found->second.paused = paused;
  return true;
}

bool CSoundMixer::IsPaused(uint64_t voice) const {
  const auto found = m_voices.find(voice);
  return found != m_voices.end() && found->second.paused;
}

void CSoundMixer::SetMasterVolume(float volume) { m_masterVolume = ClampVolume(volume); }

void CSoundMixer::SetGroupVolume(const std::string& group, float volume) {
  m_groupVolumes[group] = ClampVolume(volume);
}

float CSoundMixer::GetGroupVolume(const std::string& group) const {
  const auto found = m_groupVolumes.find(group);
  return found == m_groupVolumes.end() ? 1.0f : found->second;
}

void CSoundMixer::Mix(int16_t* out, size_t frameCount, std::vector<uint64_t>& ended) {
  m_accumulator.assign(frameCount * 2, 0.0f);
  for (auto voice = m_voices.begin(); voice != m_voices.end();) {
    const float gain = voice->second.volume * GetGroupVolume(voice->second.group);
    if (!voice->second.paused && MixVoice(voice->second, gain, m_accumulator.data(), frameCount)) {
      ended.push_back(voice->first);
      voice = m_voices.erase(voice);
    } else {
      ++voice;
    }
  }
  for (size_t i = 0; i < frameCount * 2; ++i) {
    const float value = std::clamp(m_accumulator[i] * m_masterVolume, -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(ClampToInteger<int32_t>(std::lround(value)));
  }
}

float CSoundMixer::ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

bool CSoundMixer::MixVoice(SVoice& voice, float gain, float* accumulator, size_t frameCount) const {
  const std::vector<int16_t>& samples = *voice.samples;
  const size_t frames = samples.size() / 2;
  size_t written = 0;
  while (written < frameCount) {
    const size_t count = std::min(frameCount - written, frames - voice.frame);
    const int16_t* source = samples.data() + voice.frame * 2;
    float* target = accumulator + written * 2;
    for (size_t i = 0; i < count * 2; ++i) {
      target[i] += static_cast<float>(source[i]) * gain;
    }
    written += count;
    voice.frame += count;
    if (voice.frame < frames) {
      continue;
    }
    if (!voice.loop) {
      return true;
    }
    voice.frame = 0;
  }
  return false;
}

}  // namespace platform
