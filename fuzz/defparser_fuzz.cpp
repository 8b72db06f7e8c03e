// Definition text from memory through Parse, ParseVariant and root content,
// with and without defined names. Properties: only CTndDefParserException
// leaves the parser, and every tree it returns keeps within the nesting cap
// and the element budget, so callers that walk it stay bounded too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/variant.h"

namespace {

using tnddefparser::CTndDefinitionParser2;
using tnddefparser::CTndDefParserException;

// Walks every element as a caller would, shares included; gives up (false)
// past `budget` elements or past the nesting cap.
bool StaysBounded(const CTndVariant& value, int32_t depth, uint64_t& budget) {
  if (depth > CTndDefinitionParser2::kMaxNesting + 1 || budget == 0) {
    return false;
  }
  --budget;
  for (const TndVariantPtr& element : value.GetVector()) {
    if (!StaysBounded(*element, depth + 1, budget)) {
      return false;
    }
  }
  for (const auto& entry : value.GetMap()) {
    if (!StaysBounded(*entry.second, depth + 1, budget)) {
      return false;
    }
  }
  return true;
}

void CheckBounded(const CTndVariant& value, size_t textBytes) {
  uint64_t budget =
      CTndDefinitionParser2::kMinElementBudget + (CTndDefinitionParser2::kElementBudgetPerByte + 1) * textBytes + 1;
  if (!StaysBounded(value, 0, budget)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const uint8_t selector = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  CTndDefinitionParser2::TNameSet defines;
  if ((selector & 4) != 0) {
    defines = {"A", "B_1", "BRAND_PARTNER_X"};
  }
  CTndDefinitionParser2 parser(text.data(), static_cast<int>(text.size()), defines);
  CTndVariant result;
  try {
    switch (selector % 3) {
      case 0: {
        CTndObject record;
        parser.Parse(record);
        result = CTndVariant(record.GetEntries());
        break;
      }
      case 1:
        parser.ParseVariant(result);
        break;
      default:
        parser.ParseContent(result, 0);
        break;
    }
  } catch (const CTndDefParserException& error) {
    if (error.GetFullMessage(parser.GetFileNames()).empty()) {
      std::abort();
    }
    return 0;
  }
  CheckBounded(result, text.size());
  return 0;
}
