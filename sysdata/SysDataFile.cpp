#include "sysdata/SysDataFile.h"

#include "shell/AppPaths.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"
#include "platform/core/Trace.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataOlder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kStampAt = 0x14;
constexpr size_t kStamp2At = 0x22;
constexpr size_t kStampBytes = 14;
constexpr size_t kEntryBytes = 16;
constexpr size_t kDirectoryAt = 256; // directory 1, just behind header 2
constexpr uint32_t kHeader2AndDirectories = 5256;
constexpr uint32_t kDirectory2Distance = 4228; // from header 2 to directory 2
// No sound system data file comes near this; a bigger one is refused before it is read.
constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;

void CopyText(char* dst, size_t n, const char* text) {
  std::memset(dst, ' ', n);
  if (text != nullptr) {
    std::memcpy(dst, text, std::min(n, std::strlen(text)));
  }
}

void ShowRefused() {
  UiBridge().MessageBox(GetMessageText(30001), MsgIcon::Stop, MB_OK_ONLY);
}

// The file-error cause of errno; a failure whose errno names no cause is still a failure.
int CauseOf(int err) {
  return err == 0 ? FILE_ERR_GENERIC : FileErrorCauseFromErrno(err);
}

// Reads the whole file; 0 or the file-error cause.
int ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, bool* tooBig) {
  *tooBig = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return FileErrorCauseFromErrno(errno);
  }
  struct stat st {};
  int cause = 0;
  if (::fstat(fd, &st) != 0) {
    cause = FileErrorCauseFromErrno(errno);
  } else if (S_ISDIR(st.st_mode)) {
    cause = FILE_ERR_ACCESS_DENIED;
  } else if (st.st_size > kMaxFileBytes) {
    *tooBig = true;
  } else {
    // One byte more than the size told, so that a file that grew is noticed.
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n < 0) {
        cause = CauseOf(errno);
        break;
      }
      if (n == 0) {
        break;
      }
      done += static_cast<size_t>(n);
    }
    *tooBig = done > static_cast<size_t>(st.st_size);
    bytes.resize(done);
  }
  ::close(fd);
  return cause;
}

// Writes all of bytes to fd; 0 or the file-error cause.
int WriteBytes(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return n < 0 ? CauseOf(errno) : FILE_ERR_GENERIC;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

// A temporary file beside target, created anew; -1 with errno on failure.
int CreateBeside(const std::string& target, std::string& tempPath) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

// The file path names after following symbolic links (a link that names nothing yet gives the
// path it names, so that saving creates it); path itself when it is no link or the links loop.
std::string FollowLinks(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      return at;
    }
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(at.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<size_t>(n) >= buf.size()) {
      return path;
    }
    const std::string to(buf.data(), static_cast<size_t>(n));
    const size_t slash = at.rfind('/');
    at = (to[0] == '/' || slash == std::string::npos) ? to : at.substr(0, slash + 1) + to;
  }
  return path;
}

// Rewrites an existing file in place (no file can be made beside it): the new bytes over the
// old from the start, the rest cut off, flushed; 0 or the file-error cause.
int RewriteInPlace(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    return CauseOf(errno);
  }
  int cause = WriteBytes(fd, bytes);
  if (cause == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    cause = CauseOf(errno);
  }
  if (cause == 0 && ::fsync(fd) != 0 && errno != EINVAL) {
    cause = CauseOf(errno);
  }
  if (::close(fd) != 0 && cause == 0) {
    cause = CauseOf(errno);
  }
  return cause;
}

} // namespace

CDataFileHeader::CDataFileHeader(const char* kind, const char* model, const char* version) {
  CopyText(m_kind, sizeof m_kind, kind);
  CopyText(m_model, sizeof m_model, model);
  CopyText(m_version, sizeof m_version, version);
}

CDataFileHeader::~CDataFileHeader() = default;

void CDataFileHeader::SetTimeStamp() {
  WriteTimeStamp(m_header.data() + kStampAt);
}

void CDataFileHeader::WriteTimeStamp(uint8_t* field) {
  const std::time_t now = std::time(nullptr);
  struct tm local {};
  ::localtime_r(&now, &local);
  FormatTimeStamp(field, local);
}

void CDataFileHeader::FormatTimeStamp(uint8_t* field, const struct tm& when) {
  char text[64] = {};
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &when);
  std::memcpy(field, text, kStampBytes);
}

CSysDataFile::CSysDataFile(CSysData* image, uint8_t modelCode)
    : CDataFileHeader("SYSDAT  ", "ZB470   ", "0200"), m_pImage(image), m_blocks(kBlocks),
      m_blocks2(kBlocks2), m_modelCode(modelCode) {
  zb::SetLe32(m_header2.data() + 0x00, kHeaderBytes);
  zb::SetLe32(m_header2.data() + 0x04, 0);
  m_header2[0x40] = modelCode;
  BuildBlockMap();
  zb::SetLe32(m_header2.data() + 0x0C, m_dataBytes);
  zb::SetLe32(m_header2.data() + 0x08, kDirectory2Distance);
}

CSysDataFile::~CSysDataFile() = default;

