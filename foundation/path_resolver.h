#pragma once

#include <functional>

#include "foundation/string.h"

// The process-wide holder of the roots behind the virtual path prefixes:
// "cache:" the per-user data folder, "app:" the working directory (the installed
// files), "temp:" the scratch folder and "doc:" the user's documents, each with
// the application's folder name. It has no file operations; the file, directory
// and mapping operations resolve their paths through TndResolveVirtualPath.
// SetApplicationName runs once on the main thread before any other thread
// resolves a path; afterwards the resolver is only read.
//   CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
class CTndPathResolver {
 public:
  // Never null; created on first use and never destroyed.
  static CTndPathResolver* GetInstance();
  virtual ~CTndPathResolver() = default;
  CTndPathResolver(const CTndPathResolver&) = delete;
  CTndPathResolver& operator=(const CTndPathResolver&) = delete;

  // Always stores the name; a non-empty name computes every root still empty,
  // so a later call with another name keeps the first roots.
  void SetApplicationName(const TTndString<char>& name);
  const TTndString<char>& GetApplicationName() const { return m_applicationName; }

  // The text after the last "/" or "\" (empty when the path ends in one), or
  // the whole path when it has none. Prefixes are not interpreted.
  static TTndString<char> GetFileName(const TTndString<char>& path);

  // Each root is empty until computed, else an absolute folder ending in "/".
  // Before the roots are computed a prefixed path names its bare rest,
  // relative to the working directory.
  const TTndString<char>& GetCacheRoot() const { return m_cacheRoot; }
  const TTndString<char>& GetAppRoot() const { return m_appRoot; }
  const TTndString<char>& GetTempRoot() const { return m_tempRoot; }
  const TTndString<char>& GetDocRoot() const { return m_docRoot; }

  // Forgets the name and the roots, so that a test can compute them again
  // after pointing the known folders elsewhere.
  void ResetForTests();

 private:
  CTndPathResolver() = default;

  TTndString<char> m_applicationName;
  TTndString<char> m_cacheRoot;
  TTndString<char> m_appRoot;
  TTndString<char> m_tempRoot;
  TTndString<char> m_docRoot;
};

// How an operation treats a prefix word of a chain: Next tries the following
// prefix when the action fails, Final makes its result the operation's result,
// Skipped ignores the word.
enum class ETndPrefixRule { Skipped, Next, Final };

// The chain rules of one operation. The real path "x:rest" of a two-piece path
// is tried for any first piece, or only for a one-letter one; never when the
// first piece is a prefix word, so that no "cache:" folder can appear in the
// working directory.
struct STndPathRules {
  bool realPathForAnyFirstPiece;
  ETndPrefixRule cache;
  ETndPrefixRule doc;
  ETndPrefixRule app;
  ETndPrefixRule temp;
};

enum class ETndCandidateKind {
  Plain,            // a path without a colon, used as it stands
  RealPathAttempt,  // the two pieces joined back with ":"
  Prefixed,         // a root followed by the rest
};

// One real path to try. `rest` is what follows the last colon (one leading
// separator removed for prefixed candidates); "\" is already turned into "/".
struct STndPathCandidate {
  TTndString<char> realPath;
  TTndString<char> rest;
  ETndCandidateKind kind;
};

// Applies `action` to each real path the rules allow, in order, and returns
// true as soon as one application does; false when none does, for an empty
// path, and for a chain whose every word is skipped.
bool TndResolveVirtualPath(const TTndString<char>& path, const STndPathRules& rules,
                           const std::function<bool(const STndPathCandidate&)>& action);

// "app", "cache", "doc" or "temp", matched exactly.
bool TndIsPrefixWord(const TTndString<char>& word);

// Every "\" turned into "/", the separator of real paths here.
TTndString<char> TndNormalizeSeparators(TTndString<char> path);

// The path before its last separator ("/" or "\", given back as "/"): "a/b/c.txt"
// gives "a/b", "\x" gives "", a path without a separator comes back whole.
TTndString<char> TndGetPathDirectory(TTndString<char> path);

// Joins a name that comes from outside (a server, a download) below `base`,
// refusing names that could leave it: empty, absolute, with an empty or ".."
// part, or with ":" (which would start another prefix or a drive) or a NUL.
// `joined` is written only on success.
bool TndJoinConfined(const TTndString<char>& base, const TTndString<char>& name, TTndString<char>& joined);
