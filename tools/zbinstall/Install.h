#pragma once
// The installation step for one user: points the profile at the folder that holds the model
// folders, merges the installation's profile values into the user's profile where keys are
// missing, and provides the dealer password's hash; it replaces the service access code's hash
// when a code is given.

#include "platform/core/Profile.h"

#include <cstddef>
#include <functional>
#include <string>

namespace zbinstall {

enum InstallResult {
  INSTALL_OK = 0,
  INSTALL_NO_DATA = 1,          // the data folder does not exist
  INSTALL_COPY_FAILED = 2,      // a read-only data folder could not be copied
  INSTALL_PROFILE = 3,          // the profile could not be written
  INSTALL_BAD_VALUES = 4,       // the installation's values file exists but cannot be read
  INSTALL_SECRET = 5,           // the dealer password or service code could not be hashed
  INSTALL_BAD_SERVICE_CODE = 6, // the service code given is not 9 characters long
};

struct InstallReport {
  std::string installDir;        // what "Main"/"Install Dir" now holds
  bool copied = false;           // the data folder was copied to a writable place
  bool valuesMissing = false;    // no ZB470PC-install.ini in the data folder
  int keysAdded = 0;             // installation values merged into the profile
  std::string newDealerPassword; // set when one was generated: to be shown once
};

// The installation's profile values inside the data folder.
extern const char* const kInstallValuesFile; // "ZB470PC-install.ini"
// Profile key of the dealer password's hash, in section "Main".
extern const char* const kDealerPasswordKey; // "Dealer pwd"
// Profile key of the service access code's hash, in section "Main", and the code's length.
extern const char* const kServiceCodeKey; // "Service code"
constexpr size_t kServiceCodeLength = 9;

// The writable copy of a read-only data folder: $XDG_DATA_HOME/zb470pc
// ($XDG_DATA_HOME defaults to ~/.local/share).
std::string defaultCopyFolder();

struct InstallOptions {
  std::string dataDir;    // the shipped data folder (the repository's data/)
  std::string copyFolder; // where a read-only data folder is copied to
  // The dealer password to install; empty: keep the installed one, or generate one when there
  // is none.
  std::string dealerPassword;
  // The service access code to install (kServiceCodeLength characters); empty: keep the
  // installed hash (the installation's values carry the default).
  std::string serviceCode;
  // Whether files can be created in a folder; null: found out by creating one.
  std::function<bool(const std::string&)> canWriteIn;
};

// Runs the installation into profile.
int Install(zb::Profile& profile, const InstallOptions& options, InstallReport& report);

} // namespace zbinstall
