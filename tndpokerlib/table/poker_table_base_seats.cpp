#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_background_ctrl.h"
#include "tndpokerlib/table/actions/poker_table_centred_notification_panel.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/popups/poker_table_player_hand_history_popup.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/poker_table_chip_stack_pot.h"
#include "tndpokerlib/table/poker_table_hand_strength_ctrl.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/poker_table_player_action_ui.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/table/seats/poker_table_equity_graph.h"
#include "tndpokerlib/services/table_window_messages.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"

namespace tndpokerlib {

namespace {

const CTndVariant* Find(const CTndVariant& record, const char* key) {
  if (record.GetType() != CTndVariant::TYPE_MAP) return nullptr;
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) ? value : nullptr;
}

CTndVariant EmptyArray() {
  CTndVariant empty;
  empty.SetType(CTndVariant::TYPE_VECTOR);
  return empty;
}

// A decimal key that starts with a number within int32; false otherwise.
bool SeatCountOfKey(const std::string& key, int32_t& count) {
  if (key.empty() || (key[0] < '0' || key[0] > '9')) return false;
  errno = 0;
  const long long value = std::strtoll(key.c_str(), nullptr, 10);
  if (errno == ERANGE || value > INT32_MAX) return false;
  count = static_cast<int32_t>(value);
  return true;
}

// A definition integer: any number kind, a bool or a decimal text.
bool ReadInteger(const CTndVariant& record, const char* key, int64_t& out) {
  const CTndVariant* value = Find(record, key);
  if (value == nullptr) return false;
  out = value->ToInt64();
  return true;
}

}  // namespace

