/*
 * Reads C++ text by scanning characters and matching brackets, without parsing a grammar. Blanking
 * has to come first: the scans for definitions and calls count brackets and commas, and one inside
 * a comment or literal would mislead them. Since blanking keeps the length, an offset found in the
 * blanked code also points to the same place in the original text. Definitions are found backwards
 * from an opening brace and calls forwards from a name, and both split the parenthesis with the
 * same helper. Nothing is kept between calls except a constant word list.
 */
#include "tests/data/CodeScan.h"

#include "shell/LngSection.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// The cast matters: std::isalnum is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool IdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The position of the bracket that closes the one at open (same kind), or npos.
size_t Closing(const std::string& code, size_t open, size_t end) {
  // Only brackets of the kind at open are counted, so in "(a[1], (b))" the square brackets are
  // passed over and the last parenthesis is the match. The caller must pass the offset of an
  // opening bracket.
  const char o = code[open];
  const char c = o == '(' ? ')' : o == '{' ? '}' : ']';
  int depth = 0;
  for (size_t i = open; i < end; ++i) {
    if (code[i] == o)
      ++depth;
    else if (code[i] == c && --depth == 0)
      return i;
  }
  return std::string::npos;
}

// The arguments of the parenthesis at open, split at the commas of its own level.
std::vector<std::string> Arguments(const std::string& code, size_t open, size_t close) {
  // Only commas at depth 0 separate: "(a, g(b, c), {1, 2})" gives "a", "g(b, c)" and "{1, 2}".
  std::vector<std::string> args;
  int depth = 0;
  size_t start = open + 1;
  for (size_t i = open + 1; i < close; ++i) {
    const char ch = code[i];
    if (ch == '(' || ch == '[' || ch == '{')
      ++depth;
    else if (ch == ')' || ch == ']' || ch == '}')
      depth = std::max(0, depth - 1);
    else if (ch == ',' && depth == 0) {
      args.push_back(TrimWhiteSpace(code.substr(start, i - start)));
      start = i + 1;
    }
  }
  // An empty parenthesis gives no arguments, while "(a,)" gives "a" and "", so that positions stay
  // countable.
  const std::string last = TrimWhiteSpace(code.substr(start, close - start));
  if (!last.empty() || !args.empty())
    args.push_back(last);
  return args;
}

// The name a parameter declares: the last identifier before its default value.
std::string ParamName(std::string param) {
  // "int x = 5" is cut to "int x" and gives "x"; "char buf[]" gives "buf" because the brackets are
  // stepped over first. "const char*" ends in no identifier and gives "".
  if (const size_t eq = param.find('='); eq != std::string::npos)
    param = param.substr(0, eq);
  param = TrimWhiteSpace(param);
  size_t e = param.size();
  while (e > 0 && (param[e - 1] == ']' || param[e - 1] == '['))
    --e;
  size_t b = e;
  while (b > 0 && IdentChar(param[b - 1]))
    --b;
  const std::string name = param.substr(b, e - b);
  // A lone type ("int") declares no name.
  return b == 0 ? std::string() : name;
}

// These words can stand before "(...) {" just as a function name does, as in "if (x) {", so
// FunctionDefs has to rule them out by name.
const std::set<std::string>& NotFunctions() {
  static const std::set<std::string> words = {
      "if",     "for",      "while",    "switch",        "catch",      "return", "sizeof",
      "decltype", "alignof", "noexcept", "static_assert", "requires", "do",     "else"};
  return words;
}

} // namespace

// Decisions are read from text and blanks are written to out. Each branch moves i past the whole
// comment or literal, so a quote within a comment opens no literal and "//" within a string opens
// no comment.
std::string BlankCommentsAndLiterals(const std::string& text) {
  std::string out = text;
  auto blank = [&out](size_t from, size_t to) {
    for (size_t i = from; i < to && i < out.size(); ++i)
      if (out[i] != '\n')
        out[i] = ' ';
  };
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      size_t e = text.find('\n', i);
      e = e == std::string::npos ? n : e;
      blank(i, e);
      i = e;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      size_t e = text.find("*/", i + 2);
      e = e == std::string::npos ? n : e + 2;
      blank(i, e);
      i = e;
    } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' && (i == 0 || !IdentChar(text[i - 1]))) {
      // A raw string: R"delim( ... )delim".
      const size_t open = text.find('(', i + 2);
      if (open == std::string::npos) {
        ++i;
        continue;
      }
      // The closing mark repeats the delimiter: R"x(a)x" ends at )x" and not at the first quote.
      // The R stays, so the argument is not left empty.
      const std::string end = ")" + text.substr(i + 2, open - i - 2) + "\"";
      size_t e = text.find(end, open);
      e = e == std::string::npos ? n : e + end.size();
      blank(i + 1, e);
      i = e;
    } else if (c == '"' || (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(
                                                         text[i - 1]))))) {
      // A string or character literal (a digit separator, as in 1'000, is no literal).
      size_t e = i + 1;
      // A backslash takes the next character with it, so \" does not end the literal; a newline
      // does, which keeps an unpaired quote from swallowing the lines below. The step of two can
      // pass the end, hence the std::min. Both quotes of a closed literal stay.
      while (e < n && text[e] != c && text[e] != '\n')
        e += text[e] == '\\' ? 2 : 1;
      e = std::min(e + 1, n);
      blank(i + 1, e - 1);
      i = e;
    } else {
      ++i;
    }
  }
  return out;
}

