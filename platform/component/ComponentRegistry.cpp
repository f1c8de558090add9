/*
 * Keeps the control classes in an INI file and turns a class id into a live control. Registration
 * loads the whole file into a RegistryFile, changes its sections in memory and writes it back, so
 * one operation is a load, edits and saves on a local object. Creation runs the other way: the
 * class id is normalised, its section gives a library path, the library is loaded, and its
 * DllGetClassObject supplies the factory that makes the control. No registry contents are kept
 * between calls; the file is the shared state.
 */
#include "platform/component/ComponentRegistry.h"

#include "platform/core/Trace.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {

// ---- RegistryFile -----------------------------------------------------------------------------

bool RegistryFile::Load(const std::string& path) {
  // Cleared before opening, so a failed load leaves an empty registry and not the sections of an
  // earlier file.
  m_sections.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    struct stat st;
    // Only a path that does not exist counts as an empty registry. A file that is there but cannot
    // be opened gives false, which stops RegisterLibrary before it would replace the file with its
    // own entries alone.
    return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
  }
  std::string line;
  Section* cur = nullptr;
  while (std::getline(in, line)) {
    // The stream is binary and getline splits at LF, so the CR of a CR LF ending is still on the
    // line.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line[0] == ';')
      continue;
    if (line[0] == '[') {
      // The last bracket ends the name, so "[a]b]" names the section "a]b".
      const size_t end = line.rfind(']');
      if (end == std::string::npos || end == 0)
        continue;
      const std::string name = line.substr(1, end - 1);
      // A repeated header continues the section already read, which keeps section names unique in
      // memory. Find and RemoveSection rely on that, as they stop at the first match.
      cur = Find(name);
      if (!cur) {
        m_sections.push_back({name, {}});
        cur = &m_sections.back();
      }
      continue;
    }
    // The first '=' splits the line: "Path=/a=b" gives key "Path" and value "/a=b". Blanks are
    // kept on both sides. Lines before the first header, or without '=', are dropped, and Save
    // does not write them back.
    const size_t eq = line.find('=');
    if (!cur || eq == std::string::npos)
      continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    bool replaced = false;
    // For a repeated key the last value wins, at the position of the first.
    for (auto& kv : cur->entries)
      if (kv.first == key) {
        kv.second = value;
        replaced = true;
      }
    if (!replaced)
      cur->entries.emplace_back(key, value);
  }
  return !in.bad();
}

// Creates dir and its missing parents, parents first: for "/a/b" it makes "/a", then "/a/b". The
// empty string stands for the root of a path such as "/components.ini" and needs no work. An
// existing path counts only if it is a folder.
static bool makeFolders(const std::string& dir) {
  if (dir.empty())
    return true;
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode);
  const size_t slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !makeFolders(dir.substr(0, slash)))
    return false;
  // EEXIST is success because another process may create the folder between the stat and this
  // call.
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool RegistryFile::Save(const std::string& path) const {
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && !makeFolders(path.substr(0, slash)))
    return false;
  std::string text;
  for (const Section& s : m_sections) {
    text += "[" + s.name + "]\r\n";
    for (const auto& kv : s.entries)
      text += kv.first + "=" + kv.second + "\r\n";
    text += "\r\n";
  }
  // The process id in the name keeps two processes that save at the same time from writing into
  // one temporary file.
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f)
    return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The call stands left of "&& ok" in these steps so that it runs even after an earlier failure;
  // otherwise a failed write would leave the file open.
  ok = (std::fflush(f) == 0) && ok;
  // The data must be on disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  ok = (::fsync(::fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

// The pointer is good only until m_sections grows or shrinks. Names are compared exactly, so class
// ids have to be normalised before they become part of a name.
RegistryFile::Section* RegistryFile::Find(const std::string& section) {
  for (Section& s : m_sections)
    if (s.name == section)
      return &s;
  return nullptr;
}

const RegistryFile::Section* RegistryFile::Find(const std::string& section) const {
  for (const Section& s : m_sections)
    if (s.name == section)
      return &s;
  return nullptr;
}