void CTndPokerTableBase::BuildGameStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  const CTndVariant definition = DefinitionVariant();
  if (auto* group = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("gameGroup"))) {
    group->SetVisible(true);
  }
  if (m_factories.background) {
    std::shared_ptr<ITndPokerTableBackgroundCtrl> background = m_factories.background(*this);
    const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableBackground");
    if (background && root && background->Create(root, definition)) {
      m_background = background;
      AttachComponent(background, kComponentGame);
      if (m_parameters && m_parameters->mttTournamentId != 0 && m_gameState && !m_backgroundListener) {
        m_backgroundListener =
            libvint::CEventListener::Create(CTndPokerDataTableState::kBackgroundChangedEvent,
                                            [this](libvint::IEvent*) { ApplyThemedTournamentBackground(); });
        m_gameState->AddEventListener(m_backgroundListener);
      }
      const int32_t id = GetThemedBackground(CTndVariant());
      if (id > 0) m_background->SetBackgroundId(id);
    }
  }
  m_totalPotLabel = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("tableTotalPotTextLabel"));
  m_totalPotText = nullptr;
  for (int32_t i = 0; m_totalPotLabel != nullptr && i < m_totalPotLabel->GetNumChildren(); ++i) {
    auto* child = dynamic_cast<libvint::CDisplayObject*>(m_totalPotLabel->GetChildAt(i).get());
    if (child != nullptr && child->QueryKind(libvint::kQueryKindTextField) != nullptr) {
      m_totalPotText = static_cast<libvint::ITextField*>(child->QueryKind(libvint::kQueryKindTextField));
      break;
    }
  }
  auto positions = std::make_shared<std::vector<libvint::SPoint>>();
  for (int32_t i = 0; m_factories.chipStackPot; ++i) {
    std::shared_ptr<ITndPokerTableChipStackPot> pot = m_factories.chipStackPot(*this, i == 0);
    const std::shared_ptr<libvint::IDisplayObject> root =
        stage->FindObjectByNameShared(TTndString<char>::Format("tablePot%d", i));
    if (!pot || !root || !pot->Create(root, definition)) break;
    auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
    positions->push_back(object == nullptr ? libvint::SPoint{} : object->GetPosition());
    AttachComponent(pot, kComponentGame);
    AddModuleComponent(pot);
    pot->Show(true);
    m_potViews.push_back(pot);
  }
  m_potPositions = positions;
  m_dealerButton = stage->FindObjectByNameShared("tableDealerButton");
  for (int32_t seat = 0;; ++seat) {
    std::shared_ptr<ITndPokerTablePlayerContainer> view = CreatePlayerContainer(seat, stage);
    if (!view) break;
    AddModuleComponent(view);
    // Clicks on its own objects, the HUD's statistics and the settings it
    // follows reach a seat through the module's window messages.
    if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view)) AddMessageCallback(callback);
    CTndPokerTableDataPlayerState* state =
        m_gameState ? m_gameState->GetPlayerState(static_cast<uint32_t>(seat)) : nullptr;
    view->SetSeatIndex(state != nullptr ? state->GetLocalIndex() : seat);
    if (auto seatView = std::dynamic_pointer_cast<ITndPokerTableSeatView>(view)) {
      seatView->SetDealerButton(m_dealerButton);
      seatView->SetPotPositions(m_potPositions);
      seatView->SetLeaderIndicatorTexture("");
    }
    m_seatViews.push_back(view);
  }
  if (m_factories.cardsContainer) {
    std::shared_ptr<ITndPokerTableCardsContainer> cards = m_factories.cardsContainer(*this);
    const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableCardsScene");
    if (cards && root && cards->Create(root, definition)) {
      m_cardsContainer = cards;
      AttachComponent(cards, kComponentGame);
      AddModuleComponent(cards);
    }
  }
  if (m_factories.handStrength) {
    std::shared_ptr<ITndPokerTableHandStrengthCtrl> strength = m_factories.handStrength(*this);
    const std::shared_ptr<libvint::IDisplayObject> root =
        stage->FindObjectByNameShared("heroPlayerHandStrengthContainer");
    if (strength && root && strength->Create(root, definition)) {
      m_handStrength = strength;
      AttachComponent(strength, kComponentGame);
      AddModuleComponent(strength);
      if (const CTndVariant* config = Find(m_additionalCommonConfig, "handStrengthControlConfig")) {
        m_handStrength->ApplyConfig(*config);
      }
    }
  }
  m_chatButton =
      std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared("pokerTableChatOpenButton"));
  m_rabbitHuntTouch = std::dynamic_pointer_cast<libvint::CDisplayObject>(
      stage->FindObjectByNameShared("touchActivateRabbitHuntManual"));
  // Definitions carry no touch flag; the area only means something touched.
  if (m_rabbitHuntTouch) {
    m_rabbitHuntTouch->SetTouchable(true);
    m_rabbitHuntTouch->SetVisible(false);
  }
  m_rabbitHuntTimer =
      std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared("rabbitHuntJustATimer"));
  // Definitions cannot hide an object: the button shows only when its view
  // shows it, and stays away on a table without that view.
  if (auto* container = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("manualTimebankContainer"))) {
    container->SetVisible(false);
  }
  m_manualTimeBankButton =
      MakeView(&STndTableControlFactories::manualTimeBankButton, stage, "manualTimebankContainer", kComponentGame);
}

void CTndPokerTableBase::BuildUIStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  // Definitions carry no touch flag: the window's exit and menu buttons take clicks.
  for (const char* name : {"tndPokerTableExitButton", "tableMainMenuButton"}) {
    if (auto* button = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name)))
      button->SetTouchable(true);
  }
  // Nor a hidden flag: the sit-in button shows only once the hero sits out.
  if (auto* sitIn = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("sit_in_button"))) {
    sitIn->SetVisible(false);
  }
  // The chat popup is made when the player first opens it; until then its
  // root would stand over the action buttons of a larger window.
  if (auto* chat = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("tableChatPopup"))) {
    chat->SetVisible(false);
  }
  if (m_factories.playerActionUI) {
    std::shared_ptr<ITndPokerTablePlayerActionUI> actions = m_factories.playerActionUI(*this);
    const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableActionUI");
    if (actions && root && actions->Create(root, DefinitionVariant())) {
      m_playerActionUI = actions;
      AddModuleComponent(actions);
      AttachComponent(actions, kComponentUILayout);
      if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(actions)) {
        AddMessageCallback(callback);
      }
      if (m_manualTimeBankButton) m_playerActionUI->SetManualTimeBankButton(m_manualTimeBankButton);
    }
  }
  CreateInfoCtrl(stage);
  CreateJurisdictionBar(stage);
  m_highlightBorder =
      MakeView(&STndTableControlFactories::highlightBorder, stage, "tableActionHighlightBorder", kComponentUILayout);
  m_sideBar = MakeView(&STndTableControlFactories::sideBar, stage, "tableButtonsSideBarContainer", kComponentUILayout);
  CreatePlayersWaitingScreen(stage, kComponentUILayout);
  CreateHandHistoryPopup(stage);
  CreateCentredNotificationPanel(stage);
}

