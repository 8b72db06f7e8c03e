#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"

namespace libvint {

// Posted to every window after a language has loaded; the data is the
// language name as a string variant.
inline constexpr uint32_t VRM_LIBVINT_LANGUAGE_LOADED = 4108;

// The texts of one language, looked up by dotted language id such as
// "dialogs.connectionDialogs.loginFailed.text". A language file is
// definition text: nested groups whose string leaves are the texts. The
// engine singleton owns the localizers by name; nearly every caller uses the
// default one. After each load the localizer raises "language_loaded" on
// itself and posts VRM_LIBVINT_LANGUAGE_LOADED to every window.
//   CLangLocalizer* texts = CBoss::GetInstance()->GetLocalizer(nullptr);
//   texts->LoadFile("app:/assets/startup/language/en_US.txt", "en_US", false);
//   TTndString<char> title = texts->GetText("lobby.title", true);
// Loads and lookups may come from any thread: a lookup sees either the old
// texts or the new ones, never a half-filled table.
class CLangLocalizer : public CEventDispatcher {
 public:
  static constexpr const char* kEventLanguageLoaded = "language_loaded";

  CLangLocalizer() = default;
  ~CLangLocalizer() override = default;

  // Reads the whole file (virtual prefixes allowed) and loads it as
  // LoadBuffer does. False, changing nothing, when the file is missing,
  // empty or cannot be read whole, and for the current language without force.
  virtual bool LoadFile(const TTndString<char>& path, const TTndString<char>& language, bool force);
  // Replaces every text by those of `buffer` (a UTF-8 byte-order mark is
  // skipped), records the language and source, then raises "language_loaded"
  // and posts VRM_LIBVINT_LANGUAGE_LOADED, outside the locks. False, changing
  // and raising nothing, for an empty buffer, for the current language
  // without force, and for text the parser rejects (its full message is
  // logged), so that a truncated download keeps the texts the user has.
  virtual bool LoadBuffer(const TTndString<char>& buffer, const TTndString<char>& language, bool force);
  virtual bool HasText(const TTndString<char>& id);
  // A copy of the text; for a missing id the id itself when `keyWhenMissing`,
  // else the empty string.
  virtual TTndString<char> GetText(const TTndString<char>& id, bool keyWhenMissing);
  // The name given with the last successful load; empty on a new localizer.
  virtual TTndString<char> GetLanguage();
  // The text of the last loaded buffer, after its byte-order mark and up to
  // its first zero byte.
  virtual TTndString<char> GetSource();
  // Adds the string leaves of a map value under dotted ids below `prefix`
  // (the key alone for an empty prefix), replacing texts of the same id and
  // ignoring leaves of other kinds. A key that holds a dot can meet a nested
  // path; the entry visited later wins. Always true.
  virtual bool AddTexts(const CTndVariant& map, const TTndString<char>& prefix);

 private:
  using TTexts = std::map<TTndString<char>, TTndString<char>>;

  static void CollectTexts(const CTndVariant& map, const TTndString<char>& prefix, TTexts& texts);
  bool IsRefused(const TTndString<char>& language, bool force);

  // Guards m_texts and m_language.
  std::recursive_mutex m_textsMutex;
  TTexts m_texts;
  TTndString<char> m_language;
  // Guards m_source.
  std::recursive_mutex m_sourceMutex;
  TTndString<char> m_source;
};

}  // namespace libvint
