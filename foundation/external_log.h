#pragma once

namespace libvint {

// The sink through which the engine logs: the application installs one with
// the engine singleton and forwards its lines to the client log, so that the
// foundation and the engine never depend on the application.
class ILibVintaroExternalLog {
 public:
  virtual ~ILibVintaroExternalLog() = default;
  // One finished line without line end; null counts as the empty line. Called
  // on any thread, with the engine singleton's lock held.
  virtual void Log(const char* line) = 0;
};

}  // namespace libvint
