#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/object.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/lobby/identity_views_fixture.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_server_notification_helper_table.h"

namespace tndpokerlib::testing {

// The notification views against the operator test double: the identity
// views' set-up (a real data store, the player at the double and its
// prosody, the English lobby texts) with the lobby's own definitions, and
// the helper table configured with one allowed action of each kind and one
// the client must refuse to post (111271 joins and pays for a sit-and-go).
class CNotificationsTest : public CIdentityViewsTest {
 protected:
  void SetUp() override {
    CIdentityViewsTest::SetUp();
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/lobby-Desktop.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    // The store asks the double for the counts itself, as the client's does.
    STndDataStoreContext context = m_harness.Context();
    context.sendGetNotisCount = [] { return TndSendGetNotisCount(); };
    m_store = std::make_unique<CTalmirDB>(context);
    m_container->store = m_store.get();
    m_helper = FindTable<ITndPokerDBServerNotificationHelperTable>(m_store.get(), kServerNotificationHelperTableGuid);
    ASSERT_NE(m_helper, nullptr);
    const CTndVariant configuration = ParseJson(R"({"serverNotificationsVariables": {
      "serverNotificationsIconsMapping": {"7": {"icon": "notify/ticket"}, "9": {"icon": "notify/promo"}},
      "serverNotificationsClickActions_lobby": [
        {"subjectIds": [9], "postMsg": 110255},
        {"subjectIds": [5], "broadcastMsg": 110206, "msgParams": {"tournamentId": 42}},
        {"subjectIds": [3], "postMsg": 111271, "msgParams": {"sngId": 9}}],
      "serverNotificationsClickActions_table": [{"tags": ["table"], "postMsg": 110208}],
      "serverNotificationsFilterActive": true,
      "serverNotificationsFilterAllowedSubjectIds": [1, 3, 5, 7, 9]}})");
    ASSERT_TRUE(m_helper->Configure(CTndObject(&configuration.GetMap())));
  }

  // Replaces the double's inbox (tools/operatord/notifications.py).
  void Inbox(const std::string& records) {
    ASSERT_NE(m_double.Control("POST", "notifications", R"({"notis": )" + records + "}").find("true"),
              std::string::npos);
  }
  // Adds the lobby definition's object named `name`, found at any depth of one of its lists.
  std::shared_ptr<libvint::CDisplayObject> AddLobbyObject(const char* list, const char* name) {
    CTndVariant* records = nullptr;
    EXPECT_TRUE(m_definitions.TryGet(list, &records)) << list;
    const CTndVariant* record = records != nullptr ? FindRecord(*records, name) : nullptr;
    if (record == nullptr) {
      ADD_FAILURE() << name << " is not in " << list;
      return nullptr;
    }
    m_stage->Lock();
    std::shared_ptr<libvint::CDisplayObject> object = m_creator.CreateFromDefinition(*record);
    if (object) m_stage->AddChild(object);
    m_stage->Unlock();
    return object;
  }
  static const CTndVariant* FindRecord(const CTndVariant& records, const char* name) {
    if (records.GetType() != CTndVariant::TYPE_VECTOR) return nullptr;
    for (const TndVariantPtr& record : records.GetVector()) {
      CTndVariant* found = nullptr;
      if (record && record->TryGet("name", &found) && found->ToString() == name) return record.get();
      CTndVariant* children = nullptr;
      if (!record || !record->TryGet("children", &children)) continue;
      if (const CTndVariant* inside = FindRecord(*children, name)) return inside;
    }
    return nullptr;
  }

  ITndPokerDBServerNotificationHelperTable* m_helper = nullptr;
};

}  // namespace tndpokerlib::testing
