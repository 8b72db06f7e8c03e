#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEditBox;
class CImage;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class CCheckBox2Frame;
class ITndCommonDBUserSettingsTable;
}  // namespace tndpokerlib

// The filter bar of the tournament schedule. It drives objects of the
// schedule's definition, found by name: rows of check-box frames for buy-in
// ranges, numbers of players, game types and tags (three states: off,
// included, excluded), a tournament name search box and its button, an
// activate-filter button that switches the whole filter off and on, a
// preset toggle for the player's saved filter ("mttFullScheduleFilterPreset"
// in the user settings) and a button that expands the panel of rows. What
// each button stands for comes from the definition named by the container's
// tag "viewSetupDataDef". Each change builds a filter object and posts it
// as 210211; an external filter (from a promotion, through the schedule
// page) is merged in. Owned by its schedule page, which shows it, moves it
// and hands it every window message first, on the lobby window's message
// thread.
class CLobbyGamesSelectorMttScheduleFilterView : public tndpokerlib::ITndAppCommonUIView,
                                                 public libvint::IWindowMessageCallback {
 public:
  struct __SDisplayObjectsSet__ {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* expandedContainer = nullptr;
    libvint::CDisplayObject* activateFilterButton = nullptr;
    libvint::CDisplayObject* expandButton = nullptr;
    libvint::CImage* expandIndicator = nullptr;
    bool indicatorFlippedAtStart = false;
    libvint::CDisplayObject* presetButton = nullptr;
    libvint::CDisplayObject* nameSearchButton = nullptr;
    std::vector<tndpokerlib::CCheckBox2Frame*> buyInButtons;
    std::vector<tndpokerlib::CCheckBox2Frame*> playersButtons;
    std::vector<tndpokerlib::CCheckBox2Frame*> gameTypeButtons;
    libvint::CEditBox* nameInput = nullptr;
    libvint::CDisplayObject* nameIndicator = nullptr;
    std::vector<tndpokerlib::CCheckBox2Frame*> tagButtons;
  };

  struct __SFilterButton__ {
    bool valid = false;
    TTndString<char> text;
    TTndString<char> textLangId;
    TTndString<char> textPattern;
    bool hasValue = false;
    CTndVariant value;
    bool hasRange = false;
    int64_t minimum = INT64_MIN;
    int64_t maximum = INT64_MAX;
    bool formatMoney = false;
    std::vector<std::shared_ptr<CTndVariant>> values;
  };

  struct __SFilterGroup__ {
    bool singleChoice = false;
    TTndString<char> internalKey;
    TTndString<char> internalExclusionKey;
    std::vector<__SFilterButton__> buttons;
  };

  explicit CLobbyGamesSelectorMttScheduleFilterView(STalmirSelectorServices services = TalmirDefaultSelectorServices());
  ~CLobbyGamesSelectorMttScheduleFilterView() override = default;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& config) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  virtual void SetExpanded(bool expanded);
  // Shows what the buttons can of the filter, keeps the rest as the
  // external filter, and publishes the result. Locks the stage.
  virtual void ApplyExternalFilter(const CTndVariant& filter);
  virtual void SetupDisplayObjects(libvint::IStage* stage);
  virtual void SetupFilterGroups(int32_t orientation);
  virtual void SetupButtons(const std::vector<tndpokerlib::CCheckBox2Frame*>& buttons, const char* group);
  virtual void UpdateActivateFilterButton(const CTndVariant* filter);
  // The filter of the buttons and the name text; with `remember` the last
  // filter becomes a copy of it (without the name).
  virtual void BuildFilter(CTndVariant& out, bool remember);
  virtual void SavePreset(const CTndVariant& filter);
  virtual void MergeExternalFilter(CTndVariant& filter);
  // Null `filter`: the preset. With `consume` the tags shown are taken out
  // of the filter.
  virtual void ApplyFilterToButtons(CTndVariant* filter, bool consume);
  virtual void ResetButtons();
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  bool IsExpanded() const { return m_expanded; }
  const CTndVariant& GetPreset() const { return m_preset; }
  const CTndVariant& GetExternalFilter() const { return m_externalFilter; }
  const CTndVariant& GetLastFilter() const { return m_lastFilter; }
  const TTndString<char>& GetNameSearchText() const { return m_nameSearchText; }
  const __SDisplayObjectsSet__* GetCurrentSet() const { return m_currentSet; }
  const std::map<TTndString<char>, __SFilterGroup__>& GetFilterGroups() const { return m_groups; }

 private:
  const __SFilterGroup__* Group(const char* key) const;
  void Post(const CTndVariant& filter);
  // Build with remember, merge, update the activate-filter button, post.
  void Publish(bool savePreset);
  void ColorNameIndicator();
  bool IsRowButton(libvint::IDisplayObject* sender, const std::vector<tndpokerlib::CCheckBox2Frame*>& row) const;
  void KeepOneUnselected(libvint::IDisplayObject* sender, const std::vector<tndpokerlib::CCheckBox2Frame*>& row);

  STalmirSelectorServices m_services;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_expanded = false;
  CTndVariant m_config;
  CTndVariant m_preset;
  TTndString<char> m_nameSearchText;
  bool m_resetOnHide = false;
  bool m_initialised = false;
  uint32_t m_normalNameColor = 0;
  uint32_t m_activeNameColor = 0;
  std::map<libvint::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_sets;
  __SDisplayObjectsSet__* m_currentSet = nullptr;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  std::map<TTndString<char>, __SFilterGroup__> m_groups;
  bool m_groupsRead[2] = {false, false};
  CTndVariant m_externalFilter;
  CTndVariant m_lastFilter;
  CTndVariant m_savedFilter;
};
