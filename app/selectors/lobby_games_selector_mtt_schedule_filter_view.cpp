#include "app/selectors/lobby_games_selector_mtt_schedule_filter_view.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/widgets/edit_box.h"
#include "tndpokerlib/controls/check_box2_frame.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using tndpokerlib::CCheckBox2Frame;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;
using TButtons = std::vector<CCheckBox2Frame*>;

constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kEditTextChanged = libvint::CEditBox::kMessageTextChanged;
constexpr int64_t kNoMinimum = std::numeric_limits<int64_t>::min();
constexpr int64_t kNoMaximum = std::numeric_limits<int64_t>::max();

// A bound as the definitions give it: a number or its decimal text.
int64_t ReadInt64(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) return std::strtoll(value.GetStringRef().c_str(), nullptr, 10);
  return TndRecord::IsConvertible(value) ? value.ToInt64() : 0;
}

int32_t ReadInt(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) return std::atoi(value.GetStringRef().c_str());
  return TndRecord::IsConvertible(value) ? value.ToInt32() : 0;
}

CTndVariant Int64Value(int64_t value) {
  CTndVariant variant;
  variant.SetInt64(value);
  return variant;
}

bool HasElements(const CTndVariant& value) { return (IsMap(value) || IsArray(value)) && value.Count() > 0; }

CTndVariant EmptyArray() {
  CTndVariant array;
  array.SetVector(TndVariantVector{});
  return array;
}

bool IsSender(libvint::IDisplayObject* sender, const libvint::CDisplayObject* object) {
  return object != nullptr && sender == static_cast<const libvint::IDisplayObject*>(object);
}

template <typename T>
T* Find(libvint::IStage* stage, const TTndString<char>& name) {
  return dynamic_cast<T*>(stage->FindObjectByName(name));
}

TButtons Row(libvint::IStage* stage, const TTndString<char>& name, const char* format) {
  TButtons row;
  for (int32_t i = 0;; ++i) {
    auto* button = Find<CCheckBox2Frame>(stage, TTndString<char>::Format(format, name.c_str(), i));
    if (button == nullptr) break;
    row.push_back(button);
  }
  return row;
}

bool ContainsText(const CTndVariant& array, const TTndString<char>& text) {
  for (const TndVariantPtr& element : Elements(array))
    if (element && element->ToString() == text) return true;
  return false;
}

// Every value of the tag button occurs in the array; a button without
// values never matches.
bool AllValuesIn(const std::vector<std::shared_ptr<CTndVariant>>& values, const CTndVariant& array) {
  if (values.empty()) return false;
  for (const std::shared_ptr<CTndVariant>& value : values)
    if (!value || !ContainsText(array, value->ToString())) return false;
  return true;
}

void RemoveTexts(CTndVariant& array, const std::vector<std::shared_ptr<CTndVariant>>& values) {
  TndVariantVector kept;
  for (const TndVariantPtr& element : Elements(array)) {
    bool matched = false;
    for (const std::shared_ptr<CTndVariant>& value : values)
      matched = matched || (element && value && element->ToString() == value->ToString());
    if (!matched) kept.push_back(element);
  }
  array.SetVector(kept);
}

}  // namespace

CLobbyGamesSelectorMttScheduleFilterView::CLobbyGamesSelectorMttScheduleFilterView(STalmirSelectorServices services)
    : m_services(std::move(services)) {
  m_userSettings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
      m_services.store, tndpokerlib::kUserSettingsTableGuid);
}