// The default stands in for a missing section or key; a key stored with an empty value returns the
// empty string.
std::string RegistryFile::Get(const std::string& section, const std::string& key,
                              const std::string& def) const {
  if (const Section* s = Find(section))
    for (const auto& kv : s->entries)
      if (kv.first == key)
        return kv.second;
  return def;
}

bool RegistryFile::HasSection(const std::string& section) const {
  return Find(section) != nullptr;
}

void RegistryFile::Set(const std::string& section, const std::string& key,
                       const std::string& value) {
  Section* s = Find(section);
  if (!s) {
    m_sections.push_back({section, {}});
    s = &m_sections.back();
  }
  // An existing key keeps its place in the section; a new one goes to the end.
  for (auto& kv : s->entries)
    if (kv.first == key) {
      kv.second = value;
      return;
    }
  s->entries.emplace_back(key, value);
}

void RegistryFile::RemoveSection(const std::string& section) {
  for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
    if (it->name == section) {
      // The erase invalidates the iterator, so the loop must end here. A name that is not found
      // changes nothing.
      m_sections.erase(it);
      return;
    }
}

std::vector<std::string> RegistryFile::Sections() const {
  std::vector<std::string> out;
  for (const Section& s : m_sections)
    out.push_back(s.name);
  return out;
}

// ---- paths and ids ----------------------------------------------------------------------------

std::string ComponentRegistryPath() {
  std::string profile;
  // A variable that is set but empty is treated as unset, here and for the two below.
  if (const char* p = std::getenv("ZB470PC_PROFILE"); p && *p) {
    profile = p;
  } else {
    std::string config;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
      config = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
      config = std::string(h) + "/.config";
    else
      config = ".";
    profile = config + "/Velmarode/ZB470PC.ini";
  }
  // Swaps the file name of the profile: "/home/u/x.ini" gives "/home/u/components.ini", "x.ini"
  // gives "./components.ini", and "/x.ini", whose folder part is empty, gives "/components.ini".
  const size_t slash = profile.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : profile.substr(0, slash);
  return (dir.empty() ? std::string("/") : dir + "/") + "components.ini";
}

// Drops braces and white space wherever they stand, raises the rest to upper case and adds one
// pair of braces, so "74ab" and "{74AB}" both give "{74AB}". The form of the id is not checked; an
// empty one gives "{}". The casts matter because the ctype functions are undefined for negative
// char values.
std::string NormalizeClassId(const std::string& classId) {
  std::string id;
  for (char c : classId)
    if (c != '{' && c != '}' && !std::isspace(static_cast<unsigned char>(c)))
      id += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "{" + id + "}";
}

static std::string classSection(const std::string& classId) {
  return "CLSID\\" + NormalizeClassId(classId);
}

static std::string typeLibSection(const LibraryRegistration& reg) {
  return "TypeLib\\" + NormalizeClassId(reg.typeLibId) + "\\" + reg.version;
}

// Asks the dynamic loader which loaded object holds the address, then resolves links and relative
// parts. If realpath fails, the loader's own name for the file is returned; an address in no
// loaded object gives the empty string. The buffer from realpath is malloc'ed and has to be freed.
std::string ModulePathOf(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || !info.dli_fname)
    return {};
  char* real = ::realpath(info.dli_fname, nullptr);
  if (!real)
    return info.dli_fname;
  std::string out = real;
  std::free(real);
  return out;
}

// ---- registration -----------------------------------------------------------------------------

