#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CImage;
class CTextField;
class IAnimation;
class IDisplayObject;
class IStage;
class ITweenAnimation;
}  // namespace libvint

namespace tndpokerlib {

// What the player sees of bonus time: on the game stage the selection cards
// (backs that take the clicks, and their faces), the prize cards and their
// texts, made from the definition's card groups; on the layout stage the
// title, the information panel with its countdown digits and the exit
// button. Each operation gives cards the definition's key-frame tweens and
// restarts them; the tweens' own messages tell the game when they end. The
// game module owns it; the module's window thread. Each operation locks the
// stage it changes.
class CBonusTimeScene {
 public:
  // One card: its tween animation and the one child it moves.
  struct SCard {
    libvint::CDisplayObject* object = nullptr;
    libvint::IAnimation* animation = nullptr;
    libvint::ITweenAnimation* tweens = nullptr;
    libvint::CImage* image = nullptr;
    libvint::CTextField* text = nullptr;
  };
  enum class EPanel { PICK, WIN, LOSE };

  static constexpr const char* kSelectionBacksGroup = "defBonusTimeSelectionCardBacksGroup";
  static constexpr const char* kSelectionFrontsGroup = "defBonusTimeSelectionCardFrontsGroup";
  static constexpr const char* kPrizeBacksGroup = "defBonusTimePrizeCardBacksGroup";
  static constexpr const char* kPrizeFrontsGroup = "defBonusTimePrizeCardFrontsGroup";
  static constexpr const char* kPrizeTextGroup = "defBonusTimePrizeCardTextGroup";

  // The card entry of a tween animation; an empty entry for anything else.
  static SCard CardOf(libvint::CDisplayObject* object);

  // The definition's tween lists and its card-art formats (copied).
  void ReadDefinition(const CTndVariant& definition, int32_t orientation);
  // Once per stage: the background, then the four card groups and the prize
  // texts added to the main container in stacking order.
  void BindGameStage(libvint::IStage* stage, libvint::CDisplayObjectsCreator* creator);
  // Once per stage: the title (its text by `titleLangId`), the panel, the
  // digits (each set to '0') and the exit button.
  void BindLayoutStage(libvint::IStage* stage, const TTndString<char>& titleLangId);

  void ShowTitle();
  void DealSelectionCards();
  void PlaySelectionCardsIdle();
  void RevealPrizeCards();
  void HighlightWonPrize(int32_t prizeIndex);
  void PickCardFirstStage(int32_t target);
  void PickCardSecondStage(int32_t target);
  void PutBackPickedCard(int32_t target);
  void RevealAllSelectionCards(int32_t target);
  void HideCardFronts();
  void ShowPrizeCardsText();
  void HidePrizeCardsText();
  // Card art by the definition's texture-id format; false (nothing set)
  // unless there is one card per number.
  bool ShowPrizeCardFaces(const std::vector<std::pair<int32_t, int32_t>>& prizes);
  bool ShowPrizeCardTexts(const std::vector<std::pair<int32_t, int32_t>>& prizes);
  bool ShowSelectionCardFaces(const std::vector<int32_t>& revealCards);
  void ShowInfoPanel(EPanel panel);
  void HideInfoPanel();
  // The automatic-selection texts at `alert` or fewer seconds left.
  void UpdatePickInfoTexts(int32_t secondsLeft, int32_t alertSeconds);
  void ShowWinDescription(const TTndString<char>& text);
  void SetExitButtonVisible(bool visible);
  // 3 the hand, 1 the arrow.
  void SetSelectionCardsCursor(int32_t cursor);
  // Minutes and seconds, a digit per cell; cells past the text blank.
  void ShowTimeLeft(int32_t seconds);
  // The picked card over the others; -1 lowers every card.
  void RaisePickedCard(int32_t index);

  // The selection card whose back's image is `sender`; -1 for none.
  int32_t SelectionCardAt(const libvint::IDisplayObject* sender) const;
  size_t GetSelectionCardCount() const { return m_selectionBacks.size(); }
  size_t GetPrizeCardCount() const { return m_prizeFronts.size(); }
  const TTndString<char>& GetPrizeTextIdFormat() const { return m_prizeTextIdFormat; }
  const std::vector<libvint::CDisplayObject*>& GetDigits() const { return m_digits; }

 private:
  // The per-card list on every card but `skip`; restarted.
  bool RunCardTweens(std::vector<SCard>& cards, const char* key, int32_t skip);
  bool RunCardTween(std::vector<SCard>& cards, const char* key, int32_t index);
  void AddGroup(libvint::CDisplayObject* container, libvint::CDisplayObjectsCreator* creator, const char* group,
                std::vector<SCard>& cards);
  bool SetFaces(std::vector<SCard>& cards, const std::vector<int32_t>& numbers);

  CTndVariant m_definition;
  int32_t m_orientation = 0;
  TTndString<char> m_textureIdFormat;
  TTndString<char> m_prizeTextIdFormat;
  libvint::IStage* m_gameStage = nullptr;
  libvint::IStage* m_layoutStage = nullptr;
  std::vector<SCard> m_selectionBacks;
  std::vector<SCard> m_selectionFronts;
  std::vector<SCard> m_prizeBacks;
  std::vector<SCard> m_prizeFronts;
  std::vector<SCard> m_prizeTexts;
  libvint::CDisplayObject* m_titleGroup = nullptr;
  libvint::CDisplayObject* m_showTitle = nullptr;
  libvint::CDisplayObject* m_moveTitle = nullptr;
  SCard m_infoPanel;
  libvint::CTextField* m_pickTitle = nullptr;
  libvint::CTextField* m_pickDescription = nullptr;
  libvint::CDisplayObject* m_pickPart = nullptr;
  libvint::CDisplayObject* m_winPart = nullptr;
  libvint::CTextField* m_winDescription = nullptr;
  libvint::CDisplayObject* m_losePart = nullptr;
  std::vector<libvint::CDisplayObject*> m_digits;
  libvint::CDisplayObject* m_exitButton = nullptr;
};

}  // namespace tndpokerlib
