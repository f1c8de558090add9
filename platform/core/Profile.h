#pragma once
// The program's profile: named sections of keys with text values, kept in an INI file of our
// own (in place of the registry profile). Section names and keys are taken literally: they may
// hold '\', '/', blanks, '&' and trailing blanks ("Systemdata\System Day/Night", "&1 "), and
// are matched ignoring ASCII case, as the registry does, while keeping the case first written.
// Values are byte strings in the code page of the texts.
//
// File syntax (one entry per line, LF; CR before LF is dropped on reading):
//   ; comment            lines starting with ';' or '#' are ignored, as are empty lines
//   [name]               a section: everything between the first '[' and the last ']'
//   key=value            split at the first '='; nothing is trimmed
// A byte that could not stand literally is written as '%' and two hex digits: '%' itself,
// control characters (CR, LF, NUL, ...) everywhere, '=' in keys, and ';', '#' or '[' at the
// start of a key. Every other byte, blanks included, stands as written.
//
// Every write saves the whole file at once: a temporary file in the same folder is written,
// flushed to disk and renamed over the profile, so a save that is interrupted leaves the old
// file as it was.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zb {

enum ProfileResult {
  PROFILE_OK = 0,
  PROFILE_WRITE_FAILED = 1, // the temporary file could not be created, written or renamed
  PROFILE_NOT_LOADED = 2,   // the file exists but could not be read: saving would lose it
  PROFILE_NOT_FOUND = 3,    // no such key or section
};

class Profile {
public:
  // A profile bound to the file at path; reads it when it exists (a missing file is an empty
  // profile, created on the first write).
  explicit Profile(std::string path);

  const std::string& path() const { return m_path; }
  // PROFILE_OK, or PROFILE_NOT_LOADED when the file exists but could not be read.
  int loadResult() const { return m_loadResult; }
  // Reads the file again, dropping what is held in memory.
  int reload();

  std::string getString(const std::string& section, const std::string& key,
                        const std::string& def = std::string()) const;
  // The value read as a C library atoi() would (leading blanks, sign, digits); def when the
  // key does not exist.
  int getInt(const std::string& section, const std::string& key, int def) const;
  bool hasKey(const std::string& section, const std::string& key) const;
  bool hasSection(const std::string& section) const;

  int writeString(const std::string& section, const std::string& key, const std::string& value);
  int writeInt(const std::string& section, const std::string& key, int value);
  // PROFILE_NOT_FOUND when there was nothing to delete.
  int deleteKey(const std::string& section, const std::string& key);
  int deleteSection(const std::string& section);

  // Names in the order they were first written.
  std::vector<std::string> sections() const;
  std::vector<std::string> keys(const std::string& section) const;

  // Adds every section and key of other that this profile lacks; never changes a value that
  // exists here. Saves once. added (when given) receives the number of keys added.
  int merge(const Profile& other, int* added = nullptr);

  // Test hook: called after the temporary file is written and flushed, before it is renamed
  // over the profile. Returning false abandons the save as an interrupted one would.
  void setBeforeRenameHook(std::function<bool()> hook);

private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  int loadLocked();
  int saveLocked() const;
  const Section* findSection(const std::string& name) const;
  Section* findSection(const std::string& name);
  Section& sectionFor(const std::string& name);

  std::string m_path;
  int m_loadResult = PROFILE_OK;
  std::vector<Section> m_sections;
  std::function<bool()> m_beforeRename;
  mutable std::mutex m_mutex;
};

// The profile path of this user: $ZB470PC_PROFILE when set, else
// $XDG_CONFIG_HOME/Velmarode/ZB470PC.ini ($XDG_CONFIG_HOME defaults to ~/.config).
std::string defaultProfilePath();

// The process-wide profile, opened on the default path at first use.
Profile& profile();
// Installs p (not owned) as the process-wide profile; nullptr returns to the default one.
void setProfile(Profile* p);

} // namespace zb
