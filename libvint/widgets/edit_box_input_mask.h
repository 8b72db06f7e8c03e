#pragma once

#include <cstddef>
#include <memory>

#include "foundation/string.h"

namespace libvint {

// The input mask of an edit box: a regular expression (ECMAScript grammar)
// that a whole UTF-8 text must match, byte by byte. Masks are matched by
// an automaton walk whose depth does not grow with the text, so a pasted
// megabyte cannot exhaust the stack; a mask with back-references needs the
// backtracking matcher, which then only takes texts up to
// kBacktrackingTextLimit bytes. Masks longer than kMaxMaskLength bytes are
// refused, as the compiler's recursion follows the mask's length.
//   CEditBoxInputMask mask; mask.Set("[0-9]*"); mask.Matches("12");  // true
class CEditBoxInputMask {
 public:
  static constexpr size_t kMaxMaskLength = 1024;
  static constexpr size_t kBacktrackingTextLimit = 256;

  CEditBoxInputMask();
  ~CEditBoxInputMask();
  CEditBoxInputMask(const CEditBoxInputMask&) = delete;
  CEditBoxInputMask& operator=(const CEditBoxInputMask&) = delete;

  // True and nothing changed when the text is the mask in force already
  // (the empty text while none is). An empty text removes the mask. A text
  // that does not compile leaves no mask in force, keeps the last source
  // text and returns false.
  bool Set(const TTndString<char>& text);
  // Every text passes while no mask is in force.
  bool Matches(const TTndString<char>& utf8) const;
  bool IsInForce() const { return m_inForce; }
  // The source text of the last mask taken.
  const TTndString<char>& GetText() const { return m_text; }

 private:
  // The compiled expression and the matcher it needs.
  struct SExpression;

  TTndString<char> m_text;
  std::unique_ptr<SExpression> m_expression;
  bool m_inForce = false;
};

}  // namespace libvint
