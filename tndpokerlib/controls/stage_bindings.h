#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The stage's own node, held weakly by bindings to notice its end; empty for
// a null stage or one no shared pointer owns.
std::weak_ptr<libvint::IDisplayObject> TndStageLifetimeOf(libvint::IStage* stage);

// A tween's end for a view: it comes on the render thread while the view's
// owner may free the view or its stage, so both are held weakly and kept
// alive while `end` (view, value) runs; once either is gone it does nothing.
template <class TView, class TEnd>
std::function<void(const CTndVariant&)> TndWhileAlive(std::weak_ptr<TView> view, libvint::IStage* stage, TEnd end) {
  return [view = std::move(view), stage = TndStageLifetimeOf(stage), end](const CTndVariant& value) {
    const auto stageAlive = stage.lock();
    const auto self = view.lock();
    if (stageAlive && self) std::invoke(end, *self, value);
  };
}

// The display objects a view found on one stage. The lobby and the tables
// keep one stage per orientation, so a view keeps one record per stage and
// makes the record of the stage it is shown on current. A record whose
// binding did not find its root is bound again the next time. Owned by its
// view, used under the stage's lock.
//   struct SParts { libvint::CDisplayObject* root = nullptr; libvint::CDisplayObject* text = nullptr; };
//   SParts& parts = m_bindings.Bind(stage, [&](SParts& p) { p.root = TndFindStageChild(stage, m_name, ""); ... return
//   p.root != nullptr; });
template <class TRecord>
class TTndStageBindings {
 public:
  // The record of `stage`, made current. `bind` (TRecord&) -> bool fills a
  // new record, and one whose last binding answered false.
  template <class TBind>
  TRecord& Bind(libvint::IStage* stage, TBind bind) {
    SEntry& entry = m_records[stage];
    if (!entry.record) entry.record = std::make_unique<TRecord>();
    // A stage destroyed and another made at its address: its objects are new.
    if (entry.watched && entry.stageAlive.expired()) entry.bound = false;
    if (!entry.bound) {
      entry.stageAlive = TndStageLifetimeOf(stage);
      entry.watched = !entry.stageAlive.expired();
      *entry.record = TRecord();
      entry.bound = bind(*entry.record);
    }
    m_current = entry.record.get();
    return *entry.record;
  }
  // The current record; null before the first Bind.
  TRecord* Current() const { return m_current; }
  // No record is current until the next Bind.
  void ForgetCurrent() { m_current = nullptr; }
  // Whether `stage` has a record.
  bool Has(libvint::IStage* stage) const { return m_records.count(stage) != 0; }
  void Clear() {
    m_records.clear();
    m_current = nullptr;
  }

 private:
  struct SEntry {
    std::unique_ptr<TRecord> record;
    bool bound = false;
    std::weak_ptr<libvint::IDisplayObject> stageAlive;
    bool watched = false;
  };

  std::map<libvint::IStage*, SEntry> m_records;
  TRecord* m_current = nullptr;
};

// The object named `name` + `suffix` on the whole stage, as a display
// object; null for a null stage or none of that name.
libvint::CDisplayObject* TndFindStageChild(libvint::IStage* stage, const TTndString<char>& name, const char* suffix);
std::shared_ptr<libvint::CDisplayObject> TndFindStageChildShared(libvint::IStage* stage, const TTndString<char>& name,
                                                                 const char* suffix);
// The objects named `prefix` + `infix` + N for N = first, first + 1, ...,
// up to the first number that names no object.
std::vector<libvint::CDisplayObject*> TndCollectNumberedChildren(libvint::IStage* stage, const TTndString<char>& prefix,
                                                                 const char* infix, int32_t first);

}  // namespace tndpokerlib
