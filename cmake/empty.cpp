// Keeps a layer library well-formed before its folders add their sources.
namespace zb {
int layerAnchor();
int layerAnchor() { return 0; }
} // namespace zb
