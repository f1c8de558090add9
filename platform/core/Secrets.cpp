/*
 * Hashes and checks passwords with libsodium, and encrypts short texts with a key kept in a file
 * of its own. SecretBox holds only the path of that file: protect() and unprotect() read the key
 * anew on each call and wipe their copy on return. Only protect() creates a key, and only when the
 * file does not exist. The free functions at the end use a key file beside the current profile.
 */
#include "platform/core/Secrets.h"

#include "platform/core/Files.h"
#include "platform/core/Profile.h"
#include "platform/core/Trace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zb {

namespace {

// sodium_init() returns 1 when it has already run, so this can precede each operation; only a
// negative result is a failure.
bool startLibrary() {
  return sodium_init() >= 0;
}

// Wipes a key buffer when it goes out of scope.
struct KeyBuffer {
  unsigned char bytes[crypto_secretbox_KEYBYTES];
  ~KeyBuffer() { sodium_memzero(bytes, sizeof bytes); }
};

} // namespace

// The result holds its own random salt and cost settings, so hashing one password twice gives
// different texts. Compare through verifyPassword(), not with ==. On failure hash is left empty,
// which verifyPassword() rejects.
int hashPassword(const std::string& password, std::string& hash) {
  hash.clear();
  if (!startLibrary())
    return SECRET_FAILED;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return SECRET_FAILED;
  hash = out;
  return SECRET_OK;
}

bool verifyPassword(const std::string& hash, const std::string& password) {
  if (!startLibrary() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES)
    return false;
  // libsodium expects a terminated string in a buffer of this size. The size check above leaves
  // room for at least one zero byte.
  char stored[crypto_pwhash_STRBYTES] = {};
  std::memcpy(stored, hash.data(), hash.size());
  return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

const size_t SecretBox::kKeySize = crypto_secretbox_KEYBYTES;

SecretBox::SecretBox(std::string keyFilePath) : m_keyFile(std::move(keyFilePath)) {}

int SecretBox::readKey(unsigned char* key) const {
  int fd = ::open(m_keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file may give SECRET_NO_KEY, since protect() answers that by creating a key.
    // A symbolic link as the last path component fails to open under O_NOFOLLOW and gives
    // SECRET_BAD_KEY.
    if (errno == ENOENT)
      return SECRET_NO_KEY;
    ZB_TRACE("key file %s cannot be opened: %s", m_keyFile.c_str(), std::strerror(errno));
    return SECRET_BAD_KEY;
  }
  struct stat st;
  int result = SECRET_OK;
  // The checks use the open descriptor, so they apply to the very file that is read. The mask 077
  // covers the rights of group and others: 0600 passes, 0640 leaves 040 and is refused.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      (st.st_mode & 077) != 0 || st.st_size != static_cast<off_t>(kKeySize)) {
    ZB_TRACE("key file %s refused: not a private file of this user of %zu bytes", m_keyFile.c_str(),
             kKeySize);
    result = SECRET_BAD_KEY;
  } else {
    size_t done = 0;
    while (done < kKeySize) {
      ssize_t n = ::read(fd, key + done, kKeySize - done);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        break;
      done += static_cast<size_t>(n);
    }
    if (done != kKeySize)
      result = SECRET_BAD_KEY;
  }
  ::close(fd);
  return result;
}

