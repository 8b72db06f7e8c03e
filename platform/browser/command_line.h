#pragma once

#include <string>
#include <vector>

namespace platform::browser {

// A process's command line as switches ("--name" or "--name=value") and the
// rest. The browser app may append switches before initialisation; they are
// passed on to every renderer.
class CCommandLine {
 public:
  CCommandLine() = default;
  CCommandLine(int argc, char** argv);

  void AppendSwitch(const std::string& name) { m_switches.push_back(name); }
  bool HasSwitch(const std::string& name) const;
  // The value after "=", or "" when the switch is absent or has none.
  std::string GetSwitchValue(const std::string& name) const;
  // Each switch as "name" or "name=value", in order, without the dashes.
  const std::vector<std::string>& GetSwitches() const { return m_switches; }

 private:
  std::vector<std::string> m_switches;
};

}  // namespace platform::browser
