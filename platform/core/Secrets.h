#pragma once
// Passwords and other secrets the program keeps in its profile.
// - One-way: a salted hash (libsodium's password hash, interactive limits) that can only be
//   compared with a typed password. For the access-level passwords and the dealer password.
// - Reversible: authenticated encryption under a key of this user, kept in a key file beside
//   the profile (mode 0600, refused when anyone else could read it), written to the profile as
//   base64 text. For passwords the program has to show or send again.
// Never trace a secret or its plain text.

#include <string>

namespace zb {

enum SecretResult {
  SECRET_OK = 0,
  SECRET_NO_KEY = 1,   // the key file is missing (unprotect) or cannot be created (protect)
  SECRET_BAD_KEY = 2,  // the key file has the wrong size, owner, type or too open a mode
  SECRET_BAD_TEXT = 3, // the protected text is not ours: bad encoding, tampered or other key
  SECRET_FAILED = 4,   // the library could not start or ran out of memory
};

// A salted one-way hash of password as text, in hash. SECRET_OK or SECRET_FAILED.
int hashPassword(const std::string& password, std::string& hash);
// True when password matches hash (a text made by hashPassword); false for any other hash.
bool verifyPassword(const std::string& hash, const std::string& password);

class SecretBox {
public:
  // Key file bytes.
  static const size_t kKeySize;

  explicit SecretBox(std::string keyFilePath);
  const std::string& keyFilePath() const { return m_keyFile; }

  // Encrypts plain into text (base64); creates the key file when it does not exist yet.
  int protect(const std::string& plain, std::string& text) const;
  // Decrypts what protect made; never creates a key.
  int unprotect(const std::string& text, std::string& plain) const;

private:
  int readKey(unsigned char* key) const;
  int createKey() const;
  std::string m_keyFile;
};

// The key file of this user: "ZB470PC.key" beside the process-wide profile.
std::string defaultKeyFilePath();
// SecretBox on the default key file.
int protectSecret(const std::string& plain, std::string& text);
int unprotectSecret(const std::string& text, std::string& plain);

} // namespace zb
