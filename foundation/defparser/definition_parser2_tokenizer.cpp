#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/defparser/def_numbers.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/defparser/internal/def_helpers.h"

namespace tnddefparser {

namespace {

enum : uint8_t {
  kDigit = 1,
  kHexDigit = 2,
  kWordStart = 4,
  kWordByte = 8,
  kSpace = 16,
  // Bytes that end a run of plain string bytes.
  kStringStop = 32,
  // Symbols that may start a two-byte symbol.
  kPairStart = 64,
  // Bytes that start no number, word or string: a symbol's byte.
  kPlainSymbol = 128,
};

constexpr std::array<uint8_t, 256> MakeByteClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool hexLetter = (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    const bool wordStart = letter || c == '/' || c == '@' || c == '_';
    uint8_t bits = 0;
    bits |= digit ? kDigit : 0;
    bits |= digit || hexLetter ? kHexDigit : 0;
    bits |= wordStart ? kWordStart : 0;
    bits |= wordStart || digit || c == '-' || c == '[' || c == ']' ? kWordByte : 0;
    bits |= c == ' ' || (c >= '\t' && c <= '\r') ? kSpace : 0;
    bits |= c == '"' || c == '\\' || c == '\n' ? kStringStop : 0;
    bits |= c == '&' || c == '|' || c == '=' || c == '!' || c == '<' || c == '>' ? kPairStart : 0;
    bits |= !digit && !wordStart && c != '"' && c != '-' && c != '.' ? kPlainSymbol : 0;
    classes[static_cast<size_t>(c)] = bits;
  }
  return classes;
}

constexpr std::array<uint8_t, 256> kByteClasses = MakeByteClasses();

bool Is(char c, uint8_t byteClass) { return (kByteClasses[static_cast<unsigned char>(c)] & byteClass) != 0; }

// The first byte from `position` on that ends a run of plain string bytes, or
// `length`. Texts run long, so sixteen bytes are tested at a time where the
// processor allows; the bytes left over one by one.
int32_t FindStringStop(const char* data, int32_t position, int32_t length) {
  const char* cursor = data + position;
  const char* const end = data + length;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  while (end - cursor >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cursor));
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                       _mm_cmpeq_epi8(bytes, lineFeed));
    const int mask = _mm_movemask_epi8(stops);
    if (mask != 0) {
      return static_cast<int32_t>(cursor - data) + __builtin_ctz(static_cast<unsigned>(mask));
    }
    cursor += 16;
  }
#endif
  while (cursor < end && !Is(*cursor, kStringStop)) {
    ++cursor;
  }
  return static_cast<int32_t>(cursor - data);
}

bool IsLeadingPartOf(const char* text, size_t length, const char* word) {
  return length <= std::strlen(word) && std::memcmp(text, word, length) == 0;
}

// A "]" ends a word only while the word could still become a keyword, so that
// [true] and [null] parse while b] stays one word.
bool IsKeywordStart(const char* text, size_t length) {
  return IsLeadingPartOf(text, length, "true") || IsLeadingPartOf(text, length, "false") ||
         IsLeadingPartOf(text, length, "null");
}

bool IsSurrogate(unsigned long code, unsigned long first) { return code >= first && code <= first + 0x3FF; }

constexpr unsigned long kReplacementCharacter = 0xFFFD;

void AppendUtf8(TTndString<char>& text, unsigned long code) {
  if (code < 0x80) {
    text.push_back(static_cast<char>(code));
    return;
  }
  if (code < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (code >> 6)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    return;
  }
  if (code < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (code >> 12)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    return;
  }
  text.push_back(static_cast<char>(0xF0 | (code >> 18)));
  text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
  text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
  text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
}

}  // namespace

signed char CTndDefinitionParser2::ReadChar(bool consume) {
  if (IsEndOfInput()) {
    Raise("Unexpected EOF");
  }
  const char* at = m_source->data + m_source->position;
  if (consume) {
    ++m_source->position;
    if (*at == '\n') {
      ++m_source->line;
    }
  }
  return static_cast<signed char>(*at);
}

