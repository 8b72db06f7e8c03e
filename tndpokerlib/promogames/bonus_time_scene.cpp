#include "tndpokerlib/promogames/bonus_time_scene.h"

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/promogames/bonus_time_card_art.h"
#include "tndpokerlib/promogames/bonus_time_card_tweens.h"
#include "tndpokerlib/shell/app_game_module_base.h"

namespace tndpokerlib {

namespace {

libvint::CDisplayObject* Find(libvint::IStage* stage, const TTndString<char>& name) {
  return stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name)) : nullptr;
}

libvint::IAnimation* AnimationOf(libvint::CDisplayObject* object) {
  return object != nullptr ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation))
                           : nullptr;
}

libvint::ITweenAnimation* TweensOf(libvint::CDisplayObject* object) {
  return object != nullptr
             ? static_cast<libvint::ITweenAnimation*>(object->QueryKind(libvint::kQueryKindTweenAnimation))
             : nullptr;
}

// New key frames from the first one: a playing animation refuses them.
void Restart(const CBonusTimeScene::SCard& card, const CTndVariant& keyFrames) {
  if (card.animation == nullptr || card.tweens == nullptr) return;
  card.animation->SetPlaying(false);
  if (card.tweens->SetTweensVariant(keyFrames) != 0) return;
  card.animation->SetCurrentFrame(0);
  card.animation->SetPlaying(true);
}

void Replay(libvint::CDisplayObject* object) {
  libvint::IAnimation* animation = AnimationOf(object);
  if (animation == nullptr) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(0);
  animation->SetPlaying(true);
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

}  // namespace

CBonusTimeScene::SCard CBonusTimeScene::CardOf(libvint::CDisplayObject* object) {
  SCard card;
  if (object == nullptr) return card;
  card.object = object;
  card.animation = AnimationOf(object);
  card.tweens = TweensOf(object);
  if (object->GetNumChildren() == 1) {
    card.image = dynamic_cast<libvint::CImage*>(object->GetChildObjectAt(0));
    card.text = dynamic_cast<libvint::CTextField*>(object->GetChildObjectAt(0));
  }
  return card;
}

void CBonusTimeScene::ReadDefinition(const CTndVariant& definition, int32_t orientation) {
  m_definition.DeepCopyFrom(definition);
  m_orientation = orientation;
  const CTndVariant& variables = TndRecord::Member(m_definition, "variables");
  m_textureIdFormat = TndRecord::TextMember(variables, "cardFormatTextureId");
  m_prizeTextIdFormat = TndRecord::TextMember(variables, "cardPrizeTextId");
}

void CBonusTimeScene::AddGroup(libvint::CDisplayObject* container, libvint::CDisplayObjectsCreator* creator,
                               const char* group, std::vector<SCard>& cards) {
  const char* suffix = m_orientation == CTndAppGameModuleBase::kOrientationPortrait ? "Portrait" : "Landscape";
  const CTndVariant* record =
      TndRecord::MemberPointer(m_definition, TTndString<char>::Format("%s%s", group, suffix).c_str());
  if (container == nullptr || creator == nullptr || record == nullptr) return;
  const std::shared_ptr<libvint::CDisplayObject> made = creator->CreateFromDefinition(*record);
  if (!made) return;
  container->AddChild(made);
  for (int32_t n = 0; n < made->GetNumChildren(); ++n) cards.push_back(CardOf(made->GetChildObjectAt(n)));
}

void CBonusTimeScene::BindGameStage(libvint::IStage* stage, libvint::CDisplayObjectsCreator* creator) {
  if (stage == nullptr || m_gameStage != nullptr) return;
  m_gameStage = stage;
  CTndStageLock lock(stage);
  if (auto* background = dynamic_cast<libvint::CImage*>(Find(stage, "promoGameBackgroundMainImage"))) {
    // The theme's art arrives with the first round's; the image takes it then.
    background->SetTextureByName(TTndString<char>::Format(
        "bonustime/background%s", m_orientation == CTndAppGameModuleBase::kOrientationPortrait ? "P" : "L"));
    background->SetVisible(true);
  }
  libvint::CDisplayObject* container = Find(stage, "promoGameStageTypeGameMainContainer");
  AddGroup(container, creator, kSelectionBacksGroup, m_selectionBacks);
  AddGroup(container, creator, kSelectionFrontsGroup, m_selectionFronts);
  AddGroup(container, creator, kPrizeBacksGroup, m_prizeBacks);
  AddGroup(container, creator, kPrizeFrontsGroup, m_prizeFronts);
  // The texts scale with their cards; the layout stage keeps window pixels.
  AddGroup(container, creator, kPrizeTextGroup, m_prizeTexts);
}

