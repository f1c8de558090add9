// Writes the seed corpus of every fuzz target into <folder>/<target>/: the shipped model/language
// folder's files, "0100" files of the three older layouts made as the older-file tests make
// them, and fixed pseudo-random inputs for the targets whose inputs are steering bytes.
//   fuzz_seeds <folder>

#include "link/CapiMessage.h"
#include "maintenance/messages/LcdSmdrImage.h"
#include "sysdata/SysDataOlder.h"
#include "tests/maintenance/RomFileBuilder.h"
#include "tests/maintenance/diagnostics/AlarmLogFixture.h"
#include "tests/sysdata/DmaTestUtil.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string g_root;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Shipped(const std::string& name) {
  return Read(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/" + name);
}

void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path dir = fs::path(g_root) / target;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

std::string Random(unsigned seed, size_t size) {
  std::mt19937 rng(seed);
  std::string out(size, '\0');
  for (char& c : out)
    c = static_cast<char>(rng());
  return out;
}

// A "0100" file holding the older image's items in ascending id.
std::string OlderFile(OlderLayout layout, unsigned seed) {
  auto old = MakeOlderImage(layout);
  FillRandom(old->m_storage, seed);
  std::vector<DmaEntry> entries;
  std::vector<uint8_t> data;
  for (int id : old->ItemIds()) {
    const CSysItemInfo* it = old->GetItem(id);
    entries.push_back({static_cast<uint16_t>(id), static_cast<uint16_t>(it->m_size),
                       static_cast<uint16_t>(it->m_count), static_cast<uint32_t>(data.size())});
    data.insert(data.end(), it->m_data, it->m_data + it->Bytes());
  }
  return MakeDma("0100", entries, data, static_cast<uint32_t>(OlderDataBytes(layout)));
}

