#include "tests/support/fixed_day.h"

#include <chrono>

#include "platform/clock.h"

namespace {

int64_t SystemUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

CFixedDay::CFixedDay(int64_t startUnixSeconds) : m_offsetSeconds(startUnixSeconds - SystemUnixSeconds()) {
  const int64_t offset = m_offsetSeconds;
  platform::clock::UseWallSourceForTests([offset] { return SystemUnixSeconds() + offset; });
}

CFixedDay::~CFixedDay() { platform::clock::UseSystemWallSource(); }

int64_t CFixedDay::NowUnixSeconds() const { return SystemUnixSeconds() + m_offsetSeconds; }

std::vector<std::string> CFixedDay::DoubleArguments(std::vector<std::string> arguments) const {
  arguments.push_back("--now");
  arguments.push_back(std::to_string(NowUnixSeconds()));
  return arguments;
}
