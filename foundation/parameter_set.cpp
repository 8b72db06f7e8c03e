#include "foundation/parameter_set.h"

#include <charconv>

bool CTndParameterSet::Add(const TTndString<char>& name, const TTndString<char>& value) {
  if (name.empty()) {
    return false;
  }
  return m_parameters.emplace(name, value).second;
}

bool CTndParameterSet::Add(const TTndString<char>& name, int32_t value) {
  if (name.empty()) {
    return false;
  }
  // to_chars writes plain decimal whatever the global locale says.
  char text[16];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  Add(name, TTndString<char>(text, size_t(end - text)));
  return true;
}
