#include "app/settings/settings_tabbed_view_page_betting.h"

#include <cstdio>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_messages.h"
#include "app/settings/bet_buttons_setup.h"
#include "app/settings/settings_view_page_betting_user_defined_bet_value_selector_popup.h"
#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent_dispatcher.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using libvint::CDisplayObject;
using libvint::CTextField;
using Page = CSettingsTabbedViewPageBetting;

constexpr int32_t kPassed = -1;
constexpr const char* kSetupKey = "betButtonsSetup";
constexpr const char* kDefaultSetupKey = "betButtonsDefaultSetup";
constexpr const char* kKeyboardShortcutsKey = "tableFeatureActionKeyboardShortcuts";
constexpr const char* kPopupName = "settingsViewPageBettingUserDefinedBetValueSelectorPopup";
constexpr const char* kStreetPrefixes[2][2] = {
    {"settingsPopupBettingPageCGPreflop", "settingsPopupBettingPageCGPostflop"},
    {"settingsPopupBettingPageTourPreflop", "settingsPopupBettingPageTourPostflop"}};
constexpr const char* kTabNames[4] = {
    "settingsPopupBettingPageTabPageButtonCGHoldem", "settingsPopupBettingPageTabPageButtonCGOmaha",
    "settingsPopupBettingPageTabPageButtonTourHoldem", "settingsPopupBettingPageTabPageButtonTourOmaha"};
constexpr const char* kResetNames[2] = {"settingsPopupBettingPageButtonResetToDefaultCG",
                                        "settingsPopupBettingPageButtonResetToDefaultTour"};

template <class T = CDisplayObject>
std::shared_ptr<T> Named(libvint::IStage& stage, const char* name) {
  return std::dynamic_pointer_cast<T>(stage.FindObjectByNameShared(name));
}

template <class T = CDisplayObject>
std::shared_ptr<T> NamedUnder(libvint::IStage& stage, const TTndString<char>& name, const CDisplayObject* root) {
  return std::dynamic_pointer_cast<T>(stage.FindObjectByNameUnderShared(name, root));
}

void SetShown(const std::shared_ptr<CDisplayObject>& object, bool shown) {
  if (object) object->SetVisible(shown);
}

void SetEnabled(const std::shared_ptr<CDisplayObject>& object, bool enabled) {
  if (object) object->SetEnabled(enabled);
}

void Colour(const std::shared_ptr<CTextField>& label, bool enabled) {
  if (label) {
    label->SetTextColor(enabled ? CSettingsTabbedViewPageBase::kEnabledLabelColor
                                : CSettingsTabbedViewPageBase::kDisabledLabelColor);
  }
}

bool IsSelected(const std::shared_ptr<CDisplayObject>& object) { return object && object->IsSelected(); }

libvint::IEventDispatcher* DispatcherOf(libvint::IStage* stage) {
  return stage != nullptr ? dynamic_cast<libvint::IEventDispatcher*>(&stage->GetStageObject()) : nullptr;
}

}  // namespace

Page::CSettingsTabbedViewPageBetting() : m_configuration(tndpokerlib::TndGetAppConfigTable()) {}

Page::CSettingsTabbedViewPageBetting(tndpokerlib::ITndCommonDBUserSettingsTable* userSettings,
                                     tndpokerlib::ITndCommonDBUserSettingsTable* localSettings,
                                     tndpokerlib::ITndCommonDBAppConfigTable* configuration)
    : CSettingsTabbedViewPageBase(userSettings, localSettings), m_configuration(configuration) {}

// The stages hold the listeners weakly: dropping them is enough.
Page::~CSettingsTabbedViewPageBetting() = default;

std::unique_ptr<CSettingsTabbedViewPageBase::__SDisplayObjectsSet__> Page::CreateDisplayObjectsSet() {
  return std::make_unique<__SBettingPageDisplayObjectsSet__>();
}

Page::__SBettingPageDisplayObjectsSet__* Page::Set() {
  return static_cast<__SBettingPageDisplayObjectsSet__*>(CurrentSet());
}