bool CLobbyGamesSelectorMttScheduleFilterView::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                                      const CTndVariant& config) {
  if (!container || container->GetStage() == nullptr) return false;
  m_name = container->GetName();
  if (m_name.empty()) return false;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(container.get());
  const CTndVariant& tag = object != nullptr ? object->GetTag() : TndEmptyVariant();
  if (const CTndVariant* defName = MemberPointer(tag, "viewSetupDataDef")) {
    if (const CTndVariant* definition = MemberPointer(config, Text(*defName).c_str())) {
      if (const CTndVariant* normal = MemberPointer(*definition, "colorTourNameFilterColorNormal"))
        m_normalNameColor = TndRecord::UInt32(*normal);
      if (const CTndVariant* active = MemberPointer(*definition, "colorTourNameFilterColorActive"))
        m_activeNameColor = TndRecord::UInt32(*active);
    }
  }
  if (const CTndVariant* reset = MemberPointer(tag, "resetFiltersOnHide")) m_resetOnHide = reset->ToBool();
  m_config = config;
  SetupDisplayObjects(container->GetStage());
  m_stage = container->GetStage();
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CLobbyGamesSelectorMttScheduleFilterView::GetRootObject() {
  if (m_currentSet == nullptr || m_currentSet->root == nullptr) return nullptr;
  return m_currentSet->root->GetSharedPtr();
}

void CLobbyGamesSelectorMttScheduleFilterView::SetupDisplayObjects(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<__SDisplayObjectsSet__>& entry = m_sets[stage];
  if (!entry) entry = std::make_unique<__SDisplayObjectsSet__>();
  __SDisplayObjectsSet__& set = *entry;
  if (set.root == nullptr) {
    const auto object = [&](const char* suffix) { return Find<libvint::CDisplayObject>(stage, m_name + suffix); };
    set.root = object("");
    set.expandedContainer = object("ExpandedViewContainer");
    set.activateFilterButton = object("ButtonActivateFilter");
    set.expandButton = object("ButtonExpandView");
    set.expandIndicator = Find<libvint::CImage>(stage, m_name + "IndicatorExpandView");
    set.presetButton = object("ButtonPresetOn");
    set.nameSearchButton = object("ButtonNameSearch");
    set.buyInButtons = Row(stage, m_name, "%sButtonBuyIn%d");
    set.playersButtons = Row(stage, m_name, "%sButtonPlayers%d");
    set.gameTypeButtons = Row(stage, m_name, "%sButtonGameType%d");
    set.nameInput = Find<libvint::CEditBox>(stage, m_name + "InputName");
    set.nameIndicator = object("TourNameActivationIndicator");
    set.tagButtons = Row(stage, m_name, "%sButtonTag%d");
    set.indicatorFlippedAtStart = set.expandIndicator != nullptr && set.expandIndicator->IsFlipTextureV();
    // The tag buttons run through off, included and excluded.
    for (CCheckBox2Frame* button : set.tagButtons) button->Enable3State(true);
    // The name input opens from its button (the creator shows every object).
    if (set.nameInput != nullptr) set.nameInput->SetVisible(false);
    if (set.nameInput == nullptr && set.nameSearchButton != nullptr) set.nameSearchButton->SetEnabled(false);
  }
  m_currentSet = &set;
}

void CLobbyGamesSelectorMttScheduleFilterView::SetupFilterGroups(int32_t orientation) {
  const size_t slot = orientation == 2 ? 1 : 0;
  if (m_groupsRead[slot]) return;
  m_groupsRead[slot] = true;
  m_groups.clear();
  if (m_currentSet != nullptr && m_currentSet->root != nullptr && IsMap(m_config)) {
    const CTndVariant& definition =
        Member(m_config, Text(Member(m_currentSet->root->GetTag(), "viewSetupDataDef")).c_str());
    const char* side = orientation == 2 ? "landscape" : "portrait";
    const CTndVariant& filters =
        definition.HasKey(side) ? Member(Member(definition, side), "filters") : Member(definition, "filters");
    if (IsMap(filters)) {
      for (const auto& [key, recordPtr] : filters.GetMap()) {
        if (!recordPtr) continue;
        const CTndVariant& record = *recordPtr;
        const TTndString<char> internalKey = Text(Member(record, "internalKey"));
        if (internalKey.empty()) continue;
        __SFilterGroup__ group;
        group.singleChoice = Text(Member(record, "type")) == "toggle";
        group.internalKey = internalKey;
        group.internalExclusionKey = Text(Member(record, "internalExclusionKey"));
        for (const TndVariantPtr& buttonPtr : Elements(Member(record, "buttons"))) {
          __SFilterButton__ button;
          if (buttonPtr && IsMap(*buttonPtr) && buttonPtr->Count() > 0) {
            const CTndVariant& b = *buttonPtr;
            if (const CTndVariant* availability = MemberPointer(b, "availabilityFilter");
                availability != nullptr && m_services.evaluateFilters &&
                !m_services.evaluateFilters(*availability, true))
              continue;
            const CTndVariant* valid = MemberPointer(b, "valid");
            button.valid = valid == nullptr || valid->ToBool();
            button.text = Text(Member(b, "text"));
            button.textLangId = Text(Member(b, "textLangId"));
            button.textPattern = Text(Member(b, "textPattern"));
            if (const CTndVariant* value = MemberPointer(b, "value")) {
              button.hasValue = true;
              button.value = *value;
            }
            if (const CTndVariant* low = MemberPointer(b, "minValue")) {
              button.hasRange = true;
              button.minimum = ReadInt64(*low);
            }
            if (const CTndVariant* high = MemberPointer(b, "maxValue")) {
              button.hasRange = true;
              button.maximum = ReadInt64(*high);
            }
            button.formatMoney = Member(b, "formatMoney").ToBool();
            for (const TndVariantPtr& value : Elements(Member(b, "values")))
              if (value) button.values.push_back(value);
          }
          group.buttons.push_back(std::move(button));
        }
        m_groups[TTndString<char>(key)] = std::move(group);
      }
    }
  }
  if (m_currentSet == nullptr) return;
  SetupButtons(m_currentSet->buyInButtons, "buyIn");
  SetupButtons(m_currentSet->playersButtons, "players");
  SetupButtons(m_currentSet->gameTypeButtons, "gameTypes");
  SetupButtons(m_currentSet->tagButtons, "tags");
}

const CLobbyGamesSelectorMttScheduleFilterView::__SFilterGroup__* CLobbyGamesSelectorMttScheduleFilterView::Group(
    const char* key) const {
  auto found = m_groups.find(key);
  return found == m_groups.end() ? nullptr : &found->second;
}

void CLobbyGamesSelectorMttScheduleFilterView::SetupButtons(const TButtons& buttons, const char* groupKey) {
  const __SFilterGroup__* group = Group(groupKey);
  const auto money = [&](int64_t amount) {
    return m_services.currencyFormatter != nullptr ? m_services.currencyFormatter->FormatMoney(amount, 0)
                                                   : TTndString<char>(std::to_string(amount));
  };
  for (size_t i = 0; i < buttons.size(); ++i) {
    CCheckBox2Frame* button = buttons[i];
    if (group == nullptr || i >= group->buttons.size()) {
      button->SetVisible(false);
      continue;
    }
    const __SFilterButton__& record = group->buttons[i];
    if (record.valid) {
      if (!record.text.empty()) {
        button->SetText(record.text);
      } else if (!record.textLangId.empty()) {
        button->SetLangIdText(record.textLangId);
      } else if (!record.textPattern.empty()) {
        TTndString<char> caption;
        if (record.hasValue) {
          const TTndString<char> value =
              record.formatMoney ? money(ReadInt64(record.value)) : TTndString<char>(record.value.ToString());
          caption = TTndString<char>::FormatIndexedArgs(record.textPattern.c_str(), value.c_str());
        } else if (record.hasRange) {
          const auto bound = [&](int64_t value, int64_t none) {
            if (value == none) return TTndString<char>();
            return record.formatMoney ? money(value) : TTndString<char>(std::to_string(value));
          };
          caption =
              TTndString<char>::FormatIndexedArgs(record.textPattern.c_str(), bound(record.minimum, kNoMinimum).c_str(),
                                                  bound(record.maximum, kNoMaximum).c_str());
        }
        button->SetText(caption);
      } else {
        button->SetText("");
        button->SetLangIdText("");
      }
    }
    button->SetVisible(record.valid);
  }
}

void CLobbyGamesSelectorMttScheduleFilterView::ColorNameIndicator() {
  if (m_currentSet == nullptr || m_currentSet->nameIndicator == nullptr) return;
  m_currentSet->nameIndicator->SetColor(m_nameSearchText.empty() ? m_normalNameColor : m_activeNameColor);
}

void CLobbyGamesSelectorMttScheduleFilterView::SetExpanded(bool expanded) {
  m_expanded = expanded;
  if (m_currentSet == nullptr) return;
  if (m_currentSet->expandedContainer != nullptr) m_currentSet->expandedContainer->SetVisible(expanded);
  if (m_currentSet->expandIndicator != nullptr)
    m_currentSet->expandIndicator->SetFlipTextureV(expanded ? !m_currentSet->indicatorFlippedAtStart
                                                            : m_currentSet->indicatorFlippedAtStart);
}

void CLobbyGamesSelectorMttScheduleFilterView::Post(const CTndVariant& filter) {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
    stage->PostMessage(GM_TNDPOKER_MTT_SCHEDULE_FILTER_CHANGED, filter);
}

void CLobbyGamesSelectorMttScheduleFilterView::Publish(bool savePreset) {
  CTndVariant out;
  BuildFilter(out, true);
  if (savePreset) SavePreset(out);
  MergeExternalFilter(out);
  UpdateActivateFilterButton(&out);
  Post(out);
}

bool CLobbyGamesSelectorMttScheduleFilterView::Show(bool show) {
  if (m_stage == nullptr || m_currentSet == nullptr || show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    SetupDisplayObjects(m_stage);
    SetupFilterGroups(m_services.Orientation());
    if (!m_initialised) {
      m_initialised = true;
      m_nameSearchText.clear();
      if (!m_resetOnHide) {
        ResetButtons();
        SetExpanded(false);
        if (m_currentSet->presetButton != nullptr) {
          m_currentSet->presetButton->SetSelected(false);
          m_currentSet->presetButton->SetEnabled(false);
        }
      }
    }
    if (m_resetOnHide) m_nameSearchText.clear();
    if (m_userSettings != nullptr) {
      m_preset = CTndVariant();
      m_userSettings->GetValue("mttFullScheduleFilterPreset", m_preset);
      if (m_currentSet->presetButton != nullptr) {
        if (m_resetOnHide) m_currentSet->presetButton->SetSelected(false);
        m_currentSet->presetButton->SetEnabled(IsMap(m_preset) && m_preset.Count() > 0);
      }
    }
    if (m_currentSet->nameInput != nullptr) m_currentSet->nameInput->SetText(m_nameSearchText);
    ColorNameIndicator();
    if (!m_resetOnHide) {
      if (m_currentSet->activateFilterButton != nullptr && m_currentSet->activateFilterButton->IsSelected() &&
          (m_currentSet->presetButton == nullptr || !m_currentSet->presetButton->IsSelected()))
        ApplyFilterToButtons(&m_lastFilter, false);
      CTndVariant out;
      BuildFilter(out, false);
      MergeExternalFilter(out);
      if (IsMap(out) && out.Count() > 0) {
        Post(out);
        UpdateActivateFilterButton(&out);
      } else {
        UpdateActivateFilterButton(nullptr);
      }
    }
    if (m_currentSet->root != nullptr) m_currentSet->root->SetVisible(true);
    m_shown = true;
    return true;
  }
  if (m_currentSet->root != nullptr) m_currentSet->root->SetVisible(false);
  if (m_resetOnHide) {
    ResetButtons();
    SetExpanded(false);
    if (m_currentSet->activateFilterButton != nullptr) m_currentSet->activateFilterButton->SetSelected(false);
    m_lastFilter = CTndVariant();
  }
  m_externalFilter = CTndVariant();
  if (m_currentSet->nameInput != nullptr) m_currentSet->nameInput->SetFocused(false);
  m_shown = false;
  return true;
}

void CLobbyGamesSelectorMttScheduleFilterView::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_currentSet == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_savedFilter = CTndVariant();
  BuildFilter(m_savedFilter, false);
  MergeExternalFilter(m_savedFilter);
  if (m_currentSet->nameInput != nullptr) m_currentSet->nameInput->SetFocused(false);
  if (m_currentSet->root != nullptr) m_currentSet->root->SetVisible(false);
}

