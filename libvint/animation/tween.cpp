#include "libvint/animation/tween.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "libvint/display/display_object.h"

namespace libvint {

namespace {

int64_t AtLeastOneMs(int64_t ms) { return ms < 1 ? 1 : ms; }

// A negative count runs once, as a count of 1 does.
bool IsLastCycle(int32_t repeatCount) { return repeatCount != 0 && repeatCount <= 1; }

int64_t SaturatingSum(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

CTndVariant DoubleValue(double value) {
  CTndVariant variant;
  variant.SetDouble(value);
  return variant;
}

// Holds the target's stage lock (its own while it is on no stage).
class CTargetLock {
 public:
  explicit CTargetLock(IDisplayObject& target) : m_target(target) { m_target.Lock(); }
  ~CTargetLock() { m_target.Unlock(); }
  CTargetLock(const CTargetLock&) = delete;
  CTargetLock& operator=(const CTargetLock&) = delete;

 private:
  IDisplayObject& m_target;
};

}  // namespace

CTween::CTween(const std::shared_ptr<IDisplayObject>& target, int64_t durationMs,
               const TTndString<char>& transitionName) {
  Reset(target, durationMs, transitionName);
}

void CTween::Reset(const std::shared_ptr<IDisplayObject>& target, int64_t durationMs,
                   const TTndString<char>& transitionName) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_target = target;
  m_currentTime = 0;
  m_totalTime = AtLeastOneMs(durationMs);
  m_delay = 0;
  m_reverse = false;
  m_repeatCount = 1;
  m_cycle = -1;
  m_transition = GetTransitionSlot(transitionName);
  m_propertyNames.clear();
  m_startValues.clear();
  m_endValues.clear();
  m_onStart = {};
  m_onUpdate = {};
  m_onRepeat = {};
  m_onComplete = {};
}

void CTween::ResetProperties() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_currentTime = 0;
  m_cycle = -1;
  m_repeatCount = 1;
  m_propertyNames.clear();
  m_startValues.clear();
  m_endValues.clear();
}

void CTween::Animate(const TTndString<char>& property, const CTndVariant& endValue) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_target.expired()) return;
  m_propertyNames.push_back(property);
  m_startValues.emplace_back();
  m_endValues.push_back(endValue);
}

void CTween::ScaleTo(double scale) {
  Animate("scalex", DoubleValue(scale));
  Animate("scaley", DoubleValue(scale));
}

void CTween::MoveTo(double x, double y) {
  Animate("x", DoubleValue(x));
  Animate("y", DoubleValue(y));
}

void CTween::FadeTo(double alpha) { Animate("alpha", DoubleValue(alpha)); }

void CTween::SetDelay(int64_t delayMs) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_currentTime = SaturatingSum(m_currentTime, SaturatingSum(m_delay, -delayMs));
  m_delay = delayMs;
}

void CTween::SetRepeatCount(int32_t repeatCount) { m_repeatCount = repeatCount; }

void CTween::SetReverse(bool reverse) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_reverse = reverse;
}

int64_t CTween::GetDelay() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_delay;
}

int64_t CTween::GetTotalTime() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_totalTime;
}

std::shared_ptr<IDisplayObject> CTween::GetTarget() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_target.lock();
}

bool CTween::IsComplete() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_currentTime >= m_totalTime && IsLastCycle(m_repeatCount);
}

void CTween::SetOnStart(TCallback callback, const CTndVariant& argument) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_onStart = {std::move(callback), argument};
}

void CTween::SetOnUpdate(TCallback callback, const CTndVariant& argument) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_onUpdate = {std::move(callback), argument};
}

void CTween::SetOnRepeat(TCallback callback, const CTndVariant& argument) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_onRepeat = {std::move(callback), argument};
}

void CTween::SetOnComplete(TCallback callback, const CTndVariant& argument) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_onComplete = {std::move(callback), argument};
}

