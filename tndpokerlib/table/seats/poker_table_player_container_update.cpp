#include <algorithm>
#include <mutex>

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/poker_player_turn_timer.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/table/seats/internal/player_container_shared.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_player.h"
#include "tndpokerlib/table/seats/poker_table_player_card.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/poker_table_player_equity_box.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr int64_t kTurnAlertBeforeEndMs = 5000;
constexpr int64_t kDealerButtonMs = 450;

TTndString<char> DeckPath(ITndPokerTextureServices* textures) {
  return textures != nullptr && !textures->GetCardDeckId().empty() ? textures->GetCardDeckId()
                                                                   : TTndString<char>("normal");
}

int64_t Sum(const std::vector<int64_t>& values) {
  int64_t sum = 0;
  for (const int64_t value : values) sum += value;
  return sum;
}

}  // namespace

void CTndPokerTablePlayerContainer::UpdateFromPlayerState(const CTndPokerTableDataPlayerState& state) {
  // A model message after the table closed finds the stage destroyed.
  if (state.GetSeatIndex() != m_seatIndex || m_stage.IsGone()) return;
  if (state.GetStatus() == 0 && m_state == &m_stateNoPlayer) return;
  const size_t cards = state.GetGameKind() == 1 ? 4 : 2;
  if (m_parts == nullptr || !m_parts->root || m_parts->holeCards.size() != cards) return;
  SPlayerContainerParams& parts = *m_parts;
  if (state.IsHero() != m_hero) {
    m_hero = state.IsHero();
    ApplyOrientationLayout(TndViewDeviceOrientation() - 1);
    UpdateAvatarVisibility();
    LayoutTouchAreas();
  }
  m_playerIndex = state.GetPlayerIndex();
  SetAvatarPicture(state.GetAvatarId());
  m_timeBankSeconds = 0;
  bool playerChanged = false;
  // Aliases come from other players: shown as written, never as colour codes.
  const TTndString<char> alias = TndViewEscapeMarkup(state.GetAlias());
  if (parts.aliasText && parts.aliasText->GetText() != alias) {
    parts.aliasText->SetText(alias);
    playerChanged = true;
    SetBounty("", false);
    SetDailySpecialsLeader(m_leaderAlias);
  }
  m_stack = state.GetStack();
  UpdateBalance();
  if (state.HasEquity() && m_equityBox) {
    m_equityBox->SetPlayerState(&state);
    bool show = m_equityBox->ShouldShow();
    if (show && m_table != nullptr && m_table->IsReplayer()) {
      CTndPokerDataTableState* model = m_table->GetDataTableState();
      show = model != nullptr && state.GetEquity().count(model->GetStreet()) > 0;
    } else if (show) {
      show = !(m_orientationSwitching && m_winningsCollected);
    }
    CTndStageLock lock(m_stage.Get());
    if (show) {
      m_equityBox->Show(true);
      m_equityBox->Refresh();
    } else {
      m_equityBox->Show(false);
    }
  }
  STndPokerSeatTurnInfo turn;
  const bool hasTurn = state.GetTurnInfo(turn);
  if (hasTurn && turn.secondsLeft > 0) {
    m_lastAction = kNoAction;
    UpdateActionText();
  } else if (m_table != nullptr && m_table->IsReplayer()) {
    m_lastAction = state.GetLastActionKind();
    UpdateActionText();
  } else {
    // A live table's text follows the kind of the previous update.
    UpdateActionText();
    m_lastAction = state.GetLastActionKind();
  }
  UpdateRebuyIndicator();
  MoveBetChips(state);
  ApplyHoleCards(state);
  if (m_shownCardsVisible && m_hero && state.GetCurrentCards().empty()) {
    for (const auto& image : parts.cardImages) image->SetVisible(true);
    m_shownCardsVisible = false;
  }
  ApplyTurn(state, playerChanged);
  MoveDealerButton(state);
  if (playerChanged && parts.timeBankGroup) parts.timeBankGroup->SetVisible(false);
  const bool highlight = m_table != nullptr && m_table->GetSettingsCache().GetHighlightWinningHand();
  HighlightCards(highlight && state.HasWinningCards() ? state.GetWinningCards() : TTndString<char>());
  ApplyHandStrength(state);
  if (!hasTurn) {
    if (parts.timeBankGroup) parts.timeBankGroup->SetVisible(false);
    ShowDisconnectedIndicator(false);
  } else if (turn.mode == 0 || turn.mode == 3) {
    if (parts.timeBankGroup) parts.timeBankGroup->SetVisible(false);
    ShowDisconnectedIndicator(false);
  } else if (turn.mode == 1) {
    if (!m_hero && parts.timeBankGroup) {
      StartTimeBankCountdown(turn.secondsLeft);
      parts.timeBankGroup->SetVisible(true);
    }
    ShowDisconnectedIndicator(false);
  } else if (turn.mode == 2) {
    if (parts.timeBankGroup) parts.timeBankGroup->SetVisible(false);
    ShowDisconnectedIndicator(true);
  }
  // The hero's seat comes back from sitting out: the table wants the player.
  // (Compared with the model's own hero state the condition could never hold:
  // it is this very state.)
  if (state.IsHero() && m_state == &m_stateSittingOut && state.GetStatus() != 4 && m_table != nullptr) {
    PostOnStage(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(m_table->GetInstanceId()));
  }
  SetSeatState(state.GetStatus());
  LayoutStatusIndicators();
}

