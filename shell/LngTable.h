#pragma once
// The table of language sections the main frame owns: the sections of the language file, then
// those of convert.txt, both from the model/language folder. Dialogs and forms look their
// section up by name, then each text by key with a built-in default.
//
// Language file ("<language>.LNG"), one record per line:
//   empty or '#' first          ignored
//   BEGIN name ["title"]        opens a section (BEGIN in any case; blanks or TABs between)
//   key "value"                 one pair of the open section (value by the quote rule)
//   END                         closes the section (any case)
// convert.txt, each line with its surrounding white space removed:
//   @name                       opens a section (it runs to the next '@' line)
//   //..., #..., /*...          comment
//   key=value                   one pair; an empty value means the key itself
// Lines end at LF; a CR before it is dropped; lines have no length limit. The table starts with
// 384 entries and grows when the files hold more sections.

#include "shell/LngSection.h"

#include <deque>
#include <optional>
#include <string>

// Where a writer found a text it cannot write so that it reads back the same.
struct CLngWriteFault {
  int section = -1; // table index
  int pair = -1;    // pair index, -1 for the name or title
};

class CLngTable {
public:
  static constexpr int kInitialEntries = 384;

  CLngTable();

  // Reads the language file at path (its name matched without regard to case), then convert.txt
  // of the current model/language folder. 0 when read; -1 when it cannot be opened or read, and
  // the table is then left as it was.
  int LoadLanguageFile(const std::string& path);
  // Appends the sections of convert.txt of the current model/language folder (AppPaths());
  // a missing or unreadable file adds nothing.
  void LoadConvertFile();

  // The first used entry whose name equals name exactly; null when none. Language-file sections
  // come first, so they hide convert.txt sections of the same name.
  CLngSection* FindLngSection(const std::string& name);
  const CLngSection* FindLngSection(const std::string& name) const;
  // The value at index of the section found by name; empty when either is missing.
  std::string GetLngSectionValueAt(const std::string& sectionName, int index) const;

  // Used entries (both files together) and how many of them came from the language file.
  int GetLngSectionCount() const { return m_nLngSections; }
  int GetLngFileSectionCount() const { return m_nLngFileSections; }
  // Entry index, for the screen list and editor; null outside the used entries. Entries keep
  // their addresses while the table lives.
  CLngSection* GetLngSection(int index);
  const CLngSection* GetLngSection(int index) const;
  int Capacity() const { return static_cast<int>(m_lngSections.size()); }

  // Write the language-file sections, or the convert.txt sections, in the form the screen text
  // editor writes them (CR LF line ends), through the temporary file TempPathFor(path). Result:
  // a TextWriteResult or file-error cause (app/TextFile.h). A text that would not read back the
  // same (a double quote in a value or title: TEXT_WRITE_QUOTE; others: TEXT_WRITE_NOT_KEPT)
  // refuses the whole write before anything is touched, and fault tells where.
  int WriteLanguageFile(const std::string& path, CLngWriteFault* fault = nullptr) const;
  int WriteConvertFile(const std::string& path, CLngWriteFault* fault = nullptr) const;

  // The file contents those writers produce (or the refusal); exposed for tests and previews.
  int FormatLanguageFile(std::string& out, CLngWriteFault* fault = nullptr) const;
  int FormatConvertFile(std::string& out, CLngWriteFault* fault = nullptr) const;

private:
  CLngSection& Entry(int index);
  void ReadConvertFile(const std::string& path);

  std::deque<CLngSection> m_lngSections;
  int m_nLngSections = 0;
  int m_nLngFileSections = 0;
};

// The text a language-file line gives after its key: split the rest of the line at double
// quotes (quotes at its start skipped); the second part when there is one, else the first, else
// nothing.
std::optional<std::string> LngQuoteRule(const std::string& rest);
