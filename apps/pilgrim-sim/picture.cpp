// The picture of a screen: a plain SVG at the design size, drawn from the widgets as they stand.
#include "pilgrim-sim/picture.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "pilgrim-sim/inspect.h"

namespace pilgrim::scenario::picture {

namespace {

// The screen the layouts are laid out for.
constexpr float kDesignWidth = 1280, kDesignHeight = 720;

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

struct Drawing {
  std::ostringstream body;
  int widgets = 0;
};

void draw(Drawing& d, const sim::Node& n, bool isRoot) {
  if (!n.isLive() || !n.isVisible()) return;  // a hidden widget and all it holds are not drawn
  if (!isRoot) {
    auto a = n.convertToWorldSpace({0, 0});
    auto size = n.getContentSize();
    auto b = n.convertToWorldSpace({size.width, size.height});
    const double left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    const double w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    // The engine counts y up from the bottom of the screen, SVG down from its top.
    const double top = kDesignHeight - bottom - h;
    std::string name = n.getName().empty() ? n.getClassName() : n.getName();
    if (n.isForm() && !n.getXmlName().empty()) name = n.getXmlName();
    d.body << "<g data-widget=\"" << escape(name) << "\">";
    d.body << "<title>" << escape(name) << " " << escape(n.getClassName()) << "</title>";
    const auto pictures = n.isVisibleSelf() ? inspect::shownPictures(n)
                                            : std::vector<host::Picture>{};
    if (w > 0 && h > 0) {
      d.body << "<rect x=\"" << num(left) << "\" y=\"" << num(top) << "\" width=\"" << num(w)
             << "\" height=\"" << num(h) << "\" fill=\""
             << (pictures.empty() ? "none" : "#dde6f0") << "\" fill-opacity=\"0.5\" stroke=\""
             << (pictures.empty() ? "#b0b0b0" : "#5a7fa8") << "\" stroke-width=\"1\"/>";
    }
    if (!pictures.empty()) {
      // A picture is named by its sheet and id: the headless host has no pixels to draw.
      std::string label;
      for (const auto& p : pictures) {
        label += (label.empty() ? "" : " ") + p.atlas + " " + std::to_string(p.id);
      }
      d.body << "<text class=\"picture\" x=\"" << num(left + 2) << "\" y=\"" << num(top + 10)
             << "\" font-size=\"9\" fill=\"#5a7fa8\">" << escape(label) << "</text>";
    }
    std::string text = n.isVisibleSelf() && !n.isPassword() && n.getClassName() != "SkeletonPlayer"
                           ? n.getString()
                           : std::string();
    if (n.isPassword() && !n.getString().empty()) text = "***";
    if (!text.empty()) {
      host::Color3 c = inspect::textColour(n);
      // White text on the white page would not show: it is outlined.
      const double size2 = std::clamp(h > 0 ? h * 0.6 : 16.0, 9.0, 28.0);
      d.body << "<text class=\"text\" x=\"" << num(left + 2) << "\" y=\"" << num(top + std::max(size2, h / 2 + size2 / 3))
             << "\" font-size=\"" << num(size2) << "\" fill=\"rgb(" << c.r << "," << c.g << ","
             << c.b << ")\" stroke=\"#404040\" stroke-width=\"0.3\">";
      std::istringstream lines(text);
      bool first = true;
      for (std::string line; std::getline(lines, line);) {
        d.body << "<tspan x=\"" << num(left + 2) << "\"" << (first ? "" : " dy=\"1.2em\"") << ">"
               << escape(line) << "</tspan>";
        first = false;
      }
      d.body << "</text>";
    }
    d.body << "</g>\n";
    ++d.widgets;
  }
  for (const auto& c : n.getChildren()) draw(d, static_cast<const sim::Node&>(*c), false);
}

}  // namespace

std::string escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control bytes are no XML characters: a server text holding one still makes a picture.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
          out += ' ';
        } else {
          out += c;
        }
    }
  }
  return out;
}

int write(std::ostream& out, const sim::Node& root) {
  Drawing d;
  draw(d, root, true);
  const std::string name = root.getXmlName().empty() ? root.getName() : root.getXmlName();
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(kDesignWidth)
      << "\" height=\"" << num(kDesignHeight) << "\" viewBox=\"0 0 " << num(kDesignWidth) << " "
      << num(kDesignHeight) << "\" font-family=\"sans-serif\">\n"
      << "<title>" << escape(name) << "</title>\n"
      << "<rect x=\"0\" y=\"0\" width=\"" << num(kDesignWidth) << "\" height=\""
      << num(kDesignHeight) << "\" fill=\"#ffffff\" stroke=\"#000000\"/>\n"
      << d.body.str() << "</svg>\n";
  return d.widgets;
}

}  // namespace pilgrim::scenario::picture
