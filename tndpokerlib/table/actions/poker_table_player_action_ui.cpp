#include "tndpokerlib/table/actions/poker_table_player_action_ui.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "foundation/numeric_cast.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/rect.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/poker_table_manual_time_bank_button.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_flop.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_pre_flop.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_river.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_showdown.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_turn.h"
#include "tndpokerlib/table/actions/poker_table_player_bet_ui.h"
#include "tndpokerlib/table/actions/poker_table_player_bet_ui_with_calc.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/tablecore/poker_table_tag_data.h"
#include "tndpokerlib/tablecore/poker_table_tag_pturn.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/table_message_box_request.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kKeyDown = 256;
constexpr uint32_t kClick = 514;
constexpr uint32_t kRightClick = 517;
constexpr int32_t kKeyF1 = 112;
constexpr int32_t kKeyF2 = 113;
constexpr int32_t kKeyF3 = 114;
constexpr int32_t kKeyF4 = 115;
constexpr int32_t kDisplayForm = 0;

bool Is(libvint::IDisplayObject* sender, const std::weak_ptr<libvint::CDisplayObject>& part) {
  const auto locked = part.lock();
  return locked && sender == locked.get();
}

bool IsPartVisible(const std::weak_ptr<libvint::CDisplayObject>& part) {
  const auto locked = part.lock();
  return locked && locked->IsVisible();
}

void SetPartVisible(const std::weak_ptr<libvint::CDisplayObject>& part, bool visible) {
  if (const auto locked = part.lock()) locked->SetVisible(visible);
}

// Numbers, booleans and numeric strings; anything else counts 0.
int32_t ReadLayoutClass(const CTndVariant* value) {
  if (value == nullptr) return 0;
  if (value->IsNumber() || value->GetType() == CTndVariant::TYPE_BOOL || value->GetType() == CTndVariant::TYPE_STRING) {
    return TndTableReadInt32(value);
  }
  return 0;
}

bool ReadBool(ITndCommonDBUserSettingsTable* settings, const char* key, bool& out) {
  CTndVariant value;
  if (settings == nullptr || !settings->GetValue(key, value)) return false;
  out = value.ToBool();
  return true;
}

bool IsFlagSet(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndRecord::MemberPointer(record, key);
  return value != nullptr && value->ToBool();
}

}  // namespace

CTndPokerTablePlayerActionUI::CTndPokerTablePlayerActionUI(ITndPokerTable* table) : m_table(table) {}

// The table may already be gone: its model drops the listener with the panel.
CTndPokerTablePlayerActionUI::~CTndPokerTablePlayerActionUI() = default;

std::shared_ptr<libvint::CDisplayObject> CTndPokerTablePlayerActionUI::Part(
    const std::weak_ptr<libvint::CDisplayObject>& part) {
  return part.lock();
}

bool CTndPokerTablePlayerActionUI::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                          const CTndVariant& configurations) {
  const std::shared_ptr<libvint::CDisplayObject> root = TndViewObject(object);
  if (!root || root->GetStage() == nullptr || root->GetName().empty() || m_table == nullptr) return false;
  m_viewName = root->GetName();
  BindStage(root->GetStage());
  m_stage = root->GetStage();
  m_configurations = configurations;
  ReadLayouts(root->GetTag());
  if (m_layouts.empty()) {
    SBetUILayout layout;
    layout.id = "default";
    layout.containerId = "tableBetGroup";
    layout.betUI = CreateBetUI(layout, m_configurations);
    if (!layout.betUI) return false;
    m_layouts.push_back(std::move(layout));
  }
  m_streetStates[0] = std::make_unique<CTndPokerTablePlayerActionUIStatePreFlop>();
  m_streetStates[1] = std::make_unique<CTndPokerTablePlayerActionUIStateFlop>();
  m_streetStates[2] = std::make_unique<CTndPokerTablePlayerActionUIStateTurn>();
  m_streetStates[3] = std::make_unique<CTndPokerTablePlayerActionUIStateRiver>();
  m_streetStates[4] = std::make_unique<CTndPokerTablePlayerActionUIStateShowdown>();
  m_streetStates[0]->OnSettingsChanged(CTndVariant());
  if (CTndPokerDataTableState* state = m_table->GetDataTableState()) {
    m_turnListener = libvint::CEventListener::Create(CTndPokerDataTableState::kPlayerTurnEvent,
                                                     [this](libvint::IEvent* event) { OnPlayerTurn(event); });
    state->AddEventListener(m_turnListener);
  }
  m_simpleCalculatorSetting = m_table->GetSettingsCache().GetSimpleCalculatorBetUI();
  {
    const CTndStageLock lock(m_stage);
    SelectBetLayout(m_simpleCalculatorSetting ? 1 : 0, m_stage);
  }
  HideActions();
  if (TndGetPokerDataStore() != nullptr) ReadShortcutSettings();
  return true;
}

