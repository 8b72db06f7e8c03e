#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/libvint/widgets/widget_test_support.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace compliancetest {

using tndpokerlib::testing::ParseJson;

// The compliance views on the controls' stage with the asset set's
// compliance records, a real data store and the English texts, the wall
// clock on a fake source the test sets (`m_now`, server time: no offset).
class CComplianceTest : public buyintest::CBuyInPopupTest {
 protected:
  void SetUp() override {
    buyintest::CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    platform::clock::UseWallSourceForTests([this] { return m_now.load(); });
    LoadPopupAssets("popups/compliance.rdf.bin");
  }
  void TearDown() override {
    buyintest::CBuyInPopupTest::TearDown();
    platform::clock::UseSystemWallSource();
  }

  // The store's session: the login reply with the jurisdiction code, then
  // the token update that starts the session clock.
  void Login(const std::string& jurisdiction) {
    CTndVariant reply = ParseJson(R"({"status": "ok", "xmpp": {"username": "u1", "password": "pw"}})");
    reply.SetKey("jurisdiction", jurisdiction.c_str());
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "login" + std::to_string(++m_marker)));
  }
  // Objects of a definition text on the stage, laid out and hidden as the
  // owners' layouts hide them until a view shows them.
  std::shared_ptr<libvint::CDisplayObject> AddHidden(const std::string& definition) {
    std::shared_ptr<libvint::CDisplayObject> tree = Creator().CreateFromDefinition(widgettest::Def(definition));
    EXPECT_TRUE(tree) << definition;
    if (!tree) return nullptr;
    m_stage->AddChild(tree);
    tree->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
    tree->Layout(0, 0, 800, 600);
    HideAll(tree.get());
    return tree;
  }
  static void HideAll(libvint::CDisplayObject* object) {
    for (int32_t i = 0; i < object->GetNumChildren(); ++i) HideAll(object->GetChildObjectAt(i));
    if (!object->GetName().empty()) object->SetVisible(false);
  }
  // The named objects that are visible, among `names`.
  std::vector<std::string> VisibleAmong(const std::vector<std::string>& names) const {
    std::vector<std::string> shown;
    for (const std::string& name : names) {
      if (Visible(name)) shown.push_back(name);
    }
    return shown;
  }

  std::atomic<int64_t> m_now{1'800'000'000};
};

}  // namespace compliancetest
