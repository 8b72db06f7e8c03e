#include "tndpokerlib/table/core/table_seats.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/shell/poker_lib_app.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_background_ctrl.h"
#include "tndpokerlib/table/actions/poker_table_centred_notification_panel.h"
#include "tndpokerlib/table/popups/poker_table_player_hand_history_popup.h"
#include "tndpokerlib/table/promowidgets/ipoker_table_cip_widget_ctrl.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/poker_table_chip_stack_pot.h"
#include "tndpokerlib/table/poker_table_hand_strength_ctrl.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/poker_table_player_action_ui.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/table/seats/poker_table_equity_graph.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"
#include "tndpokerlib/table/core/table_popups.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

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
  const CTndVariant* value = MemberPointer(record, key);
  if (value == nullptr) return false;
  out = value->ToInt64();
  return true;
}

}  // namespace

CTndTableSeats::CTndTableSeats(CTndPokerTableBase& table) : m_table(table) {}

void CTndTableSeats::BuildGameStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  const CTndVariant definition = m_table.DefinitionVariant();
  if (auto* group = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("gameGroup"))) {
    group->SetVisible(true);
  }
  if (m_table.m_factories.background) {
    std::shared_ptr<ITndPokerTableBackgroundCtrl> background = m_table.m_factories.background(m_table);
    const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableBackground");
    if (background && root && background->Create(root, definition)) {
      m_table.m_background = background;
      m_table.AttachComponent(background, CTndPokerTableBase::kComponentGame);
      if (m_table.m_parameters && m_table.m_parameters->mttTournamentId != 0 && m_table.m_gameState &&
          !m_table.m_backgroundListener) {
        m_table.m_backgroundListener =
            libvint::CEventListener::Create(CTndPokerDataTableState::kBackgroundChangedEvent,
                                            [this](libvint::IEvent*) { m_table.ApplyThemedTournamentBackground(); });
        m_table.m_gameState->AddEventListener(m_table.m_backgroundListener);
      }
      const int32_t id = m_table.GetThemedBackground(CTndVariant());
      if (id > 0) m_table.m_background->SetBackgroundId(id);
    }
  }
  m_table.m_totalPotLabel = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("tableTotalPotTextLabel"));
  m_table.m_totalPotText = nullptr;
  for (int32_t i = 0; m_table.m_totalPotLabel != nullptr && i < m_table.m_totalPotLabel->GetNumChildren(); ++i) {
    auto* child = dynamic_cast<libvint::CDisplayObject*>(m_table.m_totalPotLabel->GetChildAt(i).get());
    if (child != nullptr && child->QueryKind(libvint::kQueryKindTextField) != nullptr) {
      m_table.m_totalPotText = static_cast<libvint::ITextField*>(child->QueryKind(libvint::kQueryKindTextField));
      break;
    }
  }
  auto positions = std::make_shared<std::vector<libvint::SPoint>>();
  for (int32_t i = 0; m_table.m_factories.chipStackPot; ++i) {
    std::shared_ptr<ITndPokerTableChipStackPot> pot = m_table.m_factories.chipStackPot(m_table, i == 0);
    const std::shared_ptr<libvint::IDisplayObject> root =
        stage->FindObjectByNameShared(TTndString<char>::Format("tablePot%d", i));
    if (!pot || !root || !pot->Create(root, definition)) break;
    auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
    positions->push_back(object == nullptr ? libvint::SPoint{} : object->GetPosition());
    m_table.AttachComponent(pot, CTndPokerTableBase::kComponentGame);
    m_table.AddModuleComponent(pot);
    pot->Show(true);
    m_table.m_potViews.push_back(pot);
  }
  m_potPositions = positions;
  m_table.m_dealerButton = stage->FindObjectByNameShared("tableDealerButton");
  for (int32_t seat = 0;; ++seat) {
    std::shared_ptr<ITndPokerTablePlayerContainer> view = m_table.CreatePlayerContainer(seat, stage);
    if (!view) break;
    m_table.AddModuleComponent(view);
    // Clicks on its own objects, the HUD's statistics and the settings it
    // follows reach a seat through the module's window messages.
    if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view))
      m_table.AddMessageCallback(callback);
    CTndPokerTableDataPlayerState* state =
        m_table.m_gameState ? m_table.m_gameState->GetPlayerState(static_cast<uint32_t>(seat)) : nullptr;
    view->SetSeatIndex(state != nullptr ? state->GetLocalIndex() : seat);
    if (auto seatView = std::dynamic_pointer_cast<ITndPokerTableSeatView>(view)) {
      seatView->SetDealerButton(m_table.m_dealerButton);
      seatView->SetPotPositions(m_potPositions);
      seatView->SetLeaderIndicatorTexture("");
    }
    m_table.m_seatViews.push_back(view);
  }
  if (m_table.m_factories.cardsContainer) {
    std::shared_ptr<ITndPokerTableCardsContainer> cards = m_table.m_factories.cardsContainer(m_table);
    const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableCardsScene");
    if (cards && root && cards->Create(root, definition)) {
      m_table.m_cardsContainer = cards;
      m_table.AttachComponent(cards, CTndPokerTableBase::kComponentGame);
      m_table.AddModuleComponent(cards);
      // A deck, back or card-animation change reaches the board's cards through the module's window messages.
      if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(cards))
        m_table.AddMessageCallback(callback);
    }
  }
  if (m_table.m_factories.handStrength) {
    std::shared_ptr<ITndPokerTableHandStrengthCtrl> strength = m_table.m_factories.handStrength(m_table);
    const std::shared_ptr<libvint::IDisplayObject> root =
        stage->FindObjectByNameShared("heroPlayerHandStrengthContainer");
    if (strength && root && strength->Create(root, definition)) {
      m_table.m_handStrength = strength;
      m_table.AttachComponent(strength, CTndPokerTableBase::kComponentGame);
      m_table.AddModuleComponent(strength);
      if (const CTndVariant* config = MemberPointer(m_table.m_additionalCommonConfig, "handStrengthControlConfig")) {
        m_table.m_handStrength->ApplyConfig(*config);
      }
    }
  }
  m_table.m_chatButton =
      std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared("pokerTableChatOpenButton"));
  m_table.m_rabbitHuntTouch = std::dynamic_pointer_cast<libvint::CDisplayObject>(
      stage->FindObjectByNameShared("touchActivateRabbitHuntManual"));
  // Definitions carry no touch flag; the area only means something touched.
  if (m_table.m_rabbitHuntTouch) {
    m_table.m_rabbitHuntTouch->SetTouchable(true);
    m_table.m_rabbitHuntTouch->SetVisible(false);
  }
  m_table.m_rabbitHuntTimer =
      std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared("rabbitHuntJustATimer"));
  m_table.m_manualTimeBankButton =
      m_table.m_popupViews->MakeView(&STndTableControlFactories::manualTimeBankButton, stage, "manualTimebankContainer",
                                     CTndPokerTableBase::kComponentGame);
}

