#pragma once
// The data lint: which message numbers and language sections the program's sources ask for, and
// which of them the shipped model/language folder lacks.
//
// What the scanner recognises in a source file (write your calls this way, or add a marker):
//   - a call of GetMessageText or ShowMessage whose number argument is a decimal literal, or a
//     constant of one (constexpr int kName = 10019;):  GetMessageText(10019)  ShowMessage(10021)
//   - the same of a helper: a function that hands one of its parameters on as the number of a
//     message function (or of another helper), in any file; its calls give that argument:
//       void ShowGridMessage(int number) { ... GetMessageText(number) ... }   ShowGridMessage(21002)
//   - the literal results ("return 21003;", "return c ? 21001 : 0;") of a function whose result
//     a message function (or helper) shows, directly or through a variable assigned in the same
//     function:  code = m_edit->CheckText(); ... ShowGridMessage(code);
//   - a call of FindLngSection or GetLngSectionValueAt whose first argument is a string
//     literal:  FindLngSection("About")   GetLngSectionValueAt("PopupConnect", i)
//   - marker comments for numbers and names computed at run time, one list per line:
//       // messages: 20000-20099 31001-31019 10601
//       // sections: "LIMTSystem" "LIMTExtension"
//     (numbers separated by blanks or commas, a-b for a range; section names in double quotes).
//   - a key read by a string literal from a section that a variable holds, within one function
//     (the variable bound to a literal lookup before it, no closing brace in column 0 between):
//       const CLngSection* s = FindLngSection("About");  ...  s->GetValue("Version", "")
// Comments and string literals are no code: a call written in a comment is not taken. A helper
// of your own that takes a section name as its first argument can be added to kSectionFunctions
// in DataLint.cpp.

#include <map>
#include <string>
#include <vector>

struct TextUses {
  std::map<int, std::string> messages;         // number -> first place ("file:line")
  std::map<std::string, std::string> sections; // name -> first place
  std::map<std::pair<std::string, std::string>, std::string> keys; // (section, key) -> place
};

struct SourceFile {
  std::string where; // the file's name in the places recorded
  std::string text;
};

// Adds what the files ask for, helpers of one file found in the others too.
void ScanSourceFiles(const std::vector<SourceFile>& files, TextUses& uses);
// Adds what text asks for; where names the file in the places recorded.
void ScanSourceText(const std::string& text, const std::string& where, TextUses& uses);

// Scans the C++ sources (.h, .hpp, .cpp, .cc, .inc) under root/<folder> for each folder.
void ScanSourceTree(const std::string& root, const std::vector<std::string>& folders,
                    TextUses& uses);

// One line per message number, section or key of a section that the model/language folder
// (language file, convert.txt, Message.txt) lacks; empty when it has everything. Sets AppPaths() to
// the folder.
std::vector<std::string> MissingTexts(const TextUses& uses, const std::string& installDir,
                                      const std::string& model, const std::string& language);

class CLngTable;

// One line per section name that the table holds more than once (language file and convert.txt
// together): only the first is ever read.
std::vector<std::string> DuplicatedSections(const CLngTable& table);

// One line per popup menu of the form commands whose section holds another number of pairs than
// the popup needs (PopupSectionPairs, app/core/PopupMenus.h); a form group's leaf section ends
// with "WindowCaption".
std::vector<std::string> PopupPairFaults(const CLngTable& table);

// One line per title the program list routes (ProgramListTitles) that has no block of item lines
// in systemdata.txt (its lines given) and is not display-only, or that is display-only and has
// one; displayOnly holds the display-only titles with the reason the list leaves them out.
std::vector<std::string> ProgramListBlockFaults(
    const std::vector<std::string>& systemdataLines,
    const std::map<std::string, std::string>& displayOnly);

class CScreenDefs;

// The screen description lint: one line per fault of the loaded description, empty when it has
// none. For every section it checks, item by item (the sub-items of a mixed item with the
// mixed item's rows):
//   - a field name is one of the field dictionary;
//   - a mapper key has an entry of the key table for each direction the item uses (a button
//     item only writes);
//   - every data row the grid reads reaches the field: a dictionary field holds the row (and
//     the column of a two-dimensional field), a key's index arguments resolve for the row, and
//     the row lists (disabled, no text, grey, input, paste and the like) name only data rows;
//   - every choice of a combo list on a dictionary field or a flag bit fits the field's bits.
// Data rows: the row captions of a horizontal section; in a vertical section each item has one
// data row per row caption (its grid columns).
std::vector<std::string> LintScreenDescription(const CScreenDefs& screens);