void CTndDefinitionParser2::SetToken(EDefTokenType kind, const char* text, size_t length) {
  m_token.kind = kind;
  m_token.text = std::string_view(text, length);
  m_token.symbol = 0;
  m_token.escaped = false;
}

void CTndDefinitionParser2::ScanToken() {
  // Most tokens stand outside any #if block, after nothing but whitespace.
  if (m_source != nullptr && m_source->conditionalStates.empty()) {
    SDefSource& source = *m_source;
    SkipWhitespace(source);
    if (source.position < source.length) {
      const char c = source.data[source.position];
      if (c != '#' && c != '/') {
        ScanOneToken(source);
        return;
      }
    }
  }
  ScanTokenPastDirectives();
}

bool CTndDefinitionParser2::TakePlainSymbol(char symbol) {
  // A byte that may start a two-byte symbol, a comment or a directive is left
  // to the scanner.
  if (m_lookahead || m_source == nullptr || !m_source->conditionalStates.empty() || Is(symbol, kPairStart) ||
      symbol == '/' || symbol == '#') {
    return false;
  }
  SDefSource& source = *m_source;
  SkipWhitespace(source);
  if (source.position >= source.length || source.data[source.position] != symbol) {
    return false;
  }
  SetToken(EDefTokenType::Symbol, source.data + source.position, 1);
  m_token.symbol = symbol;
  ++source.position;
  return true;
}

void CTndDefinitionParser2::ScanTokenPastDirectives() {
  for (;;) {
    if (m_source == nullptr) {
      SetToken(EDefTokenType::End, "", 0);
      return;
    }
    SDefSource& source = *m_source;
    const std::vector<int32_t>& states = source.conditionalStates;
    const bool active =
        states.empty() || std::all_of(states.begin(), states.end(), [](int32_t state) { return state == 1; });
    SkipWhitespace(source);
    if (source.position >= source.length) {
      if (!states.empty()) {
        Raise("Unterminated #if/#ifdef");
      }
      if (!m_includedSources.empty()) {
        PopSource();
        continue;
      }
      SetToken(EDefTokenType::End, "", 0);
      return;
    }
    const char c = source.data[source.position];
    if (c == '#') {
      ReadDirectiveLine(active);
      continue;
    }
    if (!active) {
      SkipInactiveText(source);
      continue;
    }
    if (c == '/' && SkipComment(source)) {
      continue;
    }
    ScanOneToken(source);
    return;
  }
}

void CTndDefinitionParser2::SkipWhitespace(SDefSource& source) {
  const char* data = source.data;
  const int32_t length = source.length;
  int32_t position = source.position;
  int32_t line = source.line;
  while (position < length && Is(data[position], kSpace)) {
    line += data[position] == '\n' ? 1 : 0;
    ++position;
  }
  source.position = position;
  source.line = line;
}

void CTndDefinitionParser2::SkipInactiveText(SDefSource& source) {
  const char* data = source.data;
  int32_t position = source.position;
  while (position < source.length && data[position] != '#') {
    source.line += data[position] == '\n' ? 1 : 0;
    ++position;
  }
  source.position = position;
}

bool CTndDefinitionParser2::SkipComment(SDefSource& source) {
  const char* data = source.data;
  const int32_t start = source.position;
  if (start + 1 >= source.length) {
    return false;
  }
  if (data[start + 1] == '/') {
    const void* lineFeed = std::memchr(data + start, '\n', static_cast<size_t>(source.length - start));
    source.position =
        lineFeed != nullptr ? static_cast<int32_t>(static_cast<const char*>(lineFeed) - data) : source.length;
    return true;
  }
  if (data[start + 1] != '*') {
    return false;
  }
  int32_t position = start + 2;
  while (position + 1 < source.length && !(data[position] == '*' && data[position + 1] == '/')) {
    source.line += data[position] == '\n' ? 1 : 0;
    ++position;
  }
  if (position + 1 >= source.length) {
    source.line += position < source.length && data[position] == '\n' ? 1 : 0;
    source.position = source.length;
    Raise("C-style comment is not terminated");
  }
  source.position = position + 2;
  return true;
}

