#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Keeps the program to one running instance per user and name, and carries
// the command line of every later start to that instance. The first process
// claims the gate (an exclusive lock on a file in a folder of the user's own,
// mode 0700, under $XDG_RUNTIME_DIR when that is the user's own, else named
// with the user id under the scratch folder) and
// listens on a Unix socket beside it; a later start finds the claim taken and
// hands its command line over, one connection per hand-over, so that each
// arrives once and in the order they were made. Both ends check that the
// other runs as the same user.
//   if (auto gate = CInstanceGate::TryClaim(kName)) { ... gate->NextHandover() ... }
//   else CInstanceGate::HandTo(kName, ProcessCommandLine());
class CInstanceGate {
 public:
  // The most bytes one hand-over carries; longer command lines are cut.
  static constexpr size_t kMaxHandoverBytes = 1024;
  // How long a hand-over that has connected may take to arrive before it is
  // dropped; until then later ones wait behind it.
  static constexpr int64_t kHandoverPatienceNs = 2'000'000'000;

  // Claims the gate of `name` for this process. Null when another process
  // holds it, or when its folder cannot be made (or is not the user's own,
  // with no access for others) or the socket cannot listen.
  static std::unique_ptr<CInstanceGate> TryClaim(std::string_view name);

  // Gives the command line to the process holding the gate of `name`: up to
  // the first NUL byte, cut to kMaxHandoverBytes without splitting a UTF-8
  // sequence. False when no process holds the gate, none listens, or the
  // listener runs as another user. It may wait up to a second for a holder
  // that has just claimed the gate to start listening.
  static bool HandTo(std::string_view name, std::string_view commandLine);

  // Puts the gates' folders under `folder` instead of the system's; an empty
  // folder goes back to the system's. The folder must exist.
  static void UseRuntimeFolderForTests(const std::string& folder);

  CInstanceGate(const CInstanceGate&) = delete;
  CInstanceGate& operator=(const CInstanceGate&) = delete;
  // Stops listening and releases the claim.
  ~CInstanceGate();

  // The next command line handed over, in the order they were made; none
  // when no complete one is waiting. Never blocks. Text up to the first NUL
  // byte and at most kMaxHandoverBytes; it is untrusted input. One thread at
  // a time.
  std::optional<std::string> NextHandover();

 private:
  // A connection whose hand-over has not been taken yet.
  struct SPending {
    int descriptor = -1;
    std::string text;
    int64_t acceptedNs = 0;
  };

  CInstanceGate(int lockDescriptor, int listenDescriptor, std::string socketPath);
  // Moves every connection waiting on the socket to the pending queue,
  // dropping those of other users.
  void AcceptWaiting();
  enum class EArrival { Complete, Waiting, Broken };

  // Reads what has arrived for the oldest pending connection: complete at
  // the end of its stream or once it holds kMaxHandoverBytes.
  EArrival ReadFront();
  void DropFront();

  int m_lockDescriptor = -1;
  int m_listenDescriptor = -1;
  std::string m_socketPath;
  std::deque<SPending> m_pending;
};

// The process's command line as one text, the arguments (the program path
// first) joined as the Windows command line quotes them.
std::string ProcessCommandLine();

// Joins arguments with blanks, quoting as Windows' argument parsing undoes:
// an argument that is empty or holds a blank, tab, line break or quote is
// put in quotes, a quote inside it becomes \" and backslashes before a quote
// (or before the closing quote) are doubled.
std::string JoinCommandLine(std::span<const std::string> arguments);

}  // namespace platform
