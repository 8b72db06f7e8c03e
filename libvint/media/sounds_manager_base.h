#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "libvint/media/sounds_manager_internal.h"
#include "platform/sync.h"

namespace libvint {

// What the two sound managers share: the master volume, the output's "up"
// state and the update thread's lifecycle around pauses. A derived manager
// says whether its output can be made. The outputs have no mixer behind them
// yet, so the update thread has nothing to mix and only runs until it is told
// to stop.
class CSoundsManagerBase : public ISoundsManagerInternal {
 public:
  // Stops and joins the update thread.
  ~CSoundsManagerBase() override;
  CSoundsManagerBase(const CSoundsManagerBase&) = delete;
  CSoundsManagerBase& operator=(const CSoundsManagerBase&) = delete;

  bool IsReady() const override { return m_outputUp.load(); }
  // A volume that is not a number is ignored too.
  void SetMasterVolume(float volume) override;
  float GetMasterVolume() const;

  void Initialize() override;
  void StopUpdateThread(bool wait) override;
  void StartUpdateThread() override;
  void Stop() override;
  // True from a start until the thread is told to stop.
  bool IsUpdateThreadRunning() const;

 protected:
  CSoundsManagerBase() = default;
  // Makes the output; false when it cannot be made. Called under the lifecycle lock.
  virtual bool OpenOutput() = 0;

 private:
  static constexpr uint32_t kStopSignal = 1;

  // With m_lifecycleMutex held.
  void StartThreadLocked();
  void StopThreadLocked(bool wait);
  void UpdateThreadProc();

  // Serialises the lifecycle operations; never taken by the update thread.
  mutable std::mutex m_lifecycleMutex;
  std::atomic<bool> m_outputUp{false};
  bool m_running = false;
  float m_masterVolume = 1.0f;
  std::thread m_thread;
  platform::CSignalSet m_signals;
};

}  // namespace libvint