int32_t RegisterLibrary(const LibraryRegistration& reg, const std::string& libraryPath) {
  const std::string path = ComponentRegistryPath();
  RegistryFile file;
  if (!file.Load(path))
    return SELFREG_E_TYPELIB;

  const std::string tl = typeLibSection(reg);
  // Removing the section first drops keys left by an earlier registration that this one does not
  // set.
  file.RemoveSection(tl);
  file.Set(tl, "Name", reg.typeLibName);
  file.Set(tl, "Path", libraryPath);
  file.Set(tl, "Flags", "control");
  file.Set(tl, "Locale", "409");
  file.Set(tl, "HelpFile", reg.helpFile);
  file.Set(tl, "HelpString", reg.helpString);
  // This first save makes the type library entry stand even if the classes fail afterwards, and
  // lets the result code tell which step failed.
  if (!file.Save(path))
    return SELFREG_E_TYPELIB;

  // A class without the path of its library could never be created.
  if (libraryPath.empty())
    return SELFREG_E_CLASS;
  for (const ClassRegistration& c : reg.classes) {
    const std::string cs = classSection(c.classId);
    file.RemoveSection(cs);
    file.Set(cs, "Name", c.typeName);
    file.Set(cs, "InprocServer32", libraryPath);
    file.Set(cs, "ThreadingModel", "Apartment");
    file.Set(cs, "ProgID", c.progId);
    if (c.control) {
      file.Set(cs, "Control", "1");
      file.Set(cs, "MiscStatus", std::to_string(c.miscStatus));
      file.Set(cs, "ToolboxBitmap32", libraryPath + ", " + std::to_string(c.toolboxBitmap));
      file.Set(cs, "TypeLib", NormalizeClassId(reg.typeLibId));
      file.Set(cs, "Version", reg.version);
    }
    // The ProgID section points back to the class id, so a class can be found by either name.
    file.RemoveSection(c.progId);
    file.Set(c.progId, "Name", c.typeName);
    file.Set(c.progId, "CLSID", NormalizeClassId(c.classId));
  }
  if (!file.Save(path))
    return SELFREG_E_CLASS;
  ZB_TRACE("registered %s in %s", reg.typeLibName, path.c_str());
  return S_OK;
}

int32_t UnregisterLibrary(const LibraryRegistration& reg) {
  const std::string path = ComponentRegistryPath();
  RegistryFile file;
  if (!file.Load(path))
    return SELFREG_E_TYPELIB;
  // Same two steps and result codes as in RegisterLibrary. RemoveSection ignores absent names, so
  // unregistering twice succeeds.
  file.RemoveSection(typeLibSection(reg));
  if (!file.Save(path))
    return SELFREG_E_TYPELIB;
  for (const ClassRegistration& c : reg.classes) {
    file.RemoveSection(classSection(c.classId));
    file.RemoveSection(c.progId);
  }
  if (!file.Save(path))
    return SELFREG_E_CLASS;
  ZB_TRACE("unregistered %s from %s", reg.typeLibName, path.c_str());
  return S_OK;
}

// ---- creation ---------------------------------------------------------------------------------

std::string RegisteredLibrary(const std::string& classId) {
  // The file is read afresh on each call, so a registration made while the program runs is seen by
  // the next creation. A file that cannot be read looks like an unregistered class.
  RegistryFile file;
  if (!file.Load(ComponentRegistryPath()))
    return {};
  return file.Get(classSection(classId), "InprocServer32");
}

int32_t GetClassObject(const std::string& classId, IClassFactory** out) {
  if (!out)
    return E_POINTER;
  *out = nullptr;
  const std::string lib = RegisteredLibrary(classId);
  if (lib.empty()) {
    ZB_TRACE("class %s is not registered", classId.c_str());
    return REGDB_E_CLASSNOTREG;
  }
  // Loaded libraries stay: the controls' code must outlive every window they created.
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  // RTLD_NOW resolves the library's functions at once, so a missing symbol fails here and not in
  // the middle of the control's code. RTLD_LOCAL keeps its symbols out of the global scope, which
  // matters because control libraries export the same four names. Loading a library again returns
  // the same handle.
  void* handle = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    ZB_TRACE("cannot load %s: %s", lib.c_str(), ::dlerror());
    return CO_E_DLLNOTFOUND;
  }
  auto get = reinterpret_cast<ZbDllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
  if (!get)
    return CO_E_ERRORINDLL;
  // The library gets a pointer into this local string, valid only during the call.
  const std::string id = NormalizeClassId(classId);
  return get(id.c_str(), out);
}

int32_t CreateComponent(const std::string& classId, void* parentWindow, IComponent** out) {
  if (!out)
    return E_POINTER;
  *out = nullptr;
  IClassFactory* factory = nullptr;
  const int32_t r = GetClassObject(classId, &factory);
  if (r != S_OK)
    return r;
  // Covers a library that reports S_OK without handing over a factory.
  if (!factory)
    return CLASS_E_CLASSNOTAVAILABLE;
  return factory->CreateInstance(parentWindow, out);
}

} // namespace zb
