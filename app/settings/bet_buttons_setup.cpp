#include "app/settings/bet_buttons_setup.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"

namespace {

constexpr int32_t kCompactBigBlinds = 2;

TTndString<char> Localized(libvint::CLangLocalizer* localizer, const char* id) {
  if (localizer == nullptr) return id;
  return localizer->GetText(id, true);
}

// Digits 0, or 1 to 999 without a leading zero; true for an empty part.
bool IsWholePart(const std::string& part) {
  if (part.empty()) return true;
  if (part.size() > 3) return false;
  for (const char c : part) {
    if (c < '0' || c > '9') return false;
  }
  return part == "0" || part[0] != '0';
}

bool ParsePostFlop(const std::string& text, CTndVariant& out) {
  int32_t percent = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, percent);
  if (error != std::errc() || stop != end || text[0] == '0' || percent < 1 || percent > 500) return false;
  out.SetFloat(static_cast<float>(percent) / 100.0f);
  return true;
}

bool ParsePreFlop(std::string text, CTndVariant& out) {
  const size_t separator = text.find_first_of(".,");
  const std::string whole = text.substr(0, separator);
  const std::string decimals = separator == std::string::npos ? std::string() : text.substr(separator + 1);
  if (!IsWholePart(whole) || decimals.size() > 1 || (whole.empty() && decimals.empty())) return false;
  if (!decimals.empty() && (decimals[0] < '0' || decimals[0] > '9')) return false;
  // from_chars wants digits on the left of the point.
  const std::string number = (whole.empty() ? "0" : whole) + (decimals.empty() ? "" : "." + decimals);
  double value = 0.0;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  if (error != std::errc() || stop != end) return false;
  out.SetDouble(value < 2.0 ? 2.0 : value);
  return true;
}

}  // namespace

TTndString<char> TndBetButtonsSetupKey(int32_t kind, int32_t variant) {
  return TTndString<char>(kind == 0 ? "cg" : "tour") + (variant != 0 ? "PL" : "NL");
}

const CTndVariant* TndBetButtonsSetupEntry(const CTndVariant& setup, const TTndString<char>& key) {
  const CTndVariant* entry = TndRecord::MemberPointer(setup, key.c_str());
  if (entry == nullptr || !TndRecord::IsArray(*entry) || entry->Count() != 2) return nullptr;
  return entry;
}

const CTndVariant* TndBetButtonsSetupValue(const CTndVariant& setup, const TTndString<char>& key, int32_t street,
                                           int32_t button) {
  const CTndVariant* entry = TndBetButtonsSetupEntry(setup, key);
  if (entry == nullptr || street < 0 || street > 1 || button < 0) return nullptr;
  const CTndVariant& values = TndRecord::Resolved(*entry->GetVector()[static_cast<size_t>(street)]);
  if (!TndRecord::IsArray(values) || static_cast<size_t>(button) >= values.Count()) return nullptr;
  return &TndRecord::Resolved(*values.GetVector()[static_cast<size_t>(button)]);
}

bool TndReplaceBetButtonValue(CTndVariant& setup, const TTndString<char>& key, int32_t street, int32_t button,
                              const CTndVariant& value) {
  CTndVariant* entry = nullptr;
  if (!setup.TryGet(key, &entry) || entry == nullptr || entry->GetType() != CTndVariant::TYPE_VECTOR) return false;
  if (entry->Count() != 2 || street < 0 || street > 1 || button < 0) return false;
  CTndVariant* values = entry->GetVectorPtr()->at(static_cast<size_t>(street)).get();
  if (values == nullptr || values->GetType() != CTndVariant::TYPE_VECTOR) return false;
  if (static_cast<size_t>(button) >= values->Count()) return false;
  (*values->GetVectorPtr())[static_cast<size_t>(button)] =
      std::make_shared<CTndVariant>(CTndVariant().DeepCopyFrom(value));
  return true;
}

bool TndResetBetButtonsEntry(CTndVariant& setup, const CTndVariant& fallback, const TTndString<char>& key) {
  const CTndVariant* entry = TndRecord::MemberPointer(fallback, key.c_str());
  if (entry == nullptr) return false;
  if (setup.GetType() != CTndVariant::TYPE_MAP || setup.Count() == 0) setup.DeepCopyFrom(fallback);
  if (setup.GetType() != CTndVariant::TYPE_MAP) return false;
  setup.SetKey(key.c_str(), CTndVariant().DeepCopyFrom(*entry));
  return true;
}

TTndString<char> TndBetAmountText(double amount, bool postFlop) {
  if (!(amount > 0.0)) return {};
  if (postFlop) {
    // Single precision on purpose: 0.333 reads 33 %, as the tables label it.
    const float percent = std::floor(static_cast<float>(amount) * 100.0f + 0.5f);
    if (!(percent < 2.0e9f)) return {};
    char text[32];
    std::snprintf(text, sizeof(text), "%d%%", static_cast<int32_t>(percent));
    return text;
  }
  const double hundredths = std::trunc(amount * 100.0);
  if (!(hundredths < 9.0e15)) return {};
  // Hundredths of a big blind, as the tables label their quick bets.
  TTndString<char> text;
  return tndpokerlib::TndFormatBigBlindValue(text, static_cast<int64_t>(hundredths), kCompactBigBlinds);
}

TTndString<char> TndBetButtonLabel(const CTndVariant& value, bool postFlop, libvint::CLangLocalizer* localizer) {
  if (!value.IsNumber()) return {};
  const double amount = value.ToDouble();
  if (amount > 0.0) return TndBetAmountText(amount, postFlop);
  const double special = std::trunc(amount);
  if (special == -3.0) return Localized(localizer, "table.buttons.quickBet.allIn");
  if (special == -2.0) return Localized(localizer, "table.buttons.quickBet.pot");
  if (special == -1.0) return Localized(localizer, "common.text.minShort");
  return {};
}

bool TndParseBetValueEntry(const TTndString<char>& text, bool postFlop, CTndVariant& out) {
  const std::string typed(text.c_str(), text.size());
  if (typed.empty()) return false;
  return postFlop ? ParsePostFlop(typed, out) : ParsePreFlop(typed, out);
}
