#pragma once

#include <functional>

#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"

namespace tndpokerlib {
class IHttpListenerPoolService;
class ITndPokerHandHistoryExportService;
class ITndPokerTextureServices;
}  // namespace tndpokerlib

// What the hand-history page, its tabs and its list take from the client
// around them, at construction: the selector pages' services plus the HTTP
// pool, the card decks, the export service and the application's language.
// LobbyHistoryServicesFrom fills the rest from the process-wide container;
// tests give their own. Any pointer may be null, and every part copes.
struct SLobbyHistoryServices {
  STalmirSelectorServices selector;
  tndpokerlib::IHttpListenerPoolService* pool = nullptr;
  tndpokerlib::ITndPokerTextureServices* textures = nullptr;
  tndpokerlib::ITndPokerHandHistoryExportService* exports = nullptr;
  // CTndPokerLibApp::GetLanguageCode; empty when unset.
  std::function<TTndString<char>()> languageCode;

  TTndString<char> LanguageCode() const { return languageCode ? languageCode() : TTndString<char>(); }
};

SLobbyHistoryServices LobbyHistoryServicesFrom(const STalmirSelectorServices& selector);
