// Items with a mapper key reach the field through the document's real field mapper.

#include "fieldmap/FieldMapper.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenDocumentBinding.h"
#include "screens/model/ScreenItem.h"
#include "sysdata/SysData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Global state shared by the two converters below: they record the arguments they receive and
// return code as their result. Each test resets it first, so nothing carries over from the test
// before.
struct Seen {
  int a = -1;
  std::string text;
  int code = 0;
};
Seen g_seen;

// Copies the characters without a terminating zero, so the text ends correctly only in a buffer
// zero-filled before the call.
int GetName(CFieldMapper&, const CSysData&, const ConvArgs& args, char* text) {
  const std::string out = "Name" + std::to_string(args.a);
  std::memcpy(text, out.data(), out.size());
  g_seen.a = args.a;
  return g_seen.code;
}

int SetName(CFieldMapper&, const ConvArgs& args, const char* text) {
  g_seen.a = args.a;
  g_seen.text = text;
  return g_seen.code;
}

class Document : public CScreenDocumentBinding {
public:
  // The base is constructed before the members passed to it, so it can keep them but must not use
  // them yet.
  Document() : CScreenDocumentBinding(work, mapper, screens) {
    registry.Bind(Conv::SpdName, &GetName, &SetName);
    mapper.Init(&committed, &work);
    mapper.SetConverters(&registry);
    SetScreenDocument(this);
  }
  ~Document() override { SetScreenDocument(nullptr); }
  void ListExtensions(std::string_view, std::vector<std::string>&) override {}
  std::string GetLabel(const std::string& key, const std::string&) override { return key; }
  bool UnmaskCells() override { return false; }

  CSysData committed;
  CSysData work;
  CFieldMapper mapper;
  CScreenDefs screens;
  CConverterRegistry registry;
};

} // namespace

TEST(MapperRoute, EditItemReadsAndWritesThroughTheKeyTable) {
  g_seen = {};
  Document doc;
  CEditItem item;
  item.m_type = "spdname2"; // the second hundred of the speed-dial names
  int error = -1;
  EXPECT_EQ(item.GetText(nullptr, 3, 1, error), "Name103");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(item.SetText(nullptr, 4, 1, "Office"), 0);
  EXPECT_EQ(g_seen.a, 104);
  EXPECT_EQ(g_seen.text, "Office");

  g_seen.code = 2; // the converter's code comes back as its message number
  EXPECT_EQ(item.SetText(nullptr, 4, 1, "x"), 21001);
  // The converter has already written "Name103" when it returns 2; the failure discards that text.
  EXPECT_EQ(item.GetText(nullptr, 3, 1, error), "");
  EXPECT_EQ(error, 21001);

  item.m_type = "no such key";
  // The converter's code is still 2 here, so 20099 comes from the failed key lookup and not from a
  // converter.
  EXPECT_EQ(item.SetText(nullptr, 4, 1, "x"), 20099);
}

TEST(MapperRoute, CheckAndComboItemsTakeTheMappersNumber) {
  g_seen = {};
  Document doc;
  CComboItem combo;
  combo.m_type = "spdname1";
  combo.m_list = {{"Zero", 0}, {"Five", 5}};
  // The chosen text is first turned into its list value, so the converter receives "5" and not
  // "Five".
  EXPECT_EQ(combo.SetText(nullptr, 7, 1, "Five"), 0);
  EXPECT_EQ(g_seen.a, 7);
  EXPECT_EQ(g_seen.text, "5");
  int error = -1;
  EXPECT_EQ(combo.GetText(nullptr, 7, 1, error), "Zero"); // "Name7" reads as the number 0
  EXPECT_EQ(error, 0);
}
