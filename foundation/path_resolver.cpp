#include "foundation/path_resolver.h"

#include <optional>
#include <string_view>
#include <vector>

#include "platform/folders.h"

namespace {

constexpr char kSeparator = platform::folders::kSeparator;

TTndString<char> FolderWithSeparator(const std::string& folder) {
  TTndString<char> root(folder);
  if (root.empty() || root.back() != kSeparator) root += kSeparator;
  return root;
}

// The application's own folder below a user folder, ending in the separator;
// empty when the user folder is unknown.
TTndString<char> NamedFolderBelow(const std::optional<std::string>& folder, const TTndString<char>& name) {
  if (!folder || folder->empty()) return TTndString<char>();
  return FolderWithSeparator(*folder) + name + kSeparator;
}

struct SPrefix {
  ETndPrefixRule rule;
  const TTndString<char>* root;
};

std::optional<SPrefix> PrefixOf(const TTndString<char>& word, const STndPathRules& rules) {
  const CTndPathResolver* resolver = CTndPathResolver::GetInstance();
  if (word == "cache") return SPrefix{rules.cache, &resolver->GetCacheRoot()};
  if (word == "doc") return SPrefix{rules.doc, &resolver->GetDocRoot()};
  if (word == "app") return SPrefix{rules.app, &resolver->GetAppRoot()};
  if (word == "temp") return SPrefix{rules.temp, &resolver->GetTempRoot()};
  return std::nullopt;
}

bool MakesRealPathAttempt(const std::vector<TTndString<char>>& pieces, const STndPathRules& rules) {
  if (pieces.size() != 2 || TndIsPrefixWord(pieces[0])) return false;
  return rules.realPathForAnyFirstPiece || pieces[0].size() == 1;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

CTndPathResolver* CTndPathResolver::GetInstance() {
  // Deliberately never destroyed: threads still running at exit may resolve paths.
  static CTndPathResolver* const instance = new CTndPathResolver();
  return instance;
}

void CTndPathResolver::SetApplicationName(const TTndString<char>& name) {
  m_applicationName = name;
  if (name.empty()) return;
  if (m_appRoot.empty()) {
    const std::string workingDirectory = platform::folders::WorkingDirectory();
    if (!workingDirectory.empty()) m_appRoot = FolderWithSeparator(workingDirectory);
  }
  if (m_cacheRoot.empty()) m_cacheRoot = NamedFolderBelow(platform::folders::UserDataRoot(), name);
  if (m_tempRoot.empty()) m_tempRoot = NamedFolderBelow(platform::folders::ScratchRoot(), name);
  if (m_docRoot.empty()) m_docRoot = NamedFolderBelow(platform::folders::UserDocumentsRoot(), name);
}

TTndString<char> CTndPathResolver::GetFileName(const TTndString<char>& path) {
  GetInstance();
  const TTndString<char> converted = TndNormalizeSeparators(path);
  const size_t last = converted.find_last_of(kSeparator);
  if (last == std::string::npos) return converted;
  return TTndString<char>(converted.substr(last + 1));
}

void CTndPathResolver::ResetForTests() {
  m_applicationName.clear();
  m_cacheRoot.clear();
  m_appRoot.clear();
  m_tempRoot.clear();
  m_docRoot.clear();
}

bool TndResolveVirtualPath(const TTndString<char>& path, const STndPathRules& rules,
                           const std::function<bool(const STndPathCandidate&)>& action) {
  std::vector<TTndString<char>> pieces;
  path.Split(pieces, ":");
  if (pieces.empty()) return false;
  TTndString<char> rest = TndNormalizeSeparators(pieces.back());
  if (pieces.size() == 1) return action({rest, rest, ETndCandidateKind::Plain});
  if (MakesRealPathAttempt(pieces, rules)) {
    const TTndString<char> joined = TndNormalizeSeparators(pieces[0] + ":" + pieces[1]);
    if (action({joined, rest, ETndCandidateKind::RealPathAttempt})) return true;
  }
  if (!rest.empty() && rest.front() == kSeparator) rest.erase(0, 1);
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    const auto prefix = PrefixOf(pieces[i], rules);
    if (!prefix || prefix->rule == ETndPrefixRule::Skipped) continue;
    if (action({*prefix->root + rest, rest, ETndCandidateKind::Prefixed})) return true;
    if (prefix->rule == ETndPrefixRule::Final) return false;
  }
  return false;
}

bool TndIsPrefixWord(const TTndString<char>& word) {
  return word == "app" || word == "cache" || word == "doc" || word == "temp";
}

TTndString<char> TndNormalizeSeparators(TTndString<char> path) {
  for (char& c : path) {
    if (c == '\\') c = kSeparator;
  }
  return path;
}

TTndString<char> TndGetPathDirectory(TTndString<char> path) {
  path = TndNormalizeSeparators(std::move(path));
  CTndPathResolver::GetInstance();
  const size_t last = path.find_last_of(kSeparator);
  if (last == std::string::npos) return path;
  path.resize(last);
  return path;
}

bool TndJoinConfined(const TTndString<char>& base, const TTndString<char>& name, TTndString<char>& joined) {
  if (name.empty() || IsSeparator(name.front())) return false;
  if (name.find(':') != std::string::npos || name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::string_view part(name.data() + start, end - start);
    if (part.empty() || part == "..") return false;
    if (end == name.size()) break;
    start = end + 1;
  }
  const bool needsSeparator = !base.empty() && !IsSeparator(base.back()) && base.back() != ':';
  joined = base + (needsSeparator ? "/" : "") + name;
  return true;
}