const Page::__SBettingPageDisplayObjectsSet__* Page::BettingSet() const {
  return static_cast<const __SBettingPageDisplayObjectsSet__*>(GetCurrentSet());
}

void Page::FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& base) {
  auto& set = static_cast<__SBettingPageDisplayObjectsSet__&>(base);
  const CDisplayObject* root = set.root.get();
  set.reference = set.root;
  if (root != nullptr && root->GetNumChildren() > 0) {
    set.reference = std::dynamic_pointer_cast<CDisplayObject>(root->GetChildAt(0));
    if (!set.reference) set.reference = set.root;
  }
  set.playInBigBlinds = Named(*stage, "settingsPopupBettingPageTogglePlayInBBCashGames");
  set.playInCents = Named(*stage, "settingsPopupBettingPageTogglePlayInCents");
  set.tableToggleOff = Named(*stage, "settingsPopupBettingPageTogglePlayInBBCashGamesTableToggleOff");
  set.tableToggleOffLabel = Named<CTextField>(*stage, "settingsPopupBettingPageLabelPlayInBBCashGamesTableToggleOff");
  set.autoTopUpContainer = Named(*stage, "settingsPopupBettingPageToggleAutoTopUpToInitialBuyinInCashGamesContainer");
  set.rightClickFoldContainer = Named(*stage, "settingsPopupBettingPageToggleRightClickFoldFeatureContainer");
  set.keyboardShortcutsContainer = Named(*stage, "settingsPopupBettingPageToggleActionKeyboardShortcutsContainer");
  set.instantBetContainer = Named(*stage, "settingsPopupBettingPageToggleInstantBetShortcutContainer");
  set.instantBetLabel = Named<CTextField>(*stage, "settingsPopupBettingPageToggleInstantBetShortcutText");
  set.instantBetToggle = Named(*stage, "settingsPopupBettingPageToggleInstantBetShortcutToggle");
  set.focusOnHoverContainer = Named(*stage, "settingsPopupBettingPageTableWindowFocusOnHoverContainer");
  set.focusOnHoverLabel = Named<CTextField>(*stage, "settingsPopupBettingPageTableWindowFocusOnHoverText");
  set.focusOnHoverToggle = Named(*stage, "settingsPopupBettingPageTableWindowFocusOnHoverToggle");
  set.betButtonsBlock = NamedUnder(*stage, "settingsPopupBettingPageUserDefinedBetButtonsContainer", root);
  for (size_t i = 0; i < set.tabs.size(); ++i) set.tabs[i] = NamedUnder(*stage, kTabNames[i], root);
  for (size_t kind = 0; kind < 2; ++kind) {
    for (size_t street = 0; street < 2; ++street) {
      for (size_t i = 0; i < kButtons; ++i) {
        char name[256];
        std::snprintf(name, sizeof(name), "%sButton%zu", kStreetPrefixes[kind][street], i);
        set.buttons[kind][street][i] = NamedUnder(*stage, name, root);
        std::snprintf(name, sizeof(name), "%sText%zu", kStreetPrefixes[kind][street], i);
        set.texts[kind][street][i] = NamedUnder<CTextField>(*stage, name, root);
      }
    }
  }
  for (size_t i = 0; i < 2; ++i) set.resetButtons[i] = NamedUnder(*stage, kResetNames[i], root);
}

bool Page::IsOwnControl(const libvint::IDisplayObject* sender) const {
  if (CSettingsTabbedViewPageBase::IsOwnControl(sender)) return true;
  const __SBettingPageDisplayObjectsSet__* set = BettingSet();
  if (set == nullptr || sender == nullptr) return false;
  for (const auto* toggle : {&set->playInBigBlinds, &set->playInCents, &set->tableToggleOff, &set->instantBetToggle,
                             &set->focusOnHoverToggle}) {
    if (toggle->get() == sender) return true;
  }
  return false;
}

