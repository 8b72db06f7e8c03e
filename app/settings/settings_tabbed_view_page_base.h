#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class ITndCommonDBUserSettingsTable;
}

// The base of the settings popup's pages: one display tree per stage, made
// from the page's definition ("pageContainerDefPrefix" + "Landscape" or
// "Portrait") under the popup's pages container on the first show there,
// and the binding of the definition's toggles and sliders to settings keys.
// A bound control's tag names its key ("settingId"), its table ("local": the
// local table, else the user table) and what it shows while the key is
// absent ("defaultValue", never written). The root's tag lists the bound
// controls ("toggleObjs", "sliderObjs", names on the stage). A page derives
// from it, gives its own record (CreateDisplayObjectsSet) and finds its own
// objects (FindDisplayObjects). Owned by the popup; every call comes on the
// popup's window message thread, with the stage locked around display
// changes; slider writes may come on the render thread during a drag.
class CSettingsTabbedViewPageBase : public libvint::IWindowMessageCallback, public tndpokerlib::ITndAppCommonUIView {
 public:
  // The objects of one stage's tree. The root belongs to the display tree
  // once added; the record keeps it alive, so a kept pointer never dangles.
  struct __SDisplayObjectsSet__ {
    virtual ~__SDisplayObjectsSet__() = default;

    std::shared_ptr<libvint::CDisplayObject> root;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> toggleObjects;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> sliderObjects;
  };

  static constexpr uint32_t kEnabledLabelColor = 0xFF999999;
  static constexpr uint32_t kDisabledLabelColor = 0x80999999;

  // Takes the user and local settings tables of the container's data store
  // (either may be null).
  CSettingsTabbedViewPageBase();
  // The same with the tables given; for hosts that hold them already.
  CSettingsTabbedViewPageBase(tndpokerlib::ITndCommonDBUserSettingsTable* userSettings,
                              tndpokerlib::ITndCommonDBUserSettingsTable* localSettings);
  ~CSettingsTabbedViewPageBase() override;

  // False when consumed. Only while shown with a current record: a 110218
  // from one of the page's own controls writes its binding; 108694 and
  // 108705 refresh and 4108 updates the texts, and are passed on.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetCreationData(const CTndVariant& data);
  virtual void SetLayoutType(int32_t layoutType) { m_layoutType = layoutType; }

  // False without a parent, a named parent or definitions, when already
  // created, or without a "pageContainerDefPrefix". Builds nothing yet.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // False when the state would not change or the page has no stage.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  // The current tree's root; null before the first show.
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetLayoutType() const { return m_layoutType; }
  const __SDisplayObjectsSet__* GetCurrentSet() const { return m_current; }

 protected:
  // Makes the stage's record current, building it on first use.
  virtual void SelectDisplayObjects(libvint::IStage* stage, int32_t orientation);
  // The stage's record made from a root already in its tree: the bound
  // controls of its tag and the page's own objects; it becomes current.
  void AdoptRoot(libvint::IStage* stage, const std::shared_ptr<libvint::CDisplayObject>& root);
  virtual void FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& set);
  virtual std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet();
  // Sets every bound control from the tables; writes nothing meanwhile.
  virtual void RefreshFromSettings();
  virtual void UpdateTexts() {}
  virtual void PrepareShow() {}
  virtual void OnHide() {}
  // Stores the value as sent under the sender's binding, unless a refresh runs.
  virtual void OnToggleChanged(libvint::IDisplayObject* sender, const CTndVariant& value);
  virtual void OnSliderChanged(libvint::IDisplayObject* sender, const CTndVariant& value);
  // Whether 110218 from the sender is the page's to handle: one of the
  // current record's bound controls. Pages with further controls extend it.
  virtual bool IsOwnControl(const libvint::IDisplayObject* sender) const;

  // The table the control's tag binds ("local"), and its key; false when
  // the tag has no "settingId".
  bool BindingOf(const libvint::CDisplayObject& control, tndpokerlib::ITndCommonDBUserSettingsTable*& table,
                 TTndString<char>& key) const;
  // The stored value of the control's key, else its "defaultValue"; false
  // when neither exists.
  bool BoundValue(const libvint::CDisplayObject& control, CTndVariant& value) const;
  tndpokerlib::ITndCommonDBUserSettingsTable* UserSettings() const { return m_userSettings; }
  tndpokerlib::ITndCommonDBUserSettingsTable* LocalSettings() const { return m_localSettings; }
  // Null once the window has destroyed the stage: a table's pages go with
  // the table, after its window destroyed its stages.
  libvint::IStage* Stage() const { return m_stage.Get(); }
  const tndpokerlib::CTndStageReference& StageReference() const { return m_stage; }
  __SDisplayObjectsSet__* CurrentSet() { return m_current; }
  const CTndVariant& CreationData() const { return m_creationData; }
  const TTndString<char>& RootName() const { return m_rootName; }
  libvint::CLangLocalizer* Localizer() const { return m_localizer; }
  bool IsResizing() const { return m_resizing; }
  bool IsRefreshing() const { return m_refreshing.load(); }

 private:
  void WriteBinding(libvint::IDisplayObject* sender, const CTndVariant& value);
  void RefreshLocked();
  void ShowCurrent(int32_t orientation);

  tndpokerlib::CTndStageReference m_stage;
  TTndString<char> m_containerName;
  TTndString<char> m_rootName;
  CTndVariant m_creationData;
  TTndString<char> m_definitionPrefix;
  CTndVariant m_definitions;
  bool m_shown = false;
  int32_t m_layoutType = 0;
  std::map<libvint::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_sets;
  __SDisplayObjectsSet__* m_current = nullptr;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_userSettings;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_localSettings;
  libvint::CLangLocalizer* m_localizer;
  bool m_resizing = false;
  // A refresh sets sliders whose change events would write back what was
  // read (a stored 35.5 as 35): writes wait until it ends.
  std::atomic<bool> m_refreshing{false};
};
