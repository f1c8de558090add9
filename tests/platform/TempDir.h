/*
 * Gives a test a uniquely named folder that lives as long as its TempDir object, with helpers that
 * read and write whole files byte for byte.
 */
#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace zbtest {

class TempDir {
public:
  TempDir() {
    // mkdtemp replaces the six X in place, so it needs this writable copy.
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "zbXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      ADD_FAILURE() << "cannot create a temporary folder";
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // A test may have taken rights from the folder; without them its entries could not be removed.
    // The ec overloads keep the destructor from throwing.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
  std::string m_path;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

} // namespace zbtest
