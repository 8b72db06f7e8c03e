#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_service_container.h"

// A deep-link service that numbers requests as the real one does, records
// their links and answers when the test says so, on the calling thread.
class CFakeDeeplinkService : public tndpokerlib::ITndPokerLibService, public tndpokerlib::ITndDeeplinkService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return 0; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }

  int64_t RequestDeeplink(const TTndString<char>& link, const CTndVariant&) override {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_enabled || link.empty()) {
      return -1;
    }
    m_links.push_back(link);
    return ++m_lastId;
  }
  libvint::IEventDispatcher* GetEventDispatcher() override { return &m_dispatcher; }

  // Raises the answer event for the request id with the link.
  void Answer(int64_t id, const char* link) {
    CTndVariant data;
    data.GetOrAdd("id")->SetInt64(id);
    data.GetOrAdd("deeplink")->SetKey("link", link);
    Raise(data);
  }
  void Raise(const CTndVariant& data) {
    m_dispatcher.DispatchEventWith(tndpokerlib::kTndDeeplinkServiceResponseEvent, false,
                                   const_cast<CTndVariant*>(&data));
  }
  std::vector<std::string> Links() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return std::vector<std::string>(m_links.begin(), m_links.end());
  }
  int64_t LastId() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_lastId;
  }
  void SetEnabled(bool enabled) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_enabled = enabled;
  }

 private:
  libvint::CEventDispatcher m_dispatcher;
  std::mutex m_lock;
  std::vector<TTndString<char>> m_links;
  int64_t m_lastId = 0;
  bool m_enabled = true;
};

// The service container of the client as web views see it: the deep-link
// service under its GUID, and the idle tracking, which counts the marks.
class CFakeWebViewContainer : public tndpokerlib::CTndBasicPokerServiceContainer {
 public:
  CFakeWebViewContainer() : CTndBasicPokerServiceContainer(NoFactories()) {}

  bool QueryService(const char* guid, tndpokerlib::ITndPokerLibService** service) override {
    *service = nullptr;
    if (m_deeplink && std::string(guid) == tndpokerlib::kTndDeeplinkServiceGuid) {
      *service = m_deeplink.get();
    }
    return *service != nullptr;
  }
  void MarkUserActivity() override { ++m_activityMarks; }

  std::shared_ptr<CFakeDeeplinkService> m_deeplink = std::make_shared<CFakeDeeplinkService>();
  std::atomic<int> m_activityMarks{0};

 private:
  static const tndpokerlib::CTndPokerServiceFactories& NoFactories() {
    static const tndpokerlib::CTndPokerServiceFactories factories;
    return factories;
  }
};
