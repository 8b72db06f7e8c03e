#include "tndpokerlib/table/seats/poker_card_deck.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/record_members.h"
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
constexpr int32_t kTurn = 3;
constexpr int32_t kRiver = 4;
// Hole cards and board cards together never exceed this.
constexpr int32_t kMaxCards = 64;

bool ReadPoint(const CTndVariant& value, platform::gpu::SFloat3& point) {
  if (value.GetType() != CTndVariant::TYPE_VECTOR || value.Count() < 2) return false;
  const TndVariantVector& parts = value.GetVector();
  if (!parts[0] || !parts[1]) return false;
  point = {parts[0]->ToFloat(), parts[1]->ToFloat(), parts.size() > 2 && parts[2] ? parts[2]->ToFloat() : 0.0f};
  return true;
}

using TndRecord::MemberPointer;

int32_t Whole(float value) { return static_cast<int32_t>(value); }

bool IsKnownFace(const TTndString<char>& code) { return !code.empty() && code != "unknown" && code != "none"; }

}  // namespace

CTndPokerCardDeck::CTndPokerCardDeck() = default;

CTndPokerCardDeck::~CTndPokerCardDeck() {
  StopTweens();
  if (!m_scene) return;
  // A game lets its deck go on its own thread while the render thread may be
  // laying the scene out.
  const libvint::CTreeLock lock(*m_scene);
  for (const auto& card : m_cards) card->RemoveFromParent();
}

bool CTndPokerCardDeck::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) {
  m_scene = std::dynamic_pointer_cast<libvint::CDisplayObject>(parent);
  if (!m_scene || !m_cards.empty()) return false;
  const libvint::CTreeLock lock(*m_scene);
  const CTndVariant* configurationId = MemberPointer(m_scene->GetTag(), "configurationId");
  const CTndVariant* own = configurationId && configurationId->GetType() == CTndVariant::TYPE_STRING
                               ? MemberPointer(definitions, configurationId->GetStringRef().c_str())
                               : nullptr;
  const CTndVariant& record = own ? *own : definitions;
  ReadRecord(record);
  CTndVariant cardRecord;
  cardRecord.SetKey("deckId", m_deckName);
  if (!m_backName.empty()) cardRecord.SetKey("brand", m_backName);
  if (const CTndVariant* size = MemberPointer(record, "size3d")) cardRecord.SetKey("size3d", *size);
  m_boardFirst = std::min(m_seatCount * m_cardsPerSeat, m_pileDepth);
  for (int32_t i = 0; i < m_pileDepth; ++i) {
    auto card = std::make_shared<CTndPokerPlayingCard3D>();
    card->LoadDefinition(cardRecord);
    m_scene->AddChild(card);
    m_cards.push_back(std::move(card));
    m_onTable.push_back(false);
    PlaceOnPile(i);
  }
  return true;
}