void CLobbyGamesSelectorMttScheduleFilterView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  SetupDisplayObjects(stage);
  SetupFilterGroups(orientation);
  if (m_currentSet->nameInput != nullptr) m_currentSet->nameInput->SetText(m_nameSearchText);
  ColorNameIndicator();
  if (m_currentSet->expandedContainer != nullptr) m_currentSet->expandedContainer->SetVisible(m_expanded);
  // The buttons show the filter again; the name text was kept apart.
  const TTndString<char> name = m_nameSearchText;
  ApplyFilterToButtons(&m_savedFilter, false);
  m_nameSearchText = name;
  if (m_currentSet->nameInput != nullptr) m_currentSet->nameInput->SetText(name);
  CTndVariant out;
  BuildFilter(out, false);
  MergeExternalFilter(out);
  UpdateActivateFilterButton(&out);
  Post(out);
  if (m_currentSet->root != nullptr) m_currentSet->root->SetVisible(true);
}

void CLobbyGamesSelectorMttScheduleFilterView::BuildFilter(CTndVariant& out, bool remember) {
  out = CTndVariant(TndVariantMap{});
  if (m_currentSet != nullptr) {
    if (const __SFilterGroup__* group = Group("buyIn")) {
      CTndVariant ranges = EmptyArray();
      const TButtons& row = m_currentSet->buyInButtons;
      for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i]->IsVisible() || !row[i]->IsSelected() || i >= group->buttons.size()) continue;
        const __SFilterButton__& button = group->buttons[i];
        CTndVariant range(TndVariantMap{});
        if (button.minimum != kNoMinimum) range.SetKey("minValue", Int64Value(button.minimum));
        if (button.maximum != kNoMaximum) range.SetKey("maxValue", Int64Value(button.maximum));
        if (range.Count() > 0) ranges.GetVectorPtr()->push_back(std::make_shared<CTndVariant>(range));
        if (group->singleChoice) break;
      }
      if (ranges.Count() > 0) out.SetKey(group->internalKey.c_str(), ranges);
    }
    const auto values = [&](const char* key, const TButtons& row) {
      const __SFilterGroup__* group = Group(key);
      if (group == nullptr) return;
      for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i]->IsVisible() || !row[i]->IsSelected() || i >= group->buttons.size()) continue;
        out.SetKey(group->internalKey.c_str(), group->buttons[i].value);
        if (group->singleChoice) break;
      }
    };
    values("players", m_currentSet->playersButtons);
    values("gameTypes", m_currentSet->gameTypeButtons);
    if (const __SFilterGroup__* group = Group("tags")) {
      CTndVariant include = EmptyArray();
      CTndVariant exclude = EmptyArray();
      const TButtons& row = m_currentSet->tagButtons;
      for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i]->IsVisible() || i >= group->buttons.size()) continue;
        const int32_t state = row[i]->Get3State();
        if (state == 0) continue;
        for (const std::shared_ptr<CTndVariant>& value : group->buttons[i].values)
          (state > 0 ? include : exclude).GetVectorPtr()->push_back(value);
        if (group->singleChoice) break;
      }
      if (include.Count() > 0) out.SetKey(group->internalKey.c_str(), include);
      if (!group->internalExclusionKey.empty() && exclude.Count() > 0)
        out.SetKey(group->internalExclusionKey.c_str(), exclude);
    }
  }
  if (remember) m_lastFilter.DeepCopyFrom(out);
  if (!m_nameSearchText.empty()) out.SetKey("tname", m_nameSearchText.c_str());
}

