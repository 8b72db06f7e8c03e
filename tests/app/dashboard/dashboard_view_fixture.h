#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/dashboard/dashboard_view_widget_control_base.h"
#include "app/dashboard/idashboard_view_helper_service.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "app/dashboard/talmir_lobby_dashboard_view.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/animation/juggler.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/poker_message_ids.h"

namespace dashboardviewtest {

using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ToJson;

constexpr uint32_t kClick = 514;

// A provider whose state the test sets.
class CTestProvider : public ITndPokerDashboardViewServiceWidgetProvider {
 public:
  CTestProvider(int32_t id, int32_t type, int32_t area, const std::string& controlData)
      : m_id(id), m_type(type), m_area(area), m_data(ParseJson(controlData)) {}
  bool QueryInterface(const char* interfaceId, void** out) override {
    const auto found = interfaces.find(interfaceId);
    if (found == interfaces.end()) return false;
    *out = found->second;
    return true;
  }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Start() override { return true; }
  bool Stop() override { return true; }
  void OnDashboardViewShown() override {}
  bool IsReady() override { return true; }
  bool IsVisible() override { return true; }
  int32_t GetId() override { return m_id; }
  int32_t GetWidgetType() override { return m_type; }
  int32_t GetTileArea() override { return m_area; }
  int32_t GetPriority() override { return 0; }
  bool IsMonetaryOnly() override { return false; }
  bool IsNonMonetaryOnly() override { return false; }
  const CTndVariant& GetWidgetControlData() override { return m_data; }
  void OnWidgetShown() override { ++shown; }
  void OnWidgetHidden() override { ++hidden; }
  int shown = 0;
  int hidden = 0;
  // The provider kinds' interfaces it answers, by id.
  std::map<std::string, void*> interfaces;

 private:
  int32_t m_id;
  int32_t m_type;
  int32_t m_area;
  CTndVariant m_data;
};

// The helper's choice per tile area, as the test sets it.
class CTestHelper : public ITndPokerDashboardViewHelperService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool QueryWidgetProviderInterface(const char*, void**) override { return false; }
  ITndPokerDashboardViewServiceWidgetProvider* GetWidgetProviderForTileArea(int32_t area) override {
    const auto found = winners.find(area);
    return found != winners.end() ? found->second : nullptr;
  }
  void OnDashboardViewShown() override { ++viewShown; }
  int32_t EvaluateStartConditions() override { return -1; }
  std::map<int32_t, ITndPokerDashboardViewServiceWidgetProvider*> winners;
  int viewShown = 0;
};

inline std::string Frame(const std::string& name, const std::string& extra = "") {
  return R"({"type": "framelayout", "name": ")" + name +
         R"(", "layout_width": "match_parent", "layout_height": "match_parent")" + extra + "}";
}

// A text object of the name, for the widgets' layouts.
inline std::string Text(const std::string& name) {
  return R"({"type": "text", "name": ")" + name + R"(", "font_size": 12})";
}

// Three tile areas (no fourth), a close button, and one layout per widget.
inline CTndVariant Definitions() {
  std::string tiles;
  for (int n = 1; n <= 3; ++n) tiles += ", " + Frame("dashboardViewTileAreaContainer" + std::to_string(n));
  return ParseJson(
      R"({"dashboardViewLandscape": )" +
      Frame("dashboardView", R"(, "children": [{"type": "framelayout", "name": "dashboardViewButtonClose",
                     "layout_width": 20, "layout_height": 20, "tag": {"clickMessageId": 210315}})" +
                                 tiles + "]") +
      R"(, "dashboardViewPortrait": )" +
      Frame("dashboardViewTall", R"(, "children": [)" + Frame("dashboardViewTallTileAreaContainer1") + "]") +
      R"(, "widgetALandscape": )" + Frame("widgetA") + R"(, "widgetBLandscape": )" + Frame("widgetB") +
      R"(, "widgetCLandscape": )" + Frame("widgetC") + R"(, "widgetDLandscape": )" + Frame("widgetD") +
      R"(, "sharedWidget": {"pageContainerDefPrefix": "widgetS", "clickMessageId": 110193},
                      "widgetSLandscape": )" +
      Frame("widgetS") + "}");
}

class DashboardViewTest : public mediatest::CMediaEngineTest {
 protected:
  void SetUp() override {
    CMediaEngineTest::SetUp();
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    // The page's tiles scroll.
    libvint::RegisterScrollAndPageCreators(m_creator);
    m_definitions = Definitions();
    m_stage->Lock();
    m_parent = m_creator.CreateFromDefinition(ParseJson(Frame("lobbyMainSDIContainerPageView")));
    m_stage->AddChild(m_parent);
    m_stage->Unlock();
  }
  void TearDown() override {
    m_view.reset();
    CMediaEngineTest::TearDown();
  }

  // The view over the test's helper, created with the creation data.
  bool MakeView(const std::string& creationData = R"({"pageContainerDefPrefix": "dashboardView"})") {
    m_view = std::make_shared<CTalmirLobbyDashboardView>();
    m_view->SetHelperService(&m_helper);
    m_view->SetCreator(&m_creator);
    m_view->SetDelayJuggler(&m_delays);
    m_view->SetViewCreationData(ParseJson(creationData));
    return m_view->Create(m_parent, m_definitions);
  }
  std::shared_ptr<CTestProvider> Provider(int32_t id, int32_t type, int32_t area, const std::string& data) {
    auto provider = std::make_shared<CTestProvider>(id, type, area, data);
    m_providers.push_back(provider);
    return provider;
  }
  libvint::IDisplayObject* Object(const char* name) { return m_stage->FindObjectByName(name); }
  bool Visible(const char* name) {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(Object(name));
    return object != nullptr && object->IsVisible();
  }
  // The view as the lobby window hands it a message.
  int32_t Deliver(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data = CTndVariant()) {
    m_stage->Lock();
    const int32_t result = m_view->OnMessage(sender, id, data);
    m_stage->Unlock();
    return result;
  }
  // Waits until everything posted to the window so far has reached the
  // recorder: a marker posted behind it came through.
  // Nothing here reads the marker.
  void Settle() {
    const size_t seen = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED).size();
    m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED, CTndVariant());
    ASSERT_TRUE(
        PassUntil([&] { return m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED).size() > seen; }));
  }
  // What the window received with the id so far, each message's sender and payload.
  std::vector<std::string> Posted(uint32_t id, size_t from = 0) {
    Settle();
    std::vector<std::string> seen;
    const auto messages = m_recorder->Of(id);
    for (size_t i = from; i < messages.size(); ++i) {
      const auto& message = messages[i];
      const std::string from = message.sender == nullptr                      ? "none"
                               : message.sender == &m_stage->GetStageObject() ? "stage"
                                                                              : "other";
      const CTndVariant& data = message.data;
      seen.push_back(from + " " +
                     (data.GetType() == CTndVariant::TYPE_EMPTY ? std::string("-")
                      : data.GetType() == CTndVariant::TYPE_MAP ? tndpokerlib::testing::ToJson(data)
                                                                : std::string(data.ToString().c_str())));
    }
    return seen;
  }

  libvint::CDisplayObjectsCreator m_creator;
  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CTestHelper m_helper;
  libvint::CJuggler m_delays;
  std::vector<std::shared_ptr<CTestProvider>> m_providers;
  std::shared_ptr<CTalmirLobbyDashboardView> m_view;
};

}  // namespace dashboardviewtest
