#pragma once

#include <cstdint>
#include <map>

#include "foundation/string.h"

// The named text parameters of an HTTP request, collected before it is sent;
// the HTTP client renders them, in name order, as the query of the URL.
//   CTndParameterSet parameters;
//   parameters.Add("channel", 7);
class CTndParameterSet {
 public:
  using Map = std::map<TTndString<char>, TTndString<char>>;

  CTndParameterSet() = default;
  virtual ~CTndParameterSet() = default;

  // False for an empty name, and when the name is present already (its first
  // value stays).
  bool Add(const TTndString<char>& name, const TTndString<char>& value);
  // Adds the value as decimal text. False only for an empty name: a name that
  // is present already keeps its first value and still gives true.
  bool Add(const TTndString<char>& name, int32_t value);

  // Ordered by name, byte by byte.
  const Map& GetParameters() const { return m_parameters; }

 private:
  Map m_parameters;
};
