#pragma once

#include <cstdint>

// The service that shows tournament lobbies in windows of their own (service
// GUID kDetachedSpecificMttLobbyServiceGuid), as the tournament selector page
// and the lobby use it: whether a tournament's lobby has its window, and
// bringing that window to the front or opening one. Held by the service
// container; called on the lobby window's message thread.
inline constexpr const char* kDetachedSpecificMttLobbyServiceGuid = "c071a1f4-b164-49a3-9dbb-e59d7ccec030";

class IDetachedSpecificMttLobbyService {
 public:
  virtual ~IDetachedSpecificMttLobbyService() = default;
  virtual bool IsLobbyOpen(uint64_t tournamentId) = 0;
  // True when the tournament's window was open already and is brought to the
  // front; otherwise opens one, answering false.
  virtual bool OpenLobby(uint64_t tournamentId) = 0;
};
