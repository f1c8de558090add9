// The memory dialog's state machine against the simulated exchange over a pseudo-terminal: the
// rows of a read, the refusals before anything is sent (sizes, program areas, a grid that holds
// too few bytes, an empty address), a write that lands in the exchange's data memory, the
// captions of a read whose address field changed meanwhile, refused and error answers, answers
// that came twice, and the dump against its golden file.
#include "maintenance/diagnostics/MemoryReadWrite.h"
#include "link/PbxFrame.h"
#include "tests/maintenance/MachineFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

class FieldView : public CMemoryReadWrite::IView {
public:
  std::string AddressText() const override { return address; }
  std::string SizeText() const override { return size; }
  void SetFieldTexts(const std::string& a, const std::string& s) override {
    address = a;
    size = s;
  }
  void EnableButtons(bool r, bool w, bool s, bool c) override {
    read = r;
    write = w;
    save = s;
    cancel = c;
  }
  void BuildGrid(CGridDefinition& def) override {
    captions.clear();
    for (const CGridRow& row : def.Rows())
      captions.push_back(row.caption);
    ++builds;
  }
  std::string ChooseTextFile() override { return path; }
  // Only the dialog's buttons end it.
  void EndDialog(int) override { ADD_FAILURE() << "the machine ended the dialog"; }

  std::string address = "000000", size = "0100", path;
  std::vector<std::string> captions;
  int builds = 0;
  bool read = false, write = false, save = false, cancel = false;
};

constexpr uint32_t kData = 0x800000;

class MemoryTest : public MachineFixture {
protected:
  void SetUp() override {
    MachineFixture::SetUp();
    ASSERT_EQ(
        frame.LoadLanguageFile(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/English.LNG"), 0);
    memory.OnInitDialog("Address");
    sim.ClearRequests();
  }
  // Until pred holds, with the machine's timer (the quiet wait after an answer) firing when no
  // answer is on its way.
  bool RunUntil(const std::function<bool()>& pred) {
    return RunFrameUntil(pred, WhenSettled([&] { memory.RunDueTimers(); }));
  }
  bool Read(const std::string& address, const std::string& size) {
    view.address = address;
    view.size = size;
    memory.OnRead();
    return RunUntil([&] { return memory.Awaiting() == -1 && view.read; });
  }
  bool Write(const std::string& address, const std::string& size) {
    view.address = address;
    view.size = size;
    ui.boxes.clear();
    memory.OnWrite();
    return RunUntil([&] { return memory.Awaiting() == -1; });
  }

  FieldView view;
  CMemoryReadWrite memory{&view};
  TempFolder dir;
};

std::string Caption(unsigned a) {
  char t[16];
  std::snprintf(t, sizeof t, "%06X", a);
  return t;
}

TEST_F(MemoryTest, OpeningShowsOneEmptyRowWithWriteAndSaveDisabled) {
  EXPECT_EQ(view.captions, std::vector<std::string>{""});
  EXPECT_TRUE(view.read && view.cancel);
  EXPECT_FALSE(view.write || view.save);
  EXPECT_EQ(memory.Definition().ColumnCount(), 17);
  EXPECT_EQ(memory.Definition().Columns()[16].caption, "+F");
  EXPECT_EQ(memory.Definition().Columns()[0].width, 80);
  EXPECT_EQ(memory.Definition().Columns()[1].width, 35);
}

TEST_F(MemoryTest, ReadsShowSixteenBytesARow) {
  struct Case {
    const char* address;
    const char* size;
    std::vector<std::string> captions;
    size_t bytes;
  };
  std::vector<std::string> sixteen;
  for (unsigned r = 0; r < 16; ++r)
    sixteen.push_back(Caption(r * 16));
  const Case cases[] = {
      {"000000", "0100", sixteen, 256},
      {"000005", "0011", {"000005", "000015"}, 17},
      {"800000", "200", {}, 512},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Read(c.address, c.size)) << c.address;
    if (!c.captions.empty())
      EXPECT_EQ(view.captions, c.captions) << c.address;
    EXPECT_EQ(memory.GridBytes().size(), c.bytes) << c.address;
    EXPECT_TRUE(view.read && view.write && view.save && view.cancel);
  }
  // The last read: 0x200 bytes at 800000, 32 rows.
  EXPECT_EQ(view.captions.size(), 32u);
  EXPECT_EQ(view.captions.back(), "8001F0");
  const auto requests = sim.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(std::vector<uint8_t>(requests[1].begin() + 2, requests[1].end() - 1),
            (std::vector<uint8_t>{ADDR_LOCAL, CMD_READ_MEMORY, 0x00, 0x11, 0, 0, 0, 5}));
  // The second row of 0x11 bytes at 5 holds one byte, in column "+0".
}

TEST_F(MemoryTest, TheBytesReadAreTheExchangesAndAWriteChangesItsDataMemory) {
  std::vector<uint8_t> seed(0x20);
  for (size_t i = 0; i < seed.size(); ++i)
    seed[i] = static_cast<uint8_t>(0x30 + i);
  sim.SetDataMemory(kData + 0x100, seed);
  ASSERT_TRUE(Read("800100", "20"));
  EXPECT_EQ(memory.GridBytes(), seed);
  // The user edits two bytes in the grid; Write puts them into the exchange.
  memory.Definition().FindItem(0, 3)->value = 0xEE;
  memory.Definition().FindItem(1, 15)->value = 0x01;
  ASSERT_TRUE(Write("800100", "20"));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"The bytes have been written to the exchange."});
  std::vector<uint8_t> expected = seed;
  expected[3] = 0xEE;
  expected[31] = 0x01;
  const std::vector<uint8_t> data = sim.DataMemory();
  EXPECT_EQ(std::vector<uint8_t>(data.begin() + 0x100, data.begin() + 0x120), expected);
  EXPECT_EQ(data[0x120], 0) << "nothing past the count";
}

