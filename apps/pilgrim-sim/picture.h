// The picture of a screen as a file leaves it, for a designer to look at in any browser: a plain
// SVG at the design size (1280 x 720), each shown widget's box where the layout and the layer put
// it, its text in its colour (escaped: texts come from the server and the players), its picture
// named by sheet and id (the headless host draws no pixels). Hidden widgets and all they hold
// are left out.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "sim/node.h"

namespace pilgrim::scenario::picture {

// Writes the picture of the form `root`; the number of widgets drawn.
int write(std::ostream& out, const sim::Node& root);
// A text as SVG takes it: & < > " ' written as entities, control bytes as blanks.
std::string escape(std::string_view text);

}  // namespace pilgrim::scenario::picture
