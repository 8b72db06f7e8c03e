#include "tndpokerlib/services/deeplink_service.h"

#include <utility>

#include "libvint/core/engine_log.h"
#include "foundation/record_members.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/server_value_readers.h"

namespace tndpokerlib {

using namespace TndRecord;

std::atomic<int64_t> CTndDeeplinkService::s_requestCounter{0};

CTndDeeplinkService::CTndDeeplinkService(const STndClientServicesContext& context) : m_context(context) {}

CTndDeeplinkService::~CTndDeeplinkService() = default;

bool CTndDeeplinkService::Init(const CTndVariant& configuration) {
  if (m_initialised.load() || m_started.load()) return false;
  const CTndVariant& byView = Member(Member(configuration, kSectionKey), "messagesBroadcastByDeeplinkId");
  for (const auto& [view, ids] : byView.GetMap()) {
    if (ids == nullptr || Elements(*ids).empty()) continue;
    std::vector<uint32_t> messages;
    for (const TndVariantPtr& element : Elements(*ids)) {
      uint32_t id = 0;
      // Read by the integer rule first, so that "210401" counts as the number.
      if (element != nullptr && IsConvertible(*element) && TndReadMessageId(CTndVariant(element->ToInt32()), id)) {
        messages.push_back(id);
        continue;
      }
      libvint::TndEngineLog(
          TTndString<char>::Format("[CTndDeeplinkService::Init] view %s: message id skipped", view.c_str()));
    }
    m_broadcasts[view] = std::move(messages);
  }
  m_serverRoutes = TndSubscribeServerMessages(m_context.serverMessages);
  if (m_serverRoutes)
    m_serverRoutes->On("getdeeplink", nullptr, [this](const STndRoutedServerMessage& message) { OnReply(message); });
  m_initialised = true;
  return true;
}

bool CTndDeeplinkService::Start() {
  if (!m_initialised.load()) return false;
  bool expected = false;
  return m_started.compare_exchange_strong(expected, true);
}

bool CTndDeeplinkService::Stop() {
  if (!m_started.exchange(false)) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pending.clear();
  return true;
}

void CTndDeeplinkService::Shutdown() {
  m_serverRoutes.reset();
  Stop();
  m_initialised = false;
}

int64_t CTndDeeplinkService::RequestDeeplink(const TTndString<char>& view, const CTndVariant& customData) {
  CTndVariant copy;
  copy.DeepCopyFrom(customData);
  return Enqueue(view, std::move(copy));
}

int64_t CTndDeeplinkService::RequestDeeplink(const TTndString<char>& view, CTndVariant&& customData) {
  return Enqueue(view, std::move(customData));
}

int64_t CTndDeeplinkService::Enqueue(const TTndString<char>& view, CTndVariant customData) {
  if (!m_started.load() || view.empty()) return -1;
  const int64_t id = ++s_requestCounter;
  std::vector<SDelivery> dropped;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::deque<STndDeeplinkRequest>& queue = m_pending[view];
    if (queue.size() >= kMaxPendingPerView) {
      SDelivery delivery;
      delivery.record = RequestRecord(queue.front());
      delivery.record.SetKey("error", "DROPPED");
      delivery.event = true;
      dropped.push_back(std::move(delivery));
      queue.pop_front();
    }
    queue.push_back({id, std::move(customData)});
  }
  Deliver(dropped);
  if (m_context.sendGetDeeplink && m_context.sendGetDeeplink(view)) return id;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto queue = m_pending.find(view);
  if (queue == m_pending.end()) return -1;
  for (auto request = queue->second.begin(); request != queue->second.end(); ++request) {
    if (request->id != id) continue;
    queue->second.erase(request);
    break;
  }
  return -1;
}

void CTndDeeplinkService::OnReply(const STndRoutedServerMessage& message) {
  const CTndVariant& payload = Member(message.body, "payLoad");
  if (!IsMap(payload)) return;
  std::vector<SDelivery> deliveries;
  CollectReply(payload, message.subTag, deliveries);
  Deliver(deliveries);
}

void CTndDeeplinkService::CollectReply(const CTndVariant& payload, const TTndString<char>& status,
                                       std::vector<SDelivery>& out) {
  const CTndVariant* view = MemberPointer(payload, "view");
  if (view == nullptr || view->GetType() != CTndVariant::TYPE_STRING) return;
  SDelivery delivery;
  bool answered = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto queue = m_pending.find(view->GetStringRef());
    if (queue != m_pending.end() && !queue->second.empty()) {
      delivery.record = RequestRecord(queue->second.front());
      queue->second.pop_front();
      if (queue->second.empty()) m_pending.erase(queue);
      answered = true;
      if (status == "ok") {
        CTndVariant link;
        link.DeepCopyFrom(payload);
        delivery.record.SetKey("deeplink", link);
      } else {
        const CTndVariant* code = MemberPointer(payload, "errorcode");
        delivery.record.SetKey("error", code == nullptr ? TTndString<char>("UNHANDLED") : TndRecord::Text(*code));
      }
    }
  }
  auto broadcast = m_broadcasts.find(view->GetStringRef());
  if (broadcast == m_broadcasts.end()) {
    delivery.event = answered;
    if (answered) out.push_back(std::move(delivery));
    return;
  }
  const CTndVariant* link = MemberPointer(payload, "link");
  if (link == nullptr) return;
  if (!answered) delivery.record = CTndVariant(TndVariantMap{});
  CTndVariant url;
  url.DeepCopyFrom(*link);
  delivery.record.SetKey("url", url);
  delivery.broadcasts = broadcast->second;
  out.push_back(std::move(delivery));
}

CTndVariant CTndDeeplinkService::RequestRecord(const STndDeeplinkRequest& request) {
  CTndVariant record(TndVariantMap{});
  record.SetKey("id", Int64Value(request.id));
  if (request.customData.GetType() != CTndVariant::TYPE_EMPTY) record.SetKey("customData", request.customData);
  return record;
}

// Outside the mutex: a listener may ask for the next link from the event.
void CTndDeeplinkService::Deliver(std::vector<SDelivery>& deliveries) {
  for (SDelivery& delivery : deliveries) {
    if (delivery.event) {
      DispatchEventWith(kTndDeeplinkServiceResponseEvent, false, &delivery.record);
      if (m_context.poster != nullptr)
        m_context.poster->PostToAllWindows(VRM_TNDPOKERLIB_DEEPLINK_RECEIVED, delivery.record);
    }
    if (m_context.poster == nullptr) continue;
    for (uint32_t id : delivery.broadcasts) m_context.poster->PostToAllWindows(id, delivery.record);
  }
}

}  // namespace tndpokerlib
