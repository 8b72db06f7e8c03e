#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup_tickets_list_data_provider.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"

namespace buyintest {
namespace {

using tndpokerlib::CTndPokerCashGameBuyInPopupTicketsListDataProvider;

class CTickets : public tndpokerlib::ITndCashGameBuyInTicketsSource {
 public:
  std::vector<std::shared_ptr<CTndVariant>> GetTicketRecords() const override { return rows; }
  std::vector<std::shared_ptr<CTndVariant>> rows;
};

TEST(CashBuyInTicketExpiryTest, ShiftsByTheZoneAndNeverGoesBefore1970) {
  struct SCase {
    int64_t expires;
    int32_t offsetMinutes;
    const char* text;
  };
  const SCase cases[] = {
      {1767225600, 60,
       "exp. 2026-01-01 01:00\xC2\xA0"
       "CET"},
      {1767225600, -300,
       "exp. 2025-12-31 19:00\xC2\xA0"
       "CET"},
      {1000, -60,
       "exp. 1970-01-01 00:00\xC2\xA0"
       "CET"},
      {std::numeric_limits<int64_t>::min(), -60,
       "exp. 1970-01-01 00:00\xC2\xA0"
       "CET"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(CTndPokerCashGameBuyInPopupTicketsListDataProvider::FormatExpiry(c.expires, c.offsetMinutes, "CET"),
              c.text)
        << c.expires;
  // A time no calendar can hold gives no text rather than garbage.
  EXPECT_EQ(
      CTndPokerCashGameBuyInPopupTicketsListDataProvider::FormatExpiry(std::numeric_limits<int64_t>::max(), 60, "CET"),
      "");
}

class CashBuyInTicketRowsTest : public CBuyInPopupTest {
 protected:
  void SetUp() override {
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/cashGameBuyInPopup.rdf.bin");
  }
  std::string Label(libvint::CDisplayObject* row) {
    return dynamic_cast<libvint::CTextField*>(row->GetChildAt(0).get())->GetText().c_str();
  }
};

TEST_F(CashBuyInTicketRowsTest, RowsNameTheTicketItsValueAndColourTheSelectedOne) {
  CTickets tickets;
  tickets.rows = {std::make_shared<CTndVariant>(ParseJson(R"({"ticketid": 5, "campaigndesc": "Welcome",
                                                            "currentvalue": 3000, "expires": 1767225600})")),
                  std::make_shared<CTndVariant>(ParseJson(R"({"ticketid": 6, "name": "Cash ticket",
                                                            "campaigndesc": ""})"))};
  CTndPokerCashGameBuyInPopupTicketsListDataProvider provider(&tickets);
  ASSERT_TRUE(provider.Init(m_definitions, "cashBuyInTicket"));
  provider.SetSelectedColor(0xFFFFD54F);
  provider.SetSelectedTicket(6);
  ASSERT_EQ(provider.GetCount(), 2);
  auto first = provider.GetView(0, nullptr);
  auto second = provider.GetView(1, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Label(first.get()),
            "Welcome (\xE2\x82\xAC"
            "30)");
  EXPECT_EQ(Label(second.get()), "Cash ticket");
  EXPECT_EQ(dynamic_cast<libvint::CDisplayObject*>(first->GetChildAt(0).get())->GetColor(), 0xFFCCCCCCu);
  EXPECT_EQ(dynamic_cast<libvint::CDisplayObject*>(second->GetChildAt(0).get())->GetColor(), 0xFFFFD54Fu);
  EXPECT_EQ(provider.GetView(2, nullptr), nullptr);
  // Without a portrait item definition the portrait list has no rows.
  provider.SetOrientation(1);
  EXPECT_EQ(provider.GetView(0, nullptr), nullptr);
  // A definition set without the landscape item cannot serve the list.
  CTndPokerCashGameBuyInPopupTicketsListDataProvider missing(&tickets);
  EXPECT_FALSE(missing.Init(m_definitions, "nothing"));
}

}  // namespace
}  // namespace buyintest
