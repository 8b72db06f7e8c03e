#include "tests/app/e2e/x11_client_run.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "libvint/core/igame_module.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "platform/x11_errors.h"
#include "platform/window_system.h"
#include "platform/x11_window_system.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include "tests/tndpokerlib/table/table_x11_support.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

CX11ClientRun::CX11ClientRun(const std::vector<std::string>& doubleArguments)
    : CX11ClientRun(doubleArguments, SDesktop{}) {}

CX11ClientRun::CX11ClientRun(const std::vector<std::string>& doubleArguments, const SDesktop& desktop)
    : m_client(doubleArguments) {
  // A later "-screen 0" replaces the server's own.
  const std::string screen = std::to_string(desktop.width) + "x" + std::to_string(desktop.height) + "x24";
  m_xvfb = std::make_unique<CXvfb>(std::vector<std::string>{"-screen", "0", screen});
  if (desktop.windowManager && m_xvfb->Running()) m_openbox = std::make_unique<COpenbox>(m_xvfb->Name());
  Connect();
}

void CX11ClientRun::Connect() {
  if (!m_xvfb->Running() || (m_openbox != nullptr && !m_openbox->Running())) return;
  m_peer = XOpenDisplay(m_xvfb->Name().c_str());
  m_x11 = platform::CX11WindowSystem::Connect(m_xvfb->Name().c_str());
  // A window read while it is partly off the screen answers an error, which
  // must not end the test program: ReadWindow then gives an empty picture.
  if (m_peer == nullptr) return;
  platform::x11errors::Install();
  platform::x11errors::Trap(m_peer);
}

CX11ClientRun::~CX11ClientRun() {
  m_x11.reset();
  if (m_peer != nullptr) {
    platform::x11errors::Untrap(m_peer);
    XCloseDisplay(m_peer);
  }
  m_openbox.reset();
}

bool CX11ClientRun::StartWindowManager() {
  if (!HasServer()) return false;
  if (m_openbox == nullptr) m_openbox = std::make_unique<COpenbox>(m_xvfb->Name());
  return m_openbox->Running();
}

std::string CX11ClientRun::Failure() const {
  if (!m_xvfb->Running()) return "no X server for the x11 back-end: " + m_xvfb->Failure();
  if (m_openbox != nullptr && !m_openbox->Running()) return "no window manager: " + m_openbox->Failure();
  return HasServer() ? std::string() : "the X server " + m_xvfb->Name() + " does not answer";
}

int32_t CX11ClientRun::Run(const std::string& commandLine, CLobbyClientRun::TStep step) {
  // The run's windows, its clipboard and whatever reads $DISPLAY meet this server.
  setenv("DISPLAY", m_xvfb->Name().c_str(), 1);
  platform::UseWindowSystemForTests(m_x11.get());
  const int32_t exitCode = m_client.Run(commandLine, std::move(step));
  platform::UseWindowSystemForTests(nullptr);
  return exitCode;
}

namespace {

// An object shown but not laid out yet still has the place it was made at:
// the stage places it when it next draws, and a player clicks only what was drawn.
bool LayoutPending(const libvint::CDisplayObject& object) {
  for (const libvint::IDisplayObject* node = &object; node != nullptr; node = node->GetParent()) {
    const auto* shape = dynamic_cast<const libvint::CDisplayObject*>(node);
    if (shape != nullptr && shape->IsLayoutRequested()) return true;
  }
  return false;
}

}  // namespace

bool CX11ClientRun::ClientRectOf(libvint::IStage* stage, const std::string& name, platform::SRect& out, int32_t child) {
  if (stage == nullptr) return false;
  stage->GetStageObject().Lock();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name.c_str()));
  if (object != nullptr && child >= 0) {
    object = child < object->GetNumChildren() ? object->GetChildObjectAt(child) : nullptr;
  }
  const bool found = object != nullptr && ClientRectOfObject(stage, object, out);
  stage->GetStageObject().Unlock();
  return found;
}

