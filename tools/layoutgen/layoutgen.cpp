// pilgrim-layoutgen: the widget names of a layout as C++ constants.
//
//   pilgrim-layoutgen LAYOUT.xml OUT.h
//     writes `pilgrim::layouts::<layout>`, a struct with one constant per named widget of the
//     form (its name, its tag in the form, its class) and `form` for the root (tag 1). An inline
//     tab page (a <page> without `xml`) numbers its own widgets: it becomes a nested struct.
//   pilgrim-layoutgen --catalogue OUT.h NAME...
//     writes `pilgrim::layouts::<OUT>` (named after the file): every listed layout with all its constants, for the
//     tests that check each constant against the layout as the host loads it.
//
// A widget may carry a readable alias (`alias="closeButton"`): the alias becomes a second
// constant for the same widget (same name, tag and class), so code can say what the widget is
// for while the layout keeps its own name. `widgets` lists each widget once, under its name.
//
// A layout whose widget names or aliases are not C++ names, or that gives one name (alias or
// widget name) or one tag twice in a form, fails the build: a constant could not say which
// widget it means.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace {

struct Widget {
  std::string name;
  int tag = 0;
  std::string className;
  std::string alias;  // "" when the layout gives none
};

struct Form {
  std::string name;  // C++ name of the struct
  std::string layoutName;
  std::vector<Widget> widgets;
  std::vector<Form> pages;  // inline tab pages
};

