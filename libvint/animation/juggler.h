#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ijuggler.h"

namespace libvint {

// The juggler every window owns: it advances tweens and delayed calls once
// per frame on the window's render thread. It never owns what it advances;
// an animateable stays in as long as its owner keeps it, until it asks out
// ("remove_from_juggler") or is removed. The window creates it before its
// threads start, calls AdvanceTime once per frame outside the window's and the
// stages' locks, and calls Purge before deleting it.
//   std::shared_ptr<IAnimateable> call = juggler.DelayCall(onTimeout, 2000, {});
//   juggler.AdvanceTime(elapsedMs);   // render thread, each frame
// Additions are queued and join at the next advance; a removal cancels a
// queued addition and takes an entry out at once when no advance is touching
// the list, and is queued (and honoured at once for the rest of a running
// advance) otherwise. No juggler lock is held while
// an animateable advances, so its callbacks may call back into the juggler
// and take other locks (the stage lock) freely.
class CJuggler : public IJuggler {
 public:
  CJuggler() = default;
  CJuggler(const CJuggler&) = delete;
  CJuggler& operator=(const CJuggler&) = delete;

  void Add(const std::shared_ptr<IAnimateable>& animateable) override;
  bool Contains(const std::shared_ptr<IAnimateable>& animateable) override;
  void Remove(const std::shared_ptr<IAnimateable>& animateable) override;
  void RemoveTweensOf(CDisplayObject* target) override;
  void Purge() override;
  int64_t GetElapsedTime() override;
  std::shared_ptr<IAnimateable> DelayCall(TCallback callback, int64_t delayMs, const CTndVariant& argument) override;
  std::shared_ptr<IAnimateable> DelayCallRepeating(TCallback callback, int64_t intervalMs, int32_t repeatCount,
                                                   const CTndVariant& argument) override;

  // The per-frame step: applies the queued additions, then the queued
  // removals, then advances every animateable in the order it was added, each
  // with the whole elapsed time. One added during the step is first advanced
  // in the next. Only the owning window's render thread calls it.
  void AdvanceTime(int64_t elapsedMs) override;

 private:
  struct SEntry {
    std::weak_ptr<IAnimateable> animateable;
    // Registered on the animateable for "remove_from_juggler"; empty when it
    // is not an event dispatcher. The dispatcher holds it weakly, the entry
    // strongly.
    std::shared_ptr<CEventListener> listener;
    // The animateable's address, compared only while the entry lives: the
    // weak reference keeps no other object from taking it before then.
    const IAnimateable* address = nullptr;
  };

  // Appends an animateable that has no live entry yet.
  void AddNow(const std::shared_ptr<IAnimateable>& animateable);
  void RemoveNow(const std::shared_ptr<IAnimateable>& animateable);
  void ApplyPendingAdds();
  void ApplyPendingRemovals();
  // Moves entry `index` of the walk down to `kept` when its animateable lives
  // and returns that animateable; `advance` is false when it is gone (the
  // entry is dropped) or when a removal of it is queued. The caller releases
  // the returned reference outside the lock.
  std::shared_ptr<IAnimateable> KeepEntry(size_t index, size_t& kept, bool& advance);
  bool IsRemovalPending(const std::shared_ptr<IAnimateable>& animateable);
  void CompactAfterWalk(size_t walked, size_t kept);

  // In order of joining, at most one live entry per animateable; entries
  // cleared by a removal stay until the next advance drops them.
  std::vector<SEntry> m_entries;
  int64_t m_elapsed = 0;
  std::deque<std::weak_ptr<IAnimateable>> m_pendingAdds;
  std::deque<std::weak_ptr<IAnimateable>> m_pendingRemoves;
  // m_addLock guards m_pendingAdds, m_removeLock m_pendingRemoves, m_listLock
  // m_entries and m_elapsed. Order: m_listLock before m_addLock and before
  // m_removeLock; neither of those two is held while taking another lock.
  std::recursive_mutex m_addLock;
  std::recursive_mutex m_removeLock;
  std::recursive_mutex m_listLock;
};

}  // namespace libvint
