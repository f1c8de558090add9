#pragma once
// What the fuzz targets share: a scratch folder of the target's own, made under $TMPDIR (the
// fuzz script points that into the build folder) and removed at exit, into which the profile,
// HOME and the XDG folders point; a model/language folder there with the shipped texts; and the
// check that stops a run when a promise of the code under test is broken.

#include "platform/core/Profile.h"
#include "shell/AppPaths.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace zbfuzz {

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: promise broken: %s\n", file, line, what);
  std::abort();
}

#define ZB_FUZZ_CHECK(cond)                                                                        \
  do {                                                                                             \
    if (!(cond))                                                                                   \
      ::zbfuzz::Broken(#cond, __FILE__, __LINE__);                                                 \
  } while (0)

// The scratch folder, made on the first call.
inline const std::string& Scratch() {
  static const std::string path = [] {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "zbfuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("zbfuzz: scratch folder");
      std::abort();
    }
    const std::string dir = pattern;
    for (const char* sub : {"home", "config", "data", "cache", "lock"})
      fs::create_directories(dir + "/" + sub);
    ::setenv("ZB470PC_LOCK_DIR", (dir + "/lock").c_str(), 1);
    ::setenv("ZB470PC_PROFILE", (dir + "/config/ZB470PC.ini").c_str(), 1);
    ::setenv("HOME", (dir + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
    static std::string removeAtExit = dir;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return dir;
  }();
  return path;
}

inline std::string ScratchFile(const std::string& name) {
  return Scratch() + "/" + name;
}

inline std::string WriteFile(const std::string& name, const void* bytes, size_t size) {
  const std::string full = ScratchFile(name);
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  return full;
}

inline std::string ReadFile(const std::string& full) {
  std::ifstream in(full, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped model/language folder's file of that name.
inline std::string ShippedFile(const std::string& name) {
  return ReadFile(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/" + name);
}

// A model/language folder "M/L" in the scratch folder with the shipped files named, and the
// application paths set to it.
inline void UseModelFolder(std::initializer_list<const char*> shipped) {
  for (const char* name : shipped) {
    const std::string bytes = ShippedFile(name);
    WriteFile(std::string("M/L/") + name, bytes.data(), bytes.size());
  }
  AppPaths().Set(Scratch(), "M", "L");
}

// Profiles that differ only in the user's list separator ("Main"/"ListSeparator": a comma, a
// semicolon, two of them, a tab, a bar, and none), made once on the first call (a profile write
// saves its file). UseSeparator(byte) puts the one the byte picks in use.
inline std::vector<std::unique_ptr<zb::Profile>>& SeparatorProfiles() {
  static std::vector<std::unique_ptr<zb::Profile>> profiles = [] {
    std::vector<std::unique_ptr<zb::Profile>> made;
    for (const char* sep : {",", ";", ";;", "\t", "|", ""}) {
      made.push_back(std::make_unique<zb::Profile>(
          ScratchFile("separator" + std::to_string(made.size()) + ".ini")));
      made.back()->writeString("Main", "ListSeparator", sep);
    }
    return made;
  }();
  return profiles;
}

inline void UseSeparator(uint8_t pick) {
  auto& profiles = SeparatorProfiles();
  zb::setProfile(profiles[pick % profiles.size()].get());
}

// The input of a text file's target: the first byte picks the list separator, the bytes after
// the first `header` ones are the file, written as the scratch file `name`. Its path; empty
// when the input is no longer than its header.
inline std::string SeparatorAndFile(const uint8_t* data, size_t size, size_t header,
                                    const std::string& name) {
  if (size <= header || header == 0)
    return {};
  UseSeparator(data[0]);
  return WriteFile(name, data + header, size - header);
}

} // namespace zbfuzz