void CTndTableSeats::BuildUIStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  // Definitions carry no touch flag: the window's exit and menu buttons take clicks.
  for (const char* name : {"tndPokerTableExitButton", "tableMainMenuButton"}) {
    if (auto* button = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name)))
      button->SetTouchable(true);
  }
  // A replayed hand is no game to promote: the replayer keeps the container hidden.
  if (!m_table.IsReplayer()) {
    m_table.m_promotionWidget =
        m_table.m_popupViews->MakeView(&STndTableControlFactories::promotionWidgetControl, stage,
                                       "promotionWidgetControlContainer", CTndPokerTableBase::kComponentUILayout);
    m_table.UpdatePromotionIcon(nullptr);
    m_table.ShowJpManiaNudge();
  }
  // Nor a hidden flag: the sit-in button shows only once the hero sits out.
  if (auto* sitIn = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("sit_in_button"))) {
    sitIn->SetVisible(false);
  }
  // Its visibility is UpdateLoyaltyIcon's, once the table has loaded.
  m_table.m_loyaltyWidget = m_table.m_popupViews->MakeView(
      &STndTableControlFactories::loyaltyWidget, stage,
      m_useLoyalty2026 ? "loyalty2026TableWidget" : "loyaltyTableWidget", CTndPokerTableBase::kComponentUILayout);
  if (m_table.m_factories.playerActionUI) {
    std::shared_ptr<ITndPokerTablePlayerActionUI> actions = m_table.m_factories.playerActionUI(m_table);
    const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableActionUI");
    if (actions && root && actions->Create(root, m_table.DefinitionVariant())) {
      m_table.m_playerActionUI = actions;
      m_table.AddModuleComponent(actions);
      m_table.AttachComponent(actions, CTndPokerTableBase::kComponentUILayout);
      if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(actions)) {
        m_table.AddMessageCallback(callback);
      }
      if (m_table.m_manualTimeBankButton)
        m_table.m_playerActionUI->SetManualTimeBankButton(m_table.m_manualTimeBankButton);
    }
  }
  m_table.CreateInfoCtrl(stage);
  m_table.CreateJurisdictionBar(stage);
  m_table.m_highlightBorder =
      m_table.m_popupViews->MakeView(&STndTableControlFactories::highlightBorder, stage, "tableActionHighlightBorder",
                                     CTndPokerTableBase::kComponentUILayout);
  m_table.m_sideBar =
      m_table.m_popupViews->MakeView(&STndTableControlFactories::sideBar, stage, "tableButtonsSideBarContainer",
                                     CTndPokerTableBase::kComponentUILayout);
  m_table.CreatePlayersWaitingScreen(stage, CTndPokerTableBase::kComponentUILayout);
  m_table.CreateHandHistoryPopup(stage);
  m_table.CreateCentredNotificationPanel(stage);
  CreateCasinoWidgets(stage);
  // With the chrome it sits beside, under the table's veils and popups.
  m_table.m_auxTabControl =
      m_table.m_popupViews->MakeView(&STndTableControlFactories::auxTabControl, stage, "pokerAppAuxTabControl",
                                     CTndPokerTableBase::kComponentUILayout);
  if (m_table.m_auxTabControl) m_table.m_auxTabControl->Show(true);
}