void CLobbyGamesSelectorMttScheduleFilterView::MergeExternalFilter(CTndVariant& filter) {
  if (!HasElements(m_externalFilter)) return;
  if (!HasElements(filter)) {
    filter.DeepCopyFrom(m_externalFilter);
    return;
  }
  for (const auto& [key, external] : m_externalFilter.GetMap()) {
    if (!external) continue;
    CTndVariant* own = nullptr;
    if (!filter.HasKey(key.c_str())) {
      (*filter.GetMapPtr())[key] = external;
      continue;
    }
    own = (*filter.GetMapPtr())[key].get();
    if (own == nullptr) continue;
    if (!IsArray(*own) || !IsArray(*external)) continue;
    for (const TndVariantPtr& element : Elements(*external)) {
      bool present = false;
      for (const TndVariantPtr& mine : Elements(*own)) present = present || (mine && element && mine->Equals(*element));
      if (!present) own->GetVectorPtr()->push_back(element);
    }
  }
}

void CLobbyGamesSelectorMttScheduleFilterView::UpdateActivateFilterButton(const CTndVariant* filter) {
  if (m_currentSet == nullptr || m_currentSet->activateFilterButton == nullptr) return;
  const bool active =
      HasElements(m_externalFilter) || (filter != nullptr && HasElements(*filter)) || !m_nameSearchText.empty();
  m_currentSet->activateFilterButton->SetSelected(active);
  m_currentSet->activateFilterButton->SetEnabled(active || HasElements(m_lastFilter));
}

