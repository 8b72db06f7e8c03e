#include <algorithm>
#include <functional>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/animation/animateable.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"
#include "tndpokerlib/table/formats/ilumora20_table_big_all_in_pre_flop_scene.h"
#include "tndpokerlib/table/formats/ilumora20_table_big_pot_post_flop_scene.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/poker_table_chip_stack_pot.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/poker_table_hand_strength_ctrl.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/tablecore/poker_table_tag_data.h"
#include "tndpokerlib/table/table_message_tag.h"
#include "tndpokerlib/tablecore/table_values.h"
#include "tndpokerlib/table/popups/poker_table_player_hand_history_popup.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

// Status 1 is in play, 2 all in.
bool InPlayOrAllIn(const CTndPokerTableDataPlayerState* player) {
  return player != nullptr && (player->GetStatus() == 1 || player->GetStatus() == 2);
}

void Lock(libvint::IStage* stage) {
  if (stage != nullptr) stage->GetStageObject().Lock();
}

void Unlock(libvint::IStage* stage) {
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

// The object, or its first child, that is a text field.
libvint::ITextField* TextFieldOf(libvint::CDisplayObject* object) {
  if (object == nullptr) return nullptr;
  if (void* own = object->QueryKind(libvint::kQueryKindTextField)) return static_cast<libvint::ITextField*>(own);
  for (int32_t i = 0; i < object->GetNumChildren(); ++i) {
    auto* child = dynamic_cast<libvint::CDisplayObject*>(object->GetChildAt(i).get());
    if (child == nullptr) continue;
    if (void* text = child->QueryKind(libvint::kQueryKindTextField)) return static_cast<libvint::ITextField*>(text);
  }
  return nullptr;
}

std::shared_ptr<libvint::CDisplayObject> Named(libvint::IStage* stage, const char* name) {
  if (stage == nullptr) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(name));
}

}  // namespace

void CLumora20CashGameTableLibBase::BuildGameStage(libvint::IStage* stage) {
  CCashGameTableLibBase::BuildGameStage(stage);
  if (stage == nullptr || !Factories().fastCashBigPotScene) return;
  std::shared_ptr<ILumora20TableBigPotPostFlopScene> scene = Factories().fastCashBigPotScene(*this);
  const std::shared_ptr<libvint::IDisplayObject> root =
      stage->FindObjectByNameShared("bigPotPostFlopScenarioAnimation0");
  if (!scene || !root || !scene->Create(root, DefinitionVariant())) return;
  AttachComponent(scene, kComponentGame);
  AddMessageCallback(scene);
  m_bigPotScenes[0] = scene;
}

void CLumora20CashGameTableLibBase::FindCopyObjects(libvint::IStage* stage) {
  m_gameGroupCopy = Named(stage, "lumora20TableGameGroupCopy");
  m_chatButtonCopy = Named(stage, "lumora20TableChatOpenButtonCopy");
  // Definitions carry no touch flag; the copy only means something touched.
  if (m_chatButtonCopy) m_chatButtonCopy->SetTouchable(true);
  m_totalPotLabelCopy = Named(stage, "lumora20TableTotalPotTextLabelCopy");
  m_totalPotTextCopy = TextFieldOf(m_totalPotLabelCopy.get());
}

