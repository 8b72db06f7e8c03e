#include <gtest/gtest.h>

#include "tndpokerlib/net/http_cache_headers.h"

namespace tndpokerlib {
namespace {

struct SHeaderCase {
  const char* headers;
  const char* etag;
  bool hasMaxAge;
  int maxAge;
};

void PrintTo(const SHeaderCase& c, std::ostream* out) { *out << testing::PrintToString(c.headers); }

class HttpCacheHeadersTest : public testing::TestWithParam<SHeaderCase> {};

TEST_P(HttpCacheHeadersTest, ReadsETagAndMaxAge) {
  const SHeaderCase& expected = GetParam();
  EXPECT_EQ(TndParseETagHeader(expected.headers), expected.etag);
  int maxAge = -7;
  EXPECT_EQ(TndParseCacheControlMaxAge(expected.headers, maxAge), expected.hasMaxAge);
  EXPECT_EQ(maxAge, expected.hasMaxAge ? expected.maxAge : -7);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HttpCacheHeadersTest,
    testing::Values(
        SHeaderCase{"HTTP/1.1 200 OK\r\nETag: \"5e1-6a\"\r\nCache-Control: public, max-age=3600\r\n\r\n", "\"5e1-6a\"",
                    true, 3600},
        SHeaderCase{"HTTP/2 200\r\netag: W/\"abc\"\r\ncache-control: max-age=60\r\n\r\n", "W/\"abc\"", true, 60},
        // The last line of the value, without line end, still counts.
        SHeaderCase{"HTTP/1.1 200 OK\r\nCache-Control: max-age=15", "", true, 15},
        SHeaderCase{"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n", "", false, 0}, SHeaderCase{"", "", false, 0},
        // Only the max-age directive, not s-maxage nor a header that merely contains the words.
        SHeaderCase{"HTTP/1.1 200 OK\r\nCache-Control: s-maxage=600\r\nX-ETag: \"x\"\r\n\r\n", "", false, 0},
        SHeaderCase{"HTTP/1.1 200 OK\r\nCache-Control: s-maxage=600, max-age=30\r\n\r\n", "", true, 30},
        SHeaderCase{"HTTP/1.1 200 OK\r\nX-Note: Cache-Control: max-age=5\r\n\r\n", "", false, 0},
        // No number, a negative one, one past the int range.
        SHeaderCase{"HTTP/1.1 200 OK\r\nCache-Control: max-age=\r\n\r\n", "", false, 0},
        SHeaderCase{"HTTP/1.1 200 OK\r\nCache-Control: max-age=-5\r\n\r\n", "", false, 0},
        SHeaderCase{"HTTP/1.1 200 OK\r\nCache-Control: max-age=99999999999\r\n\r\n", "", true, 2147483647},
        // After a redirect the final response's headers count.
        SHeaderCase{"HTTP/1.1 302 Found\r\nETag: \"old\"\r\nCache-Control: max-age=1\r\n\r\n"
                    "HTTP/1.1 200 OK\r\nETag: \"new\"\r\nCache-Control: max-age=2\r\n\r\n",
                    "\"new\"", true, 2}));

}  // namespace
}  // namespace tndpokerlib
