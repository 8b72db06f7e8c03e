#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace platform::browser {

// A received response: status and the raw header lines, names as the server
// wrote them, several values of one name kept apart.
class CResponse {
 public:
  using THeaderMap = std::multimap<std::string, std::string>;

  CResponse(int32_t status, THeaderMap headers) : m_status(status), m_headers(std::move(headers)) {}

  int32_t GetStatus() const { return m_status; }
  const THeaderMap& GetHeaderMap() const { return m_headers; }

 private:
  int32_t m_status;
  THeaderMap m_headers;
};

}  // namespace platform::browser
