#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/ijuggler.h"
#include "libvint/display/stage.h"
#include "libvint/render/render_support.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/controls/avatar_services_double.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tests/libvint/core/window_runner.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/query_poker_service.h"

namespace fastcashtest {

// The fast cash table's definition from the asset set (its pictures and
// fonts loaded), its views on an 800 x 600 stage of a hidden window whose
// juggler the test advances in place of the render thread and whose
// message thread records what is posted; avatars come from a double of the
// texture services.
class CLumora20ViewsTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerTextureServicesGuid,
                                                                            m_avatars));
    m_framed = std::make_unique<libvint_test::CTestWindow>(nullptr);
    ASSERT_TRUE(m_framed->Create());
    m_framed->Show(false);
    m_framed->AddMessageCallback(m_recorder);
    m_framed->AddMessageCallback(m_framedRunner);
    m_framedStage = std::make_shared<libvint::CStage>(m_framed.get());
    m_framedStage->SetSize(800, 600);
  }
  void TearDown() override {
    // The window's message thread may still be delivering to a view that
    // locks the stage: it ends before the stage goes.
    if (m_framed) m_framed->Destroy();
    if (m_framedStage) {
      m_framedStage->Lock();
      m_framedStage->RemoveChildren(0, -1);
      m_framedStage->Unlock();
    }
    m_framedStage.reset();
    m_framed.reset();
    tndpokerlib::TndReleasePokerServiceContainer();
    jackpottest::CJackpotViewsTest::TearDown();
  }
  std::string DefinitionFile() const override { return "table/lumora20CashGameTable-Desktop.rdf.bin"; }

  // The record of the named object among a stage list of the definition,
  // made and added to the window's stage at (0, 0) in the given size.
  std::shared_ptr<libvint::CDisplayObject> PlaceRecord(const char* list, const char* name, int32_t width,
                                                       int32_t height) {
    const CTndVariant* record = FindRecord(m_definitions, list, name);
    EXPECT_NE(record, nullptr) << name << " in " << list;
    if (record == nullptr) return nullptr;
    auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*record));
    EXPECT_TRUE(object) << name;
    if (!object) return nullptr;
    m_framedStage->Lock();
    m_framedStage->AddChild(object);
    object->Measure(widgettest::Exactly(width), widgettest::Exactly(height));
    object->Layout(0, 0, width, height);
    m_framedStage->Unlock();
    return object;
  }
  static const CTndVariant* FindRecord(const CTndVariant& definitions, const char* list, const char* name) {
    CTndVariant* records = nullptr;
    if (!definitions.TryGet(list, &records) || records->GetType() != CTndVariant::TYPE_VECTOR) return nullptr;
    for (const TndVariantPtr& record : records->GetVector()) {
      CTndVariant* named = nullptr;
      if (record->TryGet("name", &named) && named->ToString() == name) return record.get();
    }
    return nullptr;
  }
  // The table closes: its stage is destroyed. A view's lock in flight on the
  // window's message thread keeps it until that delivery ends.
  bool DestroyFramedStage() {
    const std::weak_ptr<libvint::CStage> stage = m_framedStage;
    m_framedStage.reset();
    return tndpokerlib::testing::WaitUntil([&] { return stage.expired(); });
  }
  // One frame of the window's juggler, as the render thread runs it.
  void Advance(int64_t ms) {
    m_nowNs += ms * 1000000;
    m_framed->GetJuggler()->AdvanceTime(ms);
  }
  // The window's stage laid out again (margins the views changed) and drawn.
  platform::gpu::SRgbaImage FramedFrame(libvint::CDisplayObject& root, int32_t width, int32_t height) {
    m_framedStage->Lock();
    root.Measure(widgettest::Exactly(width), widgettest::Exactly(height));
    root.Layout(0, 0, width, height);
    libvint::CRenderSupport support(&m_driver);
    m_driver.BeginFrame(true, true, true);
    support.ResetFrame();
    m_framedStage->Render(&support, 1.0f);
    support.FlushBatch();
    m_framedStage->Unlock();
    return m_driver.GetDevice()->GetBackBuffer().ReadBack();
  }
  // The call made on the window's message thread, where the table drives
  // its views, once the window has run it; what it posts is left for the
  // next look.
  void OnFramed(std::function<void()> call) {
    EXPECT_TRUE(m_framedRunner->Run(*m_framed, std::move(call))) << "the window never ran the call";
  }
  // The ids posted to the window since the last call, once a marker posted
  // now has come through.
  std::vector<uint32_t> PostedToFramed() {
    constexpr uint32_t kEnd = 60002;
    m_framed->PostMessage(nullptr, kEnd, CTndVariant());
    for (size_t count = m_framedSeen + 1;; ++count) {
      if (!m_recorder->WaitFor(count)) break;
      const std::vector<uint32_t> all = m_recorder->Ids();
      const auto end = std::find(all.begin() + static_cast<std::ptrdiff_t>(m_framedSeen), all.end(), kEnd);
      if (end == all.end()) continue;
      // What the callbacks post meanwhile waits for the next call.
      std::vector<uint32_t> ids(all.begin() + static_cast<std::ptrdiff_t>(m_framedSeen), end);
      m_framedSeen = static_cast<size_t>(end - all.begin()) + 1;
      return ids;
    }
    ADD_FAILURE() << "the marker never came through";
    return {};
  }
  // The avatar a view asked for (shown or still loading).
  static uint32_t AvatarOf(libvint::IDisplayObject* object) {
    auto* avatar = dynamic_cast<tndpokerlib::CTndPokerAvatar*>(object);
    if (avatar == nullptr) return 0;
    return avatar->GetPendingId() != 0 ? avatar->GetPendingId() : avatar->GetAvatarId();
  }

  std::shared_ptr<controlstest::CAvatarServicesDouble> m_avatars =
      std::make_shared<controlstest::CAvatarServicesDouble>();
  std::unique_ptr<libvint_test::CTestWindow> m_framed;
  std::shared_ptr<libvint::CStage> m_framedStage;
  std::shared_ptr<libvint_test::CMessageRecorder> m_recorder = std::make_shared<libvint_test::CMessageRecorder>();
  std::shared_ptr<libvint_test::CWindowRunner> m_framedRunner = std::make_shared<libvint_test::CWindowRunner>();
  size_t m_framedSeen = 0;
};

}  // namespace fastcashtest
