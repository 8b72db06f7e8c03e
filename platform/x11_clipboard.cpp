#include "platform/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <future>
#include <utility>

#include "platform/text.h"
#include "platform/x11_errors.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Longer than the thread's own read timeout, so that the thread has always
// given up first.
constexpr std::chrono::milliseconds kCallerTimeout = CX11Clipboard::kReadTimeout + std::chrono::seconds(1);
// Property reads ask for this many 32-bit units at a time.
constexpr long kPropertyChunkUnits = 1 << 20;
// Room for the request header of a property change.
constexpr size_t kRequestHeaderBytes = 64;

std::u16string FromLatin1(const std::string& bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (char byte : bytes) units.push_back(static_cast<char16_t>(static_cast<uint8_t>(byte)));
  return units;
}

}  // namespace

struct CX11Clipboard::SRead {
  std::promise<Text> reply;
  // UTF8_STRING first; STRING when the owner refuses it.
  unsigned long target = 0;
  bool incremental = false;
  std::string received;
  Clock::time_point deadline;
};

std::unique_ptr<CX11Clipboard> CX11Clipboard::Connect(const char* displayName) {
  XInitThreads();
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) return nullptr;
  const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::unique_ptr<CX11Clipboard>(new CX11Clipboard(display, wake));
}

// Another client's requests can name windows that are gone by the time they
// are answered, so errors on this connection are trapped.
CX11Clipboard::CX11Clipboard(Display* display, int wake) : m_display(display), m_wake(wake) {
  x11errors::Trap(m_display);
  m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(m_display, m_window, PropertyChangeMask);
  m_atoms.clipboard = XInternAtom(m_display, "CLIPBOARD", False);
  m_atoms.targets = XInternAtom(m_display, "TARGETS", False);
  m_atoms.utf8String = XInternAtom(m_display, "UTF8_STRING", False);
  m_atoms.incremental = XInternAtom(m_display, "INCR", False);
  m_atoms.transfer = XInternAtom(m_display, "TND_CLIPBOARD", False);
  const long maxUnits =
      XExtendedMaxRequestSize(m_display) > 0 ? XExtendedMaxRequestSize(m_display) : XMaxRequestSize(m_display);
  m_maxPropertyBytes = static_cast<size_t>(maxUnits) * 4 - kRequestHeaderBytes;
  XFlush(m_display);
  m_thread = std::thread([this] { Run(); });
}

CX11Clipboard::~CX11Clipboard() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  Wake();
  m_thread.join();
  XDestroyWindow(m_display, m_window);
  XSync(m_display, False);
  x11errors::Untrap(m_display);
  XCloseDisplay(m_display);
  close(m_wake);
}

bool CX11Clipboard::PutUnits(std::u16string_view units) { return Put(std::u16string(units)); }

bool CX11Clipboard::PutBytes(std::string_view bytes) { return Put(std::string(bytes)); }

std::optional<std::u16string> CX11Clipboard::GetUnits() {
  std::lock_guard readLock(m_readMutex);
  auto read = std::make_shared<SRead>();
  std::future<Text> answer = read->reply.get_future();
  Push([this, read] { StartRead(read); });
  if (answer.wait_for(kCallerTimeout) != std::future_status::ready) return std::nullopt;
  return answer.get();
}

std::optional<std::string> CX11Clipboard::GetBytes() {
  Content content = HeldContent();
  if (const std::string* bytes = std::get_if<std::string>(&content)) return *bytes;
  return std::nullopt;
}

void CX11Clipboard::Empty() {
  OnThread([this] {
    XSetSelectionOwner(m_display, m_atoms.clipboard, None, CurrentTime);
    // Done once Empty returns, for every other client too.
    XSync(m_display, False);
    m_content = std::monostate{};
  });
}

bool CX11Clipboard::OnThread(std::function<void()> work) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  Push([work = std::move(work), done] {
    work();
    done->set_value();
  });
  return finished.wait_for(kCallerTimeout) == std::future_status::ready;
}

