#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Runs a program (`arguments`, the program's path first) with exactly the
// environment given and waits for it: its exit code, -1 when it did not run
// or did not exit by itself.
int32_t RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);

// Starts the built client with `link` as its argument, as a second start by
// the desktop would, with the single-instance gate under `runtimeFolder` and
// the headless window system, and waits for it: its exit code (255 when it
// handed its command line over and ended with -1), -1 when it did not run.
int32_t StartSecondInstance(const std::string& runtimeFolder, const std::string& link);