void CTndPokerTablePlayerActionUI::ReadLayouts(const CTndVariant& tag) {
  const CTndVariant* id = TndRecord::MemberPointer(tag, "configurationId");
  if (id == nullptr || id->GetType() != CTndVariant::TYPE_STRING) return;
  const CTndVariant* configuration = TndRecord::MemberPointer(m_configurations, id->GetStringRef().c_str());
  const CTndVariant* supported =
      configuration ? TndRecord::MemberPointer(*configuration, "supportedBetUILayouts") : nullptr;
  for (const TndVariantPtr& element : TndTableElements(supported)) {
    if (!element) continue;
    const CTndVariant* layoutId = TndRecord::MemberPointer(*element, "id");
    const CTndVariant* container = TndRecord::MemberPointer(*element, "containerId");
    const bool named = layoutId != nullptr && layoutId->GetType() == CTndVariant::TYPE_STRING &&
                       !layoutId->GetStringRef().empty() && container != nullptr &&
                       container->GetType() == CTndVariant::TYPE_STRING && !container->GetStringRef().empty();
    if (!named) continue;
    SBetUILayout layout;
    layout.id = layoutId->GetStringRef();
    layout.containerId = container->GetStringRef();
    layout.layoutClass = ReadLayoutClass(TndRecord::MemberPointer(*element, "layoutClass"));
    layout.layoutObjectsUpdates = TndRecord::MemberPointer(*element, "layoutObjectsUpdates");
    layout.betUICreateParams = TndRecord::MemberPointer(*element, "betUICreateParams");
    layout.betUI = CreateBetUI(layout, m_configurations);
    if (layout.betUI) m_layouts.push_back(std::move(layout));
  }
}

void CTndPokerTablePlayerActionUI::ReadShortcutSettings() {
  ITndCommonDBUserSettingsTable* settings = TndGetUserSettingsTable();
  m_rightClickAllowed = !TndIsJurisdictionListed("tableFeatureRightClickFoldExcludedJurisdictions");
  if (m_rightClickAllowed) ReadBool(settings, "tableFeatureRightClickFold", m_rightClickFold);
  m_keyboardAllowed = !TndIsJurisdictionListed("tableFeatureActionKeyboardShortcutsExcludedJurisdictions");
  if (!m_keyboardAllowed) return;
  ReadBool(settings, "tableFeatureActionKeyboardShortcuts", m_keyboardShortcuts);
  bool instant = false;
  if (ReadBool(settings, "tableFeatureActionKeyboardShortcutsInstantBet", instant)) {
    m_instantBet = m_keyboardShortcuts && instant;
  }
}

std::unique_ptr<CTndPokerTablePlayerBetUI> CTndPokerTablePlayerActionUI::CreateBetUI(
    const SBetUILayout& layout, const CTndVariant& configurations) {
  if (m_stage == nullptr) return nullptr;
  std::unique_ptr<CTndPokerTablePlayerBetUI> entry =
      layout.layoutClass == 1 ? std::make_unique<CTndPokerTablePlayerBetUIWithCalc>(m_table, this)
                              : std::make_unique<CTndPokerTablePlayerBetUI>(m_table, this);
  if (layout.betUICreateParams != nullptr) entry->SetCreateParams(*layout.betUICreateParams);
  if (!entry->Create(m_stage->FindObjectByNameShared(layout.containerId), configurations)) return nullptr;
  return entry;
}

