#include "app/shell/talmir_language_switch.h"

#include "app/common/language_code.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"

namespace {

constexpr const char* kStartupLanguageFolder = "app:/assets/startup/language/";

}  // namespace

bool TndSwitchLanguage(const TTndString<char>& code) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  if (texts == nullptr || !TndIsLanguageCode(code) || texts->GetLanguage() == code) return false;
  if (!texts->LoadFile(kStartupLanguageFolder + code + ".txt", code, false)) {
    libvint::TndEngineLog(TTndString<char>::Format("[TndSwitchLanguage] No texts of the language %s", code.c_str()));
    return false;
  }
  CTalmirLobby::AddLobbyTexts(*texts);
  // The load announced the start-up texts alone, and the text fields that
  // follow the language took the lobby's ids as they were: they read again.
  texts->DispatchEventWith(libvint::CLangLocalizer::kEventLanguageLoaded, false, nullptr);
  // Views read the lobby's texts now.
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    boss->PostMessage(libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant());
  }
  return true;
}
