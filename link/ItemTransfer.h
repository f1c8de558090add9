#pragma once
// The transfer of one system-data item with the exchange, in blocks of at most blockWords
// 16-bit words: one request per block, each reply waited for with the mailbox locked, the data
// in wire order by the item's element kind. The image classes call these for their items.
//
// Results: 0 success, 1 a read reply that failed its checks (wrong command or data length, or a
// damaged frame; the line is drained before the result is returned), 2 a read reply that came
// twice (CBlockRun: the replies are out of step), else the wait's result (17 no reply, 19 line
// lost, 144 error answer). A write reply is an acknowledgement only: any reply that came is
// accepted.

#include <cstdint>
#include <string>

class CSysItemInfo;
class CProgressStep;

// The elements one block of item id carries: as many whole elements as blockWords holds (at
// least one), no more than the item has; a write of items 1 and 2 carries two elements a block.
// 0 for an item of no elements or of elements under two bytes (nothing is sent for it).
int ItemBlockElements(int id, const CSysItemInfo& item, int blockWords, bool write);
// The blocks (one request each) a transfer of the whole item makes.
int ItemBlockCount(int id, const CSysItemInfo& item, int blockWords, bool write);

// Reads item id into its descriptor's data. item null (an id that is not an item): nothing is
// sent, 0. Blocks already stored stay when a later block fails.
int ReadItemBlocks(int id, CSysItemInfo* item, int address, int blockWords, CProgressStep* step);
// The end check of a run of item reads (a whole load): the line must stay quiet for a moment
// (CBlockRun::kQuietMs); a read reply that comes meanwhile was owed to no request, so a reply
// sent twice has shifted the items read since. 0, 2 (LINK_ANSWERED_TWICE) or 19 (no link).
int EndItemReads();
// Writes elements first .. first + count - 1 of the item; a range reaching past the item is cut
// at its end, and one starting outside it sends nothing.
int WriteItemBlocks(int id, const CSysItemInfo* item, int address, int blockWords, int first,
                    int count, CProgressStep* step);

// The text to show for a failed item transfer's result: the link's text for 17 and 19, the
// exchange's error text of the error answer that ended the last transfer for 144, the text of a
// reply sent twice for 2, and the damaged-answer text for a reply that failed its checks (1) or
// any other result.
// messages: 10096 31009
std::string ItemTransferErrorText(int result);

// The text that refuses a transfer with an exchange whose software code has no item layout: the
// version, a blank and "MainFrame"/"NotSupported" ("Not Supported" without the key).
std::string UnsupportedVersionText(const std::string& version);