bool CX11ClientRun::ClientRectOfObject(libvint::IStage* stage, const libvint::IDisplayObject* object,
                                       platform::SRect& out) {
  if (stage == nullptr || object == nullptr) return false;
  const auto* shape = dynamic_cast<const libvint::CDisplayObject*>(object);
  bool shown = shape != nullptr;
  for (const libvint::IDisplayObject* node = object; shown && node != nullptr; node = node->GetParent()) {
    shown = node->IsVisible();
  }
  if (!shown) return false;
  stage->GetStageObject().Lock();
  if (LayoutPending(*shape)) {
    stage->GetStageObject().Unlock();
    return false;
  }
  libvint::SRect bounds{};
  shape->GetBounds(&stage->GetStageObject(), bounds);
  const libvint::SRect viewport = stage->GetViewportRect();
  const libvint::SSize size = stage->GetStageObjectSize();
  stage->GetStageObject().Unlock();
  if (size.width == 0 || size.height == 0 || bounds.right <= bounds.left) return false;
  // Stage units to the window's client pixels, through the stage's viewport.
  const auto x = [&](int32_t at) {
    return viewport.left +
           static_cast<int32_t>(static_cast<float>(at) * static_cast<float>(viewport.right - viewport.left) /
                                static_cast<float>(size.width));
  };
  const auto y = [&](int32_t at) {
    return viewport.top +
           static_cast<int32_t>(static_cast<float>(at) * static_cast<float>(viewport.bottom - viewport.top) /
                                static_cast<float>(size.height));
  };
  out = {x(bounds.left), y(bounds.top), x(bounds.right), y(bounds.bottom)};
  return true;
}

bool CX11ClientRun::ScreenPointOf(libvint::IStage* stage, const std::string& name, float fx, float fy,
                                  platform::SPoint& out, int32_t child) {
  platform::SRect rect;
  return ClientRectOf(stage, name, rect, child) && ScreenPointIn(stage, rect, fx, fy, out);
}

bool CX11ClientRun::ScreenPointOfObject(libvint::IStage* stage, const libvint::IDisplayObject* object, float fx,
                                        float fy, platform::SPoint& out) {
  platform::SRect rect;
  return ClientRectOfObject(stage, object, rect) && ScreenPointIn(stage, rect, fx, fy, out);
}

bool CX11ClientRun::ScreenPointIn(libvint::IStage* stage, const platform::SRect& rect, float fx, float fy,
                                  platform::SPoint& out) {
  if (stage == nullptr || stage->GetWindow() == nullptr) return false;
  const std::optional<platform::SWindowFacts> facts = m_x11->Facts(stage->GetWindow()->GetNativeHandle());
  if (!facts) return false;
  out.x = facts->client.left + rect.left + static_cast<int32_t>(fx * static_cast<float>(rect.Width()));
  out.y = facts->client.top + rect.top + static_cast<int32_t>(fy * static_cast<float>(rect.Height()));
  return true;
}

