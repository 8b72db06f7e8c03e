#include "libvint/media/sounds_manager_base.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/sound.h"
#include "platform/clock.h"

namespace libvint {

namespace {

constexpr int64_t kNsPerSecond = 1000000000;
// The most a tick mixes; after a longer stall the gap is skipped, not replayed.
constexpr int64_t kMaxFramesPerTick = CSound::kSampleRate / 2;

int64_t FramesAt(int64_t elapsedNs) {
  // Whole seconds apart so that the product cannot overflow on long runs.
  return elapsedNs / kNsPerSecond * CSound::kSampleRate + elapsedNs % kNsPerSecond * CSound::kSampleRate / kNsPerSecond;
}

}  // namespace

CSoundsManagerBase::~CSoundsManagerBase() {
  const std::lock_guard<std::mutex> lock(m_lifecycleMutex);
  StopThreadLocked(true);
}

void CSoundsManagerBase::SetMasterVolume(float volume) {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  if (std::isnan(volume) || volume == m_masterVolume) {
    return;
  }
  m_masterVolume = volume;
  m_mixer.SetMasterVolume(volume);
}

float CSoundsManagerBase::GetMasterVolume() const {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  return m_masterVolume;
}

int64_t CSoundsManagerBase::PlaySound(const TTndString<char>& id, bool loop, float volume, int64_t waitHandle,
                                      TSoundCompletion completion) {
  if (!IsReady()) {
    return -1;
  }
  CAssetsManager* assets = TndFindAssetsManager();
  if (assets == nullptr) {
    return -1;
  }
  return PlaySound(assets->GetSound(id), loop, volume, waitHandle, std::move(completion));
}

int64_t CSoundsManagerBase::PlayGroupSound(const TTndString<char>& group, const TTndString<char>& id, bool loop,
                                           float volume, int64_t waitHandle) {
  if (!IsReady()) {
    return -1;
  }
  CAssetsManager* assets = TndFindAssetsManager();
  if (assets == nullptr) {
    return -1;
  }
  return PlaySound(assets->GetSound(id), loop, volume, waitHandle, {}, group);
}

void CSoundsManagerBase::SetGroupVolume(const TTndString<char>& group, float volume) {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  m_mixer.SetGroupVolume(group, volume);
}

float CSoundsManagerBase::GetGroupVolume(const TTndString<char>& group) const {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  return m_mixer.GetGroupVolume(group);
}

int64_t CSoundsManagerBase::PlaySound(std::shared_ptr<const CSound> sound, bool loop, float volume, int64_t waitHandle,
                                      TSoundCompletion completion, const TTndString<char>& group) {
  if (!IsReady() || sound == nullptr || sound->GetFrameCount() == 0) {
    return -1;
  }
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  const int64_t handle = ++m_lastHandle;
  SPlaying& playing = m_sounds[handle];
  playing.sound = std::move(sound);
  playing.loop = loop;
  playing.volume = volume;
  playing.waitHandle = waitHandle;
  playing.group = group;
  playing.completion = std::move(completion);
  if (waitHandle <= 0) {
    StartVoiceLocked(playing);
  }
  return handle;
}

bool CSoundsManagerBase::StopSound(int64_t handle) {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  const auto found = m_sounds.find(handle);
  if (found == m_sounds.end()) {
    return false;
  }
  m_mixer.Remove(found->second.voice);
  m_sounds.erase(found);
  return true;
}

bool CSoundsManagerBase::SetSoundStage(int64_t handle, const IStage* stage) {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  const auto found = m_sounds.find(handle);
  if (found == m_sounds.end()) {
    return false;
  }
  found->second.stage = stage;
  return true;
}

void CSoundsManagerBase::StopStageSounds(const IStage* stage) {
  if (stage == nullptr) {
    return;
  }
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  for (auto playing = m_sounds.begin(); playing != m_sounds.end();) {
    if (playing->second.stage == stage) {
      m_mixer.Remove(playing->second.voice);
      playing = m_sounds.erase(playing);
    } else {
      ++playing;
    }
  }
}

bool CSoundsManagerBase::SetSoundVolume(int64_t handle, float volume) {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  const auto found = m_sounds.find(handle);
  if (found == m_sounds.end()) {
    return false;
  }
  found->second.volume = volume;
  m_mixer.SetVolume(found->second.voice, volume);
  return true;
}

bool CSoundsManagerBase::SetSoundLooping(int64_t handle, bool loop) {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  const auto found = m_sounds.find(handle);
  if (found == m_sounds.end()) {
    return false;
  }
  found->second.loop = loop;
  m_mixer.SetLooping(found->second.voice, loop);
  return true;
}

bool CSoundsManagerBase::Pause(int64_t handle) {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  const auto found = m_sounds.find(handle);
  if (found == m_sounds.end()) {
    return false;
  }
  found->second.paused = true;
  m_mixer.SetPaused(found->second.voice, true);
  return true;
}

bool CSoundsManagerBase::Resume(int64_t handle) {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  const auto found = m_sounds.find(handle);
  if (found == m_sounds.end()) {
    return false;
  }
  found->second.paused = false;
  m_mixer.SetPaused(found->second.voice, false);
  return true;
}

bool CSoundsManagerBase::HasSound(int64_t handle) const {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  return m_sounds.count(handle) > 0;
}

void CSoundsManagerBase::Initialize() {
  const std::lock_guard<std::mutex> lock(m_lifecycleMutex);
  if (m_outputUp.load()) {
    return;
  }
  std::unique_ptr<platform::ISoundOutput> output = OpenOutput();
  if (output == nullptr) {
    return;
  }
  {
    const std::lock_guard<std::mutex> soundLock(m_soundMutex);
    m_output = std::move(output);
    m_clockStartNs = platform::clock::MonotonicNs();
    m_framesMixed = 0;
  }
  m_outputUp.store(true);
  StartThreadLocked();
}

void CSoundsManagerBase::StopUpdateThread(bool wait) {
  const std::lock_guard<std::mutex> lock(m_lifecycleMutex);
  StopThreadLocked(wait);
}

void CSoundsManagerBase::StartUpdateThread() {
  const std::lock_guard<std::mutex> lock(m_lifecycleMutex);
  if (m_outputUp.load()) {
    StartThreadLocked();
  }
}

void CSoundsManagerBase::Stop() {
  const std::lock_guard<std::mutex> lock(m_lifecycleMutex);
  StopThreadLocked(true);
  m_outputUp.store(false);
  const std::lock_guard<std::mutex> soundLock(m_soundMutex);
  m_sounds.clear();
  m_mixer = platform::CSoundMixer();
  m_mixer.SetMasterVolume(m_masterVolume);
  m_output.reset();
}

bool CSoundsManagerBase::IsUpdateThreadRunning() const {
  const std::lock_guard<std::mutex> lock(m_lifecycleMutex);
  return m_running;
}

TTndString<char> CSoundsManagerBase::GetOutputName() const {
  const std::lock_guard<std::mutex> lock(m_soundMutex);
  return m_output == nullptr ? TTndString<char>() : TTndString<char>(m_output->GetName());
}

void CSoundsManagerBase::Update() {
  std::vector<std::pair<int64_t, TSoundCompletion>> finished;
  {
    const std::lock_guard<std::mutex> lock(m_soundMutex);
    if (m_output == nullptr) {
      return;
    }
    StartWaitingLocked();
    std::vector<uint64_t> ended;
    const int64_t due = FramesAt(platform::clock::MonotonicNs() - m_clockStartNs);
    int64_t frames = due - m_framesMixed;
    if (frames > kMaxFramesPerTick) {
      frames = kMaxFramesPerTick;
      m_framesMixed = due - frames;
    }
    if (frames > 0) {
      m_block.resize(static_cast<size_t>(frames) * CSound::kChannels);
      m_mixer.Mix(m_block.data(), static_cast<size_t>(frames), ended);
      m_output->Write(m_block.data(), static_cast<size_t>(frames));
      m_framesMixed += frames;
    }
    for (auto playing = m_sounds.begin(); playing != m_sounds.end();) {
      const uint64_t voice = playing->second.voice;
      if (voice != 0 && std::find(ended.begin(), ended.end(), voice) != ended.end()) {
        finished.emplace_back(playing->first, std::move(playing->second.completion));
        playing = m_sounds.erase(playing);
      } else {
        ++playing;
      }
    }
  }
  for (auto& [handle, completion] : finished) {
    if (completion) {
      completion(handle);
    }
  }
}

void CSoundsManagerBase::StartThreadLocked() {
  if (m_running) {
    return;
  }
  // A thread told to stop without waiting ends on its own; collect it first.
  if (m_thread.joinable()) {
    m_thread.join();
  }
  m_signals.Reset(kStopSignal);
  m_thread = std::thread([this] { UpdateThreadProc(); });
  m_running = true;
}

void CSoundsManagerBase::StopThreadLocked(bool wait) {
  if (!m_thread.joinable()) {
    return;
  }
  m_signals.Set(kStopSignal);
  m_running = false;
  if (wait) {
    m_thread.join();
  }
}

void CSoundsManagerBase::UpdateThreadProc() {
  while (m_signals.WaitAny(kStopSignal, std::chrono::milliseconds(kUpdateIntervalMs)) != kStopSignal) {
    Update();
  }
}

void CSoundsManagerBase::StartWaitingLocked() {
  for (auto& [handle, playing] : m_sounds) {
    if (playing.voice == 0 && m_sounds.count(playing.waitHandle) == 0) {
      StartVoiceLocked(playing);
    }
  }
}

void CSoundsManagerBase::StartVoiceLocked(SPlaying& playing) {
  // The voice shares the sound's samples and keeps the sound alive.
  platform::CSoundMixer::TSamples samples(playing.sound, &playing.sound->GetSamples());
  playing.voice = m_mixer.Add(std::move(samples), playing.volume, playing.loop, playing.group);
  playing.waitHandle = -1;
  m_mixer.SetPaused(playing.voice, playing.paused);
}

}  // namespace libvint
