#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/history/history_civil_date.h"
#include "app/history/lobby_history_services.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "platform/window_messages.h"
#include "tests/app/bonusshop/bonus_shop_test_support.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/net/user_time_zone_settings.h"

namespace historytest {

using bonusshoptest::CSenderQueue;
using tndpokerlib::testing::ParseJson;

// The asset set's colours of a filter popup's buttons: an ordinary one and the
// selected one.
inline constexpr uint32_t kFilterButtonNormal = 0xFF263447;
inline constexpr uint32_t kFilterButtonSelected = 0xFF2E7D32;

// The user's zone as the settings table would keep it.
class CPopupZoneSettings : public tndpokerlib::ITndUserTimeZoneSettings {
 public:
  bool GetValue(const TTndString<char>& key, CTndVariant& value) override {
    const auto found = values.find(key);
    if (found == values.end()) return false;
    value = found->second;
    return true;
  }
  void SetValue(const TTndString<char>& key, const CTndVariant& value) override { values[key] = value; }
  void SetValues(const CTndVariant& merged) override {
    for (const auto& [key, value] : merged.GetMap()) values[key] = *value;
  }
  std::map<std::string, CTndVariant> values;
};

// The process's own zone (TZ) for a scope: nothing of the popups may read it.
class CProcessZone {
 public:
  explicit CProcessZone(const char* zone) {
    const char* kept = std::getenv("TZ");
    m_hadZone = kept != nullptr;
    if (m_hadZone) m_kept = kept;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~CProcessZone() {
    if (m_hadZone) {
      setenv("TZ", m_kept.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  CProcessZone(const CProcessZone&) = delete;
  CProcessZone& operator=(const CProcessZone&) = delete;

 private:
  bool m_hadZone = false;
  std::string m_kept;
};

// The asset set's history screen (the page's container and the lobby's
// calendar and table-type popups) on a running 800 x 600 window whose
// messages the test hands on as the lobby would, with the English texts and
// a driven server clock.
class CHistoryPopupsTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::TndResetUserTimeZone();
    tndpokerlib::TndSetUserTimeZoneSettingsSource([this] { return &m_zone; });
    libvint::RegisterListViewCreators(Creator());
    libvint::RegisterScrollAndPageCreators(Creator());
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets("lobby/historyPage.rdf.bin", m_definitions,
                                                 {{"fonts", "fonts"}, {"textures", "textures"}}));
    ASSERT_TRUE(m_texts.LoadFile(AssetFile("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_screen = Creator().CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    Window(0).Get()->AddMessageCallback(m_queue);
    Lay();
    // The texts' load posted its news to the window, which delivers it on its
    // own thread before the callback was added or after: the tests start
    // from an empty queue either way.
    Posted();
  }
  void TearDown() override {
    Window(0).Get()->RemoveMessageCallback(m_queue);
    libvint::TndSetLocalizerOverride(nullptr);
    tndpokerlib::TndSetUserTimeZoneSettingsSource(nullptr);
    tndpokerlib::TndResetUserTimeZone();
    controlstest::CControlsTest::TearDown();
  }

  SLobbyHistoryServices PopupServices() {
    SLobbyHistoryServices services;
    services.selector.localizer = &m_texts;
    services.selector.serverNowSeconds = [this] { return m_now; };
    return services;
  }
  void Lay() {
    m_screen->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
    m_screen->Layout(0, 0, 800, 600);
  }
  libvint::CDisplayObject* Named(const std::string& name) const {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name.c_str()));
  }
  std::shared_ptr<libvint::IDisplayObject> Shared(const std::string& name) const {
    return m_stage->FindObjectByNameShared(name.c_str());
  }
  std::string TextOf(libvint::IDisplayObject* object) const {
    auto* text = dynamic_cast<libvint::CTextField*>(object);
    return text != nullptr ? std::string(text->GetText().c_str()) : "<none>";
  }
  // What reached the window since the last call, all posts included.
  std::vector<CSenderQueue::SMessage> Posted() {
    constexpr uint32_t kMarker = 60001;
    m_stage->PostMessage(kMarker, CTndVariant());
    return m_queue->TakeUntil(kMarker);
  }
  static std::vector<uint32_t> Ids(const std::vector<CSenderQueue::SMessage>& messages) {
    std::vector<uint32_t> ids;
    for (const CSenderQueue::SMessage& message : messages) ids.push_back(message.id);
    return ids;
  }
  static int64_t Utc(int64_t year, int32_t month, int32_t day, int32_t hour = 0) {
    return historydates::UtcMidnight(year, month, day) + hour * 3600;
  }

  CTndVariant m_definitions;
  libvint::CLangLocalizer m_texts;
  std::shared_ptr<libvint::CDisplayObject> m_screen;
  std::shared_ptr<CSenderQueue> m_queue = std::make_shared<CSenderQueue>();
  CPopupZoneSettings m_zone;
  int64_t m_now = 0;
};

}  // namespace historytest
