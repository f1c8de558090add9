/*
 * Pins the wire format in both directions. A request takes its parameters through the Put calls,
 * then Finish, then Serialise; an answer is filled by Append and needs ParseHeader before its
 * fields, its damage check or its error text are read. The host's connection state influences the
 * address a packet gets, so the fixture installs a test host around each test.
 */
#include "shell/LinkHost.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The frame comes back unparsed with its cursor at the start, so a caller can either parse the
// header or read raw values from byte 0.
CPbxFrame FrameOf(const Bytes& b) {
  CPbxFrame f;
  f.Append(b.size(), b.data());
  return f;
}

class PacketTest : public ::testing::Test {
protected:
  void SetUp() override { host.Install(); }
  void TearDown() override { TestHost::Uninstall(); }
  TestHost host;
};

TEST_F(PacketTest, SerialisesLengthAddressCommandParametersChecksum) {
  CPbxPacket release(CMD_RELEASE_RELAYED, ADDR_LOCAL);
  // Finish returns the number of parameter bytes. The length field is that number plus 3, for
  // address, command and checksum.
  EXPECT_EQ(release.Finish(), 0);
  EXPECT_EQ(release.Serialise(), (Bytes{0x00, 0x03, 0x00, 0x10, 0x10}));

  CPbxPacket restart(CMD_RESTART, ADDR_REMOTE);
  restart.PutByte(2);
  EXPECT_EQ(restart.Finish(), 1);
  // The checksum is the low byte of the sum from the address on, without the length: 0x02 + 0x15 +
  // 0x02 = 0x19.
  EXPECT_EQ(restart.Serialise(), (Bytes{0x00, 0x04, 0x02, 0x15, 0x02, 0x19}));

  CPbxPacket wide(CMD_READ_ITEM, ADDR_LOCAL);
  wide.PutWord(0x1234);
  wide.PutDword(0xA1B2C3D4);
  wide.Finish();
  // Words and double words go out high byte first. The sum here is 0x331, of which only 0x31 is
  // sent.
  EXPECT_EQ(wide.Serialise(),
            (Bytes{0x00, 0x09, 0x00, 0x01, 0x12, 0x34, 0xA1, 0xB2, 0xC3, 0xD4,
                   static_cast<uint8_t>(0x01 + 0x12 + 0x34 + 0xA1 + 0xB2 + 0xC3 + 0xD4)}));
}

TEST_F(PacketTest, DirectConnectionForcesAddressFour) {
  struct Case {
    int current, requested;
    uint8_t given, expected;
  } cases[] = {
      {CONN_DIRECT, CONN_DIRECT, ADDR_LOCAL, ADDR_DIRECT},
      {CONN_DIRECT, CONN_DIRECT, ADDR_REMOTE, ADDR_DIRECT},
      {CONN_NONE, CONN_DIRECT, ADDR_LOCAL, ADDR_DIRECT}, // requested, not yet connected
      {CONN_LOCAL, CONN_LOCAL, ADDR_LOCAL, ADDR_LOCAL},
      {CONN_REMOTE, CONN_REMOTE, ADDR_REMOTE, ADDR_REMOTE},
  };
  for (const Case& c : cases) {
    host.current = c.current;
    host.requested = c.requested;
    // The address is settled in the constructor, so the host's state has to be set before the
    // packet is built.
    CPbxPacket p(CMD_READ_VERSION, c.given);
    EXPECT_EQ(p.m_address, c.expected) << c.current << "/" << c.requested;
  }
  host.current = host.requested = CONN_DIRECT;
  host.mainWindow = false; // no main frame: the address stays
  EXPECT_EQ(CPbxPacket(CMD_READ_VERSION, ADDR_LOCAL).m_address, ADDR_LOCAL);
}

TEST_F(PacketTest, ParseHeaderOfErrorAnswerAndDamage) {
  // 0x80 + 0x00 + 0x90 is 0x110, so the checksum 0x10 is right. Length 4 covers kind, command,
  // status and checksum, which leaves no data; the cursor stops behind the status, at 5.
  CPbxFrame f = FrameOf({0x00, 0x04, 0x80, 0x00, 0x90, 0x10});
  f.ParseHeader();
  EXPECT_EQ(f.m_length, 4);
  EXPECT_EQ(f.m_kind, 0x80);
  EXPECT_EQ(f.m_command, 0);
  EXPECT_EQ(f.m_status, 144);
  EXPECT_EQ(f.m_dataLength, 0);
  EXPECT_EQ(f.m_cursor, 5u);
  EXPECT_FALSE(f.IsDamaged());
  EXPECT_TRUE(f.IsErrorAnswer());

  CPbxFrame bad = FrameOf({0x00, 0x04, 0x80, 0x00, 0x90, 0x11});
  bad.ParseHeader();
  // The damage mark replaces the received status 0x90, which can no longer be read from m_status.
  EXPECT_EQ(bad.m_status, STATUS_DAMAGED);
  EXPECT_TRUE(bad.IsDamaged());
  EXPECT_EQ(bad.m_kind, 0x80); // kind and command stay

  // Length 8 promises 10 bytes in all, but 6 are there. The data length still follows the length
  // field, 8 - 4 = 4, so it can exceed what was received.
  CPbxFrame cut = FrameOf({0x00, 0x08, 0x01, 0x04, 0x00, 0x41});
  cut.ParseHeader();
  EXPECT_EQ(cut.m_status, STATUS_DAMAGED);
  EXPECT_EQ(cut.m_dataLength, 4);
}