// The key is written in full to a private temporary file, then linked to its name: the name
// appears at once with the whole key and mode 0600, and an existing key is never replaced
// (when two processes race, the first link wins and both use that key).
int SecretBox::createKey() const {
  std::string folder = folderOf(m_keyFile);
  if (makeFolders(folder) != 0)
    return SECRET_NO_KEY;
  std::string temp = m_keyFile + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC); // O_CREAT | O_EXCL, mode 0600
  if (fd < 0)
    return SECRET_NO_KEY;
  KeyBuffer key;
  crypto_secretbox_keygen(key.bytes);
  std::string bytes(reinterpret_cast<const char*>(key.bytes), kKeySize);
  bool ok = fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
  // This copy is a plain string that KeyBuffer does not cover, so it is wiped by hand.
  sodium_memzero(bytes.data(), bytes.size());
  ok = (::close(fd) == 0) && ok;
  int linked = ok ? ::link(name.data(), m_keyFile.c_str()) : -1;
  // Saved at once because unlink() may change errno. Removing the temporary name leaves the linked
  // key file intact.
  int linkErrno = errno;
  ::unlink(name.data());
  if (!ok || (linked != 0 && linkErrno != EEXIST)) {
    ZB_TRACE("key file %s cannot be created", m_keyFile.c_str());
    return SECRET_NO_KEY;
  }
  return SECRET_OK;
}

int SecretBox::protect(const std::string& plain, std::string& text) const {
  text.clear();
  if (!startLibrary())
    return SECRET_FAILED;
  KeyBuffer key;
  int r = readKey(key.bytes);
  if (r == SECRET_NO_KEY) {
    r = createKey();
    // The key is read back from the file rather than handed over, because another process's key
    // may have won the race.
    if (r == SECRET_OK)
      r = readKey(key.bytes);
  }
  if (r != SECRET_OK)
    return r;

  // Layout: nonce, then authentication tag and ciphertext. Five bytes of plain text take 24 + 16 +
  // 5 = 45 bytes, which become 60 base64 characters and a terminator.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                 plain.size());
  unsigned char* nonce = box.data();
  // A nonce must not repeat under the same key. A fresh random one is drawn per call, so equal
  // plain texts give different results.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  if (crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                            reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                            nonce, key.bytes) != 0)
    return SECRET_FAILED;
  std::vector<char> b64(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL));
  sodium_bin2base64(b64.data(), b64.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
  text = b64.data();
  return SECRET_OK;
}

int SecretBox::unprotect(const std::string& text, std::string& plain) const {
  plain.clear();
  if (!startLibrary())
    return SECRET_FAILED;
  if (text.empty())
    return SECRET_BAD_TEXT;
  // Base64 decodes to fewer bytes than it has characters, so the text's length is enough room.
  std::vector<unsigned char> box(text.size());
  size_t len = 0;
  // With no end pointer given, characters left over after the base64 text make the call fail. The
  // length check keeps the subtractions below from wrapping around.
  if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return SECRET_BAD_TEXT;
  KeyBuffer key;
  int r = readKey(key.bytes);
  if (r != SECRET_OK)
    return r;
  size_t cipherLen = len - crypto_secretbox_NONCEBYTES;
  // For 45 decoded bytes cipherLen is 21 and the plain text 5. The extra byte keeps the buffer
  // from being empty when the plain text is.
  std::vector<unsigned char> out(cipherLen - crypto_secretbox_MACBYTES + 1);
  // The tag is checked before anything is decrypted, so a changed text and a different key both
  // end in SECRET_BAD_TEXT.
  if (crypto_secretbox_open_easy(out.data(), box.data() + crypto_secretbox_NONCEBYTES, cipherLen,
                                 box.data(), key.bytes) != 0)
    return SECRET_BAD_TEXT;
  plain.assign(reinterpret_cast<const char*>(out.data()), cipherLen - crypto_secretbox_MACBYTES);
  sodium_memzero(out.data(), out.size());
  return SECRET_OK;
}

std::string defaultKeyFilePath() {
  // Follows the profile in use: after setProfile() with a path in another folder, another key file
  // applies, and texts protected with the earlier key no longer open.
  return folderOf(profile().path()) + "/ZB470PC.key";
}

int protectSecret(const std::string& plain, std::string& text) {
  return SecretBox(defaultKeyFilePath()).protect(plain, text);
}

int unprotectSecret(const std::string& text, std::string& plain) {
  return SecretBox(defaultKeyFilePath()).unprotect(text, plain);
}

} // namespace zb