void CTndPokerCardDeck::ReadRecord(const CTndVariant& record) {
  if (const CTndVariant* pile = MemberPointer(record, "pile_position")) ReadPoint(*pile, m_pilePosition);
  if (const CTndVariant* board = MemberPointer(record, "board_positions");
      board && board->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& position : board->GetVector()) {
      platform::gpu::SFloat3 point;
      if (position && ReadPoint(*position, point)) m_boardPositions.push_back(point);
    }
  }
  if (const CTndVariant* seats = MemberPointer(record, "seat_positions");
      seats && seats->GetType() == CTndVariant::TYPE_MAP) {
    for (const auto& [seat, position] : seats->GetMap()) {
      platform::gpu::SFloat3 point;
      if (position && ReadPoint(*position, point)) m_seatPositions[seat] = point;
    }
  }
  if (const CTndVariant* offset = MemberPointer(record, "seat_card_offset")) ReadPoint(*offset, m_seatCardOffset);
  if (const CTndVariant* time = MemberPointer(record, "deal_time")) m_dealTimeMs = std::max(time->ToInt32(), 1);
  if (const CTndVariant* delay = MemberPointer(record, "preflop_card_delay"))
    m_holeCardDelayMs = std::max(delay->ToInt32(), 0);
  if (const CTndVariant* variants = MemberPointer(record, "board_animations");
      variants && variants->GetType() == CTndVariant::TYPE_MAP) {
    for (const auto& [name, entry] : variants->GetMap()) {
      if (!entry || entry->GetType() != CTndVariant::TYPE_MAP) continue;
      SVariant variant;
      if (const CTndVariant* transition = MemberPointer(*entry, "transition"))
        variant.transition = transition->ToString();
      if (const CTndVariant* delay = MemberPointer(*entry, "card_delay"))
        variant.cardDelayMs = std::max(delay->ToInt32(), 0);
      if (const CTndVariant* appear = MemberPointer(*entry, "appear")) variant.appear = appear->ToBool();
      if (const CTndVariant* rabbit = MemberPointer(*entry, "rabbit")) variant.rabbit = rabbit->ToBool();
      m_variants[name] = variant;
    }
  }
  if (const CTndVariant* clear = MemberPointer(record, "clear_table_cards")) {
    if (const CTndVariant* time = MemberPointer(*clear, "time")) m_clearTimeMs = std::max(time->ToInt32(), 0);
    if (const CTndVariant* transition = MemberPointer(*clear, "transition")) m_clearTransition = transition->ToString();
  }
}

bool CTndPokerCardDeck::Show(bool show) {
  if (show == m_shown || !m_scene) return false;
  m_shown = show;
  m_scene->SetVisible(show);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerCardDeck::GetRootObject() { return m_scene; }

int32_t CTndPokerCardDeck::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (id != VRM_TNDPOKERLIB_TABLE_DEAL || !m_handleDealMessage || !m_scene) return 1;
  ResetTable();
  return 0;
}

void CTndPokerCardDeck::SetPileDepth(int32_t depth) {
  if (m_cards.empty() && depth > 0) m_pileDepth = std::min(depth, kMaxCards);
}

void CTndPokerCardDeck::SetSeatCount(int32_t count) {
  if (m_cards.empty()) m_seatCount = std::clamp(count, 0, kMaxCards);
}

void CTndPokerCardDeck::SetCardsPerSeat(int32_t count) {
  if (m_cards.empty()) m_cardsPerSeat = std::clamp(count, 0, kMaxCards);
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
    if (!m_onTable[i] && m_cards[i]->GetFaceId().empty()) m_cards[i]->SetVisible(show);
  }
}

void CTndPokerCardDeck::SetStepMessage(int32_t step, uint32_t messageId) {
  if (step >= 0 && step < static_cast<int32_t>(m_stepMessages.size()))
    m_stepMessages[static_cast<size_t>(step)] = messageId;
}

bool CTndPokerCardDeck::DealHoleCards(const std::vector<TTndString<char>>& codes,
                                      const std::vector<TTndString<char>>& seatIds, bool animate) {
  if (!m_scene || m_dealing || seatIds.empty() || codes.empty() || codes.size() > static_cast<size_t>(m_boardFirst))
    return false;
  SDeal deal{kStepHoleCardsDealt, 0, codes, animate, 0, "", {}};
  for (size_t i = 0; i < codes.size(); ++i) deal.seats.push_back(seatIds[i % seatIds.size()]);
  Deal(std::move(deal));
  return true;
}

void CTndPokerCardDeck::DealFlop(const std::vector<TTndString<char>>& codes, const TTndString<char>& situation,
                                 bool animate, int32_t timeMs, int32_t, bool) {
  if (codes.size() != 3) return;
  Deal({kStepFlop, m_boardFirst, codes, animate, timeMs, situation, {}});
}

