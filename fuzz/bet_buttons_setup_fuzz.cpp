// An arbitrary JSON object as the player's "betButtonsSetup" and as the
// configuration's default, through what the betting page does with them:
// the labels of every button of every tab, an edit of every place and a
// reset of every key, each on its own deep copy. No crash or undefined
// behaviour; an edit changes only its place, a reset only its key, and
// neither ever reaches the values they were copied from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/settings/bet_buttons_setup.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"

namespace {

CTndVariant Parsed(const std::string& text) { return CTndVariant(CTndObject(text.c_str()).GetEntries()); }

// Equal binary forms: NaN read from "1e999"-like numbers never Equals itself.
bool Same(const CTndVariant& a, const CTndVariant& b) {
  std::vector<uint8_t> first;
  std::vector<uint8_t> second;
  return a.WriteBinary(first) == b.WriteBinary(second) && first == second;
}

void LabelEverything(const CTndVariant& setup) {
  for (int32_t kind = 0; kind < 2; ++kind) {
    for (int32_t variant = 0; variant < 2; ++variant) {
      const TTndString<char> key = TndBetButtonsSetupKey(kind, variant);
      for (int32_t street = -1; street < 3; ++street) {
        for (int32_t button = -1; button < 5; ++button) {
          const CTndVariant* value = TndBetButtonsSetupValue(setup, key, street, button);
          if (value != nullptr && TndBetButtonLabel(*value, street == 1, nullptr).size() > 64) __builtin_trap();
        }
      }
    }
  }
}

void EditEverywhere(const CTndVariant& setup, const CTndVariant& snapshot) {
  CTndVariant typed;
  typed.SetDouble(3.5);
  for (int32_t kind = 0; kind < 2; ++kind) {
    for (int32_t variant = 0; variant < 2; ++variant) {
      const TTndString<char> key = TndBetButtonsSetupKey(kind, variant);
      for (int32_t street = 0; street < 2; ++street) {
        for (int32_t button = 0; button < 4; ++button) {
          CTndVariant copy = CTndVariant().DeepCopyFrom(setup);
          const bool placed = TndBetButtonsSetupValue(copy, key, street, button) != nullptr;
          if (TndReplaceBetButtonValue(copy, key, street, button, typed) != placed) __builtin_trap();
          const CTndVariant* value = TndBetButtonsSetupValue(copy, key, street, button);
          if (placed && (value == nullptr || !Same(*value, typed))) __builtin_trap();
          if (!Same(setup, snapshot)) __builtin_trap();
        }
      }
    }
  }
}

void ResetEverything(const CTndVariant& setup, const CTndVariant& fallback) {
  const CTndVariant fallbackBefore = CTndVariant().DeepCopyFrom(fallback);
  for (int32_t kind = 0; kind < 2; ++kind) {
    for (int32_t variant = 0; variant < 2; ++variant) {
      const TTndString<char> key = TndBetButtonsSetupKey(kind, variant);
      CTndVariant copy = CTndVariant().DeepCopyFrom(setup);
      if (!TndResetBetButtonsEntry(copy, fallback, key)) continue;
      const CTndVariant* entry = TndRecord::MemberPointer(copy, key.c_str());
      const CTndVariant* original = TndRecord::MemberPointer(fallback, key.c_str());
      if (entry == nullptr || original == nullptr || !Same(*entry, *original)) __builtin_trap();
      if (!Same(fallback, fallbackBefore)) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t split = text.find('\n');
  const CTndVariant setup = Parsed(text.substr(0, split));
  const CTndVariant fallback = split == std::string::npos ? CTndVariant() : Parsed(text.substr(split + 1));
  const CTndVariant snapshot = CTndVariant().DeepCopyFrom(setup);
  LabelEverything(setup);
  EditEverywhere(setup, snapshot);
  ResetEverything(setup, fallback);
  return 0;
}