void CTndDefinitionParser2::ScanOneToken(SDefSource& source) {
  const char* data = source.data;
  const int32_t position = source.position;
  const char c = data[position];
  // Strings and symbols first: they are most of the tokens of JSON.
  if (c == '"') {
    ScanString(source);
    return;
  }
  if (Is(c, kPlainSymbol)) {
    ScanSymbol(source);
    return;
  }
  const bool signedNumber =
      c == '-' && position + 1 < source.length && (Is(data[position + 1], kDigit) || data[position + 1] == '.');
  if (signedNumber || c == '.' || Is(c, kDigit)) {
    ScanNumber(source);
  } else if (Is(c, kWordStart)) {
    ScanWord(source);
  } else {
    ScanSymbol(source);
  }
}

void CTndDefinitionParser2::ScanNumber(SDefSource& source) {
  const char* data = source.data;
  const int32_t length = source.length;
  const int32_t start = source.position;
  int32_t position = start;
  if (data[position] == '-') {
    ++position;
  }
  const auto skipDigits = [&](uint8_t byteClass) {
    while (position < length && Is(data[position], byteClass)) {
      ++position;
    }
  };
  // Base 16 only right after a leading "0", so -0x10 is -0 followed by a word.
  if (position == start && data[position] == '0' && position + 1 < length && data[position + 1] == 'x') {
    position += 2;
    skipDigits(kHexDigit);
  } else {
    ++position;
    skipDigits(kDigit);
  }
  bool real = false;
  if (position < length && data[position] == '.') {
    real = true;
    ++position;
    skipDigits(kDigit);
  }
  if (position < length && (data[position] == 'e' || data[position] == 'E')) {
    real = true;
    ++position;
    if (position < length && (data[position] == '-' || data[position] == '+')) {
      ++position;
    }
    skipDigits(kDigit);
  }
  source.position = position;
  const size_t size = static_cast<size_t>(position - start);
  if (size == 1 && data[start] == '.') {
    SetToken(EDefTokenType::Symbol, data + start, size);
    m_token.symbol = '.';
    return;
  }
  SetToken(real ? EDefTokenType::Real : EDefTokenType::Integer, data + start, size);
}

void CTndDefinitionParser2::ScanWord(SDefSource& source) {
  const char* data = source.data;
  const int32_t start = source.position;
  int32_t position = start + 1;
  while (position < source.length && Is(data[position], kWordByte)) {
    if (data[position] == ']' && IsKeywordStart(data + start, static_cast<size_t>(position - start))) {
      break;
    }
    ++position;
  }
  source.position = position;
  const char* text = data + start;
  const size_t size = static_cast<size_t>(position - start);
  EDefTokenType kind = EDefTokenType::Identifier;
  if (size == 4 && std::memcmp(text, "null", 4) == 0) {
    kind = EDefTokenType::Null;
  } else if (IsLeadingPartOf(text, size, "true") || IsLeadingPartOf(text, size, "false")) {
    kind = EDefTokenType::Bool;
  }
  SetToken(kind, text, size);
}

void CTndDefinitionParser2::ScanString(SDefSource& source) {
  const int32_t first = ++source.position;
  // Most strings hold no escape and no line feed: the token is the source's
  // own bytes up to the first stop, found here without the general loop.
  const int32_t firstStop = FindStringStop(source.data, first, source.length);
  if (firstStop < source.length && source.data[firstStop] == '"') {
    SetToken(EDefTokenType::String, source.data + first, static_cast<size_t>(firstStop - first));
    source.position = firstStop + 1;
    return;
  }
  const int32_t stop = ScanStringRun(source);
  if (source.data[stop] == '"') {
    SetToken(EDefTokenType::String, source.data + first, static_cast<size_t>(stop - first));
    ++source.position;
    return;
  }
  TTndString<char>& decoded = m_token.decoded;
  decoded.assign(source.data + first, static_cast<size_t>(stop - first));
  for (;;) {
    ReadEscape(decoded);
    const int32_t start = source.position;
    const int32_t end = ScanStringRun(source);
    decoded.append(source.data + start, static_cast<size_t>(end - start));
    if (source.data[end] == '"') {
      ++source.position;
      break;
    }
  }
  SetToken(EDefTokenType::String, decoded.data(), decoded.size());
  m_token.escaped = true;
}

