#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "platform/gpu/vector.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class CTndPokerPlayingCard3D;

namespace libvint {
class CDisplayObject;
class CTween;
class IJuggler;
}  // namespace libvint

namespace tndpokerlib {

// A deck of 3D cards in a 3D scene: a pile of face-down cards from which hole
// cards are dealt to seats (seat count x cards per seat, first in the pile)
// and the flop, the turn and the river face up onto the board, moving and
// turning over the deal time, or at once. A deal asked while another runs
// waits for it; each finished step posts its message from the scene (1 per
// hole card with {"idxPlayer"}, 2 after the last hole card, 3 flop, 4 turn,
// 5 river; a street already lying there is not dealt or announced again).
// The board cards container and the promotion games own it (made
// shared); calls come with the scene's stage locked, and the tweens run on
// the scene's window's juggler, finishing under the same lock.
// Its record is the scene's tag "configurationId" entry of the definitions
// given to Create, else those definitions themselves. Keys: "pile_position"
// [x, y, z], "board_positions" (up to five [x, y, z], scene pixels),
// "seat_positions" (seat id -> [x, y, z] of its first card), "seat_card_offset"
// [dx, dy, dz] between a seat's cards, "deal_time" (ms, 300),
// "preflop_card_delay" (ms between hole cards, 100), "size3d" for the cards,
// "board_animations" (a situation name -> {"transition", "card_delay" ms
// between a street's cards, "appear": the card turns over in its place,
// "rabbit": the card shows the rabbit mark}; "default" for an empty or
// unknown name) and "clear_table_cards" {"time", "transition"}.
//   deck->Create(scene, record); deck->SetStepMessage(3, kFlopDealt);
//   deck->DealFlop({"as", "kd", "7c"}, "", true, 400, -1, false);
class CTndPokerCardDeck : public ITndAppCommonUIView,
                          public libvint::IWindowMessageCallback,
                          public std::enable_shared_from_this<CTndPokerCardDeck> {
 public:
  static constexpr int32_t kStepHoleCard = 1;
  static constexpr int32_t kStepHoleCardsDealt = 2;
  static constexpr int32_t kStepFlop = 3;
  static constexpr int32_t kStepTurn = 4;
  static constexpr int32_t kStepRiver = 5;
  static constexpr int32_t kBoardPileDepth = 5;
  static constexpr int32_t kBoardCards = 5;

  CTndPokerCardDeck();
  ~CTndPokerCardDeck() override;

  // Builds the pile's cards in the scene object from the deck's record.
  // False without a scene.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t, int32_t = 0) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  // 0 for the table's deal message while it is handled; 1 for any other.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // Before Create: how many cards the pile holds (the board uses 5, the
  // promotion game 9: four hole cards and the board).
  void SetPileDepth(int32_t depth);
  void SetCardCount(int32_t count) { SetPileDepth(count); }
  // Their product is the number of hole cards, the first cards of the pile.
  void SetSeatCount(int32_t count);
  void SetCardsPerSeat(int32_t count);
  void SetAnimatedDeal(bool animated) { m_animatedDeal = animated; }
  void SetHandleTableDealMessage(bool handle) { m_handleDealMessage = handle; }
  void SetCardDeckName(const TTndString<char>& deck);
  void SetCardDeck(const TTndString<char>& deck) { SetCardDeckName(deck); }
  void SetCardBackName(const TTndString<char>& back);
  void SetCardBack(const TTndString<char>& back) { SetCardBackName(back); }
  // Shows or hides the cards still in the pile.
  void ShowCards(bool show);
  void SetStackVisible(bool show) { ShowCards(show); }
  // Off deals at once whatever the animate flag says.
  void SetAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }
  // The message posted from the scene when the step completes; 0 posts none.
  void SetStepMessage(int32_t step, uint32_t messageId);
  // Card i to seat ids[i mod count], one after another. False while a deal
  // runs, without seat ids, or with more codes than hole cards.
  bool DealHoleCards(const std::vector<TTndString<char>>& codes, const std::vector<TTndString<char>>& seatIds,
                     bool animate);
  void DealFlop(const std::vector<TTndString<char>>& codes, const TTndString<char>& situation, bool animate,
                int32_t timeMs, int32_t unused = -1, bool unusedFlag = false);
  void DealTurn(const TTndString<char>& code, const TTndString<char>& situation, bool animate, int32_t timeMs,
                int32_t unused = -1, bool unusedFlag = false);
  void DealRiver(const TTndString<char>& code, const TTndString<char>& situation, bool animate, int32_t timeMs,
                 int32_t unused = -1, bool unusedFlag = false);
  // That card back to the pile at once.
  void TakeBackTurn();
  void TakeBackRiver();
  // Stops the deals and puts every card back on the pile at once.
  void ResetTable();
  void ResetDeal() { ResetTable(); }
  // The board and hole cards go back to the pile, moving when animated.
  void ClearTableCards(bool animate);
  void ClearTable(bool animate) { ClearTableCards(animate); }
  // Board cards on the board and not moving.
  int32_t GetBoardCardCount() const;
  bool IsFlopOnTable() const {
    return IsOnTable(m_boardFirst) && IsOnTable(m_boardFirst + 1) && IsOnTable(m_boardFirst + 2);
  }
  bool IsTurnOnTable() const { return IsOnTable(m_boardFirst + 3); }
  bool IsRiverOnTable() const { return IsOnTable(m_boardFirst + 4); }
  bool IsDealing() const { return m_dealing; }
  // Highlights the dealt cards whose codes occur in the text (codes of two
  // characters one after another) and unhighlights the others.
  void HighlightCards(const TTndString<char>& codes);
  void HighlightWinningCards(const TTndString<char>& codes) { HighlightCards(codes); }
  void ClearHighlights();

