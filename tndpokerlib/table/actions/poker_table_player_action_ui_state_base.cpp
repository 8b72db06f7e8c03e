#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_base.h"

#include <cmath>
#include <mutex>

#include "foundation/numeric_cast.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui.h"
#include "tndpokerlib/table/actions/poker_table_player_bet_ui.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/tablecore/poker_table_tag_data.h"
#include "tndpokerlib/tablecore/poker_table_tag_pturn.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/tablecore/table_values.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kDisplayForm = 0;

// The setup of every table of the process. Tables run on their own message
// threads: the record and its flags are read and replaced only under the mutex.
struct SSharedSetup {
  std::recursive_mutex mutex;
  STndBetButtonsSetup values;
  bool loaded = false;
};

SSharedSetup& Shared() {
  static SSharedSetup shared;
  return shared;
}

void LoadSharedSetupLocked(SSharedSetup& shared) {
  if (ITndCommonDBUserSettingsTable* settings = TndGetUserSettingsTable()) {
    CTndVariant value;
    if (settings->GetValue("betButtonsSetup", value)) shared.values.setup.DeepCopyFrom(value);
    if (settings->GetValue("BBSliderIncrements", value)) shared.values.bbSliderIncrements = value.ToBool();
  }
  if (ITndCommonDBAppConfigTable* config = TndGetAppConfigTable()) {
    CTndVariant value;
    if (shared.values.setup.GetType() != CTndVariant::TYPE_MAP && config->GetValue("betButtonsDefaultSetup", value)) {
      shared.values.setup.DeepCopyFrom(value);
    }
    if (config->GetValue("totalPotCalculationIncludesRake", value)) shared.values.totalPotIncludesRake = value.ToBool();
  }
  shared.loaded = true;
}

// floor(v + 0.5), truncated into an int64 without overflow.
int64_t Round(double value) { return TndClampToInteger<int64_t>(std::floor(value + 0.5)); }

int64_t Clamp(int64_t amount, const STndPresetInputs& inputs) {
  return std::max(std::min(amount, inputs.maxBet), inputs.minBet);
}

// The amount and label of one configured value; false for a value that is
// no supported setting (0, or negative but not -1, -2, -3).
bool PresetOf(double x, bool fractions, const STndPresetInputs& inputs, STndQuickBetPreset& out) {
  if (x > 0 && !fractions) {
    out.amount =
        Clamp(TndSubtractSaturated(Round(static_cast<double>(inputs.bigBlind) * x), inputs.heroRoundBet), inputs);
    // The multiplier itself, in hundredths of a big blind: 2.5 shows "2.5BB".
    TndFormatBigBlindValue(out.label, Round(x * 100.0), 2);
    return true;
  }
  if (x > 0) {
    const double rest = static_cast<double>(TndSubtractSaturated(inputs.potRaise, inputs.callAmount));
    out.amount = Clamp(TndAddSaturated(inputs.callAmount, Round(rest * x)), inputs);
    out.label = TTndString<char>::Format("%d%%", TndClampToInteger<int32_t>(std::floor(x * 100.0 + 0.5)));
    return true;
  }
  if (x == -1) {
    out = {inputs.minBet, "common.text.minShort"};
    return true;
  }
  if (x == -2) {
    out = {Clamp(inputs.potRaise, inputs), "pot"};
    return true;
  }
  if (x == -3) {
    out = {std::max(inputs.minBet, inputs.maxBet), "allIn"};
    return true;
  }
  return false;
}

// The type or an amount of an allowed-action entry.
int64_t ElementNumber(const CTndVariant& entry, size_t index) {
  return TndTableReadInt64(TndTableElement(&entry, index));
}

}  // namespace

CTndPokerTablePlayerActionUIStateBase::CTndPokerTablePlayerActionUIStateBase() {
  SSharedSetup& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  if (!shared.loaded) LoadSharedSetupLocked(shared);
}

STndBetButtonsSetup CTndPokerTablePlayerActionUIStateBase::CopyBetButtonsSetup() {
  SSharedSetup& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  STndBetButtonsSetup copy;
  copy.setup.DeepCopyFrom(shared.values.setup);
  copy.bbSliderIncrements = shared.values.bbSliderIncrements;
  copy.totalPotIncludesRake = shared.values.totalPotIncludesRake;
  return copy;
}

