#include "platform/browser/command_line.h"

namespace platform::browser {

CCommandLine::CCommandLine(int argc, char** argv) {
  for (int index = 1; index < argc && argv != nullptr; ++index) {
    const std::string argument = argv[index] ? argv[index] : "";
    if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
      m_switches.push_back(argument.substr(2));
    }
  }
}

bool CCommandLine::HasSwitch(const std::string& name) const {
  for (const std::string& entry : m_switches) {
    if (entry == name || entry.compare(0, name.size() + 1, name + "=") == 0) {
      return true;
    }
  }
  return false;
}

std::string CCommandLine::GetSwitchValue(const std::string& name) const {
  const std::string prefix = name + "=";
  for (const std::string& entry : m_switches) {
    if (entry.compare(0, prefix.size(), prefix) == 0) {
      return entry.substr(prefix.size());
    }
  }
  return std::string();
}

}  // namespace platform::browser