void CLumora20CashGameTableLibBase::BuildAdditionalStage(libvint::IStage* stage) {
  CCashGameTableLibBase::BuildAdditionalStage(stage);
  if (stage == nullptr) return;
  FindCopyObjects(stage);
  if (m_gameGroupCopy) m_gameGroupCopy->SetVisible(false);
  const CTndVariant definition = DefinitionVariant();
  std::shared_ptr<ILumora20TableBigAllInPreFlopScene> scene =
      Factories().fastCashBigAllInScene ? Factories().fastCashBigAllInScene(*this) : nullptr;
  const std::shared_ptr<libvint::IDisplayObject> sceneRoot = stage->FindObjectByNameShared("bigAllInPreFlopScene");
  // Without the scene the copies have nothing to show them.
  if (!scene || !sceneRoot || !scene->Create(sceneRoot, definition)) return;
  m_allInScene = scene;
  AttachComponent(scene, kComponentAdditional);
  AddMessageCallback(scene);
  auto positions = std::make_shared<std::vector<libvint::SPoint>>();
  for (int32_t i = 0; Factories().chipStackPot; ++i) {
    std::shared_ptr<ITndPokerTableChipStackPot> pot = Factories().chipStackPot(*this, i == 0);
    const std::shared_ptr<libvint::IDisplayObject> root =
        stage->FindObjectByNameShared(TTndString<char>::Format("lumora20TablePotCopy%d", i));
    if (!pot || !root || !pot->Create(root, definition)) break;
    auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
    positions->push_back(object == nullptr ? libvint::SPoint{} : object->GetPosition());
    AttachComponent(pot, kComponentAdditional);
    if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(pot)) AddMessageCallback(callback);
    m_potCopies.push_back(pot);
  }
  m_potCopyPositions = positions;
  CTndPokerDataTableState* state = GetDataTableState();
  for (int32_t j = 0;; ++j) {
    std::shared_ptr<ITndPokerTablePlayerContainer> copy = CreateSeatCopy(j, stage);
    if (!copy) break;
    CTndPokerTableDataPlayerState* player =
        state != nullptr ? state->GetPlayerState(static_cast<uint32_t>(j)) : nullptr;
    copy->SetSeatIndex(player != nullptr ? player->GetLocalIndex() : j);
    if (auto seat = std::dynamic_pointer_cast<ITndPokerTableSeatView>(copy)) seat->SetPotPositions(m_potCopyPositions);
    m_seatCopies.push_back(copy);
  }
  if (Factories().cardsContainer) {
    std::shared_ptr<ITndPokerTableCardsContainer> cards = Factories().cardsContainer(*this);
    const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("lumora20TableCardsSceneCopy");
    if (cards && root && cards->Create(root, definition)) {
      AttachComponent(cards, kComponentAdditional);
      if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(cards)) {
        AddMessageCallback(callback);
      }
      m_cardsCopy = cards;
    }
  }
  if (Factories().handStrength) {
    std::shared_ptr<ITndPokerTableHandStrengthCtrl> strength = Factories().handStrength(*this);
    const std::shared_ptr<libvint::IDisplayObject> root =
        stage->FindObjectByNameShared("lumora20TableHeroPlayerCopyHandStrengthContainer");
    if (strength && root && strength->Create(root, definition)) {
      AttachComponent(strength, kComponentAdditional);
      if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(strength)) {
        AddMessageCallback(callback);
      }
      const CTndVariant* variables = MemberPointer(GetVariables(), "additionalCommonConfig");
      if (const CTndVariant* config =
              variables == nullptr ? nullptr : MemberPointer(*variables, "handStrengthControlConfig")) {
        strength->ApplyConfig(*config);
      }
      m_handStrengthCopy = strength;
    }
  }
  StartFrameStep(stage);
}

std::shared_ptr<ITndPokerTablePlayerContainer> CLumora20CashGameTableLibBase::CreateSeatCopy(int32_t index,
                                                                                             libvint::IStage* stage) {
  if (stage == nullptr) return nullptr;
  const CTndVariant definition = DefinitionVariant();
  const CTndVariant* common = MemberPointer(definition, "playerCommonConfig");
  if (common == nullptr) return nullptr;
  std::shared_ptr<ITndPokerTablePlayerContainer> copy = MakeSeatView();
  if (!copy) return nullptr;
  if (auto seat = std::dynamic_pointer_cast<ITndPokerTableSeatView>(copy)) seat->Build(*common);
  const std::shared_ptr<libvint::IDisplayObject> root =
      stage->FindObjectByNameShared(TTndString<char>::Format("lumora20TablePlayerCopyPos%d", index));
  if (!root || !copy->Create(root, definition)) return nullptr;
  return copy;
}

