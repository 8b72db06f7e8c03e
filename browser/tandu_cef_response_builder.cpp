#include "browser/tandu_cef_response_builder.h"

#include "platform/browser/list_value.h"

namespace TanduRodado::CEFBrowser {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

void WriteUnit(std::ostringstream& builder, uint32_t unit) {
  static const char kHex[] = "0123456789abcdef";
  builder << "\\u" << kHex[(unit >> 12) & 0xF] << kHex[(unit >> 8) & 0xF] << kHex[(unit >> 4) & 0xF]
          << kHex[unit & 0xF];
}

void WriteCodePoint(std::ostringstream& builder, uint32_t codePoint) {
  if (codePoint < 0x10000) {
    WriteUnit(builder, codePoint);
    return;
  }
  const uint32_t offset = codePoint - 0x10000;
  WriteUnit(builder, 0xD800 + (offset >> 10));
  WriteUnit(builder, 0xDC00 + (offset & 0x3FF));
}

// Decodes the sequence at `index`; 0 bytes consumed when it is malformed
// (a stray continuation byte, a bad lead byte, a cut or overlong sequence,
// a surrogate or a value above U+10FFFF).
size_t DecodeSequence(const TTndString<char>& text, size_t index, uint32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[index]);
  size_t length = 0;
  uint32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (index + length > text.size()) {
    return 0;
  }
  for (size_t next = 1; next < length; ++next) {
    const auto byte = static_cast<unsigned char>(text[index + next]);
    if ((byte & 0xC0) != 0x80) {
      return 0;
    }
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return 0;
  }
  return length;
}

}  // namespace

CTanduCEFResponseBuilder::CTanduCEFResponseBuilder(std::shared_ptr<platform::browser::CListValue> arguments,
                                                   int32_t firstArgumentIndex)
    : m_arguments(std::move(arguments)), m_firstArgumentIndex(firstArgumentIndex) {}

bool CTanduCEFResponseBuilder::Build(const char* name, const char* payload) {
  if (name == nullptr || name[0] == '\0') {
    return false;
  }
  m_text << "engine._trigger(\"";
  EscapeJsonString(name, m_text);
  m_text << '"';
  if (payload != nullptr) {
    m_text << ",\"";
    EscapeJsonString(payload, m_text);
    m_text << '"';
  }
  m_text << ");";
  return true;
}

void CTanduCEFResponseBuilder::EscapeJsonString(const TTndString<char>& text, std::ostringstream& builder) {
  for (size_t index = 0; index < text.size();) {
    const char byte = text[index];
    switch (byte) {
      case '\b':
        builder << "\\b";
        ++index;
        continue;
      case '\t':
        builder << "\\t";
        ++index;
        continue;
      case '\n':
        builder << "\\n";
        ++index;
        continue;
      case '\f':
        builder << "\\f";
        ++index;
        continue;
      case '\r':
        builder << "\\r";
        ++index;
        continue;
      case '"':
        builder << "\\\"";
        ++index;
        continue;
      case '/':
        builder << "\\/";
        ++index;
        continue;
      case '\\':
        builder << "\\\\";
        ++index;
        continue;
      default:
        break;
    }
    if (byte >= 0x20 && byte <= 0x7E && byte != '<' && byte != '>') {
      builder << byte;
      ++index;
      continue;
    }
    uint32_t codePoint = 0;
    const size_t length = DecodeSequence(text, index, codePoint);
    WriteCodePoint(builder, length == 0 ? kReplacement : codePoint);
    index += length == 0 ? 1 : length;
  }
}

void CTanduCEFResponseBuilder::GetStringArgument(int32_t index, TTndString<char>& value) const {
  value.clear();
  if (!m_arguments || index < 0 || index >= static_cast<int32_t>(m_arguments->GetSize()) - m_firstArgumentIndex) {
    return;
  }
  value = m_arguments->GetString(static_cast<size_t>(m_firstArgumentIndex + index));
}

int32_t CTanduCEFResponseBuilder::GetIntArgument(int32_t index) const {
  if (!m_arguments || index < 0 || static_cast<int32_t>(m_arguments->GetSize()) - m_firstArgumentIndex < index + 1) {
    return 0;
  }
  return m_arguments->GetInt(static_cast<size_t>(m_firstArgumentIndex + index));
}

void CTanduCEFResponseBuilder::AppendStringResult(const TTndString<char>& result) {
  m_text << ",\"";
  EscapeJsonString(result, m_text);
  m_text << '"';
}

}  // namespace TanduRodado::CEFBrowser