void CLobbyGamesSelectorMttScheduleFilterView::SavePreset(const CTndVariant& filter) {
  CTndVariant copy;
  copy.DeepCopyFrom(filter);
  if (IsMap(copy)) TndRecord::Erase(copy, "tname");
  bool replaced = false;
  if (HasElements(m_preset)) {
    if (m_currentSet != nullptr && m_currentSet->presetButton != nullptr && m_currentSet->presetButton->IsSelected() &&
        HasElements(copy)) {
      m_preset = copy;
      replaced = true;
    }
  } else if (HasElements(copy) && HasElements(filter)) {
    m_preset = copy;
    replaced = true;
    if (m_currentSet != nullptr && m_currentSet->presetButton != nullptr) {
      m_currentSet->presetButton->SetEnabled(true);
      m_currentSet->presetButton->SetSelected(true);
    }
  }
  if (replaced && m_userSettings != nullptr) m_userSettings->SetValue("mttFullScheduleFilterPreset", m_preset);
}

void CLobbyGamesSelectorMttScheduleFilterView::ResetButtons() {
  if (m_currentSet == nullptr) return;
  if (m_currentSet->presetButton != nullptr) m_currentSet->presetButton->SetSelected(false);
  if (m_currentSet->nameInput != nullptr) {
    m_nameSearchText.clear();
    m_currentSet->nameInput->SetText("");
  }
  if (m_currentSet->nameIndicator != nullptr) m_currentSet->nameIndicator->SetColor(m_normalNameColor);
  for (const TButtons* row : {&m_currentSet->buyInButtons, &m_currentSet->playersButtons,
                              &m_currentSet->gameTypeButtons, &m_currentSet->tagButtons})
    for (CCheckBox2Frame* button : *row) {
      button->SetSelected(false);
      if (button->Is3StateEnabled()) button->Set3State(0);
    }
}

