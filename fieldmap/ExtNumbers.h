#pragma once
// Extension numbers: the leading digits of an extension numbering entry (entries 0-15 of item 8)
// followed by up to two own digits held in a station number word, at most four digits.
//
// Station number word (item 3 physical stations, item 4 floating stations, item 90 phantom
// stations, the first word of voice-mail records 0-5 of item 52): bits 12-15 the numbering entry,
// bits 8-11 the number of own digits (1 or 2; 0 the leading digits alone, ISDN only; 15 no
// number), bits 4-7 and 0-3 the first and second own digit code.
//
// Number texts, resolvers, clash searches and the converters of the numbering entries, jack-port,
// ISDN-port and floating numbers. They read the image they are given; the set converters write
// the working image only and read the committed image where their checks say so. Every text
// function writes into a zeroed buffer of at least 100 bytes and ends the text with a NUL.
// Results: 0 done, or a field-error code (message 20000 + code; 2 gives 21001, 3-6 give 21002).
// messages: 20098 20100-20107 20110-20114 20120-20122 20150 20152 20153 20161 21001 21002

#include <cstdint>
#include <string_view>

class CSysData;

constexpr int kNumberingItem = 8; // adb_flxno: 100 numbering entries
constexpr int kNumberingEntries = 100;
constexpr int kExtNumberingEntries = 16; // entries 0-15 give leading digits of extensions
constexpr int kPhysStationItem = 3;      // adb_phystn
constexpr int kFloatStationItem = 4;     // adb_fltstn: 38 floating stations, 5-36 hunting pilots
constexpr int kVmInfoItem = 52;          // adb_vminf: records of 4 bytes, byte 3 the jack
constexpr int kVmNumberRecords = 6;      // voice-mail records with a number
constexpr int kIsdnStartItem = 84;       // adb_isdnstart: m_msnyn in bits 14-15 of word 6
constexpr int kPhantomStationItem = 90;  // adb_ptmstn: 16 phantom stations
constexpr int kQuickDialItem = 94;       // adb_qikstn: 80 quick-dial codes
constexpr int kQuickDialCodes = 80;

// Station search results.
enum StationMatch : int {
  STN_NONE = 0,    // no number begins the given one or is begun by it
  STN_EXACT = 1,   // a number equal to the given one
  STN_CLASH = 2,   // one number of another length: one begins the other
  STN_CLASHES = 3, // several clashing numbers
};

// --- Number texts of stations ---

// The digits of numbering entry 0-99. 99 when the entry is out of range, empty, or holds more
// digits than its range allows (2 for entries 0-15, 3 above).
int GetNumberingEntryText(const CSysData& image, int entry, char* buf);
// Jack index 0-15: the voice-mail number when the jack is a voice-mail port, else the jack
// station's number. 99 above 15.
int GetJackStationText(const CSysData& image, int jackIndex, char* buf);
// Physical index 0-21: 16-21 the ISDN station's number, below 16 as GetJackStationText. 99 above
// 21.
int GetPhysStationText(const CSysData& image, int physIndex, char* buf);
// Number of voice-mail channel 0-11 (the get converter of "vminf.extno"; the searches look at
// channels 0-5 only): an own-digit count of 0 gives an empty text; above 2, or leading digits
// that cannot be shown, 1; 99 outside the item.
int GetVmExtNo(const CSysData& image, int record, char* buf);
// Jack index 0-7: the voice-mail number when it is a voice-mail port, else an empty text. 99
// above 7.
int GetVmJackText(const CSysData& image, int jackIndex, char* buf);
// Number of the station a 16-bit station code names (jack, ISDN with its MSN digits byte, or
// floating station), cut to four characters. 99 on any failure.
int GetStationCodeText(const CSysData& image, uint16_t code, uint8_t msnDigits, char* buf);

// --- Searches ---

// The first extension numbering entry (0-15) whose one or two digits begin the count digit codes.
// 1 and the entry, or 0.
int FindNumberingEntry(const CSysData& image, const uint16_t* digits, int count, int* entry);

