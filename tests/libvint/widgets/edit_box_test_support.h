#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "libvint/media/asset_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/edit_box.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/clipboard.h"
#include "tests/libvint/core/engine_fixture.h"
#include "tests/libvint/core/test_window.h"

namespace editboxtest {

inline constexpr const char* kFont = "mono";
inline constexpr uint16_t kFontSize = 16;

// The virtual-key codes the key events carry.
inline constexpr int32_t kBackspace = 8;
inline constexpr int32_t kTab = 9;
inline constexpr int32_t kReturn = 13;
inline constexpr int32_t kShift = 16;
inline constexpr int32_t kEscape = 27;
inline constexpr int32_t kPageUp = 33;
inline constexpr int32_t kEnd = 35;
inline constexpr int32_t kHome = 36;
inline constexpr int32_t kLeft = 37;
inline constexpr int32_t kUp = 38;
inline constexpr int32_t kRight = 39;
inline constexpr int32_t kDown = 40;
inline constexpr int32_t kDelete = 46;
inline constexpr int32_t kF5 = 116;

inline CTndVariant KeyEvent(int32_t key, int32_t unit = 0, bool shift = false, bool ctrl = false) {
  CTndVariant record;
  record.SetKey("message", 256);
  record.SetKey("key", key);
  record.SetKey("char", unit);
  record.SetKey("shift", shift);
  record.SetKey("ctrl", ctrl);
  return record;
}

inline CTndVariant PointerEvent(int32_t x, int32_t y, bool shift = false) {
  CTndVariant record;
  record.SetKey("xstage", x);
  record.SetKey("ystage", y);
  record.SetKey("shift", shift);
  return record;
}

// An engine with one running window whose assets hold the real monospaced
// font as "mono", and a stage on that window, kept locked, for the boxes
// under test. Boxes are laid out by hand as a frame's layout pass would.
class CEditBoxTest : public enginetest::CEngineTest {
 protected:
  void SetUp() override {
    CEngineTest::SetUp();
    libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterWidgetCreators);
    ASSERT_TRUE(m_driver.Init(&m_driverWindow, nullptr));
    libvint::CBoss* boss = StartEngine(1);
    ASSERT_NE(boss, nullptr);
    LoadFont(*libvint::TndFindAssetsManager());
    m_stage = std::make_shared<libvint::CStage>(Window(0).Get());
    m_stage->SetSize(800, 600);
    m_stage->Lock();
    platform::clipboard::Empty();
  }
  void TearDown() override {
    m_stage->RemoveChildren(0, -1);
    m_stage->Unlock();
    m_stage.reset();
    platform::clipboard::Empty();
    CEngineTest::TearDown();
  }

  // A box in the font at (x, y) on the stage, laid out at width x height,
  // made from the definition text when one is given.
  std::shared_ptr<libvint::CEditBox> MakeBox(int32_t width, int32_t height, const std::string& definition = "",
                                             int32_t x = 0, int32_t y = 0) {
    CTndVariant record;
    record.SetKey("font", kFont);
    record.SetKey("font_size", static_cast<int32_t>(kFontSize));
    if (!definition.empty()) MergeDefinition(definition, record);
    auto box = std::dynamic_pointer_cast<libvint::CEditBox>(libvint::CEditBox::CreateFromDefinition(record));
    EXPECT_NE(box, nullptr);
    box->SetApplication(&m_app);
    box->SetPosition(x, y);
    m_stage->AddChild(box);
    Relayout(*box, width, height);
    return box;
  }

  static void Relayout(libvint::CEditBox& box, int32_t width, int32_t height) {
    using libvint::MeasureSpec;
    box.ForceLayout();
    if (box.GetTextField()) box.GetTextField()->ForceLayout();
    box.Measure(MeasureSpec::MakeMeasureSpec(width, MeasureSpec::EXACTLY),
                MeasureSpec::MakeMeasureSpec(height, MeasureSpec::EXACTLY));
    box.Layout(box.GetX(), box.GetY(), box.GetX() + width, box.GetY() + height);
  }
  static void Relayout(libvint::CEditBox& box) { Relayout(box, box.GetWidth(), box.GetHeight()); }

  // Offers the key as the window would, then runs the next frame's layout.
  static bool Press(libvint::CEditBox& box, int32_t key, int32_t unit = 0, bool shift = false, bool ctrl = false) {
    const bool taken = box.OnKeyDown(KeyEvent(key, unit, shift, ctrl));
    Relayout(box);
    return taken;
  }
  // Types ASCII text: letters and digits on their own keys, the rest on a
  // key that no row of the box handles.
  static void Type(libvint::CEditBox& box, const std::string& ascii) {
    for (const char c : ascii) {
      int32_t key = 222;
      if (c >= 'a' && c <= 'z') key = c - 'a' + 'A';
      if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') key = c;
      Press(box, key, c);
    }
  }
  // Puts the box in edit mode as a focusing press at its left edge would.
  void Focus(libvint::CEditBox& box) {
    box.SetFocused(true);
    Relayout(box);
  }

  // The ids the window received after the font's loading message.
  std::vector<uint32_t> MessageIds(size_t expected) {
    const auto messages = Window(0).WaitFor(m_baseline + expected);
    std::vector<uint32_t> ids;
    for (size_t index = m_baseline; index < messages.size(); ++index) ids.push_back(messages[index].id);
    return ids;
  }
  std::vector<libvint_test::CMessageRecorder::SMessage> Messages(size_t expected) {
    auto messages = Window(0).WaitFor(m_baseline + expected);
    messages.erase(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(m_baseline));
    return messages;
  }
  // Nothing arrives after what was posted: a marker message posted last is
  // the next one the window delivers.
  std::vector<uint32_t> MessageIdsUpToMarker(libvint::CEditBox& box) {
    constexpr uint32_t kMarker = 0x7FFF;
    box.PostMessage(kMarker, CTndVariant());
    std::vector<uint32_t> ids;
    for (size_t count = 1;; ++count) {
      ids = MessageIds(count);
      if (ids.size() < count || ids.back() == kMarker) break;
    }
    if (!ids.empty()) ids.pop_back();
    return ids;
  }

  static std::u16string Clipboard() { return platform::clipboard::GetUnits().value_or(u"<none>"); }

  libvint_test::CTestWindow m_driverWindow{nullptr};
  libvint_test::CFakeApp m_app;
  std::shared_ptr<libvint::CStage> m_stage;
  size_t m_baseline = 0;

 private:
  void LoadFont(libvint::CAssetsManager& assets) {
    int64_t request = 0;
    ASSERT_EQ(assets.BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    CTndVariant record;
    record.SetKey("id", kFont);
    record.SetKey("file", TND_TEST_DATA_DIR "/media/DejaVuSansMono.ttf");
    ASSERT_TRUE(assets.QueueAssetRecord(request, libvint::EAssetKind::kFont, record));
    ASSERT_TRUE(assets.StartLoading());
    const auto messages = Window(0).WaitFor(1);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(messages.back().id, libvint::VRM_LIBVINT_ASSETS_LOADED);
    ASSERT_NE(assets.GetFont(kFont), nullptr);
    m_baseline = messages.size();
  }
  static void MergeDefinition(const std::string& text, CTndVariant& record) {
    CTndVariant parsed;
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    ASSERT_TRUE(parser.ParseVariant(parsed)) << text;
    for (const auto& [key, value] : parsed.GetMap()) record.SetKey(key.c_str(), *value);
  }
};

}  // namespace editboxtest