void CTndTableSeats::CreateCasinoWidgets(libvint::IStage* stage) {
  ITndPokerCIPService* casino = nullptr;
  if (!TndQueryPokerService(kCIPServiceGuid, &casino) || casino == nullptr) return;
  m_table.m_casinoWidgets.clear();
  // Numbered from 0 without gaps: the first missing or failing one ends the row.
  for (int32_t index = 0;; ++index) {
    const TTndString<char> name = TTndString<char>::Format("tableCIPWidgetCtrl%d", index);
    auto widget = std::dynamic_pointer_cast<ITndPokerTableCIPWidgetCtrl>(m_table.m_popupViews->MakeView(
        &STndTableControlFactories::tableCIPWidget, stage, name.c_str(), CTndPokerTableBase::kComponentUILayout));
    if (!widget) break;
    m_table.m_casinoWidgets.push_back(widget);
  }
  m_table.RefreshCasinoWidgets();
}

void CTndTableSeats::RefreshCasinoWidgets() {
  ITndPokerCIPService* casino = nullptr;
  if (m_table.m_casinoWidgets.empty() || !TndQueryPokerService(kCIPServiceGuid, &casino) || casino == nullptr) return;
  const std::vector<SCIPGameInfo> games = casino->GetGames("home");
  const bool shown = m_table.GetSettingsCache().GetTableCasinoIcons();
  const size_t count = std::min(games.size(), m_table.m_casinoWidgets.size());
  for (size_t index = 0; index < count; ++index) {
    const std::shared_ptr<ITndPokerTableCIPWidgetCtrl>& widget = m_table.m_casinoWidgets[index];
    if (!widget) continue;
    widget->SetGame(games[index]);
    widget->Show(shown);
  }
}

void CTndTableSeats::CreateInfoCtrl(libvint::IStage* stage) {
  if (!m_table.m_factories.infoCtrl) return;
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("textCurrentHandId");
  std::shared_ptr<ITndPokerTableInfoCtrl> info = m_table.m_factories.infoCtrl(m_table);
  if (!root || !info || !info->Create(root, m_table.DefinitionVariant())) return;
  m_table.m_infoCtrl = info;
  m_table.AddModuleComponent(info);
  m_table.AttachComponent(info, CTndPokerTableBase::kComponentUILayout);
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(info))
    m_table.AddMessageCallback(callback);
}

