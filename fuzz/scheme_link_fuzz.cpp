// A command line a later start hands over, as the "zuzoredeve:" link
// handler reads it: the link argument, its view, the login page's address
// for it, and the link service that requests the view's deep link. No crash,
// leak or undefined behaviour; the argument is a piece of the line that
// starts with the scheme; a view is of the allowed characters and length and
// is what follows "//"; the login page's address adds only a query of safe
// characters and whole escapes; the service requests exactly the links that
// have a view, once it runs, and keeps a bounded number before; a link
// written into a command line as a start writes it reads back unchanged.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/lobby/login_page_url.h"
#include "app/shell/talmir_uri_scheme_service.h"
#include "libvint/core/event_dispatcher.h"
#include "platform/instance_gate.h"
#include "tndpokerlib/deeplink_service.h"

namespace {

constexpr const char* kScheme = "zuzoredeve:";
constexpr const char* kPage = "https://login.poker.test/page?lang=en";

class CRecordingDeeplinks : public tndpokerlib::ITndDeeplinkService {
 public:
  int64_t RequestDeeplink(const TTndString<char>& link, const CTndVariant& extra) override {
    if (extra.GetType() != CTndVariant::TYPE_MAP) std::abort();
    views.push_back(link);
    return static_cast<int64_t>(views.size());
  }
  libvint::IEventDispatcher* GetEventDispatcher() override { return nullptr; }
  std::vector<TTndString<char>> views;
};

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The link stands in the line where an argument starts, plain (ending at a
// blank) or quoted (ending at the quote); its text may come earlier too.
void CheckArgument(const TTndString<char>& line, const TTndString<char>& link) {
  if (link.empty()) return;
  if (link.compare(0, std::strlen(kScheme), kScheme) != 0) std::abort();
  for (size_t at = line.find(link); at != TTndString<char>::npos; at = line.find(link, at + 1)) {
    const bool plain = at == 0 || line[at - 1] == ' ';
    const bool quoted = at > 0 && line[at - 1] == '"' && (at == 1 || line[at - 2] == ' ');
    if ((plain && link.find(' ') == TTndString<char>::npos) || (quoted && link.find('"') == TTndString<char>::npos))
      return;
  }
  std::abort();
}

void CheckView(const TTndString<char>& link) {
  TTndString<char> view = "untouched";
  if (!CTalmirUriSchemeService::ViewOfLink(link, view)) {
    if (view != "untouched") std::abort();
    return;
  }
  const TTndString<char> start = TTndString<char>(kScheme) + "//" + view;
  if (view.empty() || view.size() > CTalmirUriSchemeService::kMaxViewLength || view == "registration" ||
      link.compare(0, start.size(), start) != 0 || (link.size() > start.size() && link[start.size()] != '?'))
    std::abort();
  for (char c : view)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::strchr("_./-", c) == nullptr) std::abort();
}

void CheckLoginAddress(const TTndString<char>& link) {
  TTndString<char> address = "untouched";
  if (!TalmirLoginUrlForInvoke(kPage, link, address)) {
    if (address != "untouched") std::abort();
    return;
  }
  const TTndString<char> front = TTndString<char>(kPage) + "&";
  if (address.compare(0, front.size(), front) != 0) std::abort();
  const TTndString<char> query = address.substr(front.size());
  for (size_t at = 0; at < query.size(); ++at) {
    const auto c = static_cast<unsigned char>(query[at]);
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '#' || c == '\\') std::abort();
    if (c == '%' && (at + 2 >= query.size() || !IsHex(query[at + 1]) || !IsHex(query[at + 2]))) std::abort();
  }
}

// A start writes its arguments with the platform's joining; a link without
// quotes that needs none, or needs them but does not end in a backslash,
// reads back as it was.
void CheckWrittenLinkReadsBack(const TTndString<char>& link) {
  const std::string text(link.c_str(), link.size());
  if (text.empty() || text.find('"') != std::string::npos || text.find('\0') != std::string::npos) return;
  const bool needsQuotes = text.find_first_of(" \t\n\v") != std::string::npos;
  if (needsQuotes && text.back() == '\\') return;
  const std::vector<std::string> arguments = {"/opt/Morvik Poker/MorvikPoker", "--lang=en", text};
  const std::string line = platform::JoinCommandLine(arguments);
  if (TalmirSchemeArgument(TTndString<char>(line.c_str(), line.size())) != link) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TTndString<char> line(reinterpret_cast<const char*>(data), size);
  const TTndString<char> link = TalmirSchemeArgument(line);
  CheckArgument(line, link);
  CheckView(link);
  CheckLoginAddress(link);
  CheckWrittenLinkReadsBack(link);

  libvint::CEventDispatcher invoke;
  CRecordingDeeplinks deeplinks;
  CTalmirUriSchemeService::SContext context;
  context.invokeSource = [&invoke]() -> libvint::IEventDispatcher* { return &invoke; };
  context.deeplinks = [&deeplinks]() -> tndpokerlib::ITndDeeplinkService* { return &deeplinks; };
  context.openLink = [](const TTndString<char>&) { return true; };
  CTalmirUriSchemeService service(context);
  if (!service.Init(CTndVariant())) std::abort();
  TTndString<char> view;
  const bool hasView = CTalmirUriSchemeService::ViewOfLink(link, view);
  // Before the login the links wait, up to their limit.
  for (size_t round = 0; round < CTalmirUriSchemeService::kMaxWaitingLinks + 2; ++round)
    invoke.DispatchEventWith("app_invoke", false, const_cast<TTndString<char>*>(&line));
  if (!deeplinks.views.empty() || !service.Start()) std::abort();
  const size_t waited = hasView ? CTalmirUriSchemeService::kMaxWaitingLinks : 0;
  invoke.DispatchEventWith("app_invoke", false, const_cast<TTndString<char>*>(&line));
  if (deeplinks.views.size() != waited + (hasView ? 1 : 0)) std::abort();
  for (const TTndString<char>& requested : deeplinks.views)
    if (requested != view) std::abort();
  service.Shutdown();
  return 0;
}
