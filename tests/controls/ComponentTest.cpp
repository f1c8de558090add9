// The plain parts of the component layer: variants, events, member lookup, the registry file.

#include "tests/support/TempFolder.h"
#include "platform/component/Component.h"
#include "platform/component/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using zb::Variant;
using zb::VarType;

namespace {
// The smallest picture the interface allows: no image behind it and no size. The tests below
// compare only which object a variant holds, so nothing here is ever drawn.
class NoPicture : public zb::IPicture {
public:
  int PictureType() const override { return zb::PICTYPE_NONE; }
  int32_t WidthHimetric() const override { return 0; }
  int32_t HeightHimetric() const override { return 0; }
  const void* NativeImage() const override { return nullptr; }
};

using zbtest::readFile;
} // namespace

TEST(Variant, NumericKindsCoerceAndOthersRefuse) {
  struct Case {
    Variant v;
    bool numeric;
    // The two expected values are compared only when numeric is true. Otherwise the output must
    // still hold its start value.
    int32_t asLong;
    int16_t asShort;
  };
  // True reads as -1, not 1. A short read keeps the low 16 bits without a range check: 0x10002
  // gives 2, 0x1FFFF gives 0xFFFF and so -1, and the colour 0x80000005 gives 5.
  const Case cases[] = {
      {Variant::FromBool(true), true, -1, -1},
      {Variant::FromBool(false), true, 0, 0},
      {Variant::FromShort(-3), true, -3, -3},
      {Variant::FromLong(0x10002), true, 0x10002, 2},
      {Variant::FromLong(0x1FFFF), true, 0x1FFFF, -1},
      {Variant::FromColor(0x80000005u), true, int32_t(0x80000005u), 5},
      {Variant::FromString("12"), false, 0, 0},
      {Variant(), false, 0, 0},
  };
  for (const Case& c : cases) {
    // 77 is a marker no row expects, so a refused read that still wrote to its output would show.
    int32_t l = 77;
    int16_t s = 77;
    EXPECT_EQ(c.v.getLong(l), c.numeric);
    EXPECT_EQ(c.v.getShort(s), c.numeric);
    EXPECT_EQ(l, c.numeric ? c.asLong : 77);
    EXPECT_EQ(s, c.numeric ? c.asShort : 77);
  }
  std::string t;
  // The length 3 is given because a plain literal would end at the embedded zero and lose the last
  // character.
  EXPECT_TRUE(Variant::FromString(std::string("a\0b", 3)).getString(t));
  EXPECT_EQ(t.size(), 3u);
  EXPECT_FALSE(Variant::FromLong(1).getString(t));

  zb::PictureRef pic = std::make_shared<NoPicture>();
  zb::PictureRef out;
  EXPECT_TRUE(Variant::FromPicture(pic).getPicture(out));
  EXPECT_EQ(out, pic);
  // An empty variant counts as a picture that is not there: the read succeeds and overwrites the
  // earlier pointer with null, while a number is refused.
  EXPECT_TRUE(Variant().getPicture(out));
  EXPECT_EQ(out, nullptr);
  EXPECT_FALSE(Variant::FromLong(3).getPicture(out));
  EXPECT_EQ(Variant::FromPicture(pic), Variant::FromPicture(pic));
  // Equality looks at the kind before the value, so a short 1 and a long 1 differ.
  EXPECT_FALSE(Variant::FromShort(1) == Variant::FromLong(1));
}

TEST(EventSource, FiresInOrderAndSurvivesUnadviseFromAHandler) {
  zb::EventSource src;
  std::vector<std::string> log;
  // Declared before the first handler, which captures it by reference. It gets its real value from
  // the second Advise, before anything is fired.
  uint32_t second = 0;
  zb::FunctionEventSink a([&](int32_t id, const std::vector<Variant>& args) {
    log.push_back("a" + std::to_string(id) + ":" + std::to_string(args.size()));
    src.Unadvise(second);
  });
  zb::FunctionEventSink b(
      [&](int32_t id, const std::vector<Variant>&) { log.push_back("b" + std::to_string(id)); });
  // 0 is the answer for a null sink, so a real connection must get another number.
  EXPECT_EQ(src.Advise(nullptr), 0u);
  const uint32_t first = src.Advise(&a);
  second = src.Advise(&b);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  src.Fire(-600, {Variant::FromShort(2)});
  // The first handler removes the second while Fire is still under way, and the removed one must
  // not be called in that same round.
  EXPECT_EQ(log, (std::vector<std::string>{"a-600:1"}));
  src.Unadvise(first);
  src.Fire(70);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_TRUE(src.empty());
}

