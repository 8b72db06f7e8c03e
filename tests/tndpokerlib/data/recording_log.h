#pragma once

#include <string>
#include <vector>

#include "foundation/external_log.h"

namespace tndpokerlib::testing {

// A log sink that keeps every line written to it, for a test to read back.
// The test owns it and hands it to what it checks; lines are written and read
// on the test's thread.
class CRecordingLog : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override { lines.emplace_back(line == nullptr ? "" : line); }
  std::vector<std::string> lines;
};

}  // namespace tndpokerlib::testing
