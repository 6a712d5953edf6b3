// The host's UI toolkit as the layer sees it: a scene graph of widgets loaded from layout files.
// One abstract node type carries the operations of every widget class; a class name tells which
// of them the node really serves (a label has no rows, a list has no picture states). A host
// implementation answers an operation its class lacks with its neutral value.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/guarded.h"
#include "host/value.h"

namespace pilgrim::host {

struct Point {
  float x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
struct Size {
  float width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};
struct Color3 {
  int r = 255, g = 255, b = 255;
  friend bool operator==(const Color3&, const Color3&) = default;
};

// A picture of a widget state: a picture id in an atlas, or a named frame of an atlas.
struct Picture {
  std::string atlas;
  int id = -1;
  std::string frame;
  std::string sound;
  int effectid = -1;
  friend bool operator==(const Picture&, const Picture&) = default;
};

// Which family of events a handler is registered for.
enum class EventKind {
  Touch,         // ids 0-6: down, drag inside, drag outside, up inside, up outside, tap, long
  ListIndex,     // id 0: index selected
  TextField,     // ids 0 return, 1 delete backward, 2 the text changed (multi-line inputs)
  CheckState,    // check-state change
  TabIndex,      // tab page change
  PageExchange,  // page view asks for a page
};

class Widget;

// What the host passes with a widget event.
struct WidgetEvent {
  EventKind kind = EventKind::Touch;
  int id = 0;
  float x = 0, y = 0;
  Widget* widget = nullptr;
  int index = -1;  // list index, tab index or page index
  int nodeId = -1; // page view: the id of the page's bag node
  bool checked = false;
};
using EventCallback = Guarded<void(const WidgetEvent&)>;

struct Action;

class Widget : public Object, public std::enable_shared_from_this<Widget> {
 public:
  // identity
  virtual int getTag() const = 0;
  virtual void setTag(int tag) = 0;
  virtual const std::string& getName() const = 0;
  virtual const std::string& getClassName() const = 0;
  // the layout file a form was made from ("" for other nodes)
  virtual const std::string& getXmlName() const = 0;
  // false once the node was closed or released by the host: it must not be used any more
  virtual bool isLive() const = 0;

  // tree
  virtual Widget* getParent() const = 0;
  virtual std::vector<std::shared_ptr<Widget>> getChildren() const = 0;
  virtual void addChild(std::shared_ptr<Widget> child, int zOrder = 0) = 0;
  virtual void removeChild(Widget& child) = 0;
  virtual void removeFromParent() = 0;
  virtual void removeAllChildren() = 0;
  virtual void reorderChild(Widget& child, int zOrder) = 0;
  virtual int getZOrder() const = 0;

  // forms: the tag map of the form's own layout
  virtual std::shared_ptr<Widget> getNodeByTag(int tag) const = 0;
  virtual void updateTagMap(int tag, std::shared_ptr<Widget> node) = 0;
  // closes a form: it leaves its parent and stops being live
  virtual void close() = 0;

  // geometry (position of the anchor point in the parent's space, design pixels)
  virtual Point getPosition() const = 0;
  virtual void setPosition(Point p) = 0;
  virtual Point getAnchorPoint() const = 0;
  virtual void setAnchorPoint(Point p) = 0;
  virtual Size getContentSize() const = 0;
  virtual void setContentSize(Size s) = 0;
  virtual float getScaleX() const = 0;
  virtual float getScaleY() const = 0;
  virtual void setScaleX(float s) = 0;
  virtual void setScaleY(float s) = 0;
  void setScale(float s) { setScaleX(s); setScaleY(s); }
  virtual float getRotation() const = 0;
  virtual void setRotation(float degrees) = 0;
  // the point `p` of the node's own space in world space
  virtual Point convertToWorldSpace(Point p) const = 0;

  // appearance
  virtual bool isVisible() const = 0;
  virtual void setVisible(bool v) = 0;
  // Hides or shows the widget's own picture and text only: its children keep showing.
  virtual bool isVisibleSelf() const = 0;
  virtual void setVisibleSelf(bool v) = 0;
  // Whether touches reach the widget. A widget that is hidden (itself or a parent) or takes no
  // touches gets none of its touch events; its children still get theirs.
  virtual bool isTouchEnabled() const = 0;
  virtual void setTouchEnabled(bool on) = 0;
  virtual int getOpacity() const = 0;
  virtual void setOpacity(int opacity) = 0;
  virtual Color3 getColor() const = 0;
  virtual void setColor(Color3 c) = 0;
  virtual bool isEnabled() const = 0;
  virtual void setEnabled(bool e) = 0;
  virtual bool isGray() const = 0;
  virtual void setGray(bool g) = 0;

