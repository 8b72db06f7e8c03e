#include <gtest/gtest.h>

#include "browser/tandu_cef_response_builder.h"
#include "platform/browser/list_value.h"

namespace {

using TanduRodado::CEFBrowser::CTanduCEFResponseBuilder;

std::string Escaped(const std::string& text) {
  std::ostringstream out;
  CTanduCEFResponseBuilder::EscapeJsonString(text, out);
  return out.str();
}

TEST(ResponseBuilderTest, BuildsEventLines) {
  struct SCase {
    const char* name;
    const char* payload;
    bool built;
    const char* text;
  };
  const SCase cases[] = {
      {"loginDone", nullptr, true, R"(engine._trigger("loginDone");)"},
      {"loginDone", "", true, R"(engine._trigger("loginDone","");)"},
      {"data", R"({"a":"b/c"})", true, R"(engine._trigger("data","{\"a\":\"b\/c\"}");)"},
      {"a\"b\\c", nullptr, true, R"(engine._trigger("a\"b\\c");)"},
      {"</script>", nullptr, true, R"(engine._trigger("\u003c\/script\u003e");)"},
      {"", "x", false, ""},
      {nullptr, "x", false, ""},
  };
  for (const SCase& entry : cases) {
    CTanduCEFResponseBuilder builder;
    EXPECT_EQ(builder.Build(entry.name, entry.payload), entry.built) << entry.text;
    EXPECT_EQ(builder.GetText(), entry.text);
  }
}

TEST(ResponseBuilderTest, EscapesForADoubleQuotedScriptString) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text 123", "plain text 123"},
      {"\b\t\n\f\r", R"(\b\t\n\f\r)"},
      {std::string("\x01\x1f\x7f", 3), R"(\u0001\u001f\u007f)"},
      {"\"/\\", R"(\"\/\\)"},
      {"<b>", R"(\u003cb\u003e)"},
      {"\xc3\xa9", R"(\u00e9)"},
      {"\xe2\x82\xac", R"(\u20ac)"},
      {"\xf0\x9f\x98\x80", R"(\ud83d\ude00)"},
      // Malformed UTF-8 stays inside the text: one replacement per bad byte.
      {"\x80x", R"(\ufffdx)"},
      {"\xc3", R"(\ufffd)"},
      {"\xe2\x82", R"(\ufffd\ufffd)"},
      {"\xf8\x88\x80\x80\x80", R"(\ufffd\ufffd\ufffd\ufffd\ufffd)"},
      {"\xc0\xaf", R"(\ufffd\ufffd)"},
      {"\xed\xa0\x80", R"(\ufffd\ufffd\ufffd)"},
  };
  for (const auto& [input, output] : cases) {
    EXPECT_EQ(Escaped(input), output) << output;
  }
}

TEST(ResponseBuilderTest, ReadsCallArgumentsAfterTheFirstIndex) {
  auto list = platform::browser::CListValue::Create();
  list->SetString(0, "1.0");
  list->SetInt(1, 0);
  list->SetString(2, "fn");
  list->SetInt(3, 12);
  list->SetString(4, "first");
  list->SetInt(5, 42);
  CTanduCEFResponseBuilder builder(list, 4);
  TTndString<char> text = "stale";
  builder.GetStringArgument(0, text);
  EXPECT_EQ(text, "first");
  builder.GetStringArgument(1, text);
  EXPECT_EQ(text, "") << "an integer is no string";
  builder.GetStringArgument(2, text);
  EXPECT_EQ(text, "");
  builder.GetStringArgument(-1, text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(builder.GetIntArgument(1), 42);
  EXPECT_EQ(builder.GetIntArgument(2), 0);
  EXPECT_EQ(builder.GetIntArgument(-1), 0);
}

}  // namespace