void CTndPokerTablePlayerContainer::MoveBetChips(const CTndPokerTableDataPlayerState& state) {
  if (!m_chipStack) return;
  const int64_t before = m_chipStack->GetAmount();
  const int64_t moved = m_chipStack->MoveToPots(state.GetChipMoves(), state.GetPotWins());
  const int64_t remainder = before - moved;
  m_chipStack->SetActionColor(m_lastAction);
  m_chipStack->SetAmount(state.GetBet());
  m_chipStack->Show(m_shown);
  if (state.GetBet() == 0 && remainder > 0) m_chipStack->ReturnToSeat(remainder);
}

void CTndPokerTablePlayerContainer::ApplyHoleCards(const CTndPokerTableDataPlayerState& state) {
  SPlayerContainerParams& parts = *m_parts;
  const bool inHand = state.GetStatus() == 1 || state.GetStatus() == 2;
  CTndPokerDataTableState* model = m_table ? m_table->GetDataTableState() : nullptr;
  const int32_t street = model ? model->GetStreet() : 0;
  const libvint::SPoint dealer = m_table ? m_table->GetDealFromPoint() : libvint::SPoint{};
  const int32_t faceDownMode = m_table ? m_table->GetHeroFaceDownSetting() : 0;
  bool faceDownApplies = false;
  for (size_t i = 0; i < parts.holeCards.size(); ++i) {
    CTndPokerTablePlayerCard& card = *parts.holeCards[i];
    const TTndString<char>& code = state.GetHoleCard(static_cast<uint32_t>(i));
    const bool hadFace = card.GetFaceId() != "none";
    if (i < parts.cardImages.size()) {
      libvint::CImage& image = *parts.cardImages[i];
      if (inHand) {
        image.SetVisible(false);
      } else if (hadFace && code == "none" && m_hero && card.GetFaceId() != "unknown") {
        // The hero's folded cards stay in sight as flat pictures.
        image.SetTextureByName(DeckPath(m_textures) + "/card-" + card.GetFaceId());
        image.SetVisible(true);
      }
    }
    bool touchable = false;
    bool faceDown = false;
    if (m_table != nullptr && !m_table->IsObserving() && !m_table->IsReplayer() && m_hero &&
        parts.holeCards.size() == 2) {
      if ((street != 0 && street != 5) || code == "none") {
        CancelCall(m_autoRevealCall);
      } else {
        if (i == 0) {
          faceDownApplies = faceDownMode == 1 || (faceDownMode == 2 && !code.empty() && code[0] == 'a');
        }
        if (faceDownApplies && !m_faceDownRevealed) {
          if (i == 0) {
            touchable = !parts.holeCards[1]->WasTurnedUp();
          } else if (!card.WasTurnedUp()) {
            touchable = true;
            faceDown = true;
            const bool firstUpdate = !card.IsDealtFaceDown();
            if (!m_autoRevealCall && m_layout != nullptr && m_layout->faceDownAutoRevealMs > 100 && firstUpdate) {
              m_autoRevealCall =
                  DelayOnStage(&CTndPokerTablePlayerContainer::RevealFaceDownCards, m_layout->faceDownAutoRevealMs);
            }
          } else {
            parts.holeCards[0]->SetTouchable(false);
            CancelCall(m_autoRevealCall);
          }
        }
      }
    }
    card.SetTouchable(touchable);
    card.SetCard(code, dealer, faceDown, !inHand, !m_orientationSwitching);
  }
}