void CTndPokerCardDeck::DealTurn(const TTndString<char>& code, const TTndString<char>& situation, bool animate,
                                 int32_t timeMs, int32_t, bool) {
  Deal({kStepTurn, m_boardFirst + kTurn, {code}, animate, timeMs, situation, {}});
}

void CTndPokerCardDeck::DealRiver(const TTndString<char>& code, const TTndString<char>& situation, bool animate,
                                  int32_t timeMs, int32_t, bool) {
  Deal({kStepRiver, m_boardFirst + kRiver, {code}, animate, timeMs, situation, {}});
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
  if (deal.step == 0) {
    StartClearing();
    return;
  }
  const bool animate = deal.animate && m_animationsEnabled && Juggler() != nullptr;
  const int32_t timeMs = deal.timeMs > 0 ? deal.timeMs : m_dealTimeMs;
  m_dealing = true;
  m_tweens.clear();
  if (deal.step == kStepHoleCardsDealt) {
    StartHoleCards(deal, animate && m_animatedDeal, timeMs);
  } else {
    StartBoard(deal, animate, timeMs);
  }
}

void CTndPokerCardDeck::StartBoard(const SDeal& deal, bool animate, int32_t timeMs) {
  const auto count = static_cast<int32_t>(deal.codes.size());
  // A street already lying there (the board applied again) is not dealt,
  // and its step is not announced twice.
  bool lying = true;
  for (int32_t k = 0; k < count && lying; ++k) {
    const auto index = static_cast<size_t>(deal.first + k);
    lying = m_onTable[index] && m_cards[index]->GetFaceId() == deal.codes[static_cast<size_t>(k)];
  }
  if (lying) {
    m_dealing = false;
    StartNext();
    return;
  }
  const SVariant variant = Variant(deal.situation);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t index = deal.first + k;
    const int32_t place = index - m_boardFirst;
    CTndPokerPlayingCard3D& card = *m_cards[static_cast<size_t>(index)];
    card.SetFaceId(deal.codes[static_cast<size_t>(k)], false);
    card.SetRabbit(variant.rabbit);
    card.SetVisible(true);
    const platform::gpu::SFloat3 to =
        place < static_cast<int32_t>(m_boardPositions.size())
            ? m_boardPositions[static_cast<size_t>(place)]
            : platform::gpu::SFloat3{m_pilePosition.x + 80.0f * (place + 1), m_pilePosition.y, m_pilePosition.z};
    if (!animate || variant.appear) card.SetPosition3D(Whole(to.x), Whole(to.y), Whole(to.z));
    if (!animate) {
      card.SetRotationX(kFaceUp);
      continue;
    }
    auto tween = std::make_shared<libvint::CTween>(m_cards[static_cast<size_t>(index)], timeMs, variant.transition);
    tween->SetDelay(int64_t{variant.cardDelayMs} * k);
    if (!variant.appear) {
      tween->MoveTo(to.x, to.y);
      tween->Animate("z", CTndVariant().SetInt32(Whole(to.z)));
    }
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

void CTndPokerCardDeck::StartHoleCards(const SDeal& deal, bool animate, int32_t timeMs) {
  const auto count = static_cast<int32_t>(deal.codes.size());
  std::map<TTndString<char>, int32_t> perSeat;
  for (int32_t i = 0; i < count; ++i) {
    const TTndString<char>& seat = deal.seats[static_cast<size_t>(i)];
    const int32_t nth = perSeat[seat]++;
    CTndPokerPlayingCard3D& card = *m_cards[static_cast<size_t>(i)];
    const TTndString<char>& code = deal.codes[static_cast<size_t>(i)];
    card.SetFaceId(IsKnownFace(code) ? code : TTndString<char>(), false);
    card.SetVisible(true);
    const platform::gpu::SFloat3 to = HoleCardPlace(seat, nth);
    const float turn = IsKnownFace(code) ? kFaceUp : 0.0f;
    if (!animate) {
      card.SetPosition3D(Whole(to.x), Whole(to.y), Whole(to.z));
      card.SetRotationX(turn);
      LandHoleCard(i, seat);
      continue;
    }
    auto tween = std::make_shared<libvint::CTween>(m_cards[static_cast<size_t>(i)], timeMs, "easeOut");
    tween->SetDelay(int64_t{m_holeCardDelayMs} * i);
    tween->MoveTo(to.x, to.y);
    tween->Animate("z", CTndVariant().SetInt32(Whole(to.z)));
    tween->Animate("rotationx", CTndVariant().SetFloat(turn));
    std::weak_ptr<CTndPokerCardDeck> weak = weak_from_this();
    const bool last = i + 1 == count;
    tween->SetOnComplete(
        [weak, i, seat, last, count](const CTndVariant&) {
          const std::shared_ptr<CTndPokerCardDeck> self = weak.lock();
          if (!self || !self->m_scene) return;
          const libvint::CTreeLock lock(*self->m_scene);
          if (!self->m_dealing) return;
          self->LandHoleCard(i, seat);
          if (last) self->Finish(kStepHoleCardsDealt, 0, count);
        },
        CTndVariant());
    m_tweens.push_back(tween);
  }
  if (!animate) {
    Finish(kStepHoleCardsDealt, 0, count);
    return;
  }
  for (const auto& tween : m_tweens) Juggler()->Add(tween);
}

void CTndPokerCardDeck::LandHoleCard(int32_t index, const TTndString<char>& seat) {
  m_onTable[static_cast<size_t>(index)] = true;
  CTndVariant data;
  data.SetKey("idxPlayer", CTndVariant().SetInt32(atoi(seat.c_str())));
  PostStep(kStepHoleCard, data);
}

platform::gpu::SFloat3 CTndPokerCardDeck::HoleCardPlace(const TTndString<char>& seat, int32_t nth) const {
  const auto found = m_seatPositions.find(seat);
  const platform::gpu::SFloat3 first = found != m_seatPositions.end() ? found->second : m_pilePosition;
  return {first.x + m_seatCardOffset.x * nth, first.y + m_seatCardOffset.y * nth, first.z + m_seatCardOffset.z * nth};
}

void CTndPokerCardDeck::Finish(int32_t step, int32_t first, int32_t count) {
  if (!m_dealing) return;
  for (int32_t k = 0; k < count; ++k) m_onTable[static_cast<size_t>(first + k)] = true;
  m_dealing = false;
  m_tweens.clear();
  PostStep(step, CTndVariant());
  StartNext();
}

void CTndPokerCardDeck::StartNext() {
  if (m_dealing || m_queue.empty()) return;
  const SDeal next = std::move(m_queue.front());
  m_queue.pop_front();
  Start(next);
}

void CTndPokerCardDeck::PostStep(int32_t step, const CTndVariant& data) {
  const uint32_t message = m_stepMessages[static_cast<size_t>(step)];
  if (message != 0) m_scene->PostMessage(message, data);
}

void CTndPokerCardDeck::StopTweens() {
  if (libvint::IJuggler* juggler = Juggler()) {
    for (const auto& tween : m_tweens) juggler->Remove(tween);
  }
  m_tweens.clear();
}

void CTndPokerCardDeck::PlaceOnPile(int32_t index) {
  CTndPokerPlayingCard3D& card = *m_cards[static_cast<size_t>(index)];
  card.SetHighlighted(false);
  card.SetRabbit(false);
  card.SetFaceId("", true);
  card.SetPosition3D(Whole(m_pilePosition.x), Whole(m_pilePosition.y), Whole(m_pilePosition.z));
  card.SetRotationX(0.0f);
  card.SetVisible(m_pileShown);
  m_onTable[static_cast<size_t>(index)] = false;
}

void CTndPokerCardDeck::TakeBackTurn() {
  if (!m_scene || static_cast<int32_t>(m_cards.size()) <= m_boardFirst + kTurn) return;
  const libvint::CTreeLock lock(*m_scene);
  PlaceOnPile(m_boardFirst + kTurn);
}

void CTndPokerCardDeck::TakeBackRiver() {
  if (!m_scene || static_cast<int32_t>(m_cards.size()) <= m_boardFirst + kRiver) return;
  const libvint::CTreeLock lock(*m_scene);
  PlaceOnPile(m_boardFirst + kRiver);
}

void CTndPokerCardDeck::ResetTable() {
  if (!m_scene) return;
  const libvint::CTreeLock lock(*m_scene);
  StopTweens();
  m_queue.clear();
  m_dealing = false;
  for (int32_t i = 0; i < static_cast<int32_t>(m_cards.size()); ++i) PlaceOnPile(i);
}

void CTndPokerCardDeck::ClearTableCards(bool animate) {
  if (!m_scene) return;
  const libvint::CTreeLock lock(*m_scene);
  StopTweens();
  m_queue.clear();
  m_dealing = false;
  if (!animate || !m_animationsEnabled || m_clearTimeMs <= 0 || Juggler() == nullptr) {
    ResetTable();
    return;
  }
  Start({0, 0, {}, true, 0, "", {}});
}

void CTndPokerCardDeck::StartClearing() {
  m_dealing = true;
  m_tweens.clear();
  for (size_t i = 0; i < m_cards.size(); ++i) {
    if (m_cards[i]->GetFaceId().empty() && !m_onTable[i]) continue;
    m_onTable[i] = false;
    auto tween = std::make_shared<libvint::CTween>(m_cards[i], m_clearTimeMs, m_clearTransition);
    tween->MoveTo(m_pilePosition.x, m_pilePosition.y);
    tween->Animate("z", CTndVariant().SetInt32(Whole(m_pilePosition.z)));
    tween->Animate("rotationx", CTndVariant().SetFloat(0.0f));
    m_tweens.push_back(tween);
  }
  if (m_tweens.empty()) {
    FinishClearing();
    return;
  }
  std::weak_ptr<CTndPokerCardDeck> weak = weak_from_this();
  m_tweens.back()->SetOnComplete(
      [weak](const CTndVariant&) {
        const std::shared_ptr<CTndPokerCardDeck> self = weak.lock();
        if (!self || !self->m_scene) return;
        const libvint::CTreeLock lock(*self->m_scene);
        if (self->m_dealing) self->FinishClearing();
      },
      CTndVariant());
  for (const auto& tween : m_tweens) Juggler()->Add(tween);
}

void CTndPokerCardDeck::FinishClearing() {
  m_dealing = false;
  m_tweens.clear();
  for (int32_t i = 0; i < static_cast<int32_t>(m_cards.size()); ++i) PlaceOnPile(i);
  StartNext();
}

int32_t CTndPokerCardDeck::GetBoardCardCount() const {
  int32_t count = 0;
  for (int32_t k = 0; k < kBoardCards; ++k) count += IsOnTable(m_boardFirst + k) ? 1 : 0;
  return count;
}

CTndPokerPlayingCard3D* CTndPokerCardDeck::GetBoardCard(int32_t k) const {
  const int32_t index = m_boardFirst + k;
  if (k < 0 || k >= kBoardCards || index >= static_cast<int32_t>(m_cards.size())) return nullptr;
  return m_cards[static_cast<size_t>(index)].get();
}

bool CTndPokerCardDeck::IsOnTable(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(m_onTable.size()) && m_onTable[static_cast<size_t>(index)];
}

CTndPokerCardDeck::SVariant CTndPokerCardDeck::Variant(const TTndString<char>& situation) const {
  auto found = m_variants.find(situation);
  if (found == m_variants.end()) found = m_variants.find("default");
  return found == m_variants.end() ? SVariant() : found->second;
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