void Page::ShowExclusions() {
  __SBettingPageDisplayObjectsSet__* set = Set();
  const bool noTopUp = tndpokerlib::TndIsJurisdictionListed("cashGamesAutoTopUpExcludedJurisdictions");
  const bool noRightClick = tndpokerlib::TndIsJurisdictionListed("tableFeatureRightClickFoldExcludedJurisdictions");
  const bool noShortcuts =
      tndpokerlib::TndIsJurisdictionListed("tableFeatureActionKeyboardShortcutsExcludedJurisdictions");
  SetShown(set->autoTopUpContainer, !noTopUp);
  SetShown(set->rightClickFoldContainer, !noRightClick);
  SetShown(set->keyboardShortcutsContainer, !noShortcuts);
  SetShown(set->instantBetContainer, !noShortcuts);
  SetShown(set->focusOnHoverContainer, !noShortcuts);
}

void Page::PrepareShow() {
  if (Set() == nullptr) return;
  ShowExclusions();
  SelectCashGamesVariant(m_variants[0]);
  SelectTournamentsVariant(m_variants[1]);
  libvint::IEventDispatcher* dispatcher = DispatcherOf(Stage());
  if (m_resizeListener || dispatcher == nullptr) return;
  const std::weak_ptr<Page> page = weak_from_this();
  m_resizeListener = libvint::CEventListener::Create("resize", [page](libvint::IEvent*) {
    if (const auto alive = page.lock()) alive->OnStageResize();
  });
  dispatcher->AddEventListener(m_resizeListener);
  m_listenedStage = Stage();
}

void Page::RefreshFromSettings() {
  CSettingsTabbedViewPageBase::RefreshFromSettings();
  __SBettingPageDisplayObjectsSet__* set = Set();
  if (set == nullptr) return;
  const bool inBigBlinds = IsSelected(set->playInBigBlinds);
  SetEnabled(set->tableToggleOff, inBigBlinds);
  Colour(set->tableToggleOffLabel, set->tableToggleOff && set->tableToggleOff->IsEnabled());
  if (set->instantBetContainer && set->focusOnHoverContainer) {
    CTndVariant stored;
    const bool shortcuts =
        UserSettings() != nullptr && UserSettings()->GetValue(kKeyboardShortcutsKey, stored) && stored.ToBool();
    SetEnabled(set->instantBetToggle, shortcuts);
    SetEnabled(set->focusOnHoverToggle, shortcuts);
    Colour(set->instantBetLabel, shortcuts);
    Colour(set->focusOnHoverLabel, shortcuts);
  }
  RefreshBetButtons();
}

void Page::SelectCashGamesVariant(int32_t variant) { SelectVariant(0, variant); }

void Page::SelectTournamentsVariant(int32_t variant) { SelectVariant(1, variant); }

void Page::SelectVariant(int32_t kind, int32_t variant) {
  m_variants[static_cast<size_t>(kind)] = variant;
  if (__SBettingPageDisplayObjectsSet__* set = Set()) {
    const size_t first = static_cast<size_t>(kind) * 2;
    if (set->tabs[first]) set->tabs[first]->SetSelected(variant == 0);
    if (set->tabs[first + 1]) set->tabs[first + 1]->SetSelected(variant != 0);
  }
  RefreshBetButtons();
}

bool Page::GetBetButtonsSetup(bool defaultSetup, CTndVariant& out) const {
  CTndVariant stored;
  if (!defaultSetup && UserSettings() != nullptr && UserSettings()->GetValue(kSetupKey, stored)) {
    out.DeepCopyFrom(stored);
    return true;
  }
  if (m_configuration == nullptr || !m_configuration->GetValue(kDefaultSetupKey, stored)) return false;
  out.DeepCopyFrom(stored);
  return true;
}

void Page::RefreshBetButtons() {
  __SBettingPageDisplayObjectsSet__* set = Set();
  if (set == nullptr) return;
  CTndVariant setup;
  const bool found = GetBetButtonsSetup(false, setup);
  const bool filled = (TndRecord::IsMap(setup) || TndRecord::IsArray(setup)) && setup.Count() > 0;
  SetShown(set->betButtonsBlock, found && filled);
  if (!found) return;
  RelabelKind(0, setup);
  RelabelKind(1, setup);
}

