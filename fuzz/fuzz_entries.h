#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// One fuzz entry's input function, as libFuzzer calls it.
using TFuzzEntry = int (*)(const uint8_t* data, size_t size);

// The entries of the test build's regression program by name; the build
// writes the table.
const std::map<std::string, TFuzzEntry>& FuzzEntries();
