#include "tndpokerlib/net/internal/xmpp_log_filter.h"

#include <gtest/gtest.h>

namespace tndpokerlib {
namespace {

TEST(XmppLogFilterTest, TakesSecretsAndTheirWireFormsOut) {
  const std::vector<TTndString<char>> secrets{"tok-7f3a9c", TTndString<char>(std::string("\0u1\0tok-7f3a9c", 14))};
  const struct {
    const char* line;
    const char* redacted;
  } cases[] = {
      {"auth failed for password tok-7f3a9c", "auth failed for password ***"},
      {"tok-7f3a9ctok-7f3a9c", "******"},
      // base64("tok-7f3a9c") and base64("\0u1\0tok-7f3a9c"), as a SASL exchange carries them.
      {"<auth>dG9rLTdmM2E5Yw==</auth>", "<auth>***</auth>"},
      {"<auth mechanism='PLAIN'>AHUxAHRvay03ZjNhOWM=</auth>", "<auth mechanism='PLAIN'>***</auth>"},
      {"nothing secret here", "nothing secret here"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.line);
    EXPECT_EQ(TndRedactXmppSecrets(entry.line, secrets), entry.redacted);
  }
  EXPECT_EQ(TndRedactXmppSecrets("keep", {""}), "keep");
}

}  // namespace
}  // namespace tndpokerlib
