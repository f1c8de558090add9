#pragma once
// The program-wide reader that fills a software image from an S-record file a hundred lines per
// call, so that a dialog can read a program file of some 160,000 lines while its progress bar
// moves. Order of use: SetFileName, Open with the image, CRomImage::Clear, then ReadLines until
// it returns 0.
//
// Records: "S2" data lines are stored when they start at 0x010000 to 0x27FFFF (others are
// dropped); a record whose count does not match its length, that holds a character that is not
// a hex digit in its count, address or data, or that starts inside the image but runs past its
// end stops reading with message 30201 and leaves the image unfinished (no version, nothing can
// be sent); so does a file in which no data record comes before its end or its "CK" line (a file
// that is no software file). The message names the file. A "CK" line ends reading and must match the image sum, else the version is marked
// "x.xx"; so is it when the file ends without one. Record checksums are not checked.

#include <cstdint>
#include <cstdio>
#include <string>

class CRomImage;

class CRomSoftReader {
public:
  CRomSoftReader() = default;
  ~CRomSoftReader();
  CRomSoftReader(const CRomSoftReader&) = delete;
  CRomSoftReader& operator=(const CRomSoftReader&) = delete;

  void SetFileName(const std::string& path) { m_fileName = path; }
  const std::string& GetFileName() const { return m_fileName; }
  // Opens the file and binds the image: 1; 0 after message 10223 (the stored name is emptied).
  int Open(CRomImage* image);
  // Reads up to 100 lines: 1 while lines remain, 0 when reading has ended (progress 1000 when
  // the image was finished).
  int ReadLines(int& progress);
  bool IsOpen() const { return m_file != nullptr; }

  static constexpr int kLinesPerCall = 100;

private:
  enum LineResult { LINE_NEXT, LINE_END, LINE_BAD };
  LineResult DataRecord(const char* line, size_t length);
  void Close();
  // Closes the file and shows the file's name with message 30201; 0.
  int BadFile();
  // A file that ends without a matching "CK" line: the version ends in "x.xx".
  void MarkVersion();

  std::string m_fileName;
  CRomImage* m_image = nullptr;
  std::FILE* m_file = nullptr;
  uint32_t m_fileLength = 0;
  uint32_t m_dataRecords = 0; // "S2" lines read since Open
  char* m_line = nullptr;
  size_t m_lineCapacity = 0;
};

// The program's one reader.
extern CRomSoftReader theRomSoftReader;
