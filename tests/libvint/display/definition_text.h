#pragma once

#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"

namespace display_test {

// The record a definition text parses to; an empty variant when it does not.
inline CTndVariant Definition(const std::string& text) {
  CTndVariant record;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(record);
  return record;
}

}  // namespace display_test
