#pragma once
// The transfer of one system-data item with the exchange, in blocks of at most blockWords
// 16-bit words: one request per block, each reply waited for with the mailbox locked, data in
// wire order by the item's element kind. The image classes call these for their items.
//
// Results: 0 success, 1 a reply that failed its checks (wrong command or data length, or a
// damaged frame), else the wait's result (17 no reply, 19 line lost, 144 error answer).

#include <cstdint>
#include <functional>

// What the transfer needs of an item: the shape of its descriptor in the image.
struct TransferItem {
  int id;
  int size;  // element size in bytes (even)
  int count; // elements
  int kind;  // KIND_BYTE, KIND_WORD, KIND_DWORD, KIND_MIXED
  uint8_t* data;
};

// Called once after every block whose reply was accepted.
using TransferStep = std::function<void()>;

// Reads the item into its data. item null (an id that is not an item): nothing is sent, 0.
int ReadItemBlocks(const TransferItem* item, uint8_t address, int blockWords,
                   const TransferStep& step);
// Writes elements first .. first + count - 1 of the item; a range reaching past the item is cut
// at its end (and one starting beyond it sends nothing).
int WriteItemBlocks(const TransferItem* item, uint8_t address, int blockWords, int first, int count,
                    const TransferStep& step);
