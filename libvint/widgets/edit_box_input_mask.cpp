// g++ 12 reports a false "may be used uninitialized" inside <regex>'s own
// std::function moves at -O1 and above; the pragma must precede <regex>.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "libvint/widgets/edit_box_input_mask.h"

#include <exception>
#include <regex>
#include <utility>

namespace libvint {

namespace {

bool TryAssign(const TTndString<char>& text, std::regex::flag_type flags, std::regex& out) {
  try {
    out.assign(text, flags);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

struct CEditBoxInputMask::SExpression {
  std::regex regex;
  bool backtracking = false;

  bool Compile(const TTndString<char>& text) {
    if (text.size() > kMaxMaskLength) return false;
    // The polynomial mode walks the automaton breadth first; it refuses
    // back-references, which only the backtracking mode can match.
    backtracking = false;
    if (TryAssign(text, std::regex::ECMAScript | std::regex_constants::__polynomial, regex)) return true;
    backtracking = true;
    return TryAssign(text, std::regex::ECMAScript, regex);
  }
};

CEditBoxInputMask::CEditBoxInputMask() = default;

CEditBoxInputMask::~CEditBoxInputMask() = default;

bool CEditBoxInputMask::Set(const TTndString<char>& text) {
  if (text == m_text && m_inForce != text.empty()) return true;
  auto expression = std::make_unique<SExpression>();
  if (!expression->Compile(text)) {
    m_inForce = false;
    return false;
  }
  m_expression = std::move(expression);
  m_text = text;
  m_inForce = !text.empty();
  return true;
}

bool CEditBoxInputMask::Matches(const TTndString<char>& utf8) const {
  if (!m_inForce || !m_expression) return true;
  if (m_expression->backtracking && utf8.size() > kBacktrackingTextLimit) return false;
  try {
    return std::regex_match(utf8, m_expression->regex);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace libvint
