// What the scenario runner reads of the headless host and the layer: screens, widgets by handler,
// name or tag, the texts and pictures they show, and the listings that let a scenario's writer
// find every name without reading the layer's code.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/operations.h"
#include "host/value.h"
#include "sim/sim_host.h"

namespace pilgrim {
class Client;
class ScreenCatalogue;
}

namespace pilgrim::scenario::inspect {

bool layoutExists(sim::Host& host, const std::string& name);
// The form of the registered instance of a screen, else the newest live form of that layout.
sim::NodePtr screenRoot(sim::Host& host, Client& client, const std::string& name);

struct Target {
  sim::NodePtr node;
  const sim::Binding* binding = nullptr;  // when found by its handler's name
  std::string error;
  // The path names a row or cell the list or view does not hold now: the layer made fewer
  // rows than the file expects, which is a failed expectation, not a fault of the file.
  bool missingRow = false;
};
// A widget by handler name, layout name or #tag; `LIST[ROW]/...` goes into a list row,
// `VIEW[CELL]/...` into a cell of the page a bag or page view shows, `CHILD/...` into a child
// form.
Target findTarget(const sim::NodePtr& root, const std::string& path);
// Touches a widget of an open screen, found as `findTarget` finds it, with the event its handler
// is bound to (a plain touch when it was found by name or tag); false when there is no such
// widget.
bool touchTarget(sim::Host& host, Client& client, const std::string& screen,
                 const std::string& path);

// The cell forms of a bag (KXBackpack) or of the page a page view (KXPageView) shows, in order;
// empty for any other widget.
std::vector<sim::NodePtr> cells(const sim::Node& node);
bool isCellView(const sim::Node& node);

// Whether a path can name a widget of `screen`: "" when it can, else why not (a malformed
// segment, a row or cell of a laid-out widget that is no list, bag or page view). Names the
// layout does not hold are taken as they are: the layer adds widgets and binds handlers as it
// runs, so play resolves them.
// `also`, when given, is asked of the widget the layout holds at the path's end.
std::string checkTarget(sim::Host& host, Client& client, const std::string& screen,
                        const std::string& path,
                        const std::function<std::string(const sim::Node&)>& also = {});
// Why `select` cannot choose in a widget ("" when it is a list, tab page, bag or page view).
std::string notSelectable(const sim::Node& n, const std::string& name);

// Whether `ancestor` is `node` or one of its parents.
bool isInside(const sim::Node& node, const sim::Node& ancestor);

// Why a widget of the screen `root` is not shown, in words ("" when it is): the widget or the
// parent that is hidden ("hidden: its parent KXWidget74 is hidden"), the effect running on the
// one that hides it and how long it goes on ("hidden: row 3 of ListScroll255 moving, 0.08 s
// left"), or the enter effect that holds it out of the screen ("not on the screen yet: its panel
// KXWidget74 held out while fuwuqi2 fades in, 0.12 s left"). `onlyEffects` is set when every
// thing that hides it runs an effect that ends, `effectLeft` the longest of them: whether it
// shows when they are over only playing on can tell. With `showing` (it is known to show then)
// the words are the enter effects' ("sliding in", "fading in").
struct NotShown {
  std::string why;
  bool onlyEffects = false;
  double effectLeft = 0;
};
NotShown whyNotShown(sim::Host& host, const sim::Node& node, const sim::Node& root,
                     bool showing = false);
// The effect that ends running on a hidden widget, in words ("moving, 0.08 s left"), or "".
std::string hidingEffect(const sim::Clock& clock, const sim::Node& node, bool showing);
// Seconds as the transcript writes them: at most two decimals, no trailing zeros ("0.08", "1").
std::string seconds(double s);

host::Point center(const sim::Node& node);
bool contains(const sim::Node& node, host::Point p);
// Texts of the visible, live widgets under a node (rows and child forms too).
std::vector<std::string> visibleTexts(sim::Node& root);
// The picture a widget shows: its current state's, else its normal state's.
std::optional<host::Picture> shownPicture(const sim::Node& node);
// Every picture a widget shows: the animation picture its look plays (the look of its current
// state, else of its normal state: a frame animation, by its sheet and action id), then its own
// picture.
std::vector<host::Picture> shownPictures(const sim::Node& node);
// The text a widget shows: rich text's plain text; a widget holding rich text as children (a
// text list the layer lays its text into) the plain text of each, a line each; else its own
// text.
std::string shownText(const sim::Node& node);
// The text colour: a label's or text field's colour, rich text's first span's.
host::Color3 textColour(const sim::Node& node);
// The screen name on top of the screen stack, or "".
std::string topScreen(Client& client);

// What a player could see of the whole scene, every layer's live widgets with their texts,
// pictures, visibility, places and running actions, as one text: two equal texts mean that
// nothing on the screen changed between them.
std::string sceneState(sim::Host& host);

// Why a touch on a main-face icon opens nothing now, in words ("" when it may open something):
// no row of the dispatch has the icon, the server turned it off, it is on the folded bar, the
// bar is moving, or there is no task trace to follow.
std::string whyIconOpensNothing(Client& client, std::int64_t iconId);

struct ScreenInfo {
  std::string name;
  int widgets = 0;  // widgets of its layout; -1 when the layout cannot be loaded
  int bound = 0;    // widgets its binding uses
};
// Every screen binding of this build.
std::vector<ScreenInfo> screens(sim::Host& host, Client& client);

// `--screens SCREEN`: every widget of a form (rows, cells, tab pages and child forms too), one a
// line, indented by depth: name, #tag, class, the handler and event bound, text and picture.
// With `live` the form is an open one; else `root` is the layout as laid out and the handlers
// are those its binding declares.
// With `colours` a widget that shows a text gives its colour too (`dump`).
void printWidgets(std::ostream& out, sim::Host& host, Client& client, const sim::NodePtr& root,
                  bool live, bool colours = false);
// Where one handler serves several widgets of a form, what this one does: ` role "free
// single" (one of 4 widgets of HANDLER)` from the readable name the layout gives it, else a note
// to name it by its widget name; "" for a widget whose handlers serve it alone.
std::string roleOf(sim::Host& host, const ScreenCatalogue& catalogue, const sim::Node& n, bool live);
// The widgets of n's form that `handler` is bound to (by their names), in order.
std::vector<std::string> sharers(const ScreenCatalogue& catalogue, const sim::Node& n,
                                 const std::string& handler, bool live);
// The readable name a layout gives a widget (`alias="freeSingle"`), or "".
std::string aliasOf(sim::Host& host, const std::string& layout, const std::string& widget);
// A readable name in words: "goldTen" is "gold ten".
std::string words(std::string_view alias);
// The main face as the host draws it now: every icon (id, actor, shown or hidden, its place,
// picture, number, bar, badge skeletons) and label (id, text, colour); false while the face is
// not built (no icon made yet).
bool printMainface(std::ostream& out, sim::Host& host);
// `--codes [NAME]`: requests and modules with their numbers and fields; with a name, only the
// module or request of that name or number. False when no module or request has it.
bool printCodes(std::ostream& out, const std::string& only = {});
// The operation a host entry runs (the entry's own name when the table gives none).
std::string entryOperation(const std::string& entry);
// The parameter types of an operation, or of the host entry bound in its place; null when it
// takes its values as they come.
const typed::OpSignature* signatureOf(Client& client, const std::string& operation);
// An operation's parameters as `--operations` writes them: their names where the listing has
// them, else their kinds (NUMBER, TEXT, ...), `[X]` for one that may be left out, `VALUE...`
// for the values from there on; "" for an operation without parameters, "VALUE..." for one
// that takes its values as they come.
std::string signatureText(Client& client, const std::string& operation);
// The parameter names the listing gives, by operation.
const std::map<std::string, std::vector<std::string>, std::less<>>& parameterNameTable();
// Whether `values` fit the parameters of `operation`: "" when they do, else why not, in words.
std::string checkValues(Client& client, const std::string& operation, const List& values);

// `--icons`: every icon a tap on the main face reaches: its id, name, whether it sits on the
// folding bar or stays fixed, when a tap opens it, what it opens and whether that is built.
void printIcons(std::ostream& out, Client& client);

// `--operations`: the operations a scenario can call, the host entries it can play and the host
// calls it can expect.
void printOperations(std::ostream& out, sim::Host& host, Client& client);

}  // namespace pilgrim::scenario::inspect