namespace {

bool Showing(const libvint::IDisplayObject* object) {
  for (; object != nullptr; object = object->GetParent())
    if (!object->IsVisible()) return false;
  return true;
}

libvint::IDisplayObject* ShownUnder(libvint::IDisplayObject& root, const std::string& name) {
  if (root.GetName() == name.c_str() && Showing(&root)) return &root;
  for (int32_t i = 0; i < root.GetNumChildren(); ++i) {
    const std::shared_ptr<libvint::IDisplayObject> child = root.GetChildAt(i);
    if (!child) continue;
    if (libvint::IDisplayObject* found = ShownUnder(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

CX11ClientRun::SShown CX11ClientRun::FindShownOn(libvint::IGameModule& module, const std::string& name) {
  std::vector<libvint::IStage*> stages;
  module.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage == nullptr || !stage->IsActive()) continue;
    if (libvint::IDisplayObject* found = FindShownObject(stage, name)) return {stage, found};
  }
  return {};
}

bool CX11ClientRun::LayoutSettled(libvint::IStage* stage, const std::string& name) {
  if (stage == nullptr) return false;
  stage->GetStageObject().Lock();
  // A hidden one of the same name (another game's page) is never laid out
  // again: the shown one counts.
  libvint::IDisplayObject* found = ShownUnder(stage->GetStageObject(), name);
  if (found == nullptr) found = stage->FindObjectByName(name.c_str());
  const auto* object = dynamic_cast<const libvint::CDisplayObject*>(found);
  const bool settled = object != nullptr && !LayoutPending(*object);
  stage->GetStageObject().Unlock();
  return settled;
}

libvint::IDisplayObject* CX11ClientRun::FindShownObject(libvint::IStage* stage, const std::string& name) {
  if (stage == nullptr) return nullptr;
  stage->GetStageObject().Lock();
  libvint::IDisplayObject* found = ShownUnder(stage->GetStageObject(), name);
  stage->GetStageObject().Unlock();
  return found;
}

CX11ClientRun::SListLook CX11ClientRun::LookAtList(libvint::IStage* stage, const std::string& name) {
  if (stage == nullptr) return {};
  stage->GetStageObject().Lock();
  const auto* list = dynamic_cast<libvint::CListView*>(ShownUnder(stage->GetStageObject(), name));
  SListLook look;
  if (list != nullptr) {
    const auto provider = list->GetDataProvider();
    look = {true, provider ? provider->GetCount() : 0, list->GetNumChildren(), list->GetSelectedPosition(),
            list->GetFirstShownPosition()};
  }
  stage->GetStageObject().Unlock();
  return look;
}

bool CX11ClientRun::ClickShown(libvint::IStage* stage, const std::string& name, int32_t child) {
  libvint::IDisplayObject* found = FindShownObject(stage, name);
  if (found != nullptr && child >= 0) {
    stage->GetStageObject().Lock();
    auto* parent = dynamic_cast<libvint::CDisplayObject*>(found);
    found = parent != nullptr && child < parent->GetNumChildren() ? parent->GetChildObjectAt(child) : nullptr;
    stage->GetStageObject().Unlock();
  }
  platform::SPoint point;
  if (found == nullptr || !ScreenPointOfObject(stage, found, 0.5f, 0.5f, point)) return false;
  Click(point);
  return true;
}

bool CX11ClientRun::ClientRectAsLaidOut(libvint::IStage* stage, const std::string& name, platform::SRect& out) {
  auto* found = dynamic_cast<libvint::CDisplayObject*>(FindShownObject(stage, name));
  if (found == nullptr) return false;
  stage->GetStageObject().Lock();
  libvint::SRect bounds{};
  found->GetBounds(&stage->GetStageObject(), bounds);
  const libvint::SRect viewport = stage->GetViewportRect();
  const libvint::SSize size = stage->GetStageObjectSize();
  stage->GetStageObject().Unlock();
  if (size.width == 0 || size.height == 0 || bounds.right <= bounds.left) return false;
  const float sx = static_cast<float>(viewport.right - viewport.left) / static_cast<float>(size.width);
  const float sy = static_cast<float>(viewport.bottom - viewport.top) / static_cast<float>(size.height);
  out = {viewport.left + static_cast<int32_t>(static_cast<float>(bounds.left) * sx),
         viewport.top + static_cast<int32_t>(static_cast<float>(bounds.top) * sy),
         viewport.left + static_cast<int32_t>(static_cast<float>(bounds.right) * sx),
         viewport.top + static_cast<int32_t>(static_cast<float>(bounds.bottom) * sy)};
  return true;
}

bool CX11ClientRun::ClickShownAsLaidOut(libvint::IStage* stage, const std::string& name) {
  platform::SRect rect{};
  platform::SPoint point;
  if (!ClientRectAsLaidOut(stage, name, rect) || !ScreenPointIn(stage, rect, 0.5f, 0.5f, point)) return false;
  Click(point);
  return true;
}

bool CX11ClientRun::ClickShownOn(libvint::IGameModule& module, const std::string& name, float fx) {
  const SShown found = FindShownOn(module, name);
  platform::SPoint point;
  if (found.object == nullptr || !ScreenPointOfObject(found.stage, found.object, fx, 0.5f, point)) return false;
  Click(point);
  return true;
}

void CX11ClientRun::Click(const platform::SPoint& point) {
  XTestFakeMotionEvent(m_peer, 0, point.x, point.y, CurrentTime);
  XTestFakeButtonEvent(m_peer, 1, True, CurrentTime);
  XTestFakeButtonEvent(m_peer, 1, False, CurrentTime);
  XSync(m_peer, False);
}

void CX11ClientRun::Press(const platform::SPoint& point) {
  XTestFakeMotionEvent(m_peer, 0, point.x, point.y, CurrentTime);
  XTestFakeButtonEvent(m_peer, 1, True, CurrentTime);
  XSync(m_peer, False);
}

void CX11ClientRun::MoveTo(const platform::SPoint& point) {
  XTestFakeMotionEvent(m_peer, 0, point.x, point.y, CurrentTime);
  XSync(m_peer, False);
}

void CX11ClientRun::Release(const platform::SPoint& point) {
  XTestFakeMotionEvent(m_peer, 0, point.x, point.y, CurrentTime);
  XTestFakeButtonEvent(m_peer, 1, False, CurrentTime);
  XSync(m_peer, False);
}

void CX11ClientRun::Type(const std::string& text) {
  for (const char c : text) {
    const char name[2] = {c, '\0'};
    const KeySym symbol = c == '.' ? XK_period : c == ',' ? XK_comma : c == ' ' ? XK_space : XStringToKeysym(name);
    const KeyCode code = XKeysymToKeycode(m_peer, symbol);
    if (code == 0) continue;
    XTestFakeKeyEvent(m_peer, code, True, CurrentTime);
    XTestFakeKeyEvent(m_peer, code, False, CurrentTime);
  }
  XSync(m_peer, False);
}

void CX11ClientRun::PressKey(const std::string& keysymName) {
  const KeyCode code = XKeysymToKeycode(m_peer, XStringToKeysym(keysymName.c_str()));
  if (code == 0) return;
  XTestFakeKeyEvent(m_peer, code, True, CurrentTime);
  XTestFakeKeyEvent(m_peer, code, False, CurrentTime);
  XSync(m_peer, False);
}

void CX11ClientRun::Wheel(const platform::SPoint& point, int32_t notches) {
  XTestFakeMotionEvent(m_peer, 0, point.x, point.y, CurrentTime);
  // X reports the wheel as buttons 4 (up) and 5 (down).
  const unsigned int button = notches > 0 ? 4 : 5;
  for (int32_t i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(m_peer, button, True, CurrentTime);
    XTestFakeButtonEvent(m_peer, button, False, CurrentTime);
  }
  XSync(m_peer, False);
}

platform::SRect CX11ClientRun::ServerOuter(libvint::IWindow* window) {
  if (window == nullptr) return {};
  const unsigned long xid = m_x11->NativeWindow(window->GetNativeHandle());
  XSync(m_peer, False);
  XWindowAttributes attributes{};
  if (xid == 0 || XGetWindowAttributes(m_peer, xid, &attributes) == 0) return {};
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(m_peer, xid, DefaultRootWindow(m_peer), 0, 0, &x, &y, &child);
  long extents[4] = {0, 0, 0, 0};
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(m_peer, xid, XInternAtom(m_peer, "_NET_FRAME_EXTENTS", False), 0, 4, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count == 4) {
    const auto* longs = reinterpret_cast<const long*>(data);
    std::copy(longs, longs + 4, extents);
  }
  if (data != nullptr) XFree(data);
  return {static_cast<int32_t>(x - extents[0]), static_cast<int32_t>(y - extents[2]),
          static_cast<int32_t>(x + attributes.width + extents[1]),
          static_cast<int32_t>(y + attributes.height + extents[3])};
}

platform::gpu::SRgbaImage CX11ClientRun::ReadWindow(libvint::IWindow* window) {
  const platform::SSize size = ServerClientSize(window);
  if (size.width <= 0 || size.height <= 0) return {};
  return tabletest::ReadX11Window(m_peer, m_x11->NativeWindow(window->GetNativeHandle()), size.width, size.height);
}

bool CX11ClientRun::ServerShowsTheChange(libvint::IWindow* window) {
  if (!m_changeDrawn) m_changeDrawn = m_client.DrewSinceAsked(window);
  if (!m_changeDrawn) return false;
  // Not shown yet: a later frame is compared next (the screen may go on changing meanwhile).
  m_changeDrawn = false;
  const platform::gpu::SRgbaImage drawn = m_client.Picture();
  const platform::gpu::SRgbaImage shown = ReadWindow(window);
  if (drawn.width != shown.width || drawn.height != shown.height || drawn.pixels.size() != shown.pixels.size())
    return false;
  // The colour channels only: the server keeps no alpha.
  size_t differing = 0;
  for (size_t i = 0; i + 3 < drawn.pixels.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(int32_t{drawn.pixels[i + c]} - int32_t{shown.pixels[i + c]}) > 2) {
        ++differing;
        break;
      }
    }
  }
  return differing * 1000 <= drawn.pixels.size() / 4;
}

bool CX11ClientRun::ServerShowsAFrameSince(libvint::IWindow* window) {
  if (!m_frameSinceDrawn) {
    m_frameSinceDrawn = m_client.DrewSinceAsked(window);
    // The next frame is drawn once that one was presented.
    if (m_frameSinceDrawn) m_client.RequestPicture(window);
    return false;
  }
  if (!m_client.HasPicture()) return false;
  m_frameSinceDrawn = false;
  return true;
}

platform::SSize CX11ClientRun::ServerClientSize(libvint::IWindow* window) {
  if (window == nullptr || window->GetNativeHandle() == 0) return {};
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(m_peer, m_x11->NativeWindow(window->GetNativeHandle()), &attributes) == 0) return {};
  return {attributes.width, attributes.height};
}

