#include "foundation/defparser/def_parser_exception.h"

namespace tnddefparser {

CTndDefParserException::CTndDefParserException(const TTndString<char>& message, int32_t line, int32_t fileIndex)
    : std::runtime_error(message), m_line(line), m_fileIndex(fileIndex) {}

TTndString<char> CTndDefParserException::GetFullMessage(const std::vector<TTndString<char>>& fileNames) const {
  TTndString<char> text = what();
  if (text.empty()) {
    text = "Unknown exception";
  }
  if (m_fileIndex >= 0 && static_cast<size_t>(m_fileIndex) < fileNames.size()) {
    text += " in file '";
    text += fileNames[m_fileIndex];
    text += "'";
  }
  if (m_line >= 0) {
    text += TTndString<char>::Format(" in line %d", m_line);
  }
  return text;
}

}  // namespace tnddefparser
