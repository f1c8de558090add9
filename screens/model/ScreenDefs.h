#pragma once
// The screen description: the file "test.dat" of the model/language folder read once, when
// the system data document is created, into named sections of typed items. Forms look their
// section up by name; the description does not change after loading.

#include "screens/model/ScreenSection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IProgressWindow;

class CScreenDefs {
public:
  // An empty description; nothing is read.
  CScreenDefs();
  // Reads the model/language folder's test.dat (Load) with progress in the given window (not
  // owned; null reads without progress and without Cancel). When it returns the load has
  // finished; m_bCancelled tells whether the user cancelled it.
  explicit CScreenDefs(IProgressWindow* progress);
  CScreenDefs(const CScreenDefs&) = delete;
  CScreenDefs& operator=(const CScreenDefs&) = delete;
  virtual ~CScreenDefs();

  // The section whose name equals name exactly, or null.
  CScreenSection* Lookup(const std::string& name) const;

  // Reads test.dat of AppPaths()'s model/language folder.
  void Load();
  // Reads the description file at path. A file that cannot be opened or read stops the load
  // without a message; the sections read so far stay.
  void LoadFile(const std::string& path);

  std::map<std::string, std::unique_ptr<CScreenSection>, std::less<>> m_sections;
  IProgressWindow* m_progress = nullptr;
  int64_t m_charsRead = 0; // bytes consumed so far (each line counts its length plus 2)
  int64_t m_fileSize = 0;
  int m_bCancelled = 0; // the user pressed Cancel during the load

  // The shared routines of the block readers.
  // Cuts text at every sep into out (cleared first); returns the number of pieces.
  static int SplitText(std::string_view text, char sep, std::vector<std::string_view>& out);
  // The first "<__CR__>" of text becomes a line feed.
  static std::string ConvertLineBreak(std::string_view text);
  static void ParseOptions(std::string_view line, CScreenItem& item);
  static void ParseCharLimit(std::string_view line, CScreenItem& item);
  // A row list: "all=N" (when allowAll) appends 0 to N - 1, else the digit runs of the line.
  static void ParseRowList(std::string_view line, CRowList& list, bool allowAll);
  static void ParseReloadAll(std::string_view line, CScreenItem& item);
  static void ParseMixedReloadAll(std::string_view line, int& row, std::vector<std::string>& keys);
  // An "S"/"D" value line (numbered == false) or an "M" value line into list; false when the
  // line does not have the shape.
  static bool ParseValueLine(std::string_view line, bool numbered, CComboChoiceList& list);

  // Largest row count an "all=" list or a numbered line produces; larger counts are cut.
  static constexpr int kMaxRows = 10000;

private:
  class CLineSource;
  // The next line of the file, stripped, after the Cancel check and the progress step; false
  // at the end of the file or on Cancel.
  bool ReadLine(CLineSource& file, std::string_view& line);
  void ParseSection(CScreenSection& section, CLineSource& file);
  void ParseHeader(CScreenSection& section, CLineSource& file);
  void ParseRowLabels(CScreenSection& section, CLineSource& file);
  void ParseStaticItem(CScreenSection& section, CLineSource& file);
  void ParseEditItem(CScreenSection& section, CLineSource& file);
  void ParseComboItem(CScreenSection& section, CLineSource& file);
  void ParseMixedItem(CScreenSection& section, CLineSource& file);
  void ParseMixedEdit(CScreenSection& section, CLineSource& file);
  void ParseMixedCombo(CScreenSection& section, CLineSource& file);
  void ParseButtonItem(CScreenSection& section, CLineSource& file);
  void ParseCheckItem(CScreenSection& section, CLineSource& file);
};