bool CX11ClientRun::ServerMapped(libvint::IWindow* window) {
  if (window == nullptr || window->GetNativeHandle() == 0) return false;
  XWindowAttributes attributes{};
  return XGetWindowAttributes(m_peer, m_x11->NativeWindow(window->GetNativeHandle()), &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

void CX11ClientRun::AskToClose(libvint::IWindow* window) {
  if (window == nullptr || window->GetNativeHandle() == 0) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = m_x11->NativeWindow(window->GetNativeHandle());
  event.xclient.message_type = XInternAtom(m_peer, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_peer, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(m_peer, event.xclient.window, False, NoEventMask, &event);
  XSync(m_peer, False);
}

void CX11ClientRun::ResizeOnServer(libvint::IWindow* window, const platform::SSize& size) {
  if (window == nullptr || window->GetNativeHandle() == 0) return;
  XResizeWindow(m_peer, m_x11->NativeWindow(window->GetNativeHandle()), static_cast<unsigned>(size.width),
                static_cast<unsigned>(size.height));
  XSync(m_peer, False);
}

void CX11ClientRun::MoveOnServer(libvint::IWindow* window, const platform::SPoint& topLeft) {
  if (window == nullptr || window->GetNativeHandle() == 0) return;
  XMoveWindow(m_peer, m_x11->NativeWindow(window->GetNativeHandle()), topLeft.x, topLeft.y);
  XSync(m_peer, False);
}

std::string CX11ClientRun::ServerTitle(libvint::IWindow* window) {
  for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
    std::string title = ServerTextProperty(window, name);
    if (!title.empty()) return title;
  }
  return {};
}

std::string CX11ClientRun::ServerTextProperty(libvint::IWindow* window, const char* name) {
  if (window == nullptr || window->GetNativeHandle() == 0) return {};
  const Window xid = m_x11->NativeWindow(window->GetNativeHandle());
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(m_peer, name, False);
  const bool read = XGetWindowProperty(m_peer, xid, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                                       &after, &data) == Success;
  std::string text = read && data != nullptr && format == 8 ? std::string(reinterpret_cast<char*>(data), count) : "";
  if (data != nullptr) XFree(data);
  return text;
}

std::string CX11ClientRun::SavePng(const std::string& name, const platform::gpu::SRgbaImage& picture) {
  const std::string path =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
  return platform::gpu::WritePngFile(path, picture) ? path : "";
}

int32_t CountNear(const platform::gpu::SRgbaImage& picture, uint8_t r, uint8_t g, uint8_t b, int32_t tolerance,
                  platform::SRect area) {
  int32_t count = 0;
  const int32_t right = std::min(area.right, picture.width);
  const int32_t bottom = std::min(area.bottom, picture.height);
  for (int32_t y = std::max(area.top, 0); y < bottom; ++y) {
    for (int32_t x = std::max(area.left, 0); x < right; ++x) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      count += std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
  }
  return count;
}
