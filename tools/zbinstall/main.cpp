// zbinstall DATA-FOLDER
// The installation step for the current user: writes "Main"/"Install Dir" of the profile
// ($ZB470PC_PROFILE, else ~/.config/Velmarode/ZB470PC.ini) to the folder that holds the model
// folders, merges DATA-FOLDER/ZB470PC-install.ini into the profile where keys are missing, and
// installs the dealer password's hash: the password given in ZB470PC_DEALER_PASSWORD, else,
// when none is installed yet, one generated at random and printed once. ZB470PC_SERVICE_CODE,
// when given, replaces the hash of the service access code (9 characters).
// A data folder the user cannot write to is copied to $XDG_DATA_HOME/zb470pc first.

#include "tools/zbinstall/Install.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zbinstall DATA-FOLDER\n");
    return 2;
  }
  const char* given = std::getenv("ZB470PC_DEALER_PASSWORD");
  zb::Profile& profile = zb::profile();
  zbinstall::InstallReport report;
  zbinstall::InstallOptions options;
  options.dataDir = argv[1];
  options.copyFolder = zbinstall::defaultCopyFolder();
  options.dealerPassword = given != nullptr ? given : "";
  const char* code = std::getenv("ZB470PC_SERVICE_CODE");
  options.serviceCode = code != nullptr ? code : "";
  int r = zbinstall::Install(profile, options, report);
  switch (r) {
  case zbinstall::INSTALL_OK:
    break;
  case zbinstall::INSTALL_NO_DATA:
    std::fprintf(stderr, "zbinstall: %s is not a folder\n", argv[1]);
    return 1;
  case zbinstall::INSTALL_COPY_FAILED:
    std::fprintf(stderr, "zbinstall: %s is read-only and could not be copied to %s\n", argv[1],
                 zbinstall::defaultCopyFolder().c_str());
    return 1;
  case zbinstall::INSTALL_BAD_VALUES:
    std::fprintf(stderr, "zbinstall: %s/%s cannot be read\n", argv[1],
                 zbinstall::kInstallValuesFile);
    return 1;
  case zbinstall::INSTALL_BAD_SERVICE_CODE:
    std::fprintf(stderr, "zbinstall: ZB470PC_SERVICE_CODE must be %zu characters long\n",
                 zbinstall::kServiceCodeLength);
    return 1;
  case zbinstall::INSTALL_SECRET:
    std::fprintf(stderr, "zbinstall: a secret could not be hashed\n");
    return 1;
  default:
    std::fprintf(stderr, "zbinstall: the profile %s could not be written\n",
                 profile.path().c_str());
    return 1;
  }
  if (report.copied)
    std::printf("zbinstall: %s is read-only; using the copy in %s\n", argv[1],
                report.installDir.c_str());
  if (report.valuesMissing)
    std::printf("zbinstall: no %s in %s; no installation values merged\n",
                zbinstall::kInstallValuesFile, argv[1]);
  std::printf("zbinstall: profile %s: Install Dir %s, %d installation value(s) added\n",
              profile.path().c_str(), report.installDir.c_str(), report.keysAdded);
  if (!report.newDealerPassword.empty())
    std::printf("zbinstall: dealer password (shown only this once): %s\n",
                report.newDealerPassword.c_str());
  return 0;
}
