// screenshot: runs the client on a virtual X server of its own and writes
// what its main window shows as a PNG file, so that anyone can look at the
// client without a desktop.
//
//   screenshot [--frames N] [--client PATH] [--icon ICON.png] [--window N] OUTPUT.png [-- CLIENT-ARGUMENTS...]
//
// Xvfb starts on a free display number (it reports the number on -displayfd);
// the client runs there on its x11 back-end and closes itself after N frames
// (30 by default; TND_EXIT_AFTER_FRAMES). The window is read back until then,
// each time under a server grab, so the last picture is whole and the one the
// client showed last. The client is the one beside this program unless
// --client names another. --icon also writes the icon the main window
// carries (its first _NET_WM_ICON picture). --window N photographs the N-th
// top-level window the client maps instead of its first (a table window
// opened from the lobby is the second). A stop signal (SIGINT, SIGTERM)
// sent to this program goes on to the client, which ends as it would on its
// own: a caller can end a long run once it saw what it waited for. SIGUSR1
// writes the next picture taken to OUTPUT.png at once (whole: it is renamed
// into place), so that a caller can look at a run while it goes on.

#include <signal.h>
#include <sys/wait.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "platform/gpu/rgba_image.h"
#include "tools/launcher/child_launcher.h"
#include "tools/xvfb/xvfb_server.h"

extern char** environ;

namespace {

constexpr uint64_t kDefaultFrames = 30;
constexpr const char* kClientName = "MorvikPoker";
// How often the window is read back while the client runs.
constexpr std::chrono::milliseconds kCaptureInterval{10};

struct SOptions {
  uint64_t frames = kDefaultFrames;
  std::string client;
  std::string output;
  std::string icon;
  // 1 is the first top-level window the client maps.
  uint64_t window = 1;
  // Handed to the client as its command line ("ticket=demo").
  std::vector<std::string> clientArguments;
};

// A window can go away between two requests of ours; such errors only mean
// that the picture taken before stays the last.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The running client, for the stop signals passed on to it.
volatile sig_atomic_t g_client = 0;
// Set by SIGUSR1: the next picture is written at once.
volatile sig_atomic_t g_writeRequested = 0;

void RequestWrite(int) { g_writeRequested = 1; }

void PassOnStopSignal(int signal) {
  if (g_client > 0) kill(static_cast<pid_t>(g_client), signal);
}

void PassOnStopSignals() {
  struct sigaction action {};
  action.sa_handler = PassOnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  struct sigaction write {};
  write.sa_handler = RequestWrite;
  sigemptyset(&write.sa_mask);
  sigaction(SIGUSR1, &write, nullptr);
}

std::string ClientBesideThisProgram() {
  return (std::filesystem::path(platform::folders::ExecutableDirectory()) / kClientName).string();
}

std::optional<SOptions> ParseOptions(int argc, char** argv) {
  SOptions options;
  options.client = ClientBesideThisProgram();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      const std::string_view text = argv[++i];
      const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), options.frames);
      if (error != std::errc() || rest != text.data() + text.size() || options.frames == 0) return std::nullopt;
    } else if (arg == "--client" && i + 1 < argc) {
      options.client = argv[++i];
    } else if (arg == "--window" && i + 1 < argc) {
      const std::string_view text = argv[++i];
      const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), options.window);
      if (error != std::errc() || rest != text.data() + text.size() || options.window == 0) return std::nullopt;
    } else if (arg == "--icon" && i + 1 < argc) {
      options.icon = argv[++i];
    } else if (arg == "--") {
      options.clientArguments.assign(argv + i + 1, argv + argc);
      break;
    } else if (!arg.starts_with("-") && options.output.empty()) {
      options.output = arg;
    } else {
      return std::nullopt;
    }
  }
  if (options.output.empty()) return std::nullopt;
  return options;
}

// The program's environment with the display, the back-end and the frame
// count set.
std::vector<std::string> ClientEnvironment(const SOptions& options, const CXvfbServer& server) {
  const std::vector<std::string> overrides = {"DISPLAY=" + server.Name(), "TND_WINDOW_SYSTEM=x11",
                                              "TND_EXIT_AFTER_FRAMES=" + std::to_string(options.frames)};
  std::vector<std::string> environment;
  for (char** each = environ; *each != nullptr; ++each) {
    const std::string_view entry = *each;
    bool overridden = false;
    for (const std::string& o : overrides) overridden |= entry.starts_with(o.substr(0, o.find('=') + 1));
    if (!overridden) environment.emplace_back(entry);
  }
  environment.insert(environment.end(), overrides.begin(), overrides.end());
  return environment;
}

// The client dies with this program, as its X server does.
std::optional<pid_t> StartClient(const SOptions& options, const CXvfbServer& server) {
  SChildProgram program;
  program.arguments = {options.client};
  program.arguments.insert(program.arguments.end(), options.clientArguments.begin(), options.clientArguments.end());
  program.environment = ClientEnvironment(options, server);
  const pid_t pid = CChildLauncher::Start(program);
  if (pid < 0) return std::nullopt;
  return pid;
}