void CTndPokerTableBase::CreateInfoCtrl(libvint::IStage* stage) {
  if (!m_factories.infoCtrl) return;
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("textCurrentHandId");
  std::shared_ptr<ITndPokerTableInfoCtrl> info = m_factories.infoCtrl(*this);
  if (!root || !info || !info->Create(root, DefinitionVariant())) return;
  m_infoCtrl = info;
  AddModuleComponent(info);
  AttachComponent(info, kComponentUILayout);
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(info)) AddMessageCallback(callback);
}

void CTndPokerTableBase::CreateJurisdictionBar(libvint::IStage* stage) {
  if (m_jurisdictionBar || !m_factories.jurisdictionBar) return;
  std::shared_ptr<ITndAppCommonUIView> bar = m_factories.jurisdictionBar(*this);
  const std::shared_ptr<libvint::IDisplayObject> root = stage->GetStageObject().GetSharedPtr();
  if (!bar || !root || !bar->Create(root, DefinitionVariant())) return;
  m_jurisdictionBar = bar;
  AddModuleComponent(bar);
  AttachComponent(bar, kComponentUILayout);
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(bar)) AddMessageCallback(callback);
}

void CTndPokerTableBase::CreateCentredNotificationPanel(libvint::IStage* stage) {
  if (!m_factories.centredNotificationPanel) return;
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableCentredNotificationPanel");
  std::shared_ptr<CTndPokerTableCentredNotificationPanel> panel = m_factories.centredNotificationPanel();
  if (!root || !panel || !panel->Create(root, DefinitionVariant())) return;
  m_centredNotification = panel;
  AddModuleComponent(panel);
  AttachComponent(panel, kComponentUILayout);
  AddMessageCallback(panel);
}

void CTndPokerTableBase::CreateHandHistoryPopup(libvint::IStage* stage) {
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("playerHandHistoryPopup");
  if (!root) return;
  auto popup = std::make_shared<CTndPokerTablePlayerHandHistoryPopup>(*this);
  if (!popup->Create(root, DefinitionVariant())) return;
  m_handHistoryPopup = popup;
  AddModuleComponent(popup);
  AttachComponent(popup, kComponentUILayout);
  AddMessageCallback(popup);
}

void CTndPokerTableBase::ShowSeatHistory(int32_t seat) {
  if (m_handHistoryPopup) m_handHistoryPopup->ShowForSeat(seat, GetDeviceOrientation());
}

std::shared_ptr<ITndPokerTablePlayerContainer> CTndPokerTableBase::CreatePlayerContainer(int32_t seat,
                                                                                         libvint::IStage* stage) {
  if (!m_factories.playerContainer || stage == nullptr) return nullptr;
  const CTndVariant definition = DefinitionVariant();
  const CTndVariant* common = Find(definition, "playerCommonConfig");
  if (common == nullptr) return nullptr;
  std::shared_ptr<ITndPokerTablePlayerContainer> view = m_factories.playerContainer(*this);
  if (!view) return nullptr;
  if (auto seatView = std::dynamic_pointer_cast<ITndPokerTableSeatView>(view)) seatView->Build(*common);
  const std::shared_ptr<libvint::IDisplayObject> root =
      stage->FindObjectByNameShared(TTndString<char>::Format("tablePlayerPos%d", seat));
  if (!root || !view->Create(root, definition)) return nullptr;
  return view;
}

