#include "app/shell/talmir_uri_scheme_service.h"

#include <utility>

#include "app/lobby/login_page_url.h"
#include "libvint/core/engine_log.h"
#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/ievent_dispatcher.h"
#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr const char* kScheme = "zuzoredeve:";
constexpr const char* kInvokeEvent = "app_invoke";
constexpr const char* kSource = "app_invoke";

bool IsViewCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '/' || c == '-';
}

bool IsWebAddress(const TTndString<char>& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

using TndRecord::Member;
using TndRecord::Text;

}  // namespace

CTalmirUriSchemeService::CTalmirUriSchemeService(SContext context) : m_context(std::move(context)) {}

CTalmirUriSchemeService::~CTalmirUriSchemeService() { Shutdown(); }

bool CTalmirUriSchemeService::ViewOfLink(const TTndString<char>& link, TTndString<char>& view) {
  const TTndString<char> scheme(kScheme);
  if (link.rfind(scheme, 0) != 0 || link.compare(scheme.size(), 2, "//") != 0) return false;
  const size_t start = scheme.size() + 2;
  const size_t query = link.find('?', start);
  const size_t end = query == TTndString<char>::npos ? link.size() : query;
  if (end == start || end - start > kMaxViewLength) return false;
  for (size_t i = start; i < end; ++i)
    if (!IsViewCharacter(link[i])) return false;
  TTndString<char> found = link.substr(start, end - start);
  if (found == "registration") return false;
  view = std::move(found);
  return true;
}

bool CTalmirUriSchemeService::Init(const CTndVariant&) {
  if (m_invokeListener) return true;
  libvint::IEventDispatcher* source = m_context.invokeSource ? m_context.invokeSource() : nullptr;
  if (source == nullptr) return false;
  m_invokeListener = libvint::CEventListener::Create(kInvokeEvent, [this](libvint::IEvent* event) {
    const auto* commandLine = static_cast<const TTndString<char>*>(event->GetData());
    if (commandLine != nullptr) HandleCommandLine(*commandLine);
  });
  source->AddEventListener(m_invokeListener);
  return true;
}

void CTalmirUriSchemeService::Shutdown() {
  if (m_invokeListener) {
    if (libvint::IEventDispatcher* source = m_context.invokeSource ? m_context.invokeSource() : nullptr)
      source->RemoveEventListener(m_invokeListener);
    m_invokeListener.reset();
  }
  Stop();
  const std::lock_guard lock(m_mutex);
  m_waiting.clear();
}

void CTalmirUriSchemeService::HandleCommandLine(const TTndString<char>& commandLine) {
  const TTndString<char> link = TalmirSchemeArgument(commandLine);
  if (link.empty()) return;
  SLink entry;
  if (!ViewOfLink(link, entry.view)) {
    // Login links are the login page's; say nothing of them.
    if (link.rfind("zuzoredeve://registration", 0) != 0)
      libvint::TndEngineLog("[CTalmirUriSchemeService::HandleCommandLine] A link without a valid view was dropped");
    return;
  }
  entry.uri = link;
  const std::lock_guard lock(m_mutex);
  if (m_started) {
    Request(entry);
    return;
  }
  if (m_waiting.size() >= kMaxWaitingLinks) {
    libvint::TndEngineLog(
        "[CTalmirUriSchemeService::HandleCommandLine] Too many links before the login; one was dropped");
    return;
  }
  m_waiting.push_back(std::move(entry));
}

// Under m_mutex, so that links go out in the order they came.
void CTalmirUriSchemeService::Request(const SLink& link) {
  tndpokerlib::ITndDeeplinkService* deeplinks = m_context.deeplinks ? m_context.deeplinks() : nullptr;
  CTndVariant customData(TndVariantMap{});
  customData.SetKey("source", kSource);
  customData.SetKey("uri", link.uri);
  if (deeplinks != nullptr && deeplinks->RequestDeeplink(link.view, customData) > 0) return;
  libvint::TndEngineLog(TTndString<char>::Format(
      "[CTalmirUriSchemeService::Request] The link of view %s was not requested", link.view.c_str()));
}

bool CTalmirUriSchemeService::Start() {
  const std::lock_guard lock(m_mutex);
  if (m_started) return false;
  m_started = true;
  for (const SLink& link : m_waiting) Request(link);
  m_waiting.clear();
  return true;
}

bool CTalmirUriSchemeService::Stop() {
  const std::lock_guard lock(m_mutex);
  const bool wasStarted = m_started;
  m_started = false;
  return wasStarted;
}

int32_t CTalmirUriSchemeService::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  if (id == tndpokerlib::VRM_TNDPOKERLIB_DEEPLINK_RECEIVED &&
      Text(Member(Member(data, "customData"), "source")) == kSource)
    OpenAnswer(data);
  return -1;
}

void CTalmirUriSchemeService::OpenAnswer(const CTndVariant& record) {
  const TTndString<char> link = Text(Member(Member(record, "deeplink"), "link"));
  if (IsWebAddress(link) && m_context.openLink && m_context.openLink(link)) return;
  libvint::TndEngineLog(
      "[CTalmirUriSchemeService::OpenAnswer] The answer of a link held no web address; nothing was opened");
}