void CTndPokerTablePlayerContainer::ApplyTurn(const CTndPokerTableDataPlayerState& state, bool) {
  SPlayerContainerParams& parts = *m_parts;
  STndPokerSeatTurnInfo turn;
  const bool hasTurn = state.GetTurnInfo(turn);
  const int32_t seconds = hasTurn ? turn.secondsLeft : 0;
  if (seconds > 0 && parts.turnTimer) {
    if (turn.mode == 1) parts.turnTimer->Stop();
    parts.turnTimer->SetVisible(true);
    if (!parts.turnTimer->IsRunning()) parts.turnTimer->SetDuration(static_cast<int64_t>(seconds) * 1000);
    parts.turnTimer->Start();
    if (m_hero && turn.mode != 1 && m_table != nullptr && !m_table->IsObserving()) {
      CancelCall(m_turnAlertCall);
      m_turnAlertCall = DelayOnStage(&CTndPokerTablePlayerContainer::PostTurnAlert,
                                     static_cast<int64_t>(seconds) * 1000 - kTurnAlertBeforeEndMs);
    }
    return;
  }
  if (seconds > 0) return;
  if (parts.turnTimer) parts.turnTimer->SetVisible(false);
  if (m_hero) CancelCall(m_turnAlertCall);
}

void CTndPokerTablePlayerContainer::MoveDealerButton(const CTndPokerTableDataPlayerState& state) {
  if (m_parts == nullptr || !m_parts->dealerButton || !state.IsDealer() || m_layout == nullptr) return;
  libvint::CDisplayObject& button = *m_parts->dealerButton;
  button.SetVisible(true);
  const libvint::SPoint to = m_layout->dealerButtonPosition;
  libvint::IJuggler* juggler = Juggler();
  if (m_orientationSwitching || juggler == nullptr) {
    TndViewMoveTo(button, to.x, to.y);
    return;
  }
  if (button.GetX() == to.x && button.GetY() == to.y) return;
  if (m_dealerTween) juggler->Remove(m_dealerTween);
  m_dealerTween = std::make_shared<libvint::CTween>(m_parts->dealerButton, kDealerButtonMs, "easeInOut");
  // Margins, so that the stage's next layout pass keeps the button where it went.
  m_dealerTween->Animate("layout_marginLeft", CTndVariant(to.x));
  m_dealerTween->Animate("layout_marginTop", CTndVariant(to.y));
  m_dealerTween->Animate("x", CTndVariant(to.x));
  m_dealerTween->Animate("y", CTndVariant(to.y));
  juggler->Add(m_dealerTween);
}

