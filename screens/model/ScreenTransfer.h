#pragma once
// The exchange traffic of a setting form: reading its screen's items from the exchange into the
// committed image when it opens online, and writing them (or only the element ranges it
// changed) back after OK or Apply. It happens only in Interactive mode; the address and the
// image that talks to the exchange follow the connection kind and the exchange's software
// version in the frame state (an older-layout image below software 1.0).
//
// Results: 0 when everything was transferred or nothing was to be done (not in Interactive
// mode, a software code without a layout); otherwise the link result of the first item that
// failed (17 no reply, 19 line lost, 144 error answer, 1 a reply that failed its checks), and
// the transfer stopped there.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CSysData;
class CSysDataImage;
class CSysDataOlder;

// A run of changed elements: the same element indexes of every item of the screen.
struct CChangeRecord {
  int32_t m_first = 0;
  int32_t m_count = 0;
};
using CChangeList = std::list<std::unique_ptr<CChangeRecord>>;

// The image and address of one transfer with the exchange.
class CScreenLink {
public:
  // Chooses from the frame state; Ready() is false when nothing is to be transferred.
  explicit CScreenLink(CSysData& committed);
  CScreenLink(const CScreenLink&) = delete;
  CScreenLink& operator=(const CScreenLink&) = delete;
  ~CScreenLink();

  bool Ready() const { return m_image != nullptr; }
  bool Older() const { return m_older != nullptr; }
  CSysDataImage& Image() const { return *m_image; }
  int Address() const { return m_addr; }
  const std::string& Version() const { return m_version; }

private:
  CSysDataImage* m_image = nullptr;
  std::unique_ptr<CSysDataOlder> m_older;
  int m_addr = 0;
  std::string m_version;
};

// The items of screen id scrid (10001 to 10060) in ascending order; empty for other ids.
std::vector<int> ScreenItemIds(int scrid);

// Reads the items of screen scrid from the exchange into committed. The items are read into a
// scratch copy first and taken into committed only when all of them were read, so a failure
// leaves committed as it was. Below software 1.0 the screen's items start from the model's
// default data ("default.dma" of the model/language folder) before the exchange's older layout
// is converted into them; the other items of committed are not touched.
int ReadScreenItems(CSysData& committed, int scrid);
// Writes the whole items of screen scrid from committed to the exchange, in ascending id.
int WriteScreenItems(CSysData& committed, int scrid);
// Writes the recorded ranges of screen scrid from committed: record by record, in each the
// screen's items in ascending id. A written record leaves the list; on a failure the record
// that failed and those after it stay. Outside Interactive mode every record stays.
int WriteScreenRanges(CSysData& committed, int scrid, CChangeList& changes);

// The message text of a failed transfer result (the link's text for 17 and 19, the exchange's
// error answer for 144, a damaged answer for 1).
std::string ScreenTransferErrorText(int result);
// Shows that text in a message box with the exclamation icon; nothing for result 0.
void ReportScreenTransferError(int result);