void CLumora20CashGameTableLibBase::LayoutSeatCopies(int32_t seatCount) {
  if (seatCount == 0) return;
  m_copiesSeatCount = seatCount;
  const CTndVariant definition = DefinitionVariant();
  const CTndVariant* seatConfig = MemberPointer(definition, "playerSeatConfig");
  const CTndVariant* positions = seatConfig == nullptr ? nullptr : ChooseSeatPositions(*seatConfig, seatCount);
  if (positions == nullptr) return;
  const int32_t count = static_cast<int32_t>(positions->Count());
  CTndPokerDataTableState* state = GetDataTableState();
  int32_t holeCards = state != nullptr ? state->GetHoleCardCount() : 0;
  if (holeCards == 0) {
    const std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
    const bool omaha = parameters && parameters->gameType == "Omaha";
    holeCards = omaha ? 4 : 2;
    if (state != nullptr) state->SetGameVariant(omaha ? 1 : 0);
  }
  const CTndVariant* commonValue = MemberPointer(definition, "playerCommonConfig");
  CTndVariant common;
  common.SetType(CTndVariant::TYPE_VECTOR);
  if (commonValue != nullptr && commonValue->GetType() == CTndVariant::TYPE_VECTOR) common = *commonValue;
  for (size_t i = 0; i < m_seatCopies.size(); ++i) {
    if (!m_seatCopies[i]) continue;
    if (static_cast<int32_t>(i) >= count) {
      m_seatCopies[i]->Show(false);
      continue;
    }
    const auto& element = positions->GetVector()[i];
    if (auto seat = std::dynamic_pointer_cast<ITndPokerTableSeatView>(m_seatCopies[i])) {
      seat->Configure(element ? *element : CTndVariant(), common, holeCards, count);
    }
  }
  if (m_handStrengthCopy) m_handStrengthCopy->SetLayout(holeCards, count);
  if (m_chatButtonCopy) PositionChatButton(m_chatButtonCopy.get());
}

void CLumora20CashGameTableLibBase::UpdateCardsCopy() {
  if (m_cardsCopy) HighlightWinningCards(m_cardsCopy.get());
}

void CLumora20CashGameTableLibBase::UpdatePotCopies(bool atOnce) {
  CTndPokerDataTableState* state = GetDataTableState();
  if (state == nullptr) return;
  int64_t moving = 0;
  if (const std::shared_ptr<CTndPokerTableTagData> tag = state->GetTagData()) {
    for (const auto& pot : tag->GetChipMoves()) {
      if (!pot || pot->GetType() != CTndVariant::TYPE_VECTOR) continue;
      for (const auto& amount : pot->GetVector()) moving += amount ? amount->ToInt64() : 0;
    }
  }
  const bool animations = !atOnce && GetSettingsCache().GetChipMovementAnimations() && !HasStateJump();
  int64_t sum = 0;
  for (size_t i = 0; i < m_potCopies.size(); ++i) {
    const int64_t value = i < state->GetPots().size() ? state->GetPotAmount(i) : 0;
    sum += value;
    if (!m_potCopies[i]) continue;
    if (moving >= 1 && value >= 1 && animations) {
      m_potCopies[i]->SetTargetAmount(value);
    } else {
      m_potCopies[i]->SetAmount(value);
    }
  }
  int64_t total = sum + state->GetTotalBets();
  // A hand over in the same refresh as its streets: the total they showed.
  if (total <= 0 && m_handSteps.hand == state->GetHandId()) total = m_handSteps.lastTotal;
  if (m_totalPotTextCopy == nullptr || total <= 0) return;
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  TTndString<char> pattern = texts == nullptr ? TTndString<char>() : texts->GetText("table.stage.totalpot", false);
  if (pattern.empty()) pattern = "{0}";
  // As the table's own total-pot label writes it: money, or big blinds when the player chose them.
  const TTndString<char> amount = FormatAmount(total, 0, kAmountInBigBlinds);
  m_totalPotTextCopy->SetText(TTndString<char>::FormatIndexedArgs(pattern.c_str(), amount.c_str()));
}

void CLumora20CashGameTableLibBase::RedrawPotCopies() {
  libvint::IStage* stage = GetAdditionalStage();
  Lock(stage);
  for (const auto& pot : m_potCopies) {
    if (pot) pot->AddAmount(0);
  }
  Unlock(stage);
}

