#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view_creators.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace buyintest {

using tndpokerlib::testing::ParseJson;

// The jurisdiction service as the popups ask it: a state per request id
// the test sets (`state` for any other), counting the requests it starts.
class CJurisdictionDouble : public tndpokerlib::ITndPokerJurisdictionService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t GetBuyInRealityCheckState(int64_t requestId) override {
    asked.push_back(requestId);
    return requestId > 0 && requestId == answeredId ? 0 : state;
  }
  int64_t RequestBuyInRealityCheck() override {
    ++requests;
    return nextRequestId;
  }
  std::shared_ptr<CTndVariant> GetRealityCheckResult(int64_t) override { return nullptr; }
  bool AcknowledgeRealityCheck(int64_t) override { return true; }
  bool IsComplianceBarActive() override { return false; }
  bool ShowsComplianceBarOnTableWindows() override { return false; }
  float GetComplianceBarHeightRatio(int32_t) override { return 0.0f; }
  bool IsStarted() override { return true; }

  // 0: no check needed; 1: needed and unanswered; -1: failed.
  int32_t state = 0;
  // The request whose reply came (109100): answered 0 from then on.
  int64_t answeredId = 0;
  int64_t nextRequestId = 41;
  int32_t requests = 0;
  std::vector<int64_t> asked;
};

// A popup's asset set on the controls' 800 x 600 stage (its definitions,
// fonts and pictures loaded), the English lobby texts, and a real data
// store with a currency formatter installed in the process-wide container,
// fed with server messages by the test.
class CBuyInPopupTest : public controlstest::CControlsTest {
 protected:
  void LoadPopupAssets(const char* definitionFile) {
    libvint::RegisterListViewCreators(Creator());
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets(
        definitionFile, m_definitions, {{"fonts", "fonts"}, {"textures", "textures"}, {"atlases", "atlases"}}));
    ASSERT_TRUE(m_texts.LoadFile(AssetFile("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_store.get());
    m_formatter->ConfigureForLanguage("en_US");
    m_container->store = m_store.get();
    m_container->formatter = m_formatter.get();
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
  }
  void TearDown() override {
    m_installed.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    controlstest::CControlsTest::TearDown();
  }

  // The record `name` of the definitions on the stage, laid out.
  void AddScreen(const char* name = "screen") {
    m_screen = Creator().CreateFromDefinition(*m_definitions.GetOrAdd(name));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    Lay();
  }
  void Lay() {
    m_stage->RequestLayout();
    m_screen->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
    m_screen->Layout(0, 0, 800, 600);
  }
  void RegisterJurisdiction() { m_container->RegisterService(tndpokerlib::kJurisdictionServiceGuid, m_jurisdiction); }
  // A server message handed to the store as the connection would, once applied.
  void Feed(const std::string& json) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       tndpokerlib::testing::ServerMessage(json));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, std::to_string(++m_marker)));
  }
  void SetSetting(const char* key, const CTndVariant& value) {
    void* found = nullptr;
    ASSERT_TRUE(m_store->QueryTable(tndpokerlib::kUserSettingsTableGuid, &found));
    static_cast<tndpokerlib::ITndCommonDBUserSettingsTable*>(found)->SetValue(key, value);
  }
  CTndVariant Setting(const char* key) {
    void* found = nullptr;
    CTndVariant value;
    if (m_store->QueryTable(tndpokerlib::kUserSettingsTableGuid, &found))
      static_cast<tndpokerlib::ITndCommonDBUserSettingsTable*>(found)->GetValue(key, value);
    return value;
  }
  template <class T = libvint::CDisplayObject>
  T* Named(const std::string& name) const {
    return dynamic_cast<T*>(m_stage->FindObjectByName(name.c_str()));
  }
  std::string TextOf(const std::string& name) const {
    auto* text = Named<libvint::CTextField>(name);
    return text != nullptr ? std::string(text->GetText().c_str()) : std::string("<none>");
  }
  bool Visible(const std::string& name) const {
    auto* object = Named(name);
    return object != nullptr && object->IsVisible();
  }
  // The ids posted to the window since the last call.
  std::vector<uint32_t> PostedIds() {
    std::vector<uint32_t> ids;
    for (const auto& message : PostedMessages()) ids.push_back(message.id);
    return ids;
  }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_screen;
  libvint::CLangLocalizer m_texts;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  std::shared_ptr<CJurisdictionDouble> m_jurisdiction = std::make_shared<CJurisdictionDouble>();
  int32_t m_marker = 0;
};

}  // namespace buyintest