void CTndTableSeats::CreateJurisdictionBar(libvint::IStage* stage) {
  if (m_table.m_jurisdictionBar || !m_table.m_factories.jurisdictionBar) return;
  // The reduced tables of operating mode 1 carry no jurisdiction bar.
  const CTndPokerLibApp* app = CTndPokerLibApp::GetPokerLibApp();
  if (app != nullptr && app->GetAppMode() == 1) return;
  std::shared_ptr<ITndAppCommonUIView> bar = m_table.m_factories.jurisdictionBar(m_table);
  const std::shared_ptr<libvint::IDisplayObject> root = stage->GetStageObject().GetSharedPtr();
  if (!bar || !root || !bar->Create(root, m_table.DefinitionVariant())) return;
  m_table.m_jurisdictionBar = bar;
  m_table.AddModuleComponent(bar);
  m_table.AttachComponent(bar, CTndPokerTableBase::kComponentUILayout);
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(bar))
    m_table.AddMessageCallback(callback);
}

void CTndTableSeats::CreateCentredNotificationPanel(libvint::IStage* stage) {
  if (!m_table.m_factories.centredNotificationPanel) return;
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableCentredNotificationPanel");
  std::shared_ptr<CTndPokerTableCentredNotificationPanel> panel = m_table.m_factories.centredNotificationPanel();
  if (!root || !panel || !panel->Create(root, m_table.DefinitionVariant())) return;
  m_table.m_centredNotification = panel;
  m_table.AddModuleComponent(panel);
  m_table.AttachComponent(panel, CTndPokerTableBase::kComponentUILayout);
  m_table.AddMessageCallback(panel);
}

void CTndTableSeats::CreateHandHistoryPopup(libvint::IStage* stage) {
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("playerHandHistoryPopup");
  if (!root) return;
  auto popup = std::make_shared<CTndPokerTablePlayerHandHistoryPopup>(m_table);
  if (!popup->Create(root, m_table.DefinitionVariant())) return;
  m_table.m_handHistoryPopup = popup;
  m_table.AddModuleComponent(popup);
  m_table.AttachComponent(popup, CTndPokerTableBase::kComponentUILayout);
  m_table.AddMessageCallback(popup);
}

void CTndTableSeats::ShowSeatHistory(int32_t seat) {
  if (m_table.m_handHistoryPopup) m_table.m_handHistoryPopup->ShowForSeat(seat, m_table.GetDeviceOrientation());
}

std::shared_ptr<ITndPokerTablePlayerContainer> CTndTableSeats::CreatePlayerContainer(int32_t seat,
                                                                                     libvint::IStage* stage) {
  return BuildSeatView(m_table.m_factories.playerContainer, seat, stage, false);
}

std::shared_ptr<ITndPokerTablePlayerContainer> CTndTableSeats::CreateTournamentPlayerContainer(int32_t seat,
                                                                                               libvint::IStage* stage) {
  return BuildSeatView(m_table.m_factories.mttPlayerContainer, seat, stage, true);
}

std::shared_ptr<ITndPokerTablePlayerContainer> CTndTableSeats::BuildSeatView(
    const std::function<std::shared_ptr<ITndPokerTablePlayerContainer>(ITndPokerTable&)>& factory, int32_t seat,
    libvint::IStage* stage, bool lockStage) {
  if (!factory || stage == nullptr) return nullptr;
  const CTndVariant definition = m_table.DefinitionVariant();
  const CTndVariant* common = MemberPointer(definition, "playerCommonConfig");
  if (common == nullptr) return nullptr;
  std::shared_ptr<ITndPokerTablePlayerContainer> view = factory(m_table);
  if (!view) return nullptr;
  if (auto seatView = std::dynamic_pointer_cast<ITndPokerTableSeatView>(view)) seatView->Build(*common);
  const CTndStageLock lock(lockStage ? stage : nullptr);
  const std::shared_ptr<libvint::IDisplayObject> root =
      stage->FindObjectByNameShared(TTndString<char>::Format("tablePlayerPos%d", seat));
  if (!root || !view->Create(root, definition)) return nullptr;
  return view;
}

void CTndTableSeats::ApplyPlayerSeatConfig(int32_t tableSize) {
  int32_t seatCount = m_table.m_gameState ? static_cast<int32_t>(m_table.m_gameState->GetSeatCount()) : 0;
  if (seatCount <= 0) seatCount = m_table.m_requestedSeatCount;
  if (seatCount <= 0) seatCount = tableSize;
  if (seatCount <= 0) return;
  CTndStageLock lock(m_table.GetGameStage());
  m_table.ConfigurePlayerContainers(seatCount);
}