void Page::RelabelKind(int32_t kind, const CTndVariant& setup) {
  __SBettingPageDisplayObjectsSet__& set = *Set();
  const TTndString<char> key = TndBetButtonsSetupKey(kind, m_variants[static_cast<size_t>(kind)]);
  if (TndBetButtonsSetupEntry(setup, key) == nullptr) return;
  for (int32_t street = 0; street < 2; ++street) {
    for (int32_t i = 0; i < static_cast<int32_t>(kButtons); ++i) {
      const auto& button = set.buttons[static_cast<size_t>(kind)][static_cast<size_t>(street)][static_cast<size_t>(i)];
      const auto& text = set.texts[static_cast<size_t>(kind)][static_cast<size_t>(street)][static_cast<size_t>(i)];
      const CTndVariant* value = TndBetButtonsSetupValue(setup, key, street, i);
      if (button) {
        button->SetSelected(value != nullptr && button == m_selectedButton);
        button->SetEnabled(value != nullptr);
      }
      if (text) text->SetText(value != nullptr ? TndBetButtonLabel(*value, street == 1, Localizer()) : "");
    }
  }
}

void Page::WriteSetup(const CTndVariant& setup) {
  if (UserSettings() != nullptr) UserSettings()->SetValue(kSetupKey, setup);
}

void Page::ResetBetButtonsToDefault(bool tournaments, int32_t variant) {
  CTndVariant fallback;
  if (!GetBetButtonsSetup(true, fallback)) return;
  CTndVariant current;
  GetBetButtonsSetup(false, current);
  if (TndResetBetButtonsEntry(current, fallback, TndBetButtonsSetupKey(tournaments ? 1 : 0, variant))) {
    WriteSetup(current);
  }
}

bool Page::EnsureBetValuePopup() {
  if (m_popup) return true;
  __SBettingPageDisplayObjectsSet__* set = Set();
  if (set == nullptr || Stage() == nullptr) return false;
  const tndpokerlib::CTndStageLock lock(Stage());
  auto popup = TndMakeBetValueSelectorPopup();
  if (!popup->Create(Stage()->FindObjectByNameUnderShared(kPopupName, set->root.get()), CTndVariant())) return false;
  m_popup = std::move(popup);
  return true;
}

void Page::DeselectBetButton() {
  if (m_selectedButton) m_selectedButton->SetSelected(false);
  m_selectedButton.reset();
  m_edited = SPosition();
}

void Page::PlaceBetValuePopup(bool force) {
  if (!m_popup) return;
  m_popup->BindToStage(Stage());
  if ((!force && !m_popup->IsShown()) || !m_selectedButton) return;
  __SBettingPageDisplayObjectsSet__* set = Set();
  const std::shared_ptr<CDisplayObject> root = m_popup->GetPopupRoot();
  if (set == nullptr || !set->reference || !root || root->GetLayoutParams() == nullptr) return;
  libvint::SRect button;
  m_selectedButton->GetBounds(set->reference.get(), button);
  libvint::SRect reference;
  set->reference->GetBounds(set->reference.get(), reference);
  libvint::CLayoutParams params;
  params.CopyFrom(*root->GetLayoutParams());
  params.SetPixelMargins(button.left, params.m_topMargin, params.m_rightMargin,
                         (reference.bottom - reference.top) - button.top);
  params.m_layoutWidth = button.right - button.left;
  params.m_changed = true;
  root->SetLayoutParams(params);
  root->RequestLayout();
}

bool Page::FindBetButton(const libvint::IDisplayObject* sender, SPosition& position) const {
  const __SBettingPageDisplayObjectsSet__* set = BettingSet();
  for (int32_t kind = 0; kind < 2; ++kind) {
    for (int32_t street = 0; street < 2; ++street) {
      for (int32_t i = 0; i < static_cast<int32_t>(kButtons); ++i) {
        const auto& button =
            set->buttons[static_cast<size_t>(kind)][static_cast<size_t>(street)][static_cast<size_t>(i)];
        if (!button || button.get() != sender) continue;
        position = {i, kind, street};
        return true;
      }
    }
  }
  return false;
}