// Station searches: numbering entry p and the own digits (count 0 to 2) against a table of
// station number words. Returns StationMatch and the index of the first match (physical index
// for jack and ISDN stations, record for voice-mail, floating and phantom stations).
int FindJackStation(const CSysData& image, const uint16_t* own, int count, int p, int* index);
int FindIsdnStation(const CSysData& image, const uint16_t* own, int count, int p, int* index);
int FindVmStation(const CSysData& image, const uint16_t* own, int count, int p, int* index);
int FindFloatStation(const CSysData& image, const uint16_t* own, int count, int p, int* index);
int FindPhantomStation(const CSysData& image, const uint16_t* own, int count, int p, int* index);

// 1 when the digits (count 1-3) begin another numbering entry or are begun by one; the entry
// ownEntry does not count (-1: none). 0 otherwise.
int CheckNumberingClash(const CSysData& image, const uint16_t* digits, int count, int ownEntry);
// The same against the 80 quick-dial codes (count 1-4).
int CheckQuickDialClash(const CSysData& image, const uint16_t* digits, int count, int ownEntry);
// The first use of extension numbering entry 0-15 by a station with a number: 102 jack station,
// 103 ISDN station, 105 voice-mail record, 104 floating station, 106 phantom station; 0 none.
int IsNumberingEntryInUse(const CSysData& image, int entry);

// --- Resolving a typed number (digit codes) to a station ---

// Station code and MSN digits byte (0xFF but for ISDN stations). 100 no numbering entry, 150 the
// own digits are not 1 or 2 (or a single digit), 152 more MSN digits than the port allows, 153
// no station, 99 a station code lookup failed.
int ParseStationCode(const CSysData& image, const uint16_t* digits, int count, uint16_t* code,
                     uint8_t* msnDigits);
// Physical index: 18 or 20 for an ISDN station, the jack index of a jack or voice-mail port.
// 100, 150, 153.
int ParsePortStation(const CSysData& image, const uint16_t* digits, int count, int* physIndex);
// Jack index of a jack station or voice-mail port. 100, 150, 153.
int ParseJackStation(const CSysData& image, const uint16_t* digits, int count, int* jackIndex);
// Jack index of a voice-mail port. 100, 153 (also for a record without a jack).
int ParseVmStationJack(const CSysData& image, const uint16_t* digits, int count, int* jackIndex);
// Phantom station 0-15. 100, 153.
int ParsePhantomStation(const CSysData& image, const uint16_t* digits, int count, int* index);
// Hunting-group pilot: floating station 5-36 given as 0-31. 100, 153.
int ParseFloatStation(const CSysData& image, const uint16_t* digits, int count, int* index);
// 0 when a phantom station has the number text; 1 a character without a digit code (or an empty
// text), 161 no numbering entry with 1 or 2 own digits, 98 no phantom station has it.
int CheckPhantomNumber(const CSysData& image, std::string_view text);

// --- Converters of the numbering entries and station numbers ---

// Numbering entry 0-99 ("flxno").
int GetLeadingDigits(const CSysData& image, int entry, char* buf);
int SetLeadingDigits(CSysData& work, const CSysData& committed, int entry, std::string_view text);
// Jack-port number of physical index 0-15 ("phystn_JACK"): 2 to 4 characters.
int GetJackStationNo(const CSysData& image, int physIndex, char* buf);
int SetJackStationNo(CSysData& work, const CSysData& committed, int physIndex,
                     std::string_view text);
// ISDN-port number of the pair that physical index 16-21 belongs to ("phystn_ISDN"): 1 to 3
// characters shown, empty for none.
int GetIsdnStationNo(const CSysData& image, int physIndex, char* buf);
int SetIsdnStationNo(CSysData& work, const CSysData& committed, int physIndex,
                     std::string_view text);
// Floating number of entry 0-37 ("fltstn", "fltstn.htg"): 2 to 4 characters; entries 5-36 may be
// empty.
int GetFloatStationNo(const CSysData& image, int entry, char* buf);
int SetFloatStationNo(CSysData& work, const CSysData& committed, int entry, std::string_view text);