void CTndTableSeats::ConfigurePlayerContainers(int32_t seatCount) {
  if (seatCount == 0) return;
  m_table.m_requestedSeatCount = seatCount;
  const CTndVariant definition = m_table.DefinitionVariant();
  const CTndVariant* seatConfig = MemberPointer(definition, "playerSeatConfig");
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
  int32_t holeCards = m_table.m_gameState ? m_table.m_gameState->GetHoleCardCount() : 0;
  if (holeCards == 0) {
    const bool omaha = m_table.m_parameters && m_table.m_parameters->gameType == "Omaha";
    holeCards = omaha ? 4 : 2;
    if (m_table.m_gameState) m_table.m_gameState->SetGameVariant(omaha ? 1 : 0);
  }
  const CTndVariant* commonValue = MemberPointer(definition, "playerCommonConfig");
  const CTndVariant common =
      commonValue != nullptr && commonValue->GetType() == CTndVariant::TYPE_VECTOR ? *commonValue : EmptyArray();
  for (size_t i = 0; i < m_table.m_seatViews.size(); ++i) {
    if (!m_table.m_seatViews[i]) continue;
    if (static_cast<int32_t>(i) >= seats) {
      m_table.m_seatViews[i]->Show(false);
      continue;
    }
    const auto& element = chosen->GetVector()[i];
    if (auto seatView = m_table.SeatView(i)) {
      seatView->Configure(element ? *element : CTndVariant(), common, holeCards, seats);
    }
  }
  if (m_table.m_handStrength) m_table.m_handStrength->SetLayout(holeCards, seats);
  if (m_table.m_cardsContainer) m_table.m_cardsContainer->SetPlayerCount(seats);
  if (seats != m_announcedSeatCount) {
    m_announcedSeatCount = seats;
    m_table.m_seatViewCount = static_cast<uint32_t>(seats);
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_SEAT_COUNT_CHANGED, CTndVariant(seats));
  }
  m_table.PositionChatButton(nullptr);
}

void CTndTableSeats::RefreshPotPositions() {
  if (!m_potPositions) return;
  for (size_t i = 0; i < m_table.m_potViews.size() && i < m_potPositions->size(); ++i) {
    const std::shared_ptr<libvint::IDisplayObject> root =
        m_table.m_potViews[i] ? m_table.m_potViews[i]->GetRootObject() : nullptr;
    if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) (*m_potPositions)[i] = object->GetPosition();
  }
}

void CTndTableSeats::UpdatePlayerContainers() {
  if (!m_table.m_gameState) return;
  RefreshPotPositions();
  for (const auto& view : m_table.m_seatViews) {
    if (!view || view->GetSeatIndex() < 0) continue;
    if (CTndPokerTableDataPlayerState* state =
            m_table.m_gameState->GetPlayerState(static_cast<uint32_t>(view->GetSeatIndex()))) {
      view->Update(*state);
    }
  }
}

void CTndTableSeats::RefreshPlayerAmounts() {
  for (size_t i = 0; i < m_table.m_seatViews.size(); ++i) {
    if (auto seat = m_table.SeatView(i)) seat->RefreshAmounts();
  }
}

int64_t* CTndTableSeats::UpdatePots(int64_t* total) {
  int64_t moving = 0;
  const std::shared_ptr<CTndPokerTableTagData> tag = m_table.m_gameState ? m_table.m_gameState->GetTagData() : nullptr;
  if (tag) {
    for (const auto& pot : tag->GetChipMoves()) {
      if (!pot || pot->GetType() != CTndVariant::TYPE_VECTOR) continue;
      for (const auto& amount : pot->GetVector()) moving += amount ? amount->ToInt64() : 0;
    }
  }
  int64_t sum = 0;
  for (size_t i = 0; i < m_table.m_potViews.size(); ++i) {
    if (!m_table.m_potViews[i]) continue;
    const int64_t value =
        m_table.m_gameState && i < m_table.m_gameState->GetPots().size() ? m_table.m_gameState->GetPotAmount(i) : 0;
    if (moving < 1 || value < 1 || !m_table.m_settings.GetChipMovementAnimations() || m_table.HasStateJump()) {
      m_table.m_potViews[i]->SetAmount(value);
    } else {
      m_table.m_potViews[i]->SetTargetAmount(value);
    }
    sum += value;
  }
  const int64_t bets = m_table.m_gameState ? m_table.m_gameState->GetTotalBets() : 0;
  if (m_table.m_totalPotLabel != nullptr) {
    if (sum + bets < 1 || !m_table.ShowsTotalPot()) {
      m_table.m_totalPotLabel->SetVisible(false);
    } else {
      libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
      TTndString<char> pattern = texts == nullptr ? TTndString<char>() : texts->GetText("table.stage.totalpot", false);
      if (pattern.empty()) pattern = "{0}";
      const TTndString<char> amount = m_table.FormatAmount(sum + bets, 0, ITndPokerTable::kAmountInBigBlinds);
      if (m_table.m_totalPotText != nullptr)
        m_table.m_totalPotText->SetText(TTndString<char>::FormatIndexedArgs(pattern.c_str(), amount.c_str()));
      m_table.m_totalPotLabel->SetVisible(true);
    }
  }
  if (total != nullptr) *total = sum;
  return total;
}

