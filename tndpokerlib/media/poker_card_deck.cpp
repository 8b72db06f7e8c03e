#include "tndpokerlib/media/poker_card_deck.h"

#include <algorithm>

#include "foundation/variant.h"
#include "libvint/animation/tween.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/tree_lock.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"

namespace tndpokerlib {

namespace {

constexpr float kFaceUp = 180.0f;
constexpr int32_t kTurnIndex = 3;
constexpr int32_t kRiverIndex = 4;

bool ReadPoint(const CTndVariant& value, platform::gpu::SFloat3& point) {
  if (value.GetType() != CTndVariant::TYPE_VECTOR || value.Count() < 2) return false;
  const TndVariantVector& parts = value.GetVector();
  point = {parts[0]->ToFloat(), parts[1]->ToFloat(), parts.size() > 2 ? parts[2]->ToFloat() : 0.0f};
  return true;
}

int32_t Whole(float value) { return static_cast<int32_t>(value); }

}  // namespace

CTndPokerCardDeck::CTndPokerCardDeck() = default;

CTndPokerCardDeck::~CTndPokerCardDeck() {
  if (libvint::IJuggler* juggler = Juggler()) {
    for (const auto& tween : m_tweens) juggler->Remove(tween);
  }
  for (const auto& card : m_cards) card->RemoveFromParent();
}

bool CTndPokerCardDeck::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) {
  m_scene = std::dynamic_pointer_cast<libvint::CDisplayObject>(parent);
  if (!m_scene) return false;
  const libvint::CTreeLock lock(*m_scene);
  CTndVariant* value = nullptr;
  if (definitions.TryGet("pile_position", &value)) ReadPoint(*value, m_pilePosition);
  if (definitions.TryGet("board_positions", &value)) {
    for (const TndVariantPtr& position : value->GetVector()) {
      platform::gpu::SFloat3 point;
      if (position && ReadPoint(*position, point)) m_boardPositions.push_back(point);
    }
  }
  if (definitions.TryGet("deal_time", &value)) m_dealTimeMs = std::max(value->ToInt32(), 1);
  CTndVariant record;
  record.SetKey("deckId", m_deckName);
  if (!m_backName.empty()) record.SetKey("brand", m_backName);
  if (definitions.TryGet("size3d", &value)) record.SetKey("size3d", *value);
  for (int32_t i = 0; i < m_pileDepth; ++i) {
    auto card = std::make_shared<CTndPokerPlayingCard3D>();
    card->LoadDefinition(record);
    m_scene->AddChild(card);
    m_cards.push_back(std::move(card));
    m_onTable.push_back(false);
    PlaceOnPile(i);
  }
  return true;
}

bool CTndPokerCardDeck::Show(bool show) {
  if (show == m_shown || !m_scene) return false;
  m_shown = show;
  m_scene->SetVisible(show);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerCardDeck::GetRootObject() { return m_scene; }

int32_t CTndPokerCardDeck::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return 1; }

void CTndPokerCardDeck::SetPileDepth(int32_t depth) {
  if (m_cards.empty() && depth > 0) m_pileDepth = depth;
}

void CTndPokerCardDeck::SetCardDeckName(const TTndString<char>& deck) {
  m_deckName = deck;
  for (const auto& card : m_cards) card->SetDeckId(deck);
}

void CTndPokerCardDeck::SetCardBackName(const TTndString<char>& back) {
  m_backName = back;
  for (const auto& card : m_cards) card->SetBrand(back);
}

void CTndPokerCardDeck::ShowCards(bool show) {
  m_pileShown = show;
  for (size_t i = 0; i < m_cards.size(); ++i) {
    if (!m_onTable[i]) m_cards[i]->SetVisible(show);
  }
}

void CTndPokerCardDeck::SetStepMessage(int32_t step, uint32_t messageId) {
  if (step >= 0 && step < static_cast<int32_t>(m_stepMessages.size()))
    m_stepMessages[static_cast<size_t>(step)] = messageId;
}

void CTndPokerCardDeck::DealFlop(const std::vector<TTndString<char>>& codes, const TTndString<char>&, bool animate,
                                 int32_t timeMs, int32_t, bool) {
  if (codes.size() != 3) return;
  Deal({kStepFlop, 0, codes, animate, timeMs});
}

void CTndPokerCardDeck::DealTurn(const TTndString<char>& code, const TTndString<char>&, bool animate, int32_t timeMs,
                                 int32_t, bool) {
  Deal({kStepTurn, kTurnIndex, {code}, animate, timeMs});
}

void CTndPokerCardDeck::DealRiver(const TTndString<char>& code, const TTndString<char>&, bool animate, int32_t timeMs,
                                  int32_t, bool) {
  Deal({kStepRiver, kRiverIndex, {code}, animate, timeMs});
}

void CTndPokerCardDeck::Deal(SDeal deal) {
  if (!m_scene || deal.first + static_cast<int32_t>(deal.codes.size()) > static_cast<int32_t>(m_cards.size())) return;
  const libvint::CTreeLock lock(*m_scene);
  if (m_dealing) {
    m_queue.push_back(std::move(deal));
    return;
  }
  Start(deal);
}

