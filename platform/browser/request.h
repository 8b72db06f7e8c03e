#pragma once

#include <string>

namespace platform::browser {

// A request as the handlers see it: its URL and method.
class CRequest {
 public:
  CRequest(std::string url, std::string method) : m_url(std::move(url)), m_method(std::move(method)) {}

  const std::string& GetURL() const { return m_url; }
  const std::string& GetMethod() const { return m_method; }

 private:
  std::string m_url;
  std::string m_method;
};

}  // namespace platform::browser
