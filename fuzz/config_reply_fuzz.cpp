// The client configuration's reply as the configuration table and the login
// manager take it. No crash, leak or undefined behaviour; a refused text
// keeps the configuration in place, an accepted one answers every top-level
// key it holds, and the table's feature questions answer either way.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "app/shell/talmir_login_manager.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/data_store_context.h"

namespace {

constexpr const char* kPrevious = R"({"gettoken": "https://login.invalid/token", "idleLogoutMinutes": 30})";

void AskFeatures(tndpokerlib::CTndCommonDBAppConfigTable& table) {
  table.IsAnySeatSngEnabled();
  table.IsLumoraEnabled();
  for (const char* game : {"turbo", "", "lumora"}) table.IsSngGameTypeEnabled(game);
  CTndVariant value;
  for (const char* key : {"gettoken", "linksconfig", "emergencyNotice", "clientVersions", "databaseConfiguration"}) {
    table.GetValue(key, value);
    table.GetLink(key, value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  tndpokerlib::CTndCommonDBAppConfigTable table(nullptr, tndpokerlib::STndDataStoreContext());
  if (!table.Update(kPrevious)) std::abort();
  if (!table.Update(text)) {
    CTndVariant kept;
    if (!table.GetValue("gettoken", kept) || kept.ToString() != "https://login.invalid/token") std::abort();
    AskFeatures(table);
    return 0;
  }
  CTndObject parsed;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  if (!parser.Parse(parsed)) std::abort();
  for (const auto& [key, value] : parsed.GetEntries()) {
    CTndVariant* found = nullptr;
    if (!table.GetValuePtr(key, &found) || found == nullptr) std::abort();
  }
  AskFeatures(table);
  CTalmirLoginManager login{STalmirLoginManagerContext()};
  if (!login.Init(CTndVariant(parsed.GetEntries()))) std::abort();
  login.MarkUserActivity();
  // No session: nothing to log out, whatever the idle time.
  if (login.CheckIdle()) std::abort();
  login.Shutdown();
  return 0;
}
