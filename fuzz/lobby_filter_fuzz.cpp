#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

CTndVariant Parse(const std::string& json) {
  CTndVariant value;
  try {
    tnddefparser::CTndDefinitionParser2 parser(json.c_str(), static_cast<int>(json.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

// A store with a session and a configuration, so that storage types 1, 2 and
// 4 read real tables; the others find their sources missing.
class CFuzzStore : public tndpokerlib::ITndPokerAppDB {
 public:
  CFuzzStore() : m_config(this, tndpokerlib::STndDataStoreContext()) {
    m_config.Update(
        R"({"limit": 7, "start": 1000, "ratio": 0.5, "flag": true, "name": "x", "list": ["DK", 3, "SE"],
            "map": {"DK": [1, 2], "SE": "all"}, "empty": ""})");
    m_session.Parse(Parse(R"({"jurisdiction": "DK", "tokendata": {"jurisdiction": "DK", "cipavailable": true,
                                                                "level": 3, "tags": ["a", "b"], "none": ""}})"));
  }
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) == tndpokerlib::kAppConfigTableGuid) {
      *out = static_cast<tndpokerlib::ITndCommonDBAppConfigTable*>(&m_config);
      return true;
    }
    if (std::string(guid) == tndpokerlib::kPokerTokenDataTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerTokenData*>(&m_session);
      return true;
    }
    return false;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "cg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }

 private:
  tndpokerlib::CTndCommonDBAppConfigTable m_config;
  tndpokerlib::CTndPokerTokenData m_session;
};

class CFuzzContainer : public tndpokerlib::CTndBasicPokerServiceContainer {
 public:
  CFuzzContainer() : CTndBasicPokerServiceContainer(m_factories) {}
  tndpokerlib::ITndPokerAppDB* GetDataStore() override { return &m_store; }

 private:
  tndpokerlib::CTndPokerServiceFactories m_factories;
  CFuzzStore m_store;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto container = std::make_shared<CFuzzContainer>();
  tndpokerlib::TndSetPokerServiceContainerFactory([container] { return container; });
  return 0;
}

// Any filter, evaluated with both flags: no crash, no exception, no runaway
// recursion; with requireAll, the filter passes exactly when each of its
// entries passes on its own.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CTndVariant filter = Parse(std::string(reinterpret_cast<const char*>(data), size));
  const bool all = tndpokerlib::TndEvaluateLobbyFilters(filter, true);
  tndpokerlib::TndEvaluateLobbyFilters(filter, false);
  if (filter.GetType() != CTndVariant::TYPE_VECTOR) return 0;
  bool each = true;
  for (const TndVariantPtr& entry : filter.GetVector()) {
    CTndVariant single;
    single.PushBack(entry ? *entry : CTndVariant());
    each = each && tndpokerlib::TndEvaluateLobbyFilters(single, true);
  }
  if (all != each) std::abort();
  return 0;
}
