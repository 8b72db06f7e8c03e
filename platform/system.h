#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Facts about the machine and the session the program runs in, and the
// opening of web pages in the user's browser. Every fact is read when asked
// (nothing is cached here); any thread. Tests point the file reads and the
// environment at a tree and a table of their own with UseTestSystem, so that
// no answer depends on the machine that runs them.
//   std::string language = platform::system::InterfaceLanguage();  // "fr_FR"
namespace platform::system {

// The machine's identifier for one application: the HMAC-SHA256 of the
// machine id (/etc/machine-id) keyed with the application id, its first 16
// bytes as upper-case 8-4-4-4-12 hex. The same on every call for one machine
// and application; the machine id itself never comes out. None when the
// machine has no well-formed id.
std::optional<std::string> MachineIdentity(std::string_view applicationId);

// True when a physical network adapter (one with a device behind it, not a
// virtual interface such as a bridge or a tunnel) is up and has a carrier.
bool PhysicalAdapterConnected();

// True when the routing table has a default route through an interface other
// than the loopback.
bool LanReachable();

// The user-interface language from the first non-empty of LC_ALL, LC_MESSAGES
// and LANG: language and territory joined by "_" when the language has two
// letters ("fr_FR.UTF-8" gives "fr_FR"), by "-" when it has three ("fil-PH"),
// as the engine reports it; a value without territory gives the language
// alone. "C", "POSIX", nothing set or a malformed value give "en_US".
std::string InterfaceLanguage();

// The kernel's name and the distribution's, such as
// "Linux Debian GNU/Linux 12 (bookworm)"; the kernel's name alone when the
// distribution does not say.
std::string SystemName();

// The version test the engine's Windows-shaped code asks: the system answers
// as version 10.0 without a service pack, so true for every version up to
// (10, 0, 0), compared major first, then minor, then service pack.
bool VersionAtLeast(int32_t major, int32_t minor, int32_t servicePackMajor);

// A new random (version 4) UUID as lower-case 8-4-4-4-12 text; "" when the
// system has no randomness to give.
std::string RandomUuid();

// Opens an http or https URL in the user's browser: "xdg-open" is started
// with the URL as its only argument, never through a shell, and not waited
// for. Any other scheme, a URL without a host or with blanks or control
// characters is refused. False when refused or when the opener cannot start.
bool OpenInBrowser(std::string_view url);

// What opens a URL that OpenInBrowser accepted; its result is OpenInBrowser's.
using UrlOpener = std::function<bool(const std::string& url)>;
// Makes OpenInBrowser hand accepted URLs to `opener` instead of starting
// xdg-open; an empty function starts xdg-open again.
void UseUrlOpenerForTests(UrlOpener opener);

// Makes a write to a connection whose peer has gone fail with EPIPE instead of
// ending the process: libraries such as the XMPP one write to their sockets
// without MSG_NOSIGNAL. Every program calls it first thing in main.
void IgnoreBrokenPipes();

// Hands the allocator's free pages back to the system. Called once after
// something large was built from data that is gone again (a game table
// from its definitions, files and decoded rows), whose holes would
// otherwise stay resident. Any thread; it takes each heap's lock in turn.
void ReturnFreeHeap();

// Stands in for the machine: files named by absolute paths (/etc, /proc,
// /sys, /usr) are read under `root`, and environment variables come from
// `environment` only (a name it lacks is unset).
struct STestSystem {
  std::string root;
  std::map<std::string, std::string> environment;
};
void UseTestSystem(const STestSystem& system);
void UseRealSystem();

}  // namespace platform::system