void CTndPokerTablePlayerContainer::ApplyHandStrength(const CTndPokerTableDataPlayerState& state) {
  SPlayerContainerParams& parts = *m_parts;
  if (m_hero || !parts.handStrengthText || m_table == nullptr) return;
  if (!m_table->GetSettingsCache().GetShowdownHandStrength()) return;
  if (!state.GetFinishedText().empty()) {
    m_showdownText = state.GetFinishedText();
    m_showdownWon = Sum(state.GetPotWins()) >= 1;
  }
  const bool result = !m_showdownText.empty();
  const TTndString<char>& description = result ? m_showdownText : state.GetHandDescription();
  const bool won = result ? m_showdownWon : Sum(state.GetPotWins()) >= 1;
  if (description == parts.handStrengthText->GetText()) return;
  if (!description.empty()) {
    SetPlateExtended(true);
    parts.handStrengthText->SetText(description);
    parts.handStrengthText->SetTextColor(won ? m_nameWinColor : m_nameNormalColor);
    parts.handStrengthText->SetVisible(true);
    if (parts.playerDataContainer) parts.playerDataContainer->SetVisible(false);
    return;
  }
  parts.handStrengthText->SetText("");
  if (parts.playerDataContainer) parts.playerDataContainer->SetVisible(true);
  parts.handStrengthText->SetVisible(false);
}

void CTndPokerTablePlayerContainer::LayoutStatusIndicators() {
  if (m_layout == nullptr || m_parts == nullptr) return;
  int32_t x = 0;
  for (const auto& indicator : m_parts->statusIndicatorList) {
    if (!indicator->IsVisible()) continue;
    TndViewMoveTo(*indicator, x, indicator->GetY());
    x += m_layout->avatarOnLeft ? -m_layout->statusSpread : m_layout->statusSpread;
  }
}

int32_t CTndPokerTablePlayerContainer::GetCurrentSeatState() const {
  const CTndPokerTablePlayerStateBase* states[] = {&m_stateNoPlayer,     &m_stateInPlay,     &m_stateAllIn,
                                                   &m_stateFolded,       &m_stateSittingOut, &m_stateSittingIn,
                                                   &m_stateWaitingForBB, &m_stateDealOut};
  for (int32_t i = 0; i < 8; ++i) {
    if (states[i] == m_state) return i;
  }
  return -1;
}

void CTndPokerTablePlayerContainer::SetSeatState(int32_t number) {
  CTndPokerTablePlayerStateBase* states[] = {&m_stateNoPlayer,     &m_stateInPlay,     &m_stateAllIn,
                                             &m_stateFolded,       &m_stateSittingOut, &m_stateSittingIn,
                                             &m_stateWaitingForBB, &m_stateDealOut};
  if (number < 0 || number > 7 || states[number] == m_state) return;
  {
    CTndStageLock lock(m_stage.Get());
    if (m_state != nullptr) m_state->Leave(this);
    m_state = states[number];
    m_state->Enter(this);
  }
  if (m_hero && m_table != nullptr) {
    PostOnStage(VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED, CTndVariant(m_table->GetInstanceId()));
  }
}

void CTndPokerTablePlayerContainer::UpdateActionText() {
  if (m_parts == nullptr || !m_parts->actionText) return;
  TTndString<char> text;
  TTndString<char> colorKey;
  if (!m_customActionText.empty()) {
    colorKey = "default";
    text = m_customActionText;
  } else {
    static const char* const kKeys[] = {"fold", "check", "call", "bet", "allin", "raise"};
    if (m_lastAction >= 0 && m_lastAction <= 5 && m_localizer != nullptr) {
      text =
          m_localizer->GetText(TTndString<char>::Format("table.player.actions.%s", kKeys[m_lastAction]).c_str(), false);
    }
    if (m_lastAction != kNoAction) colorKey = TTndString<char>::Format("%d", m_lastAction);
  }
  if (!colorKey.empty()) {
    uint32_t color = 0xFFFFFF;
    seatshared::SSeatTables& tables = seatshared::Tables();
    {
      const std::lock_guard lock(tables.mutex);
      const auto found = tables.actionColors.find(colorKey.c_str());
      if (found != tables.actionColors.end()) color = found->second;
    }
    m_parts->actionText->SetTextColor(color | 0xFF000000u);
  }
  m_parts->actionText->SetText(text);
  SetPlateExtended(!text.empty());
}

