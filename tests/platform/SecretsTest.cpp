/*
 * Tests password hashing and the encrypting of secrets with real key files. Each SecretBox test
 * names a path in its own temporary folder; protect creates the key file there when it is missing,
 * and unprotect reads the same key back. The refusal tests first make a good text and then change
 * one thing: the text, the key, or the key file's mode, length or kind. The last test reaches the
 * key through the global profile instead of a box.
 */
#include "platform/core/Secrets.h"

#include "platform/core/Profile.h"
#include "tests/support/TempFolder.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using zbtest::readFile;
using zbtest::TempFolder;
using zbtest::writeFile;

TEST(PasswordHash, VerifiesTheRightPasswordOnly) {
  std::string hash;
  ASSERT_EQ(zb::SECRET_OK, zb::hashPassword("12345", hash));
  EXPECT_EQ(std::string::npos, hash.find("12345"));
  EXPECT_TRUE(zb::verifyPassword(hash, "12345"));
  EXPECT_FALSE(zb::verifyPassword(hash, "12346"));
  EXPECT_FALSE(zb::verifyPassword(hash, "1234"));
  EXPECT_FALSE(zb::verifyPassword(hash, ""));

  // Salted: the same password hashes differently each time, and both verify.
  std::string again;
  ASSERT_EQ(zb::SECRET_OK, zb::hashPassword("12345", again));
  EXPECT_NE(hash, again);
  EXPECT_TRUE(zb::verifyPassword(again, "12345"));

  std::string empty;
  ASSERT_EQ(zb::SECRET_OK, zb::hashPassword("", empty));
  EXPECT_TRUE(zb::verifyPassword(empty, ""));
  EXPECT_FALSE(zb::verifyPassword(empty, "x"));
}

TEST(PasswordHash, AnythingButAHashNeverMatches) {
  // The second value is the very password tried, so a stored plain text must not pass by simple
  // comparison. The third starts like a real hash and breaks off.
  for (const std::string& notAHash : {std::string(), std::string("12345"),
                                      std::string("$argon2id$v=19$garbage"), std::string(400, 'a')})
    EXPECT_FALSE(zb::verifyPassword(notAHash, "12345")) << notAHash;
}

