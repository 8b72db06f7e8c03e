#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/object.h"
#include "foundation/variant.h"

namespace tndpokerlib {

inline std::string ReadNetTestFile(const std::string& name) {
  std::ifstream in(std::string(TND_TEST_DATA_DIR) + "/net/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A JSON file of tests/data/net as a map variant.
inline CTndVariant ReadNetTestJson(const std::string& name) {
  const std::string text = ReadNetTestFile(name);
  CTndObject record(text.c_str());
  return CTndVariant(record.GetEntries());
}

}  // namespace tndpokerlib