bool CTween::Finish() {
  const std::shared_ptr<IDisplayObject> target = GetTarget();
  if (!target || IsComplete()) return false;
  if (auto* object = dynamic_cast<CDisplayObject*>(target.get())) {
    CTargetLock targetLock(*target);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const size_t count = std::min(m_propertyNames.size(), m_endValues.size());
    for (size_t i = 0; i < count; ++i) object->SetProperty(m_propertyNames[i], m_endValues[i]);
  }
  SCallback onComplete;
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_currentTime = m_totalTime;
    onComplete = m_onComplete;
  }
  DispatchEventWith("remove_from_juggler", false, nullptr);
  Call(onComplete);
  return true;
}

void CTween::AdvanceTime(int64_t elapsedMs) {
  // A loop, not a chain of calls: a long stall can end very many cycles.
  int64_t remainingMs = elapsedMs;
  while (AdvanceCycle(remainingMs)) {
  }
}

// The tween's state is read and changed under its lock, which a reset on
// another thread takes too; the lock is let go for the values (the stage lock
// goes first) and for each callback.
bool CTween::AdvanceCycle(int64_t& remainingMs) {
  const int64_t elapsedMs = remainingMs;
  remainingMs = 0;
  std::unique_lock<std::recursive_mutex> lock(m_lock);
  // Time never runs backwards, and a complete tween stays where it ended.
  if (elapsedMs <= 0 || (IsLastCycle(m_repeatCount) && m_currentTime >= m_totalTime)) return false;
  const int64_t previousMs = m_currentTime;
  const int64_t reachedMs = SaturatingSum(previousMs, elapsedMs);
  const int64_t overshootMs = reachedMs > m_totalTime ? reachedMs - m_totalTime : 0;
  m_currentTime = std::min(reachedMs, m_totalTime);
  if (m_currentTime <= 0) return false;
  if (m_cycle < 0 && previousMs <= 0) {
    m_cycle = 0;
    const SCallback onStart = m_onStart;
    lock.unlock();
    Call(onStart);
    lock.lock();
  }
  const double ratio = static_cast<double>(static_cast<float>(m_currentTime) / static_cast<float>(m_totalTime));
  const bool backwards = m_reverse && (m_cycle % 2) == 1;
  const double x = backwards ? 1.0 - ratio : ratio;
  // A name outside the registry gives no easing: the tween then runs linearly.
  const double eased = m_transition ? m_transition(x) : x;
  const SCallback onUpdate = m_onUpdate;
  lock.unlock();
  if (!ApplyValues(eased)) DispatchEventWith("remove_from_juggler", false, nullptr);
  Call(onUpdate);
  lock.lock();
  if (previousMs < m_totalTime && m_currentTime >= m_totalTime) {
    if (IsLastCycle(m_repeatCount)) {
      const SCallback onComplete = m_onComplete;
      lock.unlock();
      DispatchEventWith("remove_from_juggler", false, nullptr);
      Call(onComplete);
      return false;
    }
    m_currentTime = 0;
    ++m_cycle;
    if (m_repeatCount > 1) --m_repeatCount;
    const SCallback onRepeat = m_onRepeat;
    lock.unlock();
    Call(onRepeat);
  }
  remainingMs = overshootMs;
  return overshootMs != 0;
}

bool CTween::ApplyValues(double eased) {
  const std::shared_ptr<IDisplayObject> target = GetTarget();
  if (!target) return false;
  auto* object = dynamic_cast<CDisplayObject*>(target.get());
  if (!object) return true;
  // The stage lock first, then the tween's: the order every writer of the
  // tree keeps.
  CTargetLock targetLock(*target);
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  for (size_t i = 0; i < m_startValues.size() && i < m_propertyNames.size() && i < m_endValues.size(); ++i) {
    CTndVariant& start = m_startValues[i];
    if (start.GetType() == CTndVariant::TYPE_EMPTY) object->GetProperty(m_propertyNames[i], start);
    const double from = start.ToDouble();
    const double to = m_endValues[i].ToDouble();
    object->SetProperty(m_propertyNames[i], DoubleValue(from + eased * (to - from)));
  }
  return true;
}

void CTween::Call(const SCallback& callback) {
  if (!callback.callback) return;
  // A copy: the callback may set the tween's callbacks anew.
  const SCallback copy = callback;
  copy.callback(copy.argument);
}

}  // namespace libvint