bool Page::OnClick(libvint::IDisplayObject* sender) {
  __SBettingPageDisplayObjectsSet__* set = Set();
  bool closedByThisClick = false;
  if (m_popup && m_popup->IsShown() && !m_popup->ContainsObject(sender)) {
    m_popup->Show(false);
    closedByThisClick = true;
  }
  for (size_t i = 0; i < set->tabs.size(); ++i) {
    if (!set->tabs[i] || set->tabs[i].get() != sender) continue;
    const tndpokerlib::CTndStageLock lock(Stage());
    SelectVariant(static_cast<int32_t>(i / 2), static_cast<int32_t>(i % 2));
    return true;
  }
  for (size_t i = 0; i < set->resetButtons.size(); ++i) {
    if (!set->resetButtons[i] || set->resetButtons[i].get() != sender) continue;
    ResetBetButtonsToDefault(i == 1, m_variants[i]);
    return true;
  }
  SPosition position;
  if (!FindBetButton(sender, position)) return false;
  OnBetButtonClicked(position, closedByThisClick);
  return true;
}

void Page::OnBetButtonClicked(const SPosition& position, bool closedByThisClick) {
  __SBettingPageDisplayObjectsSet__& set = *Set();
  const auto& button = set.buttons[static_cast<size_t>(position.kind)][static_cast<size_t>(position.street)]
                                  [static_cast<size_t>(position.button)];
  if (!EnsureBetValuePopup() || button == m_selectedButton) return;
  CTndVariant current;
  CTndVariant fallback;
  if (!GetBetButtonsSetup(false, current) || !GetBetButtonsSetup(true, fallback)) return;
  const int32_t variant = m_variants[static_cast<size_t>(position.kind)];
  const TTndString<char> key = TndBetButtonsSetupKey(position.kind, variant);
  const CTndVariant* currentValue = TndBetButtonsSetupValue(current, key, position.street, position.button);
  const CTndVariant* defaultValue = TndBetButtonsSetupValue(fallback, key, position.street, position.button);
  if (currentValue == nullptr || defaultValue == nullptr) return;
  const tndpokerlib::CTndStageLock lock(Stage());
  if (m_selectedButton) m_selectedButton->SetSelected(false);
  button->SetSelected(true);
  m_selectedButton = button;
  PlaceBetValuePopup(true);
  const bool allInVisible = variant == 0;
  if (closedByThisClick) {
    m_pendingCurrent.DeepCopyFrom(*currentValue);
    m_pendingDefault.DeepCopyFrom(*defaultValue);
    m_pending = position;
    m_pendingAllInVisible = allInVisible;
    m_switchPending = true;
    return;
  }
  m_popup->SetValues(*currentValue, *defaultValue, position.street, allInVisible);
  m_popup->Show(true);
  m_edited = position;
}

void Page::OnValueChosen() {
  if (m_popup && m_edited.IsSet()) {
    CTndVariant setup;
    const TTndString<char> key = TndBetButtonsSetupKey(m_edited.kind, m_variants[static_cast<size_t>(m_edited.kind)]);
    if (GetBetButtonsSetup(false, setup) &&
        TndReplaceBetButtonValue(setup, key, m_edited.street, m_edited.button, m_popup->GetValue())) {
      WriteSetup(setup);
    }
  }
  const tndpokerlib::CTndStageLock lock(Stage());
  DeselectBetButton();
}

void Page::OnPopupHidden() {
  const tndpokerlib::CTndStageLock lock(Stage());
  if (!m_switchPending) {
    DeselectBetButton();
    return;
  }
  m_popup->SetValues(m_pendingCurrent, m_pendingDefault, m_pending.street, m_pendingAllInVisible);
  m_popup->Show(true);
  m_edited = m_pending;
  m_pendingCurrent.Clear();
  m_pendingDefault.Clear();
  m_pending = SPosition();
  m_pendingAllInVisible = true;
  m_switchPending = false;
}

