#include "tools/zbinstall/Install.h"

#include "platform/core/Secrets.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sodium.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace zbinstall {

const char* const kInstallValuesFile = "ZB470PC-install.ini";
const char* const kDealerPasswordKey = "Dealer pwd";
const char* const kServiceCodeKey = "Service code";

namespace {

// Whether this user can create files in folder (tried, since permissions alone do not tell on
// read-only mounts or for root).
bool canWriteIn(const std::string& folder) {
  std::string probe = folder + "/.zbinstall-XXXXXX";
  std::vector<char> name(probe.begin(), probe.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0)
    return false;
  ::close(fd);
  ::unlink(name.data());
  return true;
}

// Copies the files of from that to lacks; a file that is already there (the user may have
// edited it) is kept. Copies are made writable for the user.
bool copyMissing(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec)
    return false;
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    fs::path target = to / fs::relative(it->path(), from, ec);
    if (ec)
      return false;
    if (it->is_directory(ec)) {
      fs::create_directories(target, ec);
    } else if (it->is_regular_file(ec)) {
      if (fs::exists(target, ec))
        continue;
      fs::copy_file(it->path(), target, fs::copy_options::skip_existing, ec);
    } else {
      continue;
    }
    if (ec)
      return false;
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    if (ec)
      return false;
  }
  return !ec;
}

std::string randomPassword() {
  static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  std::string pw;
  for (int i = 0; i < 5; ++i)
    pw += alphabet[randombytes_uniform(sizeof alphabet - 1)];
  return pw;
}

// Writes the salted hash of secret under key of section "Main", unless the stored hash already
// matches it.
int installHash(zb::Profile& profile, const char* key, const std::string& secret) {
  if (zb::verifyPassword(profile.getString("Main", key), secret))
    return INSTALL_OK;
  std::string hash;
  if (zb::hashPassword(secret, hash) != zb::SECRET_OK)
    return INSTALL_SECRET;
  if (profile.writeString("Main", key, hash) != zb::PROFILE_OK)
    return INSTALL_PROFILE;
  return INSTALL_OK;
}

} // namespace

std::string defaultCopyFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/')
    return std::string(xdg) + "/zb470pc";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/share/zb470pc";
}

int Install(zb::Profile& profile, const InstallOptions& options, InstallReport& report) {
  report = InstallReport();
  // A code of another length could never be typed in: refused before anything is written.
  if (!options.serviceCode.empty() && options.serviceCode.size() != kServiceCodeLength)
    return INSTALL_BAD_SERVICE_CODE;
  std::error_code ec;
  fs::path data = fs::canonical(options.dataDir, ec);
  if (ec || !fs::is_directory(data, ec))
    return INSTALL_NO_DATA;

  std::string installDir = data.string();
  bool writable = options.canWriteIn ? options.canWriteIn(installDir) : canWriteIn(installDir);
  if (!writable) {
    if (!copyMissing(data, options.copyFolder))
      return INSTALL_COPY_FAILED;
    installDir = fs::absolute(options.copyFolder, ec).lexically_normal().string();
    if (!installDir.empty() && installDir.back() == '/' && installDir.size() > 1)
      installDir.pop_back();
    report.copied = true;
  }
  if (profile.writeString("Main", "Install Dir", installDir) != zb::PROFILE_OK)
    return INSTALL_PROFILE;
  report.installDir = installDir;

  fs::path values = data / kInstallValuesFile;
  if (fs::exists(values, ec)) {
    zb::Profile install(values.string());
    if (install.loadResult() != zb::PROFILE_OK)
      return INSTALL_BAD_VALUES;
    if (profile.merge(install, &report.keysAdded) != zb::PROFILE_OK)
      return INSTALL_PROFILE;
  } else {
    report.valuesMissing = true;
  }

  // The dealer password is kept only as a salted hash.
  std::string stored = profile.getString("Main", kDealerPasswordKey);
  std::string password = options.dealerPassword;
  if (password.empty() && stored.empty()) {
    if (sodium_init() < 0)
      return INSTALL_SECRET;
    password = randomPassword();
    report.newDealerPassword = password;
  }
  if (!password.empty()) {
    int r = installHash(profile, kDealerPasswordKey, password);
    if (r != INSTALL_OK)
      return r;
  }
  // The service access code, too, is kept only as a salted hash.
  if (!options.serviceCode.empty())
    return installHash(profile, kServiceCodeKey, options.serviceCode);
  return INSTALL_OK;
}

} // namespace zbinstall
