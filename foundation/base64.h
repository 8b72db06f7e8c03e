#pragma once

#include <string>
#include <string_view>

// Strict Base64 (RFC 4648 alphabet) for server data such as the hand texts
// of the hand-history feed. Blanks and line breaks are skipped; any other
// character outside the alphabet, padding anywhere but at the end, a final
// group of one character and leftover bits that are not zero make the text
// invalid. Padding may be left out. Any thread.
//   std::string bytes;
//   if (!TndBase64Decode(payloadText, bytes)) return;
bool TndBase64Decode(std::string_view text, std::string& out);
