#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/gamelab/game_lab_section_page_base.h"
#include "app/gamelab/register_game_lab_display_objects.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/gamelab/game_lab_test_host.h"
#include "tests/app/gamelab/recorded_game_lab_table.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/poker_db_game_lab_data_table.h"
#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "tndpokerlib/controls/poker_control_programs.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/lobby/lobby_control_types.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace gamelabtest {

using tndpokerlib::testing::ParseJson;

// The asset set's game-lab screen ("gamelab/gameLab.rdf") on a 960 x 600
// stage drawn by the software renderer, its tiles and accordion, the English
// texts, a recorded game-lab table and the test host over them.
class CGameLabScreenTest : public CAssetSetTest {
 protected:
  // The chart programs, before the driver prepares its own.
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      tndpokerlib::TndRegisterPokerControlPrograms();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadDefinitions("gamelab/gameLab.rdf.bin", 960, 600,
                                            {"fonts", "textures", "atlases", "shared_memory_files"}, m_definitions));
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(m_creator);
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    // The section view scrolls its pages.
    libvint::RegisterScrollAndPageCreators(m_creator);
    tndpokerlib::TndRegisterLobbyControlTypes(m_creator);
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    RegisterGameLabDisplayObjects(m_creator);
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), nullptr);
    m_formatter->ConfigureForLanguage("en_US");
    m_screen = m_creator.CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    m_stage->RequestLayout();
    Step(0);
    NewHost();
  }
  // A host of its own, its pages made afresh from the definitions as they are now.
  void NewHost() {
    m_host.reset();
    m_host = std::make_unique<CGameLabTestHost>(m_definitions, m_stage.get(), Services());
    m_host->SetAccordion(Accordion());
  }
  void TearDown() override {
    m_host.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    CAssetSetTest::TearDown();
  }

  SGameLabPageServices Services() {
    SGameLabPageServices services;
    services.table = &m_lab.table;
    services.formatter = m_formatter.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.poster = &m_posted;
    services.replayerSerializedData = m_replayerSerializedData;
    return services;
  }
  tndpokerlib::CGameLabSectionPagesAccordion* Accordion() {
    return dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(Named("gameLabViewAccordion"));
  }
  // One frame as the render thread runs it: the accordion's advance, then layout.
  void Step(int64_t ms) {
    m_stage->Lock();
    m_stage->AdvanceTime(ms);
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }
  platform::gpu::SRgbaImage Drawn() {
    Step(0);
    return Frame();
  }
  // Writes the frame beside the build's programs' folder.
  static void Keep(const platform::gpu::SRgbaImage& image, const char* name) {
    const std::string picture =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(picture, image)) << picture;
  }
  // The object at a child-index path under the root.
  static libvint::CDisplayObject* At(const std::shared_ptr<libvint::CDisplayObject>& root, const char* path) {
    return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root.get(), path).get());
  }
  static std::string Text(libvint::CDisplayObject* object) {
    auto* field = dynamic_cast<libvint::CTextField*>(object);
    return field != nullptr ? std::string(field->GetText().c_str()) : "<none>";
  }

  CTndVariant m_definitions;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  CRecordedGameLabTable m_lab;
  tndpokerlib::testing::CRecordingPoster m_posted;
  std::unique_ptr<CGameLabTestHost> m_host;
  bool m_replayerSerializedData = false;
};

}  // namespace gamelabtest