void CTndPokerTablePlayerActionUIStateBase::ResetSharedSetupForTests() {
  SSharedSetup& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  shared.values = STndBetButtonsSetup();
  shared.loaded = false;
}

void CTndPokerTablePlayerActionUIStateBase::OnSettingsChanged(const CTndVariant& payload) {
  SSharedSetup& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  CTndVariant* value = nullptr;
  if (payload.GetType() == CTndVariant::TYPE_MAP && payload.TryGet("betButtonsSetup", &value)) {
    shared.values.setup.DeepCopyFrom(*value);
  } else if (payload.GetType() == CTndVariant::TYPE_EMPTY && TndGetAppConfigTable() != nullptr) {
    if (ITndCommonDBUserSettingsTable* settings = TndGetUserSettingsTable()) {
      CTndVariant stored;
      if (settings->GetValue("betButtonsSetup", stored)) shared.values.setup.DeepCopyFrom(stored);
      if (settings->GetValue("BBSliderIncrements", stored)) shared.values.bbSliderIncrements = stored.ToBool();
    }
  }
  if (payload.GetType() == CTndVariant::TYPE_MAP && payload.TryGet("BBSliderIncrements", &value)) {
    shared.values.bbSliderIncrements = value->ToBool();
  }
}

std::vector<STndQuickBetPreset> CTndPokerTablePlayerActionUIStateBase::ComputeConfiguredPresets(
    const STndBetButtonsSetup& setup, const STndPresetInputs& inputs) {
  std::vector<STndQuickBetPreset> presets;
  if (setup.setup.GetType() != CTndVariant::TYPE_MAP) return presets;
  const TTndString<char> key = TTndString<char>(inputs.cashGame ? "cg" : "tour") + (inputs.potLimit ? "PL" : "NL");
  CTndVariant* lists = nullptr;
  if (!setup.setup.TryGet(key, &lists) || lists->GetType() != CTndVariant::TYPE_VECTOR || lists->Count() != 2) {
    return presets;
  }
  const bool fractions = inputs.round != 0 || TndAddSaturated(inputs.minBet, inputs.heroRoundBet) >
                                                  TndAddSaturated(inputs.bigBlind, inputs.bigBlind);
  const CTndVariant* list = TndTableElement(lists, fractions ? 1 : 0);
  for (size_t i = 0; i < 4; ++i) {
    const CTndVariant* value = TndTableElement(list, i);
    STndQuickBetPreset preset;
    // A list of fewer than four, an unsupported value or an amount below 1
    // leaves no configured presets: the fallbacks apply.
    if (value == nullptr || !PresetOf(value->ToDouble(), fractions, inputs, preset) || preset.amount < 1) return {};
    presets.push_back(preset);
  }
  return presets;
}

void CTndPokerTablePlayerActionUIStateBase::SetPostFlopFallbacks(CTndPokerTablePlayerBetUI& entry,
                                                                 const std::vector<int64_t>& serverPresets,
                                                                 int64_t maxBet) {
  entry.SetQuickBet(0, serverPresets[1], "half");
  entry.SetQuickBet(1, serverPresets[2], "threeQuarters");
  entry.SetQuickBet(2, serverPresets[3], "pot");
  entry.SetQuickBet(3, maxBet, "allIn");
}

ITndPokerTable* CTndPokerTablePlayerActionUIStateBase::GetTable(CTndPokerTablePlayerActionUI* panel) {
  if (m_table == nullptr && panel != nullptr) m_table = panel->GetTable();
  return m_table;
}

CTndPokerTablePlayerBetUI* CTndPokerTablePlayerActionUIStateBase::GetBetUI(CTndPokerTablePlayerActionUI& panel) {
  return panel.GetCurrentBetUI();
}

