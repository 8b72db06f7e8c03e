#include "tndpokerlib/table/popups/poker_table_player_hand_history_popup.h"

#include <string>

#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"
#include "tndpokerlib/controls/shared_stage_lock.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/shell/one_touch_close_ui_layer.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_tag_act.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/tablecore/poker_table_tag_blinds.h"
#include "tndpokerlib/tablecore/poker_table_tag_data.h"
#include "tndpokerlib/table/popups/poker_table_history_anchor.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kButtonUpMessage = 514;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr int32_t kLandscape = 2;
constexpr int32_t kGravityBottomLeft = 0x53;
constexpr int32_t kGravityTopLeft = 0x33;
constexpr const char* kTextIds[] = {"table.player.actions.smallBlind", "table.player.actions.bigBlind",
                                    "table.player.actions.fold",       "table.player.actions.check",
                                    "table.player.actions.call",       "table.player.actions.bet",
                                    "table.player.actions.raise",      "table.player.actions.allin"};
constexpr const char* kStreetIds[] = {"table.player.actions.streets.preflop", "table.player.actions.streets.flop",
                                      "table.player.actions.streets.turn", "table.player.actions.streets.river",
                                      "table.player.actions.streets.handcards"};

libvint::CDisplayObject* Find(libvint::IStage& stage, const TTndString<char>& name) {
  return dynamic_cast<libvint::CDisplayObject*>(stage.FindObjectByName(name));
}

bool IsTournament(const ITndPokerTable::CPokerTableParameters* parameters) {
  return parameters &&
         (parameters->mttTournamentId != 0 || parameters->extraTournamentId != 0 || parameters->sngId > 0);
}

}  // namespace

STndHandHistoryPopupSources TndDefaultHandHistoryPopupSources() {
  STndHandHistoryPopupSources sources;
  sources.localizedText = [](const TTndString<char>& langId) {
    libvint::CBoss* boss = libvint::CBoss::GetInstance();
    libvint::CLangLocalizer* texts = boss ? boss->GetLocalizer(nullptr) : nullptr;
    return texts ? texts->GetText(langId, false) : TTndString<char>();
  };
  ITndPokerTextureServices* textures = nullptr;
  TndQueryPokerService(kTndPokerTextureServicesGuid, &textures);
  sources.cardDeckName = [textures] { return textures ? textures->GetCardDeckId() : TTndString<char>(); };
  sources.inBigBlinds = [](int64_t amount, int64_t bigBlind) {
    return TndFormatAmountInBigBlinds(amount, bigBlind, 1);
  };
  sources.inBigBlindsPrecise = [](int64_t amount, int64_t bigBlind) {
    return TndFormatAmountInBigBlindsPrecise(amount, bigBlind, 1);
  };
  return sources;
}

CTndPokerTablePlayerHandHistoryPopup::CTndPokerTablePlayerHandHistoryPopup(ITndPokerTable& table,
                                                                           STndHandHistoryPopupSources sources)
    : m_table(table), m_sources(std::move(sources)) {}

CTndPokerTablePlayerHandHistoryPopup::~CTndPokerTablePlayerHandHistoryPopup() = default;

TTndString<char> CTndPokerTablePlayerHandHistoryPopup::Text(const char* langId) const {
  return m_sources.localizedText ? m_sources.localizedText(langId) : TTndString<char>();
}

bool CTndPokerTablePlayerHandHistoryPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                  const CTndVariant&) {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(parent.get());
  if (!root || !root->GetStage() || root->GetName().empty()) return false;
  m_prefix = root->GetName();
  root->SetVisible(false);
  m_shown = false;
  CTndVariant* follow = nullptr;
  m_followChanges = root->GetTag().TryGet("dynamicDataUpdate", &follow) && follow->ToBool();
  m_stage.Reset(root->GetStage());
  BindView(root->GetStage());
  return true;
}

