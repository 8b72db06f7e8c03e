// A page call as the web process sends it: the arguments of a user message,
// a serialised GVariant "av" read as untrusted, whose list holds the call. No crash or leak; every
// argument the bridge reads back into the page, and every name, is written as
// a JavaScript string that nothing can end or break out of: printable ASCII
// without "<" or ">", and only the escapes the builder promises.

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "browser/tandu_cef_response_builder.h"
#include "platform/browser/list_value.h"
#include "platform/browser/web_message_codec.h"

namespace {

using TanduRodado::CEFBrowser::CTanduCEFResponseBuilder;

// The page's calls carry frame id, request id and function before their arguments.
constexpr int32_t kFirstCallArgument = 4;

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void CheckEscaped(const std::string& escaped) {
  for (size_t index = 0; index < escaped.size(); ++index) {
    const char c = escaped[index];
    if (c < 0x20 || c > 0x7e || c == '<' || c == '>' || c == '"') std::abort();
    if (c != '\\') continue;
    if (++index == escaped.size()) std::abort();
    const char escape = escaped[index];
    if (escape == 'u') {
      if (index + 4 >= escaped.size()) std::abort();
      for (size_t digit = 1; digit <= 4; ++digit) {
        if (!IsHex(escaped[index + digit])) std::abort();
      }
      index += 4;
    } else if (std::strchr("btnfr\"/\\", escape) == nullptr || escape == '\0') {
      std::abort();
    }
  }
}

std::string Escaped(const std::string& text) {
  std::ostringstream out;
  CTanduCEFResponseBuilder::EscapeJsonString(text, out);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GBytes* bytes = g_bytes_new(data, size);
  GVariant* parameters = g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE("av"), bytes, FALSE));
  g_bytes_unref(bytes);
  const auto arguments = platform::browser::CWebMessageCodec::Decode(parameters);
  g_variant_unref(parameters);
  if (!arguments) std::abort();
  const std::string frameId = arguments->GetSize() > 0 ? arguments->GetString(0) : std::string();
  CheckEscaped(Escaped(frameId));
  CTanduCEFResponseBuilder builder(arguments, kFirstCallArgument);
  const int32_t count = static_cast<int32_t>(arguments->GetSize());
  for (int32_t index = -1; index <= count; ++index) {
    TTndString<char> text = "stale";
    builder.GetStringArgument(index, text);
    if (index < 0 || index >= count - kFirstCallArgument) {
      if (!text.empty() || builder.GetIntArgument(index) != 0) std::abort();
    }
    CheckEscaped(Escaped(text));
    builder.AppendStringResult(text);
  }
  CTanduCEFResponseBuilder event;
  const std::string name = arguments->GetSize() > 2 ? arguments->GetString(2) : std::string();
  // The name goes in as C text, so it ends at its first zero byte.
  if (event.Build(name.c_str(), frameId.c_str()) != (name.c_str()[0] != '\0')) std::abort();
  return 0;
}