void CLumora20CashGameTableLibBase::UpdateGameState(const CTndObject& message) {
  // A held table update goes before whatever follows it.
  ApplyHeldTableUpdate();
  if (HoldTableUpdate(message)) return;
  CTndPokerDataTableState* state = GetDataTableState();
  const std::shared_ptr<CTndPokerTableTagData> before = state != nullptr ? state->GetTagData() : nullptr;
  CCashGameTableLibBase::UpdateGameState(message);
  state = GetDataTableState();
  const std::shared_ptr<CTndPokerTableTagData> tag = state != nullptr ? state->GetTagData() : nullptr;
  // Each message the model takes leaves a record of its own.
  if (tag && tag != before) NoteHandSteps(*state, *tag);
}

bool CLumora20CashGameTableLibBase::HoldTableUpdate(const CTndObject& message) {
  if (TndTableMessageTag(message, 0) != "tupdate") return false;
  const bool starting = m_handSteps.allInFlop && !m_handSteps.allInStarted && m_allInScene;
  if (!starting && !m_allInRunning) return false;
  m_heldTableUpdate = std::make_unique<CTndObject>();
  m_heldTableUpdate->GetEntries() = message.GetEntries();
  if (starting) {
    // The refresh the flop asked for takes it to the scene after its start.
    m_handSteps.tableUpdate = true;
  } else {
    m_allInScene->PlayDimFullOut();
  }
  return true;
}

void CLumora20CashGameTableLibBase::ApplyHeldTableUpdate() {
  if (!m_heldTableUpdate) return;
  const std::unique_ptr<CTndObject> held = std::move(m_heldTableUpdate);
  CCashGameTableLibBase::UpdateGameState(*held);
}

void CLumora20CashGameTableLibBase::NoteHandSteps(CTndPokerDataTableState& state, const CTndPokerTableTagData& tag) {
  if (state.GetHandId() != m_handSteps.hand) {
    m_handSteps = SHandSteps();
    m_handSteps.hand = state.GetHandId();
  }
  SHandSteps& steps = m_handSteps;
  if (tag.GetStreetStep() == 2 && state.GetStreet() == 1) {
    steps.allInFlop = true;
    steps.allInSeats.clear();
    for (uint32_t i = 0; i < state.GetPlayerStateCount(); ++i) {
      if (InPlayOrAllIn(state.GetPlayerState(i))) steps.allInSeats.push_back(static_cast<int32_t>(i));
    }
  } else if (steps.allInFlop) {
    steps.turnRequest = steps.turnRequest || tag.GetPturn() != nullptr;
    steps.finished = steps.finished || tag.GetFinished() != nullptr;
    steps.tableUpdate = steps.tableUpdate || tag.GetTupdate() != nullptr;
  }
  if (tag.GetFinished() != nullptr) {
    steps.winners.clear();
    for (uint32_t i = 0; i < state.GetPlayerStateCount(); ++i) {
      const CTndPokerTableDataPlayerState* player = state.GetPlayerState(i);
      int64_t won = 0;
      for (const int64_t pot : player != nullptr ? player->GetPotWins() : std::vector<int64_t>()) {
        won = TndAddSaturated(won, pot > 0 ? pot : 0);
      }
      if (won > 0) steps.winners.push_back(static_cast<int32_t>(i));
    }
  }
  int64_t pots = 0;
  for (size_t i = 0; i < state.GetPots().size(); ++i) pots = TndAddSaturated(pots, state.GetPotAmount(i));
  const int64_t total = TndAddSaturated(pots, state.GetTotalBets());
  if (total > 0) steps.lastTotal = total;
  SBigPotState bigPot;
  bigPot.threshold = m_bigPotThreshold;
  bigPot.allInRunning = m_allInRunning || steps.allInFlop;
  bigPot.shownInHand = steps.bigPot || (m_bigPotShown && m_bigPotHand == steps.hand);
  bigPot.street = state.GetStreet();
  bigPot.turnRequest = tag.GetPturn() != nullptr;
  bigPot.finished = tag.GetFinished() != nullptr;
  bigPot.bigBlind = GetTableBigBlind();
  bigPot.totalPot = pots;
  if (ShouldStartBigPot(bigPot)) steps.bigPot = true;
  // A hand over before its refresh shows no banner.
  if (bigPot.finished || bigPot.allInRunning) steps.bigPot = false;
}

