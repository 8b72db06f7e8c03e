#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/rect.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "platform/gpu/rgba_image.h"
#include "platform/x11_window_system.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/support/xvfb.h"
#include "tests/tndpokerlib/table/actions/action_panel_fixture.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/controls/poker_control_programs.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include "tests/tndpokerlib/table/table_x11_support.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace actionstest {

inline constexpr const char* kActionsModuleName = "actionsTestPokerTable";

// The hand table with the cash table's "postearly" row, which the cash
// variant will bring: the server's state of the hero's waiting for the big
// blind goes to the action panel as 109232.
class CActionsTable : public tabletest::CHandTable {
 public:
  using CHandTable::CHandTable;

 protected:
  int32_t OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag, const TTndString<char>& status,
                          const TTndString<char>& from) override {
    if (tag != "postearly" || !payload.HasKey("postearly")) {
      return CHandTable::OnServerMessage(payload, tag, status, from);
    }
    PostTableMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_POST_EARLY_STATE, payload);
    return 1;
  }
};

// The table core in a real X11 window under Xvfb with the real action panel
// and message box (the other views are the recording doubles), a store with
// the session, configuration and user settings in the container, and the
// user's input made with XTest: pointer clicks and drags at the panel's
// parts, keys with and without modifiers.
class CActionsX11Test : public tabletest::CTableHandTest {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      tndpokerlib::TndRegisterPokerControlPrograms();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    if (!m_xvfb.Running()) TND_X11_UNAVAILABLE() << "no X server for the x11 back-end: " << m_xvfb.Failure();
    m_peer = XOpenDisplay(m_xvfb.Name().c_str());
    ASSERT_NE(m_peer, nullptr);
    m_x11 = platform::CX11WindowSystem::Connect(m_xvfb.Name().c_str());
    ASSERT_NE(m_x11, nullptr);
    m_windows = m_x11.get();
    m_formatter.ConfigureForLanguage("en_US");
    m_container->store = &m_store;
    m_container->formatter = &m_formatter;
    m_store.session.Parse(ParseJson(R"({"jurisdiction": "xx"})"));
    tndpokerlib::CTndPokerTablePlayerActionUIStateBase::ResetSharedSetupForTests();
    tabletest::CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    m_stage->Lock();
    m_stage->SetActive(false);
    m_stage->Unlock();
    LoadFont();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    factories.playerActionUI = [this](tndpokerlib::ITndPokerTable& table) {
      auto panel = std::make_shared<tndpokerlib::CTndPokerTablePlayerActionUI>(&table);
      m_panel = panel;
      return panel;
    };
    factories.fullScreenMsgBox = [this] {
      auto box = std::make_shared<tndpokerlib::CTndFullScreenMsgBox>();
      m_box = box;
      return box;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    // Buttons, edit boxes, check boxes and sliders of the panel.
    libvint::RegisterWidgetCreators(*m_boss->GetDisplayObjectsCreator());
    tndpokerlib::TndRegisterPokerControlTypes(*m_boss->GetDisplayObjectsCreator());
    Modules()->RegisterGameModule(kActionsModuleName,
                                  [this]() -> libvint::IGameModule* { return new CActionsTable(m_definitionPath); });
  }
  void TearDown() override {
    m_doubles->seats.clear();
    if (m_x11) {
      Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
      tabletest::CTableHandTest::TearDown();
    }
    m_x11.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
    tndpokerlib::CTndPokerTablePlayerActionUIStateBase::ResetSharedSetupForTests();
  }

