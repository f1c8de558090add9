#pragma once
// Ports and stations: screen ports (grid rows of the port forms), record indices of the
// station items and the 16-bit station codes stored in other fields, with the lookups between
// them and a few searches over an image.
//
// Lookups return 0 and write the result, or 98 (not found / index above the table) or 99
// (jack or screen port out of range); nothing is written on failure.

#include <cstdint>
#include <string>

class CSysData;

constexpr int kScreenPorts = 14;    // screen ports 0-13
constexpr int kPhysIndices = 22;    // physical indices 0-21 (item 3)
constexpr int kJacks = 8;           // jacks 0-7; a per-jack item is indexed by the jack
constexpr int kFloatIndices = 38;   // floating stations (item 4)
constexpr int kPhantomIndices = 16; // phantom stations (item 90)

// Station code -> jack 0-7 (98 when not one of the 16 jack codes).
int FindJackByCode(uint16_t code, uint16_t* jack);
// Jack 0-7 -> code of its sub-port 0 (99 outside 0-7).
int GetJackCode(int jack, uint16_t* code);
// Station code -> ISDN port 0-2 (98 when not an ISDN code).
int FindIsdnPortByCode(uint16_t code, uint16_t* port);
// Station code -> physical index 0-21 (98).
int FindPhysIndexByCode(uint16_t code, uint16_t* index);
// Screen port 0-13 -> physical index (99 outside 0-13).
int GetPortPhysIndex(int port, uint16_t* index);
// Station code -> jack index 0-15 (98).
int FindJackIndexByCode(uint16_t code, uint16_t* index);
// Jack index 0-15 -> station code (98).
int GetJackIndexCode(int index, uint16_t* code);
// Physical index 0-21 -> station code (98).
int GetPhysIndexCode(int index, uint16_t* code);
// Floating station code <-> floating index 0-37 (98).
int FindFloatIndexByCode(uint16_t code, uint16_t* index);
int GetFloatIndexCode(int index, uint16_t* code);
// Phantom station code <-> phantom index 0-15 (98).
int FindPhantomIndexByCode(uint16_t code, uint16_t* index);
int GetPhantomIndexCode(int index, uint16_t* code);

// Searches over an image (the working image when a converter calls them).
// 99 when code is not a jack code, else the jack's bit of the voice-mail station mask (item 53).
int IsVmJack(const CSysData& image, uint16_t code);
// 1 when code is the console jack (first word) of console pair records 0-3 (item 73), else 0.
int IsDssConsoleJack(const CSysData& image, uint16_t code);
// 1 when code is the paired jack (second word) of console pair records 0-3, else 0.
int IsDssPairJack(const CSysData& image, uint16_t code);
// Among the 24 CO keys (item 76) of the extension of key keyIndex (0-191): another key of type
// 0 whose bits 0-5 equal those of the given key. 1 and its index, or 0 (also for an index out
// of range).
int FindCoLineKeyTwin(const CSysData& image, int keyIndex, int* twin);
// The same group: another key of type 1 whose whole word equals the given key's word.
int FindCoKeyTwin(const CSysData& image, int keyIndex, int* twin);
// Among the 66 DSS keys (item 78) of the console of key keyIndex (0-527): another key of type
// 1 with the same word.
int FindDssKeyTwin(const CSysData& image, int keyIndex, int* twin);

// The first entry of list (ended by a null entry) with which text begins: 0, its index, and
// text replaced by what follows the entry; 99 when none matches (text unchanged).
int MatchPrefixList(const char* const* list, std::string& text, int* index);
