#include "app/shell/talmir_biometric_credential_service.h"

int32_t CTalmirBiometricCredentialService::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  return 1;
}

bool CTalmirBiometricCredentialService::Init(const CTndVariant&) { return true; }

void CTalmirBiometricCredentialService::Shutdown() {}

bool CTalmirBiometricCredentialService::Start() { return true; }

bool CTalmirBiometricCredentialService::Stop() { return true; }

bool CTalmirBiometricCredentialService::SaveCredentials(const TTndString<char>&) { return false; }

void CTalmirBiometricCredentialService::Decline(int32_t, const CTndVariant&) {}
