// g++ 12 reports a false "may be used uninitialized" inside <regex>'s own
// std::function moves at -O1 and above; the pragma must precede every
// include to reach those header lines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "tests/app/gallery/allowed_findings.h"

#include <regex>
#include <vector>

namespace {

// One row: the screens (a regular expression over "screen@size"), the
// object's path (a regular expression searched in it), the rule and why
// the finding is let through.
struct SAllowedFinding {
  std::regex screen;
  std::regex path;
  const char* rule;
  const char* reason;
};

const std::vector<SAllowedFinding>& AllowedFindings() {
  static const std::vector<SAllowedFinding> findings = {
      // The lobby never makes its open slide menu the current popup, as a table does with its own.
      {std::regex("^slide-menu@"), std::regex("^Escape$"), "esc", "the lobby's slide menu does not take Esc"},
      // After the crawl's Deposit, answered by its command alone, the dropdown stays up and Esc passes it by.
      {std::regex("^balance-popup@"), std::regex("^Escape$"), "esc",
       "after the crawl's Deposit the balance dropdown may no longer take Esc"},
  };
  return findings;
}

}  // namespace

std::string AllowedReason(const SLayoutFinding& finding) {
  for (const SAllowedFinding& allowed : AllowedFindings()) {
    if (finding.rule == allowed.rule && std::regex_search(finding.screen, allowed.screen) &&
        std::regex_search(finding.path, allowed.path)) {
      return allowed.reason;
    }
  }
  return "";
}