// Two texts as the language-files target splits its input: the first with its backslashes
// doubled and ended by a backslash and another character, then the second as it is.
std::string Pair(const std::string& first, const std::string& second) {
  std::string out;
  for (char c : first) {
    out += c;
    if (c == '\\')
      out += '\\';
  }
  return out + "\\n" + second;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
    return 2;
  }
  g_root = argv[1];

  Seed("fuzz_dma_file", "default.dma", Shipped("default.dma"));
  Seed("fuzz_dma_file", "q101.dma", OlderFile(OlderLayout::Q101, 1));
  Seed("fuzz_dma_file", "q091.dma", OlderFile(OlderLayout::Q091, 2));
  Seed("fuzz_dma_file", "q071.dma", OlderFile(OlderLayout::Q071, 3));
  Seed("fuzz_dma_file", "empty.dma", MakeDma("0200", {}, {}, 0));

  Seed("fuzz_screen_defs", "test.dat", Shipped("test.dat"));
  Seed("fuzz_message_text", "Message.txt", Shipped("Message.txt"));
  Seed("fuzz_help_texts", "easyhelp.txt", Shipped("easyhelp.txt"));
  Seed("fuzz_text_edit_files", "Message.txt", Shipped("Message.txt"));
  Seed("fuzz_text_edit_files", "systemdata.txt", Shipped("systemdata.txt"));
  Seed("fuzz_text_edit_files", "small",
       "//Comment\r\n\r\n10019\tText one\r\n10020  Text two \r\n@T\r\n[A]\r\n  [B]\r\n(A)\n[A]");
  Seed("fuzz_help_texts", "small", "lead\r\n@A \r\n[H]\r\nx\r\n@a\r\n\r\n(N)\r\n@\r\nlast");
  Seed("fuzz_program_list", "systemdata.txt", Shipped("systemdata.txt"));
  Seed("fuzz_program_list", "small",
       "@LIMT System\r\n[1] a && b\r\n@System Timers\r\n[3] Ring\r\n(2) x\r\n[1]-[8] r\r\n"
       "@Floating\r\n[3] Ring\r\n[-5]-[ +2147483647] big\r\n");
  Seed("fuzz_language_files", "shipped", Pair(Shipped("English.LNG"), Shipped("convert.txt")));
  Seed("fuzz_language_files", "small",
       Pair("# c\nBEGIN A \"Title\"\nk1 \"v 1\"\nk2 \"\"\nEND\nbegin B\nx y\nend\n",
            "// c\n@C\nkey=value\n@D\n"));
  Seed("fuzz_profile", "install.ini", Read(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini"));
  Seed(
      "fuzz_profile", "escapes.ini",
      "; comment\n[Systemdata\\System Day/Night]\n&1 =a%3Db\r\nkey%3D=v%0A\n[CommParam]\nport=0\n");
  {
    // Messages as the library hands them over: a data indication of the full length and a
    // confirmation.
    auto text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
    Seed("fuzz_capi_message", "data_b3_ind",
         text(CapiWriter(1, CAPI_DATA_B3_IND, 7)
                  .Dword(0x10101)
                  .Dword(0)
                  .Word(16)
                  .Word(3)
                  .Word(0)
                  .Qword(0x7F0000001000ull)
                  .Finish()));
    Seed("fuzz_capi_message", "data_b3_conf",
         text(CapiWriter(1, CAPI_DATA_B3_CONF, 8).Dword(0x10101).Word(3).Word(0).Finish()));
  }
  // Modem answers: partial bits, then the answers to each dial command split at 0xFF.
  Seed("fuzz_modem_answers", "answers",
       std::string(1, '\x02') + "\r\nRINGING\r\nCONNECT 57600\r\n\xff\r\nOK\r\n\xff" +
           "ATDT123\r\nBUSY\r\n\xff"
           "NO DIAL TONE\r\nNO CARRIER\r\n\xff"
           "CARRIER 2400\r\nERROR\r\n");
  // Modem settings: 0 and an init string, 1 and a lock file's text.
  Seed("fuzz_modem_settings", "init", std::string(1, '\0') + "AT&F E0 S12=50 +MS=V34;X4&D2");
  Seed("fuzz_modem_settings", "lock", std::string(1, '\1') + "      4711\n");
  // Books: the separator's byte (0 a comma, 1 a semicolon), then the file.
  Seed("fuzz_tel_book", "comma",
       std::string(1, '\0') + "Alpha,123\r\n\"Smith, John\",0123\r\n\"Say \"\"Hi\"\"\",55\r\n"
                              "Ab\"c,12\r\n,\r\n\r\n  Blank  ,  7  \r\n,0123\r\n");
  Seed("fuzz_tel_book", "semicolon",
       std::string(1, '\1') + "Smith, John;0123\r\n\"a;b\";7;x\r\nName;" + std::string(33, '1') +
           "\r\n" + std::string(300, 'n') + ";12\r\n;\r\n");
  // The input's integers are taken from its end, its data bytes from its front: bytes of 1 make
  // shaped answers of the standby's first blocks; the next seed gives the active system, two
  // versions and the setting byte as the system change reads them.
  Seed("fuzz_software_systems", "upload", std::string(2048, '\1'));
  Seed("fuzz_software_systems", "versions",
       std::string(1, '\1') + "Q301ZB470  /1.00" + "Q301ZB470  /0.25" + "\x5A" +
           std::string(8, '\2'));
  // The PBX to PBX copy (the last three bytes even): two valid standby versions, then the copy
  // from the local active system (0, 0) and from the remote standby one (1, 1), each answered
  // 'r', 0 and 0.
  for (const char* origin : {"\0\0", "\1\1"})
    Seed("fuzz_software_systems", origin[0] ? "pbx2pbx-remote" : "pbx2pbx-local",
         std::string("Q301ZB470  /1.10") + "Q301ZB470R /1.05" + "\1\1\x72\x09" +
             std::string(origin, 2) + std::string("\1\1\0\0\0", 5));
  // The emergency download (the last byte even, the one before odd): shaped answers.
  Seed("fuzz_software_systems", "emergency", std::string(256, '\1') + "\x40\1\2");
  // Program files: a few runs, one with the version text, a record below the image, a gap of
  // one byte, then the "CK" line (of the window sum, one off, or none).
  {
    zbtest::RomFileBuilder file;
    file.Run(0x010000, zbtest::Bytes(40, 1))
        .Record(0x000100, zbtest::Bytes(8, 9))
        .Run(0x010029, zbtest::Bytes(20, 0x80, 3))
        .Run(kRomVersionAddress, zbtest::TextBytes("Q301ZB470  /1.00"))
        .Run(kRomSize - 16, zbtest::Bytes(16, 0xF0));
    Seed("fuzz_srecords", "program.mot", file.Text());
    Seed("fuzz_srecords", "wrong-sum.mot", file.Text(true, 1));
    Seed("fuzz_srecords", "no-check.mot", file.Text(false));
  }
  {
    // A saved message area (the packed slots as the editor fills them) and the packed range
    // alone.
    std::vector<uint8_t> area(kLcdSmdrImageSize);
    for (size_t i = 0; i < area.size(); ++i)
      area[i] = static_cast<uint8_t>(0x20 + i % 0x5E);
    LcdSmdrDefaultFill(area.data());
    LcdSmdrStorePacked(area.data(), 1, 7, {"AB  C", "", std::string(24, 'X')});
    const std::string file(area.begin(), area.end());
    Seed("fuzz_lcd_smdr_file", "saved.LLN", "\x01" + file);
    Seed("fuzz_lcd_smdr_file", "packed", "\x00" + file.substr(kLcdSmdrSlotsStart, 12610));
  }
  Seed("fuzz_grid_definition", "Diagnostic.lst", Shipped("Diagnostic.lst"));
  Seed("fuzz_grid_definition", "types.lst",
       "# every type\n3, 120, \"A\", 40, \"B\", 90, \"C\"\n2, 7, -1\n"
       "101, \"One\", 4\n  0, 0, \"text\"\n  1, 10, \"entry\", 8\n  2, 11, 5, 0, 9\n"
       "  3, 12, 1F, 0, FF\n102, \"Two\", 3\n  4, 20, 1, 2\n    0, \"off\"\n    1, \"on\"\n"
       "  5, 30, 1\n  6, 99, \"go\", 3\n");
  // Text files: the separator's byte (0 a comma, 1 a semicolon), then (CLIP/COLP) the table's
  // byte (0 the jacks, 1 the ISDN ports), then the file.
  Seed("fuzz_speed_dial_text", "comma",
       std::string(1, '\0') + "0,\"Smith, J\",0123,5,\r\n0,,,,\r\n1,\"say \"\"hi\"\"\",*#9,,60\r\n"
                              "6,,12,1,2\r\nx,bad\r\n\r\n   \r\n");
  Seed("fuzz_speed_dial_text", "semicolon",
       std::string(1, '\1') + "0;Smith, J;0123;5;\r\n2;\"a;b\";7;;\r\n");
  // The limited level's cases: pages 2 and 4 only, a page digit alone, first fields beyond page 4,
  // letters and blanks in a number, handling numbers out of range.
  Seed("fuzz_speed_dial_text", "limited",
       std::string(1, '\0') + "2,A,1,,\r\n2,B,2,,\r\n4\r\n5,A,1,,\r\n05,B,2,,\r\n,C,3,,\r\n"
                              "0,N,1 2X3f,,\r\n0,A,1,0,\r\n0,B,2,61,\r\n0,C,3,x,5\r\n");
  Seed("fuzz_clip_colp_text", "jacks",
       std::string("\0\0", 2) + "1-1,0,111,222,333,444\r\n1-2,6,,12,,\r\n8-1,3,\"5\",,,9\r\n"
                                "9-1,0,1,2,3,4\r\n1-1, 1,1,2,3,4\r\n");
  Seed("fuzz_clip_colp_text", "isdn",
       std::string("\1\1", 2) + "2;0;111;222;333;444\r\n3;6;;;;\r\n4;0;1;2;3;4\r\n");
  {
    // The setting dialogs' answers: the picking byte (command and shape), for the country a row
    // of the PC types (8: "QM-ZB470NE(G)"), then the frame, or its data when shaped.
    auto frame = [](uint8_t command, const std::string& data) {
      std::string f;
      const size_t length = data.size() + 4;
      f += static_cast<char>(length >> 8);
      f += static_cast<char>(length);
      f += '\x01';
      f += static_cast<char>(command);
      f += '\0';
      f += data;
      unsigned sum = 0;
      for (size_t i = 2; i < f.size(); ++i)
        sum += static_cast<uint8_t>(f[i]);
      return f + static_cast<char>(sum);
    };
    const std::string clock("\x05\x03\x07\x02\x01\x05\x09\x01", 8);
    const std::string country("\x0F\x0F", 2);
    const std::string records("\x00\x00\x01\x01\x00\x01\x00\x01\x01\x00\x00\x00\x00\x02", 14);
    Seed("fuzz_settings_answers", "clock", std::string(1, '\0') + frame(3, clock));
    Seed("fuzz_settings_answers", "clock_shaped", std::string(1, '\3') + clock);
    Seed("fuzz_settings_answers", "country", std::string("\1\x08", 2) + frame(32, country));
    Seed("fuzz_settings_answers", "country_shaped", std::string("\4\x08", 2) + country);
    Seed("fuzz_settings_answers", "isdn", std::string(1, '\2') + frame(23, records));
    Seed("fuzz_settings_answers", "isdn_shaped", std::string(1, '\5') + records);
    // The alarm logs of the tests' fixtures and a trace block: the picking byte (0 and 1 the
    // major halves, 2 the minor log, 3 a trace block, 4 the logs' words), then the frame.
    using namespace zbtest;
    const auto major = MajorLogBytes(
        6, 0x0102, {NumberedEntry(0), NumberedEntry(1), NumberedEntry(2), NumberedEntry(3)});
    const std::string majorText(major.begin(), major.end());
    const auto minor = MinorLogBytes(40, {{0, 0x0101}, {7, 0x2707}, {31, 0xA5F5}});
    const std::string minorText(minor.begin(), minor.end());
    std::string block(512, '\0');
    for (size_t i = 0; i < block.size(); ++i)
      block[i] = static_cast<char>(i * 7 + 3);
    Seed("fuzz_alarm_trace", "major_first",
         std::string(1, '\0') + frame(27, majorText.substr(0, 736)));
    Seed("fuzz_alarm_trace", "major_second",
         std::string(1, '\1') + frame(27, majorText.substr(736)));
    Seed("fuzz_alarm_trace", "minor", std::string(1, '\2') + frame(28, minorText));
    Seed("fuzz_alarm_trace", "trace_block", std::string(1, '\3') + frame(29, block));
    Seed("fuzz_alarm_trace", "major_words", std::string(1, '\4') + majorText);
  }
  {
    // The block rule's exchange, steered byte by byte: the blocks less one, the time-out in
    // seconds less one, then for every request its fate (0 once, 1 late, 2 twice, 3 refused,
    // 4 never) and how long its answer takes (of 255 parts of the time-out).
    const auto steer = [](std::initializer_list<int> bytes) {
      std::string out;
      for (int b : bytes)
        out.push_back(static_cast<char>(b));
      return out;
    };
    Seed("fuzz_block_run", "in_step", steer({4, 9, 0, 10, 0, 10, 0, 10, 0, 10, 0, 10}));
    Seed("fuzz_block_run", "late_after_asked_again", steer({1, 9, 1, 20, 0, 10, 0, 10}));
    Seed("fuzz_block_run", "twice", steer({2, 9, 0, 10, 2, 10, 0, 10}));
    Seed("fuzz_block_run", "never_then_once", steer({1, 9, 4, 0, 0, 30, 0, 10}));
    Seed("fuzz_block_run", "refused_then_late", steer({1, 0, 3, 5, 1, 200, 0, 5, 0, 5}));
    Seed("fuzz_block_run", "late_twice_never", steer({2, 9, 1, 10, 1, 250, 4, 0, 0, 5, 0, 5}));
  }
  for (unsigned i = 0; i < 8; ++i) {
    Seed("fuzz_block_run", "random" + std::to_string(i), Random(400 + i, 16u << (i % 4)));
    Seed("fuzz_software_systems", "random" + std::to_string(i), Random(300 + i, 64u << (i % 4)));
    Seed("fuzz_link_exchange", "random" + std::to_string(i), Random(100 + i, 64u << (i % 4)));
    Seed("fuzz_field_mapper", "random" + std::to_string(i), Random(200 + i, 64u << (i % 4)));
  }
  return 0;
}
