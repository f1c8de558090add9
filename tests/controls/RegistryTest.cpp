// Registration of the grid library into its own registry file, creation by class id, and the
// hosting of a control in a dialog window.

#include "tests/support/TempFolder.h"
#include "platform/component/ComponentHost.h"
#include "platform/component/ComponentRegistry.h"

#include "tests/support/QtApp.h"

#include <QWidget>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Braces and capitals are the form in which the registry sections are named; the lookups below
// also use other spellings.
const char* const kGridClass = "{74212949-6366-11D4-AA46-00005A423437}";

// Each case registers into a registry of its own.
class Registry : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    dir = folder.path();
    ::setenv("ZB470PC_PROFILE", (dir + "/ZB470PC.ini").c_str(), 1);
    // The profile path is set before the library is loaded or called, so its entries go to
    // components.ini in the temporary folder. RTLD_NOW makes an unresolved function fail here
    // instead of in the middle of a test.
    lib = ::dlopen(ZEVGRID_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
  }
  int32_t Call(const char* entry) {
    auto fn = reinterpret_cast<ZbDllRegisterServerFn>(::dlsym(lib, entry));
    // An entry point that is not exported gives -1, which the callers see as a failed
    // registration.
    return fn ? fn() : -1;
  }
  // Read from disk at every call, so a test sees what the library wrote since the last one.
  zb::RegistryFile File() {
    zb::RegistryFile f;
    EXPECT_TRUE(f.Load(dir + "/components.ini"));
    return f;
  }
  zbtest::TempFolder folder;
  std::string dir;
  void* lib = nullptr;
};

} // namespace

TEST_F(Registry, RegisterWritesTheEntriesAndUnregisterRemovesThem) {
  // Somebody else's entry stays.
  zb::RegistryFile other;
  // The file exists before the library registers, so registration has to add to it and not replace
  // it.
  other.Set("CLSID\\{5ED3051A-7FC8-11D4-AA74-00005A423437}", "InprocServer32", "/x/tab.so");
  ASSERT_TRUE(other.Save(dir + "/components.ini"));

  ASSERT_EQ(Call("DllRegisterServer"), zb::S_OK);
  zb::RegistryFile f = File();
  const std::string cls = std::string("CLSID\\") + kGridClass;
  char real[4096];
  // The registry holds the path with symbolic links resolved, so the build's path is resolved too
  // before the comparison.
  ASSERT_NE(::realpath(ZEVGRID_LIBRARY, real), nullptr);
  EXPECT_EQ(f.Get(cls, "InprocServer32"), real);
  EXPECT_EQ(f.Get(cls, "Name"), "ZevGrid Control");
  EXPECT_EQ(f.Get(cls, "ProgID"), "ZEVGRID.ZevGridCtrl.1");
  EXPECT_EQ(f.Get(cls, "ThreadingModel"), "Apartment");
  // Flags are stored as decimal text: 131072 + 401 = 131473.
  EXPECT_EQ(f.Get(cls, "MiscStatus"), "131473"); // 0x20191
  EXPECT_EQ(f.Get(cls, "TypeLib"), "{74212944-6366-11D4-AA46-00005A423437}");
  EXPECT_EQ(f.Get(cls, "Version"), "1.0");
  EXPECT_EQ(f.Get(cls, "ToolboxBitmap32"), std::string(real) + ", 1");
  EXPECT_EQ(f.Get("ZEVGRID.ZevGridCtrl.1", "CLSID"), kGridClass);
  const std::string page = "CLSID\\{7421294A-6366-11D4-AA46-00005A423437}";
  EXPECT_EQ(f.Get(page, "Name"), "ZevGrid Property Page");
  EXPECT_EQ(f.Get(page, "ProgID"), "ZEVGRID.ZevGridPropPage.1");
  EXPECT_EQ(f.Get(page, "Control"), "");
  const std::string tl = "TypeLib\\{74212944-6366-11D4-AA46-00005A423437}\\1.0";
  EXPECT_EQ(f.Get(tl, "Name"), "ZEVGRIDLib");
  EXPECT_EQ(f.Get(tl, "HelpFile"), "ZevGrid.hlp");
  // The section was written with capitals; the lookup by lower-case digits has to find it as well.
  EXPECT_EQ(zb::RegisteredLibrary("{74212949-6366-11d4-aa46-00005a423437}"), real);

  // Registering again changes nothing; unregistering removes exactly the library's entries.
  ASSERT_EQ(Call("DllRegisterServer"), zb::S_OK);
  // One call undoes two registrations, so they are not counted.
  ASSERT_EQ(Call("DllUnregisterServer"), zb::S_OK);
  f = File();
  EXPECT_FALSE(f.HasSection(cls));
  EXPECT_FALSE(f.HasSection(page));
  EXPECT_FALSE(f.HasSection(tl));
  EXPECT_FALSE(f.HasSection("ZEVGRID.ZevGridCtrl.1"));
  EXPECT_TRUE(f.HasSection("CLSID\\{5ED3051A-7FC8-11D4-AA74-00005A423437}"));
  EXPECT_EQ(Call("DllUnregisterServer"), zb::S_OK) << "nothing left to remove";
}

