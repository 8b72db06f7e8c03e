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
      // The table's home and "+" strip is a child of the table's popups
      // stage declared after its question, its menu and its popups, and the
      // table's own veils lie on the stage before it: drawn over each of them.
      {std::regex(".*"), std::regex("^s[0-9]+/pokerAppAuxTabControl/pokerAppAuxTabControlItem[01]$"), "above-veil",
       "the home and \"+\" strip lies on the popups' stage after the veils"},
      // The boost nudge's close button is its teal plate alone, with no cross.
      {std::regex("^jackpot-table-boost-prize@"), std::regex("/tridora21TableProgressNudgeButtonClose$"),
       "blank-button", "the nudge's close button draws no cross"},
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
