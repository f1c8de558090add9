/*
 * Keeps a list of sections with their entries in memory and turns it into INI text and back.
 * Loading replaces the whole list; reads are then answered from memory, while a write, delete or
 * merge that changes the list ends by rewriting the whole file. The public methods that touch the
 * list take m_mutex, which is not recursive, so the private helpers expect it to be held and code
 * that holds it must not call a locking method. After a failed load nothing is written until
 * reload() succeeds. A process-wide pointer chooses between an installed profile and the default
 * one.
 */
#include "platform/core/Profile.h"

#include "platform/core/Files.h"
#include "platform/core/Trace.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {

namespace {

// Folds ASCII letters by hand, so the locale plays no part and bytes from 0x80 up must match
// exactly.
bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z')
      y += 'a' - 'A';
    if (x != y)
      return false;
  }
  return true;
}

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that isHex() accepted; 'b' and 'B' both give 11.
int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return c - 'A' + 10;
}

// The byte is unsigned so that the shift yields an index from 0 to 15: LF (0x0A) becomes "%0A".
void appendEscaped(std::string& out, unsigned char c) {
  static const char digits[] = "0123456789ABCDEF";
  out += '%';
  out += digits[c >> 4];
  out += digits[c & 15];
}

enum class Field { Section, Key, Value };

// '%' is escaped only where it would otherwise read as the start of an escape, so that the
// usual values (format texts and the like) stay readable in the file.
std::string encode(const std::string& s, Field field) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = s[i];
    bool escape = c < 0x20 || c == 0x7F;
    // Two hex digits must follow for an escape: "100%41" is written as "100%2541", while "50%" and
    // "%d" stay as they are.
    if (c == '%')
      escape = i + 2 < s.size() && isHex(s[i + 1]) && isHex(s[i + 2]);
    if (field == Field::Key) {
      if (c == '=')
        escape = true;
      // At the start of a line these would be read back as a comment or a section header.
      if (i == 0 && (c == ';' || c == '#' || c == '['))
        escape = true;
    }
    if (escape)
      appendEscaped(out, c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

// Undoes encode() in a single pass. Decoded bytes are not looked at again, so "%2541" gives "%41"
// and not "A"; a '%' without two hex digits after it is kept as it stands.
std::string decode(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && isHex(s[i + 1]) && isHex(s[i + 2])) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

} // namespace

Profile::Profile(std::string path) : m_path(std::move(path)) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_loadResult = loadLocked();
}

int Profile::reload() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_loadResult = loadLocked();
  return m_loadResult;
}

// Expects m_mutex to be held. The list is cleared first, so a failed load leaves an empty profile
// marked PROFILE_NOT_LOADED, while a missing file gives an empty one that may be saved.
int Profile::loadLocked() {
  m_sections.clear();
  int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT)
      return PROFILE_OK;
    ZB_TRACE("profile %s cannot be opened: %s", m_path.c_str(), std::strerror(errno));
    return PROFILE_NOT_LOADED;
  }
  std::string data;
  if (!readAll(fd, data)) {
    ZB_TRACE("profile %s cannot be read: %s", m_path.c_str(), std::strerror(errno));
    ::close(fd);
    return PROFILE_NOT_LOADED;
  }
  ::close(fd);

  // Points into m_sections, whose growth can move its elements. Only sectionFor() adds to it in
  // this loop, and its result replaces the pointer at once.
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    // The last line may lack its LF; pos then ends up past the data and the loop stops.
    if (end == std::string::npos)
      end = data.size();
    std::string line = data.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#')
      continue;
    if (line[0] == '[') {
      size_t close = line.rfind(']');
      std::string name =
          close == std::string::npos || close == 0 ? line.substr(1) : line.substr(1, close - 1);
      // A header met a second time leads back to the section already held, so its entries are
      // joined to the earlier ones.
      current = &sectionFor(decode(name));
      continue;
    }
    size_t eq = line.find('=');
    if (current == nullptr || eq == std::string::npos)
      continue; // not something this class writes
    std::string key = decode(line.substr(0, eq));
    std::string value = decode(line.substr(eq + 1));
    bool replaced = false;
    // For a repeated key the last value wins, but the entry keeps its first place and spelling.
    for (Entry& e : current->entries) {
      if (sameName(e.key, key)) {
        e.value = value;
        replaced = true;
        break;
      }
    }
    if (!replaced)
      current->entries.push_back({key, value});
  }
  return PROFILE_OK;
}