void CTndTableSeats::RefreshPots() {
  libvint::IStage* stage = m_table.GetGameStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  for (const auto& pot : m_table.m_potViews) {
    if (pot) pot->AddAmount(0);
  }
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

void CTndTableSeats::AddPotChips(int32_t potIndex, uint64_t addedValue) {
  if (potIndex < 0 || static_cast<size_t>(potIndex) >= m_table.m_potViews.size() || !m_table.m_potViews[potIndex])
    return;
  const int64_t added = addedValue > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(addedValue);
  libvint::IStage* stage = m_table.GetGameStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  m_table.m_potViews[static_cast<size_t>(potIndex)]->AddAmount(added);
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

void CTndTableSeats::DistributeWinnings() {
  m_table.FreeDelayedCall(m_table.m_distributeCall);
  libvint::IStage* stage = m_table.GetGameStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  for (const auto& pot : m_table.m_potViews) {
    if (pot) pot->SetAmount(0);
  }
  RefreshPotPositions();
  for (size_t i = 0; i < m_table.m_seatViews.size(); ++i) {
    if (auto seat = m_table.SeatView(i)) seat->DistributeWinnings();
  }
  if (stage != nullptr) stage->GetStageObject().Unlock();
  m_table.HideEquityGraph();
}

std::shared_ptr<ITndPokerTableSeatView> CTndTableSeats::SeatViewOfServerSeat(int32_t serverSeat) const {
  // A view without a player answers server seat 0 too: the view of a taken
  // seat wins, then the first in list order.
  std::shared_ptr<ITndPokerTableSeatView> first;
  for (size_t i = 0; i < m_table.m_seatViews.size(); ++i) {
    auto candidate = m_table.SeatView(i);
    if (!candidate || candidate->GetServerSeat() != serverSeat) continue;
    CTndPokerTableDataPlayerState* state =
        m_table.m_gameState ? m_table.m_gameState->GetPlayerState(static_cast<uint32_t>(candidate->GetSeatIndex()))
                            : nullptr;
    if (state != nullptr && state->GetStatus() != 0) return candidate;
    if (!first) first = candidate;
  }
  return first;
}

int32_t CTndTableSeats::UpdateBounties(const CTndVariant& bounties) {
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
        view && m_table.m_gameState ? m_table.m_gameState->GetPlayerState(static_cast<uint32_t>(view->GetSeatIndex()))
                                    : nullptr;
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
            m_table.m_gameState->GetPlayerState(static_cast<uint32_t>(item.view->GetSeatIndex()))) {
      item.view->Update(*state);
    }
  }
  return 0;
}

int32_t CTndTableSeats::UpdateJPPKOBounties(const CTndVariant& bounties) {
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
        view && m_table.m_gameState ? m_table.m_gameState->GetPlayerState(static_cast<uint32_t>(view->GetSeatIndex()))
                                    : nullptr;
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
            m_table.m_gameState ? m_table.m_gameState->GetPlayerState(static_cast<uint32_t>(view->GetSeatIndex()))
                                : nullptr) {
      view->Update(*state);
    }
  }
  return 0;
}

