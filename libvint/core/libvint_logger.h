#pragma once

#include "foundation/external_log.h"

namespace libvint {

// The engine's log sink: forwards every engine log line to the client log.
// Constructing one installs it with the engine singleton; destroying it
// removes whatever sink is installed. The application makes one during its
// initialisation and keeps it for the rest of the run.
//   m_logger = std::make_unique<CLibVintaroLogger>();
class CLibVintaroLogger : public ILibVintaroExternalLog {
 public:
  CLibVintaroLogger();
  ~CLibVintaroLogger() override;
  CLibVintaroLogger(const CLibVintaroLogger&) = delete;
  CLibVintaroLogger& operator=(const CLibVintaroLogger&) = delete;

  // Queues the line (null as the empty line) on the client log; any thread.
  void Log(const char* line) override;
};

}  // namespace libvint
