#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace shelltest {

// The lobby's part of the road to a sit-and-go table (its own rows are
// tested with the lobby): a buy-in popup's join message {"id", "ticket"?}
// opens a table of `openKind` with a new "sg" instance and "specific"
// {"skipbuyinpopup": true}, with the ticket too where the lobby passes it
// on. Owned by the test; called on the window's message thread.
class CLobbyStandIn : public libvint::IWindowMessageCallback {
 public:
  CLobbyStandIn(tndpokerlib::ITndPokerTablesManager* manager, tndpokerlib::ITndPokerAppDB* store, uint32_t joinMessage,
                int32_t openKind, bool passesTicket)
      : m_manager(manager),
        m_store(store),
        m_joinMessage(joinMessage),
        m_openKind(openKind),
        m_passesTicket(passesTicket) {}
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (sender != nullptr || id != m_joinMessage) return -1;
    CTndVariant request;
    request.SetKey("sngId", *const_cast<CTndVariant&>(data).GetOrAdd("id"));
    const TTndString<char> instance = m_store->NewLocalInstanceId(true);
    {
      const std::lock_guard lock(m_mutex);
      m_instance = instance;
    }
    request.SetKey("instance", instance);
    CTndVariant specific;
    specific.SetKey("skipbuyinpopup", true);
    if (m_passesTicket && data.HasKey("ticket")) {
      specific.SetKey("ticket", *const_cast<CTndVariant&>(data).GetOrAdd("ticket"));
    }
    request.SetKey("specific", specific);
    m_result = m_manager->OpenTableByKind(m_openKind, request);
    return 0;
  }
  int32_t Result() const { return m_result; }
  // Set on the window's message thread, read by the test's.
  TTndString<char> Instance() const {
    const std::lock_guard lock(m_mutex);
    return m_instance;
  }

 private:
  tndpokerlib::ITndPokerTablesManager* m_manager;
  tndpokerlib::ITndPokerAppDB* m_store;
  uint32_t m_joinMessage;
  int32_t m_openKind;
  bool m_passesTicket;
  std::atomic<int32_t> m_result = -100;
  mutable std::mutex m_mutex;
  TTndString<char> m_instance;
};

}  // namespace shelltest