bool isIdentifier(std::string_view s) {
  if (s.empty()) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(s[0])) return false;
  for (char c : s) {
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Members every layout struct has; a widget may not take their names.
const std::set<std::string, std::less<>> kReserved = {
    "name", "form", "widgets", "W", "pages", "catalogue",
    // C++ keywords a widget name could plausibly take
    "class", "default", "delete", "new", "this", "switch", "case", "for", "while", "do", "if",
    "else", "return", "int", "float", "double", "char", "bool", "long", "short", "void", "auto",
    "const", "static", "struct", "union", "enum", "namespace", "template", "typename", "using",
    "operator", "private", "public", "protected", "virtual", "register", "true", "false"};

struct Failure {
  std::string what;
};

void collect(const pugi::xml_node& node, Form& form, std::set<std::string>& names,
             std::set<int>& tags, const std::string& file);

Form readInlinePage(const pugi::xml_node& page, int index, const std::string& file) {
  Form f;
  std::string n = page.attribute("name").as_string();
  f.name = isIdentifier(n) ? n : "page" + std::to_string(index);
  f.layoutName = f.name;
  std::set<std::string> names;
  std::set<int> tags{1};
  collect(page, f, names, tags, file);
  return f;
}

void collect(const pugi::xml_node& node, Form& form, std::set<std::string>& names,
             std::set<int>& tags, const std::string& file) {
  int pageIndex = 0;
  for (auto c : node.children()) {
    std::string el = c.name();
    if (el == "widget") {
      std::string name = c.attribute("name").as_string();
      int tag = c.attribute("tag").as_int(-1);
      if (!name.empty() && tag > 0) {
        if (!isIdentifier(name) || kReserved.count(name))
          throw Failure{file + ": widget name \"" + name + "\" cannot be a C++ constant"};
        if (!names.insert(name).second)
          throw Failure{file + ": widget name " + name + " is given twice in one form"};
        if (!tags.insert(tag).second)
          throw Failure{file + ": tag " + std::to_string(tag) + " is given twice in one form"};
        std::string alias = c.attribute("alias").as_string();
        if (c.attribute("alias")) {
          if (!isIdentifier(alias) || kReserved.count(alias))
            throw Failure{file + ": alias \"" + alias + "\" of " + name +
                          " cannot be a C++ constant"};
          if (!names.insert(alias).second)
            throw Failure{file + ": alias " + alias + " of " + name +
                          " is a name given already in one form"};
        }
        form.widgets.push_back({name, tag, c.attribute("class").as_string("Widget"), alias});
      }
      collect(c, form, names, tags, file);
    } else if (el == "page") {
      ++pageIndex;
      if (!c.attribute("xml")) form.pages.push_back(readInlinePage(c, pageIndex, file));
    }
  }
}

std::string layoutNameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = base.rfind('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void writeForm(std::ostream& o, const Form& f, const std::string& indent) {
  o << indent << "struct " << f.name << " {\n";
  const std::string in = indent + "  ";
  o << in << "using W = WidgetName<" << f.name << ">;\n";
  o << in << "static constexpr std::string_view name = " << quoted(f.layoutName) << ";\n";
  o << in << "static constexpr W form{" << quoted(f.layoutName) << ", 1, \"WidgetForm\"};\n";
  for (const auto& w : f.widgets) {
    o << in << "static constexpr W " << w.name << "{" << quoted(w.name) << ", " << w.tag << ", "
      << quoted(w.className) << "};\n";
  }
  for (const auto& w : f.widgets) {
    if (!w.alias.empty()) o << in << "static constexpr W " << w.alias << " = " << w.name << ";\n";
  }
  o << in << "// Every constant, the form first.\n";
  o << in << "static constexpr WidgetInfo widgets[] = {\n";
  o << in << "    form,\n";
  for (const auto& w : f.widgets) o << in << "    " << w.name << ",\n";
  o << in << "};\n";
  for (const auto& p : f.pages) writeForm(o, p, in);
  o << indent << "};\n";
}

// Writes only when the text changed, so that an unchanged layout rebuilds nothing.
void writeFile(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::stringstream old;
      old << in.rdbuf();
      if (old.str() == text) return;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw Failure{"cannot write " + path};
  out << text;
  if (!out) throw Failure{"cannot write " + path};
}

int generateLayout(const std::string& xml, const std::string& outPath) {
  pugi::xml_document doc;
  auto result = doc.load_file(xml.c_str());
  if (!result) throw Failure{xml + ": " + result.description()};
  pugi::xml_node root = doc.child("form");
  if (!root) throw Failure{xml + ": no <form>"};
  Form f;
  f.layoutName = layoutNameOf(xml);
  f.name = f.layoutName;
  if (!isIdentifier(f.name) || kReserved.count(f.name))
    throw Failure{xml + ": the layout name cannot be a C++ name"};
  std::set<std::string> names;
  std::set<int> tags{1};
  collect(root, f, names, tags, xml);
  // A member cannot take its struct's name.
  for (const auto& w : f.widgets) {
    if (w.name == f.name || w.alias == f.name)
      throw Failure{xml + ": a widget takes the layout's own name " + f.name};
  }

  std::ostringstream o;
  o << "// Generated by pilgrim-layoutgen from " << f.layoutName << ".xml; do not edit.\n";
  o << "#pragma once\n\n#include \"framework/layout.h\"\n\nnamespace pilgrim::layouts {\n\n";
  writeForm(o, f, "");
  o << "\n}  // namespace pilgrim::layouts\n";
  writeFile(outPath, o.str());
  return 0;
}

int generateCatalogue(const std::string& outPath, const std::vector<std::string>& names) {
  std::ostringstream o;
  o << "// Generated by pilgrim-layoutgen; do not edit.\n#pragma once\n\n";
  for (const auto& n : names) o << "#include \"layouts/" << n << ".h\"\n";
  o << "\nnamespace pilgrim::layouts {\n\n";
  o << "// Every layout of the catalogue with every constant of its form.\n";
  o << "inline constexpr LayoutInfo " << layoutNameOf(outPath) << "[] = {\n";
  for (const auto& n : names) o << "    {" << n << "::name, " << n << "::widgets},\n";
  o << "};\n\n}  // namespace pilgrim::layouts\n";
  writeFile(outPath, o.str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 2 && args[0] == "--catalogue") {
      return generateCatalogue(args[1], {args.begin() + 2, args.end()});
    }
    if (args.size() == 2) return generateLayout(args[0], args[1]);
    std::cerr << "usage: pilgrim-layoutgen LAYOUT.xml OUT.h | --catalogue OUT.h NAME...\n";
    return 2;
  } catch (const Failure& f) {
    std::cerr << "pilgrim-layoutgen: " << f.what << "\n";
    return 1;
  }
}