  // text of labels, buttons and text fields
  virtual std::string getString() const = 0;
  virtual void setString(const std::string& text) = 0;
  // bitmap-font labels: font file and prefix
  virtual std::string getFileName() const = 0;
  virtual std::string getPrefix() const = 0;
  virtual void setString(const std::string& file, const std::string& prefix,
                         const std::string& text) = 0;
  // text fields: adds text after what the field holds
  virtual void appendString(const std::string& text, bool notify, bool moveCursor) = 0;
  // text fields (KXTextFieldExtra): adds an emote picture, an id of the rich-text creator's
  // default picture sheet; the field's plain text (getString) gives it as its id between two "#"
  virtual void appendString(int pictureId) = 0;
  // text fields (KXTextFieldExtra): the content as rich-text markup, one paragraph: typed text as
  // spans of the five attributes s, t, r, g, b (the field's font size and text colour), each
  // picture as a span of `i` alone; the empty paragraph "<P />" when the field holds nothing
  virtual std::string getTextXML_String() const = 0;
  // text fields: whether input is masked (passwords); masked text never reaches a log
  virtual bool isPassword() const = 0;
  virtual void enablePassword(bool on) = 0;
  // text fields: 0 left, 1 centred, 2 right
  virtual int getHorizontalAlignment() const = 0;
  virtual void setHorizontalAlignment(int alignment) = 0;
  // the font of labels and text fields
  virtual std::string getFontName() const = 0;
  // multi-line inputs (MultiLineTextInput): the area it takes input in and the most characters
  virtual void setInputArea(Size area) = 0;
  virtual void setCharLimit(int count) = 0;
  virtual int getCharLimit() const = 0;
  virtual bool isWidthConstraint() const = 0;
  virtual float getWidthConstraint() const = 0;
  // font size of labels and text fields
  virtual float getFontSize() const = 0;
  virtual void setFontSize(float size) = 0;
  // text fields: what shows while the field is empty, in its own colour, and the most
  // characters the field takes (0: no limit); input past the limit is refused
  virtual std::string getPlaceHolder() const = 0;
  virtual void setPlaceHolder(const std::string& text) = 0;
  virtual Color3 getColorSpaceHolder() const = 0;
  virtual void setColorSpaceHolder(Color3 c) = 0;
  virtual int getMaxCharCount() const = 0;
  virtual void setMaxCharCount(int count) = 0;

  // pictures of the widget's states (0 normal, 1 pressed, 2 disabled ...)
  virtual std::optional<Picture> getWidgetState(int state) const = 0;
  virtual void setWidgetState(int state, const Picture& picture) = 0;
  virtual int getStateType() const = 0;
  virtual void setStateType(int state) = 0;

  // events: the handler's name travels with the callback so that tools and the guide can find
  // a widget by what is bound to it
  virtual void registerEventHandler(EventKind kind, int id, const std::string& handlerName,
                                    EventCallback callback) = 0;
  // rich text (KXTextList): a tap on an underlined span reports the span's index (from 0);
  // a tap on the text elsewhere reports nothing
  virtual void registerUnderLineSelectScriptHandler(Guarded<void(int span)> handler) = 0;

  // timed actions
  virtual void runAction(std::shared_ptr<const Action> action) = 0;
  virtual void stopAllActions() = 0;
  virtual int numberOfRunningActions() const = 0;
  // running actions by the tag of their outermost action
  virtual bool hasActionByTag(int tag) const = 0;
  virtual void stopActionByTag(int tag) = 0;

  // a look made of a node (a skeleton, sprite or animation player) for a widget state; it is
  // drawn in place of the state's picture
  virtual void setWidgetStateNode(int state, std::shared_ptr<Widget> look) = 0;
  virtual std::shared_ptr<Widget> getWidgetStateNode(int state) const = 0;

  // lists (KXListViewScroll, KXListView): rows are forms made from the row layout
  virtual std::string getChildXML() const = 0;
  virtual void setChildXML(const std::string& xmlName) = 0;
  virtual void addNode(std::shared_ptr<Widget> row) = 0;
  virtual void insertNodeByIndex(std::shared_ptr<Widget> row, int index) = 0;
  virtual void removeNode(int index) = 0;
  virtual void removeListNodeAll() = 0;
  virtual int getListNodeCount() const = 0;
  virtual std::shared_ptr<Widget> getNodeByIndex(int index) const = 0;
  virtual void RefreshLayout() = 0;
  virtual Point getContentOffset() const = 0;
  virtual void setContentOffset(Point p) = 0;
  // scrolls the content to the offset over the time (linearly; at once for 0 or less)
  virtual void setContentOffsetInDuration(Point p, double seconds) = 0;
  virtual int getSelectedIndex() const = 0;
  virtual void setSelectedIndex(int index) = 0;
  // scroll direction (0 horizontal, 1 vertical from the top, 3 vertical with rows that do not
  // fill the view gathered at its bottom), bouncing past the ends, and the size of the
  // inner container that holds the rows (as the last layout left it)
  virtual int getDirection() const = 0;
  virtual void setDirection(int direction) = 0;
  virtual bool isBounceable() const = 0;
  virtual void setBounceable(bool on) = 0;
  virtual Size getContainerSize() const = 0;

  // tab pages (KXTablePage) and page views (KXPageView)
  virtual int getPageCount() const = 0;
  virtual void initPags(int count) = 0;
  virtual std::shared_ptr<Widget> getPageItem(int index) const = 0;
  virtual int getCurrentIndex() const = 0;
  virtual void setCurrentSelectedIndex(int index) = 0;
  virtual std::shared_ptr<Widget> getNodeById(int id) const = 0;
  // page views: turns to page `page` counted from 1; the view then asks for the pages that come
  // into view (its page-exchange event with the page from 0 and the bag node showing it)
  virtual void resetPageIndex(int page) = 0;

  // lists: the scroll bar that follows the list
  virtual void setScrollbar(std::shared_ptr<Widget> bar) = 0;
  virtual std::shared_ptr<Widget> getScrollbar() const = 0;

  // check boxes and scroll bars
  virtual bool isChecked() const = 0;
  virtual void setChecked(bool c) = 0;
  virtual float getPercentage() const = 0;
  virtual void setPercentage(float p) = 0;
  // A progress bar's midpoint, from which it fills: (0, 0) its left end, (1, 0) its right end.
  virtual void setMidpoint(float x, float y) = 0;

  // render batches (class WidgetBatch): the widgets whose backgrounds the batch draws in one pass
  virtual void addBatchNode(std::shared_ptr<Widget> node) = 0;
  virtual void removeAllBatchNodes() = 0;
  virtual int getBatchNodeCount() const = 0;

};

using WidgetPtr = std::shared_ptr<Widget>;

}  // namespace pilgrim::host