void CTndPokerTablePlayerActionUI::BindStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SActionControls>& slot = m_controlsByStage[stage];
  if (!slot) slot = std::make_unique<SActionControls>();
  SActionControls& controls = *slot;
  if (controls.root.expired()) {
    controls.root = TndViewFindOnStageShared(stage, m_viewName);
    const auto find = [stage](const char* name) { return TndViewFindOnStageShared(stage, name); };
    controls.fold = find("buttonTablePlayerActionFold");
    controls.call = find("buttonTablePlayerActionCall");
    controls.callAmountText = find("textButtonTablePlayerActionCallAmount");
    controls.check = find("buttonTablePlayerActionCheck");
    controls.bet = find("buttonTablePlayerActionBet");
    controls.betAmountText = find("textButtonTablePlayerActionBetAmount");
    controls.raise = find("buttonTablePlayerActionRaise");
    controls.raiseAmountText = find("textButtonTablePlayerActionRaiseAmount");
    controls.foldToAnyBet = find("checkboxFoldToAnyBet");
    controls.waitForBB = find("checkboxWaitForBB");
  }
  m_controls = &controls;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTablePlayerActionUI::GetRootObject() {
  return m_controls ? m_controls->root.lock() : nullptr;
}

void CTndPokerTablePlayerActionUI::SetManualTimeBankButton(const std::shared_ptr<ITndAppCommonUIView>& button) {
  m_timeBankButton = button;
}

void CTndPokerTablePlayerActionUI::SetButtonsHidden() {
  if (m_controls == nullptr) return;
  for (const auto* part :
       {&m_controls->fold, &m_controls->call, &m_controls->check, &m_controls->bet, &m_controls->raise}) {
    SetPartVisible(*part, false);
  }
}

void CTndPokerTablePlayerActionUI::HideActions() {
  {
    const CTndStageLock lock(m_stage);
    for (SBetUILayout& layout : m_layouts) {
      if (layout.betUI) layout.betUI->Dismiss();
    }
    SetButtonsHidden();
  }
  if (const auto button = m_timeBankButton.lock()) button->Show(false);
}

void CTndPokerTablePlayerActionUI::UncheckFoldToAnyBet(bool hide) {
  const auto box = m_controls ? m_controls->foldToAnyBet.lock() : nullptr;
  if (!box) return;
  {
    const CTndStageLock lock(m_stage);
    if (hide) box->SetVisible(false);
    box->SetSelected(false);
  }
  m_table->SetTurnAlertEnabled(true);
}

void CTndPokerTablePlayerActionUI::OnPlayerTurn(libvint::IEvent* event) {
  if (event == nullptr || event->GetTarget() == nullptr) {
    HideActions();
    return;
  }
  if (m_stage == nullptr) return;
  auto* state = dynamic_cast<CTndPokerDataTableState*>(event->GetTarget());
  if (state == nullptr) state = m_table->GetDataTableState();
  CTndPokerTableDataPlayerState* hero = state ? state->GetHeroPlayerState() : nullptr;
  const bool boxExists = m_controls != nullptr && !m_controls->foldToAnyBet.expired();
  if (hero != nullptr && (hero->GetStatus() == 1 || hero->GetStatus() == 2)) {
    const int32_t round = state->GetStreet();
    if (round != m_currentRound && boxExists) UncheckFoldToAnyBet(false);
    if (m_streetStates.count(round) != 0) m_currentRound = round;
    const std::shared_ptr<CTndPokerTableTagData> tag = state->GetTagData();
    const CTndPokerTableTagPturn* turn = tag ? tag->GetPturn() : nullptr;
    if (turn != nullptr) {
      m_turnAnswered = false;
      {
        const CTndStageLock lock(m_stage);
        if (CTndPokerTablePlayerActionUIStateBase* street = GetStreetState()) street->OnTurn(*this, *state);
      }
      const auto button = std::dynamic_pointer_cast<CTndPokerTableManualTimeBankButton>(m_timeBankButton.lock());
      if (turn->GetExtra() == 1 && button) {
        STndPokerSeatTurnInfo info;
        const CTndStageLock lock(m_stage);
        button->SetTimeBankSeconds(hero->GetTurnInfo(info) ? info.secondsLeft : 0);
      }
      return;
    }
    const bool keepsBox = tag && tag->GetFinished() == nullptr && hero->GetStatus() == 1 && !state->HasShownCards();
    if (tag && boxExists && !keepsBox) UncheckFoldToAnyBet(true);
  } else if (boxExists) {
    UncheckFoldToAnyBet(true);
  }
  HideActions();
}