void Page::WriteFalse(const CDisplayObject& toggle) {
  tndpokerlib::ITndCommonDBUserSettingsTable* table = nullptr;
  TTndString<char> key;
  if (BindingOf(toggle, table, key) && table != nullptr) table->SetValue(key.c_str(), CTndVariant(false));
}

void Page::OnToggle(libvint::IDisplayObject* sender, const CTndVariant& data) {
  __SBettingPageDisplayObjectsSet__& set = *Set();
  if (sender == set.playInBigBlinds.get()) {
    const bool on = data.ToBool();
    if (on && IsSelected(set.playInCents)) WriteFalse(*set.playInCents);
    SetEnabled(set.tableToggleOff, on);
    Colour(set.tableToggleOffLabel, on);
  } else if (sender == set.playInCents.get()) {
    if (IsSelected(set.playInCents) && IsSelected(set.playInBigBlinds)) WriteFalse(*set.playInBigBlinds);
  }
  OnToggleChanged(sender, data);
}

int32_t Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!IsShown() || Stage() == nullptr || Set() == nullptr)
    return CSettingsTabbedViewPageBase::OnMessage(sender, id, data);
  if (sender != nullptr) {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_CHANGED && IsOwnControl(sender)) {
      OnToggle(sender, data);
      return 0;
    }
    if (id == kTalmirWmLButtonUp && OnClick(sender)) return 0;
    if (id == GM_TNDPOKER_USER_BET_VALUE_CHANGED && m_popup && sender == &Stage()->GetStageObject()) {
      OnValueChosen();
      return 0;
    }
    if (id == GM_TNDPOKER_USER_BET_VALUE_POPUP_HIDDEN && m_popup && sender == &Stage()->GetStageObject()) {
      OnPopupHidden();
      return 0;
    }
  }
  if (m_popup && m_popup->OnMessage(sender, id, data) == 0) return 0;
  return CSettingsTabbedViewPageBase::OnMessage(sender, id, data);
}

void Page::OnHide() {
  if (m_popup) m_popup->Show(false);
  DeselectBetButton();
  m_switchPending = false;
  DropListener(m_resizeListener);
  DropListener(m_layoutListener);
}

void Page::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_popup) {
    m_popup->Show(false);
    m_popup->SetOrientation(orientation, extra);
  }
  DeselectBetButton();
  m_switchPending = false;
  DropListener(m_layoutListener);
  CSettingsTabbedViewPageBase::SetOrientation(orientation, extra);
}

void Page::Resize(int32_t orientation, libvint::IStage* stage) {
  CSettingsTabbedViewPageBase::Resize(orientation, stage);
  if (m_popup) m_popup->Resize(orientation, stage);
  if (!m_resizeListener || stage == m_listenedStage) return;
  if (libvint::IEventDispatcher* dispatcher = DispatcherOf(stage)) dispatcher->AddEventListener(m_resizeListener);
  m_listenedStage = stage;
}

void Page::OnStageResize() {
  DropListener(m_resizeListener);
  libvint::IEventDispatcher* dispatcher = DispatcherOf(Stage());
  if (!IsShown() || dispatcher == nullptr) return;
  const std::weak_ptr<Page> page = weak_from_this();
  m_layoutListener = libvint::CEventListener::Create("stagelayoutrecalculated", [page](libvint::IEvent*) {
    if (const auto alive = page.lock()) alive->OnStageLayoutRecalculated();
  });
  dispatcher->AddEventListener(m_layoutListener);
}

void Page::OnStageLayoutRecalculated() {
  DropListener(m_layoutListener);
  PlaceBetValuePopup(true);
}

// The stage holds it weakly, and may be dispatching it right now.
void Page::DropListener(std::shared_ptr<libvint::CEventListener>& listener) { listener.reset(); }
