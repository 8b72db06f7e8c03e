#include "tests/app/photographed_client.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "libvint/media/png_loader.h"
#include "tests/support/operator_double.h"
#include "tests/support/temp_dir.h"
#include "tools/launcher/child_launcher.h"

namespace apptest {

pid_t StartPhotographedClient(const COperatorDouble& operatorDouble, const CTempDir& home,
                              std::vector<std::string> texts) {
  std::vector<std::string> environment = {
      "HOME=" + home.Path(), "XDG_DATA_HOME=" + home.Path() + "data", "XDG_CONFIG_HOME=" + home.Path() + "config",
      "XDG_RUNTIME_DIR=" + home.Path() + "run", "TND_CLIENT_CONFIG_URL=" + operatorDouble.ConfigUrl()};
  for (const char* inherited : {"PATH", "LANG"}) {
    if (const char* value = std::getenv(inherited)) environment.push_back(std::string(inherited) + "=" + value);
  }
  std::filesystem::create_directories(home.Path() + "run");
  std::filesystem::permissions(home.Path() + "run", std::filesystem::perms::owner_all);
  texts.insert(texts.begin(), TND_SCREENSHOT_PATH);
  SChildProgram program;
  program.arguments = std::move(texts);
  program.environment = std::move(environment);
  const pid_t child = CChildLauncher::Start(program);
  return child > 0 ? child : 0;
}

bool StopPhotographedClient(pid_t child) {
  const int exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (exited < 0) return false;
  // Two signals sent at once may arrive as one, so another goes while the
  // program still runs.
  for (int i = 0; i < 10; ++i) {
    kill(child, SIGTERM);
    pollfd wait{exited, POLLIN, 0};
    if (poll(&wait, 1, 3000) > 0) break;
  }
  close(exited);
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool LoadPicture(const std::string& path, libvint::CBitmap& bitmap) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  TTndString<char> error;
  return libvint::CPngLoader().Load(reinterpret_cast<const uint8_t*>(data.data()), data.size(), bitmap, error) &&
         bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0;
}

CPictureRequests::CPictureRequests(std::filesystem::path picture)
    : m_picture(std::move(picture)), m_watch(inotify_init1(IN_CLOEXEC)) {
  if (m_watch >= 0) inotify_add_watch(m_watch, m_picture.parent_path().c_str(), IN_MOVED_TO);
}

CPictureRequests::~CPictureRequests() {
  if (m_watch >= 0) close(m_watch);
}

bool CPictureRequests::Next(pid_t child, libvint::CBitmap& shot) {
  if (m_watch < 0) return false;
  kill(child, SIGUSR1);
  pollfd written{m_watch, POLLIN, 0};
  if (poll(&written, 1, 5000) <= 0) return false;
  alignas(inotify_event) char events[4096];
  const ssize_t length = read(m_watch, events, sizeof(events));
  bool renamed = false;
  for (ssize_t at = 0; at < length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
    renamed |= event->len > 0 && m_picture.filename() == event->name;
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
  return renamed && LoadPicture(m_picture.string(), shot);
}

}  // namespace apptest
