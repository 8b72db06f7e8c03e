#include "libvint/media/sounds_manager_base.h"

#include <cmath>

namespace libvint {

CSoundsManagerBase::~CSoundsManagerBase() {
  const std::lock_guard<std::mutex> lock(m_lifecycleMutex);
  StopThreadLocked(true);
}

void CSoundsManagerBase::SetMasterVolume(float volume) {
  const std::lock_guard<std::mutex> lock(m_lifecycleMutex);
  if (std::isnan(volume) || volume == m_masterVolume) {
    return;
  }
  m_masterVolume = volume;
}

float CSoundsManagerBase::GetMasterVolume() const {
  const std::lock_guard<std::mutex> lock(m_lifecycleMutex);
  return m_masterVolume;
}

void CSoundsManagerBase::Initialize() {
  const std::lock_guard<std::mutex> lock(m_lifecycleMutex);
  if (m_outputUp.load() || !OpenOutput()) {
    return;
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
}

bool CSoundsManagerBase::IsUpdateThreadRunning() const {
  const std::lock_guard<std::mutex> lock(m_lifecycleMutex);
  return m_running;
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
  m_signals.WaitAny(kStopSignal);
}

}  // namespace libvint
