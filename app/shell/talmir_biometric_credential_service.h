#pragma once

#include <cstdint>

#include "tndpokerlib/biometric_credential_service.h"
#include "tndpokerlib/poker_lib_service.h"

// The client's credential store, kept by the container from its
// initialisation. This machine offers no biometric sensor, so the store is
// never available: no login starts, nothing is saved or pending, and the
// lobby's biometric roads stay closed. Credentials are never kept.
class CTalmirBiometricCredentialService : public tndpokerlib::ITndPokerLibService,
                                          public tndpokerlib::ITndBiometricCredentialService {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

  bool StartBiometricLogin() override { return false; }
  void CancelPendingOperation() override {}
  bool IsAvailable() override { return false; }
  bool HasPendingOperation() override { return false; }
  int32_t GetBiometricKind() override { return kFingerprint; }
  bool SaveCredentials(const TTndString<char>& credentials) override;
  void Decline(int32_t buttonIndex, const CTndVariant& payload) override;
};
