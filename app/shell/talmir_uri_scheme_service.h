#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/poker_lib_service.h"

namespace libvint {
class CEventListener;
class IEventDispatcher;
}  // namespace libvint
namespace tndpokerlib {
class ITndDeeplinkService;
}

inline constexpr const char* kTalmirUriSchemeServiceGuid = "0b6f3c55-9a41-4f0e-8d2b-6a7c1e5d9f30";

// Turns the "zuzoredeve:" links of the command lines that later starts hand
// over ("app_invoke") into deep-link requests, and opens the links the server
// answers for them in the client's browser. Login links ("//registration")
// stay with the login page. Links that come before the deep-link service
// runs wait, in order, for the next login. The service container keeps it
// right after the deep-link service, so that its Start follows that
// service's; "app_invoke" arrives on the main thread, the answers on the
// main window's message thread. The application makes it, and Init starts
// the listening, before the first "app_invoke" (its own command line), long
// before the container keeps it; a second Init changes nothing.
class CTalmirUriSchemeService : public tndpokerlib::ITndPokerLibService {
 public:
  // Links kept before the login; later ones are dropped.
  static constexpr size_t kMaxWaitingLinks = 8;
  static constexpr size_t kMaxViewLength = 128;

  struct SContext {
    // The dispatcher that raises "app_invoke" (the engine singleton).
    std::function<libvint::IEventDispatcher*()> invokeSource;
    std::function<tndpokerlib::ITndDeeplinkService*()> deeplinks;
    // Opens an http or https link in the client's browser.
    std::function<bool(const TTndString<char>& url)> openLink;
  };

  explicit CTalmirUriSchemeService(SContext context);
  ~CTalmirUriSchemeService() override;

  // The view id of a "zuzoredeve:" link: the text between "//" and the first
  // "?" (or the end), of letters, digits and "_./-", at most kMaxViewLength;
  // false for anything else and for login links.
  static bool ViewOfLink(const TTndString<char>& link, TTndString<char>& view);

  // One command line as a hand-over carries it.
  void HandleCommandLine(const TTndString<char>& commandLine);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

 private:
  struct SLink {
    TTndString<char> view;
    TTndString<char> uri;
  };

  void Request(const SLink& link);
  void OpenAnswer(const CTndVariant& record);

  SContext m_context;
  std::shared_ptr<libvint::CEventListener> m_invokeListener;
  std::mutex m_mutex;
  bool m_started = false;
  std::deque<SLink> m_waiting;
};
