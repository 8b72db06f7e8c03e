#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/format_amount.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

class ITndCommonDBUserSettingsTable;
class ITndPokerAppDB;
class ITndPokerDBBalanceTable;

// Turns money amounts (int64 cents) into display text: three amount formats
// (euro, credits without symbol, the player's native currency) configured per
// country from "poker_format_amounts_data", the user setting "playInCents",
// and euro amounts converted to crowns for Danish and Swedish accounts.
// The service container creates one right after the data store and keeps it
// for the life of the process (TndSetPokerCurrencyFormatter). Formatting may
// run on any thread while another reconfigures: each call reads one immutable
// snapshot of the formats, so a text never mixes two configurations.
//   formatter->FormatAmount(123456, CTndPokerCurrencyFormatter::kStyleMoney, false, false);  // "€1,234.56"
class CTndPokerCurrencyFormatter {
 public:
  using eAmountStyle = uint32_t;
  static constexpr eAmountStyle kStyleMoney = 0;
  static constexpr eAmountStyle kStylePlain = 1;
  static constexpr eAmountStyle kStyleMoneyIgnoringCents = 2;
  static constexpr eAmountStyle kStyleMoneyWithNative = 3;
  static constexpr eAmountStyle kStylePlainIgnoringCents = 4;
  static constexpr eAmountStyle kStyleNativeOnly = 5;
  static constexpr eAmountStyle kStyleCredits = 6;
  static constexpr eAmountStyle kStyleCompact = 7;

  // Deep-copies `configuration` (the value of "poker_format_amounts_data")
  // and takes the balance and user settings tables of `store`, which may be
  // null and must outlive the formatter. Reads "playInCents" once.
  CTndPokerCurrencyFormatter(const CTndVariant& configuration, ITndPokerAppDB* store);
  virtual ~CTndPokerCurrencyFormatter();
  CTndPokerCurrencyFormatter(const CTndPokerCurrencyFormatter&) = delete;
  CTndPokerCurrencyFormatter& operator=(const CTndPokerCurrencyFormatter&) = delete;

  // Configures the formats for the country of the language code ("da_DK");
  // the native format only while no jurisdiction is set.
  virtual void ConfigureForLanguage(const TTndString<char>& language);
  // Nothing when the code is the current one; else keeps it and reconfigures
  // the native format. An empty code takes the "default" entry.
  virtual void SetJurisdiction(const TTndString<char>& jurisdiction);
  // Reads "playInCents" again; an absent key keeps the current value.
  virtual void ReloadUserSettings();
  // `kind` 0-11 of CTndFormatAmount::Format; any thread.
  virtual TTndString<char> FormatEuro(int64_t amount, int32_t kind) const;
  virtual TTndString<char> FormatCredits(int64_t amount, int32_t kind) const;
  virtual TTndString<char> FormatNative(int64_t amount, int32_t kind) const;
  // The text of the amount by style (kStyle...); an unknown style formats as
  // money. Any thread.
  virtual TTndString<char> FormatAmount(int64_t amount, eAmountStyle style, bool inUnits, bool withoutSymbol) const;

  // The names other parts of the client use; each forwards to the operation named.
  // FormatEuro.
  TTndString<char> FormatMoney(int64_t amount, int32_t kind) const { return FormatEuro(amount, kind); }
  // FormatEuro: the two-argument FormatAmount is the euro form.
  TTndString<char> FormatAmount(int64_t amount, int32_t kind) const { return FormatEuro(amount, kind); }
  // FormatEuro.
  void FormatAmount(TTndString<char>& out, int64_t amount, int32_t kind) const { out = FormatEuro(amount, kind); }
  // FormatAmount (amount, style, inUnits, withoutSymbol).
  void FormatAmountOfKind(TTndString<char>& out, int64_t amount, eAmountStyle style, bool inUnits,
                          bool withoutSymbol) const {
    out = FormatAmount(amount, style, inUnits, withoutSymbol);
  }
  // FormatCredits.
  void FormatCredits(TTndString<char>& out, int64_t amount, int32_t kind) const { out = FormatCredits(amount, kind); }
  // FormatCredits.
  void FormatSecondAmount(TTndString<char>& out, int64_t amount, int32_t kind) const {
    out = FormatCredits(amount, kind);
  }
  // FormatCredits, the caller's kind passed through unchanged.
  TTndString<char> FormatChips(int64_t amount, int32_t kind) const { return FormatCredits(amount, kind); }
  // FormatNative.
  void FormatNative(TTndString<char>& out, int64_t amount, int32_t kind) const { out = FormatNative(amount, kind); }
  // FormatNative.
  TTndString<char> FormatAmountLocal(int64_t amount, int32_t kind) const { return FormatNative(amount, kind); }

  // "dk" for "da_DK" and for "DK": the 4th and 5th characters of a code of 5
  // characters or more, else the whole code, letters A-Z lowered.
  static TTndString<char> CountryOfCode(const TTndString<char>& code);

 private:
  struct SFormats;

  std::shared_ptr<const SFormats> Snapshot() const;
  // Runs `change` on a copy of the current formats and publishes the copy.
  template <class TChange>
  void Reconfigure(TChange change);
  bool ReadPlayInCents(bool& playInCents) const;
  TTndString<char> NativePart(const SFormats& formats, int64_t amount) const;

  CTndVariant m_configuration;
  ITndPokerDBBalanceTable* m_balanceTable = nullptr;
  ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  // Serialises reconfigurations, so that two never lose each other's change.
  std::mutex m_reconfigureMutex;
  // Guards only the swap and the copy of m_formats.
  mutable std::mutex m_snapshotMutex;
  std::shared_ptr<const SFormats> m_formats;
};

// The process-wide formatter the container created; null before that and
// after TndReleasePokerCurrencyFormatter. Any thread.
std::shared_ptr<CTndPokerCurrencyFormatter> TndGetPokerCurrencyFormatter();
// Called by the container right after it created and configured the formatter.
void TndSetPokerCurrencyFormatter(std::shared_ptr<CTndPokerCurrencyFormatter> formatter);
void TndReleasePokerCurrencyFormatter();

// What the container does for the formatter, in one place: constructs it
// from the client configuration's "poker_format_amounts_data" over the store,
// configures it for `language` and makes it the process-wide one. Answers it.
std::shared_ptr<CTndPokerCurrencyFormatter> RegisterPokerCurrencyFormatter(const CTndVariant& clientConfiguration,
                                                                           ITndPokerAppDB* store,
                                                                           const TTndString<char>& language);

// The container's forwarding of its numbered messages: 108993 sets
// `jurisdiction` (the session's), 108992 clears it, 108694 reloads the user
// settings. Other ids do nothing. A null formatter is ignored.
void TndForwardToPokerCurrencyFormatter(CTndPokerCurrencyFormatter* formatter, uint32_t id,
                                        const TTndString<char>& jurisdiction);

}  // namespace tndpokerlib