void CTndPokerTablePlayerHandHistoryPopup::BindView(libvint::IStage* stage) {
  if (!stage) return;
  auto found = m_views.find(stage);
  if (found == m_views.end()) {
    SView view;
    view.root = Find(*stage, m_prefix);
    view.toggleButton = Find(*stage, m_prefix + "ToggleButton");
    view.cardContainer = Find(*stage, m_prefix + "HandCardsContainer");
    view.scrollLayout = Find(*stage, m_prefix + "ScrollLayout");
    libvint::CDisplayObject* history = Find(*stage, m_prefix + "TextHistory");
    view.historyText =
        history ? static_cast<libvint::ITextField*>(history->QueryKind(libvint::kQueryKindTextField)) : nullptr;
    for (int32_t index = 0; view.root; ++index) {
      const std::string name = std::string(m_prefix.c_str()) + "Card" + std::to_string(index);
      auto* card = dynamic_cast<libvint::CImage*>(stage->FindObjectByNameUnder(name.c_str(), view.root));
      if (!card) break;
      view.cards.push_back(card);
    }
    found = m_views.emplace(stage, std::move(view)).first;
  }
  m_view = &found->second;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTablePlayerHandHistoryPopup::GetRootObject() {
  return m_view && m_view->root ? m_view->root->GetSharedPtr() : nullptr;
}

bool CTndPokerTablePlayerHandHistoryPopup::ContainsObject(libvint::IDisplayObject* object) {
  if (!m_view || !object) return false;
  for (const libvint::CDisplayObject* part : {m_view->root, m_view->toggleButton, m_view->scrollLayout}) {
    if (part && object == static_cast<const libvint::IDisplayObject*>(part)) return true;
  }
  return false;
}

void CTndPokerTablePlayerHandHistoryPopup::LoadTexts() {
  for (int32_t i = 0; i < kTextCount; ++i) m_texts[i] = Text(kTextIds[i]);
}

void CTndPokerTablePlayerHandHistoryPopup::CopyHistory(const CTndPokerTableDataPlayerState& state) {
  m_streetLists = state.GetStreetLists();
  m_previousStreetLists = state.GetPreviousStreetLists();
  m_cards = state.GetLastKnownCards();
  m_previousCards = state.GetPreviousHandCards();
  const bool noAction = m_streetLists.empty() || m_streetLists.front().empty();
  if (noAction && !m_previousStreetLists.empty() && !m_previousStreetLists.front().empty()) m_previousShown = true;
}

void CTndPokerTablePlayerHandHistoryPopup::OnPlayerChange(const CTndPokerTableDataPlayerState& state) {
  // Inside the model's parse: the game stage is locked already, the UI stage after it.
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  CopyHistory(state);
  UpdateText();
}

TTndString<char> CTndPokerTablePlayerHandHistoryPopup::AmountText(int64_t amount) {
  if (!m_amountsInBigBlinds) return m_table.FormatAmount(amount, 0, ITndPokerTable::kAmountInBigBlinds);
  CTndPokerDataTableState* model = m_table.GetDataTableState();
  int64_t bigBlind = 0;
  if (model) bigBlind = m_previousShown ? model->GetPreviousBigBlind() : model->GetBigBlind();
  if (IsTournament(m_table.GetTableParameters().get())) {
    return m_sources.inBigBlinds ? m_sources.inBigBlinds(amount, bigBlind / 100) : TTndString<char>();
  }
  return m_sources.inBigBlindsPrecise ? m_sources.inBigBlindsPrecise(amount, bigBlind) : TTndString<char>();
}

void CTndPokerTablePlayerHandHistoryPopup::FormatAction(const CTndPokerTableTagData& record, TTndString<char>& out) {
  if (const CTndPokerTableTagBlinds* blinds = record.GetBlinds()) {
    if (blinds->GetSmallBlindSeat() == m_serverSeat) {
      out = TTndString<char>::FormatIndexedArgs(
          m_texts[kSmallBlind].c_str(),
          m_table.FormatAmount(blinds->GetSmallBlind(), 0, ITndPokerTable::kAmountPlain).c_str());
    } else if (blinds->GetBigBlindSeat() == m_serverSeat) {
      out = TTndString<char>::FormatIndexedArgs(
          m_texts[kBigBlind].c_str(),
          m_table.FormatAmount(blinds->GetBigBlind(), 0, ITndPokerTable::kAmountPlain).c_str());
    }
    return;
  }
  const CTndPokerTableTagAct* act = record.GetAct();
  if (!act) return;
  const TTndString<char> amount = AmountText(act->GetAmount());
  const auto with = [&](const char* colour, EText text, bool showAmount) {
    out = TTndString<char>(colour) + m_texts[text];
    if (showAmount) out += TTndString<char>(" ") + amount;
  };
  switch (act->GetKind()) {
    case 0:
      with("{c1}", kFold, false);
      break;
    case 1:
      with("{c2}", kCheck, false);
      break;
    case 2:
      with("{c2}", kCall, true);
      break;
    case 3:
      with("{c3}", act->IsRaise() ? kRaise : kBet, true);
      break;
    case 4:
      with("{c3}", kAllIn, true);
      break;
    case 5:
      with("{c3}", kRaise, true);
      break;
    default:
      out = TTndString<char>();
      break;
  }
}

void CTndPokerTablePlayerHandHistoryPopup::ShowCards(bool setVisibility) {
  if (!m_view) return;
  if (setVisibility) {
    if (m_view->cardContainer) m_view->cardContainer->SetVisible(false);
    for (libvint::CImage* card : m_view->cards) card->SetVisible(false);
  }
  const CTndPokerTableDataPlayerState::TCards& cards = m_previousShown ? m_previousCards : m_cards;
  const size_t count = cards.size();
  const size_t needed = count == 2 ? count + 1 : count;
  if (count == 0 || m_view->cards.size() < needed) return;
  const TTndString<char> prefix = (m_sources.cardDeckName ? m_sources.cardDeckName() : TTndString<char>()) + "/card-";
  // Two cards sit in the middle of a row of four.
  const size_t first = count == 2 ? 1 : 0;
  for (size_t k = 0; k < count; ++k) {
    libvint::CImage* image = m_view->cards[first + k];
    image->SetTextureByName(prefix + cards[k]);
    if (setVisibility) image->SetVisible(true);
  }
  if (setVisibility && m_view->cardContainer) m_view->cardContainer->SetVisible(true);
}

void CTndPokerTablePlayerHandHistoryPopup::UpdateCards() { ShowCards(false); }

bool CTndPokerTablePlayerHandHistoryPopup::UpdateText() {
  if (m_view && m_view->toggleButton) {
    auto* label = static_cast<libvint::ITextField*>(m_view->toggleButton->QueryKind(libvint::kQueryKindTextField));
    if (label) {
      label->SetText(
          Text(m_previousShown ? "table.player.actions.buttons.current" : "table.player.actions.buttons.previous"));
    }
  }
  const CTndPokerTableDataPlayerState::TStreetLists& lists = m_previousShown ? m_previousStreetLists : m_streetLists;
  if (lists.empty()) {
    Show(false);
    return false;
  }
  m_historyText = TTndString<char>();
  for (const auto& list : lists) {
    if (list.empty()) continue;
    if (!m_historyText.empty()) m_historyText += "\n";
    const int32_t street = list.front() ? list.front()->GetStreet() : -1;
    const TTndString<char> name = street >= 0 && street <= 4 ? Text(kStreetIds[street]) : TTndString<char>();
    m_historyText += TTndString<char>("{d}") + name + ": ";
    for (size_t index = 0; index < list.size(); ++index) {
      if (index > 0) m_historyText += ", ";
      if (!list[index]) continue;
      TTndString<char> action;
      FormatAction(*list[index], action);
      m_historyText += action;
    }
  }
  if (m_view && m_view->historyText) m_view->historyText->SetText(m_historyText);
  ShowCards(true);
  const size_t count = (m_previousShown ? m_previousCards : m_cards).size();
  const bool cardsShown = m_view && m_view->cardContainer && m_view->cardContainer->IsVisible() && count > 0;
  if (!cardsShown && m_historyText.empty() && m_previousStreetLists.empty()) return false;
  if (m_view && m_view->toggleButton) m_view->toggleButton->SetVisible(!m_previousStreetLists.empty());
  return true;
}

void CTndPokerTablePlayerHandHistoryPopup::Place(libvint::IDisplayObject& anchor, int32_t orientation) {
  libvint::IStage* gameStage = m_table.GetCurrentGameStage();
  if (!gameStage || !m_view || !m_view->root) return;
  libvint::SRect bounds;
  anchor.GetBounds(&gameStage->GetStageObject(), bounds);
  const libvint::SSize size = gameStage->GetStageSize();
  const int32_t unit =
      orientation == kLandscape ? libvint::kMarginUnitViewportWidth : libvint::kMarginUnitViewportHeight;
  float horizontal = static_cast<float>(size.width);
  float vertical = static_cast<float>(size.height);
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  if (stage && stage->GetScaleFactor() > 0.0f) {
    const libvint::SSize design = stage->GetDesignSize();
    int32_t length = orientation == kLandscape ? design.width : design.height;
    if (length < 1) length = 2048;
    horizontal = vertical = static_cast<float>(length);
  }
  if (horizontal <= 0.0f || vertical <= 0.0f) return;
  libvint::CLayoutParams& params = *m_view->root->GetLayoutParams();
  params.m_leftMarginUnit = params.m_topMarginUnit = params.m_bottomMarginUnit = unit;
  params.m_leftMarginValue = static_cast<float>(bounds.left) / horizontal;
  if (size.height / 2 < bounds.bottom) {
    params.m_gravity = kGravityBottomLeft;
    params.m_bottomMarginValue = static_cast<float>(size.height - bounds.bottom) / vertical;
    params.m_topMarginValue = 0.0f;
  } else {
    params.m_gravity = kGravityTopLeft;
    params.m_topMarginValue = static_cast<float>(bounds.top) / vertical;
    params.m_bottomMarginValue = 0.0f;
  }
  params.m_viewportMarginsPending = true;
  m_view->root->RequestLayout();
}

void CTndPokerTablePlayerHandHistoryPopup::ShowForSeat(int32_t seat, int32_t orientation) {
  std::shared_ptr<ITndPokerTablePlayerContainer> seatView;
  CTndPokerDataTableState* model = m_table.GetDataTableState();
  if (m_table.GetPlayerContainer(seat, seatView) && seatView && model && m_stage.Get()) {
    const CTndStageLock lock(m_stage.Get());
    if (!m_shown) BindView(m_stage.Get());
    CTndPokerTableDataPlayerState* state = model->GetPlayerState(static_cast<uint32_t>(seat));
    if (state) {
      m_serverSeat = state->GetServerSeat();
      m_previousShown = false;
      CopyHistory(*state);
      LoadTexts();
      m_amountsInBigBlinds = m_table.IsAmountInBigBlinds(false);
      if (UpdateText()) {
        auto* anchorSource = dynamic_cast<ITndPokerTableHistoryAnchor*>(seatView.get());
        const std::shared_ptr<libvint::IDisplayObject> anchor =
            anchorSource ? anchorSource->GetHistoryAnchor() : nullptr;
        if (anchor) Place(*anchor, orientation);
        if (m_followChanges) {
          std::weak_ptr<CTndPokerTablePlayerHandHistoryPopup> self = weak_from_this();
          m_changeListener = libvint::CEventListener::Create(
              CTndPokerTableDataPlayerState::kPlayerChangeEvent, [self](libvint::IEvent* event) {
                const auto popup = self.lock();
                const auto* changed = static_cast<const CTndPokerTableDataPlayerState*>(event->GetData());
                if (popup && changed) popup->OnPlayerChange(*changed);
              });
          state->AddEventListener(m_changeListener);
        }
        if (!m_shown) {
          m_shown = true;
          if (m_view && m_view->root) m_view->root->SetVisible(true);
          m_table.GetOneTouchCloseLayer().SetCurrentItem(shared_from_this());
        }
      }
    }
  }
  m_seat = seat;
}

bool CTndPokerTablePlayerHandHistoryPopup::Show(bool show) {
  if (show || !m_shown) return false;
  const CTndStageLock lock(m_stage.Get());
  m_shown = false;
  if (m_view && m_view->root) m_view->root->SetVisible(false);
  return true;
}

void CTndPokerTablePlayerHandHistoryPopup::SetOrientation(int32_t, int32_t) {
  if (m_shown && m_view && m_view->root) m_view->root->SetVisible(false);
}

void CTndPokerTablePlayerHandHistoryPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (!m_shown || !stage) return;
  const CTndStageLock lock(m_stage.Get());
  BindView(stage);
  const bool previous = m_previousShown;
  ShowForSeat(m_seat, orientation);
  m_previousShown = previous;
  UpdateText();
  if (m_view && m_view->root) m_view->root->SetVisible(true);
}

int32_t CTndPokerTablePlayerHandHistoryPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                        const CTndVariant&) {
  if (!m_shown || !m_view || m_stage.IsGone()) return -1;
  if (!sender && id == VRM_TNDPOKERLIB_CARD_DECK_CHANGED) {
    UpdateCards();
    return -1;
  }
  if (!sender && id == kLanguageLoaded) {
    const CTndStageLock lock(m_stage.Get());
    LoadTexts();
    UpdateText();
    return -1;
  }
  if (!sender && id == VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED) {
    const CTndStageLock lock(m_stage.Get());
    m_amountsInBigBlinds = m_table.IsAmountInBigBlinds(false);
    UpdateText();
    return -1;
  }
  if (id == kButtonUpMessage && m_view->toggleButton &&
      sender == static_cast<libvint::IDisplayObject*>(m_view->toggleButton)) {
    m_previousShown = !m_previousShown;
    UpdateText();
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
