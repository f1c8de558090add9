#pragma once
// The results of a dialog and of a message box, with the values the exchange-side code
// compares to.

enum MsgResult { ID_OK = 1, ID_CANCEL = 2, ID_YES = 6, ID_NO = 7 };