TEST(ComponentResult, EveryCodeHasAText) {
  for (int32_t r : {zb::REGDB_E_CLASSNOTREG, zb::CO_E_DLLNOTFOUND, zb::CO_E_ERRORINDLL,
                    zb::SELFREG_E_TYPELIB, zb::SELFREG_E_CLASS, zb::STG_E_READFAULT})
    EXPECT_STRNE(zb::ComponentResultText(r), "unknown result");
  EXPECT_STREQ(zb::ComponentResultText(zb::REGDB_E_CLASSNOTREG), "class not registered");
}

TEST(RegistryFile, KeepsSectionsWithLiteralNamesAndWritesCrLf) {
  zbtest::TempFolder folder;
  const std::string path = folder.file("sub/components.ini");
  zb::RegistryFile f;
  ASSERT_TRUE(f.Load(path)) << "a missing file is an empty registry";
  f.Set("CLSID\\{A}", "InprocServer32", "/x/lib a.so");
  f.Set("CLSID\\{A}", "Name", "A = B");
  f.Set("Other", "k", "v");
  // Setting a key again replaces its value in place, so Name stays after InprocServer32 in the
  // text expected below.
  f.Set("CLSID\\{A}", "Name", "A2");
  ASSERT_TRUE(f.Save(path));
  EXPECT_EQ(readFile(path),
            "[CLSID\\{A}]\r\nInprocServer32=/x/lib a.so\r\nName=A2\r\n\r\n[Other]\r\nk=v\r\n\r\n");
  zb::RegistryFile g;
  ASSERT_TRUE(g.Load(path));
  EXPECT_EQ(g.Get("CLSID\\{A}", "Name"), "A2");
  EXPECT_EQ(g.Get("CLSID\\{A}", "Missing", "def"), "def");
  g.RemoveSection("CLSID\\{A}");
  EXPECT_FALSE(g.HasSection("CLSID\\{A}"));
  EXPECT_EQ(g.Sections(), std::vector<std::string>{"Other"});
  // The proc file system takes no new folders, even from root, so this Save fails whatever rights
  // the test runs with.
  EXPECT_FALSE(g.Save("/proc/no-such-place/components.ini"));
}

TEST(ComponentRegistry, PathSitsBesideTheProfile) {
  const char* saved = std::getenv("ZB470PC_PROFILE");
  // Copied at once, because the pointer from getenv may no longer be valid after the setenv calls
  // below.
  const std::string keep = saved ? saved : "";
  ::setenv("ZB470PC_PROFILE", "/home/u/cfg/ZB470PC.ini", 1);
  EXPECT_EQ(zb::ComponentRegistryPath(), "/home/u/cfg/components.ini");
  ::unsetenv("ZB470PC_PROFILE");
  ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
  EXPECT_EQ(zb::ComponentRegistryPath(), "/xdg/Velmarode/components.ini");
  if (saved)
    ::setenv("ZB470PC_PROFILE", keep.c_str(), 1);
}

TEST(ComponentRegistry, ClassIdsCompareIgnoringCaseAndBraces) {
  // Both spellings end in one form, upper case within braces, so ids can be compared as plain
  // strings.
  EXPECT_EQ(zb::NormalizeClassId("74212949-6366-11d4-aa46-00005a423437"),
            "{74212949-6366-11D4-AA46-00005A423437}");
  EXPECT_EQ(zb::NormalizeClassId("{5ed3051a-7fc8-11d4-aa74-00005a423437}"),
            "{5ED3051A-7FC8-11D4-AA74-00005A423437}");
}