TEST(SecretBox, RoundTripAndCreatesAPrivateKeyFile) {
  TempFolder dir;
  zb::SecretBox box(dir.file("keys/ZB470PC.key"));
  // The explicit length of 9 keeps the leading zero byte, at which a C string would already end.
  const std::string secrets[] = {"LclPwd1", "", std::string("\x00\xff\x80 bytes", 9),
                                 std::string(1000, 'x')};
  for (const std::string& plain : secrets) {
    std::string text, back;
    ASSERT_EQ(zb::SECRET_OK, box.protect(plain, text));
    EXPECT_EQ(std::string::npos, text.find_first_of("\r\n\0", 0, 3)); // profile-safe text
    // An empty text is found in every string, and a very short one could turn up in the encoded
    // text by chance, so only longer ones are looked for.
    if (plain.size() > 3) {
      EXPECT_EQ(std::string::npos, text.find(plain));
    }
    ASSERT_EQ(zb::SECRET_OK, box.unprotect(text, back));
    EXPECT_EQ(plain, back);
  }
  struct stat st;
  ASSERT_EQ(0, stat(box.keyFilePath().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_EQ(static_cast<off_t>(zb::SecretBox::kKeySize), st.st_size);

  // A fresh nonce each time.
  std::string a, b;
  ASSERT_EQ(zb::SECRET_OK, box.protect("same", a));
  ASSERT_EQ(zb::SECRET_OK, box.protect("same", b));
  EXPECT_NE(a, b);
}

TEST(SecretBox, ExistingKeyIsKeptAndUsed) {
  TempFolder dir;
  zb::SecretBox box(dir.file("k.key"));
  std::string text;
  ASSERT_EQ(zb::SECRET_OK, box.protect("pw", text));
  std::string key = readFile(box.keyFilePath());
  // A second box on the same path has to take up the key on disk; a new key would make earlier
  // texts unreadable.
  ASSERT_EQ(zb::SECRET_OK, zb::SecretBox(box.keyFilePath()).protect("pw2", text));
  EXPECT_EQ(key, readFile(box.keyFilePath()));
}

TEST(SecretBox, TamperedOrForeignTextIsRefused) {
  TempFolder dir;
  zb::SecretBox box(dir.file("k.key"));
  std::string text;
  ASSERT_EQ(zb::SECRET_OK, box.protect("TelPwd", text));

  // Flip one bit of the cipher text (after the nonce) and encode again.
  std::vector<unsigned char> raw(text.size());
  size_t len = 0;
  // Base64 decodes to fewer bytes than it has characters, so text.size() is room enough; len
  // receives the true count.
  ASSERT_EQ(0, sodium_base642bin(raw.data(), raw.size(), text.data(), text.size(), nullptr, &len,
                                 nullptr, sodium_base64_VARIANT_ORIGINAL));
  raw[len - 1] ^= 1;
  // This length includes the final zero, so b64.data() can be read as a C string below.
  std::vector<char> b64(sodium_base64_ENCODED_LEN(len, sodium_base64_VARIANT_ORIGINAL));
  sodium_bin2base64(b64.data(), b64.size(), raw.data(), len, sodium_base64_VARIANT_ORIGINAL);

  zb::SecretBox other(dir.file("other.key"));
  std::string otherText;
  ASSERT_EQ(zb::SECRET_OK, other.protect("TelPwd", otherText));

  // The filled start value lets the first round show that a refusal empties the output.
  std::string plain = "unchanged";
  for (const std::string& bad : {std::string(b64.data()), std::string("not base64 !"),
                                 std::string(), std::string("AAAA"), otherText}) {
    EXPECT_EQ(zb::SECRET_BAD_TEXT, box.unprotect(bad, plain)) << bad;
    EXPECT_EQ("", plain);
  }
}

TEST(SecretBox, UnsafeKeyFilesAreRefused) {
  TempFolder dir;
  zb::SecretBox box(dir.file("k.key"));
  std::string text, plain;
  ASSERT_EQ(zb::SECRET_OK, box.protect("pw", text));

  ASSERT_EQ(0, chmod(box.keyFilePath().c_str(), 0644));
  EXPECT_EQ(zb::SECRET_BAD_KEY, box.unprotect(text, plain));
  std::string refused = "x";
  EXPECT_EQ(zb::SECRET_BAD_KEY, box.protect("pw", refused));
  EXPECT_EQ("", refused);
  ASSERT_EQ(0, chmod(box.keyFilePath().c_str(), 0640));
  EXPECT_EQ(zb::SECRET_BAD_KEY, box.unprotect(text, plain));

  // With mode 0600 the file's rights are in order, which leaves its length of 9 bytes as the
  // reason for the refusal.
  writeFile(dir.file("short.key"), "too short");
  chmod(dir.file("short.key").c_str(), 0600);
  EXPECT_EQ(zb::SECRET_BAD_KEY, zb::SecretBox(dir.file("short.key")).protect("pw", refused));

  // The link's target is a good key file again, so the symbolic link itself has to cause the
  // refusal.
  ASSERT_EQ(0, chmod(box.keyFilePath().c_str(), 0600));
  ASSERT_EQ(0, symlink(box.keyFilePath().c_str(), dir.file("link.key").c_str()));
  EXPECT_EQ(zb::SECRET_BAD_KEY, zb::SecretBox(dir.file("link.key")).unprotect(text, plain));
}

TEST(SecretBox, MissingKeyIsNotCreatedWhenDecrypting) {
  TempFolder dir;
  std::string plain;
  zb::SecretBox box(dir.file("none.key"));
  // 56 times 'A' is well-formed base64 for 42 bytes, so the result names the absent key and not
  // the text.
  EXPECT_EQ(zb::SECRET_NO_KEY, box.unprotect(std::string(56, 'A'), plain));
  EXPECT_NE(0, access(box.keyFilePath().c_str(), F_OK));
}

TEST(SecretBox, DefaultKeyLivesBesideTheProfile) {
  TempFolder dir;
  zb::Profile p(dir.file("cfg/ZB470PC.ini"));
  zb::setProfile(&p);
  EXPECT_EQ(dir.file("cfg/ZB470PC.key"), zb::defaultKeyFilePath());
  std::string text, plain;
  ASSERT_EQ(zb::SECRET_OK, zb::protectSecret("Manager", text));
  ASSERT_EQ(zb::SECRET_OK, zb::unprotectSecret(text, plain));
  EXPECT_EQ("Manager", plain);
  EXPECT_EQ(0, access(dir.file("cfg/ZB470PC.key").c_str(), F_OK));
  // The profile pointer is global and p is local, so it is cleared before p is destroyed.
  zb::setProfile(nullptr);
}

} // namespace