void CBonusTimeScene::BindLayoutStage(libvint::IStage* stage, const TTndString<char>& titleLangId) {
  if (stage == nullptr || m_layoutStage != nullptr) return;
  m_layoutStage = stage;
  CTndStageLock lock(stage);
  m_titleGroup = Find(stage, "bonusTimePromoGameTitleGroup");
  m_showTitle = Find(stage, "bonusTimePromoGameShowTitleAnimation");
  m_moveTitle = Find(stage, "bonusTimePromoGameMoveTitleAnimation");
  for (const char* name : {"bonusTimePromoGameShowTitle", "bonusTimePromoGameMoveTitle"}) {
    if (auto* title = dynamic_cast<libvint::CTextField*>(Find(stage, name))) title->SetLangIdText(titleLangId);
  }
  m_infoPanel = CardOf(Find(stage, "BonusTimePromoGameInfoPanel"));
  m_pickPart = Find(stage, "BonusTimePromoGameInfoPanelPickCardTimer");
  m_pickTitle = dynamic_cast<libvint::CTextField*>(Find(stage, "BonusTimePromoGameInfoPanelPickCardTitle"));
  m_pickDescription = dynamic_cast<libvint::CTextField*>(Find(stage, "BonusTimePromoGameInfoPanelPickCardDescription"));
  m_winPart = Find(stage, "BonusTimePromoGameInfoPanelWin");
  m_winDescription = dynamic_cast<libvint::CTextField*>(Find(stage, "BonusTimePromoGameInfoPanelWinDescription"));
  m_losePart = Find(stage, "BonusTimePromoGameInfoPanelLose");
  if (Find(stage, "BonusTimePromoGameTimeLeftDigits") != nullptr) {
    for (int32_t n = 0;; ++n) {
      auto* digit = dynamic_cast<CDigitalDigitCell*>(
          Find(stage, TTndString<char>::Format("BonusTimePromoGameTimeLeftDigit%d", n)));
      if (digit == nullptr) break;
      digit->SetChar('0', true);
      m_digits.push_back(digit);
    }
  }
  m_exitButton = Find(stage, "promoGameButtonExit");
}

bool CBonusTimeScene::RunCardTweens(std::vector<SCard>& cards, const char* key, int32_t skip) {
  const CTndVariant* lists = TndBonusTimeCardTweens(TndRecord::Member(m_definition, key), m_orientation, cards.size());
  if (lists == nullptr) return false;
  for (size_t n = 0; n < cards.size(); ++n) {
    if (static_cast<int32_t>(n) != skip) Restart(cards[n], TndRecord::Element(*lists, n));
  }
  return true;
}

bool CBonusTimeScene::RunCardTween(std::vector<SCard>& cards, const char* key, int32_t index) {
  const CTndVariant* keyFrames =
      TndBonusTimeCardTween(TndRecord::Member(m_definition, key), m_orientation, cards.size(), index);
  if (keyFrames == nullptr) return false;
  Restart(cards[static_cast<size_t>(index)], *keyFrames);
  return true;
}

void CBonusTimeScene::ShowTitle() {
  CTndStageLock lock(m_layoutStage);
  SetVisible(m_titleGroup, true);
  Replay(m_showTitle);
  Replay(m_moveTitle);
}

void CBonusTimeScene::DealSelectionCards() {
  CTndStageLock lock(m_gameStage);
  RunCardTweens(m_selectionBacks, "defBonusTimeSelectionCardsDealAnimationTweens", -1);
}

