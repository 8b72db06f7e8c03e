// A user's user-dirs.dirs as the documents folder is found from it, in a
// home of the entry's own. No crash, leak or undefined behaviour; the folder
// is absolute and has no trailing separator; without an XDG_DOCUMENTS_DIR
// line it is the home's Documents folder; and a setting added at the end,
// as xdg-user-dirs-update writes one (escaped, or "$HOME/..."), wins.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/folders.h"

namespace {

struct SHome {
  platform::folders::STestRoots roots;
  std::string home;
};

const SHome& Home() {
  static const SHome made = [] {
    SHome home{*platform::folders::GetTestRoots(), ""};
    home.home = home.roots.scratch + "/home";
    std::filesystem::create_directories(home.home + "/.config");
    return home;
  }();
  return made;
}

// The documents folder of a home whose user-dirs.dirs holds `file`.
std::string DocumentsFolderOf(const std::string& file) {
  {
    std::ofstream out(Home().home + "/.config/user-dirs.dirs", std::ios::binary | std::ios::trunc);
    out << file;
  }
  ::setenv("HOME", Home().home.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  platform::folders::UseSystemRoots();
  const std::optional<std::string> folder = platform::folders::UserDocumentsRoot();
  platform::folders::UseTestRoots(Home().roots);
  if (!folder || folder->empty() || folder->front() != '/') std::abort();
  if (folder->size() > 1 && folder->back() == '/') std::abort();
  return *folder;
}

// The value as the shell reads it back between double quotes.
std::string Quoted(const std::string& value) {
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"' || c == '\\' || c == '$' || c == '`') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  const std::string folder = DocumentsFolderOf(file);
  if (file.find("XDG_DOCUMENTS_DIR") == std::string::npos && folder != Home().home + "/Documents") std::abort();
  // Only a line break ends a line: a value holding one is not a setting.
  if (folder.find('\n') != std::string::npos) return 0;
  const std::string elsewhere = folder == "/" ? "/Papers" : folder + "/Papers";
  if (DocumentsFolderOf(file + "\nXDG_DOCUMENTS_DIR=" + Quoted(elsewhere) + "\n") != elsewhere) std::abort();
  if (DocumentsFolderOf(file + "\nXDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\n") != Home().home + "/My Papers") std::abort();
  return 0;
}
