#pragma once

#include <memory>
#include <mutex>

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// A stage that its window owns, held weakly by a module (or view) that may
// outlive it: while something else still holds a module, its window can
// remove the stage, and a stage's plain pointer then leads into a freed
// object. Get answers the stage only while it lives; Share keeps it alive
// for the caller, as a render-thread step must while it locks the stage.
// A stage that is not shared (a test's stack object) is taken as living.
// Any thread: its own lock guards the reference and is never held while
// calling out.
//   m_stage.Reset(stage);
//   if (const auto stage = m_stage.Share()) { CTndStageLock lock(stage.get()); ... }
class CTndStageReference {
 public:
  CTndStageReference() = default;
  explicit CTndStageReference(libvint::IStage* stage) { Reset(stage); }
  CTndStageReference(const CTndStageReference& other);
  CTndStageReference& operator=(const CTndStageReference& other);

  void Reset(libvint::IStage* stage = nullptr);
  // The stage while it lives, else null. The pointer stays valid only while
  // the window keeps the stage: for the module's own threads.
  libvint::IStage* Get() const;
  // A strong reference while the stage lives (also during its destruction
  // it answers null), else null.
  std::shared_ptr<libvint::IStage> Share() const;
  // The stage it was given, alive or not: to compare with, never to call.
  const libvint::IStage* Address() const;
  // True when it was given a stage that its window has destroyed since.
  bool IsGone() const;

 private:
  mutable std::mutex m_mutex;
  libvint::IStage* m_stage = nullptr;
  std::weak_ptr<libvint::IStage> m_reference;
  bool m_shared = false;
};

}  // namespace tndpokerlib
