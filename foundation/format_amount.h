#pragma once

#include <cstdint>
#include <map>

#include "foundation/string.h"

namespace libvint {

// Turns a money amount in hundredths, or a credit count, into display text with a
// set of printf-style templates (plain, grouped, with cents, accounting, compact
// "2.5K", coins, credits) wrapped in a currency template such as "${amount}".
// The templates come from downloaded configuration, so each printf template is
// kept only when its conversions match the arguments it will receive.
//   CTndFormatAmount amounts; amounts.Format(123456789, 1);  // "$1,234,567.89"
class CTndFormatAmount {
 public:
  using Settings = std::map<TTndString<char>, TTndString<char>>;

  CTndFormatAmount();
  virtual ~CTndFormatAmount() = default;

  // Every template takes its key's value, or its default when the key is absent,
  // so a configuration resets what it does not name. A printf template whose
  // conversions do not match its arguments (or that writes wider than the
  // output can hold) takes its default too; an empty one is always kept.
  // Must not run while another thread formats with this object.
  void Configure(const Settings& settings);

  // `amount` is in hundredths for kinds 0-8 and in whole credits for 9-11.
  // An unknown kind gives the empty text. Safe to call from several threads.
  TTndString<char> Format(int64_t amount, int32_t kind) const;

 private:
  struct SParts;

  TTndString<char> FormatUnits(const SParts& parts) const;
  TTndString<char> FormatUnitsGrouped(const SParts& parts) const;
  TTndString<char> FormatCents(const SParts& parts) const;
  TTndString<char> FormatCentsGrouped(const SParts& parts, bool signedLead) const;
  TTndString<char> FormatCoins(const SParts& parts) const;
  TTndString<char> FormatCreditsGrouped(const SParts& parts) const;
  TTndString<char> GroupThousands(uint64_t value, bool negative, TTndString<char> tail) const;
  TTndString<char> Compact(int64_t value) const;
  TTndString<char> Integer(int64_t value) const;
  static TTndString<char> PutInto(const TTndString<char>& pattern, const TTndString<char>& text);

  TTndString<char> m_currency;
  TTndString<char> m_currencySubunit;
  TTndString<char> m_integer;
  TTndString<char> m_compact;
  TTndString<char> m_long;
  TTndString<char> m_longCents;
  TTndString<char> m_longThousands;
  TTndString<char> m_coinSize;
  TTndString<char> m_coinSizeCent;
  TTndString<char> m_credits;
};

}  // namespace libvint