void CLobbyGamesSelectorMttScheduleFilterView::ApplyFilterToButtons(CTndVariant* filter, bool consume) {
  ResetButtons();
  if (m_currentSet == nullptr) return;
  CTndVariant* source = filter != nullptr ? filter : &m_preset;
  if (filter == nullptr) consume = false;
  if (m_currentSet->presetButton != nullptr) {
    m_currentSet->presetButton->SetSelected(filter == nullptr || filter->Equals(m_preset));
    m_currentSet->presetButton->SetEnabled(HasElements(m_preset));
  }
  if (!IsMap(*source)) return;
  std::vector<std::string> keys;
  for (const auto& entry : source->GetMap()) keys.push_back(entry.first);
  for (const std::string& key : keys) {
    for (const auto& [groupKey, group] : m_groups) {
      const bool included = group.internalKey == key;
      const bool excluded = !included && !group.internalExclusionKey.empty() && group.internalExclusionKey == key;
      if (!included && !excluded) continue;
      TndVariantPtr held = (*source->GetMapPtr())[key];
      if (!held) break;
      CTndVariant& value = *held;
      if (groupKey == "tags") {
        const TButtons& row = m_currentSet->tagButtons;
        for (size_t i = 0; i < row.size() && i < group.buttons.size(); ++i) {
          if (!IsArray(value) || !AllValuesIn(group.buttons[i].values, value)) continue;
          row[i]->Set3State(included ? 1 : -1);
          if (consume) RemoveTexts(value, group.buttons[i].values);
          if (group.singleChoice) break;
        }
        if (consume && (!IsArray(value) || value.Count() == 0)) TndRecord::Erase(*source, key.c_str());
      } else if (included && groupKey == "players") {
        const TButtons& row = m_currentSet->playersButtons;
        for (size_t i = 0; i < row.size() && i < group.buttons.size(); ++i) {
          if (ReadInt(group.buttons[i].value) != ReadInt(value)) continue;
          row[i]->SetSelected(true);
          if (group.singleChoice) break;
        }
      } else if (included && groupKey == "gameTypes") {
        const TButtons& row = m_currentSet->gameTypeButtons;
        for (size_t i = 0; i < row.size() && i < group.buttons.size(); ++i) {
          if (group.buttons[i].value.ToString() != value.ToString()) continue;
          row[i]->SetSelected(true);
          if (group.singleChoice) break;
        }
      } else if (included && groupKey == "buyIn") {
        const TButtons& row = m_currentSet->buyInButtons;
        bool stop = false;
        for (const TndVariantPtr& range : Elements(value)) {
          if (!range || !IsMap(*range) || stop) continue;
          const int64_t low = range->HasKey("minValue") ? ReadInt64(Member(*range, "minValue")) : kNoMinimum;
          const int64_t high = range->HasKey("maxValue") ? ReadInt64(Member(*range, "maxValue")) : kNoMaximum;
          for (size_t i = 0; i < row.size() && i < group.buttons.size(); ++i) {
            const __SFilterButton__& button = group.buttons[i];
            if (button.minimum < low || button.maximum > high) continue;
            row[i]->SetSelected(true);
            if (group.singleChoice) {
              stop = true;
              break;
            }
          }
        }
      }
      break;
    }
  }
  if (consume && filter != nullptr && IsMap(*filter) && filter->Count() == 0) *filter = CTndVariant();
}