void CTndTableSeats::ReadTableSettings(const CTndVariant& config) {
  if (const CTndVariant* faceDown = MemberPointer(config, "enableHeroHandCardsFaceDownMode");
      faceDown && faceDown->ToBool()) {
    m_table.m_heroFaceDown = m_table.m_settings.GetHeroDealHandCardsFaceDown();
  }
  if (const CTndVariant* always = MemberPointer(config, "avatarAlwaysVisible"))
    m_table.m_avatarAlwaysVisible = always->ToBool();
  ReadInteger(config, "timeDistributeWinningDelay", m_table.m_timeDistributeWinningDelay);
  ReadInteger(config, "timeManualRabbitHuntActivationPeriod", m_table.m_timeManualRabbitHuntActivationPeriod);
  ReadInteger(config, "timeRabbitHuntMaxVisible", m_table.m_timeRabbitHuntMaxVisible);
  // A negative or day-long delay would never move the winnings.
  constexpr int64_t kDayMs = 24LL * 3600 * 1000;
  m_table.m_timeDistributeWinningDelay = std::min(std::max<int64_t>(m_table.m_timeDistributeWinningDelay, 0), kDayMs);
  if (const CTndVariant* loyalty = MemberPointer(config, "useLoyalty2026")) m_useLoyalty2026 = loyalty->ToBool();
  int64_t threshold = 0;
  if (ReadInteger(config, "timeLeftUntilTimelimitExpiresToShowWarningMessage", threshold)) {
    m_table.m_timeLimitWarningThreshold = static_cast<uint32_t>(threshold);
  }
}

bool CTndTableSeats::IsFlopDealt() { return m_table.m_cardsContainer && m_table.m_cardsContainer->IsFlopDealt(); }

bool CTndTableSeats::IsTurnDealt() { return m_table.m_cardsContainer && m_table.m_cardsContainer->IsTurnDealt(); }

bool CTndTableSeats::IsRiverDealt() { return m_table.m_cardsContainer && m_table.m_cardsContainer->IsRiverDealt(); }

void CTndTableSeats::ShowEquityGraph() {
  if (!m_table.m_settings.GetShowAllInEquity() || !m_table.m_gameState || !m_table.m_gameState->HasShownCards() ||
      m_table.IsRailOrReplay())
    return;
  const std::shared_ptr<ITndPokerTablePlayerContainer> hero =
      m_table.m_seatViews.empty() ? nullptr : m_table.m_seatViews[0];
  CTndPokerTableDataPlayerState* state =
      hero ? m_table.m_gameState->GetPlayerState(static_cast<uint32_t>(hero->GetSeatIndex())) : nullptr;
  if (state == nullptr || state->GetEquity().count(0) == 0) return;
  if (!m_table.m_equityGraph) {
    auto graph = std::make_shared<CTndPokerTableEquityGraph>(&m_table);
    libvint::IStage* stage = m_table.GetUILayoutStage();
    const std::shared_ptr<libvint::IDisplayObject> root =
        stage == nullptr ? nullptr : stage->FindObjectByNameShared("tableAllInEquityGraph");
    if (!root || !graph->Create(root, m_table.DefinitionVariant())) return;
    m_table.AttachComponent(graph, CTndPokerTableBase::kComponentUILayout);
    m_table.AddModuleComponent(graph);
    m_table.AddMessageCallback(graph);
    m_table.m_equityGraph = graph;
  }
  m_table.m_equityGraph->SetEquities(&state->GetEquity());
  m_table.m_equityGraph->Show(true);
  m_table.m_equityGraph->RefreshAll();
}

void CTndTableSeats::ShowEquityGraphLocked() {
  libvint::IStage* stage = m_table.GetUILayoutStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  m_table.ShowEquityGraph();
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

void CTndTableSeats::ShowThemedBackground() {
  const int32_t id = m_table.GetThemedBackground(CTndVariant());
  if (id > 0 && m_table.m_background) m_table.m_background->SetBackgroundId(id);
}

void CTndTableSeats::HideEquityGraph() {
  if (m_table.m_equityGraph) m_table.m_equityGraph->Show(false);
}

void CTndTableSeats::ApplyThemedTournamentBackground() {
  if (!m_table.m_parameters || m_table.m_parameters->mttTournamentId == 0 ||
      !m_table.m_settings.GetThemedMttBackgrounds())
    return;
  int32_t id = m_table.m_gameState ? m_table.m_gameState->GetBackgroundId() : 0;
  if (id == 0) {
    id = m_table.GetThemedBackground(CTndVariant());
  } else if (static_cast<uint32_t>(id) != m_table.m_parameters->mttBackgroundId) {
    m_table.m_parameters->mttBackgroundId = static_cast<uint32_t>(id);
  }
  if (m_table.m_background) m_table.m_background->SetBackgroundId(id);
}

}  // namespace tndpokerlib