  const std::vector<std::shared_ptr<CTndPokerPlayingCard3D>>& GetCards() const { return m_cards; }
  // Board card k (0 to 4); null when the pile has none.
  CTndPokerPlayingCard3D* GetBoardCard(int32_t k) const;
  int32_t GetHoleCardCount() const { return m_boardFirst; }
  // The juggler the tweens run on in place of the window's, for a window
  // without one; not owned.
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }

 private:
  struct SDeal {
    int32_t step = 0;
    int32_t first = 0;
    std::vector<TTndString<char>> codes;
    bool animate = false;
    int32_t timeMs = 0;
    TTndString<char> situation;
    // Hole cards: the seat id of each card.
    std::vector<TTndString<char>> seats;
  };
  struct SVariant {
    TTndString<char> transition = "easeOut";
    int32_t cardDelayMs = 0;
    bool appear = false;
    bool rabbit = false;
  };

  void ReadRecord(const CTndVariant& record);
  void Deal(SDeal deal);
  void Start(const SDeal& deal);
  void StartHoleCards(const SDeal& deal, bool animate, int32_t timeMs);
  void StartBoard(const SDeal& deal, bool animate, int32_t timeMs);
  void StartClearing();
  void Finish(int32_t step, int32_t first, int32_t count);
  void FinishClearing();
  void LandHoleCard(int32_t index, const TTndString<char>& seat);
  void StartNext();
  void PostStep(int32_t step, const CTndVariant& data);
  void StopTweens();
  void PlaceOnPile(int32_t index);
  bool IsOnTable(int32_t index) const;
  SVariant Variant(const TTndString<char>& situation) const;
  platform::gpu::SFloat3 HoleCardPlace(const TTndString<char>& seat, int32_t nth) const;
  libvint::IJuggler* Juggler() const;

  std::shared_ptr<libvint::CDisplayObject> m_scene;
  std::vector<std::shared_ptr<CTndPokerPlayingCard3D>> m_cards;
  std::vector<bool> m_onTable;
  std::vector<std::shared_ptr<libvint::CTween>> m_tweens;
  std::deque<SDeal> m_queue;
  std::vector<platform::gpu::SFloat3> m_boardPositions;
  std::map<TTndString<char>, platform::gpu::SFloat3> m_seatPositions;
  platform::gpu::SFloat3 m_seatCardOffset{20.0f, 0.0f, 0.0f};
  platform::gpu::SFloat3 m_pilePosition;
  std::map<TTndString<char>, SVariant> m_variants;
  int32_t m_clearTimeMs = 0;
  TTndString<char> m_clearTransition = "easeIn";
  std::array<uint32_t, 6> m_stepMessages{};
  TTndString<char> m_deckName = "normal";
  TTndString<char> m_backName;
  int32_t m_pileDepth = kBoardPileDepth;
  int32_t m_seatCount = 0;
  int32_t m_cardsPerSeat = 0;
  // The first board card; the hole cards come before it.
  int32_t m_boardFirst = 0;
  int32_t m_dealTimeMs = 300;
  int32_t m_holeCardDelayMs = 100;
  bool m_dealing = false;
  bool m_animationsEnabled = true;
  bool m_animatedDeal = true;
  bool m_handleDealMessage = true;
  bool m_shown = true;
  bool m_pileShown = true;
  libvint::IJuggler* m_juggler = nullptr;
};

}  // namespace tndpokerlib