void CTndPokerTablePlayerActionUI::SetBetAmountText(int64_t roundBets, int64_t total) {
  if (m_controls == nullptr) return;
  const auto parameters = m_table->GetTableParameters();
  if (parameters && parameters->IsTournament()) total -= total % 100;
  const auto label = roundBets < 1 ? m_controls->betAmountText.lock() : m_controls->raiseAmountText.lock();
  if (auto* text =
          label ? static_cast<libvint::ITextField*>(label->QueryKind(libvint::kQueryKindTextField)) : nullptr) {
    text->SetText(m_table->FormatAmount(total, kDisplayForm, ITndPokerTable::kAmountInBigBlinds));
  }
}

void CTndPokerTablePlayerActionUI::SetBetAmountLabel(int64_t roundBets, int64_t total) {
  if (m_controls == nullptr) return;
  SetBetAmountText(roundBets, total);
  SetPartVisible(m_controls->bet, roundBets < 1);
  SetPartVisible(m_controls->raise, roundBets > 0);
}

void CTndPokerTablePlayerActionUI::RefreshTurn() {
  if (m_table->IsRailTable()) return;
  CTndPokerDataTableState* state = m_table->GetDataTableState();
  CTndPokerTablePlayerActionUIStateBase* street = GetStreetState();
  if (state != nullptr && street != nullptr) street->OnTurn(*this, *state);
}

CTndPokerTablePlayerActionUIStateBase* CTndPokerTablePlayerActionUI::GetStreetState() {
  return m_streetStates[m_currentRound].get();
}

void CTndPokerTablePlayerActionUI::OnEarlyBBConfirmation(int32_t button, const CTndVariant&) {
  m_earlyBBDialogOpen = false;
  const auto parameters = m_table->GetTableParameters();
  if (button == 0 && parameters &&
      TndSendPostEarly(parameters->tableId, parameters->instance, parameters->tableJid, 1)) {
    return;
  }
  const auto box = m_controls ? m_controls->waitForBB.lock() : nullptr;
  if (!box) return;
  const CTndStageLock lock(m_stage);
  box->SetSelected(true);
}

void CTndPokerTablePlayerActionUI::SelectBetLayout(int64_t index, libvint::IStage* stage) {
  if (m_layouts.empty()) return;
  size_t chosen = index >= 0 && static_cast<size_t>(index) < m_layouts.size() ? static_cast<size_t>(index) : 0;
  if (!m_layouts[chosen].betUI || !m_layouts[chosen].betUI->IsSupportedOn(stage)) chosen = 0;
  CTndPokerTablePlayerBetUI* entry = m_layouts[chosen].betUI.get();
  if (entry == nullptr || entry == m_currentBetUI) return;
  const bool wasShown = m_currentBetUI != nullptr && m_currentBetUI->IsShown();
  if (m_currentBetUI != nullptr) m_currentBetUI->Show(false);
  m_currentBetUI = entry;
  ApplyLayoutObjectsUpdates(m_layouts[chosen]);
  if (wasShown) entry->Show(true);
  m_currentLayoutIndex = static_cast<int64_t>(chosen);
}

void CTndPokerTablePlayerActionUI::ApplyLayoutObjectsUpdates(const SBetUILayout& layout) {
  const CTndVariant* updates = layout.layoutObjectsUpdates;
  const auto root = m_controls ? m_controls->root.lock() : nullptr;
  if (updates == nullptr || updates->GetType() != CTndVariant::TYPE_VECTOR || updates->Count() != 2 || !root) return;
  const CTndVariant* records = TndTableElement(updates, static_cast<size_t>(TndViewDeviceOrientation() - 1));
  for (const TndVariantPtr& record : TndTableElements(records)) {
    const CTndVariant* id = record ? TndRecord::MemberPointer(*record, "id") : nullptr;
    if (id == nullptr || id->GetType() != CTndVariant::TYPE_STRING || m_stage == nullptr) continue;
    auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(
        m_stage->FindObjectByNameUnderShared(id->GetStringRef(), root.get()));
    if (object) TndViewApplyRecord(*object, *record);
  }
}

void CTndPokerTablePlayerActionUI::PostThroughStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}

void CTndPokerTablePlayerActionUI::PostAction(uint32_t id, const CTndVariant& data) {
  if (m_turnAnswered) return;
  m_turnAnswered = true;
  PostThroughStage(id, data);
}