void CTndPokerTablePlayerContainer::SetCustomActionText(const TTndString<char>& text) {
  m_customActionText = text;
  UpdateActionText();
}

void CTndPokerTablePlayerContainer::UpdateBalance() {
  if (m_table == nullptr) return;
  TTndString<char> text = m_table->FormatAmount(m_stack, 0, ITndPokerTable::kAmountInBigBlinds);
  // The client's own markup: colour 2 of the balance text's colours.
  if (m_pendingAmount != 0) {
    text += "{c2} + ";
    text += m_table->FormatAmount(m_pendingAmount, 0, ITndPokerTable::kAmountInBigBlinds);
  }
  SetBalanceText(text);
}

void CTndPokerTablePlayerContainer::SetBalanceText(const TTndString<char>& text) {
  m_balanceText = text;
  if (m_parts == nullptr || !m_parts->balanceText) return;
  CTndStageLock lock(m_stage.Get());
  m_parts->balanceText->SetText(text);
}

void CTndPokerTablePlayerContainer::RefreshAmounts() {
  UpdateBalance();
  if (m_chipStack) m_chipStack->UpdateLabel();
}

void CTndPokerTablePlayerContainer::ClearHand() {
  if (m_parts != nullptr) {
    for (const auto& image : m_parts->cardImages) {
      image->SetVisible(false);
      image->SetTextureByName("");
    }
    for (const auto& card : m_parts->holeCards) {
      card->Reset();
      card->SetFlipRotation(0.0f);
    }
  }
  if (m_equityBox) m_equityBox->Show(false);
  m_holeCardsDealt = false;
  m_faceDownRevealed = false;
  m_winningsCollected = false;
  m_showdownText.clear();
  m_showdownWon = false;
  CancelCall(m_autoRevealCall);
}

void CTndPokerTablePlayerContainer::CollectWinnings() {
  if (m_chipStack) m_chipStack->AwardPots();
  if (m_equityBox) m_equityBox->Show(false);
  m_winningsCollected = true;
}

void CTndPokerTablePlayerContainer::LayoutHoleCards() {
  if (m_layout == nullptr || m_parts == nullptr) return;
  SPlayerContainerParams& parts = *m_parts;
  const TTndString<char> deck = DeckPath(m_textures);
  const CTndVariant* entries = nullptr;
  if (m_hero && m_layout->heroCards != nullptr && m_layout->heroCards->Count() > 0) {
    entries = m_layout->heroCards;
  } else if (m_layout->cards != nullptr) {
    entries = TndRecord::MemberPointer(*m_layout->cards,
                                       m_layout->avatarOnLeft ? "avatar_left_aligned" : "avatar_right_aligned");
  }
  if (entries == nullptr || entries->GetType() != CTndVariant::TYPE_VECTOR) return;
  // Cards outside the seat are placed from the seat's laid-out position.
  if (!m_layout->handCardsOwner) TndViewLayOutStage(parts.stage);
  std::uniform_int_distribution<int32_t> jitter(-16, 15);
  for (size_t i = 0; i < parts.holeCards.size() && i < entries->Count(); ++i) {
    const CTndVariant* entry = entries->GetVector()[i].get();
    libvint::SPoint at;
    if (entry == nullptr || !seatshared::ReadPoint(TndRecord::MemberPointer(*entry, "pos"), at)) continue;
    CTndPokerTablePlayerCard& card = *parts.holeCards[i];
    card.SetDeck(deck);
    if (!m_layout->handCardsOwner) {
      const libvint::SPoint avatar = parts.avatar ? parts.avatar->GetPosition() : libvint::SPoint{};
      at = {at.x + avatar.x + parts.root->GetX(), at.y + avatar.y + parts.root->GetY()};
    }
    TndViewMoveTo(card, at.x, at.y);
    int32_t dx = m_layout->cardsTablePosition.x - at.x;
    int32_t dy = m_layout->cardsTablePosition.y - at.y;
    if (i > 0) {
      dx += jitter(m_jitter);
      dy += jitter(m_jitter);
    }
    card.SetTablePosition(dx, dy);
    if (i < parts.cardImages.size()) {
      // The flat picture is placed by its corner: centred on the card's place,
      // where the card's own face lies, not half a card lower over the plate.
      libvint::CImage& image = *parts.cardImages[i];
      const libvint::CLayoutParams* params = image.GetLayoutParams();
      const int32_t halfWidth = params != nullptr ? params->m_layoutWidth / 2 : 0;
      const int32_t halfHeight = params != nullptr ? params->m_layoutHeight / 2 : 0;
      TndViewMoveTo(image, at.x - halfWidth, at.y - halfHeight);
    }
    libvint::SPoint revealed;
    if (seatshared::ReadPoint(TndRecord::MemberPointer(*entry, "card_revealed_offset"), revealed)) {
      card.SetRevealedPosition(revealed.x, revealed.y);
    }
    if (const CTndVariant* rotation = TndRecord::MemberPointer(*entry, "card_rotation")) {
      card.SetRotation(TndViewReadFloat(rotation, 0.0f));
      if (i < parts.cardImages.size()) parts.cardImages[i]->SetRotation(TndViewReadFloat(rotation, 0.0f));
    }
    if (const CTndVariant* scale = TndRecord::MemberPointer(*entry, "card_scale")) {
      const float value = TndViewReadFloat(scale, 1.0f);
      card.SetScale(value);
      card.SetDealtScale(value);
      if (i < parts.cardImages.size()) parts.cardImages[i]->SetScale(value);
    }
  }
}

