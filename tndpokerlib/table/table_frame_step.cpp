#include "tndpokerlib/table/table_frame_step.h"

#include <utility>

#include "libvint/animation/animateable.h"
#include "libvint/core/ijuggler.h"

namespace tndpokerlib {

namespace {

class CGatedStep : public libvint::IAnimateable {
 public:
  CGatedStep(std::shared_ptr<CTndCallbackGate::SState> gate, CTndTableFrameStep::TStep step)
      : m_gate(std::move(gate)), m_step(std::move(step)) {}
  void AdvanceTime(int64_t elapsedMs) override {
    const CTndCallbackGate::CPass pass(m_gate);
    if (pass) m_step(elapsedMs);
  }

 private:
  std::shared_ptr<CTndCallbackGate::SState> m_gate;
  CTndTableFrameStep::TStep m_step;
};

}  // namespace

CTndTableFrameStep::~CTndTableFrameStep() { m_gate.Close(); }

bool CTndTableFrameStep::Start(libvint::IJuggler* juggler, TStep step) {
  if (juggler == nullptr || !step || m_animateable) return false;
  m_gate = CTndCallbackGate();
  m_animateable = std::make_shared<CGatedStep>(m_gate.State(), std::move(step));
  juggler->Add(m_animateable);
  return true;
}

void CTndTableFrameStep::Stop(libvint::IJuggler* juggler) {
  if (!m_animateable) return;
  if (juggler != nullptr) juggler->Remove(m_animateable);
  m_animateable.reset();
  m_gate.Close();
}

}  // namespace tndpokerlib
