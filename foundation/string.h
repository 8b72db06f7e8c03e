#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTndVariant;

// The text type of the whole system: a standard string with a virtual destructor
// and the text operations every subsystem calls. TTndString<char> holds UTF-8
// (bytes, never validated); TTndString<wchar_t> holds UTF-16, one unit per wchar_t.
//   TTndString<char> line = TTndString<char>::Format("%s=%d", key, value);
template <class C, class Traits = std::char_traits<C>, class Allocator = std::allocator<C>>
class TTndString : public std::basic_string<C, Traits, Allocator> {
 public:
  using Base = std::basic_string<C, Traits, Allocator>;
  using Base::Base;

  TTndString() = default;
  TTndString(const TTndString&) = default;
  TTndString(TTndString&&) noexcept = default;
  // A null pointer gives the empty string.
  TTndString(const C* text) : Base(text ? Base(text) : Base()) {}
  TTndString(const Base& text) : Base(text) {}
  TTndString(Base&& text) noexcept : Base(std::move(text)) {}
  // At most `length` units from `position`; throws std::out_of_range
  // "invalid string position" when `position` is past the end.
  TTndString(const TTndString& source, size_t position, size_t length);
  virtual ~TTndString() = default;

  TTndString& operator=(const TTndString&) = default;
  TTndString& operator=(TTndString&&) noexcept = default;
  using Base::operator=;

  // A null pointer empties the string.
  TTndString& Assign(const C* text);
  TTndString& Assign(const TTndString& text);

  // printf-style through a 4096-byte stack buffer: output past 4095 bytes is cut.
  // A null format throws std::invalid_argument "invalid string argument".
  static TTndString<char> Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
  TTndString& FormatV(const char* format, va_list args);
  TTndString& FormatInPlace(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The wide forms hold at most 4095 UTF-16 units. "%s" and "%c" take wide
  // text, "%hs", "%S", "%hc" and "%C" narrow UTF-8; a conversion the formatter
  // does not know gives the empty string. FormatWideV exists on the wide form only.
  static TTndString<wchar_t> FormatWide(const wchar_t* format, ...);
  TTndString& FormatWideV(const wchar_t* format, va_list args);

  // The separator is a set of bytes; appends to `parts` and returns how many were appended.
  uint32_t Split(std::vector<TTndString>& parts, const TTndString& separator) const;
  // Removes the trailing characters that belong to the set; a text made only
  // of them becomes empty.
  TTndString& TrimRight(const TTndString& set);
  // ASCII letters only; no locale.
  TTndString& MakeLower();
  TTndString& MakeUpper();
  // Every space becomes a no-break space (U+00A0, UTF-8), so that a line
  // breaks only where the text keeps an ordinary one.
  TTndString& MakeSpacesNonBreaking();

  // Replaces "{name}" by its value; unknown names stay as written, an unclosed "{" is dropped.
  static TTndString ReplacePlaceholders(const TTndString& pattern, const std::map<TTndString, TTndString>& values);
  // Replaces "{0}", "{1}"... by the `const char*` arguments. Only the
  // arguments given are read: an index without one (or with a null one)
  // gives the empty text.
  template <class... TArgs>
  static TTndString FormatIndexedArgs(const char* pattern, TArgs... args) {
    return FormatIndexedTexts(pattern, std::vector<const char*>{static_cast<const char*>(args)...});
  }
  static TTndString FormatIndexedTexts(const char* pattern, const std::vector<const char*>& texts);
  // The name other parts of the client use; forwards to FormatIndexedArgs.
  template <class... TArgs>
  static TTndString FormatPositional(const char* pattern, TArgs... args) {
    return FormatIndexedArgs(pattern, args...);
  }
  // As FormatIndexedArgs, taking the text of each string element of a vector
  // variant's elements; missing and non-string elements give the empty text.
  static TTndString FormatIndexed(const char* pattern, const std::vector<std::shared_ptr<CTndVariant>>& elements);
};

using TndPlaceholderMap = std::map<TTndString<char>, TTndString<char>>;

// The process-wide constant empty string; accessors return references to it.
const TTndString<char>& TndEmptyString();

// One more than the highest "{n}" index in the pattern, or 0 (null allowed).
uint64_t TndCountPlaceholders(const char* pattern);
TTndString<wchar_t> TndUtf8ToWide(const TTndString<char>& text);
TTndString<char> TndWideToUtf8(const TTndString<wchar_t>& text);
// The text after the last dot, or the whole name when it has none.
TTndString<char> TndGetFileExtension(const TTndString<char>& fileName);
// 1 when b is the higher version, -1 when a is, 0 when equal; invalid ranks lowest.
int32_t TndCompareVersionStrings(const TTndString<char>& a, const TTndString<char>& b);
// True when non-empty and every part split at "." is a non-empty run of 0-9.
bool TndIsVersionString(const TTndString<char>& text);

template <class C, class Traits, class Allocator>
struct std::hash<TTndString<C, Traits, Allocator>> {
  size_t operator()(const TTndString<C, Traits, Allocator>& text) const noexcept {
    return std::hash<std::basic_string<C, Traits, Allocator>>()(text);
  }
};

// Members that exist for one character type only.
template <>
TTndString<char>& TTndString<char>::FormatV(const char* format, va_list args);
template <>
TTndString<char>& TTndString<char>::FormatInPlace(const char* format, ...) __attribute__((format(printf, 2, 3)));
template <>
TTndString<wchar_t>& TTndString<wchar_t>::FormatWideV(const wchar_t* format, va_list args);
template <>
uint32_t TTndString<char>::Split(std::vector<TTndString>& parts, const TTndString& separator) const;
template <>
TTndString<char>& TTndString<char>::TrimRight(const TTndString& set);
template <>
TTndString<char>& TTndString<char>::MakeLower();
template <>
TTndString<char>& TTndString<char>::MakeUpper();
template <>
TTndString<char>& TTndString<char>::MakeSpacesNonBreaking();
template <>
TTndString<char> TTndString<char>::ReplacePlaceholders(const TTndString& pattern,
                                                       const std::map<TTndString, TTndString>& values);
template <>
TTndString<char> TTndString<char>::FormatIndexedTexts(const char* pattern, const std::vector<const char*>& texts);
template <>
TTndString<char> TTndString<char>::FormatIndexed(const char* pattern,
                                                 const std::vector<std::shared_ptr<CTndVariant>>& elements);

extern template class TTndString<char>;
extern template class TTndString<wchar_t>;
