#include "app/common/language_code.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

size_t LettersFrom(const TTndString<char>& text, size_t start) {
  size_t end = start;
  while (end < text.size() && IsLetter(text[end])) ++end;
  return end - start;
}

}  // namespace

bool TndIsLanguageCode(const TTndString<char>& code) {
  const size_t language = LettersFrom(code, 0);
  if (language < 2 || language > 3) return false;
  if (language == code.size()) return true;
  if (code[language] != '_' && code[language] != '-') return false;
  const size_t region = LettersFrom(code, language + 1);
  return region >= 2 && region <= 4 && language + 1 + region == code.size();
}
