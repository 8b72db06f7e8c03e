#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "libvint/animation/animateable.h"
#include "libvint/core/ijuggler.h"

namespace tndtest {

// Counts a window juggler's walks from its adding on: every frame's advance
// reaches it, also one of 0 ms on a clock a test holds still. Two walks
// counted mean a frame that read the clock after the adding has run all the
// calls added before it. Advanced on the render thread, read on any.
class CJugglerWalks : public libvint::IAnimateable {
 public:
  // The juggler holds it weakly: the caller keeps it for as long as it counts.
  static std::shared_ptr<CJugglerWalks> AddTo(libvint::IJuggler& juggler) {
    auto walks = std::make_shared<CJugglerWalks>();
    juggler.Add(walks);
    return walks;
  }
  void AdvanceTime(int64_t) override { ++m_walks; }
  int Count() const { return m_walks.load(); }

 private:
  std::atomic<int> m_walks{0};
};

}  // namespace tndtest
