#pragma once

#include <cstdint>

namespace tndpokerlib {

// The blinds record of a "blinds" message: the two blind seats from its event
// data and the amounts the model sets from the compact state. Owned by its
// CTndPokerTableTagData; message thread.
class CTndPokerTableTagBlinds {
 public:
  CTndPokerTableTagBlinds(int32_t smallBlindSeat, int32_t bigBlindSeat)
      : m_smallBlindSeat(smallBlindSeat), m_bigBlindSeat(bigBlindSeat) {}
  virtual ~CTndPokerTableTagBlinds() = default;

  virtual void SetAmounts(int64_t smallBlind, int64_t bigBlind) {
    m_smallBlind = smallBlind;
    m_bigBlind = bigBlind;
  }
  virtual int32_t GetSmallBlindSeat() const { return m_smallBlindSeat; }
  virtual int32_t GetBigBlindSeat() const { return m_bigBlindSeat; }
  virtual int64_t GetSmallBlind() const { return m_smallBlind; }
  virtual int64_t GetBigBlind() const { return m_bigBlind; }

 private:
  int32_t m_smallBlindSeat = 0;
  int32_t m_bigBlindSeat = 0;
  int64_t m_smallBlind = 0;
  int64_t m_bigBlind = 0;
};

}  // namespace tndpokerlib
