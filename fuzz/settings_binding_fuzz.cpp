#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/settings/settings_tabbed_view_page_base.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/controls/toggle.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace {

CTndVariant Parsed(const std::string& text) {
  CTndVariant value;
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

// Counts the settings tables' change announcements: a write that changes
// nothing announces nothing.
class CCountingPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return ++posts, true; }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return ++posts, true; }

  int32_t posts = 0;
};

// A page whose one stage record holds a toggle and a slider bound by the
// fuzzed tags, built without the engine's creator.
class CFuzzedPage : public CSettingsTabbedViewPageBase {
 public:
  CFuzzedPage(tndpokerlib::ITndCommonDBUserSettingsTable* user, tndpokerlib::ITndCommonDBUserSettingsTable* local,
              std::shared_ptr<libvint::CDisplayObject> container, const CTndVariant& toggleTag,
              const CTndVariant& sliderTag)
      : CSettingsTabbedViewPageBase(user, local),
        m_container(std::move(container)),
        m_toggleTag(toggleTag),
        m_sliderTag(sliderTag) {}

  void Write(bool slider, const CTndVariant& value) {
    if (CurrentSet() == nullptr) return;
    const auto& controls = slider ? CurrentSet()->sliderObjects : CurrentSet()->toggleObjects;
    if (controls.empty()) return;
    if (slider) {
      OnSliderChanged(controls.front().get(), value);
    } else {
      OnToggleChanged(controls.front().get(), value);
    }
  }
  void Refresh() { RefreshFromSettings(); }

 protected:
  void SelectDisplayObjects(libvint::IStage* stage, int32_t) override {
    if (CurrentSet() != nullptr) return;
    auto root = std::make_shared<libvint::CDisplayObject>();
    CTndVariant names;
    names.SetKey("toggleObjs", Parsed("[\"fuzzToggle\"]"));
    names.SetKey("sliderObjs", Parsed("[\"fuzzSlider\"]"));
    root->GetTag().DeepCopyFrom(names);
    auto toggle = std::make_shared<tndpokerlib::CToggle>();
    toggle->SetName("fuzzToggle");
    toggle->GetTag().DeepCopyFrom(m_toggleTag);
    auto slider = std::make_shared<tndpokerlib::CSlider>();
    slider->SetName("fuzzSlider");
    slider->GetTag().DeepCopyFrom(m_sliderTag);
    slider->SetRange(0, 100, 1);
    root->AddChild(toggle);
    root->AddChild(slider);
    m_container->AddChild(root);
    AdoptRoot(stage, root);
  }

 private:
  std::shared_ptr<libvint::CDisplayObject> m_container;
  CTndVariant m_toggleTag;
  CTndVariant m_sliderTag;
};

}  // namespace

// Fuzzed binding tags on a toggle and a slider, a fuzzed stored value under
// a fuzzed key and a fuzzed written value, through a refresh and a write
// of each control against real settings tables: no crash, no undefined
// behaviour, and a control whose tag has no text "settingId" writes nothing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const CTndVariant toggleTag = Parsed(input.ConsumeRandomLengthString(256));
  const CTndVariant sliderTag = Parsed(input.ConsumeRandomLengthString(256));
  const std::string storedKey = input.ConsumeRandomLengthString(32);
  const CTndVariant stored = Parsed(input.ConsumeRandomLengthString(128));
  const bool slider = input.ConsumeBool();
  const CTndVariant written = Parsed(input.ConsumeRemainingBytesAsString());

  CCountingPoster poster;
  tndpokerlib::STndDataStoreContext context;
  context.poster = &poster;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable user{context};
  tndpokerlib::CTndCommonDBUserLocalSettingsTable local{context};
  if (!storedKey.empty()) {
    user.SetValue(storedKey.c_str(), stored);
    local.SetValue(storedKey.c_str(), stored);
  }
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  auto container = std::make_shared<libvint::CDisplayObject>();
  container->SetName("settingsFuzzPages");
  stage->AddChild(container);
  CTndVariant creation;
  creation.SetKey("pageContainerDefPrefix", "fuzzPage");
  CTndVariant definitions;
  definitions.SetKey("fuzzPageLandscape", CTndVariant());
  CFuzzedPage page(&user, &local, container, toggleTag, sliderTag);
  page.SetCreationData(creation);
  if (!page.Create(container, definitions) || !page.Show(true)) __builtin_trap();
  page.Refresh();
  const CTndVariant& tag = slider ? sliderTag : toggleTag;
  const CTndVariant* id =
      tag.GetType() == CTndVariant::TYPE_MAP && tag.HasKey("settingId") ? tag.GetMap().at("settingId").get() : nullptr;
  const bool bound = id != nullptr && id->GetType() == CTndVariant::TYPE_STRING && !id->GetStringRef().empty();
  const int32_t before = poster.posts;
  page.Write(slider, written);
  if (!bound && poster.posts != before) __builtin_trap();
  page.Refresh();
  page.Show(false);
  stage->RemoveChildren(0, -1);
  return 0;
}
