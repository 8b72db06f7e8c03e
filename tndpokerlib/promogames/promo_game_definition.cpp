#include "tndpokerlib/promogames/promo_game_definition.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "foundation/defparser/def_parser_exception.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/memory_mapped_file.h"
#include "foundation/object.h"
#include "foundation/record_members.h"

namespace tndpokerlib {

namespace {

struct SDefinitionCache {
  std::recursive_mutex mutex;
  std::map<TTndString<char>, CTndVariant> definitions;
};

SDefinitionCache& Cache() {
  static SDefinitionCache cache;
  return cache;
}

using TndRecord::IsMap;
using TndRecord::MemberPointer;

// A definition compiled by the asset build (".rdf.bin"): its defines were
// applied when it was compiled.
bool LoadCompiled(const TTndString<char>& path, CTndVariant& out) {
  auto file = CTndMemoryMappedFile::Create();
  if (!file || !file->Open(path)) return false;
  CTndObject record;
  if (!record.LoadBinaryDefinition(file->GetData(), static_cast<int32_t>(file->GetSize()))) return false;
  if (record.GetEntries().empty()) return false;
  out.DeepCopyFrom(CTndVariant(record.GetEntries()));
  return true;
}

bool Parse(const TTndString<char>& path, const TTndString<char>& define, CTndVariant& out) {
  static const TTndString<char> kCompiled = ".rdf.bin";
  if (path.size() > kCompiled.size() &&
      path.compare(path.size() - kCompiled.size(), kCompiled.size(), kCompiled) == 0) {
    return LoadCompiled(path, out);
  }
  CTndObject record;
  try {
    tnddefparser::CTndDefinitionParser2 parser(path, define);
    if (!parser.Parse(record)) return false;
  } catch (const tnddefparser::CTndDefParserException&) {
    return false;
  }
  if (record.GetEntries().empty()) return false;
  out.DeepCopyFrom(CTndVariant(record.GetEntries()));
  return true;
}

TTndString<char> StageName(const TTndString<char>& prefix, const char* orientation) {
  return prefix.empty() ? TTndString<char>() : prefix + orientation;
}

}  // namespace

TTndString<char> CTndPromoGameDefinition::BrandDefine(const TTndString<char>& brandCode) {
  if (brandCode.empty()) return {};
  TTndString<char> define = "BRAND_PARTNER_";
  for (char c : brandCode) define += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return define;
}

bool CTndPromoGameDefinition::Load(const TTndString<char>& path, const TTndString<char>& brandCode, CTndVariant& out) {
  if (path.empty()) return false;
  SDefinitionCache& cache = Cache();
  {
    std::lock_guard<std::recursive_mutex> lock(cache.mutex);
    auto found = cache.definitions.find(path);
    if (found != cache.definitions.end()) {
      out.DeepCopyFrom(found->second);
      return true;
    }
  }
  CTndVariant parsed;
  if (!Parse(path, BrandDefine(brandCode), parsed)) return false;
  std::lock_guard<std::recursive_mutex> lock(cache.mutex);
  // Another game may have parsed the same file meanwhile; the first stays.
  auto inserted = cache.definitions.emplace(path, CTndVariant());
  if (inserted.second) inserted.first->second.DeepCopyFrom(parsed);
  out.DeepCopyFrom(inserted.first->second);
  return true;
}

void CTndPromoGameDefinition::ResetCacheForTests() {
  SDefinitionCache& cache = Cache();
  std::lock_guard<std::recursive_mutex> lock(cache.mutex);
  cache.definitions.clear();
}

int32_t CTndPromoGameDefinition::ReadInt32(const CTndVariant& record, const char* key, int32_t fallback) {
  const CTndVariant* value = MemberPointer(record, key);
  if (value == nullptr) return fallback;
  return TndRecord::IsConvertible(*value) ? value->ToInt32() : 0;
}

TTndString<char> CTndPromoGameDefinition::ReadString(const CTndVariant& record, const char* key,
                                                     const TTndString<char>& fallback) {
  const CTndVariant* value = MemberPointer(record, key);
  if (value == nullptr) return fallback;
  if (value->GetType() != CTndVariant::TYPE_STRING) return {};
  return value->GetStringRef();
}

const CTndVariant& CTndPromoGameDefinition::Variables(const CTndVariant& definition) {
  static const CTndVariant kNone{};
  const CTndVariant* vars = MemberPointer(definition, "variables");
  return vars != nullptr ? *vars : kNone;
}

int32_t CTndPromoGameDefinition::ResponseTimeoutMs(const CTndVariant& definition) {
  const CTndVariant& vars = Variables(definition);
  if (MemberPointer(vars, "serverResponseTimeout") == nullptr) return kDefaultResponseTimeoutMs;
  const int64_t ms = static_cast<int64_t>(ReadInt32(vars, "serverResponseTimeout", 0)) * 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(ms, kMinResponseTimeoutMs, kMaxResponseTimeoutMs));
}

