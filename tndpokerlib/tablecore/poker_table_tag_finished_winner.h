#pragma once

#include "foundation/variant.h"

namespace tndpokerlib {

// The record of a "finished" message: the pot winners, the per-seat array,
// the seats' texts and winning cards, and the rabbit-hunt cards the model
// adds from the payload. Owned by its CTndPokerTableTagData; message thread.
class CTndPokerTableTagFinishedWinner {
 public:
  // `data` is the event data; the caller makes sure it holds at least five entries.
  explicit CTndPokerTableTagFinishedWinner(const TndVariantVector& data);
  virtual ~CTndPokerTableTagFinishedWinner() = default;

  virtual bool HasRabbitHunt() const;
  virtual const CTndVariant& GetRabbitHunt() const { return m_rabbitHunt; }
  // Keeps a non-empty array or record and answers true; anything else is dropped.
  virtual bool SetRabbitHunt(const CTndVariant& rabbitHunt);

  // One list of [server seat, amount won] pairs per pot.
  const TndVariantVector& GetPotWinners() const { return m_potWinners; }
  const TndVariantVector& GetPerSeat() const { return m_perSeat; }
  // [server seat, text] pairs.
  const TndVariantVector& GetSeatTexts() const { return m_seatTexts; }
  // [server seat, cards] pairs of the winning seats.
  const TndVariantVector& GetShownCards() const { return m_shownCards; }

 private:
  TndVariantVector m_potWinners;
  TndVariantVector m_perSeat;
  TndVariantVector m_seatTexts;
  TndVariantVector m_shownCards;
  CTndVariant m_rabbitHunt;
};

}  // namespace tndpokerlib