TEST_F(PacketTest, LengthBelowFourNeverWrapsAndReadsStayInside) {
  // A length of 2, a length of 0 and half a length field: subtracting 4 from these must give 0,
  // not a negative or huge count.
  for (Bytes b : {Bytes{0x00, 0x02, 0x01, 0x01}, Bytes{0x00, 0x00}, Bytes{0x00}}) {
    CPbxFrame f = FrameOf(b);
    f.ParseHeader();
    EXPECT_EQ(f.m_dataLength, 0);
    EXPECT_TRUE(f.IsDamaged());
    EXPECT_EQ(f.m_status, STATUS_DAMAGED);
    EXPECT_LE(f.m_cursor, f.Size());
  }
  CPbxFrame f = FrameOf({0xAB});
  // Starts at 1 so that a low byte left unwritten would show; missing bytes read as zero.
  uint32_t v = 1;
  f.GetDword(v); // one byte there, three missing
  EXPECT_EQ(v, 0xAB000000u);
  EXPECT_EQ(f.m_cursor, 1u);
}

TEST_F(PacketTest, ErrorTexts) {
  CPbxFrame answer = FrameOf({0x00, 0x04, 0x80, 0x00, 0x07, 0x87});
  answer.ParseHeader();
  EXPECT_EQ(answer.GetErrorText(LINK_NO_REPLY), "<31001>"); // even on an error answer
  EXPECT_EQ(answer.GetErrorText(LINK_LOST), "<31002>");

  CPbxFrame notice = FrameOf({0x00, 0x04, 0x80, 0x01, 0x07, 0x88});
  notice.ParseHeader();
  // Status 7 has the text 31008, put behind the general text 31017 because the kind is 0x80.
  EXPECT_EQ(notice.GetErrorText(0), "<31017>: <31008>");

  CPbxFrame kind1 = FrameOf({0x00, 0x04, 0x01, 0x11, 0x05, 0x17});
  kind1.ParseHeader();
  // Kind 1 gives the text of status 5 alone, without the 31017 in front.
  EXPECT_EQ(kind1.GetErrorText(LINK_ERROR_ANSWER), "<30502>");

  CPbxFrame unknown = FrameOf({0x00, 0x04, 0x80, 0x00, 0x63, 0xE3});
  unknown.ParseHeader();
  // Status 0x63 (99) has no text, so nothing follows the colon.
  EXPECT_EQ(unknown.GetErrorText(LINK_ERROR_ANSWER), "<31017>: ");

  // Message 0 stands for a status without a text, such as 8, 17 and 255.
  struct {
    uint8_t status;
    int message;
  } table[] = {{0, 31018},   {1, 31019},   {2, 31003},   {3, 31004},   {4, 31005},
               {5, 30502},   {6, 31007},   {7, 31008},   {18, 31009},  {128, 31010},
               {129, 31011}, {130, 31012}, {131, 31013}, {132, 31014}, {133, 31015},
               {144, 31016}, {8, 0},       {17, 0},      {255, 0}};
  for (auto c : table)
    EXPECT_EQ(CPbxFrame::StatusMessage(c.status), c.message) << int{c.status};
}

TEST_F(PacketTest, MadeUpFrames) {
  EXPECT_EQ(MakeCallEndedFrame().Bytes(), (Bytes{0x00, 0x04, 0x80, 0x00, 0x90, 0x10}));
  EXPECT_EQ(MakeLineLostFrame(false).Bytes(), (Bytes{0x00, 0x04, 0x80, 0x00, 0x13, 0x93}));
  // A lost line reported with true gives the same bytes as an ended call, status 0x90; with false
  // the status is 0x13.
  EXPECT_EQ(MakeLineLostFrame(true).Bytes(), (Bytes{0x00, 0x04, 0x80, 0x00, 0x90, 0x10}));
  // Their bytes equal an error answer of the exchange; only the mark tells them apart.
  EXPECT_TRUE(MakeCallEndedFrame().m_madeUp);
  EXPECT_TRUE(MakeLineLostFrame(false).m_madeUp);
  CPbxFrame exchanges;
  const Bytes same{0x00, 0x04, 0x80, 0x00, 0x13, 0x93};
  exchanges.Append(same.size(), same.data());
  exchanges.ParseHeader();
  EXPECT_TRUE(exchanges.IsErrorAnswer());
  EXPECT_FALSE(exchanges.m_madeUp);
}

} // namespace
