#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "foundation/string.h"

namespace tnddefparser {

// The one error a definition-text parse throws: the message and where it was
// raised (the innermost source's line and file index, both -1 when no source
// was open). Callers catch it and report GetFullMessage with the parser's file
// names.
//   catch (const CTndDefParserException& e) { log(e.GetFullMessage(parser.GetFileNames())); }
class CTndDefParserException : public std::runtime_error {
 public:
  CTndDefParserException(const TTndString<char>& message, int32_t line, int32_t fileIndex);

  int32_t GetLine() const { return m_line; }
  int32_t GetFileIndex() const { return m_fileIndex; }

  // The message ("Unknown exception" when empty), then " in file '<name>'" when
  // the file index names one of `fileNames`, then " in line <n>" when the line
  // is known.
  TTndString<char> GetFullMessage(const std::vector<TTndString<char>>& fileNames) const;

 private:
  int32_t m_line;
  int32_t m_fileIndex;
};

}  // namespace tnddefparser
