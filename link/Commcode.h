#pragma once
// The reader thread: one for the program, reading the link's descriptor (serial port or modem
// call) or the ISDN channel and depositing into the mailbox. It posts "data arrived" (110) when
// the mailbox is not locked, and "line lost" (109) once when the line fails, then ends.

#include <cstdint>

class CommMailbox;

// Starts the reader for the descriptor fd (-1 for LINK_ISDN) of the given kind, depositing into
// mailbox; 1 when started.
int StartComm(int fd, int kind, CommMailbox* mailbox);
// Stops the reader when one runs (wakes it, joins it) and forgets its descriptor and kind.
void StopComm();
void StopReadThread();
// Deposits all bytes, waiting for room; 1 when deposited, 0 when the reader was stopped first.
int PutMailbox(CommMailbox* mailbox, const uint8_t* bytes, int count);
// Posts "line lost" (109) to the main frame when its window exists.
void PostLinkLost();
// Whether a reader thread runs (test access).
bool ReaderRunning();