bool CLumora20CashGameTableLibBase::WonInHand(int32_t seat) const {
  const std::vector<int32_t>& winners = m_handSteps.winners;
  return std::find(winners.begin(), winners.end(), seat) != winners.end();
}

bool CLumora20CashGameTableLibBase::PlaysAllIn(int32_t seat) {
  if (!m_handSteps.allInFlop) {
    CTndPokerDataTableState* state = GetDataTableState();
    return InPlayOrAllIn(state != nullptr && seat >= 0 ? state->GetPlayerState(static_cast<uint32_t>(seat)) : nullptr);
  }
  const std::vector<int32_t>& seats = m_handSteps.allInSeats;
  return std::find(seats.begin(), seats.end(), seat) != seats.end();
}

void CLumora20CashGameTableLibBase::EndScenesOfEarlierHands() {
  CTndPokerDataTableState* state = GetDataTableState();
  const uint64_t hand = state != nullptr ? state->GetHandId() : 0;
  if (m_bigPotShown && m_bigPotHand != hand) HideBigPotScenes();
  if (m_allInRunning && m_allInHand != hand) StopAllInScene();
}

void CLumora20CashGameTableLibBase::RefreshTableView() {
  CCashGameTableLibBase::RefreshTableView();
  CTndPokerDataTableState* state = GetDataTableState();
  if (state == nullptr) return;
  // The new hand's message may come after this refresh.
  EndScenesOfEarlierHands();
  libvint::IStage* stage = GetAdditionalStage();
  Lock(stage);
  const int32_t seats = static_cast<int32_t>(state->GetSeatCount());
  if (seats != m_copiesSeatCount) LayoutSeatCopies(seats);
  const bool starts = m_handSteps.allInFlop && !m_handSteps.allInStarted && !m_allInRunning && m_allInScene;
  if (starts) {
    m_handSteps.allInStarted = true;
    m_allInHand = m_handSteps.hand;
    StartAllInScene();
  }
  if (m_allInRunning) DriveAllInScene(starts);
  Unlock(stage);
  if (!m_allInRunning) ApplyHeldTableUpdate();
}

void CLumora20CashGameTableLibBase::StartAllInScene() {
  m_allInRunning = true;
  libvint::IStage* game = GetGameStage();
  Lock(game);
  if (auto* label = dynamic_cast<libvint::CDisplayObject*>(GetTotalPotLabel())) label->SetVisible(false);
  Unlock(game);
  m_allInScene->Show(true);
  // The table's own popups would cover the scene.
  if (auto history = HandHistoryPopup()) history->Show(false);
  HidePromotionOverlays();
  CloseLeavingPopups();
  if (auto popup = GetBuyInPopup()) popup->Show(false);
}

void CLumora20CashGameTableLibBase::DriveAllInScene(bool started) {
  // The scene hid itself at the end of its dim: the table's views are back.
  if (!m_allInScene->IsShown()) {
    m_allInRunning = false;
    return;
  }
  CTndPokerDataTableState* state = GetDataTableState();
  for (int32_t index : m_allInScene->GetShownSeats()) {
    if (index < 0 || static_cast<size_t>(index) >= m_seatCopies.size() || !m_seatCopies[index]) continue;
    const int32_t seat = m_seatCopies[index]->GetSeatIndex();
    CTndPokerTableDataPlayerState* player = seat < 0 ? nullptr : state->GetPlayerState(static_cast<uint32_t>(seat));
    if (player != nullptr) m_seatCopies[index]->Update(*player);
  }
  // Each step once, in the hand's order, however many messages came together.
  SHandSteps& steps = m_handSteps;
  if (std::exchange(steps.turnRequest, false)) m_allInScene->TurnStep();
  // Without this the winners' glows never play.
  if (std::exchange(steps.finished, false)) m_allInScene->StopGlows();
  // The scene closes its dim and hides itself; the table's views come back with it.
  if (std::exchange(steps.tableUpdate, false)) m_allInScene->PlayDimFullOut();
  UpdateCardsCopy();
  // The seat copies start past the bets that reached the pots: no chips of theirs bring them.
  UpdatePotCopies(started);
}

