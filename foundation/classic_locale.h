#pragma once

#include <locale.h>

// The "C" locale, made once: number reading and printf formatting that must
// give "." as the decimal point whatever the process locale pass it to the
// *_l functions or install it for one call with CTndClassicLocaleScope.
locale_t TndClassicLocale();

// Makes the calling thread format and read numbers in the "C" locale until
// the scope ends; the thread's previous locale comes back then.
//   { CTndClassicLocaleScope classic; vsnprintf(buffer, size, "%.1f", args); }
class CTndClassicLocaleScope {
 public:
  CTndClassicLocaleScope() : m_previous(uselocale(TndClassicLocale())) {}
  ~CTndClassicLocaleScope() { uselocale(m_previous); }
  CTndClassicLocaleScope(const CTndClassicLocaleScope&) = delete;
  CTndClassicLocaleScope& operator=(const CTndClassicLocaleScope&) = delete;

 private:
  locale_t m_previous;
};
