// The simulated exchange's system data: the image it serves (the current layout, or an older
// one below 1.0), how tests seed and read it, and item read and write (commands 1 and 0).

#include "tools/zbsim/ZbSim.h"

#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"
#include "sysdata/SysDataOlder.h"

#include <cerrno>
#include <fstream>
#include <random>

namespace {

constexpr uint8_t kAnswerKind = 0x01;
constexpr uint8_t kStatusBadRequest = 2;

} // namespace

// Serves command 1 as a read and any other as a write, on the image passed in. The frame must have
// at least 5 bytes, or the unsigned subtraction for params wraps.
std::vector<uint8_t> CZbSim::AnswerItems(const std::vector<uint8_t>& frame, CSysDataImage& image) {
  auto error = [](uint8_t status) { return MakeFrame(0x80, 0, status, {}); };
  uint8_t command = frame[3];
  size_t params = frame.size() - 5;
  if (params < 8)
    return error(kStatusBadRequest);
  int id = zb::GetBe16(frame.data() + 4);
  int first = zb::GetBe16(frame.data() + 6);
  size_t words = zb::GetBe16(frame.data() + 8);
  CSysItemInfo* item = image.GetItem(id);
  if (!item)
    return error(kStatusBadRequest);
  size_t size = static_cast<size_t>(item->m_size);
  size_t bytes = words * 2;
  // The request counts 16-bit words, the item its own elements, and only whole elements pass. With
  // 4-byte elements, 4 words are 2 elements, while 3 words are refused.
  if (bytes == 0 || bytes % size != 0)
    return error(kStatusBadRequest);
  int elements = static_cast<int>(bytes / size);
  if (command == 1) {
    std::vector<uint8_t> data(bytes);
    if (!ElementsToWire(id, *item, first, elements, data.data()))
      return error(kStatusBadRequest);
    return MakeFrame(kAnswerKind, 1, 0, data);
  }
  // The length is tested first, so ElementsFromWire runs only when all its bytes are in the frame.
  // Writing 4 bytes takes a 17-byte frame: the data at 12 to 15, then the checksum.
  if (params != 8 + bytes || !ElementsFromWire(id, *item, first, elements, frame.data() + 12))
    return error(kStatusBadRequest);
  return MakeFrame(kAnswerKind, 0, 0, {});
}

// The older image, while there is one, stands in for m_data. ServedStorage makes the same choice
// and the two must agree, or raw and item access would reach different images.
CSysDataImage& CZbSim::Served() {
  return m_older ? static_cast<CSysDataImage&>(*m_older) : *m_data;
}

const CSysDataImage& CZbSim::Served() const {
  return m_older ? static_cast<const CSysDataImage&>(*m_older) : *m_data;
}

std::vector<uint8_t>& CZbSim::ServedStorage() {
  return m_older ? m_older->m_storage : m_data->m_dataArea;
}

// Copies one way, from m_data, and overwrites what the older image held in its items. Without an
// older image it does nothing.
void CZbSim::SeedOlder() {
  if (!m_older)
    return;
  for (int id : m_older->ItemIds())
    m_older->ConvertItemFrom(m_data.get(), id, m_older->GetItem(id));
}

void CZbSim::FillZero() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::fill(m_data->m_dataArea.begin(), m_data->m_dataArea.end(), 0);
  if (m_older)
    std::fill(m_older->m_storage.begin(), m_older->m_storage.end(), 0);
  m_seed = m_data->m_dataArea;
}

// The same seed over the same items gives the same bytes, so a test can repeat its data.
void CZbSim::FillItemsRandom(CSysDataImage& image, uint32_t seed) {
  // The items' bytes only: the pad bytes before 32-bit items stay zero, as in any image.
  std::mt19937 gen(seed);
  for (int id : image.ItemIds()) {
    CSysItemInfo* item = image.GetItem(id);
    for (size_t i = 0; i < item->Bytes(); ++i)
      item->m_data[i] = static_cast<uint8_t>(gen());
  }
}

// Fills only the image being served; with an older layout in use, m_data keeps its contents.
void CZbSim::FillRandom(uint32_t seed) {
  std::lock_guard<std::mutex> lock(m_mutex);
  FillItemsRandom(Served(), seed);
  m_seed = m_data->m_dataArea;
}

int CZbSim::LoadRawDump(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return errno ? errno : ENOENT;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<uint8_t>& storage = ServedStorage();
  // A dump carries no layout of its own, so its size must match the served storage exactly. On a
  // mismatch the image is left untouched.
  if (bytes.size() != storage.size())
    return EINVAL;
  std::copy(bytes.begin(), bytes.end(), storage.begin());
  return 0;
}

int CZbSim::LoadDma(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The file is loaded into m_data whatever layout is served, so an older image has to be
  // converted again afterwards. The result is 0, the file's error code, or -1 when it gives none.
  CSysDataFile file(m_data.get());
  if (file.Load(path) != 1)
    return file.m_fileError != 0 ? file.m_fileError : -1;
  SeedOlder();
  m_seed = m_data->m_dataArea;
  return 0;
}

std::vector<uint8_t> CZbSim::Image() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_older ? m_older->m_storage : m_data->m_dataArea;
}

// An image of another size is ignored without a word to the caller; Image() shows whether it was
// taken.
void CZbSim::SetImage(const std::vector<uint8_t>& image) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<uint8_t>& storage = ServedStorage();
  if (image.size() == storage.size())
    std::copy(image.begin(), image.end(), storage.begin());
}

// Gives the bytes as the image stores them, without the conversion used for the line. An unknown
// id gives an empty vector.
std::vector<uint8_t> CZbSim::ItemBytes(int id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CSysItemInfo* item = Served().GetItem(id);
  if (!item)
    return {};
  return std::vector<uint8_t>(item->m_data, item->m_data + item->Bytes());
}

void CZbSim::SetItemBytes(int id, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  CSysItemInfo* item = Served().GetItem(id);
  if (!item)
    return;
  // Fewer bytes than the item holds leave its tail as it was; extra ones are cut off, so the next
  // item is not touched.
  std::copy(bytes.begin(), bytes.begin() + static_cast<long>(std::min(bytes.size(), item->Bytes())),
            item->m_data);
}

void CZbSim::SetVersion(const std::string& version) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SetVersionLocked(version);
}

void CZbSim::SetVersionLocked(const std::string& version) {
  m_version = version;
  m_flash.SetVersionOf(m_flash.Active(), version);
  // Software below 1.0 keeps its data in an older layout: the image in the new layout is
  // converted into it, and from then on the simulator serves that.
  OlderLayout layout{};
  if (OlderLayoutOfVersion(version, &layout)) {
    // Moving between versions that share a layout keeps the older image and any changes made to
    // it. Only a new layout builds and seeds a fresh one.
    if (!m_older || m_older->Layout() != layout) {
      m_older = MakeOlderImage(layout);
      SeedOlder();
    }
    m_older->m_strVersion = version;
  } else {
    // Changes made in the older image are lost here, as nothing converts them back: m_data is
    // served again as it stood.
    m_older.reset();
  }
}
