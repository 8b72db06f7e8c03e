#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace settingstest {

// Keeps what the window delivers, with the sender, so that the test thread
// hands it on to a page as the popup would (with the stage locked).
class CWindowMessageQueue : public libvint::IWindowMessageCallback {
 public:
  struct SMessage {
    libvint::IDisplayObject* sender;
    uint32_t id;
    CTndVariant data;
  };

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_messages.push_back({sender, id, CTndVariant().DeepCopyFrom(data)});
    }
    m_arrived.notify_all();
    return -1;
  }
  // Everything delivered up to the first message of the id, taken out.
  std::vector<SMessage> TakeUntil(uint32_t id) {
    std::unique_lock<std::mutex> lock(m_mutex);
    std::vector<SMessage> taken;
    const bool arrived = m_arrived.wait_for(lock, std::chrono::seconds(30), [&] {
      for (const SMessage& message : m_messages) {
        if (message.id == id) return true;
      }
      return false;
    });
    EXPECT_TRUE(arrived) << id;
    while (!m_messages.empty()) {
      SMessage message = m_messages.front();
      m_messages.erase(m_messages.begin());
      if (message.id == id) break;
      taken.push_back(std::move(message));
    }
    return taken;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::vector<SMessage> m_messages;
};

// A toggle that switches at once on a touch, bound by the tag text.
inline std::string ToggleDef(const std::string& name, const std::string& tag, int32_t x, int32_t y) {
  return "{ type: \"toggle\", name: \"" + name + "\", animate: false, tag: {" + tag +
         "}, layout_width: 100, layout_height: 48, layout_gravity: \"left|top\", layout_marginLeft: " +
         std::to_string(x) + ", layout_marginTop: " + std::to_string(y) +
         ", toggle_off: { type: \"quad\", color: 0xFF424242, layout_width: 92, layout_height: 40,"
         " layout_gravity: \"left|top\", layout_marginLeft: 4, layout_marginTop: 4 },"
         " toggle_on: { type: \"quad\", color: 0xFF43A047, layout_width: 92, layout_height: 40,"
         " layout_gravity: \"left|top\", layout_marginLeft: 4, layout_marginTop: 4 },"
         " thumb: { type: \"quad\", color: 0xFFFFFFFF, layout_width: 40, layout_height: 40,"
         " layout_gravity: \"left|top\", layout_marginTop: 4 } }";
}

