#pragma once
// The model's default system data: a description of default values applied over a zeroed image,
// saved as "default.dma" with the program's own system data file writer.
//
// Description: one rule a line; '#' begins a comment. A rule is an item id, a byte offset inside
// the element and the bytes to put there, in every element of the item:
//     <item id> <offset> <byte> [<byte> ...]
// or only in the elements listed after a colon (numbers and ranges, separated by commas):
//     <item id>:<element>[-<last>][,...] <offset> <byte> [<byte> ...]
// A byte is two hex digits; "FF*16" stands for sixteen FF bytes. Rules apply in order.

#include <string>

class CSysData;

// Applies the description to image. 0 on success; otherwise the 1-based number of the first
// line that names no item or does not fit its element (error then tells why), and image is
// left as it was up to that line.
int ApplyDefaults(const std::string& description, CSysData& image, std::string* error);

// Reads the description at descriptionPath and writes the default data file to outputPath.
// 0 on success; otherwise error tells why.
int GenerateDefaultDma(const std::string& descriptionPath, const std::string& outputPath,
                       std::string* error);