void CTndPokerTableBase::ConfigurePlayerContainers(int32_t seatCount) {
  if (seatCount == 0) return;
  m_requestedSeatCount = seatCount;
  const CTndVariant definition = DefinitionVariant();
  const CTndVariant* seatConfig = Find(definition, "playerSeatConfig");
  if (seatConfig == nullptr || seatConfig->GetType() != CTndVariant::TYPE_MAP) return;
  const CTndVariant* chosen = nullptr;
  // The keys in the record's (byte) order: "10" comes before "2".
  for (const auto& [key, value] : seatConfig->GetMap()) {
    int32_t count = 0;
    if (!SeatCountOfKey(key, count) || count < seatCount) continue;
    chosen = value.get();
    break;
  }
  if (chosen == nullptr || chosen->GetType() != CTndVariant::TYPE_VECTOR || chosen->Count() == 0) return;
  const int32_t seats = static_cast<int32_t>(chosen->Count());
  int32_t holeCards = m_gameState ? m_gameState->GetHoleCardCount() : 0;
  if (holeCards == 0) {
    const bool omaha = m_parameters && m_parameters->gameType == "Omaha";
    holeCards = omaha ? 4 : 2;
    if (m_gameState) m_gameState->SetGameVariant(omaha ? 1 : 0);
  }
  const CTndVariant* commonValue = Find(definition, "playerCommonConfig");
  const CTndVariant common =
      commonValue != nullptr && commonValue->GetType() == CTndVariant::TYPE_VECTOR ? *commonValue : EmptyArray();
  for (size_t i = 0; i < m_seatViews.size(); ++i) {
    if (!m_seatViews[i]) continue;
    if (static_cast<int32_t>(i) >= seats) {
      m_seatViews[i]->Show(false);
      continue;
    }
    const auto& element = chosen->GetVector()[i];
    if (auto seatView = SeatView(i)) {
      seatView->Configure(element ? *element : CTndVariant(), common, holeCards, seats);
    }
  }
  if (m_handStrength) m_handStrength->SetLayout(holeCards, seats);
  if (m_cardsContainer) m_cardsContainer->SetPlayerCount(seats);
  if (seats != m_announcedSeatCount) {
    m_announcedSeatCount = seats;
    m_seatViewCount = static_cast<uint32_t>(seats);
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_SEAT_COUNT_CHANGED, CTndVariant(seats));
  }
  PositionChatButton(nullptr);
}

void CTndPokerTableBase::RefreshPotPositions() {
  if (!m_potPositions) return;
  for (size_t i = 0; i < m_potViews.size() && i < m_potPositions->size(); ++i) {
    const std::shared_ptr<libvint::IDisplayObject> root = m_potViews[i] ? m_potViews[i]->GetRootObject() : nullptr;
    if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) (*m_potPositions)[i] = object->GetPosition();
  }
}

void CTndPokerTableBase::UpdatePlayerContainers() {
  if (!m_gameState) return;
  RefreshPotPositions();
  for (const auto& view : m_seatViews) {
    if (!view || view->GetSeatIndex() < 0) continue;
    if (CTndPokerTableDataPlayerState* state =
            m_gameState->GetPlayerState(static_cast<uint32_t>(view->GetSeatIndex()))) {
      view->Update(*state);
    }
  }
}

void CTndPokerTableBase::RefreshPlayerAmounts() {
  for (size_t i = 0; i < m_seatViews.size(); ++i) {
    if (auto seat = SeatView(i)) seat->RefreshAmounts();
  }
}

