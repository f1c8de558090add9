#pragma once
// The system data file (".DMA"): one complete system data image on the PC. Files written here
// carry format version "0200" and the current layout; files of version "0100" hold an older
// layout and are read through the older-layout images after the model's default data.
//
// File layout (all values little-endian): header 1 (128 bytes), header 2 (128 bytes), directory
// 1 (u16 capacity 256, u16 used entries, 256 entries of 16 bytes), directory 2 (u16 capacity
// 64, u16 used entries 0, 64 entries of 16 bytes), then the data area: each used entry's block,
// back to back. An entry: u16 item id, u16 element size, u16 element count, u32 offset of the
// block in the data area, six zero bytes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSysData;

// Header block 1 and its texts.
class CDataFileHeader {
public:
  // Texts of at most 8, 8 and 4 characters, space-padded.
  CDataFileHeader(const char* kind, const char* model, const char* version);
  virtual ~CDataFileHeader();

  // The current local time into the stamp at 0x14 of header 1.
  void SetTimeStamp();
  // The current local time as "%Y%m%d%H%M%S" into the 14 characters at field.
  static void WriteTimeStamp(uint8_t* field);
  static void FormatTimeStamp(uint8_t* field, const struct tm& when);

  std::array<uint8_t, 128> m_header{}; // header block 1
  char m_kind[8];                      // kind text, space-padded, no terminator
  char m_model[8];                     // model text, space-padded, no terminator
  char m_version[4];                   // format version text
};

// One directory entry in memory: the file's 16 bytes, then where the item lies in the image.
struct CSysDataBlock {
  uint16_t m_id = 0;
  uint16_t m_size = 0;  // element size in bytes
  uint16_t m_count = 0; // element count
  uint32_t m_offset = 0;
  const uint8_t* m_data = nullptr; // never written to the file
};

class CSysDataFile : public CDataFileHeader {
public:
  static constexpr size_t kHeaderBytes = 128;
  static constexpr size_t kBlocks = 256;
  static constexpr size_t kBlocks2 = 64;
  static constexpr size_t kDataOffset = 5384; // file offset of the data area
  static constexpr uint8_t kModelCode = 0x44;

  // Binds the file to image (not owned) for the exchange of model code modelCode (0x44).
  CSysDataFile(CSysData* image, uint8_t modelCode = kModelCode);
  ~CSysDataFile() override;

  // Reads the file at path into the image. 1 when it was loaded; 0 when it was not, and then
  // the image is untouched:
  //  - the file cannot be opened or read: no message; m_fileError holds the file-error cause
  //    (FileErrorCause 1 to 13) and m_errorPath the file it is about (the path, or the model's
  //    default.dma for a "0100" file), for the caller to report with messages 20402 to 20416;
  //  - its headers, directory or blocks are refused: message 30001 with the stop icon.
  // The whole file is checked before anything is taken from it; blocks are read at the offsets
  // of their directory entries; ids the layout does not know are passed over; a known id whose
  // element size or count differs from the item's is refused. A version "0100" file first takes
  // the model's default.dma, then its blocks through the older layout its data size names.
  // After a load header 1 carries the file's time stamps.
  virtual int Load(const std::string& path);
  // Writes the whole image as a version "0200" file. 1 when written; 0 when it could not be,
  // with no message and m_fileError set to the cause. The file is written beside the target and
  // then renamed over it, so a failure leaves an existing file as it was; a file without write
  // access is not replaced. A symbolic link stays and the file it names is replaced. A writable
  // file in a folder where no file can be made beside it is rewritten in place (and flushed).
  virtual int Save(const std::string& path);

  // Accepts header 1 and header 2 (128 bytes each): kind, version "0200" or "0100", header size
  // 128 and the model code; the model text is not compared.
  bool CheckHeader(const uint8_t* header1, const uint8_t* header2) const;
  // Adds a directory entry; false when the directory is full or an argument is zero.
  bool AddBlock(uint16_t id, uint16_t size, uint16_t count, const uint8_t* data);

  CSysData* m_pImage;                   // the image read into and written from; not owned
  std::vector<CSysDataBlock> m_blocks;  // directory 1
  std::vector<CSysDataBlock> m_blocks2; // directory 2 (always empty)
  std::array<uint8_t, 128> m_header2{}; // header block 2
  uint16_t m_nBlocks = 0;
  uint16_t m_nBlocks2 = 0;
  uint32_t m_dataBytes = 0;
  uint32_t m_dataBytes2 = 0;
  uint8_t m_modelCode;
  int m_fileError = 0; // file-error cause of the last Load or Save that failed on the file
  // The file m_fileError is about: the path given, or the model's default.dma when the default
  // data a "0100" file needs could not be read.
  std::string m_errorPath;

private:
  void BuildBlockMap();
  // The whole file as Save writes it.
  std::vector<uint8_t> Compose();
  // Checks the whole file and, when it is sound, reads it into the image. 1 loaded, 0 refused.
  int ReadBlocks(const std::vector<uint8_t>& file);

  bool m_takeOlder = true; // false while loading the default data of a "0100" file
};