int32_t CTndDefinitionParser2::ScanStringRun(SDefSource& source) {
  const char* data = source.data;
  const int32_t length = source.length;
  int32_t position = source.position;
  int32_t lines = 0;
  for (;;) {
    position = FindStringStop(data, position, length);
    if (position >= length || data[position] != '\n') {
      break;
    }
    ++lines;
    ++position;
  }
  source.position = position;
  source.line += lines;
  if (position >= length) {
    Raise("Unterminated string");
  }
  return position;
}

void CTndDefinitionParser2::ReadEscape(TTndString<char>& text) {
  ReadChar(true);
  const char escaped = static_cast<char>(ReadChar(true));
  switch (escaped) {
    case 'n':
      text.push_back('\n');
      return;
    case 'r':
      text.push_back('\r');
      return;
    case 't':
      text.push_back('\t');
      return;
    case 'b':
      text.push_back('\b');
      return;
    case 'f':
      text.push_back('\f');
      return;
    case 'u':
      ReadUnicodeEscape(text);
      return;
    case '0':
      break;
    default:
      text.push_back(escaped);
      return;
  }
  if (ReadChar(false) != 'x') {
    text.push_back('\0');
    return;
  }
  ReadChar(true);
  char digits[2];
  digits[0] = static_cast<char>(ReadChar(true));
  digits[1] = static_cast<char>(ReadChar(true));
  const long value = TndDefReadHexLong(digits, 2);
  if (value > 255) {
    Raise("Illegal hexadecimal value in string");
  }
  text.push_back(static_cast<char>(value));
}

unsigned long CTndDefinitionParser2::ReadHexDigits(int count) {
  char digits[8];
  for (int i = 0; i < count; ++i) {
    digits[i] = static_cast<char>(ReadChar(true));
  }
  return TndDefReadHexULong(digits, count);
}

// A high surrogate directly followed by an escaped low one makes one code
// point; any surrogate left alone becomes U+FFFD, so the text stays UTF-8.
void CTndDefinitionParser2::ReadUnicodeEscape(TTndString<char>& text) {
  const unsigned long code = ReadHexDigits(4);
  if (IsSurrogate(code, 0xD800)) {
    const char* next = m_source->data + m_source->position;
    const bool escapeFollows = m_source->length - m_source->position >= 6 && next[0] == '\\' && next[1] == 'u';
    const unsigned long low = escapeFollows ? TndDefReadHexULong(next + 2, 4) : 0;
    if (IsSurrogate(low, 0xDC00)) {
      m_source->position += 6;
      AppendUtf8(text, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
      return;
    }
    AppendUtf8(text, kReplacementCharacter);
    return;
  }
  if (IsSurrogate(code, 0xDC00) || code > 0xFFFF) {
    AppendUtf8(text, kReplacementCharacter);
    return;
  }
  AppendUtf8(text, code);
}

void CTndDefinitionParser2::ScanSymbol(SDefSource& source) {
  const char* data = source.data;
  const int32_t position = source.position;
  const char c = data[position];
  size_t size = 1;
  if (Is(c, kPairStart) && position + 1 < source.length) {
    const char next = data[position + 1];
    const bool doubled = (c == '&' || c == '|' || c == '=') && next == c;
    const bool comparison = (c == '!' || c == '<' || c == '>') && next == '=';
    size = doubled || comparison ? 2 : 1;
  }
  source.position += static_cast<int32_t>(size);
  SetToken(EDefTokenType::Symbol, data + position, size);
  m_token.symbol = size == 1 ? c : 0;
}

}  // namespace tnddefparser
