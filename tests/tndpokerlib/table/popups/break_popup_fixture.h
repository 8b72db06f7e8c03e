#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/button.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/popups/mtt_break_popup_sources.h"
#include "tndpokerlib/table/popups/poker_mtt_break_advanced_popup.h"

namespace breakpopuptest {

// A page of the popup whose content is the definitions' record of its
// "pageContainerDefPrefix" + "Landscape", put under the page switch; it
// counts what the popup asks of it.
class CPageDouble : public tndpokerlib::ITndPokerMttBreakAdvancedPopupPage {
 public:
  CPageDouble(const CTndVariant& creationData) : m_creationData(creationData) {}

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    m_messages.push_back(id);
    return -1;
  }
  std::shared_ptr<libvint::IDisplayObject> GetPageRootObject() override { return m_root; }
  TTndString<char> GetPageTitle() override { return {}; }
  void SetPageData(const CTndVariant& data) override { m_creationData = data; }
  void SetShowData(const CTndVariant& data) override { m_showData.push_back(data); }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override {
    auto* holder = dynamic_cast<libvint::CDisplayObject*>(parent.get());
    CTndVariant* prefix = nullptr;
    if (!holder || !m_creationData.TryGet("pageContainerDefPrefix", &prefix)) return false;
    CTndVariant* record = nullptr;
    const std::string name = std::string(prefix->ToString().c_str()) + "Landscape";
    if (!definitions.TryGet(name.c_str(), &record)) return false;
    m_root = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateFromDefinition(*record);
    if (!m_root) return false;
    m_root->SetVisible(false);
    holder->AddChild(m_root);
    return true;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    m_shown = show;
    ++(show ? m_shows : m_hides);
    return true;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }

  CTndVariant m_creationData;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::vector<CTndVariant> m_showData;
  std::vector<uint32_t> m_messages;
  bool m_shown = false;
  int32_t m_shows = 0;
  int32_t m_hides = 0;
};

// The tournament table's popup in the tests: it makes page doubles, or the
// pages the test's maker gives.
class CTestBreakPopup : public tndpokerlib::CTndPokerMttBreakAdvancedPopup {
 public:
  using TMaker = std::function<std::unique_ptr<tndpokerlib::ITndPokerMttBreakAdvancedPopupPage>(
      const CPageDescriptor& descriptor, CTestBreakPopup& popup)>;

  CTestBreakPopup(tndpokerlib::STndMttBreakPopupSources sources, TMaker maker)
      : CTndPokerMttBreakAdvancedPopup(std::move(sources)), m_maker(std::move(maker)) {}

  std::unique_ptr<tndpokerlib::ITndPokerMttBreakAdvancedPopupPage> CreatePage(
      const CPageDescriptor& descriptor) override {
    ++m_created;
    std::unique_ptr<tndpokerlib::ITndPokerMttBreakAdvancedPopupPage> page;
    if (m_maker) {
      page = m_maker(descriptor, *this);
    } else {
      auto made = std::make_unique<CPageDouble>(descriptor.creationData);
      m_doubles[descriptor.index] = made.get();
      page = std::move(made);
    }
    if (!page || !page->Create(GetPageParent(), GetDefinitions())) return nullptr;
    return page;
  }
  using CTndPokerMttBreakAdvancedPopup::GetPageParent;
  using CTndPokerMttBreakAdvancedPopup::GetTournamentId;

  TMaker m_maker;
  int32_t m_created = 0;
  std::map<int32_t, CPageDouble*> m_doubles;
};

