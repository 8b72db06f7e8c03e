#include "libvint/animation/juggler.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "libvint/animation/animateable.h"
#include "libvint/animation/delayed_call.h"
#include "libvint/animation/tween.h"
#include "libvint/core/ievent_dispatcher.h"
#include "libvint/display/display_object.h"

namespace libvint {

namespace {

// Compares owners rather than locking the entry, so that no strong reference
// is made (and possibly the last one dropped) while a juggler lock is held.
bool IsSameAnimateable(const std::weak_ptr<IAnimateable>& entry, const std::shared_ptr<IAnimateable>& animateable) {
  return !entry.expired() && !entry.owner_before(animateable) && !animateable.owner_before(entry);
}

int64_t SaturatingSum(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

void CJuggler::Add(const std::shared_ptr<IAnimateable>& animateable) {
  if (!animateable) return;
  std::lock_guard<std::recursive_mutex> lock(m_addLock);
  m_pendingAdds.push_back(animateable);
}

bool CJuggler::Contains(const std::shared_ptr<IAnimateable>& animateable) {
  if (!animateable) return false;
  std::lock_guard<std::recursive_mutex> lock(m_listLock);
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [&](const SEntry& entry) { return IsSameAnimateable(entry.animateable, animateable); });
}

void CJuggler::Remove(const std::shared_ptr<IAnimateable>& animateable) {
  if (!animateable) return;
  // A queued addition is cancelled too, so that a call scheduled and then
  // cancelled before the next frame never runs.
  {
    std::lock_guard<std::recursive_mutex> lock(m_addLock);
    std::erase_if(m_pendingAdds,
                  [&](const std::weak_ptr<IAnimateable>& add) { return IsSameAnimateable(add, animateable); });
  }
  // Succeeds on the advancing thread itself (the lock is recursive); a busy
  // list queues the removal instead of waiting.
  std::unique_lock<std::recursive_mutex> listLock(m_listLock, std::try_to_lock);
  if (listLock.owns_lock()) {
    RemoveNow(animateable);
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(m_removeLock);
  m_pendingRemoves.push_back(animateable);
}

void CJuggler::RemoveTweensOf(CDisplayObject* target) {
  if (!target) return;
  const IDisplayObject* targetObject = target;
  const auto isTweenOfTarget = [targetObject](const std::shared_ptr<IAnimateable>& animateable) {
    const auto* tween = dynamic_cast<const CTween*>(animateable.get());
    return tween && tween->GetTarget().get() == targetObject;
  };
  // Strong references made under a lock are released after it, in case one
  // is the last.
  std::vector<std::shared_ptr<IAnimateable>> held;
  {
    // Queued ones too, so that a tween added just before never starts.
    std::lock_guard<std::recursive_mutex> lock(m_addLock);
    std::erase_if(m_pendingAdds, [&](const std::weak_ptr<IAnimateable>& add) {
      std::shared_ptr<IAnimateable> animateable = add.lock();
      if (!animateable || !isTweenOfTarget(animateable)) return false;
      held.push_back(std::move(animateable));
      return true;
    });
  }
  std::lock_guard<std::recursive_mutex> lock(m_listLock);
  for (SEntry& entry : m_entries) {
    std::shared_ptr<IAnimateable> animateable = entry.animateable.lock();
    if (!animateable) continue;
    if (!isTweenOfTarget(animateable)) {
      held.push_back(std::move(animateable));
      continue;
    }
    // Every matching tween, cleared in place: an advance may be walking the list.
    if (entry.listener) {
      if (auto* dispatcher = dynamic_cast<IEventDispatcher*>(animateable.get())) {
        dispatcher->RemoveEventListener(entry.listener);
      }
    }
    entry.animateable.reset();
    entry.listener.reset();
    held.push_back(std::move(animateable));
  }
}

void CJuggler::Purge() {
  {
    std::lock_guard<std::recursive_mutex> lock(m_addLock);
    m_pendingAdds.clear();
  }
  {
    std::lock_guard<std::recursive_mutex> lock(m_removeLock);
    m_pendingRemoves.clear();
  }
  std::vector<SEntry> dropped;
  {
    std::lock_guard<std::recursive_mutex> lock(m_listLock);
    dropped.swap(m_entries);
  }
  for (auto entry = dropped.rbegin(); entry != dropped.rend(); ++entry) {
    if (!entry->listener) continue;
    const std::shared_ptr<IAnimateable> animateable = entry->animateable.lock();
    if (auto* dispatcher = dynamic_cast<IEventDispatcher*>(animateable.get())) {
      dispatcher->RemoveEventListener(entry->listener);
    }
  }
}

int64_t CJuggler::GetElapsedTime() {
  std::lock_guard<std::recursive_mutex> lock(m_listLock);
  return m_elapsed;
}

std::shared_ptr<IAnimateable> CJuggler::DelayCall(TCallback callback, int64_t delayMs, const CTndVariant& argument) {
  if (!callback) return {};
  auto call = std::make_shared<CDelayedCall>(std::move(callback), delayMs, argument);
  Add(call);
  return call;
}

std::shared_ptr<IAnimateable> CJuggler::DelayCallRepeating(TCallback callback, int64_t intervalMs, int32_t repeatCount,
                                                           const CTndVariant& argument) {
  if (!callback) return {};
  auto call = std::make_shared<CDelayedCall>(std::move(callback), intervalMs, argument);
  call->SetRepeatCount(repeatCount);
  Add(call);
  return call;
}

void CJuggler::AdvanceTime(int64_t elapsedMs) {
  // Additions first: one added and then removed while the list was busy ends up out.
  ApplyPendingAdds();
  ApplyPendingRemovals();
  size_t walked = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_listLock);
    m_elapsed = SaturatingSum(m_elapsed, elapsedMs);
    walked = m_entries.size();
  }
  size_t kept = 0;
  for (size_t index = 0; index < walked; ++index) {
    bool advance = false;
    const std::shared_ptr<IAnimateable> animateable = KeepEntry(index, kept, advance);
    // No juggler lock is held here: the animateable's callbacks may take the
    // stage lock while another thread holding it waits in Contains.
    if (advance) animateable->AdvanceTime(elapsedMs);
  }
  CompactAfterWalk(walked, kept);
}

void CJuggler::AddNow(const std::shared_ptr<IAnimateable>& animateable) {
  SEntry entry{animateable, {}, animateable.get()};
  if (auto* dispatcher = dynamic_cast<IEventDispatcher*>(animateable.get())) {
    std::weak_ptr<IAnimateable> weak = animateable;
    entry.listener = CEventListener::Create("remove_from_juggler", [this, weak](IEvent*) {
      if (const std::shared_ptr<IAnimateable> live = weak.lock()) Remove(live);
    });
    dispatcher->AddEventListener(entry.listener);
  }
  m_entries.push_back(std::move(entry));
}

void CJuggler::RemoveNow(const std::shared_ptr<IAnimateable>& animateable) {
  std::lock_guard<std::recursive_mutex> lock(m_listLock);
  const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const SEntry& entry) {
    return IsSameAnimateable(entry.animateable, animateable);
  });
  if (found == m_entries.end()) return;
  if (found->listener) {
    if (auto* dispatcher = dynamic_cast<IEventDispatcher*>(animateable.get())) {
      dispatcher->RemoveEventListener(found->listener);
    }
  }
  // Cleared in place, never erased here: an advance may be walking the list.
  found->animateable.reset();
  found->listener.reset();
}

