#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libvint/media/bitmap.h"

class COperatorDouble;
class CTempDir;

namespace apptest {

// The screenshot tool (tools/screenshot) running the client in demo mode
// against the double, with a home of its own; `texts` are the tool's
// arguments: its options, the picture's path, then "--" and the client's.
// 0 when it could not start.
pid_t StartPhotographedClient(const COperatorDouble& operatorDouble, const CTempDir& home,
                              std::vector<std::string> texts);

// Stop signals, passed on to the client: the first asks its lobby to close,
// the next ends the program without the question. True when the screenshot
// tool ended well.
bool StopPhotographedClient(pid_t child);

bool LoadPicture(const std::string& path, libvint::CBitmap& bitmap);

// Asks a running screenshot tool for the picture it takes next (SIGUSR1: only
// once the tool runs the client, since before it the signal ends the tool) and
// reads it once the tool has renamed it into place, so a test looks at the
// window as often as it needs while the client runs. Owned by the test, on
// its thread.
class CPictureRequests {
 public:
  explicit CPictureRequests(std::filesystem::path picture);
  ~CPictureRequests();
  CPictureRequests(const CPictureRequests&) = delete;
  CPictureRequests& operator=(const CPictureRequests&) = delete;

  // False when no whole picture came within five seconds.
  bool Next(pid_t child, libvint::CBitmap& shot);

 private:
  std::filesystem::path m_picture;
  int m_watch = -1;
};

}  // namespace apptest
