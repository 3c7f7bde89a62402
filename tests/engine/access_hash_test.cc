/*
 * Tests how an engine directory keeps its access string: as a salted digest made by HashAccess and
 * checked by VerifyAccess, with an older hash form still accepted. The first test works on strings
 * in memory. The second puts an old-form hash into a temporary directory and watches the file
 * while engines connect. There the wrong string has to be tried first, because the right one
 * replaces the file.
 */
#include "engine/access_hash.h"

#include <sodium.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/layout.h"
#include "engine/new_engine.h"
#include "engine_dir.h"

namespace lawsearch::engine {
namespace {

using testing::kAccess;
using testing::TempEngineDir;

constexpr const char* kWrong = "abcdefghijkm";

// Returns the file byte for byte, newline included, so a test can tell an untouched file from a
// rewritten one.
std::string Stored(const std::string& dir) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(AccessHashPath(dir), &text));
  return text;
}

// The memory-hard password hash that engine directories were made with before.
std::string OldForm(std::string_view access) {
  // sodium_init returns 1 when the library is already initialised, so only a negative result is a
  // failure.
  EXPECT_GE(sodium_init(), 0);
  char out[crypto_pwhash_STRBYTES];
  EXPECT_EQ(crypto_pwhash_str(out, access.data(), access.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE),
            0);
  return out;
}

TEST(AccessHash, DigestIsSaltedAndMatchesOnlyItsString) {
  std::string first = HashAccess(kAccess);
  std::string second = HashAccess(kAccess);
  ASSERT_TRUE(first.starts_with("$blake2b-keyed$")) << first;
  // The salt differs on each call, so stored digests cannot be compared with each other; a string
  // has to be verified.
  EXPECT_NE(first, second);
  EXPECT_EQ(first.find(kAccess), std::string::npos);
  EXPECT_FALSE(AccessNeedsRewrite(first));
  for (const std::string& stored : {first, second}) {
    EXPECT_TRUE(VerifyAccess(kAccess, stored));
    EXPECT_FALSE(VerifyAccess(kWrong, stored));
    EXPECT_FALSE(VerifyAccess("", stored));
    EXPECT_FALSE(VerifyAccess(std::string(kAccess) + "x", stored));
  }

  // A damaged stored digest admits nobody.
  std::size_t dollar = first.rfind('$');
  std::string flipped = first;
  // Picks a digit that surely differs from the present one.
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  // These cases change a digit, shorten or lengthen the digest, remove it, use letters that are
  // not hex digits, append a newline, or empty the salt.
  for (const std::string& bad :
       {flipped, first.substr(0, first.size() - 2), first + "00", first.substr(0, dollar),
        first.substr(0, dollar) + "$", first.substr(0, dollar) + "$" + std::string(64, 'g'),
        std::string("$blake2b-keyed$"), first.substr(0, dollar) + "$" + first.substr(dollar + 1) + "\n",
        "$blake2b-keyed$$" + first.substr(dollar + 1)}) {
    EXPECT_FALSE(VerifyAccess(kAccess, bad)) << bad;
  }
  EXPECT_FALSE(VerifyAccess(kAccess, ""));
  EXPECT_FALSE(VerifyAccess(kAccess, "garbage"));
}

TEST(AccessHash, OldFormIsAcceptedAndRewrittenOnOpen) {
  TempEngineDir dir;
  std::string path = AccessHashPath(dir.path());
  std::string old = OldForm(kAccess) + "\n";
  ASSERT_TRUE(ReplaceFile(path, old));
  // A chosen mode shows later whether the rewrite carries the permissions over.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

  // A wrong string is refused and leaves the old form alone.
  {
    auto engine = NewEngine();
    ASSERT_GE(engine->EngineInit(dir.path()), 0);
    // A refused connect returns 0, while real handles are positive.
    EXPECT_EQ(engine->EngineConnect(kWrong), 0);
    EXPECT_EQ(engine->EngineErrorText(256), "连接引擎失败：访问口令错误");
    EXPECT_EQ(Stored(dir.path()), old);
    Handle c = engine->EngineConnect(kAccess);
    EXPECT_GT(c, 0);
    engine->EngineClose(c);
  }
  // The right one opened the directory and left the digest in its place, with the
  // file's permissions.
  std::string rewritten = Stored(dir.path());
  ASSERT_TRUE(rewritten.starts_with("$blake2b-keyed$")) << rewritten;
  ASSERT_TRUE(rewritten.ends_with("\n"));
  // The file ends in a newline, which VerifyAccess does not accept, so it is cut off first.
  EXPECT_TRUE(VerifyAccess(kAccess, rewritten.substr(0, rewritten.size() - 1)));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // The new form opens as before, refuses the wrong string, and is not written again.
  auto engine = NewEngine();
  ASSERT_GE(engine->EngineInit(dir.path()), 0);
  EXPECT_EQ(engine->EngineConnect(kWrong), 0);
  EXPECT_EQ(engine->EngineErrorText(256), "连接引擎失败：访问口令错误");
  Handle c = engine->EngineConnect(kAccess);
  EXPECT_GT(c, 0);
  engine->EngineClose(c);
  // A rewrite would draw a new salt, so equal bytes prove that the file was left alone.
  EXPECT_EQ(Stored(dir.path()), rewritten);
}

}  // namespace
}  // namespace lawsearch::engine