int64_t CTndPokerTablePlayerActionUIStateBase::PotRaise(CTndPokerDataTableState& state, bool includeRake) const {
  int64_t pot = TndAddSaturated(state.GetTotalBets(), TndAddSaturated(m_callAmount, m_callAmount));
  for (const TndVariantPtr& entry : state.GetPots()) {
    if (!entry) continue;
    pot = TndAddSaturated(pot, TndTableReadInt64(TndTableElement(entry.get(), 0)));
    if (includeRake) pot = TndAddSaturated(pot, TndTableReadInt64(TndTableElement(entry.get(), 1)));
  }
  return pot;
}

void CTndPokerTablePlayerActionUIStateBase::ShowFold(CTndPokerTablePlayerActionUI& panel) {
  const auto* controls = panel.GetControls();
  if (controls == nullptr) return;
  if (const auto fold = CTndPokerTablePlayerActionUI::Part(controls->fold)) fold->SetVisible(true);
}

void CTndPokerTablePlayerActionUIStateBase::ShowCheck(CTndPokerTablePlayerActionUI& panel) {
  const auto* controls = panel.GetControls();
  if (controls == nullptr) return;
  if (const auto check = CTndPokerTablePlayerActionUI::Part(controls->check)) check->SetVisible(true);
  if (const auto call = CTndPokerTablePlayerActionUI::Part(controls->call)) call->SetVisible(false);
  if (const auto fold = CTndPokerTablePlayerActionUI::Part(controls->fold)) fold->SetVisible(false);
}

void CTndPokerTablePlayerActionUIStateBase::ShowCall(CTndPokerTablePlayerActionUI& panel) {
  const auto* controls = panel.GetControls();
  ITndPokerTable* table = GetTable(&panel);
  if (controls == nullptr || table == nullptr) return;
  if (const auto text = CTndPokerTablePlayerActionUI::Part(controls->callAmountText)) {
    if (auto* field = static_cast<libvint::ITextField*>(text->QueryKind(libvint::kQueryKindTextField))) {
      field->SetText(table->FormatAmount(m_callAmount, kDisplayForm, ITndPokerTable::kAmountInBigBlinds));
    }
  }
  if (const auto call = CTndPokerTablePlayerActionUI::Part(controls->call)) call->SetVisible(true);
  if (const auto fold = CTndPokerTablePlayerActionUI::Part(controls->fold)) fold->SetVisible(true);
  if (const auto check = CTndPokerTablePlayerActionUI::Part(controls->check)) check->SetVisible(false);
}

void CTndPokerTablePlayerActionUIStateBase::ShowBetOrRaise(CTndPokerTablePlayerActionUI& panel,
                                                           CTndPokerDataTableState& state,
                                                           const std::vector<int64_t>& serverPresets,
                                                           const std::vector<STndQuickBetPreset>& configuredPresets) {
  const CTndStageLock lock(panel.GetStage());
  ITndPokerTable* table = GetTable(&panel);
  CTndPokerTablePlayerBetUI* entry = GetBetUI(panel);
  const bool four = configuredPresets.size() == 4;
  if (entry != nullptr && !four && table != nullptr && table->IsPotLimit() && serverPresets.size() >= 3) {
    entry->SetQuickBet(0, serverPresets[0], "quarter");
    entry->SetQuickBet(1, serverPresets[1], "half");
    entry->SetQuickBet(2, serverPresets[2], "threeQuarters");
    entry->SetQuickBet(3, m_maxBet, "pot");
  }
  const CTndPokerTableDataPlayerState* hero = state.GetHeroPlayerState();
  if (hero == nullptr) return;
  const int64_t heroRoundBet = hero->GetBet();
  int64_t value = m_minBet;
  if (entry != nullptr) {
    const int64_t step = CopyBetButtonsSetup().bbSliderIncrements ? state.GetBigBlind() : state.GetSmallBlind();
    entry->SetRange(m_minBet, m_maxBet, heroRoundBet, step);
    if (four) {
      for (uint32_t i = 0; i < 4; ++i) entry->SetQuickBet(i, configuredPresets[i].amount, configuredPresets[i].label);
    }
    if (entry->GetValue() != 0) value = entry->GetValue();
  }
  panel.SetBetAmountLabel(state.GetTotalBets(), TndAddSaturated(value, heroRoundBet));
  if (entry != nullptr) entry->Show(true);
}