void CLumora20CashGameTableLibBase::StopAllInScene() {
  m_allInRunning = false;
  if (m_allInScene) m_allInScene->Show(false);
}

void CLumora20CashGameTableLibBase::HideBigPotScenes() {
  m_bigPotShown = false;
  libvint::IStage* game = GetGameStage();
  Lock(game);
  for (const auto& [index, scene] : m_bigPotScenes) {
    if (scene) scene->Show(false);
  }
  Unlock(game);
}

int32_t CLumora20CashGameTableLibBase::OnRefreshRequest(const CTndVariant& data) {
  const int32_t result = CCashGameTableLibBase::OnRefreshRequest(data);
  if (result != 0 || !std::exchange(m_handSteps.bigPot, false)) return result;
  if (m_allInRunning || (m_bigPotShown && m_bigPotHand == m_handSteps.hand)) return result;
  m_bigPotShown = true;
  m_bigPotHand = m_handSteps.hand;
  libvint::IStage* game = GetGameStage();
  Lock(game);
  for (const auto& [index, scene] : m_bigPotScenes) {
    if (scene) scene->Show(true);
  }
  Unlock(game);
  return result;
}

void CLumora20CashGameTableLibBase::UpdatePlayerContainers() {
  if (!m_allInRunning || !m_allInScene) {
    CCashGameTableLibBase::UpdatePlayerContainers();
    return;
  }
  CTndPokerDataTableState* state = GetDataTableState();
  if (state == nullptr) return;
  const std::vector<int32_t> shown = m_allInScene->GetShownSeats();
  const auto& views = SeatViews();
  for (size_t i = 0; i < views.size(); ++i) {
    if (!views[i] || views[i]->GetSeatIndex() < 0) continue;
    if (std::find(shown.begin(), shown.end(), static_cast<int32_t>(i)) != shown.end()) continue;
    if (CTndPokerTableDataPlayerState* player =
            state->GetPlayerState(static_cast<uint32_t>(views[i]->GetSeatIndex()))) {
      views[i]->Update(*player);
    }
  }
}

bool CLumora20CashGameTableLibBase::ShowEmote(const CTndVariant& payload) {
  const CTndVariant* seatValue = MemberPointer(payload, "seat");
  if (m_allInRunning && m_allInScene && seatValue != nullptr) {
    const int64_t seat = seatValue->ToInt64();
    libvint::IStage* stage = GetAdditionalStage();
    for (int32_t index : m_allInScene->GetShownSeats()) {
      if (index < 0 || static_cast<size_t>(index) >= m_seatCopies.size()) continue;
      auto copy = std::dynamic_pointer_cast<ITndPokerTableSeatView>(m_seatCopies[index]);
      if (!copy || copy->GetServerSeat() != seat) continue;
      Lock(stage);
      copy->ShowEmote(payload);
      Unlock(stage);
      return true;
    }
  }
  return CCashGameTableLibBase::ShowEmote(payload);
}

void CLumora20CashGameTableLibBase::OnConnectionStateChanged(int32_t state) {
  CCashGameTableLibBase::OnConnectionStateChanged(state);
  if (!m_allInRunning || m_seatCopies.empty()) return;
  libvint::IStage* stage = GetAdditionalStage();
  Lock(stage);
  if (auto copy = std::dynamic_pointer_cast<ITndPokerTableSeatView>(m_seatCopies.front())) {
    copy->SetConnectionState(state);
  }
  Unlock(stage);
}

bool CLumora20CashGameTableLibBase::UpdateChatButton() {
  const bool shown = CCashGameTableLibBase::UpdateChatButton();
  if (!m_chatButtonCopy) return shown;
  libvint::IStage* stage = m_chatButtonCopy->GetStage();
  Lock(stage);
  m_chatButtonCopy->SetVisible(shown);
  Unlock(stage);
  return shown;
}