TEST_F(Registry, RegisterIntoAPlaceThatCannotBeWrittenFailsAtTheTypeLibrary) {
  ::setenv("ZB470PC_PROFILE", "/proc/no-such-place/ZB470PC.ini", 1);
  // The type library is written before the classes, so its error code is the one returned. The
  // changed variable takes effect although the library is already loaded, because the path is not
  // fixed at loading.
  EXPECT_EQ(Call("DllRegisterServer"), zb::SELFREG_E_TYPELIB);
  EXPECT_EQ(Call("DllUnregisterServer"), zb::SELFREG_E_TYPELIB);
}

TEST_F(Registry, ClassesWithoutALibraryPathFailAfterTheTypeLibrary) {
  // Passed straight to the registry functions, without a library behind it, so the order of the
  // steps can be checked with a path of the test's choice.
  const zb::LibraryRegistration reg = {"{11111111-2222-3333-4444-555555555555}",
                                       "TestLib",
                                       "1.0",
                                       "Test.hlp",
                                       "Test module",
                                       {{"{11111111-2222-3333-4444-555555555556}", "TEST.Ctrl.1",
                                         "Test Control", true, 0x20191, 1}}};
  // Registration is not undone on failure: the type library's section stays while the class has
  // none. Repeating the call with a path completes the entries.
  EXPECT_EQ(zb::RegisterLibrary(reg, ""), zb::SELFREG_E_CLASS);
  zb::RegistryFile f = File();
  EXPECT_TRUE(f.HasSection("TypeLib\\{11111111-2222-3333-4444-555555555555}\\1.0"));
  EXPECT_FALSE(f.HasSection("CLSID\\{11111111-2222-3333-4444-555555555556}"));
  EXPECT_EQ(zb::RegisterLibrary(reg, "/x/test.so"), zb::S_OK);
  EXPECT_EQ(zb::RegisteredLibrary("{11111111-2222-3333-4444-555555555556}"), "/x/test.so");
  EXPECT_EQ(zb::UnregisterLibrary(reg), zb::S_OK);
  // A class without an entry gives an empty path.
  EXPECT_EQ(zb::RegisteredLibrary("{11111111-2222-3333-4444-555555555556}"), "");
}

TEST_F(Registry, CreatingAClassThatIsNotRegisteredFails) {
  // An arbitrary value other than null, never used as an object, shows that a failed creation
  // clears the result.
  zb::IComponent* c = reinterpret_cast<zb::IComponent*>(1);
  EXPECT_EQ(zb::CreateComponent(kGridClass, nullptr, &c), zb::REGDB_E_CLASSNOTREG);
  EXPECT_EQ(c, nullptr);
  // Registered, but the library is gone.
  zb::RegistryFile f;
  f.Set(std::string("CLSID\\") + kGridClass, "InprocServer32", dir + "/missing.so");
  ASSERT_TRUE(f.Save(dir + "/components.ini"));
  EXPECT_EQ(zb::CreateComponent(kGridClass, nullptr, &c), zb::CO_E_DLLNOTFOUND);
  // The missing result pointer is reported although the library is missing as well, so that check
  // comes first.
  EXPECT_EQ(zb::CreateComponent(kGridClass, nullptr, nullptr), zb::E_POINTER);
}

TEST_F(Registry, LibraryRefusesClassesItDoesNotHave) {
  auto get = reinterpret_cast<ZbDllGetClassObjectFn>(::dlsym(lib, "DllGetClassObject"));
  ASSERT_NE(get, nullptr);
  zb::IClassFactory* f = nullptr;
  // The tab control's class id, which the grid library does not serve. A null id gets the same
  // answer.
  EXPECT_EQ(get("{5ED3051A-7FC8-11D4-AA74-00005A423437}", &f), zb::CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(get(nullptr, &f), zb::CLASS_E_CLASSNOTAVAILABLE);
  // The library accepts its id without braces and in lower case.
  EXPECT_EQ(get("74212949-6366-11d4-aa46-00005a423437", &f), zb::S_OK);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->Info().progId, "ZEVGRID.ZevGridCtrl.1");
  // After a class object has been handed out, the library does not agree to be unloaded.
  EXPECT_EQ(Call("DllCanUnloadNow"), zb::S_FALSE);
}

