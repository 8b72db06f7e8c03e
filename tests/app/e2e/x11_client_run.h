#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/rgba_image.h"
#include "platform/screen_geometry.h"
#include "tests/app/e2e/lobby_client_run.h"
#include "tests/support/openbox.h"
#include "tests/support/xvfb.h"

struct _XDisplay;

namespace libvint {
class IDisplayObject;
class IGameModule;
class IStage;
class IWindow;
}  // namespace libvint
namespace platform {
class CX11WindowSystem;
}  // namespace platform

// The client run of CLobbyClientRun on the x11 back-end under an Xvfb of its
// own (a 1920 x 1080 screen), with the user's input made by XTest on a second connection and the
// windows read back from the X server. The step runs on the main thread, so
// it may read stages (under their locks) and press at what it finds.
//   CX11ClientRun run;
//   if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
//   run.Run("ticket=T1", [&](CTalmirLobby* lobby) { ... run.Click(point); ... });
class CX11ClientRun {
 public:
  // The desktop the run meets, on a server of its own: by default a screen
  // the lobby's window and its frame fit on, without a window manager.
  struct SDesktop {
    int32_t width = 1920;
    int32_t height = 1080;
    // Openbox frames, places and moves the windows, as on a player's desktop.
    bool windowManager = false;
  };

  explicit CX11ClientRun(const std::vector<std::string>& doubleArguments = {});
  CX11ClientRun(const std::vector<std::string>& doubleArguments, const SDesktop& desktop);
  ~CX11ClientRun();
  CX11ClientRun(const CX11ClientRun&) = delete;
  CX11ClientRun& operator=(const CX11ClientRun&) = delete;

  bool HasServer() const {
    return m_peer != nullptr && m_x11 != nullptr && (m_openbox == nullptr || m_openbox->Running());
  }
  // The test's own connection to the run's X server.
  _XDisplay* Peer() { return m_peer; }
  // The window's frame on the screen as the X server has it: its client
  // area widened by the frame extents the window manager published.
  platform::SRect ServerOuter(libvint::IWindow* window);
  // Starts Debian's openbox on the run's X server, as a desktop has one, and
  // waits until it manages windows; false when it could not. It ends with
  // the run.
  bool StartWindowManager();
  std::string Failure() const;
  CLobbyClientRun& Client() { return m_client; }
  int32_t Run(const std::string& commandLine, CLobbyClientRun::TStep step);

