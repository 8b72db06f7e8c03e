#include "platform/data_protection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using platform::protection::Protect;
using platform::protection::Unprotect;

class DataProtectionTest : public testing::Test {
 protected:
  std::string KeyFile() const { return m_folder.Path() + "user/key.dat"; }
  std::string Protected(const std::string& bytes) {
    std::string text;
    EXPECT_TRUE(Protect(KeyFile(), bytes, text));
    return text;
  }
  // Runs the check in a child process; true when it exits with 0.
  static bool InChild(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(check() ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  CTempDir m_folder;
};

TEST_F(DataProtectionTest, RoundTripsBytesAsBase64UnderAPrivateKeyFile) {
  const std::string bytes = std::string("player \"1\" </script>\n\xc3\xa9") + std::string(1, '\0') + "end";
  const std::string text = Protected(bytes);
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  EXPECT_EQ(text.find("player"), std::string::npos);
  std::string back;
  ASSERT_TRUE(Unprotect(KeyFile(), text, back));
  EXPECT_EQ(back, bytes);

  struct stat status {};
  ASSERT_EQ(::stat(KeyFile().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(status.st_size, static_cast<off_t>(platform::protection::kKeyBytes));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path() + "user"), {}), 1)
      << "no temporary file is left beside the key";

  EXPECT_NE(Protected(bytes), text) << "a fresh nonce each time";
  std::string empty;
  ASSERT_TRUE(Unprotect(KeyFile(), Protected(""), empty));
  EXPECT_EQ(empty, "");
}

TEST_F(DataProtectionTest, ASecondProcessReadsItBackWithTheSameKeyFile) {
  const std::string text = Protected("kept across runs");
  EXPECT_TRUE(InChild([&] {
    std::string back;
    return Unprotect(KeyFile(), text, back) && back == "kept across runs";
  }));
}

TEST_F(DataProtectionTest, TwoProcessesMakingTheKeyAtOnceShareOneKey) {
  // Each process protects before the other could have made the key; each
  // then reads the other's text.
  int toParent[2];
  ASSERT_EQ(::pipe(toParent), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    std::string text;
    const bool done = Protect(KeyFile(), "from the child", text);
    text += '\n';
    const bool written = ::write(toParent[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(done && written ? 0 : 1);
  }
  const std::string mine = Protected("from the parent");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string theirs;
  char c = 0;
  while (::read(toParent[0], &c, 1) == 1 && c != '\n') theirs += c;
  ::close(toParent[0]);
  ::close(toParent[1]);
  std::string back;
  ASSERT_TRUE(Unprotect(KeyFile(), theirs, back));
  EXPECT_EQ(back, "from the child");
  ASSERT_TRUE(Unprotect(KeyFile(), mine, back));
  EXPECT_EQ(back, "from the parent");
}

TEST_F(DataProtectionTest, WrongKeysAndChangedTextsFailWithoutTouchingTheOutput) {
  const std::string text = Protected("the secret");
  std::string otherKeyText;
  ASSERT_TRUE(Protect(m_folder.Path() + "other/key.dat", "the secret", otherKeyText));

  std::string flipped = text;
  flipped[text.size() / 2] = flipped[text.size() / 2] == 'A' ? 'B' : 'A';
  std::string lastBits = text;
  // The last character before the padding carries unused bits: another
  // spelling of the same bytes is a changed text too.
  const size_t last = text.find_last_not_of('=');
  lastBits[last] = static_cast<char>(lastBits[last] ^ 1);

  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"another key", otherKeyText},
      {"one character changed", flipped},
      {"unused bits set", lastBits},
      {"cut short", text.substr(0, text.size() - 4)},
      {"only the header", text.substr(0, 16)},
      {"not Base64", "not base64 at all!"},
      {"a blank inside", text.substr(0, 4) + " " + text.substr(5)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    std::string bytes = "untouched";
    EXPECT_FALSE(Unprotect(KeyFile(), c.text, bytes)) << c.what;
    EXPECT_EQ(bytes, "untouched") << c.what;
  }
}

TEST_F(DataProtectionTest, RefusesKeyFilesThatAreNotPrivateOrWhole) {
  const std::string text = Protected("kept");
  std::string bytes;
  ASSERT_EQ(::chmod(KeyFile().c_str(), 0644), 0);
  EXPECT_FALSE(Unprotect(KeyFile(), text, bytes)) << "readable by others";
  std::string out;
  EXPECT_FALSE(Protect(KeyFile(), "x", out)) << "never protects under a key others can read";
  ASSERT_EQ(::chmod(KeyFile().c_str(), 0600), 0);
  EXPECT_TRUE(Unprotect(KeyFile(), text, bytes));

  std::filesystem::resize_file(KeyFile(), 16);
  EXPECT_FALSE(Protect(KeyFile(), "x", out)) << "a damaged key is not replaced";
  EXPECT_EQ(std::filesystem::file_size(KeyFile()), 16u);

  const std::string link = m_folder.Path() + "user/link.dat";
  std::filesystem::create_symlink(KeyFile(), link);
  EXPECT_FALSE(Protect(link, "x", out)) << "links are not followed";

  const std::string fifo = m_folder.Path() + "user/fifo.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(Unprotect(fifo, text, bytes)) << "a FIFO is refused, not waited on";
  EXPECT_FALSE(Protect(fifo, "x", out));

  EXPECT_FALSE(Unprotect(m_folder.Path() + "missing/key.dat", text, bytes));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "missing")) << "unprotecting makes no key";
  EXPECT_FALSE(Protect("", "x", out));
}

}  // namespace
