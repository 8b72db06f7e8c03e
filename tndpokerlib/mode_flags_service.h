#pragma once

namespace tndpokerlib {

// The GUID the service container keeps the mode-flags service under.
inline constexpr const char* kTndModeFlagsServiceGuid = "a0fd43e8-2538-4f38-a843-5c072f99e0d6";

// Three switches of the lobby's login decision, read when the lobby starts
// and by the slide menu's filters. The service is also an
// ITndPokerLibService of the container. Any thread.
class ITndModeFlagsService {
 public:
  virtual ~ITndModeFlagsService() = default;
  // The service takes the login decision (the slide menu filters on it too).
  virtual bool DecidesLogin() = 0;
  // Skip the login page and post GM_TNDPOKER_LOBBY_STARTUP_FORWARD (210344).
  virtual bool SkipsLoginPage() = 0;
  // The login page is wanted.
  virtual bool WantsLoginPage() = 0;
};

}  // namespace tndpokerlib