void CBonusTimeScene::PlaySelectionCardsIdle() {
  CTndStageLock lock(m_gameStage);
  RunCardTweens(m_selectionBacks, "defBonusTimeSelectionCardsIdleAnimationTweens", -1);
}

void CBonusTimeScene::RevealPrizeCards() {
  CTndStageLock lock(m_gameStage);
  RunCardTweens(m_prizeFronts, "defBonusTimePrizeCardsRevealFrontAnimationTweens", -1);
  RunCardTweens(m_prizeBacks, "defBonusTimePrizeCardsRevealBackAnimationTweens", -1);
}

void CBonusTimeScene::HighlightWonPrize(int32_t prizeIndex) {
  CTndStageLock lock(m_gameStage);
  RunCardTween(m_prizeFronts, "defBonusTimePrizeCardsHighlightPrizeAnimationTweens", prizeIndex);
}

void CBonusTimeScene::PickCardFirstStage(int32_t target) {
  RaisePickedCard(target);
  CTndStageLock lock(m_gameStage);
  RunCardTween(m_selectionBacks, "defBonusTimePickCardFirstStageBackAnimationTweens", target);
}

void CBonusTimeScene::PickCardSecondStage(int32_t target) {
  CTndStageLock lock(m_gameStage);
  RunCardTween(m_selectionFronts, "defBonusTimePickCardSecondStageFrontAnimationTweens", target);
  RunCardTween(m_selectionBacks, "defBonusTimePickCardSecondStageBackAnimationTweens", target);
}

void CBonusTimeScene::PutBackPickedCard(int32_t target) {
  CTndStageLock lock(m_gameStage);
  RunCardTween(m_selectionFronts, "defBonusTimePutBackPickedCardFrontAnimationTweens", target);
}

void CBonusTimeScene::RevealAllSelectionCards(int32_t target) {
  CTndStageLock lock(m_gameStage);
  RunCardTweens(m_selectionFronts, "defBonusTimeRevealAllSelectionCardsFrontAnimationTweens", target);
  RunCardTweens(m_selectionBacks, "defBonusTimeRevealAllSelectionCardsBackAnimationTweens", target);
}

void CBonusTimeScene::HideCardFronts() {
  CTndStageLock lock(m_gameStage);
  RunCardTweens(m_selectionFronts, "defBonusTimeSelectionCardsHideFrontAnimationTweens", -1);
  RunCardTweens(m_prizeFronts, "defBonusTimePrizeCardsHideFrontAnimationTweens", -1);
}

void CBonusTimeScene::ShowPrizeCardsText() {
  CTndStageLock lock(m_gameStage);
  RunCardTweens(m_prizeTexts, "defBonusTimeShowPrizeCardsTextTweens", -1);
}

void CBonusTimeScene::HidePrizeCardsText() {
  CTndStageLock lock(m_gameStage);
  RunCardTweens(m_prizeTexts, "defBonusTimeHidePrizeCardsTextTweens", -1);
}

bool CBonusTimeScene::SetFaces(std::vector<SCard>& cards, const std::vector<int32_t>& numbers) {
  if (cards.empty() || cards.size() != numbers.size()) return false;
  for (size_t n = 0; n < cards.size(); ++n) {
    const TTndString<char> id = TndBonusTimeNumberedId(m_textureIdFormat, numbers[n]);
    if (cards[n].image != nullptr && !id.empty()) cards[n].image->SetTextureByName(id);
  }
  return true;
}

bool CBonusTimeScene::ShowPrizeCardFaces(const std::vector<std::pair<int32_t, int32_t>>& prizes) {
  std::vector<int32_t> cardIds;
  for (const auto& prize : prizes) cardIds.push_back(prize.second);
  CTndStageLock lock(m_gameStage);
  return SetFaces(m_prizeFronts, cardIds);
}

bool CBonusTimeScene::ShowSelectionCardFaces(const std::vector<int32_t>& revealCards) {
  CTndStageLock lock(m_gameStage);
  return SetFaces(m_selectionFronts, revealCards);
}

