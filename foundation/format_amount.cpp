#include "foundation/format_amount.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>

#include "foundation/classic_locale.h"

namespace libvint {

namespace {

using Text = TTndString<char>;

enum EKind : int32_t {
  kAuto = 0,
  kAutoGrouped = 1,
  kUnits = 2,
  kUnitsGrouped = 3,
  kCompact = 4,
  kCents = 5,
  kCentsGrouped = 6,
  kAccounting = 7,
  kCoins = 8,
  kCredits = 9,
  kCreditsGrouped = 10,
  kCreditsCompact = 11,
};

// The C type a printf template receives for one conversion.
enum class EArg { kInt32, kInt64, kDouble, kText };

// Widths and precisions above this only pad output that is cut at 255 bytes anyway.
constexpr int kMaxFieldWidth = 255;
constexpr size_t kPrintfBufferSize = 256;

// In the "C" locale: amounts read "2.5K" whatever the process locale says.
__attribute__((format(printf, 1, 2))) Text Printf(const char* format, ...) {
  const CTndClassicLocaleScope classic;
  char buffer[kPrintfBufferSize];
  va_list args;
  va_start(args, format);
  const int written = vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  return written < 0 ? Text() : Text(buffer);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits at `at`; false when its value exceeds kMaxFieldWidth.
bool ReadFieldWidth(const char*& at, Text& spec) {
  int value = 0;
  for (; IsDigit(*at); ++at) {
    value = value * 10 + (*at - '0');
    if (value > kMaxFieldWidth) {
      return false;
    }
    spec += *at;
  }
  return true;
}

const char* AllowedFlags(EArg arg) {
  switch (arg) {
    case EArg::kInt32:
    case EArg::kInt64:
      return "-+ 0";
    case EArg::kDouble:
      return "-+ 0#";
    case EArg::kText:
      return "-";
  }
  return "";
}

// Reads the length modifier and conversion of one argument and appends the form
// that matches the C type Format passes ("%ld" for a 32-bit value becomes "%d").
bool ReadConversion(const char*& at, EArg arg, Text& spec) {
  int longs = 0;
  for (; *at == 'l' && longs < 2; ++at) {
    ++longs;
  }
  const char conversion = *at;
  if (conversion == '\0') {
    return false;
  }
  ++at;
  switch (arg) {
    case EArg::kInt32:
      spec += conversion;
      return longs < 2 && (conversion == 'd' || conversion == 'i');
    case EArg::kInt64:
      spec += "ll";
      spec += conversion;
      return longs > 0 && (conversion == 'd' || conversion == 'i');
    case EArg::kDouble:
      spec += conversion;
      return longs < 2 && Text("fFeEgGaA").find(conversion) != Text::npos;
    case EArg::kText:
      spec += conversion;
      return longs == 0 && conversion == 's';
  }
  return false;
}

// Reads one conversion after its '%' for an argument of type `arg`.
bool ReadArgumentConversion(const char*& at, EArg arg, Text& normalised) {
  Text spec = "%";
  const Text flags = AllowedFlags(arg);
  for (; *at != '\0' && flags.find(*at) != Text::npos; ++at) {
    spec += *at;
  }
  // A leading '0' is the zero-padding flag, which this argument does not allow.
  if (*at == '0' || !ReadFieldWidth(at, spec)) {
    return false;
  }
  if (*at == '.') {
    spec += *at++;
    if (!ReadFieldWidth(at, spec)) {
      return false;
    }
  }
  if (!ReadConversion(at, arg, spec)) {
    return false;
  }
  normalised += spec;
  return true;
}

// The template rewritten for the arguments Format passes, or nothing when its
// conversions are not exactly `args` in order ("%s", "%n", "%*d", "%1$d", a
// second or missing conversion). Safe to hand to printf with those arguments.
std::optional<Text> NormalisePrintfTemplate(const Text& pattern, std::initializer_list<EArg> args) {
  Text normalised;
  auto expected = args.begin();
  for (const char* at = pattern.c_str(); *at != '\0';) {
    if (*at != '%') {
      normalised += *at++;
      continue;
    }
    ++at;
    if (*at == '%') {
      normalised += "%%";
      ++at;
      continue;
    }
    if (expected == args.end() || !ReadArgumentConversion(at, *expected, normalised)) {
      return std::nullopt;
    }
    ++expected;
  }
  if (expected != args.end()) {
    return std::nullopt;
  }
  return normalised;
}

Text TextSetting(const CTndFormatAmount::Settings& settings, const char* key, const char* fallback) {
  auto entry = settings.find(key);
  return entry == settings.end() ? Text(fallback) : entry->second;
}

// An empty template is kept as configured: it formats nothing and needs no argument.
Text PrintfSetting(const CTndFormatAmount::Settings& settings, const char* key, const char* fallback,
                   std::initializer_list<EArg> args) {
  auto entry = settings.find(key);
  if (entry == settings.end()) {
    return fallback;
  }
  if (entry->second.empty()) {
    return entry->second;
  }
  return NormalisePrintfTemplate(entry->second, args).value_or(fallback);
}

int32_t ClampToInt32(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  if (value > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

int32_t ResolveKind(int32_t kind, bool whole) {
  switch (kind) {
    case kAuto:
      return whole ? kUnits : kCents;
    case kAutoGrouped:
      return whole ? kUnitsGrouped : kCentsGrouped;
    case kCompact:
      return whole ? kCompact : kCents;
    default:
      return kind;
  }
}

}  // namespace

// The amount taken apart; the magnitude is unsigned so that INT64_MIN has one.
struct CTndFormatAmount::SParts {
  explicit SParts(int64_t value)
      : amount(value),
        negative(value < 0),
        magnitude(negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value)),
        units(magnitude / 100),
        cents(static_cast<int32_t>(magnitude % 100)),
        subunit(value >= 1 && value <= 99) {}

  // Whole units with the amount's sign; |INT64_MIN| / 100 fits.
  int64_t SignedUnits() const { return negative ? -static_cast<int64_t>(units) : static_cast<int64_t>(units); }

  int64_t amount;
  bool negative;
  uint64_t magnitude;
  uint64_t units;
  int32_t cents;
  bool subunit;
};

CTndFormatAmount::CTndFormatAmount() { Configure({}); }

void CTndFormatAmount::Configure(const Settings& settings) {
  m_currency = TextSetting(settings, "currency", "${amount}");
  m_currencySubunit = TextSetting(settings, "currency_nd", "");
  m_integer = PrintfSetting(settings, "integer", "%lld", {EArg::kInt64});
  // Kept for the owner; the compact kinds use fixed formats.
  m_compact = TextSetting(settings, "compact", "%3.2f");
  m_long = PrintfSetting(settings, "long", "%01d%s", {EArg::kInt32, EArg::kText});
  m_longCents = PrintfSetting(settings, "long_cents", ".%02d", {EArg::kInt32});
  m_longThousands = PrintfSetting(settings, "long_thousands", ",%03d%s", {EArg::kInt32, EArg::kText});
  m_coinSize = PrintfSetting(settings, "coinsize", "", {EArg::kDouble});
  m_coinSizeCent = PrintfSetting(settings, "coinsize_cent", "", {EArg::kInt32});
  m_credits = TextSetting(settings, "credits", "{amount}");
}

TTndString<char> CTndFormatAmount::Format(int64_t amount, int32_t kind) const {
  const SParts parts(amount);
  const int32_t resolved = ResolveKind(kind, amount % 100 == 0);
  const bool subunitForm = !m_currencySubunit.empty() && parts.subunit &&
                           (resolved == kUnits || resolved == kCents || resolved == kCentsGrouped);
  Text text;
  switch (resolved) {
    case kUnits:
      text = subunitForm ? Printf("%lld", static_cast<long long>(amount)) : FormatUnits(parts);
      break;
    case kUnitsGrouped:
      text = FormatUnitsGrouped(parts);
      break;
    case kCompact:
      text = PutInto(m_credits, Compact(parts.SignedUnits()));
      break;
    case kCents:
      text = subunitForm ? Printf("%lld", static_cast<long long>(amount)) : FormatCents(parts);
      break;
    case kCentsGrouped:
      text = subunitForm ? Printf("%lld", static_cast<long long>(amount)) : FormatCentsGrouped(parts, true);
      break;
    case kAccounting:
      text = FormatCentsGrouped(parts, false);
      break;
    case kCoins:
      return FormatCoins(parts);
    case kCredits:
      return PutInto(m_credits, Integer(amount));
    case kCreditsGrouped:
      return PutInto(m_credits, FormatCreditsGrouped(parts));
    case kCreditsCompact:
      return PutInto(m_credits, Compact(amount));
    default:
      return Text();
  }
  return PutInto(subunitForm ? m_currencySubunit : m_currency, text);
}

TTndString<char> CTndFormatAmount::FormatUnits(const SParts& parts) const { return Integer(parts.SignedUnits()); }

TTndString<char> CTndFormatAmount::FormatUnitsGrouped(const SParts& parts) const {
  if (parts.units < 1000) {
    return Integer(parts.SignedUnits());
  }
  return GroupThousands(parts.units, parts.negative, Text());
}

TTndString<char> CTndFormatAmount::FormatCents(const SParts& parts) const {
  const Text cents = Printf(m_longCents.c_str(), parts.cents);
  const Text text = Printf("%lld%s", static_cast<long long>(parts.SignedUnits()), cents.c_str());
  return parts.negative && parts.units == 0 ? Text("-" + text) : text;
}

// `signedLead` false is the accounting form: no sign, parentheses around a negative amount.
TTndString<char> CTndFormatAmount::FormatCentsGrouped(const SParts& parts, bool signedLead) const {
  const Text cents = Printf(m_longCents.c_str(), parts.cents);
  const Text text = GroupThousands(parts.units, signedLead && parts.negative, cents);
  if (!parts.negative) {
    return text;
  }
  if (!signedLead) {
    return "(" + text + ")";
  }
  return parts.units == 0 ? Text("-" + text) : text;
}

TTndString<char> CTndFormatAmount::FormatCoins(const SParts& parts) const {
  if (parts.amount < 100) {
    if (parts.amount > 0 && !m_currencySubunit.empty()) {
      return Format(parts.amount, kAuto);
    }
    if (!m_coinSizeCent.empty()) {
      return Printf(m_coinSizeCent.c_str(), ClampToInt32(parts.amount));
    }
  }
  if (!m_coinSize.empty()) {
    return Printf(m_coinSize.c_str(), static_cast<double>(parts.amount) / 100.0);
  }
  return Format(parts.amount, kAuto);
}

TTndString<char> CTndFormatAmount::FormatCreditsGrouped(const SParts& parts) const {
  if (parts.magnitude < 1000) {
    return Integer(parts.amount);
  }
  return GroupThousands(parts.magnitude, parts.negative, Text());
}

// Each group below the top one goes through the thousands format, the top group
// (below 1000, with the sign when `negative`) through the long format.
TTndString<char> CTndFormatAmount::GroupThousands(uint64_t value, bool negative, Text tail) const {
  for (; value >= 1000; value /= 1000) {
    tail = Printf(m_longThousands.c_str(), static_cast<int32_t>(value % 1000), tail.c_str());
  }
  const int32_t lead = static_cast<int32_t>(value);
  return Printf(m_long.c_str(), negative ? -lead : lead, tail.c_str());
}

// Negative values are never compacted. The fractions are computed in single
// precision, so 999999 reads "1000.0K".
TTndString<char> CTndFormatAmount::Compact(int64_t value) const {
  if (value < 1000) {
    return Integer(value);
  }
  if (value < 1000000) {
    if (value % 1000 == 0) {
      return Printf("%dK", static_cast<int32_t>(value / 1000));
    }
    return Printf("%.1fK", static_cast<double>(static_cast<float>(value) / 1000.0f));
  }
  if (value % 1000000 == 0) {
    return Printf("%lldM", static_cast<long long>(value / 1000000));
  }
  return Printf("%.2fM", static_cast<double>(static_cast<float>(value) / 1000000.0f));
}

TTndString<char> CTndFormatAmount::Integer(int64_t value) const {
  return Printf(m_integer.c_str(), static_cast<long long>(value));
}

// A negative amount's sign leads the whole text: before the unit where the
// pattern puts it first ("-€0.01"), before the number where the unit follows
// it ("-0,01 €"), never between the unit and the number.
TTndString<char> CTndFormatAmount::PutInto(const Text& pattern, const Text& text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!negative || pattern.find("{amount}") == Text::npos)
    return Text::ReplacePlaceholders(pattern, {{"amount", text}});
  return "-" + Text::ReplacePlaceholders(pattern, {{"amount", Text(text.substr(1))}});
}

}  // namespace libvint
