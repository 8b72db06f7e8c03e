#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// The GUID the service container keeps the credential store under.
inline constexpr const char* kTndBiometricCredentialServiceGuid = "db7158f6-b14f-44f8-919a-35cd4948aa84";

// The store of the player's login credentials behind a biometric check: the
// lobby saves them after asking the player, and starts a biometric login
// that gives them back. The service is also an ITndPokerLibService of the
// container. Main window's message thread.
class ITndBiometricCredentialService {
 public:
  // GetBiometricKind's answer for face recognition; any other is a fingerprint.
  static constexpr int32_t kFaceRecognition = 2;
  static constexpr int32_t kFingerprint = 1;

  virtual ~ITndBiometricCredentialService() = default;
  // Whether the login started.
  virtual bool StartBiometricLogin() = 0;
  virtual void CancelPendingOperation() = 0;
  // Whether biometric login can be used on this machine.
  virtual bool IsAvailable() = 0;
  virtual bool HasPendingOperation() = 0;
  virtual int32_t GetBiometricKind() = 0;
  // Whether the credential text ("name;password" or "json:" + text) was saved.
  virtual bool SaveCredentials(const TTndString<char>& credentials) = 0;
  // The player declined storing them: the button pressed and the request's payload.
  virtual void Decline(int32_t buttonIndex, const CTndVariant& payload) = 0;
};

}  // namespace tndpokerlib