void CTndPokerTablePlayerActionUI::OnFoldToAnyBetClicked(libvint::CDisplayObject& box) {
  PostThroughStage(VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED, CTndVariant(m_table->GetInstanceId()));
  // Silent on the hero's turn while a fold is pre-selected.
  m_table->SetTurnAlertEnabled(!box.IsSelected());
}

void CTndPokerTablePlayerActionUI::BetOrRaise() {
  CTndPokerTablePlayerBetUI* entry = m_currentBetUI;
  if (entry == nullptr) return;
  if (entry->WasEdited() && !entry->ApplyTypedAmount()) return;
  int64_t amount = entry->GetValue();
  const int64_t maximum = entry->GetMax();
  const auto parameters = m_table->GetTableParameters();
  if (parameters && parameters->IsTournament() && amount < maximum) {
    const int64_t distance = maximum - amount;
    if (distance < 100 || (distance == 100 && m_table->IsAmountInBigBlinds(false))) {
      amount = maximum;
    } else {
      amount -= amount % 100;
    }
  }
  CTndVariant bet;
  bet.SetInt64(amount);
  PostAction(VRM_TNDPOKERLIB_TABLE_ACTION_BET, bet);
}

void CTndPokerTablePlayerActionUI::Check() { PostAction(VRM_TNDPOKERLIB_TABLE_ACTION_CHECK, CTndVariant()); }

void CTndPokerTablePlayerActionUI::Call() {
  CTndPokerTablePlayerActionUIStateBase* street = GetStreetState();
  CTndVariant amount;
  amount.SetInt64(street ? street->GetCallAmount() : 0);
  PostAction(VRM_TNDPOKERLIB_TABLE_ACTION_CALL, amount);
}

void CTndPokerTablePlayerActionUI::PostFold(bool withPosition, const CTndVariant& click) {
  CTndPokerTablePlayerActionUIStateBase* street = GetStreetState();
  CTndVariant fold;
  CTndVariant cost;
  cost.SetInt64(street ? street->GetCallAmount() : 0);
  fold.SetKey("cost", cost);
  const auto button = m_controls ? m_controls->fold.lock() : nullptr;
  if (withPosition && button && m_stage != nullptr) {
    libvint::SRect bounds{};
    button->GetBounds(&m_stage->GetStageObject(), bounds);
    const float x = static_cast<float>(TndViewReadInt(TndRecord::MemberPointer(click, "xstage"), 0));
    const float y = static_cast<float>(TndViewReadInt(TndRecord::MemberPointer(click, "ystage"), 0));
    const float width = static_cast<float>(bounds.right - bounds.left);
    const float height = static_cast<float>(bounds.bottom - bounds.top);
    // A button of no size gives position 0, never a division by zero.
    fold.SetKey("hPos", width > 0 ? TndClampToInteger<int32_t>((x - bounds.left) / width * 1000.0f) : 0);
    fold.SetKey("vPos", height > 0 ? TndClampToInteger<int32_t>((y - bounds.top) / height * 1000.0f) : 0);
  }
  PostAction(VRM_TNDPOKERLIB_TABLE_ACTION_FOLD, fold);
}

void CTndPokerTablePlayerActionUI::OnWaitForBBClicked(libvint::CDisplayObject& box) {
  const bool checked = box.IsSelected();
  ITndCommonDBUserSettingsTable* settings = TndGetPokerDataStore() ? TndGetUserSettingsTable() : nullptr;
  bool informed = false;
  ReadBool(settings, "postEarlyBBInformed", informed);
  const auto parameters = m_table->GetTableParameters();
  if (checked || informed) {
    if (parameters) TndSendPostEarly(parameters->tableId, parameters->instance, parameters->tableJid, checked ? 0 : 1);
    return;
  }
  STableMessageBoxRequest request;
  request.text = "table.dialogs.earlyBBConfirmation";
  request.buttons = 2;
  // The dialog may answer after the panel is gone.
  std::weak_ptr<bool> alive = m_alive;
  request.result = [this, alive](int32_t button, const CTndVariant& value) {
    if (alive.lock()) OnEarlyBBConfirmation(button, value);
  };
  m_earlyBBDialogOpen = true;
  m_table->ShowTableDialog(request);
  if (settings != nullptr) settings->SetValue("postEarlyBBInformed", CTndVariant(true));
}

