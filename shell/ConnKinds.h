#pragma once
// Connection kinds of the main frame: what the program is connected to.

enum { CONN_LOCAL = 0, CONN_REMOTE = 1, CONN_DIRECT = 2, CONN_NONE = 3 };
