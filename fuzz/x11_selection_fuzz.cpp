// Another client's answer to a paste, as the X clipboard reads it from a
// real X server (an Xvfb of the entry's own). The first byte picks the
// answer (modulo 5): 0 UTF8_STRING, 1 STRING, 2 UTF8_STRING in INCR pieces,
// 3 a type that is no text, 4 UTF8_STRING refused and STRING given; the
// second the property format (8, 16 or 32 bits), the third the size of the
// INCR pieces; the rest is the data. No crash, leak or undefined behaviour;
// 8-bit text reads as its UTF-8 or Latin-1 units, pieces joined; other
// formats read as no units, a type that is no text as nothing.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "platform/x11_clipboard.h"
#include "tools/xvfb/xvfb_server.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

enum EAnswer { kUtf8, kLatin1, kPieces, kNoText, kLatin1Second };

// The X server, the clipboard and the peer that answers its pastes; all go
// at exit, the X server last.
struct SPeer {
  SPeer() {
    server = std::make_unique<CXvfbServer>();
    if (!server->Running()) std::abort();
    clipboard = platform::CX11Clipboard::Connect(server->Name().c_str());
    display = XOpenDisplay(server->Name().c_str());
    if (!clipboard || display == nullptr) std::abort();
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    clipboardAtom = XInternAtom(display, "CLIPBOARD", False);
    utf8 = XInternAtom(display, "UTF8_STRING", False);
    incremental = XInternAtom(display, "INCR", False);
    image = XInternAtom(display, "image/png", False);
  }
  // The peer's requests go out while the clipboard's window still exists.
  ~SPeer() {
    XCloseDisplay(display);
    clipboard.reset();
  }

  std::unique_ptr<CXvfbServer> server;
  std::unique_ptr<platform::CX11Clipboard> clipboard;
  Display* display = nullptr;
  Window window = 0;
  Atom clipboardAtom = 0;
  Atom utf8 = 0;
  Atom incremental = 0;
  Atom image = 0;
};

SPeer& Peer() {
  static SPeer peer;
  return peer;
}

void Put(Window requestor, Atom property, Atom type, int format, const std::string& bytes) {
  SPeer& peer = Peer();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (format == 8) {
    XChangeProperty(peer.display, requestor, property, type, 8, PropModeReplace, data, static_cast<int>(bytes.size()));
  } else if (format == 16) {
    std::vector<short> units(bytes.size() / 2);
    for (size_t index = 0; index < units.size(); ++index)
      units[index] = static_cast<short>(data[2 * index] | data[2 * index + 1] << 8);
    XChangeProperty(peer.display, requestor, property, type, 16, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(units.data()), static_cast<int>(units.size()));
  } else {
    // Xlib takes 32-bit data as longs.
    std::vector<long> units(bytes.size() / 4);
    for (size_t index = 0; index < units.size(); ++index)
      units[index] = data[4 * index] | data[4 * index + 1] << 8 | data[4 * index + 2] << 16 |
                     static_cast<long>(data[4 * index + 3]) << 24;
    XChangeProperty(peer.display, requestor, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(units.data()), static_cast<int>(units.size()));
  }
}

void Notify(const XSelectionRequestEvent& request, Atom property) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = property;
  XSendEvent(Peer().display, request.requestor, False, NoEventMask, &reply);
}

// Answers the paste until it is read; pieces go one at a time, each once
// the reader deleted the last (a delete counts only after our own change,
// since one left from the last paste may still come).
std::optional<std::u16string> Serve(EAnswer answer, int format, size_t pieceBytes, const std::string& bytes) {
  SPeer& peer = Peer();
  XSetSelectionOwner(peer.display, peer.clipboardAtom, peer.window, CurrentTime);
  XSync(peer.display, True);
  auto pasted = std::async(std::launch::async, [&peer] { return peer.clipboard->GetUnits(); });
  Window reader = 0;
  Atom property = 0;
  size_t sent = 0;
  bool piecesDone = false;
  bool ownChangeSeen = false;
  XEvent event;
  while (pasted.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    if (XCheckTypedEvent(peer.display, SelectionRequest, &event)) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      reader = request.requestor;
      property = request.property;
      if (answer == kNoText) {
        Put(reader, property, peer.image, 8, bytes);
      } else if (answer == kPieces) {
        XSelectInput(peer.display, reader, PropertyChangeMask);
        const long size = static_cast<long>(bytes.size());
        XChangeProperty(peer.display, reader, property, peer.incremental, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        ownChangeSeen = false;
      } else if (answer == kLatin1Second && request.target != XA_STRING) {
        Notify(request, None);
        XFlush(peer.display);
        continue;
      } else {
        Put(reader, property, answer == kUtf8 ? peer.utf8 : XA_STRING, format, bytes);
      }
      Notify(request, property);
      XFlush(peer.display);
    } else if (reader != 0 && XCheckTypedWindowEvent(peer.display, reader, PropertyNotify, &event)) {
      if (event.xproperty.atom != property) continue;
      if (event.xproperty.state == PropertyNewValue) {
        ownChangeSeen = true;
      } else if (ownChangeSeen && !piecesDone) {
        const std::string piece = bytes.substr(sent, pieceBytes);
        sent += piece.size();
        piecesDone = piece.empty();
        Put(reader, property, peer.utf8, 8, piece);
        ownChangeSeen = false;
        XFlush(peer.display);
      }
    } else {
      XFlush(peer.display);
      std::this_thread::yield();
    }
  }
  if (reader != 0) XSelectInput(peer.display, reader, NoEventMask);
  XSync(peer.display, False);
  return pasted.get();
}

std::u16string Latin1(const std::string& bytes) {
  std::u16string units;
  for (char byte : bytes) units.push_back(static_cast<char16_t>(static_cast<uint8_t>(byte)));
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const auto answer = static_cast<EAnswer>(data[0] % 5);
  const int format = 8 << (data[1] % 3);
  const size_t pieceBytes = 1 + data[2];
  const std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::optional<std::u16string> pasted = Serve(answer, format, pieceBytes, bytes);
  std::optional<std::u16string> expected;
  switch (answer) {
    case kUtf8:
      expected = format == 8 ? platform::text::FromUtf8(bytes) : std::u16string();
      break;
    case kLatin1:
    case kLatin1Second:
      expected = format == 8 ? Latin1(bytes) : std::u16string();
      break;
    case kPieces:
      expected = platform::text::FromUtf8(bytes);
      break;
    case kNoText:
      break;
  }
  if (pasted != expected) std::abort();
  return 0;
}
