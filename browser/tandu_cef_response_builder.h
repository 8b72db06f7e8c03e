#pragma once

#include <cstdint>
#include <memory>
#include <sstream>

#include "foundation/string.h"

namespace platform::browser {
class CListValue;
}

namespace TanduRodado::CEFBrowser {

// Builds one line of JavaScript for the page's engine._trigger entry: the
// answer to a page call ("_Result" with the request id and the handler's
// part) or a native event with an optional payload. Every text goes into a
// double-quoted string through EscapeJsonString, so no name or payload can
// end the string or open a tag.
//   CTanduCEFResponseBuilder builder;
//   if (builder.Build("loginDone", "{}")) client->ExecuteJavaScript(builder.GetText().c_str());
class CTanduCEFResponseBuilder {
 public:
  CTanduCEFResponseBuilder() = default;
  // Answers a call whose arguments start at list index `firstArgumentIndex`.
  CTanduCEFResponseBuilder(std::shared_ptr<platform::browser::CListValue> arguments, int32_t firstArgumentIndex);
  virtual ~CTanduCEFResponseBuilder() = default;

  // engine._trigger("name"[,"payload"]); false and nothing built for a null
  // or empty name. A null payload leaves the second string out.
  bool Build(const char* name, const char* payload);
  // Writes the UTF-8 text escaped for a double-quoted JavaScript string:
  // named escapes for \b \t \n \f \r, backslash before " / and \, printable
  // ASCII but < and > as is, every other code point as \uXXXX UTF-16 units.
  // A byte that does not start a well-formed sequence becomes \ufffd.
  static void EscapeJsonString(const TTndString<char>& text, std::ostringstream& builder);
  // The call's string argument `index`, "" when absent or not a string.
  void GetStringArgument(int32_t index, TTndString<char>& value) const;
  // The call's integer argument `index`, 0 when absent or not an integer.
  int32_t GetIntArgument(int32_t index) const;
  // Appends a string result: a comma and the escaped, quoted text.
  void AppendStringResult(const TTndString<char>& result);

  std::ostringstream& GetStream() { return m_text; }
  TTndString<char> GetText() const { return m_text.str(); }

 private:
  std::ostringstream m_text;
  std::shared_ptr<platform::browser::CListValue> m_arguments;
  int32_t m_firstArgumentIndex = 0;
};

}  // namespace TanduRodado::CEFBrowser