bool CBonusTimeScene::ShowPrizeCardTexts(const std::vector<std::pair<int32_t, int32_t>>& prizes) {
  if (m_prizeTexts.empty() || m_prizeTexts.size() != prizes.size()) return false;
  CTndStageLock lock(m_gameStage);
  for (size_t n = 0; n < prizes.size(); ++n) {
    const TTndString<char> id = TndBonusTimeNumberedId(m_prizeTextIdFormat, prizes[n].first);
    if (m_prizeTexts[n].text != nullptr && !id.empty()) m_prizeTexts[n].text->SetLangIdText(id);
  }
  return true;
}

void CBonusTimeScene::ShowInfoPanel(EPanel panel) {
  CTndStageLock lock(m_layoutStage);
  SetVisible(m_pickPart, panel == EPanel::PICK);
  SetVisible(m_winPart, panel == EPanel::WIN);
  SetVisible(m_losePart, panel == EPanel::LOSE);
  Restart(m_infoPanel, TndRecord::Member(m_definition, "defBonusTimeShowInfoPanelTweens"));
}

void CBonusTimeScene::HideInfoPanel() {
  CTndStageLock lock(m_layoutStage);
  Restart(m_infoPanel, TndRecord::Member(m_definition, "defBonusTimeHideInfoPanelTweens"));
}

void CBonusTimeScene::UpdatePickInfoTexts(int32_t secondsLeft, int32_t alertSeconds) {
  const bool alert = secondsLeft <= alertSeconds;
  CTndStageLock lock(m_layoutStage);
  if (m_pickTitle != nullptr) {
    m_pickTitle->SetLangIdText(alert ? "bonustime.promoGame.autoSelectionTitle" : "bonustime.promoGame.infoTitle");
  }
  if (m_pickDescription != nullptr) {
    m_pickDescription->SetLangIdText(alert ? "bonustime.promoGame.autoSelectionDescription"
                                           : "bonustime.promoGame.infoDescription");
  }
}

void CBonusTimeScene::ShowWinDescription(const TTndString<char>& text) {
  CTndStageLock lock(m_layoutStage);
  if (m_winDescription != nullptr) m_winDescription->SetText(text);
}

void CBonusTimeScene::SetExitButtonVisible(bool visible) {
  CTndStageLock lock(m_layoutStage);
  SetVisible(m_exitButton, visible);
}

void CBonusTimeScene::SetSelectionCardsCursor(int32_t cursor) {
  CTndStageLock lock(m_gameStage);
  for (const SCard& card : m_selectionBacks) {
    if (card.image != nullptr) card.image->SetCursor(cursor);
  }
}

void CBonusTimeScene::ShowTimeLeft(int32_t seconds) {
  const TTndString<char> text = TndBonusTimeTimeLeftText(seconds);
  CTndStageLock lock(m_layoutStage);
  for (size_t n = 0; n < m_digits.size(); ++n) {
    auto* digit = static_cast<CDigitalDigitCell*>(m_digits[n]);
    digit->SetChar(n < text.size() ? text[n] : '\0', true);
  }
}

void CBonusTimeScene::RaisePickedCard(int32_t index) {
  if (m_selectionFronts.size() != m_selectionBacks.size()) return;
  CTndStageLock lock(m_gameStage);
  for (size_t n = 0; n < m_selectionBacks.size(); ++n) {
    const int32_t z = static_cast<int32_t>(n) == index ? 1 : 0;
    if (m_selectionBacks[n].object != nullptr) m_selectionBacks[n].object->SetZOrder(z);
    if (m_selectionFronts[n].object != nullptr) m_selectionFronts[n].object->SetZOrder(z);
  }
}

int32_t CBonusTimeScene::SelectionCardAt(const libvint::IDisplayObject* sender) const {
  if (sender == nullptr) return -1;
  for (size_t n = 0; n < m_selectionBacks.size(); ++n) {
    if (m_selectionBacks[n].image != nullptr && m_selectionBacks[n].image == sender) return static_cast<int32_t>(n);
  }
  return -1;
}

}  // namespace tndpokerlib