void CTndPokerCardDeck::Start(const SDeal& deal) {
  const auto count = static_cast<int32_t>(deal.codes.size());
  const bool animate = deal.animate && m_animationsEnabled && Juggler();
  const int32_t timeMs = deal.timeMs > 0 ? deal.timeMs : m_dealTimeMs;
  m_dealing = true;
  m_tweens.clear();
  for (int32_t k = 0; k < count; ++k) {
    const int32_t index = deal.first + k;
    CTndPokerPlayingCard3D& card = *m_cards[static_cast<size_t>(index)];
    card.SetFaceId(deal.codes[static_cast<size_t>(k)], false);
    card.SetVisible(true);
    const platform::gpu::SFloat3 to =
        index < static_cast<int32_t>(m_boardPositions.size())
            ? m_boardPositions[static_cast<size_t>(index)]
            : platform::gpu::SFloat3{m_pilePosition.x + 80.0f * (index + 1), m_pilePosition.y, m_pilePosition.z};
    if (!animate) {
      card.SetPosition3D(Whole(to.x), Whole(to.y), Whole(to.z));
      card.SetRotationX(kFaceUp);
      continue;
    }
    auto tween = std::make_shared<libvint::CTween>(m_cards[static_cast<size_t>(index)], timeMs, "easeOut");
    tween->MoveTo(to.x, to.y);
    tween->Animate("z", CTndVariant().SetInt32(Whole(to.z)));
    tween->Animate("rotationx", CTndVariant().SetFloat(kFaceUp));
    m_tweens.push_back(tween);
  }
  if (!animate) {
    Finish(deal.step, deal.first, count);
    return;
  }
  // The last card's end finishes the step, on the render thread: the deck
  // takes the scene's lock and holds itself only weakly.
  std::weak_ptr<CTndPokerCardDeck> weak = weak_from_this();
  m_tweens.back()->SetOnComplete(
      [weak, step = deal.step, first = deal.first, count](const CTndVariant&) {
        const std::shared_ptr<CTndPokerCardDeck> self = weak.lock();
        if (!self || !self->m_scene) return;
        const libvint::CTreeLock lock(*self->m_scene);
        self->Finish(step, first, count);
      },
      CTndVariant());
  for (const auto& tween : m_tweens) Juggler()->Add(tween);
}

void CTndPokerCardDeck::Finish(int32_t step, int32_t first, int32_t count) {
  if (!m_dealing) return;
  for (int32_t k = 0; k < count; ++k) m_onTable[static_cast<size_t>(first + k)] = true;
  m_dealing = false;
  m_tweens.clear();
  const uint32_t message = m_stepMessages[static_cast<size_t>(step)];
  if (message != 0) m_scene->PostMessage(message, CTndVariant());
  if (m_queue.empty()) return;
  const SDeal next = std::move(m_queue.front());
  m_queue.pop_front();
  Start(next);
}

void CTndPokerCardDeck::PlaceOnPile(int32_t index) {
  CTndPokerPlayingCard3D& card = *m_cards[static_cast<size_t>(index)];
  card.SetHighlighted(false);
  card.SetFaceId("", true);
  card.SetPosition3D(Whole(m_pilePosition.x), Whole(m_pilePosition.y), Whole(m_pilePosition.z));
  card.SetRotationX(0.0f);
  card.SetVisible(m_pileShown);
  m_onTable[static_cast<size_t>(index)] = false;
}

void CTndPokerCardDeck::TakeBackTurn() {
  if (!m_scene || static_cast<int32_t>(m_cards.size()) <= kTurnIndex) return;
  const libvint::CTreeLock lock(*m_scene);
  PlaceOnPile(kTurnIndex);
}

void CTndPokerCardDeck::TakeBackRiver() {
  if (!m_scene || static_cast<int32_t>(m_cards.size()) <= kRiverIndex) return;
  const libvint::CTreeLock lock(*m_scene);
  PlaceOnPile(kRiverIndex);
}

void CTndPokerCardDeck::ResetTable() {
  if (!m_scene) return;
  const libvint::CTreeLock lock(*m_scene);
  if (libvint::IJuggler* juggler = Juggler()) {
    for (const auto& tween : m_tweens) juggler->Remove(tween);
  }
  m_tweens.clear();
  m_queue.clear();
  m_dealing = false;
  for (int32_t i = 0; i < static_cast<int32_t>(m_cards.size()); ++i) PlaceOnPile(i);
}

// The clearing animation records belong to the table's definitions, which
// this deck does not read: the board is cleared at once either way.
void CTndPokerCardDeck::ClearTableCards(bool) { ResetTable(); }

int32_t CTndPokerCardDeck::GetBoardCardCount() const {
  return static_cast<int32_t>(std::count(m_onTable.begin(), m_onTable.end(), true));
}

bool CTndPokerCardDeck::IsOnTable(int32_t index) const {
  return index < static_cast<int32_t>(m_onTable.size()) && m_onTable[static_cast<size_t>(index)];
}

void CTndPokerCardDeck::HighlightCards(const TTndString<char>& codes) {
  for (size_t i = 0; i < m_cards.size(); ++i) {
    const TTndString<char>& face = m_cards[i]->GetFaceId();
    bool found = false;
    for (size_t at = 0; m_onTable[i] && !face.empty() && at + 2 <= codes.size(); at += 2) {
      found = found || codes.compare(at, 2, face) == 0;
    }
    m_cards[i]->SetHighlighted(found);
  }
}

void CTndPokerCardDeck::ClearHighlights() {
  for (const auto& card : m_cards) card->SetHighlighted(false);
}

libvint::IJuggler* CTndPokerCardDeck::Juggler() const {
  if (m_juggler) return m_juggler;
  libvint::IStage* stage = m_scene ? m_scene->GetStage() : nullptr;
  libvint::IWindow* window = stage ? stage->GetWindow() : nullptr;
  return window ? window->GetJuggler() : nullptr;
}

}  // namespace tndpokerlib
