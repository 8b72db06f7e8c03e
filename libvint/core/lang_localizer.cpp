#include "libvint/core/lang_localizer.h"

#include <limits>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/file.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"

namespace libvint {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t kByteOrderMarkLength = 3;

// The buffer's text after a byte-order mark, up to its first zero byte.
TTndString<char> TextAfterByteOrderMark(const TTndString<char>& buffer) {
  const size_t start = buffer.compare(0, kByteOrderMarkLength, kByteOrderMark) == 0 ? kByteOrderMarkLength : 0;
  const size_t end = buffer.find('\0', start);
  return TTndString<char>(buffer, start, end == TTndString<char>::npos ? buffer.size() - start : end - start);
}

}  // namespace

bool CLangLocalizer::LoadFile(const TTndString<char>& path, const TTndString<char>& language, bool force) {
  if (!TndFileExists(path) || IsRefused(language, force)) {
    return false;
  }
  CTndFile file(path, kTndFileRead | kTndFileBinary);
  if (!file.IsOpen()) {
    return false;
  }
  const uint32_t size = file.GetSize();
  if (size == 0) {
    return false;
  }
  TTndString<char> buffer;
  buffer.resize(size);
  if (file.Read(buffer.data(), size) != size) {
    return false;
  }
  return LoadBuffer(buffer, language, force);
}

bool CLangLocalizer::LoadBuffer(const TTndString<char>& buffer, const TTndString<char>& language, bool force) {
  if (buffer.empty() || IsRefused(language, force)) {
    return false;
  }
  const TTndString<char> source = TextAfterByteOrderMark(buffer);
  // The parser reads up to the first zero byte, which is where the source ends too.
  const int length = source.size() > static_cast<size_t>(std::numeric_limits<int>::max())
                         ? std::numeric_limits<int>::max()
                         : static_cast<int>(source.size());
  tnddefparser::CTndDefinitionParser2 parser(source.c_str(), length);
  CTndVariant parsed;
  try {
    parser.ParseVariant(parsed);
  } catch (const tnddefparser::CTndDefParserException& error) {
    // A partial parse would replace every text with a fragment: keep the old language.
    const TTndString<char> message = error.GetFullMessage(parser.GetFileNames());
    TndEngineLog(TTndString<char>::Format("[CLangLocalizer::LoadBuffer] Failed to load language '%s': %s",
                                          language.c_str(), message.c_str()));
    return false;
  }
  TTexts texts;
  if (parsed.GetType() == CTndVariant::TYPE_MAP) {
    CollectTexts(parsed, "", texts);
  }
  {
    const std::lock_guard<std::recursive_mutex> lock(m_sourceMutex);
    m_source = source;
  }
  {
    const std::lock_guard<std::recursive_mutex> lock(m_textsMutex);
    m_texts.swap(texts);
    m_language = language;
  }
  if (CBoss* boss = CBoss::FindInstance()) {
    boss->PostMessage(VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant(language));
  }
  DispatchEventWith(kEventLanguageLoaded, false, nullptr);
  return true;
}

bool CLangLocalizer::HasText(const TTndString<char>& id) {
  const std::lock_guard<std::recursive_mutex> lock(m_textsMutex);
  return m_texts.count(id) != 0;
}

TTndString<char> CLangLocalizer::GetText(const TTndString<char>& id, bool keyWhenMissing) {
  const std::lock_guard<std::recursive_mutex> lock(m_textsMutex);
  const auto found = m_texts.find(id);
  if (found != m_texts.end()) {
    return found->second;
  }
  return keyWhenMissing ? id : TTndString<char>();
}

TTndString<char> CLangLocalizer::GetLanguage() {
  const std::lock_guard<std::recursive_mutex> lock(m_textsMutex);
  return m_language;
}

TTndString<char> CLangLocalizer::GetSource() {
  const std::lock_guard<std::recursive_mutex> lock(m_sourceMutex);
  return m_source;
}

bool CLangLocalizer::AddTexts(const CTndVariant& map, const TTndString<char>& prefix) {
  const std::lock_guard<std::recursive_mutex> lock(m_textsMutex);
  CollectTexts(map, prefix, m_texts);
  return true;
}

void CLangLocalizer::CollectTexts(const CTndVariant& map, const TTndString<char>& prefix, TTexts& texts) {
  if (map.GetType() != CTndVariant::TYPE_MAP) {
    return;
  }
  for (const auto& [key, element] : map.GetMap()) {
    if (!element) {
      continue;
    }
    const TTndString<char> path = prefix.empty() ? key : TTndString<char>(prefix + "." + key);
    if (element->GetType() == CTndVariant::TYPE_MAP) {
      CollectTexts(*element, path, texts);
    } else if (element->GetType() == CTndVariant::TYPE_STRING) {
      texts[path] = element->GetStringRef();
    }
  }
}

bool CLangLocalizer::IsRefused(const TTndString<char>& language, bool force) {
  return !force && language == GetLanguage();
}

}  // namespace libvint
