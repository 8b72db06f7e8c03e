#include "tndpokerlib/media/cached_files_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

using tndpokerlib::CTndCachedFilesIndex;
using tndpokerlib::STndCachedFileEntry;
using tndpokerlib::TndCachedFileNameForUrl;

STndCachedFileEntry Entry(const std::string& url) {
  STndCachedFileEntry entry;
  entry.url = url;
  entry.fileName = TndCachedFileNameForUrl(url);
  entry.etag = "\"v1\"";
  entry.expiresAt = 1700000000;
  entry.md5 = "0123456789abcdef0123456789abcdef";
  entry.size = 42;
  return entry;
}

std::string Line(const STndCachedFileEntry& entry) {
  return std::string(entry.fileName) + "\t" + std::string(entry.etag) + "\t" + std::to_string(entry.expiresAt) + "\t" +
         std::string(entry.md5) + "\t" + std::to_string(entry.size) + "\t" + std::string(entry.url) + "\n";
}

TEST(CTndCachedFilesIndexTest, SerializedIndexReadsBackWhole) {
  CTndCachedFilesIndex index;
  ASSERT_TRUE(index.Put(Entry("https://cdn.example/a.png")));
  ASSERT_TRUE(index.Put(Entry("https://cdn.example/b.png?x=1&y=\"2\"")));
  const TTndString<char> text = index.Serialize();
  CTndCachedFilesIndex read;
  ASSERT_TRUE(read.Parse(text.data(), text.size()));
  ASSERT_EQ(read.GetCount(), 2u);
  const STndCachedFileEntry* found = read.Find("https://cdn.example/a.png");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->etag, "\"v1\"");
  EXPECT_EQ(found->expiresAt, 1700000000);
  EXPECT_EQ(found->size, 42u);
  EXPECT_EQ(found->fileName.size(), 64u);
}

TEST(CTndCachedFilesIndexTest, ADamagedIndexIsRefusedWhole) {
  const std::string good = Line(Entry("https://cdn.example/a.png"));
  STndCachedFileEntry pointedElsewhere = Entry("https://cdn.example/a.png");
  pointedElsewhere.fileName = "../../etc/passwd";
  struct SCase {
    const char* why;
    std::string text;
  };
  const SCase cases[] = {
      {"empty", ""},
      {"another header", "webcache 2\n" + good},
      {"header without its line end", "tndwebcache 1"},
      {"a line cut short", "tndwebcache 1\n" + good.substr(0, good.size() - 10)},
      {"too few fields", "tndwebcache 1\nabc\t\"e\"\t1\n"},
      {"a file name that is not the URL's hash", "tndwebcache 1\n" + Line(pointedElsewhere)},
      {"an expiry that is no number", "tndwebcache 1\n" + std::string(TndCachedFileNameForUrl("u")) +
                                          "\t\tsoon\t0123456789abcdef0123456789abcdef\t1\tu\n"},
      {"an MD5 that is no hex", "tndwebcache 1\n" + std::string(TndCachedFileNameForUrl("u")) +
                                    "\t\t1\tZZ23456789abcdef0123456789abcdef\t1\tu\n"},
      {"a good line after a bad one", "tndwebcache 1\nbad\n" + good},
  };
  for (const SCase& damaged : cases) {
    SCOPED_TRACE(damaged.why);
    CTndCachedFilesIndex index;
    ASSERT_TRUE(index.Put(Entry("https://old.example/x")));
    EXPECT_FALSE(index.Parse(damaged.text.data(), damaged.text.size()));
    EXPECT_EQ(index.GetCount(), 0u) << "nothing of a damaged index is kept";
  }
  CTndCachedFilesIndex index;
  const std::string whole = "tndwebcache 1\n" + good;
  EXPECT_TRUE(index.Parse(whole.data(), whole.size()));
  EXPECT_EQ(index.GetCount(), 1u);
}

TEST(CTndCachedFilesIndexTest, PutRefusesEntriesThatCouldNotBeReadBack) {
  CTndCachedFilesIndex index;
  STndCachedFileEntry broken = Entry("https://cdn.example/a.png");
  broken.etag = "\"v1\"\nforged line";
  EXPECT_FALSE(index.Put(broken));
  broken = Entry("https://cdn.example/a\tb.png");
  EXPECT_FALSE(index.Put(broken));
  broken = Entry("https://cdn.example/a.png");
  broken.fileName = "chosen-by-server.png";
  EXPECT_FALSE(index.Put(broken));
  EXPECT_EQ(index.GetCount(), 0u);
}

// Puts, replacements and removals in a seeded random order, against a plain
// map: every URL is found exactly while it is in, with its latest entry,
// through table growth and the moves that removal makes.
TEST(CTndCachedFilesIndexTest, LookupsFollowEveryPutAndRemoveThroughGrowth) {
  CTndCachedFilesIndex index;
  std::map<std::string, int64_t> expected;
  std::mt19937 random(7);
  for (int step = 0; step < 4000; ++step) {
    const std::string url = "https://cdn.example/" + std::to_string(random() % 600) + ".png";
    if (random() % 3 == 0) {
      EXPECT_EQ(index.Remove(url), expected.erase(url) == 1) << url;
    } else {
      STndCachedFileEntry entry = Entry(url);
      entry.expiresAt = step;
      ASSERT_TRUE(index.Put(entry));
      expected[url] = step;
    }
  }
  ASSERT_EQ(index.GetCount(), expected.size());
  for (int i = 0; i < 600; ++i) {
    const std::string url = "https://cdn.example/" + std::to_string(i) + ".png";
    const STndCachedFileEntry* found = index.Find(url);
    const auto wanted = expected.find(url);
    ASSERT_EQ(found != nullptr, wanted != expected.end()) << url;
    if (found == nullptr) continue;
    EXPECT_EQ(found->expiresAt, wanted->second) << url;
  }
  const TTndString<char> text = index.Serialize();
  CTndCachedFilesIndex read;
  ASSERT_TRUE(read.Parse(text.data(), text.size()));
  EXPECT_EQ(read.GetCount(), expected.size());
}

}  // namespace