// Expects m_mutex to be held. The complete text is built in memory before the disk is touched.
int Profile::saveLocked() const {
  if (m_loadResult != PROFILE_OK)
    return PROFILE_NOT_LOADED;
  std::string text;
  for (const Section& s : m_sections) {
    text += '[';
    text += encode(s.name, Field::Section);
    text += "]\n";
    for (const Entry& e : s.entries) {
      text += encode(e.key, Field::Key);
      text += '=';
      text += encode(e.value, Field::Value);
      text += '\n';
    }
    text += '\n';
  }

  std::string folder = folderOf(m_path);
  if (makeFolders(folder) != 0) {
    ZB_TRACE("profile folder %s cannot be created", folder.c_str());
    return PROFILE_WRITE_FAILED;
  }
  // The temporary name lies beside the profile because rename() works only within one file system.
  // mkostemp() overwrites the X's in place, hence the writable buffer with its own terminator.
  std::string temp = m_path + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    ZB_TRACE("profile temporary file cannot be created: %s", std::strerror(errno));
    return PROFILE_WRITE_FAILED;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the profile's
  // name on incomplete contents.
  bool ok = fchmod(fd, 0600) == 0 && writeAll(fd, text) && fsync(fd) == 0;
  // close() stands first so that it runs even when ok is already false.
  ok = (::close(fd) == 0) && ok;
  // The hook runs with m_mutex held, so it must not call a locking method of this profile.
  if (ok && m_beforeRename)
    ok = m_beforeRename();
  if (ok)
    ok = std::rename(name.data(), m_path.c_str()) == 0;
  if (!ok) {
    ZB_TRACE("profile %s not saved", m_path.c_str());
    ::unlink(name.data());
    return PROFILE_WRITE_FAILED;
  }
  // Flushing the folder makes the rename itself durable. The new file is already in place by then,
  // so a failure here does not change the result.
  int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    ::close(dfd);
  }
  return PROFILE_OK;
}

const Profile::Section* Profile::findSection(const std::string& name) const {
  for (const Section& s : m_sections)
    if (sameName(s.name, name))
      return &s;
  return nullptr;
}

Profile::Section* Profile::findSection(const std::string& name) {
  for (Section& s : m_sections)
    if (sameName(s.name, name))
      return &s;
  return nullptr;
}

// The reference holds only until m_sections next grows or shrinks. A new section takes the given
// spelling; an existing one keeps its own.
Profile::Section& Profile::sectionFor(const std::string& name) {
  if (Section* s = findSection(name))
    return *s;
  m_sections.push_back({name, {}});
  return m_sections.back();
}

std::string Profile::getString(const std::string& section, const std::string& key,
                               const std::string& def) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (const Section* s = findSection(section))
    for (const Entry& e : s->entries)
      if (sameName(e.key, key))
        return e.value;
  return def;
}

// hasKey() is asked first because an existing but empty value must give 0, not def. Both calls
// lock for themselves, so no lock is taken here.
int Profile::getInt(const std::string& section, const std::string& key, int def) const {
  if (!hasKey(section, key))
    return def;
  std::string v = getString(section, key);
  size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || (v[i] >= '\t' && v[i] <= '\r')))
    ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-'))
    negative = v[i++] == '-';
  long long n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    n = n * 10 + (v[i] - '0');
    // Stops the number from overflowing however many digits follow. The cap is one above INT_MAX
    // so that INT_MIN can be reached: "-2147483650" gives -2147483648, and "2147483650" is cut to
    // 2147483647 below.
    if (n > static_cast<long long>(INT_MAX) + 1)
      n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative)
    n = -n;
  if (n > INT_MAX)
    n = INT_MAX;
  return static_cast<int>(n);
}

bool Profile::hasKey(const std::string& section, const std::string& key) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (const Section* s = findSection(section))
    for (const Entry& e : s->entries)
      if (sameName(e.key, key))
        return true;
  return false;
}

bool Profile::hasSection(const std::string& section) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return findSection(section) != nullptr;
}

