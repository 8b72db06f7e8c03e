#pragma once

#include <string>

namespace platform::browser {

// The pieces of an absolute URL the layer needs: scheme (lower case),
// host (without port or user part), port text, and the path (at least "/"
// for http and https), query and fragment left out.
struct SUrlParts {
  std::string scheme;
  std::string host;
  std::string port;
  std::string path;

  static SUrlParts Parse(const std::string& url);
  bool IsHttp() const { return (scheme == "http" || scheme == "https") && !host.empty(); }
  // "scheme://host[:port]", the port left out when it is the scheme's default;
  // "" for URLs that are not http or https.
  std::string Origin() const;
};

}  // namespace platform::browser