int32_t CTndPokerTablePlayerActionUI::OnClick(libvint::IDisplayObject* sender, const CTndVariant& data) {
  if (m_controls == nullptr) return -1;
  if (Is(sender, m_controls->fold)) {
    PostFold(true, data);
    return 0;
  }
  if (Is(sender, m_controls->foldToAnyBet)) {
    OnFoldToAnyBetClicked(*m_controls->foldToAnyBet.lock());
    return 0;
  }
  if (Is(sender, m_controls->check)) {
    Check();
    return 0;
  }
  if (Is(sender, m_controls->call)) {
    Call();
    return 0;
  }
  if (Is(sender, m_controls->bet) || Is(sender, m_controls->raise)) {
    BetOrRaise();
    return 0;
  }
  if (Is(sender, m_controls->waitForBB)) {
    OnWaitForBBClicked(*m_controls->waitForBB.lock());
    return 0;
  }
  return -1;
}

int32_t CTndPokerTablePlayerActionUI::FoldShortcut() {
  if (IsPartVisible(m_controls->foldToAnyBet)) {
    const auto box = m_controls->foldToAnyBet.lock();
    {
      const CTndStageLock lock(m_stage);
      box->SetSelected(!box->IsSelected());
    }
    OnFoldToAnyBetClicked(*box);
    return 0;
  }
  if (IsPartVisible(m_controls->fold)) {
    PostFold(false, CTndVariant());
    return 0;
  }
  return -1;
}

int32_t CTndPokerTablePlayerActionUI::OnRightClick() {
  if (!m_rightClickAllowed || !m_rightClickFold || m_controls == nullptr) return -1;
  if (FoldShortcut() == 0) return 0;
  if (IsPartVisible(m_controls->check)) {
    Check();
    return 0;
  }
  return -1;
}

int32_t CTndPokerTablePlayerActionUI::OnKeyDown(const CTndVariant& data) {
  if (!m_keyboardAllowed || !m_keyboardShortcuts || m_controls == nullptr) return -1;
  for (const char* modifier : {"cmd", "shift", "ctrl", "alt"}) {
    if (IsFlagSet(data, modifier)) return -1;
  }
  switch (TndTableReadInt32(TndRecord::MemberPointer(data, "key"))) {
    case kKeyF1:
      return FoldShortcut();
    case kKeyF2:
      if (IsPartVisible(m_controls->check)) {
        Check();
        return 0;
      }
      if (IsPartVisible(m_controls->call)) {
        Call();
        return 0;
      }
      return -1;
    case kKeyF4:
      if (m_currentBetUI != nullptr) {
        const CTndStageLock lock(m_stage);
        m_currentBetUI->SetValue(m_currentBetUI->GetMax());
      }
      if (!m_instantBet) return -1;
      [[fallthrough]];
    case kKeyF3:
      if (IsPartVisible(m_controls->bet) || IsPartVisible(m_controls->raise)) {
        BetOrRaise();
        return 0;
      }
      if (IsPartVisible(m_controls->call)) {
        Call();
        return 0;
      }
      return -1;
    default:
      return -1;
  }
}

void CTndPokerTablePlayerActionUI::ApplySettingsChanges(const CTndVariant& changes) {
  if (CTndPokerTablePlayerActionUIStateBase* street =
          m_streetStates.count(m_currentRound) ? GetStreetState() : nullptr) {
    street->OnSettingsChanged(changes);
    if (changes.HasKey("betButtonsSetup")) {
      const CTndStageLock lock(m_stage);
      RefreshTurn();
    }
  }
  CTndVariant* value = nullptr;
  if (changes.TryGet("tableFeatureRightClickFold", &value)) m_rightClickFold = value->ToBool();
  if (changes.TryGet("tableFeatureActionKeyboardShortcuts", &value)) m_keyboardShortcuts = value->ToBool();
  if (changes.TryGet("tableFeatureActionKeyboardShortcutsInstantBet", &value)) {
    m_instantBet = m_keyboardShortcuts && value->ToBool();
  }
}