TEST_F(MemoryTest, SizesAndProgramAreasAreCheckedBeforeAnythingIsSent) {
  ASSERT_TRUE(Read("800000", "200"));
  struct Case {
    const char* address;
    const char* size;
    const char* box; // nullptr: sent
  };
  // The last 24-bit address is FFFFFF: nothing may run past it (it would wrap to 000000).
  const Case cases[] = {
      {"800000", "201", "<10852>"}, {"800000", "0", "<10852>"},   {"800000", "", "<10852>"},
      {"", "10", "<10854>"},        {"27FFFF", "1", "<10851>"},   {"280000", "1", nullptr},
      {"3FFFFF", "1", nullptr},     {"400000", "1", "<10851>"},   {"67FFFF", "1", "<10851>"},
      {"680000", "1", nullptr},     {"3FFF80", "100", "<10851>"}, {"3FFF80", "80", nullptr},
      {"27FFF0", "20", "<10851>"},  {"800000", "200", nullptr},   {"FFFF00", "200", "<10851>"},
      {"FFFFFF", "2", "<10851>"},   {"FFFF00", "100", nullptr},   {"FFFFFF", "1", nullptr},
  };

  for (const Case& c : cases) {
    const size_t before = sim.RequestCount();
    view.address = c.address;
    view.size = c.size;
    ui.boxes.clear();
    memory.OnWrite();
    if (c.box == nullptr) {
      ASSERT_TRUE(RunUntil([&] { return memory.Awaiting() == -1 && !ui.boxes.empty(); }))
          << c.address;
      EXPECT_EQ(sim.RequestCount(), before + 1) << c.address << " " << c.size;
      EXPECT_EQ(sim.Requests().back()[3], CMD_WRITE_MEMORY);
    } else {
      EXPECT_EQ(ui.boxes, std::vector<std::string>{c.box}) << c.address << " " << c.size;
      EXPECT_EQ(sim.RequestCount(), before) << c.address << " " << c.size;
    }
  }
  // Read takes the same size checks; 0x200 was accepted above; and it ends at FFFFFF too.
  for (const Case& c : {Case{"800000", "201", "<10852>"}, Case{"FFFF00", "200", "<10851>"},
                        Case{"FFFE01", "200", "<10851>"}}) {
    const size_t before = sim.RequestCount();
    view.address = c.address;
    view.size = c.size;
    ui.boxes.clear();
    memory.OnRead();
    EXPECT_EQ(ui.boxes, std::vector<std::string>{c.box}) << c.address << " " << c.size;
    EXPECT_EQ(sim.RequestCount(), before) << c.address << " " << c.size;
  }
}

TEST_F(MemoryTest, AGridThatHoldsFewerBytesThanTheSizeIsNeitherWrittenNorSaved) {
  ASSERT_TRUE(Read("800000", "10"));
  const size_t before = sim.RequestCount();
  view.size = "11";
  view.path = dir.file("dump.txt");
  for (auto action : {&CMemoryReadWrite::OnWrite, &CMemoryReadWrite::OnSave}) {
    ui.boxes.clear();
    (memory.*action)();
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10853>"});
  }
  EXPECT_EQ(sim.RequestCount(), before);
  EXPECT_FALSE(std::filesystem::exists(view.path));
}

