#pragma once
// The Screen Editor menu's text editors: the screen list and the screen text editor, the message
// editor and the systemdata.txt editor, with their commands (2601, 2603, 2604).

void RegisterTextEditors();