void CSysDataFile::BuildBlockMap() {
  if (m_pImage == nullptr) {
    return;
  }
  for (int id : m_pImage->ItemIds()) {
    const CSysItemInfo* item = m_pImage->GetItem(id);
    AddBlock(static_cast<uint16_t>(id), static_cast<uint16_t>(item->m_size),
             static_cast<uint16_t>(item->m_count), item->m_data);
  }
}

bool CSysDataFile::AddBlock(uint16_t id, uint16_t size, uint16_t count, const uint8_t* data) {
  if (m_nBlocks >= kBlocks || id == 0 || size == 0 || count == 0 || data == nullptr) {
    return false;
  }
  m_blocks[m_nBlocks] = CSysDataBlock{id, size, count, m_dataBytes, data};
  ++m_nBlocks;
  m_dataBytes += static_cast<uint32_t>(size) * count;
  return true;
}

bool CSysDataFile::CheckHeader(const uint8_t* header1, const uint8_t* header2) const {
  if (std::memcmp(header1, m_kind, sizeof m_kind) != 0) {
    return false;
  }
  const uint8_t* version = header1 + 0x10;
  if (std::memcmp(version, m_version, sizeof m_version) != 0 &&
      std::memcmp(version, "0100", 4) != 0) {
    return false;
  }
  return zb::GetLe32(header1 + 0x30) == kHeaderBytes && header2[0x40] == m_modelCode;
}

std::vector<uint8_t> CSysDataFile::Compose() {
  std::memcpy(m_header.data() + 0x00, m_kind, sizeof m_kind);
  std::memcpy(m_header.data() + 0x08, m_model, sizeof m_model);
  std::memcpy(m_header.data() + 0x10, m_version, sizeof m_version);
  SetTimeStamp();
  zb::SetLe32(m_header.data() + 0x30, kHeaderBytes);
  zb::SetLe32(m_header.data() + 0x34, kDataOffset);
  zb::SetLe32(m_header.data() + 0x38, kHeader2AndDirectories);
  std::memcpy(m_header.data() + kStamp2At, m_header.data() + kStampAt, kStampBytes);
  zb::SetLe32(m_header.data() + 0x3C, m_dataBytes + m_dataBytes2);

  std::vector<uint8_t> file(kDataOffset + m_dataBytes + m_dataBytes2, 0);
  std::copy(m_header.begin(), m_header.end(), file.begin());
  std::copy(m_header2.begin(), m_header2.end(), file.begin() + kHeaderBytes);
  size_t at = kDirectoryAt;
  auto putDirectory = [&](const std::vector<CSysDataBlock>& blocks, uint16_t used) {
    zb::SetLe16(file.data() + at, static_cast<uint16_t>(blocks.size()));
    zb::SetLe16(file.data() + at + 2, used);
    at += 4;
    for (uint16_t n = 0; n < used; ++n) {
      const CSysDataBlock& b = blocks[n];
      zb::SetLe16(file.data() + at + 16 * n, b.m_id);
      zb::SetLe16(file.data() + at + 16 * n + 2, b.m_size);
      zb::SetLe16(file.data() + at + 16 * n + 4, b.m_count);
      zb::SetLe32(file.data() + at + 16 * n + 6, b.m_offset);
    }
    at += blocks.size() * kEntryBytes;
  };
  putDirectory(m_blocks, m_nBlocks);
  putDirectory(m_blocks2, m_nBlocks2);
  for (const auto* blocks : {&m_blocks, &m_blocks2}) {
    const uint16_t used = blocks == &m_blocks ? m_nBlocks : m_nBlocks2;
    for (uint16_t n = 0; n < used; ++n) {
      const CSysDataBlock& b = (*blocks)[n];
      const size_t bytes = static_cast<size_t>(b.m_size) * b.m_count;
      std::memcpy(file.data() + at, b.m_data, bytes);
      at += bytes;
    }
  }
  return file;
}

int CSysDataFile::Save(const std::string& givenPath) {
  m_fileError = 0;
  m_errorPath = givenPath;
  const std::vector<uint8_t> file = Compose(); // the header keeps its new stamp in any case
  // A symbolic link stays: the file it names is the one replaced.
  const std::string path = FollowLinks(givenPath);
  struct stat targetStat {};
  const bool exists = ::stat(path.c_str(), &targetStat) == 0;
  if (exists && ::access(path.c_str(), W_OK) != 0) {
    m_fileError = CauseOf(errno);
    return 0;
  }
  std::string tempPath;
  const int fd = CreateBeside(path, tempPath);
  if (fd < 0) {
    m_fileError = CauseOf(errno);
    ZB_TRACE("cannot create a file beside %s (cause %d)", path.c_str(), m_fileError);
    if (!exists) {
      return 0;
    }
    // A writable file in a folder that takes no new file: written over where it lies.
    ZB_TRACE("rewriting %s in place instead", path.c_str());
    m_fileError = RewriteInPlace(path, file);
    if (m_fileError != 0) {
      ZB_TRACE("cannot rewrite %s (cause %d)", path.c_str(), m_fileError);
      return 0;
    }
    return 1;
  }
  if (exists) {
    (void)::fchmod(fd, targetStat.st_mode & 07777);
  }
  int cause = WriteBytes(fd, file);
  if (cause == 0 && ::fsync(fd) != 0 && errno != EINVAL) {
    cause = CauseOf(errno);
  }
  if (::close(fd) != 0 && cause == 0) {
    cause = CauseOf(errno);
  }
  if (cause == 0 && ::rename(tempPath.c_str(), path.c_str()) != 0) {
    cause = CauseOf(errno);
  }
  if (cause != 0) {
    ::unlink(tempPath.c_str());
    m_fileError = cause;
    ZB_TRACE("cannot write %s (cause %d)", path.c_str(), m_fileError);
    return 0;
  }
  return 1;
}

