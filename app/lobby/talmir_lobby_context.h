#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/shell/message_box_request.h"

class CTalmirLobbyViewFactories;

namespace libvint {
class CDisplayObjectsCreator;
class CEventListener;
class CLangLocalizer;
}  // namespace libvint

namespace tndpokerlib {
class CTndServerMessageRegistry;
class ITndBiometricCredentialService;
class ITndCommonDBUserSettingsTable;
class ITndModeFlagsService;
class ITndPokerAppDB;
class ITndPokerJurisdictionService;
class ITndPokerValidUserStartupService;
}  // namespace tndpokerlib

// What the lobby uses of the one-window mode manager, which the client has
// only when its configuration switches the mode on.
class ITalmirLobbyOneWindowMode {
 public:
  virtual ~ITalmirLobbyOneWindowMode() = default;
  // The layer of the manager's stages; the lobby's modal stages go above it.
  virtual int32_t GetLayer() = 0;
  // Message boxes of the lobby go to the manager's own queue.
  virtual void QueueMessageBox(const tndpokerlib::SMessageBoxRequest& request) = 0;
  virtual int64_t GetActiveTablesCount() = 0;
  // Whether its compliance bar is shown (the band at the top of the window).
  virtual bool IsComplianceBarShown() = 0;
};

// Everything the lobby reaches outside its own window: the service
// container's services and tables, the game modules manager, the engine's
// posting, texts and creator, the application's parameters, and the
// factories of its views. TalmirMakeLobbyContext fills it from the running
// client; tests replace members with recording fakes. Every member may be
// empty (or answer null), and the lobby then does without it.
struct STalmirLobbyContext {
  std::function<tndpokerlib::ITndPokerAppDB*()> dataStore;
  // Where the lobby registers the server messages it shows ("notify").
  std::function<tndpokerlib::CTndServerMessageRegistry*()> serverMessages;
  // The data store's local-settings table.
  std::function<tndpokerlib::ITndCommonDBUserSettingsTable*()> localSettings;
  // The tables manager's OpenTableByKind (a kTndOpen... result) and its
  // count of open tables; empty without a tables manager.
  std::function<int32_t(int32_t openKind, const CTndVariant& request)> openTable;
  std::function<int64_t()> openTablesCount;
  // The tables manager's specific tables limit (-1 when none).
  std::function<int32_t()> specificTablesLimit;
  // The promotion games manager's start of a game (its result code); empty
  // without a manager.
  std::function<int32_t(const CTndVariant& request)> startPromoGame;
  std::function<int64_t()> maxAppWindows;
  // Whether the detached tournament-lobby service shows the tournament in a
  // window of its own; empty without the service.
  std::function<bool(uint64_t tournamentId)> tournamentLobbyDetached;
  std::function<ITalmirLobbyOneWindowMode*()> oneWindowMode;
  // The container's deletion of the one-window mode manager, when the lobby
  // leaves the application window; the composition root fills it.
  std::function<void()> destroyOneWindowMode;
  std::function<tndpokerlib::ITndBiometricCredentialService*()> credentialStore;
  std::function<tndpokerlib::ITndModeFlagsService*()> modeFlags;
  // Whether the French compliance bar applies, and the band it takes.
  std::function<tndpokerlib::ITndPokerJurisdictionService*()> jurisdiction;
  std::function<tndpokerlib::ITndPokerValidUserStartupService*()> validUserGate;
  // The service container's LogoutUser.
  std::function<void()> logoutUser;
  // CXmppConnectionManager::Logout(sendLogoutCommand, closeConnections).
  std::function<void(bool, bool)> logoutXmpp;
  // Sends a component command without parameters ("getplayerprofile").
  std::function<bool(const char* action)> sendCommand;
  std::function<uint64_t()> gameModulesCount;
  std::function<bool(int64_t moduleId)> notifyReady;
  std::function<void(int64_t moduleId)> destroyModule;
  // To every window, no sender.
  std::function<void(uint32_t id, const CTndVariant& data)> broadcast;
  // To the first window of the windows manager, no sender.
  std::function<void(uint32_t id, const CTndVariant& data)> postToMainWindow;
  std::function<TTndString<char>(const char* name)> launchParameter;
  std::function<TTndString<char>()> clientId;
  std::function<int32_t()> launchMode;
  // The device kind (1 desktop).
  std::function<int32_t()> deviceKind;
  // The device's platform value (3 the mobile platform of ".android" texts;
  // 0 here).
  std::function<int32_t()> devicePlatform;
  // A fresh instance id of the data store ("cg", "sg").
  std::function<TTndString<char>(const char* prefix)> newInstanceId;
  std::function<libvint::CLangLocalizer*()> texts;
  // The service container's touch listener that opens a touched object's
  // tag "linkId" (TndGetPokerManagerEventListener).
  std::function<std::shared_ptr<libvint::CEventListener>()> linkListener;
  libvint::CDisplayObjectsCreator* creator = nullptr;
  const CTalmirLobbyViewFactories* views = nullptr;
};

// The context of the running client.
STalmirLobbyContext TalmirMakeLobbyContext();
