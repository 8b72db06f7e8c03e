#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "platform/gpu/vector.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class CTndPokerPlayingCard3D;

namespace libvint {
class CDisplayObject;
class CTween;
class IJuggler;
}  // namespace libvint

namespace tndpokerlib {

// The table's deck of 3D cards: a pile of face-down cards in a 3D scene from
// which the flop, the turn and the river are dealt face up onto the board,
// moving and turning over the deal time, or at once. A deal asked while
// another runs waits for it; each finished step posts its message (3 flop, 4
// turn, 5 river) from the scene. The board cards container owns it (made
// shared); calls come with the scene's stage locked, and the deal tweens run
// on the scene's window's juggler, finishing under the same lock.
// Definition keys of its record: "pile_position" [x, y, z], "board_positions"
// (up to the pile depth of [x, y, z], scene pixels), "deal_time" (ms, 300)
// and "size3d" for the cards.
//   deck->Create(scene, record); deck->SetStepMessage(3, kFlopDealt);
//   deck->DealFlop({"as", "kd", "7c"}, "", true, 400, -1, false);
class CTndPokerCardDeck : public ITndAppCommonUIView,
                          public libvint::IWindowMessageCallback,
                          public std::enable_shared_from_this<CTndPokerCardDeck> {
 public:
  static constexpr int32_t kStepFlop = 3;
  static constexpr int32_t kStepTurn = 4;
  static constexpr int32_t kStepRiver = 5;
  static constexpr int32_t kBoardPileDepth = 5;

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
  // Handles no message of its own: 1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // Before Create: how many cards the pile holds (the board uses 5).
  void SetPileDepth(int32_t depth);
  void SetCardCount(int32_t count) { SetPileDepth(count); }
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
  void ClearTableCards(bool animate);
  void ClearTable(bool animate) { ClearTableCards(animate); }
  // Cards on the board and not moving.
  int32_t GetBoardCardCount() const;
  bool IsFlopOnTable() const { return IsOnTable(0) && IsOnTable(1) && IsOnTable(2); }
  bool IsTurnOnTable() const { return IsOnTable(3); }
  bool IsRiverOnTable() const { return IsOnTable(4); }
  bool IsDealing() const { return m_dealing; }
  // Highlights the board cards whose codes occur in the text (codes of two
  // characters one after another) and unhighlights the others.
  void HighlightCards(const TTndString<char>& codes);
  void HighlightWinningCards(const TTndString<char>& codes) { HighlightCards(codes); }
  void ClearHighlights();

  const std::vector<std::shared_ptr<CTndPokerPlayingCard3D>>& GetCards() const { return m_cards; }
  // The juggler the deal tweens run on in place of the window's, for a
  // window without one; not owned.
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }

 private:
  struct SDeal {
    int32_t step = 0;
    int32_t first = 0;
    std::vector<TTndString<char>> codes;
    bool animate = false;
    int32_t timeMs = 0;
  };

  void Deal(SDeal deal);
  void Start(const SDeal& deal);
  void Finish(int32_t step, int32_t first, int32_t count);
  void PlaceOnPile(int32_t index);
  bool IsOnTable(int32_t index) const;
  libvint::IJuggler* Juggler() const;

  std::shared_ptr<libvint::CDisplayObject> m_scene;
  std::vector<std::shared_ptr<CTndPokerPlayingCard3D>> m_cards;
  std::vector<bool> m_onTable;
  std::vector<std::shared_ptr<libvint::CTween>> m_tweens;
  std::deque<SDeal> m_queue;
  std::vector<platform::gpu::SFloat3> m_boardPositions;
  platform::gpu::SFloat3 m_pilePosition;
  std::array<uint32_t, 6> m_stepMessages{};
  TTndString<char> m_deckName = "normal";
  TTndString<char> m_backName;
  int32_t m_pileDepth = kBoardPileDepth;
  int32_t m_dealTimeMs = 300;
  bool m_dealing = false;
  bool m_animationsEnabled = true;
  bool m_shown = true;
  bool m_pileShown = true;
  libvint::IJuggler* m_juggler = nullptr;
};

}  // namespace tndpokerlib
