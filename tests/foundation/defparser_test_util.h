#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"

// Helpers for the definition parser's tests: parse a memory text and describe
// the resulting tree in a compact text that keeps integer and double apart.
namespace defparser_test {

using tnddefparser::CTndDefinitionParser2;
using tnddefparser::CTndDefParserException;

// How a test text enters the parser.
enum class EEntry { Variant, Root };

inline std::string Describe(const CTndVariant& value);

inline std::string DescribeDouble(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".en") == std::string::npos) {
    text += ".0";
  }
  return text;
}

inline std::string DescribeContainer(const CTndVariant& value) {
  std::string text;
  if (value.GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& element : value.GetVector()) {
      text += (text.empty() ? "" : ", ") + Describe(*element);
    }
    return "[" + text + "]";
  }
  for (const auto& [key, element] : value.GetMap()) {
    text += (text.empty() ? "" : ", ") + key + ": " + Describe(*element);
  }
  return "{" + text + "}";
}

// null, 12 (signed 64-bit), 1.5 or 1000.0 (double), true, "text", [a, b], {k: v}.
inline std::string Describe(const CTndVariant& value) {
  switch (value.GetType()) {
    case CTndVariant::TYPE_EMPTY:
      return "null";
    case CTndVariant::TYPE_INT64:
      return std::to_string(value.ToInt64());
    case CTndVariant::TYPE_DOUBLE:
      return DescribeDouble(value.ToDouble());
    case CTndVariant::TYPE_BOOL:
      return value.ToBool() ? "true" : "false";
    case CTndVariant::TYPE_STRING:
      return "\"" + value.GetStringRef() + "\"";
    case CTndVariant::TYPE_VECTOR:
    case CTndVariant::TYPE_MAP:
      return DescribeContainer(value);
    default:
      return "type" + std::to_string(value.GetType()) + ":" + value.ToString();
  }
}

inline CTndVariant Parse(const std::string& text, EEntry entry = EEntry::Variant,
                         const CTndDefinitionParser2::TNameSet& defines = {}) {
  CTndDefinitionParser2 parser(text.data(), static_cast<int>(text.size()), defines);
  CTndVariant result;
  if (entry == EEntry::Variant) {
    parser.ParseVariant(result);
  } else {
    parser.ParseContent(result, 0);
  }
  return result;
}

// The parsed tree as Describe gives it, or "error: <message>".
inline std::string ParseText(const std::string& text, EEntry entry = EEntry::Variant,
                             const CTndDefinitionParser2::TNameSet& defines = {}) {
  try {
    return Describe(Parse(text, entry, defines));
  } catch (const CTndDefParserException& error) {
    return std::string("error: ") + error.what();
  }
}

struct SFailure {
  std::string message;
  int32_t line = -1;
  int32_t fileIndex = -1;
};

// The error the parse of `text` raises; an empty message when it parses.
inline SFailure ParseFailure(const std::string& text, EEntry entry = EEntry::Variant,
                             const CTndDefinitionParser2::TNameSet& defines = {}) {
  try {
    Parse(text, entry, defines);
  } catch (const CTndDefParserException& error) {
    return {error.what(), error.GetLine(), error.GetFileIndex()};
  }
  return {};
}

// A definition text and its tree as ParseText gives it.
struct SCase {
  std::string text;
  std::string expected;
};

// Expects each case's text to parse from the entry to its expected tree.
inline void ExpectAll(const std::vector<SCase>& cases, EEntry entry = EEntry::Variant) {
  for (const SCase& c : cases) {
    EXPECT_EQ(ParseText(c.text, entry), c.expected) << "text: " << c.text;
  }
}

}  // namespace defparser_test