  // The screen point at the fractions (fx, fy) of the named object of the
  // stage (of its child at `child` when that is 0 or more); false while the
  // object is unknown, it or a parent is hidden, or the stage has yet to lay
  // it out.
  // The named object's (or its child's) rectangle in the window's client
  // pixels, as ReadWindow's picture shows it; false as for ScreenPointOf.
  bool ClientRectOf(libvint::IStage* stage, const std::string& name, platform::SRect& out, int32_t child = -1);
  bool ScreenPointOf(libvint::IStage* stage, const std::string& name, float fx, float fy, platform::SPoint& out,
                     int32_t child = -1);
  // As the two above, for an object of the stage found otherwise (one of
  // several of the same name).
  bool ClientRectOfObject(libvint::IStage* stage, const libvint::IDisplayObject* object, platform::SRect& out);
  bool ScreenPointOfObject(libvint::IStage* stage, const libvint::IDisplayObject* object, float fx, float fy,
                           platform::SPoint& out);
  // The first object of that name under the stage that shows (it and every
  // parent visible): one of several of the same name, as on the pages of a
  // page switch; null when none shows.
  static libvint::IDisplayObject* FindShownObject(libvint::IStage* stage, const std::string& name);
  // Whether the named object (the shown one where several share the name)
  // is known and neither it nor a parent waits for the stage to lay it out
  // again.
  static bool LayoutSettled(libvint::IStage* stage, const std::string& name);
  // The first object of that name that shows on any of the module's active
  // stages, with its stage; both null when none shows.
  struct SShown {
    libvint::IStage* stage = nullptr;
    libvint::IDisplayObject* object = nullptr;
  };
  static SShown FindShownOn(libvint::IGameModule& module, const std::string& name);
  // What the shown list of that name holds, read under its stage's lock: the
  // render thread lays its rows out and takes its clicks meanwhile. All
  // defaults while none shows.
  struct SListLook {
    bool shown = false;
    int32_t rows = 0;
    int32_t children = 0;
    int32_t selected = -1;
    int32_t firstShown = 0;
  };
  static SListLook LookAtList(libvint::IStage* stage, const std::string& name);
  // A click at the middle of the shown object of that name (at its child at
  // `child` when that is 0 or more); false while there is none to click.
  bool ClickShown(libvint::IStage* stage, const std::string& name, int32_t child = -1);
  // The same at the object's place in the last layout pass, for a screen
  // whose stage keeps a pass pending (parts of the lobby ask for one after each).
  bool ClickShownAsLaidOut(libvint::IStage* stage, const std::string& name);
  // The shown object's client rectangle as the last layout pass left it.
  static bool ClientRectAsLaidOut(libvint::IStage* stage, const std::string& name, platform::SRect& out);
  // A click on the object of that name shown on any of the module's stages,
  // `fx` of its width from its left edge, half way down; false while none shows.
  bool ClickShownOn(libvint::IGameModule& module, const std::string& name, float fx = 0.5f);
  void Click(const platform::SPoint& point);
  // A drag: the button pressed at a point, moved, released.
  void Press(const platform::SPoint& point);
  void MoveTo(const platform::SPoint& point);
  void Release(const platform::SPoint& point);
  // Types the text's characters (letters, digits and what a US keyboard
  // gives without Shift) where the keyboard focus is.
  void Type(const std::string& text);
  // Presses and releases the key of that X keysym name ("Escape", "Return")
  // where the keyboard focus is.
  void PressKey(const std::string& keysymName);
  // Wheel notches at the point: positive away from the user (up).
  void Wheel(const platform::SPoint& point, int32_t notches);
  // The window's client area as the X server shows it, at the size the
  // server gives it; empty when the server cannot show it (the window partly
  // off the screen).
  platform::gpu::SRgbaImage ReadWindow(libvint::IWindow* window);
  // For a step that waits for the screen to show what it changed: true once
  // a frame begun after the first call was drawn and the X server shows the
  // window as that frame has it (frames reach the server after they are
  // drawn); false meanwhile.
  bool ServerShowsTheChange(libvint::IWindow* window);
  // For a step that reads a changing window: true once the X server shows a
  // frame begun after the first call or a later one (a frame presented after
  // it was drawn: each presentation waits for the server), then starts over;
  // false meanwhile.
  bool ServerShowsAFrameSince(libvint::IWindow* window);
  // The window's title (_NET_WM_NAME, else WM_NAME) and client size as the X
  // server holds them.
  std::string ServerTitle(libvint::IWindow* window);
  // One text property of the window ("_NET_WM_NAME") as the X server holds
  // it; empty when it has none.
  std::string ServerTextProperty(libvint::IWindow* window, const char* name);
  platform::SSize ServerClientSize(libvint::IWindow* window);
  // Whether the X server has the window mapped and viewable.
  bool ServerMapped(libvint::IWindow* window);
  // Asks the window to close as a window manager's close button does
  // (WM_DELETE_WINDOW).
  void AskToClose(libvint::IWindow* window);
  // Resizes the window's client area on the X server, as a player's drag of
  // its frame does (the window manager is asked, where there is one).
  void ResizeOnServer(libvint::IWindow* window, const platform::SSize& size);
  // Moves the window's top left corner to the screen point on the X server,
  // as a player's drag of its title bar does.
  void MoveOnServer(libvint::IWindow* window, const platform::SPoint& topLeft);
  // Writes the picture beside the test program's folder; its path.
  static std::string SavePng(const std::string& name, const platform::gpu::SRgbaImage& picture);

 private:
  void Connect();
  bool ScreenPointIn(libvint::IStage* stage, const platform::SRect& rect, float fx, float fy, platform::SPoint& out);

  std::unique_ptr<CXvfb> m_xvfb;
  std::unique_ptr<COpenbox> m_openbox;
  _XDisplay* m_peer = nullptr;
  std::unique_ptr<platform::CX11WindowSystem> m_x11;
  CLobbyClientRun m_client;
  bool m_changeDrawn = false;
  bool m_frameSinceDrawn = false;
};

// Pixels of the picture within `tolerance` of the colour in each channel,
// inside the rectangle (the whole picture by default).
int32_t CountNear(const platform::gpu::SRgbaImage& picture, uint8_t r, uint8_t g, uint8_t b, int32_t tolerance = 3,
                  platform::SRect area = {0, 0, INT32_MAX, INT32_MAX});
