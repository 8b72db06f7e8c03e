#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The client's wall clock started at noon UTC of a fixed day and running on
// at the system's pace, and the argument that starts the operator double's
// clock at the same instant: whatever the double dates against its now
// (today's missions and specials, promotion windows, its server time) falls
// on the same day however late in the UTC day the test runs. Owned by the
// test, made before the double; it gives the wall clock back to the system
// when it goes. Main thread.
//   CFixedDay day;
//   CX11ClientRun run(day.DoubleArguments({"--promotions"}));
class CFixedDay {
 public:
  // 2026-06-17 12:00:00 UTC, a Wednesday.
  static constexpr int64_t kStartUnixSeconds = 1781697600;

  // Another start shows what a run across midnight meets.
  explicit CFixedDay(int64_t startUnixSeconds = kStartUnixSeconds);
  ~CFixedDay();
  CFixedDay(const CFixedDay&) = delete;
  CFixedDay& operator=(const CFixedDay&) = delete;

  // The fixed clock's seconds since 1970 UTC now.
  int64_t NowUnixSeconds() const;
  // The double's arguments with "--now" and the fixed clock's now added.
  std::vector<std::string> DoubleArguments(std::vector<std::string> arguments) const;

 private:
  int64_t m_offsetSeconds;
};
