/*
 * Sends raw request bytes over the link to a simulated PBX and checks the status or content of
 * each answer. Request builds the bytes, Exchange carries them over the link and CPbxFrame takes
 * the reply, while the fixture's sim supplies the device and its memory image. Further tests
 * follow DTR through opening and closing, load an image from a dump, and build a link over a
 * descriptor opened by the test.
 */
#include "link/CommLink.h"
#include "link/Commcode.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono;

class SimulatorTest : public SimFixture {
protected:
  // Sends raw request bytes and waits for the one answer.
  int Exchange(const Bytes& request, CPbxFrame& reply) {
    CCommLink* link = Link();
    // The mailbox stays locked from sending until the answer is in, so that no other user of the
    // lock can come between a request and its reply.
    link->LockMailbox();
    link->SendBytes(request);
    int r = reply.WaitReply();
    link->UnlockMailbox();
    return r;
  }
  static Bytes Request(uint8_t command, const Bytes& params) {
    CPbxPacket p(command, ADDR_LOCAL);
    for (uint8_t b : params)
      p.PutByte(b);
    p.Finish();
    return p.Serialise();
  }
};

TEST_F(SimulatorTest, BadRequestsGetErrorAnswers) {
  struct Case {
    const char* name;
    // The last case bypasses Request, so its bytes go out exactly as listed.
    Bytes request;
    uint8_t status;
  } cases[] = {
      {"unknown command", Request(99, {}), 1},
      {"unknown item", Request(CMD_READ_ITEM, {0, 11, 0, 0, 0, 1, 0, 0}), 2},
      {"past the item", Request(CMD_READ_ITEM, {0, 3, 0, 31, 0, 2, 0, 0}), 2},
      {"write without its data", Request(CMD_WRITE_ITEM, {0, 3, 0, 0, 0, 2, 0, 0, 1, 2}), 2},
      {"bad checksum", Bytes{0x00, 0x04, 0x00, 0x04, 0x01, 0x06}, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPbxFrame reply;
    // LINK_ERROR_ANSWER says that an answer did arrive; the reason for the refusal is in m_status.
    EXPECT_EQ(Exchange(c.request, reply), LINK_ERROR_ANSWER);
    EXPECT_EQ(reply.m_status, c.status);
  }
}

TEST_F(SimulatorTest, NoiseBetweenRequestsIsPassedOver) {
  CPbxFrame reply;
  Bytes request = Request(CMD_READ_VERSION, {1});
  request.insert(request.begin(), {0x11, 0x13, 0xFF});
  EXPECT_EQ(Exchange(request, reply), LINK_OK);
  EXPECT_EQ(reply.m_command, CMD_READ_VERSION);
}

TEST_F(SimulatorTest, OpeningTheDeviceEndIsDtr) {
  EXPECT_FALSE(sim.DtrOn());
  CPbxFrame reply;
  ASSERT_EQ(Exchange(Request(CMD_READ_VERSION, {1}), reply), LINK_OK);
  EXPECT_TRUE(sim.DtrOn());
  DeleteCommLink();
  // DTR may fall a little after the link is gone, so this polls for up to 100 x 10 ms, one second.
  for (int i = 0; i < 100 && sim.DtrOn(); ++i)
    std::this_thread::sleep_for(milliseconds(10));
  EXPECT_FALSE(sim.DtrOn());
}

TEST_F(SimulatorTest, ImageFromARawDump) {
  // A file of the test's own: copies of the test may run at once.
  std::string path =
      std::string(ZB_BINARY_DIR) + "/sim-raw-dump-" + std::to_string(::getpid()) + ".bin";
  sim.FillRandom(9);
  Bytes image = sim.Image();
  {
    // The inner block closes the stream, which flushes the file before it is loaded.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<long>(image.size()));
  }
  // Zeroed first, so that equality below proves the image came from the file.
  sim.FillZero();
  EXPECT_EQ(sim.LoadRawDump(path), 0);
  EXPECT_EQ(sim.Image(), image);
  {
    std::ofstream out(path, std::ios::binary);
    out.write("short", 5);
  }
  EXPECT_EQ(sim.LoadRawDump(path), EINVAL);
  EXPECT_EQ(sim.Image(), image) << "a dump of the wrong size changes nothing";
  std::remove(path.c_str());
}

TEST_F(SimulatorTest, ModemLinkTalksOverTheCallsDescriptor) {
  int fd = ::open(sim.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  CCommLink* link = GetCommLink(LINK_MODEM, fd);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->m_kind, LINK_MODEM);
  EXPECT_TRUE(link->IsCtsOn());
  link->ClearDtr(); // nothing on a modem link
  CPbxFrame reply;
  ASSERT_EQ(Exchange(Request(CMD_READ_VERSION, {1}), reply), LINK_OK);
  EXPECT_EQ(reply.m_dataLength, 16);
  DeleteCommLink(); // closes the call's descriptor
  // F_GETFD gives -1 on a closed descriptor, so this shows that the link owned fd.
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

TEST_F(SimulatorTest, ModemLinkRefusesADescriptorThatIsNoDevice) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  CCommLink* link = GetCommLink(LINK_MODEM, fds[0]);
  // A link object is returned even for a pipe; what shows the refusal is that no reader runs.
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(ReaderRunning());
  DeleteCommLink();
  ::close(fds[1]);
}

} // namespace
