#pragma once

#include <optional>
#include <string>

// The machine's known folders behind the virtual paths: the working directory
// ("app:"), the per-user data folder ("cache:"), the documents folder ("doc:")
// and the scratch folder ("temp:"). Every folder comes back absolute and without
// a trailing separator (except "/" itself). Tests point the per-user folders at
// a tree of their own with UseTestRoots, so that no test reaches the real home.
namespace platform::folders {

inline constexpr char kSeparator = '/';

// "" when the system cannot tell.
std::string WorkingDirectory();
bool ChangeWorkingDirectory(const std::string& folder);
// The folder of the running program (from /proc/self/exe); "" when unknown.
std::string ExecutableDirectory();
// $XDG_DATA_HOME when it is absolute, else ~/.local/share; none without a home.
std::optional<std::string> UserDataRoot();
// XDG_DOCUMENTS_DIR of user-dirs.dirs in $XDG_CONFIG_HOME (else ~/.config),
// "$HOME" expanded, else ~/Documents; none without a home.
std::optional<std::string> UserDocumentsRoot();
// $TMPDIR when it is absolute, else /tmp.
std::string ScratchRoot();

// Stands in for the user's folders until UseSystemRoots; the home (from $HOME,
// else the password database) is then never consulted.
struct STestRoots {
  std::string data;
  std::string documents;
  std::string scratch;
};
void UseTestRoots(const STestRoots& roots);
void UseSystemRoots();
// The roots set by UseTestRoots, so that a test can put them back; none when
// the system's folders are in use.
std::optional<STestRoots> GetTestRoots();

}  // namespace platform::folders