// Each brace is tried as the start of a body. For "int C::f(int a) const {" the scan goes back
// over "const", finds the parenthesis, matches it and reads "f". The search then resumes just
// inside the brace, so functions nested in a body are found too.
std::vector<FunctionDef> FunctionDefs(const std::string& code) {
  std::vector<FunctionDef> defs;
  for (size_t brace = code.find('{'); brace != std::string::npos;
       brace = code.find('{', brace + 1)) {
    // Back over the qualifiers after the parameter list.
    size_t p = brace;
    for (;;) {
      while (p > 0 && std::isspace(static_cast<unsigned char>(code[p - 1])))
        --p;
      size_t w = p;
      while (w > 0 && IdentChar(code[w - 1]))
        --w;
      const std::string word = code.substr(w, p - w);
      if (word == "const" || word == "override" || word == "noexcept" || word == "final" ||
          word == "mutable")
        p = w;
      else
        break;
    }
    if (p == 0 || code[p - 1] != ')')
      continue;
    const size_t close = p - 1;
    int depth = 0;
    size_t open = std::string::npos;
    // The test decrements i before the body runs, so the unsigned index starts at close, reaches 0
    // and stops without wrapping.
    for (size_t i = close + 1; i-- > 0;) {
      if (code[i] == ')')
        ++depth;
      else if (code[i] == '(' && --depth == 0) {
        open = i;
        break;
      }
    }
    if (open == std::string::npos)
      continue;
    size_t e = open;
    while (e > 0 && std::isspace(static_cast<unsigned char>(code[e - 1])))
      --e;
    size_t b = e;
    while (b > 0 && IdentChar(code[b - 1]))
      --b;
    const std::string name = code.substr(b, e - b);
    // A lambda has "]" before its parenthesis and so yields an empty name.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) ||
        NotFunctions().count(name) != 0)
      continue;
    const size_t end = Closing(code, brace, code.size());
    if (end == std::string::npos)
      continue;
    FunctionDef def;
    def.name = name;
    for (const std::string& param : Arguments(code, open, close)) {
      // The last occurrence of the name is cut out, so "int x = 5" leaves the type "int".
      std::string name = ParamName(param);
      std::string type = param.substr(0, param.find('='));
      if (const size_t at = type.rfind(name); !name.empty() && at != std::string::npos)
        type.erase(at, name.size());
      def.params.push_back(std::move(name));
      def.paramTypes.push_back(TrimWhiteSpace(type));
    }
    def.bodyBegin = brace + 1;
    def.bodyEnd = end;
    defs.push_back(std::move(def));
  }
  return defs;
}

// The search resumes one character after each hit, so the inner call in F(F(1)) is found as well.
// A parenthesis that does not close before end is dropped.
std::vector<CallSite> CallsOf(const std::string& code, const std::string& name, size_t begin,
                              size_t end) {
  std::vector<CallSite> calls;
  end = std::min(end, code.size());
  for (size_t at = code.find(name, begin); at != std::string::npos && at < end;
       at = code.find(name, at + 1)) {
    if (at > 0 && IdentChar(code[at - 1]))
      continue;
    size_t p = at + name.size();
    if (p < code.size() && IdentChar(code[p]))
      continue;
    while (p < end && std::isspace(static_cast<unsigned char>(code[p])))
      ++p;
    if (p >= end || code[p] != '(')
      continue;
    const size_t close = Closing(code, p, end);
    if (close == std::string::npos)
      continue;
    calls.push_back({at, Arguments(code, p, close)});
  }
  return calls;
}

// The last parenthesis is matched backwards, then the name before it is read. "m->Get(1)" gives
// "Get", but "x + F(1)" gives "" because of the blanks and the plus sign, and "a.b(1).c(2)"
// because of the earlier parenthesis.
std::string CalledFunction(const std::string& expression) {
  const std::string e = TrimWhiteSpace(expression);
  if (e.empty() || e.back() != ')')
    return std::string();
  int depth = 0;
  size_t open = std::string::npos;
  for (size_t i = e.size(); i-- > 0;) {
    if (e[i] == ')')
      ++depth;
    else if (e[i] == '(' && --depth == 0) {
      open = i;
      break;
    }
  }
  if (open == std::string::npos || open == 0)
    return std::string();
  size_t b = open;
  while (b > 0 && IdentChar(e[b - 1]))
    --b;
  // Before the name only objects and scopes: "a->", "a.", "C::".
  const std::string before = e.substr(0, b);
  for (char c : before)
    if (!IdentChar(c) && c != '-' && c != '>' && c != '.' && c != ':')
      return std::string();
  return e.substr(b, open - b);
}

// Signs, suffixes and hexadecimal fail: "-1", "10u" and "0x10" are all refused, and so is the
// empty text.
bool IsDecimal(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

bool IsIdentifier(const std::string& text) {
  return !text.empty() && !std::isdigit(static_cast<unsigned char>(text[0])) &&
         std::all_of(text.begin(), text.end(), IdentChar);
}
