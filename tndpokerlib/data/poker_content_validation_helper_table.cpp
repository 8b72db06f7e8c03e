#include "tndpokerlib/data/poker_content_validation_helper_table.h"

#include <exception>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/file.h"
#include "foundation/object.h"
#include "foundation/external_log.h"
#include "foundation/record_members.h"

namespace tndpokerlib {

namespace {

constexpr const char* kAssetsRoot = "app:/assets/";

using TndRecord::MemberPointer;
using TndRecord::TextOf;

TTndString<char> TrimmedLower(TTndString<char> name) {
  name.TrimRight(" ");
  name.erase(0, name.find_first_not_of(' ') == TTndString<char>::npos ? name.size() : name.find_first_not_of(' '));
  return name.MakeLower();
}

// True when one "|"-separated part of the filter text names the device.
template <class TMatch>
bool FilterNames(const CTndVariant& filter, TMatch matches) {
  if (filter.GetType() != CTndVariant::TYPE_STRING) return false;
  std::vector<TTndString<char>> parts;
  filter.GetStringRef().Split(parts, "|");
  for (const TTndString<char>& part : parts)
    if (matches(TrimmedLower(part))) return true;
  return false;
}

}  // namespace

CTndPokerContentValidationHelperTable::CTndPokerContentValidationHelperTable(int32_t formFactor, int32_t platform)
    : m_formFactor(formFactor), m_platform(platform) {}

bool CTndPokerContentValidationHelperTable::Initialize(const TTndString<char>& manifest) {
  CTndObject parsed;
  try {
    if (manifest.empty()) return false;
    tnddefparser::CTndDefinitionParser2 parser(manifest.c_str(), static_cast<int>(manifest.size()));
    parser.Parse(parsed);
  } catch (const std::exception&) {
    return false;
  }
  if (parsed.GetEntries().empty()) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_files.clear();
  for (const auto& [name, entry] : parsed.GetEntries())
    if (entry != nullptr && entry->GetType() == CTndVariant::TYPE_MAP) AddManifestEntry(*entry, "");
  return true;
}

bool CTndPokerContentValidationHelperTable::Validate(const TTndString<char>& path, bool requireListed) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto file = m_files.begin();
  if (!path.empty()) {
    file = m_files.find(path);
    if (file == m_files.end()) {
      if (!requireListed || m_files.empty()) return true;
      ReportError(TTndString<char>::Format("Package broken, file does not exist: %s", path.c_str()));
      return false;
    }
  }
  for (; file != m_files.end(); ++file) {
    TTndString<char> md5;
    if (TndGetFileMd5(file->first, md5)) {
      if (md5 == file->second.checksum) continue;
      ReportError(TTndString<char>::Format("Broken file in the package %s", file->first.c_str()));
      return false;
    }
    if (!file->second.mandatory) continue;
    ReportError(TTndString<char>::Format("Package broken, file does not exist: %s", file->first.c_str()));
    return false;
  }
  return true;
}

bool CTndPokerContentValidationHelperTable::AddManifestEntry(const CTndVariant& entry,
                                                             const TTndString<char>& basePath) {
  if (!AppliesToDevice(entry)) return true;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (const CTndVariant* file = MemberPointer(entry, "file")) {
    const CTndVariant* checksum = MemberPointer(entry, "csum");
    if (file->GetType() != CTndVariant::TYPE_STRING || checksum == nullptr) return true;
    const CTndVariant* mandatory = MemberPointer(entry, "mandatory");
    m_files[basePath + file->GetStringRef()] = SFile{TextOf(checksum), mandatory == nullptr || mandatory->ToBool()};
    return true;
  }
  const CTndVariant* nested = MemberPointer(entry, "files");
  if (nested == nullptr || nested->GetType() != CTndVariant::TYPE_VECTOR) return true;
  TTndString<char> nestedBase = basePath.empty() ? TTndString<char>(kAssetsRoot) : basePath;
  const CTndVariant* src = MemberPointer(entry, "src");
  const TTndString<char> folder = TextOf(MemberPointer(entry, "folder"));
  if (src != nullptr) {
    nestedBase = basePath + TextOf(src) + "/";
  } else if (!folder.empty()) {
    nestedBase += folder + "/";
  }
  for (const TndVariantPtr& element : nested->GetVector())
    if (element != nullptr && element->GetType() == CTndVariant::TYPE_MAP) AddManifestEntry(*element, nestedBase);
  return true;
}

void CTndPokerContentValidationHelperTable::ReportError(const TTndString<char>& text) {
  if (m_logSink != nullptr) m_logSink->Log(text.c_str());
}

std::map<TTndString<char>, CTndPokerContentValidationHelperTable::SFile>
CTndPokerContentValidationHelperTable::GetFiles() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_files;
}

bool CTndPokerContentValidationHelperTable::AppliesToDevice(const CTndVariant& entry) {
  if (const CTndVariant* deviceType = MemberPointer(entry, "deviceType"))
    if (!FilterNames(*deviceType, [this](const TTndString<char>& name) { return NamesFormFactor(name); })) return false;
  if (const CTndVariant* os = MemberPointer(entry, "os"))
    if (!FilterNames(*os, [this](const TTndString<char>& name) { return NamesPlatform(name); })) return false;
  return true;
}

bool CTndPokerContentValidationHelperTable::NamesFormFactor(const TTndString<char>& name) const {
  if (name == "desktop") return m_formFactor == 1;
  if (name == "device") return m_formFactor == 2 || m_formFactor == 3;
  if (name == "phone") return m_formFactor == 2;
  if (name == "tablet") return m_formFactor == 3;
  return false;
}

bool CTndPokerContentValidationHelperTable::NamesPlatform(const TTndString<char>& name) const {
  static const std::pair<const char*, int32_t> kPlatforms[] = {{"win", 0},  {"lnx", 1}, {"osx", 2},
                                                               {"andr", 3}, {"ios", 4}, {"wp", 7}};
  for (const auto& [platformName, id] : kPlatforms)
    if (name == platformName) return m_platform == id;
  return false;
}

}  // namespace tndpokerlib