TEST_F(MemoryTest, ARowsCaptionsAreThoseOfTheAddressRead) {
  sim.SetReplyDelay(200);
  view.address = "800040";
  view.size = "20";
  memory.OnRead();
  view.address = "123456"; // typed while the answer is on its way
  ASSERT_TRUE(RunUntil([&] { return memory.Awaiting() == -1; }));
  EXPECT_EQ(view.captions, (std::vector<std::string>{"800040", "800050"}));
  EXPECT_EQ(view.address, "800040");
  EXPECT_EQ(view.size, "0020");
}

TEST_F(MemoryTest, TheDumpIsItsGoldenFile) {
  std::vector<uint8_t> bytes(0x11);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(0xA0 + i);
  sim.SetDataMemory(kData + 5, bytes);
  ASSERT_TRUE(Read("800005", "11"));
  view.address = "000005"; // the dump is labelled with the address field
  view.path = dir.file("dump.txt");
  memory.OnSave();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(readFile(view.path), readFile(std::string(ZB_SOURCE_DIR) +
                                          "/tests/maintenance/diagnostics/golden/MemoryDump.txt"));
  // The layout's own example.
  EXPECT_EQ(CMemoryReadWrite::DumpText(0x1234, {0x0A, 0x0B, 0x0C}),
            "         +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F\n"
            "001230 :             0A 0B 0C\n");
  EXPECT_EQ(CMemoryReadWrite::DumpText(0x10, std::vector<uint8_t>(16, 1)).back(), '\n');
}

TEST_F(MemoryTest, ASaveThatFailsKeepsTheOlderFile) {
  ASSERT_TRUE(Read("800000", "10"));
  const std::string old = dir.file("dump.txt");
  writeFile(old, "older");
  std::filesystem::create_directory(dir.file("dump.txt.~part")); // the temporary cannot be made
  view.path = old;
  memory.OnSave();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].find(old), std::string::npos) << ui.boxes[0];
  EXPECT_EQ(readFile(old), "older");
}

TEST_F(MemoryTest, ARefusedReadKeepsTheGridAndARefusedWriteIsNoSuccess) {
  ASSERT_TRUE(Read("800000", "20"));
  const int builds = view.builds;
  sim.SetFault(1, SIM_FAULT_REFUSE, 3);
  ui.boxes.clear();
  ASSERT_TRUE(Read("800100", "10"));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10098>"});
  EXPECT_EQ(view.builds, builds);
  EXPECT_EQ(memory.GridBytes().size(), 0x20u);
  sim.SetFault(1, SIM_FAULT_REFUSE, 3);
  ASSERT_TRUE(Write("800000", "20"));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10098>"});
  EXPECT_TRUE(view.read && view.write);
}

TEST_F(MemoryTest, AnErrorAnswerEndsReadAndWriteForGood) {
  ASSERT_TRUE(Read("800000", "20"));
  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 2);
  ui.boxes.clear();
  view.size = "10";
  memory.OnRead();
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty(); }));
  EXPECT_TRUE(memory.Dead());
  EXPECT_FALSE(view.read || view.write);
  EXPECT_TRUE(view.save && view.cancel) << "the bytes read can still be saved";
  EXPECT_EQ(memory.GridBytes().size(), 0x20u);
}

// An answer that came twice, its copy within the request's quiet wait or only after the next
// request: the request that sees it shows 10096 and the grid keeps the bytes of the last read.
TEST_F(MemoryTest, AnAnswerThatCameTwiceIsNeitherShownNorTakenForTheNextRequest) {
  std::vector<uint8_t> first(0x10, 0x11), second(0x10, 0x22);
  sim.SetDataMemory(kData, first);
  sim.SetDataMemory(kData + 0x100, second);
  // The first read's answer twice, the copy after the next read's request.
  sim.SetCommandFault(CMD_READ_MEMORY, 1, SIM_FAULT_DUPLICATE_LATE);
  ASSERT_TRUE(Read("800000", "10"));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(memory.GridBytes(), first);
  ASSERT_TRUE(Read("800100", "10"));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10096>"});
  EXPECT_EQ(memory.GridBytes(), first) << "the copy is not the second read's bytes";
  EXPECT_TRUE(view.read && view.write && view.save && view.cancel);
  // A write acknowledged twice: no "done".
  ui.boxes.clear();
  sim.SetCommandFault(CMD_WRITE_MEMORY, 1, SIM_FAULT_DUPLICATE);
  ASSERT_TRUE(Write("800000", "10"));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10096>"});
  EXPECT_TRUE(view.read && view.write);
}

TEST_F(MemoryTest, AnAnswerThatNoRequestAwaitsIsIgnored) {
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_READ_MEMORY, 0, std::vector<uint8_t>(16, 7)));
  ASSERT_TRUE(RunUntil([&] { return ui.Count(CMD_DATA_ARRIVED) >= 1; }));
  PumpLinkNotices();
  EXPECT_EQ(view.builds, 1);
  EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