void CX11Clipboard::Push(std::function<void()> task) {
  {
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
  }
  Wake();
}

// A full counter only means the thread has wake-ups waiting already.
void CX11Clipboard::Wake() {
  const uint64_t one = 1;
  (void)!write(m_wake, &one, sizeof one);
}

// What we hold, once the server confirms that we still own the selection.
CX11Clipboard::Content CX11Clipboard::HeldContent() {
  auto held = std::make_shared<Content>();
  if (!OnThread([this, held] { *held = Owns() ? m_content : Content{}; })) return {};
  return *held;
}

bool CX11Clipboard::Put(Content content) {
  const std::string* bytes = std::get_if<std::string>(&content);
  const size_t length = bytes != nullptr ? bytes->size() : text::ToUtf8(std::get<std::u16string>(content)).size();
  if (length > m_maxPropertyBytes) return false;
  auto owned = std::make_shared<bool>(false);
  const bool finished = OnThread([this, owned, content = std::move(content)]() mutable {
    XSetSelectionOwner(m_display, m_atoms.clipboard, m_window, CurrentTime);
    *owned = XGetSelectionOwner(m_display, m_atoms.clipboard) == m_window;
    m_content = *owned ? std::move(content) : Content{};
  });
  return finished && *owned;
}

void CX11Clipboard::Run() {
  for (;;) {
    {
      std::lock_guard lock(m_mutex);
      if (m_stopping) break;
    }
    RunTasks();
    while (XPending(m_display) > 0) {
      XEvent event;
      XNextEvent(m_display, &event);
      Handle(event);
    }
    if (m_read != nullptr && Clock::now() >= m_read->deadline) {
      FinishRead(std::nullopt);
      continue;
    }
    pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wake, POLLIN, 0}};
    if (poll(fds, 2, PollTimeoutMs()) < 0 && errno != EINTR) break;
    uint64_t count = 0;
    if ((fds[1].revents & POLLIN) != 0) (void)!read(m_wake, &count, sizeof count);
  }
  FinishRead(std::nullopt);
}

void CX11Clipboard::RunTasks() {
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard lock(m_mutex);
    tasks.swap(m_tasks);
  }
  for (auto& task : tasks) task();
}

void CX11Clipboard::Handle(XEvent& event) {
  switch (event.type) {
    case SelectionRequest:
      Answer(event);
      break;
    case SelectionClear:
      if (event.xselectionclear.selection == m_atoms.clipboard) m_content = std::monostate{};
      break;
    case SelectionNotify:
      OnSelectionNotify(event);
      break;
    case PropertyNotify:
      OnPropertyNotify(event);
      break;
    default:
      break;
  }
}

// A requestor that names no property is an old one: the target names it.
void CX11Clipboard::Answer(XEvent& event) {
  const XSelectionRequestEvent& request = event.xselectionrequest;
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  const Atom property = request.property != None ? request.property : request.target;
  const bool ours = request.selection == m_atoms.clipboard && request.owner == m_window &&
                    !std::holds_alternative<std::monostate>(m_content);
  if (ours && request.target == m_atoms.targets) {
    const Atom targets[] = {m_atoms.targets, m_atoms.utf8String};
    XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets), 2);
    reply.xselection.property = property;
  } else if (ours && request.target == m_atoms.utf8String) {
    const std::string* bytes = std::get_if<std::string>(&m_content);
    const std::string utf8 = bytes != nullptr ? *bytes : text::ToUtf8(std::get<std::u16string>(m_content));
    if (utf8.size() <= m_maxPropertyBytes) {
      XChangeProperty(m_display, request.requestor, property, m_atoms.utf8String, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
      reply.xselection.property = property;
    }
  }
  XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
}

