// The About box's hidden words as a table: connected or not, local or remote, lower case, a
// character before the word, the word again after the pause; the service word only through the
// installed hash and only at its length.
#include "app/core/AboutWords.h"

#include "platform/core/Profile.h"
#include "platform/core/Secrets.h"
#include "shell/ConnKinds.h"
#include "shell/ServiceCode.h"

#include <gtest/gtest.h>

namespace {

struct WordCase {
  const char* name;
  const char* typed;
  int connKind;
  bool pauseFirst; // a pause of 3 s (timer 10) after the first character
  int timer;       // the timer of the last character, 0 for none
};

const WordCase kCases[] = {
    {"TromOffline", "TROM", CONN_NONE, false, CAboutWords::TIMER_TROM},
    {"TromLowerCase", "trom", CONN_NONE, false, 0},
    {"CharacterBeforeTrom", "xTROM", CONN_NONE, false, 0},
    {"TromAfterThePause", "xTROM", CONN_NONE, true, CAboutWords::TIMER_TROM},
    {"PloversOffline", "PLOVERS", CONN_NONE, false, 0},
    {"PloversLocal", "PLOVERS", CONN_LOCAL, false, CAboutWords::TIMER_PLOVERS},
    {"PloversRemote", "PLOVERS", CONN_REMOTE, false, CAboutWords::TIMER_PLOVERS},
    {"DrapelDialled", "DRAPEL", CONN_DIRECT, false, CAboutWords::TIMER_DRAPEL},
    {"WolkOffline", "WOLK", CONN_NONE, false, 0},
    {"WolkLocal", "WOLK", CONN_LOCAL, false, CAboutWords::TIMER_WOLK},
    {"ServiceLocal", "SVC123456", CONN_LOCAL, false, CAboutWords::TIMER_SERVICE},
    {"ServiceRemote", "SVC123456", CONN_REMOTE, false, 0},
    {"ServiceDialled", "SVC123456", CONN_DIRECT, false, 0},
    {"ServiceOffline", "SVC123456", CONN_NONE, false, 0},
    {"ServiceLonger", "SVC1234567", CONN_LOCAL, false, 0},
    {"OldBuiltInCode", "HGASLB847", CONN_LOCAL, false, 0},
};

TEST(AboutWordsTest, WordsByConnection) {
  std::string hash;
  ASSERT_EQ(zb::hashPassword("SVC123456", hash), zb::SECRET_OK);
  zb::profile().writeString(kServiceCodeSection, kServiceCodeKey, hash);
  for (const WordCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CAboutWords words;
    int timer = 0;
    const std::string typed = c.typed;
    for (size_t i = 0; i < typed.size(); ++i) {
      timer = words.OnChar(typed[i], c.connKind);
      if (i == 0 && c.pauseFirst)
        words.Clear();
    }
    EXPECT_EQ(timer, c.timer);
  }
}

TEST(AboutWordsTest, AWordTypedTwiceDoesNotMatchTheLongerText) {
  CAboutWords words;
  int last = 0;
  for (char ch : std::string("TROMTROM"))
    last = words.OnChar(ch, CONN_NONE);
  EXPECT_EQ(last, 0);
  for (int i = 0; i < 200; ++i)
    words.OnChar('A', CONN_NONE);
  EXPECT_LE(words.TypedLength(), 64u);
}

} // namespace
