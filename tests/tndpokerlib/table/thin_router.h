#pragma once

#include <memory>
#include <string>

#include "foundation/object.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/core/game_modules_manager.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tabletest {

// Until the tables manager routes and opens: hands each classified table
// message (108996) to the table whose instance its payLoad names, by "p"[0]
// for hand messages and "instance" otherwise, and to the table when it
// names none. The route is in place before the table loads, whose join the server
// answers at once: it takes the test's one table from the modules manager
// at the first message. Owned by the test; called on the window's message
// thread.
class CThinRouter : public libvint::IWindowMessageCallback {
 public:
  explicit CThinRouter(libvint::CGameModulesManager* modules) : m_modules(modules) {}
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (sender != nullptr || id != tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) return -1;
    if (!m_table && m_modules->GetGameModulesCount() > 0) {
      m_table = std::dynamic_pointer_cast<CHandTable>(m_modules->GetGameModuleAt(0));
    }
    if (!m_table) return -1;
    const std::shared_ptr<CTndVariant> shared = data.GetShared();
    CTndVariant* record = nullptr;
    if (!shared || !shared->TryGet("data", &record) || record->GetType() != CTndVariant::TYPE_MAP) return -1;
    const std::string instance = InstanceOf(*record);
    if (instance.empty() || instance == m_table->GetInstanceId().c_str()) {
      m_table->QueueServerMessage(CTndObject(&record->GetMap()));
    }
    return -1;
  }

 private:
  static std::string InstanceOf(const CTndVariant& record) {
    CTndVariant* payload = nullptr;
    if (!record.TryGet("payLoad", &payload)) return "";
    CTndVariant* hero = nullptr;
    if (payload->TryGet("p", &hero) && hero->Count() > 0 && hero->GetVector()[0]) {
      return hero->GetVector()[0]->GetStringRef().c_str();
    }
    CTndVariant* instance = nullptr;
    return payload->TryGet("instance", &instance) ? std::string(instance->ToString().c_str()) : "";
  }

  libvint::CGameModulesManager* m_modules;
  std::shared_ptr<CHandTable> m_table;
};

}  // namespace tabletest