void CLobbyGamesSelectorMttScheduleFilterView::ApplyExternalFilter(const CTndVariant& filter) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  ResetButtons();
  CTndVariant remaining;
  remaining.DeepCopyFrom(filter);
  ApplyFilterToButtons(&remaining, true);
  m_externalFilter = remaining;
  if (const CTndVariant* target = MemberPointer(m_externalFilter, "targetTournamentId")) {
    m_nameSearchText = target->ToString();
    if (m_currentSet != nullptr && m_currentSet->nameInput != nullptr && !m_nameSearchText.empty()) {
      m_currentSet->nameInput->SetText(m_nameSearchText);
      m_currentSet->nameInput->SetVisible(true);
    }
  }
  ColorNameIndicator();
  CTndVariant out;
  BuildFilter(out, true);
  MergeExternalFilter(out);
  UpdateActivateFilterButton(&out);
  Post(out);
}

bool CLobbyGamesSelectorMttScheduleFilterView::IsRowButton(libvint::IDisplayObject* sender, const TButtons& row) const {
  for (CCheckBox2Frame* button : row)
    if (IsSender(sender, button)) return true;
  return false;
}

void CLobbyGamesSelectorMttScheduleFilterView::KeepOneUnselected(libvint::IDisplayObject* sender, const TButtons& row) {
  CCheckBox2Frame* clicked = nullptr;
  for (CCheckBox2Frame* button : row)
    if (IsSender(sender, button)) clicked = button;
  if (clicked == nullptr || !clicked->IsSelected()) return;
  CCheckBox2Frame* firstOther = nullptr;
  for (CCheckBox2Frame* button : row) {
    if (button == clicked || !button->IsVisible()) continue;
    if (!button->IsSelected()) return;
    if (firstOther == nullptr) firstOther = button;
  }
  if (firstOther == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  firstOther->SetSelected(false);
}

int32_t CLobbyGamesSelectorMttScheduleFilterView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                            const CTndVariant&) {
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    m_initialised = false;
    m_lastFilter = CTndVariant();
    m_externalFilter = CTndVariant();
    return -1;
  }
  if (!m_shown || m_currentSet == nullptr || sender == nullptr) return -1;
  __SDisplayObjectsSet__& set = *m_currentSet;
  if (id == kLeftButtonUp) {
    if (IsSender(sender, set.expandButton)) {
      if (set.expandedContainer == nullptr) return 0;
      const tndpokerlib::CTndStageLock lock(m_stage);
      SetExpanded(!set.expandedContainer->IsVisible());
      return 0;
    }
    if (IsSender(sender, set.activateFilterButton)) {
      const tndpokerlib::CTndStageLock lock(m_stage);
      if (set.activateFilterButton->IsSelected()) {
        ResetButtons();
        m_externalFilter = CTndVariant();
      } else {
        ApplyFilterToButtons(&m_lastFilter, false);
      }
      CTndVariant out;
      BuildFilter(out, false);
      UpdateActivateFilterButton(&out);
      Post(out);
      return 0;
    }
    if (IsSender(sender, set.nameSearchButton)) {
      if (set.nameInput == nullptr) return 0;
      const tndpokerlib::CTndStageLock lock(m_stage);
      const bool wasOpen = set.nameInput->IsVisible();
      m_nameSearchText.clear();
      set.nameInput->SetText("");
      set.nameInput->SetVisible(!wasOpen);
      set.nameInput->SetFocused(!wasOpen);
      ColorNameIndicator();
      if (wasOpen) {
        CTndVariant out;
        BuildFilter(out, true);
        MergeExternalFilter(out);
        UpdateActivateFilterButton(&out);
        Post(out);
      }
      return 0;
    }
    if (IsRowButton(sender, set.buyInButtons) || IsRowButton(sender, set.tagButtons)) {
      Publish(true);
      return 0;
    }
    for (const TButtons* row : {&set.playersButtons, &set.gameTypeButtons}) {
      if (!IsRowButton(sender, *row)) continue;
      KeepOneUnselected(sender, *row);
      Publish(true);
      return 0;
    }
    return -1;
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_CHANGED && IsSender(sender, set.presetButton)) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (set.presetButton->IsSelected()) {
      ApplyFilterToButtons(nullptr, false);
      m_externalFilter = CTndVariant();
      UpdateActivateFilterButton(&m_preset);
      Post(m_preset);
    } else {
      ResetButtons();
      CTndVariant out;
      BuildFilter(out, false);
      MergeExternalFilter(out);
      UpdateActivateFilterButton(&out);
      Post(out);
    }
    return 0;
  }
  if (id == kEditTextChanged && IsSender(sender, set.nameInput)) {
    const TTndString<char> text = set.nameInput->GetText();
    if (set.nameIndicator != nullptr) set.nameIndicator->SetColor(text.empty() ? m_normalNameColor : m_activeNameColor);
    if (text != m_nameSearchText) {
      m_nameSearchText = text;
      CTndVariant out;
      BuildFilter(out, true);
      MergeExternalFilter(out);
      UpdateActivateFilterButton(&out);
      Post(out);
    }
    return -1;
  }
  return -1;
}