int CSysDataFile::Load(const std::string& path) {
  m_fileError = 0;
  m_errorPath = path;
  std::vector<uint8_t> file;
  bool tooBig = false;
  const int cause = ReadWholeFile(path, file, &tooBig);
  if (cause != 0) {
    m_fileError = cause;
    return 0;
  }
  if (tooBig || m_pImage == nullptr) {
    ShowRefused();
    return 0;
  }
  return ReadBlocks(file);
}

int CSysDataFile::ReadBlocks(const std::vector<uint8_t>& file) {
  const uint8_t* h1 = file.data();
  const uint8_t* h2 = file.data() + kHeaderBytes;
  // Headers.
  if (file.size() < 2 * kHeaderBytes || !CheckHeader(h1, h2)) {
    ShowRefused();
    return 0;
  }
  const bool older = std::memcmp(h1 + 0x10, "0100", 4) == 0;
  if (older && !m_takeOlder) {
    ShowRefused(); // default data in an older layout would call for itself
    return 0;
  }
  // Directory 1.
  uint16_t capacity = 0, count = 0;
  if (!zb::GetLe16(file, kDirectoryAt, &capacity) || !zb::GetLe16(file, kDirectoryAt + 2, &count) ||
      count > capacity || !zb::Fits(file.size(), kDirectoryAt + 4, kEntryBytes * count)) {
    ShowRefused();
    return 0;
  }
  if (count > 0) {
    // The layout of the blocks: the image's own, or the older layout of a "0100" file.
    CSysDataImage* source = m_pImage;
    std::unique_ptr<CSysDataOlder> olderImage;
    if (older) {
      OlderLayout layout{};
      if (!OlderLayoutOfDataBytes(zb::GetLe32(h1 + 0x3C), &layout)) {
        ShowRefused();
        return 0;
      }
      olderImage = MakeOlderImage(layout);
      source = olderImage.get();
    }
    // Every block: a known id must have the item's size and lie wholly in the file.
    struct Found {
      CSysItemInfo* item;
      int id;
      size_t at;
    };
    std::vector<Found> found;
    const size_t dataAt = zb::GetLe32(h1 + 0x34);
    for (uint16_t n = 0; n < count; ++n) {
      const uint8_t* e = file.data() + kDirectoryAt + 4 + kEntryBytes * n;
      const int id = zb::GetLe16(e);
      CSysItemInfo* item = source->GetItem(id);
      if (item == nullptr) {
        continue; // an id this layout does not know
      }
      const size_t at = dataAt + zb::GetLe32(e + 6);
      if (zb::GetLe16(e + 2) != item->m_size || zb::GetLe16(e + 4) != item->m_count ||
          dataAt > file.size() || !zb::Fits(file.size(), at, item->Bytes())) {
        ZB_TRACE("refused block of item %d", id);
        ShowRefused();
        return 0;
      }
      found.push_back({item, id, at});
    }
    // An older file keeps only what its layout holds; the rest of the new data set is the
    // model's default data. Without it the previous data would show through, so the file is
    // refused (with the default file's own error) and the image left as it was.
    std::unique_ptr<CSysData> scratch;
    if (older) {
      scratch = std::make_unique<CSysData>();
      CSysDataFile defaults(scratch.get(), m_modelCode);
      defaults.m_takeOlder = false;
      if (defaults.Load(AppPaths().FolderFile("default.dma")) != 1) {
        m_fileError = defaults.m_fileError;
        m_errorPath = defaults.m_errorPath;
        ZB_TRACE("older file refused: no default data %s (cause %d)", m_errorPath.c_str(),
                 m_fileError);
        return 0;
      }
    }
    // The whole file is sound and in memory: from here on nothing can fail.
    if (!older) {
      for (const Found& f : found) {
        std::memcpy(f.item->m_data, file.data() + f.at, f.item->Bytes());
      }
    } else {
      // The converted blocks over the default data, which then replace the image's data.
      for (const Found& f : found) {
        std::memcpy(f.item->m_data, file.data() + f.at, f.item->Bytes());
        olderImage->ConvertItemTo(scratch.get(), f.id, f.item);
      }
      std::copy(scratch->m_dataArea.begin(), scratch->m_dataArea.end(),
                m_pImage->m_dataArea.begin());
    }
  }
  std::memcpy(m_header.data() + kStampAt, h1 + kStampAt, 2 * kStampBytes);
  return 1;
}