TEST_F(Registry, HostCreatesTheRegisteredGridFromItsStoredStream) {
  zbtest::qtApp();
  // The host finds the library through the registry, so this has to come before the creation.
  ASSERT_EQ(Call("DllRegisterServer"), zb::S_OK);
  QWidget dialog;
  dialog.resize(300, 200);
  // The common stream of the templates: one cell, column resizing.
  const std::vector<uint8_t> stream = {
      0, 0, 0, 0, 0,    0,    1,    0, 238, 0, 0, 0, 35, 1, 0, 0, 0x19, 0, 0, 0, 0,
      0, 0, 0, 0, 0xC0, 0xC0, 0xC0, 0, 1,   0, 0, 0, 1,  0, 0, 0, 0,    0, 0, 0, 0,
      0, 0, 0, 3, 0,    0,    0,    0, 0,   0, 0, 0, 0,  0, 0, 1, 0,    0, 0, 0, 0};
  // Guards the table above against a lost or added byte, which would otherwise show up as a load
  // error.
  ASSERT_EQ(stream.size(), 63u);
  zb::IComponent* control = nullptr;
  // A start value that is not S_OK shows that the host really writes the result.
  int32_t result = -1;
  QWidget* w = zb::CreateHostedControl(&dialog, QRect(10, 20, 120, 80), kGridClass, stream,
                                       &control, &result);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(result, zb::S_OK);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(w->parentWidget(), &dialog);
  EXPECT_EQ(w->geometry(), QRect(10, 20, 120, 80));
  EXPECT_EQ(zb::ComponentOfWidget(w), control);
  // A plain widget has no component and gives null, which the count at the end relies on.
  EXPECT_EQ(zb::ComponentOfWidget(&dialog), nullptr);
  EXPECT_STREQ(control->GetClassInfo().typeName, "ZevGrid Control");
  zb::Variant rows;
  ASSERT_EQ(control->Invoke(1, zb::DISPATCH_PROPERTYGET, {}, &rows), zb::S_OK);
  EXPECT_EQ(rows.toLong(), 1);
  std::vector<uint8_t> saved;
  control->Save(saved);
  // Loading and saving gives back the same 63 bytes.
  EXPECT_EQ(saved, stream);

  // An empty stream resets the control to its defaults; a short one cannot be loaded.
  QWidget* fresh = zb::CreateHostedControl(&dialog, QRect(0, 0, 50, 50), kGridClass, {}, &control);
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(control->Invoke(1, zb::DISPATCH_PROPERTYGET, {}, &rows), zb::S_OK);
  // The two rows of the defaults, against the one row of the stream above.
  EXPECT_EQ(rows.toLong(), 2);
  // The first 40 of the 63 bytes.
  const std::vector<uint8_t> cut(stream.begin(), stream.begin() + 40);
  EXPECT_EQ(zb::CreateHostedControl(&dialog, QRect(), kGridClass, cut, &control, &result), nullptr);
  EXPECT_EQ(result, zb::STG_E_READFAULT);
  // The pointer still held the second control; a failed creation has to clear it.
  EXPECT_EQ(control, nullptr);
  int controls = 0;
  // Direct children only, so widgets inside a control are not counted. The result 2 shows that the
  // failed attempt left no control in the dialog.
  for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    controls += zb::ComponentOfWidget(child) != nullptr;
  EXPECT_EQ(controls, 2);
}

TEST_F(Registry, HostReportsAnUnregisteredClass) {
  zbtest::qtApp();
  QWidget dialog;
  // Starts as S_OK, so the error has to be written by the host. The control pointer may be null
  // when the caller does not want it.
  int32_t result = 0;
  EXPECT_EQ(zb::CreateHostedControl(&dialog, QRect(), kGridClass, {}, nullptr, &result), nullptr);
  EXPECT_EQ(result, zb::REGDB_E_CLASSNOTREG);
}

TEST_F(Registry, ZbregsvrRegistersAndUnregisters) {
  // The child process inherits the environment, so the tool writes to the same temporary registry
  // that File reads.
  const std::string cmd = std::string(ZBREGSVR_EXE) + " " + ZEVGRID_LIBRARY + " >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(File().HasSection(std::string("CLSID\\") + kGridClass));
  const std::string un = std::string(ZBREGSVR_EXE) + " -u " + ZEVGRID_LIBRARY + " >/dev/null";
  ASSERT_EQ(std::system(un.c_str()), 0);
  EXPECT_FALSE(File().HasSection(std::string("CLSID\\") + kGridClass));
  // A library that does not exist, and below a call without arguments, must both end with an exit
  // code other than 0.
  const std::string bad = std::string(ZBREGSVR_EXE) + " " + dir + "/none.so 2>/dev/null";
  EXPECT_NE(std::system(bad.c_str()), 0);
  const std::string usage = std::string(ZBREGSVR_EXE) + " 2>/dev/null";
  EXPECT_NE(std::system(usage.c_str()), 0);
}
