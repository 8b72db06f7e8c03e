#include "tndpokerlib/lobby/helpers/lobby_open_table_result.h"

#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "tndpokerlib/lobby/helpers/lobby_text_format.h"

namespace tndpokerlib {
namespace {

constexpr const char* kSystemError = "cip.preloader.system_error";
constexpr const char* kMaxTables = "commom.notification.max_table_reached";
constexpr const char* kMttTableLimit = "common.notification.cannotStartMttByTableLimit";
constexpr const char* kMaxAppWindows = "commom.notification.maxAppWindowsReached";

TTndString<char> Localized(libvint::CLangLocalizer* localizer, const char* id) {
  if (localizer == nullptr) localizer = libvint::TndFindLocalizer();
  return localizer != nullptr ? localizer->GetText(id, true) : TTndString<char>(id);
}

}  // namespace

bool TndGetOpenTableResultText(int32_t result, int32_t tableKind, int64_t openTables, int64_t tablesLimit,
                               libvint::CLangLocalizer* localizer, TTndString<char>& out) {
  if (result < 0) {
    out = Localized(localizer, kSystemError);
    return true;
  }
  switch (result) {
    case 1:
      out = TndFormatDataText(Localized(localizer, kMaxTables), {openTables, openTables});
      return true;
    case 2:
      out.clear();
      return true;
    case 4:
      out = tableKind == 1 ? TndFormatDataText(Localized(localizer, kMttTableLimit), {tablesLimit})
                           : TndFormatDataText(Localized(localizer, kMaxTables), {openTables, tablesLimit});
      return true;
    default:
      return false;
  }
}

bool TndGetPromoGameStartResultText(int32_t result, int64_t maxAppWindows, libvint::CLangLocalizer* localizer,
                                    TTndString<char>& out) {
  if (result == 1) {
    out = TndFormatDataText(Localized(localizer, kMaxAppWindows), {maxAppWindows});
    return true;
  }
  if (result == 2 || result < 0) {
    out = Localized(localizer, kSystemError);
    return true;
  }
  return false;
}

}  // namespace tndpokerlib
