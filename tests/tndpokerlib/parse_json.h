#pragma once

#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"

namespace tndpokerlib::testing {

// A JSON text read the way server messages and definitions are read.
inline CTndVariant ParseJson(const std::string& text) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

}  // namespace tndpokerlib::testing