void CLumora20CashGameTableLibBase::LeaveOrientationAdditionalComponents(int32_t orientation) {
  m_totalPotCopyVisible = m_totalPotLabelCopy && m_totalPotLabelCopy->IsVisible();
  CCashGameTableLibBase::LeaveOrientationAdditionalComponents(orientation);
  libvint::IStage* stage = GetAdditionalStage();
  Lock(stage);
  for (const auto& copy : m_seatCopies) {
    if (copy) copy->SetOrientation(orientation, 0);
  }
  Unlock(stage);
}

void CLumora20CashGameTableLibBase::EnterOrientationAdditionalStage(int32_t orientation, libvint::IStage* stage) {
  const bool chatVisible = m_chatButtonCopy && m_chatButtonCopy->IsVisible();
  FindCopyObjects(stage);
  if (m_totalPotLabelCopy) m_totalPotLabelCopy->SetVisible(m_totalPotCopyVisible);
  if (m_chatButtonCopy) {
    PositionChatButton(m_chatButtonCopy.get());
    m_chatButtonCopy->SetVisible(chatVisible);
  }
  // The scene centres its objects against the group copy's place, which the
  // frame step may have set for the orientation left.
  SetFrameStage(stage, orientation);
  PlaceGameGroupCopy();
  CCashGameTableLibBase::EnterOrientationAdditionalStage(orientation, stage);
  for (const auto& copy : m_seatCopies) {
    if (!copy) continue;
    copy->Resize(orientation, stage);
    if (auto seat = std::dynamic_pointer_cast<ITndPokerTableSeatView>(copy)) seat->SetPotPositions(m_potCopyPositions);
  }
  if (m_allInRunning) UpdatePotCopies(false);
}

void CLumora20CashGameTableLibBase::SetStageScale(float scale) {
  CCashGameTableLibBase::SetStageScale(scale);
  libvint::IStage* game = GetGameStage();
  Lock(game);
  for (const auto& [index, scene] : m_bigPotScenes) {
    if (scene) scene->CenterObjectsOnStage();
  }
  Unlock(game);
}

void CLumora20CashGameTableLibBase::SetAdditionalStageScale(float scale) {
  CCashGameTableLibBase::SetAdditionalStageScale(scale);
  if (!m_allInScene) return;
  libvint::IStage* stage = GetAdditionalStage();
  Lock(stage);
  PlaceGameGroupCopy();
  m_allInScene->CenterObjectsOnStage();
  Unlock(stage);
}

void CLumora20CashGameTableLibBase::UpdateAdditionalStage(int64_t /*elapsedMs*/) {
  // Definitions cannot hide objects: the copies show only with their scene.
  if (m_gameGroupCopy) m_gameGroupCopy->SetVisible(m_allInScene && m_allInScene->IsShown());
  PlaceGameGroupCopy();
}

void CLumora20CashGameTableLibBase::PlaceGameGroupCopy() {
  libvint::IStage* stage = m_frameStage.Get();
  if (!m_gameGroupCopy || stage == nullptr) return;
  const libvint::SSize size = stage->GetStageObjectSize();
  const int32_t x = (size.width - m_frameDesigned.width) / 2;
  const int32_t y = m_frameOrientation == kOrientationPortrait ? (size.height - m_frameDesigned.height) / 2
                                                               : (size.height / 2 - m_frameDesigned.height / 2) / 2;
  m_gameGroupCopy->SetPosition(x, y);
}

void CLumora20CashGameTableLibBase::SetFrameStage(libvint::IStage* stage, int32_t orientation) {
  m_frameOrientation = orientation;
  m_frameDesigned = GetTableDesignedViewport(orientation);
  m_frameStage.Reset(stage);
}

