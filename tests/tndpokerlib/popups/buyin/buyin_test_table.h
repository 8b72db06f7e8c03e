#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "foundation/variant.h"
#include "tests/support/null_poker_table.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace buyintest {

// Until the cash table lands: a table that owns nothing but its parameters
// and forwards the server's buy-in messages to its popup as the cash table
// does ("onestep"/"buyin" -> ShowForBuyIn with the open parameters'
// "ticket"; "lowstack" -> ShowForTopUp; "buyin"/"ok" -> OnBuyInAccepted,
// any other "buyin" -> OnBuyInRejected). Amount styles: 2 and 3 the euro
// text, 5 empty (no local currency). Used on the test thread.
class CBuyInTestTable : public tndtest::CNullPokerTable {
 public:
  CPokerTableParameters& Parameters() { return *m_parameters; }
  void SetPopup(tndpokerlib::CTndPokerCashGameBuyInPopup* popup) { m_popup = popup; }

  // One server message {"tags", "payLoad"} as the cash table handles it.
  void Deliver(const CTndVariant& message) {
    CTndVariant* tags = nullptr;
    CTndVariant* payload = nullptr;
    if (m_popup == nullptr || !message.TryGet("tags", &tags) || tags->Count() == 0) return;
    if (!message.TryGet("payLoad", &payload)) payload = &m_empty;
    const std::string first = tags->GetVector()[0]->ToString().c_str();
    const std::string second = tags->Count() > 1 ? tags->GetVector()[1]->ToString().c_str() : "";
    if (first == "onestep" && second == "buyin") {
      CTndVariant* ticket = nullptr;
      const uint64_t id =
          m_parameters->specific.GetType() == CTndVariant::TYPE_MAP && m_parameters->specific.TryGet("ticket", &ticket)
              ? ticket->ToUInt64()
              : 0;
      m_popup->ShowForBuyIn(*payload, id);
    } else if (first == "lowstack") {
      m_popup->ShowForTopUp(*payload);
    } else if (first == "buyin" && second == "ok") {
      if (m_popup->IsFirstBuyIn()) ++firstBuyIns;
      m_popup->OnBuyInAccepted(*payload);
    } else if (first == "buyin") {
      m_popup->OnBuyInRejected(*payload);
    }
  }

  TTndString<char> FormatAmount(int64_t amount, int32_t kind, int32_t) override {
    if (kind == 5) return "";
    const bool negative = amount < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    return TTndString<char>::Format("%s\xE2\x82\xAC%llu.%02llu", negative ? "-" : "",
                                    static_cast<unsigned long long>(magnitude / 100),
                                    static_cast<unsigned long long>(magnitude % 100));
  }
  bool IsAutoTopUpEnabled() const override { return autoTopUp; }
  void SetAutoTopUpEnabled(bool enabled) override { autoTopUp = enabled; }

  bool autoTopUp = false;
  int32_t firstBuyIns = 0;

 private:
  tndpokerlib::CTndPokerCashGameBuyInPopup* m_popup = nullptr;
  CTndVariant m_empty;
};

}  // namespace buyintest