int Profile::writeString(const std::string& section, const std::string& key,
                         const std::string& value) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Refused before the list is changed, so memory does not take on a value that cannot be saved.
  if (m_loadResult != PROFILE_OK)
    return PROFILE_NOT_LOADED;
  Section& s = sectionFor(section);
  for (Entry& e : s.entries) {
    if (sameName(e.key, key)) {
      if (e.value == value)
        return PROFILE_OK;
      e.value = value;
      return saveLocked();
    }
  }
  s.entries.push_back({key, value});
  return saveLocked();
}

int Profile::writeInt(const std::string& section, const std::string& key, int value) {
  // writeString() takes the lock, so taking it here too would deadlock.
  return writeString(section, key, std::to_string(value));
}

int Profile::deleteKey(const std::string& section, const std::string& key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_loadResult != PROFILE_OK)
    return PROFILE_NOT_LOADED;
  Section* s = findSection(section);
  if (s == nullptr)
    return PROFILE_NOT_FOUND;
  for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
    if (sameName(it->key, key)) {
      // Erasing invalidates the iterator, so the loop is left at once. A section that loses its
      // last key stays and is saved as a bare header.
      s->entries.erase(it);
      return saveLocked();
    }
  }
  return PROFILE_NOT_FOUND;
}

int Profile::deleteSection(const std::string& section) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_loadResult != PROFILE_OK)
    return PROFILE_NOT_LOADED;
  for (auto it = m_sections.begin(); it != m_sections.end(); ++it) {
    if (sameName(it->name, section)) {
      m_sections.erase(it);
      return saveLocked();
    }
  }
  return PROFILE_NOT_FOUND;
}

std::vector<std::string> Profile::sections() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> names;
  for (const Section& s : m_sections)
    names.push_back(s.name);
  return names;
}

std::vector<std::string> Profile::keys(const std::string& section) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> names;
  if (const Section* s = findSection(section))
    for (const Entry& e : s->entries)
      names.push_back(e.key);
  return names;
}

// With [A] x and y in other and [a] X here, only y is added and added becomes 1.
int Profile::merge(const Profile& other, int* added) {
  if (added)
    *added = 0;
  if (&other == this)
    return PROFILE_OK;
  std::vector<Section> theirs;
  {
    // The other profile is copied under its own lock, which is released before ours is taken. The
    // two locks are not held together, so two profiles merging into each other from two threads
    // cannot deadlock.
    std::lock_guard<std::mutex> lock(other.m_mutex);
    theirs = other.m_sections;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_loadResult != PROFILE_OK)
    return PROFILE_NOT_LOADED;
  bool changed = false;
  int count = 0;
  for (const Section& t : theirs) {
    Section* mine = findSection(t.name);
    if (mine == nullptr) {
      m_sections.push_back({t.name, {}});
      mine = &m_sections.back();
      // An empty section is worth a save too, although it adds nothing to count.
      changed = true;
    }
    for (const Entry& e : t.entries) {
      bool present = false;
      for (const Entry& m : mine->entries)
        present = present || sameName(m.key, e.key);
      if (!present) {
        mine->entries.push_back(e);
        ++count;
        changed = true;
      }
    }
  }
  // Set before saving, so it tells what was added in memory even when the save fails.
  if (added)
    *added = count;
  return changed ? saveLocked() : PROFILE_OK;
}

void Profile::setBeforeRenameHook(std::function<bool()> hook) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_beforeRename = std::move(hook);
}

std::string defaultProfilePath() {
  const char* over = std::getenv("ZB470PC_PROFILE");
  if (over != nullptr && *over != '\0')
    return over;
  std::string config;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, like an unset one; without HOME the path starts at the
  // current folder.
  if (xdg != nullptr && xdg[0] == '/') {
    config = xdg;
  } else {
    const char* home = std::getenv("HOME");
    config = std::string(home != nullptr ? home : ".") + "/.config";
  }
  return config + "/Velmarode/ZB470PC.ini";
}

namespace {
std::atomic<Profile*> g_installed{nullptr};
}

Profile& profile() {
  if (Profile* p = g_installed.load())
    return *p;
  // Built on the first call that finds no installed profile. The path is worked out only then, so
  // later changes to the environment have no effect on it.
  static Profile standard(defaultProfilePath());
  return standard;
}

// The caller must keep p alive until it is replaced and nobody uses a reference that profile()
// returned.
void setProfile(Profile* p) {
  g_installed.store(p);
}

} // namespace zb
