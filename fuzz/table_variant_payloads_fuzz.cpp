// One server payload of a table variant (a JSON record; its "payLoad" when
// it is a whole message) read by the variants' payload readers: the cash
// table's queue counts, join error text and open ticket. No crash, no
// undefined behaviour, and the readers' bounds hold: the missing players
// of a queue stay within 0 to 3, and a join error always shows some text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using tndpokerlib::CCashGameTableLibBase;

bool ParseRecord(const std::string& text, CTndVariant& record) {
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(record);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void ReadCashPayload(const CTndVariant& payload) {
  int32_t queued = -7;
  int32_t missing = -7;
  if (CCashGameTableLibBase::ReadQueueCounts(payload, queued, missing) && (missing < 0 || missing > 3)) std::abort();
  CTndVariant* code = nullptr;
  const TTndString<char> errorCode =
      payload.GetType() == CTndVariant::TYPE_MAP && payload.TryGet("errorcode", &code) && code != nullptr
          ? code->ToString()
          : TTndString<char>("CODE");
  if (!errorCode.empty() && CCashGameTableLibBase::JoinErrorText(payload, errorCode).empty()) std::abort();
  CTndVariant* specific = nullptr;
  if (payload.GetType() == CTndVariant::TYPE_MAP && payload.TryGet("specific", &specific) && specific != nullptr) {
    (void)CCashGameTableLibBase::ReadOpenTicketId(*specific);
  }
  (void)CCashGameTableLibBase::ReadOpenTicketId(payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTndVariant record;
  if (!ParseRecord(std::string(reinterpret_cast<const char*>(data), size), record)) return 0;
  ReadCashPayload(record);
  CTndVariant* payload = nullptr;
  if (record.GetType() == CTndVariant::TYPE_MAP && record.TryGet("payLoad", &payload) && payload != nullptr) {
    ReadCashPayload(*payload);
  }
  return 0;
}
