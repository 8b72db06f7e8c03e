#include "tndpokerlib/net/loopback_host.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>

namespace tndpokerlib {

bool TndIsLoopbackHost(const TTndString<char>& host) {
  TTndString<char> lower = host;
  lower.MakeLower();
  if (lower == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, lower.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  std::string bare = lower;
  if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
  in6_addr v6{};
  return inet_pton(AF_INET6, bare.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace tndpokerlib