uint32_t ShiftOf(unsigned long mask) {
  uint32_t shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

platform::gpu::SRgbaImage ToRgba(XImage* image) {
  platform::gpu::SRgbaImage rgba{image->width, image->height, {}};
  rgba.pixels.reserve(static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4);
  const uint32_t red = ShiftOf(image->red_mask);
  const uint32_t green = ShiftOf(image->green_mask);
  const uint32_t blue = ShiftOf(image->blue_mask);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      rgba.pixels.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> red));
      rgba.pixels.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> green));
      rgba.pixels.push_back(static_cast<uint8_t>((pixel & image->blue_mask) >> blue));
      rgba.pixels.push_back(255);
    }
  }
  return rgba;
}

// The window's picture while it is on the screen; the grab keeps the client
// from changing or destroying it in between.
std::optional<platform::gpu::SRgbaImage> Capture(Display* display, Window window) {
  XGrabServer(display);
  std::optional<platform::gpu::SRgbaImage> picture;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
      picture = ToRgba(image);
      XDestroyImage(image);
    }
  }
  XUngrabServer(display);
  XSync(display, False);
  return picture;
}

// The first picture of the window's _NET_WM_ICON: width, height, then one
// ARGB value per pixel, each in a long.
std::optional<platform::gpu::SRgbaImage> ReadIcon(Display* display, Window window) {
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  std::optional<platform::gpu::SRgbaImage> icon;
  if (format == 32 && count >= 2 && values[0] > 0 && values[1] > 0 && count - 2 >= values[0] * values[1]) {
    icon.emplace();
    icon->width = static_cast<int32_t>(values[0]);
    icon->height = static_cast<int32_t>(values[1]);
    for (unsigned long i = 0; i < values[0] * values[1]; ++i) {
      const unsigned long argb = values[2 + i];
      for (int shift : {16, 8, 0, 24}) icon->pixels.push_back(static_cast<uint8_t>(argb >> shift));
    }
  }
  XFree(data);
  return icon;
}

// The client's top-level windows that are not popups of their own, in the
// order they were first mapped.
void FollowWindows(Display* display, std::vector<Window>& windows) {
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != MapNotify || event.xmap.override_redirect) continue;
    if (std::find(windows.begin(), windows.end(), event.xmap.window) == windows.end()) {
      windows.push_back(event.xmap.window);
    }
  }
}

// What the main window showed last, and the icon it carried.
struct SCapture {
  std::optional<platform::gpu::SRgbaImage> picture;
  std::optional<platform::gpu::SRgbaImage> icon;
};

bool Write(const std::string& path, const platform::gpu::SRgbaImage& picture);

// Reads the chosen window back until the client ends; its exit status, or
// none when it could not be waited for.
std::optional<int> CaptureUntilExit(Display* display, pid_t client, const SOptions& options, SCapture& last) {
  std::vector<Window> windows;
  for (;;) {
    const bool writeAsked = g_writeRequested != 0;
    FollowWindows(display, windows);
    if (windows.size() >= options.window) {
      const Window window = windows[options.window - 1];
      if (auto picture = Capture(display, window)) {
        last.picture = std::move(picture);
        // Taken after the request: what the client showed by then.
        if (writeAsked) {
          g_writeRequested = 0;
          const std::string part = options.output + ".part";
          if (Write(part, *last.picture)) std::filesystem::rename(part, options.output);
        }
      }
      if (!last.icon) last.icon = ReadIcon(display, window);
    }
    int status = 0;
    const pid_t ended = waitpid(client, &status, WNOHANG);
    if (ended == client) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (ended < 0) return std::nullopt;
    std::this_thread::sleep_for(kCaptureInterval);
  }
}

bool Write(const std::string& path, const platform::gpu::SRgbaImage& picture) {
  if (!platform::gpu::WritePngFile(path, picture)) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s: %d x %d\n", path.c_str(), picture.width, picture.height);
  return true;
}

int Run(const SOptions& options) {
  // A desktop's screen, on which the lobby's window fits whole.
  const CXvfbServer server({"-screen", "0", "1920x1080x24"});
  if (!server.Running()) {
    std::fprintf(stderr, "screenshot: Xvfb cannot be started\n");
    return 1;
  }
  Display* display = XOpenDisplay(server.Name().c_str());
  if (display == nullptr) {
    std::fprintf(stderr, "screenshot: cannot connect to Xvfb on %s\n", server.Name().c_str());
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  SCapture capture;
  std::optional<int> status;
  PassOnStopSignals();
  if (const std::optional<pid_t> client = StartClient(options, server)) {
    g_client = static_cast<sig_atomic_t>(*client);
    status = CaptureUntilExit(display, *client, options, capture);
    g_client = 0;
  } else {
    std::fprintf(stderr, "screenshot: cannot start %s\n", options.client.c_str());
  }
  XCloseDisplay(display);
  if (status && *status != 0) std::fprintf(stderr, "screenshot: the client ended with status %d\n", *status);
  if (!capture.picture) {
    std::fprintf(stderr, "screenshot: the client showed no window\n");
    return 1;
  }
  if (!Write(options.output, *capture.picture)) return 1;
  if (options.icon.empty()) return 0;
  if (!capture.icon) {
    std::fprintf(stderr, "screenshot: the window carried no icon\n");
    return 1;
  }
  return Write(options.icon, *capture.icon) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<SOptions> options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: screenshot [--frames N] [--client PATH] [--icon ICON.png] [--window N] OUTPUT.png [-- "
                 "CLIENT-ARGUMENTS...]\n");
    return 2;
  }
  return Run(*options);
}
