#include "tndpokerlib/services/poker_currency_formatter.h"

#include <cmath>
#include <utility>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/poker_db_balance_table.h"
#include "tndpokerlib/data/talmir_db.h"

namespace tndpokerlib {

namespace {

using Text = TTndString<char>;
using Settings = libvint::CTndFormatAmount::Settings;

constexpr const char* kPlayInCentsKey = "playInCents";
constexpr const char* kConfigurationKey = "poker_format_amounts_data";

struct SBuiltInDefaults {
  Settings euro;
  Settings credits;
  Settings native;
};

const SBuiltInDefaults& BuiltInDefaults() {
  static std::once_flag once;
  static SBuiltInDefaults defaults;
  std::call_once(once, [] {
    const Settings separators = {{"long_cents", ".%02d"}, {"long_thousands", ",%03d%s"}};
    defaults.euro = separators;
    defaults.euro["currency"] = "€{amount}";
    defaults.credits = separators;
    defaults.credits["currency"] = "{amount}";
    defaults.native = separators;
    defaults.native["currency"] = "{amount} kr.";
  });
  return defaults;
}

// The entry of the country, else "default"; an entry that is no object counts
// as missing, so that the built-in default applies.
const CTndVariant* ChooseEntry(const CTndVariant& section, const Text& country) {
  const CTndVariant* entry = country.empty() ? nullptr : TndRecord::MemberPointer(section, country.c_str());
  if (entry == nullptr || entry->GetType() != CTndVariant::TYPE_MAP)
    entry = TndRecord::MemberPointer(section, "default");
  return entry != nullptr && entry->GetType() == CTndVariant::TYPE_MAP ? entry : nullptr;
}

// Templates of another type than text stay as empty templates.
Settings EntrySettings(const CTndVariant* entry) {
  Settings settings;
  if (entry == nullptr) return settings;
  for (const auto& [key, value] : entry->GetMap())
    settings[key] = value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : Text();
  return settings;
}

// False, the format untouched, when the configuration has no such section.
bool ConfigureFromSection(libvint::CTndFormatAmount& format, const CTndVariant& configuration, const char* name,
                          const Text& country, const Settings& builtIn) {
  const CTndVariant* section = TndRecord::MemberPointer(configuration, name);
  if (section == nullptr) return false;
  const Settings settings = EntrySettings(ChooseEntry(*section, country));
  format.Configure(settings.empty() ? builtIn : settings);
  return true;
}

std::mutex g_processFormatterMutex;
std::shared_ptr<CTndPokerCurrencyFormatter> g_processFormatter;

}  // namespace

// One immutable configuration: formatting reads it without a lock.
struct CTndPokerCurrencyFormatter::SFormats {
  libvint::CTndFormatAmount euro;
  libvint::CTndFormatAmount credits;
  libvint::CTndFormatAmount native;
  Text jurisdiction;
  bool playInCents = false;
};

CTndPokerCurrencyFormatter::CTndPokerCurrencyFormatter(const CTndVariant& configuration, ITndPokerAppDB* store)
    : m_balanceTable(FindTable<ITndPokerDBBalanceTable>(store, kBalanceTableGuid)),
      m_userSettings(FindTable<ITndCommonDBUserSettingsTable>(store, kUserSettingsTableGuid)) {
  if (configuration.GetType() != CTndVariant::TYPE_EMPTY) m_configuration.DeepCopyFrom(configuration);
  auto formats = std::make_shared<SFormats>();
  ReadPlayInCents(formats->playInCents);
  m_formats = std::move(formats);
}

CTndPokerCurrencyFormatter::~CTndPokerCurrencyFormatter() = default;

std::shared_ptr<const CTndPokerCurrencyFormatter::SFormats> CTndPokerCurrencyFormatter::Snapshot() const {
  std::lock_guard<std::mutex> lock(m_snapshotMutex);
  return m_formats;
}

template <class TChange>
void CTndPokerCurrencyFormatter::Reconfigure(TChange change) {
  std::lock_guard<std::mutex> reconfiguring(m_reconfigureMutex);
  auto formats = std::make_shared<SFormats>(*Snapshot());
  if (!change(*formats)) return;
  std::lock_guard<std::mutex> lock(m_snapshotMutex);
  m_formats = std::move(formats);
}

void CTndPokerCurrencyFormatter::ConfigureForLanguage(const TTndString<char>& language) {
  const SBuiltInDefaults& builtIn = BuiltInDefaults();
  Reconfigure([&](SFormats& formats) {
    if (m_configuration.GetType() != CTndVariant::TYPE_MAP) {
      formats.euro.Configure(builtIn.euro);
      formats.credits.Configure(builtIn.credits);
      formats.native.Configure(builtIn.native);
      return true;
    }
    const Text country = CountryOfCode(language);
    ConfigureFromSection(formats.euro, m_configuration, "euro", country, builtIn.euro);
    ConfigureFromSection(formats.credits, m_configuration, "credits", country, builtIn.credits);
    if (formats.jurisdiction.empty())
      ConfigureFromSection(formats.native, m_configuration, "native", country, builtIn.native);
    return true;
  });
}

void CTndPokerCurrencyFormatter::SetJurisdiction(const TTndString<char>& jurisdiction) {
  Reconfigure([&](SFormats& formats) {
    if (formats.jurisdiction == jurisdiction) return false;
    formats.jurisdiction = jurisdiction;
    ConfigureFromSection(formats.native, m_configuration, "native", CountryOfCode(jurisdiction),
                         BuiltInDefaults().native);
    return true;
  });
}

void CTndPokerCurrencyFormatter::ReloadUserSettings() {
  Reconfigure([&](SFormats& formats) { return ReadPlayInCents(formats.playInCents); });
}

bool CTndPokerCurrencyFormatter::ReadPlayInCents(bool& playInCents) const {
  CTndVariant value;
  if (m_userSettings == nullptr || !m_userSettings->GetValue(kPlayInCentsKey, value)) return false;
  playInCents = value.ToBool();
  return true;
}

TTndString<char> CTndPokerCurrencyFormatter::FormatEuro(int64_t amount, int32_t kind) const {
  return Snapshot()->euro.Format(amount, kind);
}

TTndString<char> CTndPokerCurrencyFormatter::FormatCredits(int64_t amount, int32_t kind) const {
  return Snapshot()->credits.Format(amount, kind);
}

TTndString<char> CTndPokerCurrencyFormatter::FormatNative(int64_t amount, int32_t kind) const {
  return Snapshot()->native.Format(amount, kind);
}

TTndString<char> CTndPokerCurrencyFormatter::FormatAmount(int64_t amount, eAmountStyle style, bool inUnits,
                                                          bool withoutSymbol) const {
  const std::shared_ptr<const SFormats> formats = Snapshot();
  const bool inCents = formats->playInCents && !inUnits;
  if (style == kStyleCredits) return formats->credits.Format(amount, inCents ? 9 : 0);
  Text text;
  if (style != kStyleNativeOnly) {
    if (inCents && (style == kStyleMoney || style == kStylePlain)) {
      text = formats->euro.Format(amount, 10);
    } else if (style == kStylePlainIgnoringCents || style == kStylePlain || (style == kStyleMoney && inUnits) ||
               withoutSymbol) {
      text = formats->credits.Format(amount, 1);
    } else if (style == kStyleCompact) {
      return formats->credits.Format(amount, 4);
    } else {
      text = formats->euro.Format(amount, 1);
    }
    if (style != kStyleMoneyWithNative) return text;
  }
  const Text native = NativePart(*formats, amount);
  if (native.empty()) return text;
  if (style == kStyleNativeOnly) return native;
  return Text(text + " (" + native + ")");
}

// Empty unless the account is a Danish or Swedish crown account with a rate.
// The conversion runs in double: a float loses cents above 2^24 cents.
TTndString<char> CTndPokerCurrencyFormatter::NativePart(const SFormats& formats, int64_t amount) const {
  if (m_balanceTable == nullptr) return Text();
  const Text currency = m_balanceTable->GetCurrency();
  const bool crowns =
      (formats.jurisdiction == "DK" && currency == "DKK") || (formats.jurisdiction == "SE" && currency == "SEK");
  if (!crowns) return Text();
  const double rate = m_balanceTable->GetCurrencyRateDouble();
  if (!std::isfinite(rate) || rate <= 0.0) return Text();
  return formats.native.Format(TndClampToInteger<int64_t>(static_cast<double>(amount) / rate), 0);
}

TTndString<char> CTndPokerCurrencyFormatter::CountryOfCode(const TTndString<char>& code) {
  Text country = code.size() >= 5 ? Text(code.substr(3, 2)) : code;
  for (char& c : country)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return country;
}

std::shared_ptr<CTndPokerCurrencyFormatter> TndGetPokerCurrencyFormatter() {
  std::lock_guard<std::mutex> lock(g_processFormatterMutex);
  return g_processFormatter;
}

void TndSetPokerCurrencyFormatter(std::shared_ptr<CTndPokerCurrencyFormatter> formatter) {
  std::lock_guard<std::mutex> lock(g_processFormatterMutex);
  g_processFormatter = std::move(formatter);
}

void TndReleasePokerCurrencyFormatter() { TndSetPokerCurrencyFormatter(nullptr); }

std::shared_ptr<CTndPokerCurrencyFormatter> RegisterPokerCurrencyFormatter(const CTndVariant& clientConfiguration,
                                                                           ITndPokerAppDB* store,
                                                                           const TTndString<char>& language) {
  const CTndVariant* configuration = TndRecord::MemberPointer(clientConfiguration, kConfigurationKey);
  auto formatter = std::make_shared<CTndPokerCurrencyFormatter>(
      configuration != nullptr ? *configuration : TndEmptyVariant(), store);
  formatter->ConfigureForLanguage(language);
  TndSetPokerCurrencyFormatter(formatter);
  return formatter;
}

void TndForwardToPokerCurrencyFormatter(CTndPokerCurrencyFormatter* formatter, uint32_t id,
                                        const TTndString<char>& jurisdiction) {
  if (formatter == nullptr) return;
  switch (id) {
    case VRM_TNDPOKERLIB_XMPP_USER_CONNECTED:
      formatter->SetJurisdiction(jurisdiction);
      break;
    case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      formatter->SetJurisdiction(Text());
      break;
    case VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
      formatter->ReloadUserSettings();
      break;
    default:
      break;
  }
}

}  // namespace tndpokerlib