void CJuggler::ApplyPendingAdds() {
  std::vector<std::shared_ptr<IAnimateable>> joined;
  {
    // The list stays locked from taking the queue until every addition is in,
    // so that a removal meanwhile is queued rather than finding nothing.
    std::lock_guard<std::recursive_mutex> listLock(m_listLock);
    std::deque<std::weak_ptr<IAnimateable>> adds;
    {
      std::lock_guard<std::recursive_mutex> lock(m_addLock);
      adds.swap(m_pendingAdds);
    }
    if (adds.empty()) return;
    // The live entries by address, so that each addition is found in one
    // step: a batch of N joins in linear time.
    std::unordered_set<const IAnimateable*> present;
    present.reserve(m_entries.size() + adds.size());
    for (const SEntry& entry : m_entries) {
      if (!entry.animateable.expired()) present.insert(entry.address);
    }
    for (const std::weak_ptr<IAnimateable>& add : adds) {
      std::shared_ptr<IAnimateable> animateable = add.lock();
      if (!animateable || !present.insert(animateable.get()).second) continue;
      AddNow(animateable);
      joined.push_back(std::move(animateable));
    }
  }
  // Released outside the locks, in case one of them was the last reference.
}

void CJuggler::ApplyPendingRemovals() {
  std::deque<std::weak_ptr<IAnimateable>> removals;
  {
    std::lock_guard<std::recursive_mutex> lock(m_removeLock);
    removals.swap(m_pendingRemoves);
  }
  for (const std::weak_ptr<IAnimateable>& removal : removals) {
    if (const std::shared_ptr<IAnimateable> animateable = removal.lock()) RemoveNow(animateable);
  }
}

std::shared_ptr<IAnimateable> CJuggler::KeepEntry(size_t index, size_t& kept, bool& advance) {
  std::lock_guard<std::recursive_mutex> lock(m_listLock);
  advance = false;
  // A purge from inside the walk empties the list under it.
  if (index >= m_entries.size()) return {};
  std::shared_ptr<IAnimateable> animateable = m_entries[index].animateable.lock();
  if (!animateable) return {};
  if (kept != index) m_entries[kept] = std::move(m_entries[index]);
  ++kept;
  advance = !IsRemovalPending(animateable);
  return animateable;
}

bool CJuggler::IsRemovalPending(const std::shared_ptr<IAnimateable>& animateable) {
  std::lock_guard<std::recursive_mutex> lock(m_removeLock);
  return std::any_of(m_pendingRemoves.begin(), m_pendingRemoves.end(), [&](const std::weak_ptr<IAnimateable>& removal) {
    return IsSameAnimateable(removal, animateable);
  });
}

void CJuggler::CompactAfterWalk(size_t walked, size_t kept) {
  std::lock_guard<std::recursive_mutex> lock(m_listLock);
  if (walked <= m_entries.size()) {
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(kept),
                    m_entries.begin() + static_cast<std::ptrdiff_t>(walked));
  }
  std::erase_if(m_entries, [](const SEntry& entry) { return entry.animateable.expired(); });
}

}  // namespace libvint
