#pragma once
// The program's copy of the exchange's LCD/SMDR message area and what the message editor does
// with it: a table of one language into a grid definition and back, the packed texts (a blank
// run is one byte of its length, at most 144 bytes a slot), the default fill and the .LLN file
// (the image byte for byte, nothing else).
//
// The image and its two flags live for the whole process, so that a second opening of the
// editor finds them as the first left it. The conversions take the image as a parameter.
//
// A record's text ends at its first zero byte, so a record of zeros shows as empty. A row whose
// text is what its record shows is not written: an unedited table leaves its records byte for
// byte, zero padding included; an edited row is written padded with blanks.
//
// Every read stays inside the image: a length word larger than its slot decodes the slot only.
// Writing a table changes its records (never the two head bytes of headed records, nor the last
// byte of a named message's field) and, for a packed table, its slot and the length words of
// the languages that share the slot; nothing else.

#include "maintenance/messages/LcdSmdrTables.h"

#include <cstdint>
#include <string>
#include <vector>

class CGridDefinition;

extern uint8_t theLcdSmdrImage[kLcdSmdrImageSize];
extern int theLcdSmdrDefaultsSet;
extern int theLcdSmdrLoaded;

// The rows table t has in language l (packed tables: the rows its text decodes to).
int LcdSmdrRowCount(const uint8_t* image, int table, int language);
// Whether the editor offers table t in language l.
bool LcdSmdrOffersTable(int table, int language);

// Direction 0 without the grid: the definition gets the table's columns, the character table and
// one row a record (captions "%4d", or the message names), each with one entry item.
void LcdSmdrFillDefinition(const uint8_t* image, int table, int language, CGridDefinition& def);
// Direction 1: the rows of the definition, from row 0 until one is missing, into the image.
void LcdSmdrStoreDefinition(uint8_t* image, int table, int language, CGridDefinition& def);

// The packed text of (language, entry) as rows of at most 24 characters, trailing blanks
// removed; no more than the slot's size is decoded whatever the length word says.
std::vector<std::string> LcdSmdrDecodePacked(const uint8_t* image, int language, int entry);
// The bytes of rows (each padded or cut to 24 characters) in packed form: only whole rows that
// fit into limit bytes.
std::vector<uint8_t> LcdSmdrEncodePacked(const std::vector<std::string>& rows, int limit);
// Writes rows into the slot of (language, entry) and the length word of every language sharing
// that slot.
void LcdSmdrStorePacked(uint8_t* image, int language, int entry,
                        const std::vector<std::string>& rows);

// Every slot of entries 1 to 10 of every language: ten blank rows (ten bytes 0x18 and a zero
// byte), length words 10.
void LcdSmdrDefaultFill(uint8_t* image);

// Message 30101 refuses a file: wrong extension, wrong size, or one that cannot be read or
// written.
constexpr int kLcdSmdrFileMessage = 30101;
// Whether the text after the last '.' of path is "LLN" in any case.
bool HasLlnExtension(const std::string& path);
// Reads a .LLN file into image: 0, or 30101 with the image unchanged.
int ReadLlnFile(const std::string& path, uint8_t* image);
// The same from bytes already read (the file's name decides the extension).
int ReadLlnBytes(const std::string& path, const std::vector<uint8_t>& bytes, uint8_t* image);
// Writes the image to path through a temporary file renamed over it: 0, or 30101 with an older
// file of that name as it was.
int WriteLlnFile(const std::string& path, const uint8_t* image);
