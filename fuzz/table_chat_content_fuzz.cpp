#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "tndpokerlib/services/poker_table_chat_service.h"

namespace {

void AppendInt32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The compiled form the build makes of a definition text (as rdfc writes it).
std::vector<uint8_t> Compile(const CTndObject& record) {
  std::vector<uint8_t> out = {0x02, 0x01};
  AppendInt32(out, static_cast<uint32_t>(record.GetEntries().size()));
  for (const auto& [key, value] : record.GetEntries()) {
    AppendInt32(out, static_cast<uint32_t>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    value->WriteBinary(out);
  }
  return out;
}

}  // namespace

// A chat content definition text, compiled in memory and read back as the
// service reads its file, then loaded and asked every content query: no
// crash, no undefined behaviour, and every listed asset is one of the
// service's own.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CTndObject parsed;
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.Parse(parsed);
  } catch (...) {
    return 0;
  }
  const std::vector<uint8_t> compiled = Compile(parsed);
  CTndObject record;
  if (!record.LoadBinaryDefinition(compiled.data(), static_cast<int32_t>(compiled.size()))) return 0;
  tndpokerlib::CTndPokerTableChatService service(tndpokerlib::STndClientServicesContext{});
  if (!service.LoadContent(CTndVariant(record.GetEntries()))) return 0;
  for (int32_t kind = -1; kind <= 4; ++kind) {
    for (uint64_t tableId : {uint64_t{0}, uint64_t{1}}) {
      std::vector<tndpokerlib::STableChatGroup> groups;
      service.GetGroupsForTable(kind, tableId, groups);
    }
  }
  for (const tndpokerlib::STableChatGroup& group : service.GetGroups()) {
    service.GetGroupAssetCount(group.id);
    for (int32_t section = -1; section <= 4; ++section) {
      std::vector<const tndpokerlib::STableChatAsset*> assets;
      service.GetGroupAssets(group.id, section, assets);
      for (const tndpokerlib::STableChatAsset* asset : assets) {
        tndpokerlib::STableChatAsset copy;
        // GetAsset answers only for positive ids.
        if (asset->id > 0 && (!service.GetAsset(asset->id, copy) || copy.id != asset->id)) __builtin_trap();
      }
      service.TrimGroupAssets(group, assets);
    }
    for (const TndVariantPtr& filter : group.filters) service.MatchTableTags(filter.get(), group.filters);
  }
  return 0;
}
