#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/app/gallery/layout_check.h"

namespace libvint {
class IStage;
}  // namespace libvint

// The check that a screen shows the figures the operator double holds for
// the player (his balance, his stack at a table, his bonus points, a
// tournament's buy-in and prize pool): each text, found on its stage by its
// path (a shown object's name, then "#i" for an unnamed child or a child's
// name, as the layout check names paths), reads as the double's figure
// formatted by the client's own formatter. A text that differs, or that
// does not show, is a finding of rule "figure" naming both figures. Made by
// the gallery's run for each screen that lists figures; used on the main
// thread with no stage locked: it locks each stage while it reads it.
//   CFigureCheck check("lobby@1280x800");
//   check.Expect(main, "lobbyBalanceWidgetBalanceText", "€1000");
//   if (!check.Agrees()) for (const SLayoutFinding& finding : check.Findings()) ...
class CFigureCheck {
 public:
  explicit CFigureCheck(std::string screen) : m_screen(std::move(screen)) {}

  void Expect(libvint::IStage* stage, const std::string& path, const std::string& figure);
  // Reads every text again; true when each shows its figure.
  bool Agrees();
  // The texts that differed at the last read.
  const std::vector<SLayoutFinding>& Findings() const { return m_findings; }

  // The text of the shown text field at the path; none while it does not show.
  static std::optional<std::string> ShownText(libvint::IStage* stage, const std::string& path);

 private:
  struct SExpected {
    libvint::IStage* stage = nullptr;
    std::string path;
    std::string figure;
  };

  std::string m_screen;
  std::vector<SExpected> m_expected;
  std::vector<SLayoutFinding> m_findings;
};
