#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/selectors/lobby_selector_services.h"
#include "libvint/media/sound.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/media/poker_sounds_manager.h"

namespace selectortest {

using tndpokerlib::testing::ParseJson;

// A selector page's definitions and pictures on the running engine (the
// controls' 800 x 600 stage, its screen laid out), a real data store, and the
// poker sounds manager whose two lobby ambient loops are the real Ogg tones
// of the test data: "tridora_lobby_ambient" the 200 ms stereo one,
// "lumora20_lobby_ambient" the 100 ms mono one. The engine's mixer writes
// into a capture only when the test mixes, on the fake clock.
class CSelectorEngineTest : public buyintest::CBuyInPopupTest {
 protected:
  void SetUpPage(const char* definitionFile) {
    LoadPopupAssets(definitionFile);
    if (HasFatalFailure()) return;
    libvint::RegisterScrollAndPageCreators(Creator());
    tndpokerlib::TndRegisterPokerControlTypes(Creator());
    AddScreen();
    m_frame =
        std::dynamic_pointer_cast<libvint::CDisplayObject>(m_stage->FindObjectByNameShared("lobbySDIContainerFrame"));
    ASSERT_NE(nullptr, m_frame);
    CTndVariant section = ParseJson(R"({"files": [
      {"id": "tridora_lobby_ambient", "file": "tone_stereo_44100.ogg"},
      {"id": "lumora20_lobby_ambient", "file": "tone_mono_22050.ogg"}]})");
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin").c_str());
    section.SetKey("assetPath", (std::string(TND_TEST_DATA_DIR) + "/media/").c_str());
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
    m_poker->SetUserSettings(&m_soundSettings);
    ASSERT_TRUE(m_poker->Init(configuration));
    for (const char* sound : {"tridora_lobby_ambient", "lumora20_lobby_ambient"}) {
      ASSERT_TRUE(tndpokerlib::testing::WaitUntil([&] { return m_assets->GetSound(sound) != nullptr; })) << sound;
    }
  }
  void TearDown() override {
    m_poker->Shutdown();
    buyintest::CBuyInPopupTest::TearDown();
  }
  STalmirSelectorServices Services() {
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.currencyFormatter = m_formatter.get();
    services.sounds = m_poker.get();
    services.localizer = &m_texts;
    services.creator = &Creator();
    services.deviceOrientation = [] { return 2; };
    return services;
  }
  // Whether the next 100 ms mix is the sound alone, from its start.
  bool Plays(const char* sound) { return MixIsSound(Mix(100), sound); }
  bool Silent() { return IsSilent(Mix(100)); }
  // The user's switch, read again as the manager does when the settings change.
  void SwitchSounds(const char* setting, bool on) {
    m_soundSettings.SetValue(setting, CTndVariant(on));
    m_poker->Start();
  }

  std::shared_ptr<libvint::CDisplayObject> m_frame;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_soundSettings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<tndpokerlib::CTndPokerSoundsManager> m_poker =
      std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
};

}  // namespace selectortest