void CLumora20CashGameTableLibBase::StartFrameStep(libvint::IStage* stage) {
  SetFrameStage(stage, GetDeviceOrientation());
  libvint::IWindow* window = GetWindow();
  // The juggler runs on the render thread: the step takes only the
  // additional stage's lock, holding the stage meanwhile, never the module
  // mutex.
  m_frameStep.Start(window == nullptr ? nullptr : window->GetJuggler(), [this](int64_t elapsedMs) {
    const std::shared_ptr<libvint::IStage> stage = m_frameStage.Share();
    if (stage == nullptr) return;
    Lock(stage.get());
    UpdateAdditionalStage(elapsedMs);
    Unlock(stage.get());
  });
}

void CLumora20CashGameTableLibBase::StopFrameSteps() {
  libvint::IWindow* window = GetWindow();
  // A step under way ends before the copies go.
  m_frameStep.Stop(window == nullptr ? nullptr : window->GetJuggler());
}

void CLumora20CashGameTableLibBase::ReleaseTableControls() {
  m_heldTableUpdate.reset();
  libvint::IStage* stage = GetAdditionalStage();
  Lock(stage);
  m_frameStage.Reset();
  m_seatCopies.clear();
  m_potCopies.clear();
  m_cardsCopy.reset();
  m_handStrengthCopy.reset();
  m_gameGroupCopy.reset();
  m_totalPotLabelCopy.reset();
  m_totalPotTextCopy = nullptr;
  m_chatButtonCopy.reset();
  m_allInScene.reset();
  Unlock(stage);
  m_bigPotScenes.clear();
  m_levelUpView.reset();
  m_allInRunning = false;
  CCashGameTableLibBase::ReleaseTableControls();
}

bool CLumora20CashGameTableLibBase::GetSeatCopy(int32_t index, std::shared_ptr<ITndPokerTablePlayerContainer>& out) {
  if (index < 0 || static_cast<size_t>(index) >= m_seatCopies.size()) return false;
  out = m_seatCopies[static_cast<size_t>(index)];
  return true;
}

std::shared_ptr<ITndPokerTableCardsContainer> CLumora20CashGameTableLibBase::GetCardsCopy() { return m_cardsCopy; }

std::shared_ptr<ITndPokerTableHandStrengthCtrl> CLumora20CashGameTableLibBase::GetHandStrengthControl() {
  return HandStrength();
}

std::shared_ptr<ITndPokerTableHandStrengthCtrl> CLumora20CashGameTableLibBase::GetHandStrengthCopy() {
  return m_handStrengthCopy;
}

std::vector<std::shared_ptr<ITndPokerTableChipStackPot>> CLumora20CashGameTableLibBase::GetPots() { return PotViews(); }

std::vector<std::shared_ptr<ITndPokerTableChipStackPot>> CLumora20CashGameTableLibBase::GetPotCopies() {
  return m_potCopies;
}

libvint::IDisplayObject* CLumora20CashGameTableLibBase::GetTotalPotLabel() {
  libvint::IStage* game = GetGameStage();
  return game == nullptr ? nullptr : game->FindObjectByName("tableTotalPotTextLabel");
}

libvint::IDisplayObject* CLumora20CashGameTableLibBase::GetTotalPotLabelCopy() { return m_totalPotLabelCopy.get(); }

std::shared_ptr<ITndPokerTableCardsContainer> CLumora20CashGameTableLibBase::GetCardsContainer() {
  return CardsContainer();
}

libvint::IDisplayObject* CLumora20CashGameTableLibBase::GetChatButtonCopy() { return m_chatButtonCopy.get(); }

bool CLumora20CashGameTableLibBase::IsFlopDealt() {
  if (m_cardsCopy && m_cardsCopy->IsShown()) return m_cardsCopy->IsFlopDealt();
  return CCashGameTableLibBase::IsFlopDealt();
}

bool CLumora20CashGameTableLibBase::IsTurnDealt() {
  if (m_cardsCopy && m_cardsCopy->IsShown()) return m_cardsCopy->IsTurnDealt();
  return CCashGameTableLibBase::IsTurnDealt();
}

bool CLumora20CashGameTableLibBase::IsRiverDealt() {
  if (m_cardsCopy && m_cardsCopy->IsShown()) return m_cardsCopy->IsRiverDealt();
  return CCashGameTableLibBase::IsRiverDealt();
}

}  // namespace tndpokerlib
