// The extension ISDN and analog line forms in Interactive mode against the simulated exchange:
// opening reads the items of the form's screen, OK writes them after an edit; the voice-message
// form, whose screen owns no items, reads and writes nothing.

#include "tests/forms/OnlineTestSupport.h"

#include "app/core/FormOpeners.h"
#include "forms/extension/ExtensionForms.h"

#include <algorithm>
#include <set>

namespace {

// One column of a key of each screen, over the rows the key serves.
std::string KeySection(const std::string& title, const std::string& key, const std::string& rows) {
  return "<Section " + title + ">\n<header>\n<staticitem>\n=No\n</staticitem>\n<edititem>\n=A\n" +
         "<type=" + key + "\">\n<opt num1>\n</edititem>\n</header>\n<item>\n" + rows +
         "\n</item>\n</Section>\n";
}

std::string OnlineScreens() {
  const std::string isdn = "M,2,3,\"ISDN %d\"";
  return KeySection("Ext. ISDN Port Settings", "chglmt_ISDN", isdn) +
         KeySection("Ext. ISDN Voice Message", "chglmt_ISDN", isdn) +
         KeySection("Ext. ISDN ISDN Ext Feature", "clir_ISDN", isdn) +
         KeySection("Ext. ISDN ISDN Ext Feature CLIP/COLP Selection", "ibuspri_ISDN.m_clipp1",
                    isdn) +
         KeySection("Analog Co", "Analog_trkdat.cpc6", "M,1,1,\"%d\"") +
         KeySection("Analog Ext", "Analog_autpnum", "M,1,4,\"%d\"");
}

struct IsdnAnalogCase {
  const char* viewClass;
  int command; // 0: opened by its view class
  int screenId;
  const char* typed; // a value for data row 0, column 1
};

void PrintTo(const IsdnAnalogCase& c, std::ostream* os) {
  *os << c.viewClass;
}

const IsdnAnalogCase kIsdnAnalogCases[] = {
    {"CViewIsdnExtPort", 1404, 10004, "250"},
    {"CViewIsdnExtFea", 1406, 10007, "1"},
    {"CViewAnalogCo", 1901, 10046, "42"},
    {"CViewAnalogExt", 0, 10047, "0123"},
};

class IsdnAnalogOnline : public formtest::OnlineFixture {
protected:
  void SetUp() override {
    RegisterExtensionForms();
    Connect(OnlineScreens());
    main->m_bDataLoaded = 1;
  }
  CSettingForm* OpenCase(const char* viewClass, int command) {
    return command != 0 ? Command(command) : ByClass(viewClass);
  }
  static std::set<int> ScreenItems(int screenId) {
    int ids[64] = {};
    const int n = CPC470Doc::GetScreenItems(screenId, ids);
    return n > 0 ? std::set<int>(ids, ids + n) : std::set<int>();
  }
  // The item ids of the requests of one command (1 read, 0 write).
  static std::set<int> ItemsOf(const std::vector<std::pair<int, int>>& requests, int command) {
    std::set<int> items;
    for (const auto& r : requests)
      if (r.first == command)
        items.insert(r.second);
    return items;
  }
};

class IsdnAnalogOnlineTest : public IsdnAnalogOnline,
                             public ::testing::WithParamInterface<IsdnAnalogCase> {};

} // namespace

TEST_P(IsdnAnalogOnlineTest, OpeningReadsTheScreenAndOkWritesIt) {
  const IsdnAnalogCase& c = GetParam();
  const std::set<int> items = ScreenItems(c.screenId);
  ASSERT_FALSE(items.empty());
  sim.ClearRequests();
  CSettingForm* form = OpenCase(c.viewClass, c.command);
  ASSERT_NE(form, nullptr);
  const auto reads = Requests();
  EXPECT_EQ(ItemsOf(reads, 1), items);
  EXPECT_TRUE(ItemsOf(reads, 0).empty());

  Type(form, 0, 1, c.typed);
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  const auto writes = Requests();
  EXPECT_EQ(ItemsOf(writes, 0), items);
  EXPECT_TRUE(bridge.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, IsdnAnalogOnlineTest, ::testing::ValuesIn(kIsdnAnalogCases),
                         [](const auto& info) { return std::string(info.param.viewClass); });

TEST_F(IsdnAnalogOnline, TheVoiceMessageFormReadsAndWritesNothing) {
  sim.ClearRequests();
  CSettingForm* form = OpenCase("CViewIsdnExtVoiceMsg", 0);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(Requests().empty());
  form->GetParentFrame()->m_bModified = 1;
  Click(form->m_btnapply);
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(bridge.shown.empty());
}