// Our own content needs no trip through the server; another owner is asked
// to convert into our transfer property.
void CX11Clipboard::StartRead(std::shared_ptr<SRead> read) {
  FinishRead(std::nullopt);
  m_read = std::move(read);
  if (Owns()) {
    const std::u16string* units = std::get_if<std::u16string>(&m_content);
    FinishRead(units != nullptr ? Text(*units) : std::nullopt);
    return;
  }
  m_content = std::monostate{};
  if (XGetSelectionOwner(m_display, m_atoms.clipboard) == None) {
    FinishRead(std::nullopt);
    return;
  }
  m_read->target = m_atoms.utf8String;
  m_read->deadline = Clock::now() + kReadTimeout;
  XDeleteProperty(m_display, m_window, m_atoms.transfer);
  XConvertSelection(m_display, m_atoms.clipboard, m_read->target, m_atoms.transfer, m_window, CurrentTime);
}

void CX11Clipboard::OnSelectionNotify(XEvent& event) {
  const XSelectionEvent& notify = event.xselection;
  if (m_read == nullptr || m_read->incremental || notify.requestor != m_window ||
      notify.selection != m_atoms.clipboard || notify.target != m_read->target) {
    return;
  }
  if (notify.property == None) {
    if (m_read->target == XA_STRING) {
      FinishRead(std::nullopt);
      return;
    }
    m_read->target = XA_STRING;
    XConvertSelection(m_display, m_atoms.clipboard, XA_STRING, m_atoms.transfer, m_window, CurrentTime);
    return;
  }
  auto transfer = TakeTransfer();
  if (!transfer) {
    FinishRead(std::nullopt);
    return;
  }
  // A large text comes in pieces, each announced by a new value of the
  // property once we deleted the last one.
  if (transfer->first == m_atoms.incremental) {
    m_read->incremental = true;
    m_read->deadline = Clock::now() + kReadTimeout;
    return;
  }
  if (transfer->first == m_atoms.utf8String) {
    FinishRead(text::FromUtf8(transfer->second));
  } else if (transfer->first == XA_STRING) {
    FinishRead(FromLatin1(transfer->second));
  } else {
    FinishRead(std::nullopt);
  }
}

void CX11Clipboard::OnPropertyNotify(XEvent& event) {
  const XPropertyEvent& change = event.xproperty;
  if (m_read == nullptr || !m_read->incremental || change.window != m_window || change.atom != m_atoms.transfer ||
      change.state != PropertyNewValue) {
    return;
  }
  auto piece = TakeTransfer();
  if (!piece) {
    FinishRead(std::nullopt);
    return;
  }
  if (!piece->second.empty()) {
    m_read->received += piece->second;
    m_read->deadline = Clock::now() + kReadTimeout;
    return;
  }
  FinishRead(m_read->target == XA_STRING ? FromLatin1(m_read->received) : text::FromUtf8(m_read->received));
}

void CX11Clipboard::FinishRead(Text text) {
  if (m_read == nullptr) return;
  m_read->reply.set_value(std::move(text));
  m_read.reset();
}

std::optional<std::pair<unsigned long, std::string>> CX11Clipboard::TakeTransfer() {
  std::pair<unsigned long, std::string> taken;
  long offset = 0;
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, m_window, m_atoms.transfer, offset, kPropertyChunkUnits, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success) {
      return std::nullopt;
    }
    if (type == None) return std::nullopt;
    taken.first = type;
    // Only 8-bit data is text; the INCR marker's size is not needed.
    if (format == 8 && data != nullptr) taken.second.append(reinterpret_cast<const char*>(data), count);
    if (data != nullptr) XFree(data);
    if (after == 0 || format != 8) break;
    offset += kPropertyChunkUnits;
  }
  XDeleteProperty(m_display, m_window, m_atoms.transfer);
  return taken;
}

bool CX11Clipboard::Owns() { return XGetSelectionOwner(m_display, m_atoms.clipboard) == m_window; }

int CX11Clipboard::PollTimeoutMs() const {
  if (m_read == nullptr || m_read->target == 0) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_read->deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left + 1, 0, 60000));
}

}  // namespace platform