void CTndPokerTablePlayerContainer::HighlightCards(const TTndString<char>& cards) {
  if (m_parts == nullptr) return;
  for (const auto& card : m_parts->holeCards) {
    const TTndString<char>& face = card->GetFaceId();
    card->SetHighlighted(!cards.empty() && face != "none" && cards.find(face) != TTndString<char>::npos);
  }
}

void CTndPokerTablePlayerContainer::ShowRevealedCards(const std::vector<TTndString<char>>& codes) {
  m_shownCardsVisible = true;
  if (m_parts == nullptr) return;
  CTndStageLock lock(m_stage.Get());
  std::shared_ptr<libvint::CDisplayObject> group = CardsGroup();
  const SPlayerContainerAnimParams* layout = m_layouts[TndViewDeviceOrientation() == 1 ? 0 : 1].get();
  if (m_parts->cardImages.empty() && group && layout != nullptr) {
    for (size_t i = 0; i < codes.size(); ++i) {
      std::shared_ptr<libvint::CImage> image = CreateCardImage(*layout);
      image->SetDepthTest(true);
      image->SetZ(static_cast<int32_t>(i) * layout->foldedCardZStep + layout->foldedCardStartZ);
      group->AddChildAt(image, 0);
      m_parts->cardImages.push_back(image);
    }
  }
  const TTndString<char> deck = DeckPath(m_textures);
  for (size_t i = 0; i < m_parts->cardImages.size() && i < codes.size(); ++i) {
    m_parts->cardImages[i]->SetTextureByName(deck + "/card-" + codes[i]);
    m_parts->cardImages[i]->SetVisible(true);
  }
}

void CTndPokerTablePlayerContainer::RevealFaceDownCards() {
  m_autoRevealCall.reset();
  m_faceDownRevealed = true;
  if (m_parts == nullptr) return;
  CTndStageLock lock(m_stage.Get());
  for (const auto& card : m_parts->holeCards) card->SetTouchable(false);
  if (m_parts->holeCards.size() >= 2 && m_parts->holeCards[1]->IsDealtFaceDown()) {
    CTndPokerTablePlayerCard& card = *m_parts->holeCards[1];
    card.SetCard(card.GetFaceId(), m_table ? m_table->GetDealFromPoint() : libvint::SPoint{}, false, false, true);
  }
  if (m_parts->revealHint) m_parts->revealHint->SetVisible(false);
}

