#pragma once

#include <chrono>

namespace e2etest {

// The guard of a walk's step against a hang: the wall-clock time since the
// step began, which a loaded machine leaves as it is where it stretches and
// squeezes the client's frames. A step waits for its event and asks the
// guard only whether it has waited longer than any load explains. Owned by
// the test; main thread.
//   CStepDeadline deadline;
//   if (!shown) return deadline.Passed();  // true ends the run: the event never came
//   deadline.Restart();                    // the next step's wait begins
class CStepDeadline {
 public:
  static constexpr std::chrono::seconds kHang{120};

  explicit CStepDeadline(std::chrono::seconds limit = kHang)
      : m_limit(limit), m_start(std::chrono::steady_clock::now()) {}
  void Restart() { m_start = std::chrono::steady_clock::now(); }
  bool Passed() const { return std::chrono::steady_clock::now() - m_start > m_limit; }

 private:
  std::chrono::seconds m_limit;
  std::chrono::steady_clock::time_point m_start;
};

}  // namespace e2etest
