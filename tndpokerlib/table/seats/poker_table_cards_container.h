#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/controls/stage_reference.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class IEvent;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerCardDeck;
class CTndPokerDataTableState;
class CTndPokerTextureServices;
class ITndPokerTable;

// The board of one table: owns the table's card deck on "tableCardsScene",
// follows the game state's "event_table_cards_change" (flop, turn, river,
// a hand joined late, a replay going back, an empty board) and keeps the
// deck in step with the card deck, card back and card-animation settings.
// The deck posts 109224-109226 from the scene as each street lands. The
// scene's tag holds one layout per seat count ("%d"). Owned by its table
// (shared); runs on the table window's message thread, display changes under
// the stage lock.
class CTndPokerTableCardsContainer : public libvint::IWindowMessageCallback, public ITndPokerTableCardsContainer {
 public:
  explicit CTndPokerTableCardsContainer(ITndPokerTable* table);
  ~CTndPokerTableCardsContainer() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Cards whose codes occur in the text are highlighted, the others not.
  void HighlightCards(const CTndVariant& cards) override;
  void ClearHighlights() override;
  virtual void ClearTableCards(bool animate);
  virtual void SetAnimateOnRefresh(bool animate) { m_animateOnRefresh = animate; }
  // On the board and no longer moving; false without a deck.
  bool IsFlopDealt() override;
  bool IsTurnDealt() override;
  bool IsRiverDealt() override;
  // The board update; without an event a full refresh from the table's state.
  virtual void OnTableCardsDataChanged(libvint::IEvent* event);
  virtual void RefreshDeck();
  virtual void AttachOrientation(int32_t orientation);
  // Loads the scene root's tag entry for the count.
  void SetPlayerCount(int32_t count) override;
  // Rabbit-hunt cards of a street (1 flop, 2 turn, 3 river) dealt with the
  // animation name as the deck's board variant; cleared when the time is over.
  void ShowRabbitHuntCards(int32_t street, const std::vector<TTndString<char>>& codes,
                           const TTndString<char>& animation) override;
  void OnRabbitHuntTimeOver() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& scene, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void ClearCards() { ClearTableCards(false); }
  // Every card back to the pile at once.
  void ResetTable();
  void Clear() override { ResetTable(); }
  CTndPokerCardDeck* GetDeck() const { return m_deck.get(); }

 private:
  libvint::CDisplayObject* SceneRoot(int32_t orientation) const;
  void Reapply(const std::vector<TTndString<char>>& board, int32_t count);
  bool CardAnimations() const;

  ITndPokerTable* m_table;
  // The window owns the stage; a model event after the table closed can
  // come after it is gone.
  CTndStageReference m_stage;
  bool m_shown = false;
  TTndString<char> m_sceneName;
  std::array<std::weak_ptr<libvint::CDisplayObject>, 3> m_sceneRoots;
  std::shared_ptr<libvint::CEventListener> m_changeListener;
  std::shared_ptr<CTndPokerCardDeck> m_deck;
  bool m_cardAnimations = true;
  bool m_animateOnRefresh = false;
  // The streets (1 flop, 2 turn, 3 river) whose cards are rabbit-hunt cards.
  std::array<bool, 4> m_rabbitStreets{};
  CTndPokerTextureServices* m_textures = nullptr;
  int32_t m_seatCount = 0;
  int32_t m_orientation = 2;
};

}  // namespace tndpokerlib