int64_t* CTndPokerTableBase::UpdatePots(int64_t* total) {
  int64_t moving = 0;
  const std::shared_ptr<CTndPokerTableTagData> tag = m_gameState ? m_gameState->GetTagData() : nullptr;
  if (tag) {
    for (const auto& pot : tag->GetChipMoves()) {
      if (!pot || pot->GetType() != CTndVariant::TYPE_VECTOR) continue;
      for (const auto& amount : pot->GetVector()) moving += amount ? amount->ToInt64() : 0;
    }
  }
  int64_t sum = 0;
  for (size_t i = 0; i < m_potViews.size(); ++i) {
    if (!m_potViews[i]) continue;
    const int64_t value = m_gameState && i < m_gameState->GetPots().size() ? m_gameState->GetPotAmount(i) : 0;
    if (moving < 1 || value < 1 || !m_settings.GetChipMovementAnimations() || HasStateJump()) {
      m_potViews[i]->SetAmount(value);
    } else {
      m_potViews[i]->SetTargetAmount(value);
    }
    sum += value;
  }
  const int64_t bets = m_gameState ? m_gameState->GetTotalBets() : 0;
  if (m_totalPotLabel != nullptr) {
    if (sum + bets < 1 || !ShowsTotalPot()) {
      m_totalPotLabel->SetVisible(false);
    } else {
      libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
      TTndString<char> pattern = texts == nullptr ? TTndString<char>() : texts->GetText("table.stage.totalpot", false);
      if (pattern.empty()) pattern = "{0}";
      const TTndString<char> amount = FormatAmount(sum + bets, 0, kAmountInBigBlinds);
      if (m_totalPotText != nullptr)
        m_totalPotText->SetText(TTndString<char>::FormatIndexedArgs(pattern.c_str(), amount.c_str()));
      m_totalPotLabel->SetVisible(true);
    }
  }
  if (total != nullptr) *total = sum;
  return total;
}

