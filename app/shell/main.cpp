#include <cstdio>

#include "foundation/string.h"

int main() {
  const TTndString<char> line = TTndString<char>::Format("[main] %s %s (%s) started", "Morvik Poker", "3.59.2", "11042");
  std::puts(line.c_str());
  return 0;
}
