#include "tests/support/openbox.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>

#include "tools/launcher/child_launcher.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xlib.h>

namespace {

// Only a guard against an openbox that never manages: a loaded machine may
// take many seconds to start it.
constexpr auto kGuardTime = std::chrono::seconds(60);

bool HasWmState(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom state = XInternAtom(display, "WM_STATE", False);
  const bool has = XGetWindowProperty(display, window, state, 0, 2, False, AnyPropertyType, &type, &format, &count,
                                      &after, &data) == Success &&
                   data != nullptr && count > 0;
  if (data != nullptr) XFree(data);
  return has;
}

}  // namespace

COpenbox::COpenbox(const std::string& display) {
  SChildProgram program;
  program.arguments = {"openbox", "--sm-disable"};
  // Its own home: no user's configuration or session reaches the tests.
  program.environment = {"DISPLAY=" + display, "HOME=/nonexistent"};
  m_pid = CChildLauncher::Start(program);
  if (m_pid < 0) {
    m_pid = 0;
    m_failure = "openbox is not installed";
    return;
  }
  if (!WaitUntilManaging(display) && m_failure.empty()) m_failure = "openbox never took the screen";
}

COpenbox::~COpenbox() {
  if (m_pid <= 0) return;
  CChildLauncher::Stop(m_pid, SIGTERM);
}

// Openbox manages the screen once a window mapped on it gets its WM_STATE.
bool COpenbox::WaitUntilManaging(const std::string& display) {
  Display* peer = XOpenDisplay(display.c_str());
  if (peer == nullptr) {
    m_failure = "the X server " + display + " does not answer";
    return false;
  }
  const Window probe = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 10, 10, 0, 0, 0);
  XSelectInput(peer, probe, PropertyChangeMask);
  XMapWindow(peer, probe);
  XFlush(peer);
  const auto deadline = std::chrono::steady_clock::now() + kGuardTime;
  bool managing = false;
  while (!managing && std::chrono::steady_clock::now() < deadline) {
    if (waitpid(m_pid, nullptr, WNOHANG) != 0) {
      m_pid = 0;
      m_failure = "openbox ended at once";
      break;
    }
    while (XPending(peer) > 0) {
      XEvent event;
      XNextEvent(peer, &event);
    }
    managing = HasWmState(peer, probe);
    pollfd socket{ConnectionNumber(peer), POLLIN, 0};
    if (!managing) poll(&socket, 1, 20);
  }
  XDestroyWindow(peer, probe);
  XCloseDisplay(peer);
  return managing;
}