void CTndPokerTableBase::RefreshPots() {
  libvint::IStage* stage = GetGameStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  for (const auto& pot : m_potViews) {
    if (pot) pot->AddAmount(0);
  }
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

void CTndPokerTableBase::AddPotChips(int32_t potIndex, uint64_t addedValue) {
  if (potIndex < 0 || static_cast<size_t>(potIndex) >= m_potViews.size() || !m_potViews[potIndex]) return;
  const int64_t added = addedValue > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(addedValue);
  libvint::IStage* stage = GetGameStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  m_potViews[static_cast<size_t>(potIndex)]->AddAmount(added);
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

void CTndPokerTableBase::DistributeWinnings() {
  FreeDelayedCall(m_distributeCall);
  libvint::IStage* stage = GetGameStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  for (const auto& pot : m_potViews) {
    if (pot) pot->SetAmount(0);
  }
  RefreshPotPositions();
  for (size_t i = 0; i < m_seatViews.size(); ++i) {
    if (auto seat = SeatView(i)) seat->DistributeWinnings();
  }
  if (stage != nullptr) stage->GetStageObject().Unlock();
  HideEquityGraph();
}

std::shared_ptr<ITndPokerTableSeatView> CTndPokerTableBase::SeatViewOfServerSeat(int32_t serverSeat) const {
  // A view without a player answers server seat 0 too: the view of a taken
  // seat wins, then the first in list order.
  std::shared_ptr<ITndPokerTableSeatView> first;
  for (size_t i = 0; i < m_seatViews.size(); ++i) {
    auto candidate = SeatView(i);
    if (!candidate || candidate->GetServerSeat() != serverSeat) continue;
    CTndPokerTableDataPlayerState* state =
        m_gameState ? m_gameState->GetPlayerState(static_cast<uint32_t>(candidate->GetSeatIndex())) : nullptr;
    if (state != nullptr && state->GetStatus() != 0) return candidate;
    if (!first) first = candidate;
  }
  return first;
}

int32_t CTndPokerTableBase::UpdateBounties(const CTndVariant& bounties) {
  if (bounties.GetType() != CTndVariant::TYPE_VECTOR || bounties.Count() == 0) return -1;
  struct SAccepted {
    std::shared_ptr<ITndPokerTableSeatView> view;
    TTndString<char> text;
    bool notReal;
  };
  std::vector<SAccepted> accepted;
  const TndVariantVector& entries = bounties.GetVector();
  for (size_t seat = 0; seat < entries.size(); ++seat) {
    const auto& entry = entries[seat];
    if (!entry || entry->GetType() != CTndVariant::TYPE_VECTOR || entry->Count() != 3) return -1;
    const auto& values = entry->GetVector();
    const TTndString<char> text =
        values[0] && values[0]->GetType() == CTndVariant::TYPE_STRING ? values[0]->GetStringRef() : "";
    const bool notReal =
        !(values[2] && values[2]->GetType() == CTndVariant::TYPE_STRING && values[2]->GetStringRef() == "real");
    // The array index is a server seat: matched against each view's, never
    // used to index the views.
    std::shared_ptr<ITndPokerTableSeatView> view = SeatViewOfServerSeat(static_cast<int32_t>(seat));
    CTndPokerTableDataPlayerState* state =
        view && m_gameState ? m_gameState->GetPlayerState(static_cast<uint32_t>(view->GetSeatIndex())) : nullptr;
    const bool taken = state != nullptr && state->GetStatus() != 0;
    if (!view || !taken) {
      if (!text.empty()) return 1;
      if (view) accepted.push_back({view, text, notReal});
      continue;
    }
    if (!text.empty()) accepted.push_back({view, text, notReal});
  }
  for (const SAccepted& item : accepted) {
    item.view->SetBounty(item.text, item.notReal);
    if (CTndPokerTableDataPlayerState* state =
            m_gameState->GetPlayerState(static_cast<uint32_t>(item.view->GetSeatIndex()))) {
      item.view->Update(*state);
    }
  }
  return 0;
}

int32_t CTndPokerTableBase::UpdateJPPKOBounties(const CTndVariant& bounties) {
  if (bounties.GetType() != CTndVariant::TYPE_VECTOR || bounties.Count() == 0) return -1;
  std::vector<std::pair<std::shared_ptr<ITndPokerTableSeatView>, CTndVariant>> accepted;
  const TndVariantVector& entries = bounties.GetVector();
  for (size_t seat = 0; seat < entries.size(); ++seat) {
    const CTndVariant element = entries[seat] ? *entries[seat] : CTndVariant();
    const int32_t type = element.GetType();
    const bool filled = (type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP) && element.Count() > 0;
    // The array index is a server seat, matched as for the plain bounties.
    std::shared_ptr<ITndPokerTableSeatView> view = SeatViewOfServerSeat(static_cast<int32_t>(seat));
    CTndPokerTableDataPlayerState* state =
        view && m_gameState ? m_gameState->GetPlayerState(static_cast<uint32_t>(view->GetSeatIndex())) : nullptr;
    const bool taken = state != nullptr && state->GetStatus() != 0;
    if (!view || !taken) {
      if (filled) return 1;
      if (view) accepted.emplace_back(view, element);
      continue;
    }
    if (filled) accepted.emplace_back(view, element);
  }
  for (const auto& [view, element] : accepted) {
    if (auto* seat = dynamic_cast<CMttTablePlayerContainer*>(view.get())) seat->SetProgressiveBounty(element);
    if (CTndPokerTableDataPlayerState* state =
            m_gameState ? m_gameState->GetPlayerState(static_cast<uint32_t>(view->GetSeatIndex())) : nullptr) {
      view->Update(*state);
    }
  }
  return 0;
}

void CTndPokerTableBase::ReadTableSettings(const CTndVariant& config) {
  if (const CTndVariant* faceDown = Find(config, "enableHeroHandCardsFaceDownMode"); faceDown && faceDown->ToBool()) {
    m_heroFaceDown = m_settings.GetHeroDealHandCardsFaceDown();
  }
  if (const CTndVariant* always = Find(config, "avatarAlwaysVisible")) m_avatarAlwaysVisible = always->ToBool();
  ReadInteger(config, "timeDistributeWinningDelay", m_timeDistributeWinningDelay);
  ReadInteger(config, "timeManualRabbitHuntActivationPeriod", m_timeManualRabbitHuntActivationPeriod);
  ReadInteger(config, "timeRabbitHuntMaxVisible", m_timeRabbitHuntMaxVisible);
  // A negative or day-long delay would never move the winnings.
  constexpr int64_t kDayMs = 24LL * 3600 * 1000;
  m_timeDistributeWinningDelay = std::min(std::max<int64_t>(m_timeDistributeWinningDelay, 0), kDayMs);
  if (const CTndVariant* loyalty = Find(config, "useLoyalty2026")) m_useLoyalty2026 = loyalty->ToBool();
  int64_t threshold = 0;
  if (ReadInteger(config, "timeLeftUntilTimelimitExpiresToShowWarningMessage", threshold)) {
    m_timeLimitWarningThreshold = static_cast<uint32_t>(threshold);
  }
}

bool CTndPokerTableBase::IsFlopDealt() { return m_cardsContainer && m_cardsContainer->IsFlopDealt(); }

bool CTndPokerTableBase::IsTurnDealt() { return m_cardsContainer && m_cardsContainer->IsTurnDealt(); }

bool CTndPokerTableBase::IsRiverDealt() { return m_cardsContainer && m_cardsContainer->IsRiverDealt(); }

void CTndPokerTableBase::ShowEquityGraph() {
  if (!m_settings.GetShowAllInEquity() || !m_gameState || !m_gameState->HasShownCards() || IsRailOrReplay()) return;
  const std::shared_ptr<ITndPokerTablePlayerContainer> hero = m_seatViews.empty() ? nullptr : m_seatViews[0];
  CTndPokerTableDataPlayerState* state =
      hero ? m_gameState->GetPlayerState(static_cast<uint32_t>(hero->GetSeatIndex())) : nullptr;
  if (state == nullptr || state->GetEquity().count(0) == 0) return;
  if (!m_equityGraph) {
    auto graph = std::make_shared<CTndPokerTableEquityGraph>(this);
    libvint::IStage* stage = GetUILayoutStage();
    const std::shared_ptr<libvint::IDisplayObject> root =
        stage == nullptr ? nullptr : stage->FindObjectByNameShared("tableAllInEquityGraph");
    if (!root || !graph->Create(root, DefinitionVariant())) return;
    AttachComponent(graph, kComponentUILayout);
    AddModuleComponent(graph);
    AddMessageCallback(graph);
    m_equityGraph = graph;
  }
  m_equityGraph->SetEquities(&state->GetEquity());
  m_equityGraph->Show(true);
  m_equityGraph->RefreshAll();
}

void CTndPokerTableBase::ShowEquityGraphLocked() {
  libvint::IStage* stage = GetUILayoutStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  ShowEquityGraph();
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

void CTndPokerTableBase::ShowThemedBackground() {
  const int32_t id = GetThemedBackground(CTndVariant());
  if (id > 0 && m_background) m_background->SetBackgroundId(id);
}

void CTndPokerTableBase::HideEquityGraph() {
  if (m_equityGraph) m_equityGraph->Show(false);
}

void CTndPokerTableBase::ApplyThemedTournamentBackground() {
  if (!m_parameters || m_parameters->mttTournamentId == 0 || !m_settings.GetThemedMttBackgrounds()) return;
  int32_t id = m_gameState ? m_gameState->GetBackgroundId() : 0;
  if (id == 0) {
    id = GetThemedBackground(CTndVariant());
  } else if (static_cast<uint32_t>(id) != m_parameters->mttBackgroundId) {
    m_parameters->mttBackgroundId = static_cast<uint32_t>(id);
  }
  if (m_background) m_background->SetBackgroundId(id);
}

}  // namespace tndpokerlib
