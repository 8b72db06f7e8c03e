#pragma once

#include <cstdint>

namespace tndpokerlib {

// The action record of an "act" message. The model sets the raise and
// call-amount flags once it has walked the seats. Owned by its
// CTndPokerTableTagData; message thread.
class CTndPokerTableTagAct {
 public:
  // A seat of -1 names no seat: the event data lacked it.
  CTndPokerTableTagAct(int32_t seat, int32_t kind, int64_t amount, bool hero)
      : m_seat(seat), m_kind(kind), m_amount(amount), m_hero(hero) {}
  virtual ~CTndPokerTableTagAct() = default;

  int32_t GetSeat() const { return m_seat; }
  // 0 fold, 1 check, 2 call, 3 bet, 4 all-in.
  int32_t GetKind() const { return m_kind; }
  int64_t GetAmount() const { return m_amount; }
  // The bets on the table exceed the amount: a bet that raises.
  bool IsRaise() const { return m_raise; }
  void SetRaise(bool raise) { m_raise = raise; }
  // The acting seat's bet equals the amount.
  bool IsCallAmount() const { return m_callAmount; }
  void SetCallAmount(bool callAmount) { m_callAmount = callAmount; }
  bool IsHero() const { return m_hero; }

 private:
  int32_t m_seat = -1;
  int32_t m_kind = 1;
  int64_t m_amount = 0;
  bool m_raise = false;
  bool m_callAmount = false;
  bool m_hero = false;
};

}  // namespace tndpokerlib
