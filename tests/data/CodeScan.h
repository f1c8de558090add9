#pragma once
// A light reading of C++ source text for the data lint: the code without its comments and
// literals, the functions defined in it, and the arguments of calls. It knows no types and no
// scopes: a name is a name wherever it stands.

#include <string>
#include <vector>

// The text with every comment, string literal and character literal blanked (newlines kept), so
// that offsets and line numbers stay those of the text.
std::string BlankCommentsAndLiterals(const std::string& text);

// A function defined with a body: its name (without class qualifiers), its parameters' names in
// order ("" where a parameter has none) with the rest of their declarations (the type), and its
// body between the braces.
struct FunctionDef {
  std::string name;
  std::vector<std::string> params;
  std::vector<std::string> paramTypes;
  size_t bodyBegin = 0; // after the opening brace
  size_t bodyEnd = 0;   // at the closing brace
};

// The functions defined in code (as BlankCommentsAndLiterals gives it), lambdas and control
// statements left out.
std::vector<FunctionDef> FunctionDefs(const std::string& code);

// A call of a named function: where its name starts and its arguments, trimmed.
struct CallSite {
  size_t at = 0;
  std::vector<std::string> args;
};

// The calls of name in code[begin, end): the name not part of a longer one, then "(".
std::vector<CallSite> CallsOf(const std::string& code, const std::string& name, size_t begin,
                              size_t end);

// The function that an expression calls ("F(...)", "a->F(...)", "a.b.F(...)", "C::F(...)"), or
// "" when it is no call.
std::string CalledFunction(const std::string& expression);

// Whether text is a decimal literal (digits only).
bool IsDecimal(const std::string& text);
// Whether text is an identifier.
bool IsIdentifier(const std::string& text);