void CTndPokerTablePlayerActionUI::OnPostEarlyState(const CTndVariant& data) {
  const auto box = m_controls ? m_controls->waitForBB.lock() : nullptr;
  if (!box) return;
  const CTndStageLock lock(m_stage);
  const CTndVariant* postEarly = TndRecord::MemberPointer(data, "postearly");
  if (postEarly == nullptr || !postEarly->IsNumber()) {
    box->SetVisible(false);
    return;
  }
  box->SetSelected(postEarly->ToDouble() == 0);
  box->SetVisible(true);
}

int32_t CTndPokerTablePlayerActionUI::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return -1;
  for (SBetUILayout& layout : m_layouts) {
    if (layout.betUI && layout.betUI->OnMessage(sender, id, data) == 0) return 0;
  }
  // Keys may come from the window itself, without a sender.
  if (id == kKeyDown) return OnKeyDown(data);
  if (sender == nullptr) {
    if (id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) ApplySettingsChanges(data);
    return -1;
  }
  switch (id) {
    case kClick:
      return OnClick(sender, data);
    case kRightClick:
      return OnRightClick();
    case VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED: {
      const bool setting = m_table->GetSettingsCache().GetSimpleCalculatorBetUI();
      if (setting == m_simpleCalculatorSetting) return -1;
      m_simpleCalculatorSetting = setting;
      const CTndStageLock lock(m_stage);
      SelectBetLayout(setting ? 1 : 0, m_stage);
      return -1;
    }
    case VRM_TNDPOKERLIB_TABLE_MANUAL_TIMEBANK_STARTED:
      if (const auto button = m_timeBankButton.lock()) {
        const CTndStageLock lock(m_stage);
        button->Show(true);
      }
      return -1;
    case VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED: {
      const auto box = m_controls ? m_controls->waitForBB.lock() : nullptr;
      CTndPokerDataTableState* state = m_table->GetDataTableState();
      const CTndPokerTableDataPlayerState* hero = state ? state->GetHeroPlayerState() : nullptr;
      if (!box || data.ToString() != m_table->GetInstanceId() || hero == nullptr || !hero->IsInHand()) return -1;
      {
        const CTndStageLock lock(m_stage);
        box->SetVisible(false);
      }
      if (m_earlyBBDialogOpen) {
        m_table->CloseTableDialog();
        m_earlyBBDialogOpen = false;
      }
      return -1;
    }
    case VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED:
      if (data.ToBool() && m_controls != nullptr) {
        const CTndStageLock lock(m_stage);
        SetPartVisible(m_controls->waitForBB, false);
      }
      return -1;
    case VRM_TNDPOKERLIB_TABLE_POST_EARLY_STATE:
      OnPostEarlyState(data);
      return -1;
    case VRM_TNDPOKERLIB_TABLE_AMOUNT_DISPLAY_CHANGED:
      RefreshTurn();
      return -1;
    default:
      return -1;
  }
}

void CTndPokerTablePlayerActionUI::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_currentBetUI != nullptr) {
    m_savedBetValue = m_currentBetUI->GetValue();
    m_savedBetShown = m_currentBetUI->IsShown();
  }
  const auto box = m_controls ? m_controls->waitForBB.lock() : nullptr;
  m_savedWaitForBBVisible = box && box->IsVisible();
  m_savedWaitForBBChecked = box && box->IsSelected();
  for (SBetUILayout& layout : m_layouts) {
    if (layout.betUI) layout.betUI->SetOrientation(orientation, extra);
  }
  HideActions();
}

void CTndPokerTablePlayerActionUI::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage == nullptr) return;
  for (SBetUILayout& layout : m_layouts) {
    if (layout.betUI) layout.betUI->Resize(orientation, stage);
  }
  // The new stage is locked from here on: its parts are the ones changed.
  m_stage = stage;
  const CTndStageLock lock(stage);
  BindStage(stage);
  SelectBetLayout(m_simpleCalculatorSetting ? 1 : 0, stage);
  if (m_savedBetValue != 0 && m_savedBetShown && m_currentBetUI != nullptr) {
    m_currentBetUI->SetValue(m_savedBetValue);
    m_savedBetValue = 0;
  }
  SetButtonsHidden();
  RefreshTurn();
  if (const auto box = m_controls ? m_controls->waitForBB.lock() : nullptr) {
    box->SetVisible(m_savedWaitForBBVisible);
    box->SetSelected(m_savedWaitForBBChecked);
  }
}

}  // namespace tndpokerlib
