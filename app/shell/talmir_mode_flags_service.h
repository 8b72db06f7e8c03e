#pragma once

#include <cstdint>

#include "tndpokerlib/mode_flags_service.h"
#include "tndpokerlib/poker_lib_service.h"

// The client's mode-flags service, kept by the container from its
// initialisation. Nothing in this client sets the flags, so each answers
// false: the lobby then shows its login page unless a ticket was given.
class CTalmirModeFlagsService : public tndpokerlib::ITndPokerLibService, public tndpokerlib::ITndModeFlagsService {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

  bool DecidesLogin() override { return false; }
  bool SkipsLoginPage() override { return false; }
  bool WantsLoginPage() override { return false; }
};