// The asset set's break popup on the controls' 800 x 600 stage, its
// definitions and pictures loaded, with sources the test controls: a fake
// server clock, one tournament record, local settings in memory and the
// tables counts.
class CBreakPopupTest : public controlstest::CControlsTest {
 protected:
  static constexpr uint64_t kTournamentId = 9001;
  static constexpr int64_t kStart = 1800000000;

  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterScrollAndPageCreators(Creator());
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets("table/mttBreakPopup.rdf.bin", m_definitions,
                                                 {{"fonts", "fonts"}, {"textures", "textures"}}));
    ASSERT_NO_FATAL_FAILURE(PointPanelPicturesAtTheAssetSet());
    if (m_preloadPanelPictures) ASSERT_NO_FATAL_FAILURE(LoadPanelPictures());
    m_record.SetKey("breakEnds", static_cast<uint64_t>(kStart + 300));
    m_record.SetKey("game", "Hold'em");
  }
  void TearDown() override {
    m_popup.reset();
    controlstest::CControlsTest::TearDown();
  }

  // The popup's own pictures (its configuration's "textures"), which it
  // loads when it shows, read from the asset set.
  CTndVariant& PanelPictures() {
    return *m_definitions.GetOrAdd("defMttBreakAdvancedPopupConfiguration")->GetOrAdd("textures");
  }
  void PointPanelPicturesAtTheAssetSet() {
    ASSERT_EQ(PanelPictures().GetType(), CTndVariant::TYPE_VECTOR);
    for (const TndVariantPtr& record : PanelPictures().GetVector()) {
      CTndVariant* path = nullptr;
      ASSERT_TRUE(record->TryGet("file", &path));
      record->SetKey("file", AssetFile(path->ToString().substr(12).c_str()).c_str());
    }
  }
  // Loaded up front, outside the popup's group, as the table once did.
  void LoadPanelPictures() {
    CTndVariant lists;
    lists.SetKey("textures", PanelPictures());
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(m_assets->StartLoading());
    for (size_t count = m_baseline + 1;; ++count) {
      const auto messages = Window(0).WaitFor(count);
      ASSERT_GE(messages.size(), count) << "the popup's pictures never arrived";
      if (messages[count - 1].id != libvint::VRM_LIBVINT_ASSETS_LOADED) continue;
      m_baseline = count;
      return;
    }
  }

  tndpokerlib::STndMttBreakPopupSources Sources() {
    tndpokerlib::STndMttBreakPopupSources sources;
    sources.tournament = [this](uint64_t id, CTndVariant& record) {
      if (id != kTournamentId) return false;
      record = m_record;
      return true;
    };
    sources.localSetting = [this](const char* key, CTndVariant& value) {
      const auto found = m_settings.find(key);
      if (found == m_settings.end()) return false;
      value = found->second;
      return true;
    };
    sources.storeLocalSetting = [this](const char* key, const CTndVariant& value) { m_settings[key] = value; };
    sources.openTables = [this] { return m_openTables; };
    sources.maxTables = [] { return int64_t{4}; };
    sources.serverTimeSeconds = [this] { return m_now; };
    sources.localizedText = [](const TTndString<char>& id) { return TTndString<char>("T:") + id; };
    sources.passesFilter = [](const CTndVariant& filter) {
      CTndVariant* pass = nullptr;
      return !filter.TryGet("pass", &pass) || pass->ToBool();
    };
    sources.isOwnAlias = [this](const TTndString<char>& alias) { return alias == m_ownAlias; };
    sources.formatSecondAmount = [](int64_t amount) { return TTndString<char>(std::to_string(amount).c_str()); };
    return sources;
  }
  // The screen on the stage and the popup bound to its root; the first-break
  // setting starts as `seen` (absent when the pointer is null).
  void MakePopup(CTestBreakPopup::TMaker maker = {}) {
    m_popup.reset();
    m_screen = Creator().CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    Lay();
    m_popup = std::make_shared<CTestBreakPopup>(Sources(), std::move(maker));
    ASSERT_TRUE(m_popup->Create(m_stage->FindObjectByNameShared("mttBreakPopup"), m_definitions));
    m_popup->SetTournamentId(kTournamentId);
  }
  void Lay() {
    m_stage->RequestLayout();
    m_screen->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
    m_screen->Layout(0, 0, 800, 600);
  }
  template <class T = libvint::CDisplayObject>
  T* Named(const std::string& name) const {
    return dynamic_cast<T*>(m_stage->FindObjectByName(name.c_str()));
  }
  libvint::CDisplayObject* Root() const { return Named("mttBreakPopup"); }
  std::string CounterText() const { return Named<libvint::CTextField>("mttBreakPopupTextCounter")->GetText().c_str(); }
  uint32_t CounterColor() const { return Named("mttBreakPopupTextCounter")->GetColor(); }
  // One tick of the root's timer at the fake now.
  void TickAt(int64_t now) {
    m_now = now;
    m_popup->OnMessage(Root(), 275, CTndVariant());
  }
  void Click(const std::string& name) {
    m_popup->OnMessage(Named(name), 514, CTndVariant());
    // The page switch slides to the page, then announces it.
    if (auto* pageSwitch = Named("mttBreakPopupPageSwitch")) pageSwitch->AdvanceTime(1000);
    Deliver();
  }
  // Hands the page switch's announcements to the popup, as its window would.
  void Deliver() {
    for (const auto& message : PostedMessages()) {
      if (message.id == 4111) m_popup->OnMessage(Named("mttBreakPopupPageSwitch"), 4111, message.data);
      if (message.id == tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_POPUP_CLOSED ||
          message.id == tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_POPUP_SHOWN)
        m_popupMessages.push_back(message.id);
    }
  }
  std::vector<uint32_t> Posted() {
    Deliver();
    std::vector<uint32_t> ids;
    ids.swap(m_popupMessages);
    return ids;
  }

  // Off where a test sees the popup load them itself.
  bool m_preloadPanelPictures = true;
  CTndVariant m_definitions;
  CTndVariant m_record;
  std::vector<uint32_t> m_popupMessages;
  std::map<std::string, CTndVariant> m_settings = {{"firstmttbreakofthesessionopened", CTndVariant(false)}};
  int64_t m_openTables = 1;
  int64_t m_now = kStart;
  TTndString<char> m_ownAlias = "hero";
  std::shared_ptr<libvint::CDisplayObject> m_screen;
  std::shared_ptr<CTestBreakPopup> m_popup;
};

}  // namespace breakpopuptest