void CTndPokerTablePlayerActionUIStateBase::OnTurn(CTndPokerTablePlayerActionUI& panel,
                                                   CTndPokerDataTableState& state) {
  const std::shared_ptr<CTndPokerTableTagData> tag = state.GetTagData();
  const CTndPokerTableTagPturn* turn = tag ? tag->GetPturn() : nullptr;
  const TndVariantVector list = turn != nullptr ? turn->GetAllowedActions() : TndVariantVector();
  const CTndPokerTableDataPlayerState* hero = state.GetHeroPlayerState();
  ITndPokerTable* table = GetTable(&panel);
  const auto* parts = panel.GetControls();
  const auto foldToAnyBet = parts ? CTndPokerTablePlayerActionUI::Part(parts->foldToAnyBet) : nullptr;
  if (list.empty() && hero != nullptr && hero->GetStatus() == 1) {
    const CTndStageLock lock(panel.GetStage());
    if (foldToAnyBet) foldToAnyBet->SetVisible(true);
    panel.HideActions();
    return;
  }
  if (foldToAnyBet) {
    const bool wasChecked = foldToAnyBet->IsSelected();
    {
      const CTndStageLock lock(panel.GetStage());
      foldToAnyBet->SetVisible(false);
    }
    if (wasChecked && panel.GetStage() != nullptr) {
      bool checkAllowed = false;
      for (const TndVariantPtr& entry : list) checkAllowed = checkAllowed || (entry && ElementNumber(*entry, 0) == 1);
      if (!checkAllowed) {
        {
          const CTndStageLock lock(panel.GetStage());
          foldToAnyBet->SetSelected(false);
        }
        CTndVariant fold;
        fold.SetKey("cost", 1);
        panel.PostAction(VRM_TNDPOKERLIB_TABLE_ACTION_FOLD, fold);
        panel.HideActions();
        return;
      }
      if (table != nullptr) table->SetTurnAlertEnabled(true);
    }
  }
  m_callAmount = m_minBet = m_maxBet = 0;
  std::vector<int64_t> serverPresets;
  {
    const CTndStageLock lock(panel.GetStage());
    for (const TndVariantPtr& entry : list) {
      if (!entry) continue;
      switch (ElementNumber(*entry, 0)) {
        case 0:
          ShowFold(panel);
          break;
        case 1:
          ShowCheck(panel);
          break;
        case 2:
          m_callAmount = ElementNumber(*entry, 1);
          ShowCall(panel);
          break;
        case 3: {
          // An entry without its range is no supported server message.
          if (entry->Count() < 3) break;
          m_minBet = ElementNumber(*entry, 1);
          m_maxBet = ElementNumber(*entry, 2);
          const CTndVariant* presets = TndTableElement(entry.get(), 3);
          serverPresets.clear();
          if (presets != nullptr && presets->Count() == 4) {
            for (size_t i = 0; i < 4; ++i) serverPresets.push_back(TndTableReadInt64(TndTableElement(presets, i)));
          } else {
            serverPresets = {m_minBet, m_minBet, m_minBet, m_maxBet};
          }
          STndPresetInputs inputs;
          const auto parameters = table ? table->GetTableParameters() : nullptr;
          inputs.cashGame = parameters && parameters->cashGameId > 0;
          inputs.potLimit = table != nullptr && table->IsPotLimit();
          inputs.round = state.GetStreet() == 5 ? 0 : state.GetStreet();
          inputs.bigBlind = state.GetBigBlind();
          inputs.heroRoundBet = hero ? hero->GetBet() : 0;
          inputs.callAmount = m_callAmount;
          inputs.minBet = m_minBet;
          inputs.maxBet = m_maxBet;
          const STndBetButtonsSetup setup = CopyBetButtonsSetup();
          inputs.potRaise = PotRaise(state, setup.totalPotIncludesRake);
          ShowBetOrRaise(panel, state, serverPresets, ComputeConfiguredPresets(setup, inputs));
          break;
        }
        default:
          break;
      }
    }
  }
  if (!list.empty() && hero != nullptr && hero->GetStatus() != 4 && table != nullptr) {
    panel.PostThroughStage(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(table->GetInstanceId()));
  }
}

}  // namespace tndpokerlib
