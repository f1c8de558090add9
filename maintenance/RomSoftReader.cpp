// messages: 10223 30201
#include "maintenance/RomSoftReader.h"

#include "maintenance/HexDigit.h"
#include "maintenance/RomImage.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

CRomSoftReader theRomSoftReader;

namespace {

// digits hex digits at text; false when one is not a hex digit.
bool ReadHex(const char* text, int digits, uint32_t& value) {
  // The first digit is the highest: "01F0" gives 0x01F0. After a false return, value holds only
  // the digits read so far.
  value = 0;
  for (int i = 0; i < digits; ++i) {
    int d = HexDigit(text[i]);
    if (d < 0)
      return false;
    value = value << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

void Show(int id, MsgIcon icon) {
  UiBridge().MessageBox(GetMessageText(id), icon, MB_OK_ONLY);
}

} // namespace

CRomSoftReader::~CRomSoftReader() {
  Close();
  std::free(m_line);
}

int CRomSoftReader::Open(CRomImage* image) {
  Close();
  m_file = m_fileName.empty() ? nullptr : std::fopen(m_fileName.c_str(), "rb");
  struct stat st {};
  // On some systems fopen succeeds on a directory, so the type is checked here as well; the size
  // for the progress comes from the same call.
  if (m_file && (::fstat(::fileno(m_file), &st) != 0 || S_ISDIR(st.st_mode))) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (!m_file) {
    m_fileName.clear();
    Show(10223, MsgIcon::Information);
    return 0;
  }
  m_image = image;
  m_dataRecords = 0;
  m_fileLength = static_cast<uint32_t>(st.st_size);
  return 1;
}

void CRomSoftReader::Close() {
  if (m_file) {
    std::fclose(m_file);
    m_file = nullptr;
  }
}

// Returns 0 so that ReadLines can end the reading with it. Finish is not run, so the image keeps
// no new sum or version.
int CRomSoftReader::BadFile() {
  Close();
  UiBridge().MessageBox(m_fileName + "\n" + GetMessageText(30201), MsgIcon::Exclamation,
                        MB_OK_ONLY);
  return 0;
}

void CRomSoftReader::MarkVersion() {
  // Replaces the last four of the 16 characters. Finish sets the version from the image, so this
  // must come after it.
  m_image->SetVersion(m_image->GetVersion().substr(0, 12) + "x.xx");
}

CRomSoftReader::LineResult CRomSoftReader::DataRecord(const char* line, size_t length) {
  // The count, the address and each data byte must be hex digits; the count must match the
  // number of data bytes that the line's length implies.
  long n = static_cast<long>(length / 2) - 6;
  // A line of 44 characters is 22 bytes; less type, count, three address bytes and checksum, that
  // leaves n = 16. The count field must then be 0x14 = 20, as it covers address, data and
  // checksum.
  uint32_t count, address;
  if (length < 10 || !ReadHex(line + 2, 2, count) || n != static_cast<long>(count) - 4 ||
      !ReadHex(line + 4, 6, address))
    return LINE_BAD;
  // Large enough: the two-digit count is at most 255, so n is at most 251.
  uint8_t data[256];
  for (long i = 0; i < n; ++i) {
    uint32_t b;
    if (!ReadHex(line + 10 + 2 * i, 2, b))
      return LINE_BAD;
    data[i] = static_cast<uint8_t>(b);
  }
  // A record outside this range is skipped, yet still counts as a data record. The test follows
  // the digit checks, so a malformed record rejects the file at any address.
  if (address < kRomSendStart || address >= kRomSize)
    return LINE_NEXT;
  if (n > 0 && !m_image->AddData(address, static_cast<uint32_t>(n), data))
    return LINE_BAD; // runs past the end of the image
  return LINE_NEXT;
}

int CRomSoftReader::ReadLines(int& progress) {
  if (!m_file || !m_image)
    return 0;
  for (int i = 0; i < kLinesPerCall; ++i) {
    errno = 0;
    // The call enlarges m_line as needed and reuses it for later lines; the destructor frees it.
    // It returns -1 both at the end of the file and on an error, hence the ferror test.
    ssize_t got = ::getline(&m_line, &m_lineCapacity, m_file);
    if (got < 0) {
      if (std::ferror(m_file)) {
        // A read error: the image stays unfinished.
        Close();
        UiBridge().MessageBox(FileErrorText(FILE_ERR_HARD_IO, m_fileName), MsgIcon::Exclamation,
                              MB_OK_ONLY);
        return 0;
      }
      if (m_dataRecords == 0)
        return BadFile(); // no S-record at all: not a software file
      Close();
      // The file ended without a CK line, so there is no sum to compare and the version is marked.
      m_image->Finish();
      MarkVersion();
      progress = 1000;
      return 0;
    }
    size_t length = static_cast<size_t>(got);
    while (length > 0 && (m_line[length - 1] == '\n' || m_line[length - 1] == '\r'))
      --length;
    const char* line = m_line;
    // Lines that start with neither S2 nor CK are passed over.
    if (length >= 2 && line[0] == 'S' && line[1] == '2') {
      if (DataRecord(line, length) == LINE_BAD)
        return BadFile();
      ++m_dataRecords;
    } else if (length >= 2 && line[0] == 'C' && line[1] == 'K') {
      if (m_dataRecords == 0)
        return BadFile();
      Close();
      uint32_t sum;
      bool readable = length >= 6 && ReadHex(line + 2, 4, sum);
      m_image->Finish();
      // sum is set only when readable is true, so the order of the two tests matters. A wrong sum
      // does not reject the file; it only marks the version.
      if (!readable || sum != m_image->GetImageSum())
        MarkVersion();
      progress = 1000;
      return 0;
    }
  }
  long pos = std::ftell(m_file);
  // At byte 250000 of 1000000 the progress is 250; an empty length gives 1000 instead of a
  // division by zero.
  progress =
      m_fileLength ? static_cast<int>(static_cast<double>(pos) * 1000.0 / m_fileLength) : 1000;
  return 1;
}