void CTndPokerTablePlayerContainer::SetBounty(const TTndString<char>& text, bool notRealMoney) {
  bool made = false;
  if (!m_bountyBadge && !text.empty() && m_parts != nullptr) {
    const STndSeatChildFactories factories = TndGetSeatChildFactories();
    if (!factories.bountyBadge) return;
    m_bountyBadge = factories.bountyBadge();
    if (!m_bountyBadge) return;
    m_bountyBadge->SetContainer(m_parts->bountyContainer);
    if (!m_bountyBadge->Create(m_parts->root, m_definitions)) {
      m_bountyBadge.reset();
      return;
    }
    made = true;
  }
  if (!m_bountyBadge) return;
  m_bountyBadge->SetBounty(text, notRealMoney);
  if (made) UpdateBountyBadgePosition();
}

void CTndPokerTablePlayerContainer::SetConnectionStatus(int32_t status) {
  ShowDisconnectedIndicator(status == 0 || status == 4);
}

void CTndPokerTablePlayerContainer::StartTimeBankCountdown(int32_t seconds) {
  if (m_parts == nullptr) return;
  m_timeBankSeconds = seconds;
  if (!m_parts->timeBankText) return;
  if (seconds != 0) {
    m_parts->timeBankText->SetTimer(1000, true);
    OnTimeBankTick();
    m_parts->timeBankText->SetVisible(true);
    return;
  }
  m_parts->timeBankText->SetVisible(false);
  m_parts->timeBankText->SetTimer(0, false);
}

void CTndPokerTablePlayerContainer::OnTimeBankTick() {
  if (m_parts == nullptr) return;
  if (m_parts->timeBankGroup) m_parts->timeBankGroup->SetVisible(m_timeBankSeconds > 0);
  if (m_parts->timeBankText) {
    if (m_timeBankSeconds > 0) {
      m_parts->timeBankText->SetText(TndFormatDuration(static_cast<uint64_t>(m_timeBankSeconds), true, true));
      m_parts->timeBankText->SetVisible(true);
    } else {
      m_parts->timeBankText->SetVisible(false);
      m_parts->timeBankText->SetTimer(0, false);
    }
  }
  --m_timeBankSeconds;
}

void CTndPokerTablePlayerContainer::UpdateRebuyIndicator() {
  if (m_parts == nullptr || !m_parts->rebuyImage) return;
  bool shown = false;
  uint32_t color = m_rebuyColor;
  if (m_hero && m_table != nullptr) {
    const auto parameters = m_table->GetTableParameters();
    if (parameters && parameters->cashGameId > 0 && m_table->CanTopUp()) {
      shown = true;
    } else if (m_table->IsAddOnAvailable()) {
      shown = true;
      color = m_addOnColor;
    } else if (m_table->IsRebuyAvailable()) {
      shown = true;
    }
  }
  if (shown) {
    m_parts->rebuyImage->SetColor(color | 0xFF000000u);
    if (m_hudService == nullptr && m_parts->avatar) m_parts->avatar->SetTouchable(true);
  } else if (m_hudService == nullptr && m_parts->avatar) {
    m_parts->avatar->SetTouchable(false);
  }
  m_parts->rebuyImage->SetVisible(shown);
  if (m_parts->rebuyArea) m_parts->rebuyArea->SetVisible(shown);
}

void CTndPokerTablePlayerContainer::SetAvatarPicture(int32_t avatarId) {
  if (m_parts != nullptr && m_parts->avatar && avatarId > 0) {
    m_parts->avatar->SetAvatarId(static_cast<uint32_t>(avatarId));
  }
}

void CTndPokerTablePlayerContainer::ForwardEquityBoxCall() {
  if (m_equityBox) m_equityBox->RequestStreetRefresh();
}

}  // namespace tndpokerlib