CTndPromoGameDefinition::SStageNames CTndPromoGameDefinition::ReadStageNames(const CTndVariant& definition) {
  const CTndVariant& vars = Variables(definition);
  SStageNames names;
  const TTndString<char> preloader = ReadString(vars, "defPreloaderStagePrefix", "stagePromoGamePreloader");
  names.preloaderLandscape = StageName(preloader, "Landscape");
  names.preloaderPortrait = StageName(preloader, "Portrait");
  const TTndString<char> game = ReadString(vars, "stageTypeGamePrefix", "stageGameType");
  names.gameLandscape = StageName(game, "Landscape");
  names.gamePortrait = StageName(game, "Portrait");
  const TTndString<char> layout = ReadString(vars, "stageTypeLayoutPrefix", "stageTypeLayout");
  names.layoutLandscape = StageName(layout, "Landscape");
  names.layoutPortrait = StageName(layout, "Portrait");
  const TTndString<char> aux = ReadString(vars, "stageTypeAuxPrefix", "");
  names.auxLandscape = StageName(aux, "Landscape");
  names.auxPortrait = StageName(aux, "Portrait");
  return names;
}

bool CTndPromoGameDefinition::IsLanguageCode(const TTndString<char>& text) {
  if (text.size() < 2 || text.size() > 16) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

TTndString<char> CTndPromoGameDefinition::LanguageOrDefault(const TTndString<char>& text) {
  return IsLanguageCode(text) ? text : TTndString<char>(kDefaultLanguage);
}

bool CTndPromoGameDefinition::ApplyLaunchParams(const CTndVariant& params, TTndString<char>& language, int32_t& tier) {
  if (!IsMap(params)) return false;
  const CTndVariant* app = MemberPointer(params, "pokerAppParams");
  if (app != nullptr && MemberPointer(*app, "language") != nullptr)
    language = LanguageOrDefault(ReadString(*app, "language", ""));
  const CTndVariant* game = MemberPointer(params, "promoGameData");
  if (game != nullptr && MemberPointer(*game, "tier") != nullptr) tier = ReadInt32(*game, "tier", tier);
  return true;
}

void CTndPromoGameDefinition::CollectAssets(const CTndVariant& definition, const TTndString<char>& group,
                                            CTndVariant& lists) {
  if (!IsMap(lists)) lists.SetType(CTndVariant::TYPE_MAP, true);
  for (const char* kind : {"textures", "sounds", "fonts", "shared_memory_files"}) {
    const CTndVariant* entries = MemberPointer(definition, kind);
    if (entries == nullptr || entries->GetType() != CTndVariant::TYPE_VECTOR) continue;
    CTndVariant* list = lists.GetOrAdd(kind);
    if (list->GetType() != CTndVariant::TYPE_VECTOR) list->SetType(CTndVariant::TYPE_VECTOR, true);
    for (const auto& entry : entries->GetVector()) {
      CTndVariant copy;
      copy.DeepCopyFrom(*entry);
      if (!group.empty() && IsMap(copy)) copy.SetKey("group", group);
      list->PushBack(std::move(copy));
    }
  }
}

}  // namespace tndpokerlib
