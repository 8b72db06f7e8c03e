#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/sounds_manager_internal.h"
#include "platform/sound_mixer.h"
#include "platform/sound_output.h"
#include "platform/sync.h"

namespace libvint {

class CSound;

// What the two sound managers share: the mixer of our own at 44,100 Hz, the
// output it feeds, the sounds by handle with their waits and completions,
// the master volume, and the update thread that every 50 ms starts the
// sounds whose wait has ended and mixes the time that passed on the
// platform clock into the output. A derived manager says whether its
// output can be made.
class CSoundsManagerBase : public ISoundsManagerInternal {
 public:
  static constexpr int64_t kUpdateIntervalMs = 50;

  // Stops and joins the update thread.
  ~CSoundsManagerBase() override;
  CSoundsManagerBase(const CSoundsManagerBase&) = delete;
  CSoundsManagerBase& operator=(const CSoundsManagerBase&) = delete;

  bool IsReady() const override { return m_outputUp.load(); }
  // A volume that is not a number is ignored too.
  void SetMasterVolume(float volume) override;
  float GetMasterVolume() const;

  int64_t PlaySound(const TTndString<char>& id, bool loop, float volume, int64_t waitHandle = -1,
                    TSoundCompletion completion = {}) override;
  // The same with a sound object instead of an asset id; -1 while not ready
  // or for a null sound.
  int64_t PlaySound(std::shared_ptr<const CSound> sound, bool loop, float volume, int64_t waitHandle = -1,
                    TSoundCompletion completion = {}, const TTndString<char>& group = {});
  int64_t PlayGroupSound(const TTndString<char>& group, const TTndString<char>& id, bool loop, float volume,
                         int64_t waitHandle = -1) override;
  void SetGroupVolume(const TTndString<char>& group, float volume) override;
  float GetGroupVolume(const TTndString<char>& group) const override;
  bool StopSound(int64_t handle) override;
  bool SetSoundVolume(int64_t handle, float volume) override;
  bool SetSoundLooping(int64_t handle, bool loop) override;
  bool Pause(int64_t handle) override;
  bool Resume(int64_t handle) override;
  bool HasSound(int64_t handle) const override;
  bool SetSoundStage(int64_t handle, const IStage* stage) override;
  void StopStageSounds(const IStage* stage) override;

  void Initialize() override;
  void StopUpdateThread(bool wait) override;
  void StartUpdateThread() override;
  void Stop() override;
  // True from a start until the thread is told to stop.
  bool IsUpdateThreadRunning() const;
  // The output's name ("alsa", "null", a test output's); empty while not up.
  TTndString<char> GetOutputName() const;

  // One tick of the update thread: starts the sounds whose wait has ended,
  // mixes the frames due since the last tick by the platform clock (at most
  // half a second; a longer gap is skipped) into the output, and calls the
  // completions of the sounds that ended. The thread calls it every
  // kUpdateIntervalMs; tests call it themselves on a fake clock. Nothing
  // while the output is not up.
  void Update();

 protected:
  CSoundsManagerBase() = default;
  // Makes the output; null when it cannot be made. Called under the lifecycle lock.
  virtual std::unique_ptr<platform::ISoundOutput> OpenOutput() = 0;

 private:
  static constexpr uint32_t kStopSignal = 1;

  struct SPlaying {
    std::shared_ptr<const CSound> sound;
    uint64_t voice = 0;  // 0 while waiting
    int64_t waitHandle = -1;
    bool loop = false;
    float volume = 1.0f;
    bool paused = false;
    const IStage* stage = nullptr;
    std::string group;
    TSoundCompletion completion;
  };

  // With m_lifecycleMutex held.
  void StartThreadLocked();
  void StopThreadLocked(bool wait);
  void UpdateThreadProc();
  // With m_soundMutex held.
  void StartWaitingLocked();
  void StartVoiceLocked(SPlaying& playing);

  // Serialises the lifecycle operations; never taken by the update thread.
  // Taken before m_soundMutex.
  mutable std::mutex m_lifecycleMutex;
  std::atomic<bool> m_outputUp{false};
  bool m_running = false;
  std::thread m_thread;
  platform::CSignalSet m_signals;

  // Guards everything below; held while mixing, never while a completion runs.
  mutable std::mutex m_soundMutex;
  float m_masterVolume = 1.0f;
  std::unique_ptr<platform::ISoundOutput> m_output;
  platform::CSoundMixer m_mixer;
  std::map<int64_t, SPlaying> m_sounds;
  int64_t m_lastHandle = 0;
  int64_t m_clockStartNs = 0;
  int64_t m_framesMixed = 0;
  std::vector<int16_t> m_block;
};

}  // namespace libvint