  void LoadFont() {
    int64_t request = 0;
    ASSERT_EQ(Assets()->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    CTndVariant font;
    font.SetKey("id", "DejaVuSans");
    font.SetKey("file", AssetFile("fonts/DejaVuSans.ttf").c_str());
    ASSERT_TRUE(Assets()->QueueAssetRecord(request, libvint::EAssetKind::kFont, font));
    const size_t loaded = m_recorder->Of(libvint::VRM_LIBVINT_ASSETS_LOADED).size();
    ASSERT_TRUE(Assets()->StartLoading());
    ASSERT_TRUE(PassUntilMessage(libvint::VRM_LIBVINT_ASSETS_LOADED, loaded + 1));
  }

  std::shared_ptr<CActionsTable> OpenActionsTable(tndpokerlib::ITndPokerTable::CPokerTableParameters parameters) {
    int64_t id = Modules()->GenerateId();
    parameters.moduleId = static_cast<uint64_t>(id);
    if (Modules()->CreateGameModule(&id, kActionsModuleName, &parameters, m_window) != 0) return nullptr;
    auto table = std::dynamic_pointer_cast<CActionsTable>(Modules()->GetGameModule(id));
    if (!table || Modules()->LoadGameModule(id, {}, nullptr) != 0) return nullptr;
    if (!PassUntil([&] { return table->IsLoaded(); })) return nullptr;
    const platform::SRect client = m_x11->Facts(m_window->GetNativeHandle())->client;
    m_clientOrigin = {client.left, client.top};
    return table;
  }

  // The screen point at the fractions (fx, fy) of the object of the stage,
  // read under the stage's lock; false while the object is unknown, or it or
  // a parent is hidden.
  bool ScreenPointOf(libvint::IStage* stage, const std::string& name, float fx, float fy, platform::SPoint& out,
                     const libvint::IDisplayObject* under = nullptr) {
    if (stage == nullptr) return false;
    stage->GetStageObject().Lock();
    auto* object = dynamic_cast<libvint::CDisplayObject*>(under != nullptr ? stage->FindObjectByNameUnder(name, under)
                                                                           : stage->FindObjectByName(name));
    const bool found = ScreenPointOfObject(stage, object, fx, fy, out);
    stage->GetStageObject().Unlock();
    return found;
  }
  // The same for an object the test holds, under the stage's (recursive) lock.
  bool ScreenPointOfObject(libvint::IStage* stage, libvint::CDisplayObject* object, float fx, float fy,
                           platform::SPoint& out) {
    if (stage == nullptr) return false;
    stage->GetStageObject().Lock();
    libvint::SRect bounds{};
    bool shown = object != nullptr;
    for (const libvint::IDisplayObject* node = object; shown && node != nullptr; node = node->GetParent()) {
      shown = node->IsVisible();
    }
    if (shown) object->GetBounds(&stage->GetStageObject(), bounds);
    const libvint::SRect viewport = stage->GetViewportRect();
    const libvint::SSize size = stage->GetStageObjectSize();
    stage->GetStageObject().Unlock();
    if (!shown || size.width == 0 || size.height == 0 || bounds.right <= bounds.left) return false;
    const float x = bounds.left + fx * static_cast<float>(bounds.right - bounds.left);
    const float y = bounds.top + fy * static_cast<float>(bounds.bottom - bounds.top);
    out.x =
        m_clientOrigin.x + viewport.left +
        static_cast<int32_t>(x * static_cast<float>(viewport.right - viewport.left) / static_cast<float>(size.width));
    out.y =
        m_clientOrigin.y + viewport.top +
        static_cast<int32_t>(y * static_cast<float>(viewport.bottom - viewport.top) / static_cast<float>(size.height));
    return true;
  }
  static int64_t ParamOf(const tndpokerlib::CRecordingConnection::SSent& sent, const char* key) {
    CTndVariant* value = nullptr;
    return sent.params.TryGet(key, &value) ? value->ToInt64() : -1;
  }
  libvint::IStage* PanelStage() {
    const auto panel = m_panel.lock();
    return panel ? panel->GetStage() : nullptr;
  }

  void Move(const platform::SPoint& point) {
    XTestFakeMotionEvent(m_peer, 0, point.x, point.y, CurrentTime);
    XSync(m_peer, False);
  }
  void Button(unsigned int button, bool down) {
    XTestFakeButtonEvent(m_peer, button, down, CurrentTime);
    XSync(m_peer, False);
  }
  void Click(const platform::SPoint& point, unsigned int button = 1) {
    Move(point);
    Button(button, true);
    Button(button, false);
  }
  void Key(KeySym keysym, const std::vector<KeySym>& modifiers = {}) {
    for (KeySym modifier : modifiers) XTestFakeKeyEvent(m_peer, XKeysymToKeycode(m_peer, modifier), True, CurrentTime);
    XTestFakeKeyEvent(m_peer, XKeysymToKeycode(m_peer, keysym), True, CurrentTime);
    XTestFakeKeyEvent(m_peer, XKeysymToKeycode(m_peer, keysym), False, CurrentTime);
    for (KeySym modifier : modifiers) XTestFakeKeyEvent(m_peer, XKeysymToKeycode(m_peer, modifier), False, CurrentTime);
    XSync(m_peer, False);
  }

  // The window's client area as the X server shows it.
  platform::gpu::SRgbaImage ReadWindow() {
    return tabletest::ReadX11Window(m_peer, m_x11->NativeWindow(m_window->GetNativeHandle()),
                                    m_window->GetClientWidth(), m_window->GetClientHeight());
  }

  CXvfb m_xvfb;
  Display* m_peer = nullptr;
  std::unique_ptr<platform::CX11WindowSystem> m_x11;
  platform::SPoint m_clientOrigin{};
  CActionTestStore m_store;
  tndpokerlib::CTndPokerCurrencyFormatter m_formatter{CTndVariant(), nullptr};
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  tndpokerlib::testing::CInstalledLobbyContainer m_installed{m_container};
  std::weak_ptr<tndpokerlib::CTndPokerTablePlayerActionUI> m_panel;
  std::weak_ptr<tndpokerlib::CTndFullScreenMsgBox> m_box;
};

}  // namespace actionstest
