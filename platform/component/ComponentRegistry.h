#pragma once
// The class registry of the controls: the file "components.ini" beside the profile. Control
// libraries write their entries into it from their exported DllRegisterServer and remove them
// from DllUnregisterServer; the program creates a control by class id through it.
//
// File format (INI, 8-bit, CR LF; section names are literal, keys end at the first '='):
//   [CLSID\{class id}]        Name, InprocServer32 (absolute library path), ThreadingModel,
//                             ProgID, and for controls Control=1, MiscStatus (decimal),
//                             ToolboxBitmap32 ("<library>, <n>"), TypeLib, Version
//   [<ProgID>]                Name, CLSID
//   [TypeLib\{lib id}\<ver>]  Name, Path, Flags ("control"), Locale (hex), HelpFile, HelpString
// Class ids are written in upper case with braces and looked up ignoring case.

#include "platform/component/Component.h"

#include <map>
#include <string>
#include <vector>

namespace zb {

// A small INI file kept in memory in file order.
class RegistryFile {
public:
  // Reads path; a missing file is an empty registry (true). False when it cannot be read.
  bool Load(const std::string& path);
  // Writes atomically (temporary file beside it, then rename); creates the folder. False on
  // failure, leaving the old file.
  bool Save(const std::string& path) const;

  std::string Get(const std::string& section, const std::string& key,
                  const std::string& def = {}) const;
  bool HasSection(const std::string& section) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
  void RemoveSection(const std::string& section);
  std::vector<std::string> Sections() const;

private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  Section* Find(const std::string& section);
  const Section* Find(const std::string& section) const;
  std::vector<Section> m_sections;
};

// Where the registry lives: beside the profile ($ZB470PC_PROFILE, else
// $XDG_CONFIG_HOME/Velmarode/ZB470PC.ini, XDG_CONFIG_HOME defaulting to ~/.config).
std::string ComponentRegistryPath();

// "{74212949-6366-11d4-...}" → "{74212949-6366-11D4-...}"; braces added when missing.
std::string NormalizeClassId(const std::string& classId);

// What one library registers.
struct ClassRegistration {
  const char* classId;
  const char* progId;
  const char* typeName;
  bool control;        // a control class (else e.g. a property page)
  uint32_t miscStatus; // controls only
  int toolboxBitmap;   // controls only: resource number
};

struct LibraryRegistration {
  const char* typeLibId;
  const char* typeLibName; // "ZEVGRIDLib"
  const char* version;     // "1.0"
  const char* helpFile;    // "ZevGrid.hlp"
  const char* helpString;  // "ZevGrid ActiveX Control module"
  std::vector<ClassRegistration> classes;
};

// The steps of DllRegisterServer / DllUnregisterServer for the library at libraryPath: first the
// type library entry (SELFREG_E_TYPELIB when it cannot be written), then the classes
// (SELFREG_E_CLASS); S_OK when both are written. Unregistering entries that are not there
// succeeds.
int32_t RegisterLibrary(const LibraryRegistration& reg, const std::string& libraryPath);
int32_t UnregisterLibrary(const LibraryRegistration& reg);

// The absolute path of the shared library (or program) that holds the given address.
std::string ModulePathOf(const void* address);

// The library path registered for a class id; empty when the class is not registered.
std::string RegisteredLibrary(const std::string& classId);

// Finds the class object: REGDB_E_CLASSNOTREG when the class is not in the registry,
// CO_E_DLLNOTFOUND when its library cannot be loaded, CO_E_ERRORINDLL when the library lacks
// DllGetClassObject, or the library's own result. Loaded libraries stay loaded for the life of
// the process.
int32_t GetClassObject(const std::string& classId, IClassFactory** out);

// Creates an instance by class id inside parentWindow (a QWidget*, may be null).
int32_t CreateComponent(const std::string& classId, void* parentWindow, IComponent** out);

} // namespace zb