// The engine on a running window with the poker controls, an 800 x 600
// stage (held locked by the test thread) holding the popup's pages
// container "settingsPopupPagesContainer", and a real data store whose
// "cache:" is a temporary folder; its settings tables save on the juggler
// the test advances. The container of the client answers that store.
class CSettingsPageTest : public controlstest::CControlsTest {
 protected:
  static constexpr uint32_t kDelivered = 60001;

  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_container->store = m_store.get();
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
    m_pages = AddPagesContainer(*m_stage);
    Window(0).Get()->AddMessageCallback(m_queue);
  }
  void TearDown() override {
    Window(0).Get()->RemoveMessageCallback(m_queue);
    m_installed.reset();
    m_store.reset();
    controlstest::CControlsTest::TearDown();
  }

  static std::shared_ptr<libvint::CDisplayObject> AddPagesContainer(libvint::CStage& stage) {
    auto pages = Creator().CreateFromDefinition(
        widgettest::Def("{ type: \"framelayout\", name: \"settingsPopupPagesContainer\","
                        " layout_width: \"match_parent\", layout_height: \"match_parent\" }"));
    stage.AddChild(pages);
    stage.RequestStageLayout();
    return pages;
  }

  tndpokerlib::ITndCommonDBUserSettingsTable* Table(const char* guid) {
    return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(m_store.get(), guid);
  }
  tndpokerlib::ITndCommonDBUserSettingsTable* User() { return Table(tndpokerlib::kUserSettingsTableGuid); }
  tndpokerlib::ITndCommonDBUserSettingsTable* Local() { return Table(tndpokerlib::kLocalSettingsTableGuid); }

  // A real click at the middle of the named object as the stage routes it:
  // the layout pass of a frame, the object under the point, its touch.
  void Click(const char* name) {
    m_stage->RequestStageLayout();
    Frame();
    auto* object = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
    ASSERT_NE(object, nullptr) << name;
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    const int32_t x = (bounds.left + bounds.right) / 2;
    const int32_t y = (bounds.top + bounds.bottom) / 2;
    libvint::IDisplayObject* hit = m_stage->FindObjectAtPoint(m_stage.get(), {x, y});
    ASSERT_EQ(hit, object) << name << " is not under its own middle";
    hit->OnTouchBegin(buttontest::Pointer(x, y));
    hit->OnTouchEnd(buttontest::Pointer(x, y));
  }
  // A click at a stage point, taken by the object under it or the first of
  // its parents that handles it, as the window's input walk does.
  void ClickAt(int32_t x, int32_t y) {
    m_stage->RequestStageLayout();
    Frame();
    for (libvint::IDisplayObject* object = m_stage->FindObjectAtPoint(m_stage.get(), {x, y}); object != nullptr;
         object = object->GetParent()) {
      if (!object->OnTouchBegin(buttontest::Pointer(x, y))) continue;
      object->OnTouchEnd(buttontest::Pointer(x, y));
      return;
    }
    ADD_FAILURE() << "nothing takes a click at " << x << ", " << y;
  }

  // Hands the page what reached the window and what the tables posted, as
  // the popup does; the table's posts are the ones since the last call, and
  // reach the further receivers first (the main window's services, there
  // before any popup).
  // Answers the receiver's results for the window's messages of the id.
  std::vector<int32_t> Deliver(libvint::IWindowMessageCallback& page,
                               uint32_t resultsOf = tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_CHANGED) {
    m_stage->PostMessage(kDelivered, CTndVariant());
    std::vector<int32_t> results;
    for (const auto& message : m_queue->TakeUntil(kDelivered)) {
      const int32_t result = page.OnMessage(message.sender, message.id, message.data);
      m_deliveredIds.push_back(message.id);
      m_deliveredMessages.push_back(message);
      if (message.id == resultsOf) results.push_back(result);
    }
    const std::vector<tndpokerlib::testing::SPosted> posted = m_harness.poster.Posted();
    for (size_t i = m_seenPosts; i < posted.size(); ++i) {
      for (libvint::IWindowMessageCallback* other : m_postsAlsoTo)
        other->OnMessage(nullptr, posted[i].id, posted[i].data);
      page.OnMessage(nullptr, posted[i].id, posted[i].data);
    }
    m_seenPosts = posted.size();
    return results;
  }
  // The settings tables' announcements (108694, 108705) among the posts after the first `before`.
  std::vector<uint32_t> SettingsPostsSince(size_t before) {
    std::vector<uint32_t> ids;
    const std::vector<tndpokerlib::testing::SPosted> posted = m_harness.poster.Posted();
    for (size_t i = before; i < posted.size(); ++i) {
      if (posted[i].id == tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED ||
          posted[i].id == tndpokerlib::VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED) {
        ids.push_back(posted[i].id);
      }
    }
    return ids;
  }
  // A settings file after the save's debounce.
  CTndVariant SavedFile(const char* name) {
    m_harness.Advance(5100);
    CTndVariant content;
    content.Deserialize((std::string("cache:/") + name).c_str());
    return content;
  }

  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  std::shared_ptr<libvint::CDisplayObject> m_pages;
  std::shared_ptr<CWindowMessageQueue> m_queue = std::make_shared<CWindowMessageQueue>();
  size_t m_seenPosts = 0;
  // The ids of the window's messages handed on so far.
  std::vector<uint32_t> m_deliveredIds;
  // The window's messages handed on so far, with their senders and payloads.
  std::vector<CWindowMessageQueue::SMessage> m_deliveredMessages;
  // Further receivers of the tables' posts, such as the sounds manager.
  std::vector<libvint::IWindowMessageCallback*> m_postsAlsoTo;
};

}  // namespace settingstest
