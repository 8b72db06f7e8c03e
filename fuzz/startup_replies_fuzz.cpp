// The start-up's replies, the first byte picking which (modulo 4), the rest
// its text: 0 the geo check's body; 1 a client version, a line break and the
// configuration's "clientVersions" object; 2 a configuration whose
// "remoteAssets" list is checked before any download; 3 the content
// validation manifest, loaded and validated as the start-up does. No crash,
// leak or undefined behaviour; an unreadable geo reply leaves the message
// untouched; version order is a strict order and an update is asked only of
// a lower version; every usable asset name stays inside the assets folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "app/shell/talmir_startup_sequence.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/poker_content_validation_helper_table.h"

namespace {

using TndRecord::Member;
using EUpdate = CTalmirStartupSequence::EUpdate;

CTndVariant ParsedObject(const TTndString<char>& text) {
  try {
    return CTndVariant(CTndObject(text.c_str()).GetEntries());
  } catch (const std::exception&) {
    return CTndVariant(TndVariantMap{});
  }
}

void CheckGeo(const TTndString<char>& body) {
  TTndString<char> message = "untouched";
  const auto answer = CTalmirStartupSequence::ReadGeoReply(body, message);
  if (answer != CTalmirStartupSequence::EGeoAnswer::Refused && message != "untouched") std::abort();
}

void CheckOrder(const TTndString<char>& a, const TTndString<char>& b) {
  const int32_t forward = TndCompareVersionStrings(a, b);
  if (forward != -TndCompareVersionStrings(b, a) || forward < -1 || forward > 1) std::abort();
  if (TndCompareVersionStrings(a, a) != 0) std::abort();
}

void CheckVersions(const TTndString<char>& text) {
  const size_t newline = text.find('\n');
  const TTndString<char> version = text.substr(0, newline);
  const CTndVariant versions =
      newline == TTndString<char>::npos ? CTndVariant() : ParsedObject(text.substr(newline + 1));
  const TTndString<char> minimum = Member(versions, "minimum").ToString();
  const TTndString<char> latest = Member(versions, "latest").ToString();
  CheckOrder(version, minimum);
  CheckOrder(version, latest);
  CheckOrder(minimum, latest);
  // Below the minimum, which is below the latest: below the latest too.
  if (TndCompareVersionStrings(version, minimum) == 1 && TndCompareVersionStrings(minimum, latest) == 1 &&
      TndCompareVersionStrings(version, latest) != 1)
    std::abort();
  const EUpdate update = CTalmirStartupSequence::ReadClientVersions(versions, version);
  if (update == EUpdate::Mandatory && TndCompareVersionStrings(version, minimum) != 1) std::abort();
  if (update == EUpdate::Optional && TndCompareVersionStrings(version, latest) != 1) std::abort();
  if (update == EUpdate::None && TndIsVersionString(latest) && TndCompareVersionStrings(version, latest) == 1)
    std::abort();
}

void CheckAssets(const TTndString<char>& text) {
  const CTndVariant configuration = ParsedObject(text);
  const CTndVariant& assets = Member(configuration, "remoteAssets");
  TTndString<char> refused;
  if (!CTalmirStartupSequence::AreUsableAssets(assets, refused)) return;
  for (const TndVariantPtr& entry : assets.GetVector()) {
    const std::string name = Member(*entry, "file").ToString().c_str();
    const std::filesystem::path path(name);
    const std::filesystem::path normal = path.lexically_normal();
    if (name.empty() || path.is_absolute() || normal != path || *normal.begin() == "..") std::abort();
  }
}

void CheckManifest(const TTndString<char>& text) {
  tndpokerlib::CTndPokerContentValidationHelperTable table(1, 1);
  if (!table.Initialize(text)) {
    if (!table.GetFiles().empty()) std::abort();
    return;
  }
  table.Validate("", false);
  for (const auto& [path, file] : table.GetFiles()) table.Validate(path, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TTndString<char> text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      CheckGeo(text);
      break;
    case 1:
      CheckVersions(text);
      break;
    case 2:
      CheckAssets(text);
      break;
    default:
      CheckManifest(text);
      break;
  }
  return 0;
}
