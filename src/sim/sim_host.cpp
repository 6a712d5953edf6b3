/*
 * Runs a game client's host services without a screen: widget trees come from XML layouts, and the
 * calls made on the host are answered from plain members and noted in a journal. One Host owns the
 * state; the services hold a reference to it and reach the shared journal, clock and each other
 * through it. An incoming push is lent to the network's read buffer, the registered entry
 * `handlemoudle` is called, and that handler pulls its fields with the read methods. An outgoing
 * request gathers typed values until it is flushed into the journal. Entries and the completion
 * handler must be registered before pushes or replies are delivered.
 */
#include "sim/sim_host.h"
#include "sim/richtext.h"
#include "sim/utf8_check.h"

#include <pugixml.hpp>
#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef PILGRIM_LAYOUT_DIR
// The fallback when the build names no folder. It is relative, so it resolves against the working
// directory of the process.
#define PILGRIM_LAYOUT_DIR "layouts/xml"
#endif

namespace pilgrim::sim {

// The environment variable wins over the built-in folder, even when it is set to an empty text.
std::string defaultLayoutDir() {
  if (const char* env = std::getenv("PILGRIM_LAYOUTS")) return env;
  return PILGRIM_LAYOUT_DIR;
}

// ---------------------------------------------------------------- layouts

namespace {

// The test keeps a missing attribute apart from one that is there: only the missing one is sure to
// give `def`, while a value that is no number reads as 0.
float attrF(const pugi::xml_node& n, const char* name, float def = 0) {
  auto a = n.attribute(name);
  return a ? a.as_float(def) : def;
}

// The layout name of a path "xml/<name>.xml" (or a bare name).
std::string_view layoutName(std::string_view p) {
  // "xml/bag.xml" loses its prefix, then its suffix, and becomes "bag"; "bag" passes unchanged.
  // The size test leaves a bare ".xml" whole instead of making an empty name, and plainName then
  // refuses it for its leading dot.
  if (p.starts_with("xml/")) p.remove_prefix(4);
  if (p.size() > 4 && p.ends_with(".xml")) p.remove_suffix(4);
  return p;
}

// A layout name is a plain file name: no folders, no way out of the layout folder.
bool plainName(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  // The parameter is unsigned because std::isalnum is undefined for negative values, which bytes
  // from 0x80 up would be as plain char on many platforms.
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-';
  });
}

}  // namespace

Factory::Factory(Host& host, std::string layoutDir)
    : host_(host), dir_(layoutDir.empty() ? defaultLayoutDir() : std::move(layoutDir)) {
  // createRichText is the creator CreateUtf8Text uses until another one is set.
  setTextCreator(createRichText);
}

// Each layout file is read once; every form of it is a copy of that first reading. Tab pages
// made from a layout of their own are live forms of that layout too.
NodePtr Factory::load(std::string_view name) {
  // Failed readings are not kept, so a layout that could not be read is tried again at the next
  // call.
  auto it = prototypes_.find(name);
  if (it == prototypes_.end()) {
    std::string key(name);
    NodePtr prototype = parse(key);
    if (!prototype) return nullptr;
    // The iterator is taken from emplace and not from the search above, because parse may load
    // other layouts for pages and cells and so insert into the same map meanwhile.
    it = prototypes_.emplace(std::move(key), PreparedLayout(std::move(prototype))).first;
  }
  return it->second.make(forms_);
}

NodePtr Factory::parse(const std::string& name) {
  // layoutFile makes the same test, since layoutError reaches it without passing here; this one
  // exists to put the refusal in the journal.
  if (!plainName(name)) {
    host_.journal().log("layout name refused: " + name);
    return nullptr;
  }
  std::string file = layoutFile(name);
  if (file.empty()) return nullptr;
  pugi::xml_document doc;
  auto result = doc.load_file(file.c_str());
  // A file that does not parse, or has no `form` root, gives null without a journal line.
  // layoutError reads the file again to tell why.
  if (!result) return nullptr;
  pugi::xml_node root = doc.child("form");
  if (!root) return nullptr;

  // Builds one element and, through itself, everything below it. It is a std::function so that the
  // lambda can name itself, and it captures by reference, so it may not outlive this call.
  std::function<NodePtr(const pugi::xml_node&, bool)> build =
      [&](const pugi::xml_node& x, bool isForm) -> NodePtr {
    // The root and an inline page are built as forms: their class and tag are fixed at WidgetForm
    // and 1, whatever the file says. A plain widget without a tag gets -1.
    std::string cls = isForm ? "WidgetForm" : x.attribute("class").as_string("Widget");
    int tag = isForm ? 1 : x.attribute("tag").as_int(-1);
    auto n = makeNode(cls, x.attribute("name").as_string(), tag);
    n->setPosition({attrF(x, "x"), attrF(x, "y")});
    n->setAnchorPoint({attrF(x, "ax"), attrF(x, "ay")});
    // A form without a size fills the 1280 by 720 scene that Windows sets up; a widget without one
    // has size zero.
    n->setContentSize({attrF(x, "w", isForm ? 1280 : 0), attrF(x, "h", isForm ? 720 : 0)});
    // From here on a setter runs only when its attribute is present, so an absent attribute leaves
    // the node's own default in place.
    if (auto a = x.attribute("visible")) n->setVisible(a.as_bool(true));
    if (auto a = x.attribute("opacity")) n->setOpacity(a.as_int(255));
    if (auto a = x.attribute("text")) n->setString(a.as_string());
    if (auto a = x.attribute("font")) n->setFont(a.as_string(), x.attribute("prefix").as_string());
    if (auto a = x.attribute("password")) n->setPassword(a.as_bool());
    if (auto a = x.attribute("wrap")) n->setWidthConstraint(true, a.as_float());
    if (auto a = x.attribute("checked")) n->setChecked(a.as_bool());
    if (auto a = x.attribute("row")) n->setChildXML(a.as_string());
    if (auto a = x.attribute("pages")) n->initPags(a.as_int());
    // A page view with `items` per page: three bags of that many items, each holding a cell
    // form of the `row` layout.
    if (auto a = x.attribute("items"); a && cls == "KXPageView") {
      // With items="12" this makes bag0, bag1 and bag2 with 12 items each, 36 cells in all, each
      // cell a separate copy of the row layout.
      for (int b = 0; b < 3; ++b) {
        auto bag = makeNode("KXBackpack", "bag" + std::to_string(b), -1);
        for (int i = 0; i < a.as_int(); ++i) {
          auto item = makeNode("KXBackpackItem", "", -1);
          // A row layout that cannot be loaded leaves the item empty, so the number of items still
          // follows the attribute.
          if (NodePtr cell = load(x.attribute("row").as_string())) item->addChild(cell, 0);
          bag->addChild(item, 0);
        }
        n->addBag(bag);
      }
    }
    if (auto a = x.attribute("direction")) n->setDirection(a.as_int(1));
    // `pic` and `frame` count only together with `atlas`. The picture goes into state 0, the state
    // that resetQuorelAnimate and getCurRectSize also use.
    if (auto a = x.attribute("atlas")) {
      host::Picture p;
      p.atlas = a.as_string();
      p.id = x.attribute("pic").as_int(-1);
      p.frame = x.attribute("frame").as_string();
      n->setWidgetState(0, p);
    }
    // Elements other than `widget` and `page` are passed over without a word.
    for (auto c : x.children()) {
      std::string el = c.name();
      if (el == "widget") {
        n->addChild(build(c, false), c.attribute("z").as_int(0));
      } else if (el == "page") {
        NodePtr item = makeNode("KXTablePageItem", c.attribute("name").as_string(),
                                              c.attribute("tag").as_int(-1));
        NodePtr table;
        // A page either names another layout, which is loaded and cached like any other, or holds
        // its widgets inline. The inline one is built as a form and needs a tag map of its own,
        // because load is not there to prepare it.
        if (auto xml = c.attribute("xml")) {
          table = load(xml.as_string());
        } else {
          table = build(c, true);
          table->buildTagMap();
        }
        // The page item is added even when its layout failed to load, so the later pages keep
        // their index.
        if (table) item->addChild(table, 0);
        n->addPageItem(item);
      }
    }
    return n;
  };
  NodePtr form = build(root, true);
  // newestForm and existingForms find forms by this XML name, which is the file's name and not the
  // `name` attribute. The attribute, when empty, is filled from it on the next line.
  form->setXmlName(name);
  if (form->getName().empty()) form->setName(name);
  // The map is built after the whole tree stands, so that widgets added by the recursion are part
  // of it.
  form->buildTagMap();
  form->setCurrentSelectedIndex(-1);
  // Tab pages show their first page.
  form->walk([](Node& n) {
    if (!n.pageItems().empty()) n.setCurrentSelectedIndex(0);
  });
  return form;
}

std::string Factory::layoutFile(const std::string& name) const {
  if (!plainName(name)) return {};
  // The error_code form keeps the file system calls from throwing; a path that cannot be examined
  // counts as absent.
  std::error_code ec;
  // The main folder comes first and the extra folders follow in their order, so the first match
  // hides files of the same name further on.
  auto p = std::filesystem::path(dir_) / (name + ".xml");
  if (std::filesystem::exists(p, ec)) return p.string();
  for (const auto& d : extraDirs_) {
    auto q = std::filesystem::path(d) / (name + ".xml");
    if (std::filesystem::exists(q, ec)) return q.string();
  }
  return {};
}

// Hands out a fresh copy of a layout under the host's clock, or null when the layout cannot be
// loaded. The form is remembered only weakly, so the caller's pointer or the parent's decides how
// long it lives.
host::WidgetPtr Factory::CreateLightUI(const std::string& path) {
  NodePtr form = load(layoutName(path));
  if (!form) return nullptr;
  form->setClock(&host_.clock());
  forms_.push_back(form);
  if (forms_.size() >= sweepAt_) {
    // Dead entries are swept only when the list reaches the threshold, which is then set to twice
    // the survivors and at least 64. With 50 left the next sweep comes at 100, with 20 left at 64,
    // so the cost per new form stays small on average.
    std::erase_if(forms_, [](const std::weak_ptr<Node>& w) { return w.expired(); });
    sweepAt_ = std::max<std::size_t>(64, 2 * forms_.size());
  }
  return form;
}

void Factory::setDefaultPictureSheet(const std::string& sheet) {
  pictureSheet_ = sheet;
  host_.journal().host("UiTrellFactory.setDefaultPictureSheet", {Value(sheet)});
}

void Factory::loadUI_XML(const std::string& path) {
  // Nothing is read at this call; load reads a layout when a form of it is first wanted.
  host_.journal().host("UiTrellFactory.loadUI_XML", {Value(path)});
}

host::WidgetPtr Factory::CreateUtf8Text(const std::string& markup, bool widthConstrained,
                                        float width) {
  // Without a creator the answer is null, the same as for text that is not markup, so callers have
  // one case to handle.
  if (!textCreator_) return nullptr;
  NodePtr n = textCreator_(markup, widthConstrained, width);
  // Null for plain text is an ordinary answer and stays out of the journal. A refusal is logged
  // only when the first character that is not blank is "<".
  if (n) {
    n->setClock(&host_.clock());
  } else if (auto at = markup.find_first_not_of(" \t\r\n");
             at != std::string::npos && markup[at] == '<') {
    // Markup the creator does not take: the layer shows it plain or drops its row, and a
    // scenario's transcript says why.
    constexpr std::size_t kShown = 80;
    // The excerpt is cut at 80 bytes and then moved back off UTF-8 continuation bytes. If a
    // three-byte character begins at byte 79, byte 80 is a continuation, the cut moves to 79 and
    // the character is dropped whole. A text that fits is not touched.
    std::size_t cut = std::min(markup.size(), kShown);
    while (cut > 0 && cut < markup.size() && (static_cast<unsigned char>(markup[cut]) & 0xC0) == 0x80)
      --cut;
    host_.journal().log("UiTrellFactory.CreateUtf8Text refused markup it does not take: " +
                        markup.substr(0, cut) + (cut < markup.size() ? "..." : ""));
  }
  return n;
}

host::WidgetPtr Factory::createNode(const std::string& className) {
  auto n = makeNode(className);
  n->setClock(&host_.clock());
  return n;
}

host::WidgetPtr Factory::createSprite(const std::string& path) {
  // A path that begins with the package path is taken as present without a lookup; any other must
  // exist among the uploads. An entry in `brokenPictures` overrules both, which lets a scenario
  // make a packaged picture fail.
  bool packaged = path.rfind(host_.ext().packagePath, 0) == 0;
  if (brokenPictures.contains(path) || (!packaged && !host_.uploads().fileExists(path))) {
    return nullptr;
  }
  auto n = makeNode("Sprite", path);
  // The picture itself is not opened: every sprite has the configured `spriteSize`.
  n->setContentSize(spriteSize);
  n->setClock(&host_.clock());
  return n;
}

host::WidgetPtr Factory::createScale9Sprite(const std::string& path, float inset) {
  // A plain sprite is made first to reuse its existence tests and its size, then dropped on
  // return. The static cast holds because createSprite returns either null or a Node from
  // makeNode.
  auto sprite = std::static_pointer_cast<Node>(createSprite(path));
  if (!sprite) return nullptr;
  auto n = makeNode("Scale9Sprite", path);
  n->setContentSize(sprite->getContentSize());
  n->setInset(inset);
  n->setClock(&host_.clock());
  return n;
}

std::optional<std::string> Factory::DecryptBase64File(const std::string& path) {
  host_.journal().host("UiTrellFactory.DecryptBase64File", {Value(path)});
  // Nothing is decoded: the content is what `encodedFiles` holds for this path, and no value means
  // the path is not listed there, which differs from an empty content.
  auto it = encodedFiles.find(path);
  if (it == encodedFiles.end()) return std::nullopt;
  return it->second;
}

host::WidgetPtr Factory::createMultiLineTextInput(const std::string& text, const std::string& font,
                                                  float size) {
  auto n = makeNode("MultiLineTextInput");
  n->setFontName(font);
  n->setFontSize(size);
  n->setString(text);
  n->setClock(&host_.clock());
  return n;
}

NodePtr Factory::newestForm(const std::string& name) const {
  // Walks from the last form made to the first and skips those that are gone or no longer live, so
  // a reopened screen is found before an older one of the same layout.
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    auto n = it->lock();
    if (n && n->isLive() && n->getXmlName() == name) return n;
  }
  return nullptr;
}

std::map<std::string, int> Factory::existingForms() const {
  std::map<std::string, int> out;
  for (const auto& w : forms_) {
    // Counts each form that something still holds, live or not. A closed form that shows up here
    // is therefore still referenced somewhere, while newestForm would pass it over.
    if (auto n = w.lock()) ++out[n->getXmlName()];
  }
  return out;
}

NodePtr Factory::layoutTree(const std::string& name) {
  // Makes a copy as CreateLightUI does, but does not add the tree to `forms_` itself, so looking
  // at a layout does not count as opening it.
  NodePtr form = load(name);
  if (form) form->setClock(&host_.clock());
  return form;
}

// Tells why a layout fails to load, as "file:line:column: reason". An empty text means either that
// it reads well or that there is no such file.
std::string Factory::layoutError(const std::string& name) const {
  std::string file = layoutFile(name);
  if (file.empty()) return {};
  pugi::xml_document doc;
  auto result = doc.load_file(file.c_str());
  if (result) {
    return doc.child("form") ? std::string() : file + ": the layout has no <form> element";
  }
  if (result.offset < 0) return file + ": " + result.description();
  // pugixml gives a byte offset; count lines and characters up to it.
  std::ifstream in(file, std::ios::binary);
  // The file is read in binary so that the bytes match the parser's offset; text mode could change
  // the line ends on some platforms.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(result.offset), text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
         result.description();
}

std::vector<std::string> Factory::layoutNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  // Only the main folder is listed, not the extra ones. The iterator's order is unspecified, hence
  // the sort; a folder that cannot be opened gives an empty list.
  for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
    if (e.path().extension() == ".xml") out.push_back(e.path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// ---------------------------------------------------------------- windows

Windows::Windows(Host& host) : host_(host), scene_(makeNode("Scene", "scene")) {
  scene_->setClock(&host_.clock());
  scene_->setContentSize({1280, 720});
  // The z order follows the list: UiLayer 0, MainfaceLayer 1, UIBoardLayer 2, RollHintLayer 3. The
  // window layer, added later at 1000, stays above them.
  int z = 0;
  for (auto [id, name] : {std::pair{host::LayerId::Ui, "UiLayer"},
                          std::pair{host::LayerId::Mainface, "MainfaceLayer"},
                          std::pair{host::LayerId::UIBoard, "UIBoardLayer"},
                          std::pair{host::LayerId::RollHint, "RollHintLayer"}}) {
    auto layer = makeNode("Layer", name);
    layer->setContentSize({1280, 720});
    scene_->addChild(layer, z++);
    layers_[id] = layer;
  }
}

// `at` throws for an id that the constructor made no layer for, where `operator[]` would quietly
// insert a null one.
host::WidgetPtr Windows::getLayer(host::LayerId layer) { return layers_.at(layer); }

void Windows::addWindow(host::WidgetPtr window) {
  if (!window) return;
  // The window layer is made with the first window and takes the frame size known at that moment,
  // so setFrameSize has to come earlier to count.
  if (!windowLayer_) {
    windowLayer_ = makeNode("Layer", "WindowLayer");
    windowLayer_->setContentSize(winSize_);
    scene_->addChild(windowLayer_, 1000);
  }
  windowLayer_->addChild(std::move(window));
}

void Windows::removeWindow(host::Widget& window) {
  // Only a direct child of the window layer is removed; a widget that hangs elsewhere keeps its
  // place.
  if (windowLayer_ && window.getParent() == windowLayer_.get()) window.removeFromParent();
}

void Windows::setFrameSize(float width, float height) {
  winSize_ = {width, height};
  host_.journal().host("WindowManager.setFrameSize", {Value(static_cast<double>(width)),
                                                      Value(static_cast<double>(height))});
}

std::vector<host::WidgetPtr> Windows::windowNodes() const {
  // Before the first window there is no layer yet, and the list is empty.
  return windowLayer_ ? windowLayer_->getChildren() : std::vector<host::WidgetPtr>{};
}

void Windows::setUiRoot(host::WidgetPtr root) { uiRoot_ = std::move(root); }

void Windows::setTopWindow(host::Widget& form) {
  host::Widget* parent = form.getParent();
  if (!parent) return;
  // The form itself takes part in the search, so it rises on every call: among z orders 0, 3 and 5
  // it goes to 6, and a second call moves it to 7. Starting at 0 puts it at 1 or more even when
  // all siblings are negative.
  int top = 0;
  for (const auto& c : parent->getChildren()) top = std::max(top, c->getZOrder());
  parent->reorderChild(form, top + 1);
  host_.journal().host("WindowManager.setTopWindow", {Value(form.getXmlName())});
}

void Windows::setTopMost(host::Widget& form, bool on) {
  // The cast relies on every widget of this host being a Node; a widget of another kind may not be
  // passed in.
  static_cast<Node&>(form).topMost = on ? 1 : 0;
  host_.journal().host("WindowManager.setTopMost", {Value(form.getXmlName()), Value(on)});
}

// ---------------------------------------------------------------- game and platform

std::optional<std::int64_t> Hero::getPropValue(int propId) const {
  auto it = props.find(propId);
  // No value means the property is unknown, which callers can tell from a property that is 0.
  if (it == props.end()) return std::nullopt;
  return it->second;
}

std::string Hero::getPetSpecialProp(std::int64_t partnerId, int propId) const {
  auto it = petTexts.find({partnerId, propId});
  return it == petTexts.end() ? std::string() : it->second;
}

std::int64_t Extension::getHeroPetProp(std::int64_t partnerId, int propId) const {
  // The same map feeds Game::partnerIds, so a property set here also makes its partner appear in
  // the hero's list, unless an explicit order is given.
  const auto& partners = host_.gameCore().partners;
  auto it = partners.find({partnerId, propId});
  return it == partners.end() ? 0 : it->second;
}

int Hero::getPetNum() const { return static_cast<int>(game_.partnerIds().size()); }

std::int64_t Hero::getPetByID(int index) const {
  // The index begins at 0 and runs over the list that getPetNum counts; an index outside it gives
  // 0.
  const auto ids = game_.partnerIds();
  return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(index)] : 0;
}

std::vector<std::int64_t> Game::partnerIds() const {
  // An explicit order wins. Without one the ids come from the property map, whose keys are pairs
  // of partner and property: (7,1), (7,2), (9,1) give 7 and 9. Comparing with the last id is
  // enough because the keys of one partner stand together.
  if (!partnerOrder.empty()) return partnerOrder;
  std::vector<std::int64_t> ids;
  for (const auto& [key, value] : partners) {
    if (ids.empty() || ids.back() != key.first) ids.push_back(key.first);
  }
  return ids;
}

// Going back to the login road, a host tears down what the game showed: every form on the UI
// layer goes, so no screen of the account left stays on show or takes a touch.
void Game::ChangeRoleSucc() {
  host_.journal().host("CGame.ChangeRoleSucc");
  // Without a UI root there is nothing to close and the call is only journaled. Children that are
  // already closed are skipped, so they are not closed twice.
  if (host::WidgetPtr root = host_.windows().getUiRoot()) {
    for (const host::WidgetPtr& child : root->getChildren()) {
      if (child->isLive()) static_cast<Node&>(*child).close();
    }
  }
}
void Game::gameBattleLeave() { host_.journal().host("CGame.gameBattleLeave"); }

void Extension::setHeroPathStop() { host_.journal().host("ExtensionLib.setHeroPathStop"); }
void Extension::OpenImgFileDialog() { host_.journal().host("ExtensionLib.OpenImgFileDialog"); }

void Extension::pay(std::int64_t appId, const std::string& otherStr, std::int64_t id,
                    const std::string& name, const std::string& goodIcon, const std::string& desc,
                    std::int64_t fen) {
  // The payment ends in the journal: nothing is charged and no answer comes back from here.
  host_.journal().host("ExtensionLib.pay", {Value(appId), Value(otherStr), Value(id), Value(name),
                                            Value(goodIcon), Value(desc), Value(fen)});
}

void Extension::shareToWX(const std::string& text1, const std::string& text2,
                          const std::string& text3, const std::string& text4, std::int64_t n) {
  host_.journal().host("ExtensionLib.shareToWX",
                       {Value(text1), Value(text2), Value(text3), Value(text4), Value(n)});
}

host::WidgetPtr Cropper::getInstance() {
  host_.journal().host("FaceHeadModify.getInstance");
  // One node serves all callers until releaseInstance; the next call after that makes a new one.
  if (!instance_) instance_ = host_.factory().createNode("FaceHeadModify");
  return instance_;
}

bool Cropper::openFileDialog(const std::string& path, host::Size size) {
  host_.journal().host("FaceHeadModify.openFileDialog",
                       {Value(path), Value(static_cast<double>(size.width)),
                        Value(static_cast<double>(size.height))});
  // The call is journaled whether it succeeds or not; `openFails` lets a scenario play the failing
  // dialog.
  return !openFails;
}

std::string Cropper::saveCurSelRect(const std::string& fileName) {
  host_.journal().host("FaceHeadModify.saveCurSelRect", {Value(fileName)});
  // No file is written: the answer is just the path, so "face.png" gives "avatar/face.png".
  return "avatar/" + fileName;
}

void Cropper::releaseInstance() {
  host_.journal().host("FaceHeadModify.releaseInstance");
  // The node is taken from its parent first, because the parent holds a reference of its own and
  // dropping ours alone would leave the node in the tree.
  if (instance_) {
    if (auto* parent = instance_->getParent()) parent->removeChild(*instance_);
  }
  instance_.reset();
}


void Extension::openExitDialog() { host_.journal().host("ExtensionLib.openExitDialog"); }

std::string Extension::getSceneObjActorName(const std::string& objectName) {
  host_.journal().host("ExtensionLib.getSceneObjActorName", {Value(objectName)});
  auto it = sceneActors.find(objectName);
  // An object without an entry gets a name made from its own, so a scenario has to list only the
  // actors it cares about.
  return it == sceneActors.end() ? "actor_" + objectName : it->second;
}

void Extension::setHeroToMove(std::int64_t x, std::int64_t y) {
  host_.journal().host("ExtensionLib.setHeroToMove", {Value(x), Value(y)});
}

void Extension::setActorLiftBookRun(bool run) {
  host_.journal().host("ExtensionLib.setActorLiftBookRun", {Value(run)});
}

int TrellUtil::utf8CharCount(const std::string& text) const {
  int n = 0;
  for (unsigned char c : text) {
    // Every byte that is not a UTF-8 continuation begins a character: "a武" has four bytes and
    // counts 2.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

int Settings::getOneset(int i) const {
  // Settings are numbered from 1, so number 1 is the first value of the array; a number outside it
  // gives 0.
  return i >= 1 && i <= static_cast<int>(values.size()) ? values[i - 1] : 0;
}

std::int64_t Settings::SaveSysset(const std::array<int, 9>& v) {
  values = v;
  List shown;
  std::int64_t packed = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    shown.emplace_back(v[i]);
    // Each value that is not zero sets the bit of its index, whatever its size: 1, 0, 5 and then
    // zeros give 1 + 4 = 5. The full values stay in `values`, since the packed number cannot give
    // them back.
    if (v[i] != 0) packed |= std::int64_t{1} << i;
  }
  host_.journal().host("Systemset.SaveSysset", shown);
  return packed;
}

void Game::GameGuideExecute(bool flag) {
  host_.ext().guideExecute = flag;
  host_.journal().host("CGame.GameGuideExecute", {Value(flag)});
}

void Game::gameGuideFinish() { host_.journal().host("CGame.gameGuideFinish"); }

void Game::GameBattlePauseByGuide(bool flag) {
  host_.journal().host("CGame.GameBattlePauseByGuide", {Value(flag)});
}

void Game::call(const std::string& method, const List& args) {
  // Serves methods that have no function of their own; unlike Extension::call it has no answer to
  // give.
  host_.journal().host("CGame." + method, args);
}

void Extension::openUiNotDraw(bool notDraw) {
  // The flag is turned round: `worldDrawn` is true when the layer asks for drawing again.
  worldDrawn = !notDraw;
  host_.journal().host("ExtensionLib.openUiNotDraw", {Value(notDraw)});
}


std::string Extension::getHeroPetName(std::int64_t partnerId) const {
  auto it = petNames.find(partnerId);
  return it == petNames.end() ? "武将" + std::to_string(partnerId) : it->second;
}

std::string Extension::getHeroPetActorName(std::int64_t partnerId) const {
  auto it = petActors.find(partnerId);
  return it == petActors.end() ? "actor_" + std::to_string(partnerId) : it->second;
}

std::string Extension::getHeroPetFightName(std::int64_t partnerId) const {
  auto it = petFightActors.find(partnerId);
  return it == petFightActors.end() ? "fight_" + std::to_string(partnerId) : it->second;
}

std::int64_t Extension::getSceneType() {
  host_.journal().host("ExtensionLib.getSceneType");
  auto it = answers.find("getSceneType");
  // A scripted answer takes precedence over the scene that Registry::call noted through
  // enterScene. An answer that is not a number counts as 0.
  if (it == answers.end()) return sceneType_;
  const Value v = it->second({});
  return v.is_number() ? static_cast<std::int64_t>(v.as_number()) : 0;
}

Value Extension::call(const std::string& method, const List& args) {
  // The call is journaled before its answer runs, so anything the answer itself journals stands
  // after it. A method without an answer gives an empty Value.
  host_.journal().host("ExtensionLib." + method, args);
  auto it = answers.find(method);
  return it == answers.end() ? Value() : it->second(args);
}

void Servers::refreshServerList() { host_.journal().host("ServerList.refreshServerList"); }

// ---------------------------------------------------------------- accounts

void Accounts::getAllAcount() {
  // getAccount reads this snapshot, while login, edit and removal change `store_`. A change
  // therefore shows only after the next getAllAcount.
  loaded_ = store_;
  host_.journal().host("ScriptLib.getAllAcount");
}

std::string Accounts::getAccount(int i, int field) const {
  // Rows are numbered from 1 and at most ten are shown; a row outside gives an empty text for
  // every field.
  if (i < 1 || i > 10 || i > static_cast<int>(loaded_.size())) return {};
  const Saved& s = loaded_[static_cast<std::size_t>(i - 1)];
  switch (field) {
    case 0: return s.name;
    // The password itself is not handed out: a mask stands for it, and resolve turns the mask back
    // into the kept password when the layer sends it in.
    case 1: return s.name.empty() || s.password.empty() ? std::string() : host::kSavedPasswordMask;
    case 3: return s.name.empty() || s.server == 0 ? std::string() : std::to_string(s.server);
    default: return {};
  }
}

void Accounts::removeAccount(const std::string& name) {
  host_.journal().host("ScriptLib.removeAccount", {Value(name)});
  // An empty name matches nothing, so the nameless rows made by addGap stay. The snapshot keeps
  // the account until it is loaded again.
  std::erase_if(store_, [&](const Saved& s) { return !name.empty() && s.name == name; });
}

std::string Accounts::resolve(const std::string& name, const host::AccountPassword& pwd) const {
  // A typed password is used as it is; the mask is replaced by the password kept under `name`, or
  // by an empty text when no such account is saved.
  if (!pwd.isSaved()) return pwd.text();
  for (const auto& s : store_) {
    if (s.name == name) return s.password;
  }
  return {};
}

// The journal never holds a password: a typed one is a secret (shown as ***), the kept one is
// named as such.
Value Accounts::journalValue(const host::AccountPassword& pwd) const {
  return pwd.isSaved() ? Value("<saved>") : Value(pwd.text());
}

void Accounts::editAccount(const std::string& oldName, const host::AccountPassword& oldPwd,
                           const std::string& name, const host::AccountPassword& pwd) {
  // The set holds the positions of the journal arguments to hide: 1 is the old password and 3 the
  // new one. A kept password needs no hiding, as journalValue writes only its marker.
  std::set<std::size_t> secret;
  if (!oldPwd.isSaved()) secret.insert(1);
  if (!pwd.isSaved()) secret.insert(3);
  host_.journal().host("ScriptLib.editAccount",
                       {Value(oldName), journalValue(oldPwd), Value(name), journalValue(pwd)},
                       std::move(secret));
  // Both passwords are looked up under the old name, before any entry changes. If the new one is
  // the mask, the account is renamed and keeps its password.
  std::string kept = resolve(oldName, oldPwd);
  std::string next = resolve(oldName, pwd);
  for (auto& s : store_) {
    // The old password must be the one kept: a wrong one changes nothing.
    if (s.name != oldName || s.password != kept) continue;
    // Renaming onto another saved account is refused, since two entries would then share a name.
    // The entry being edited cannot trip this test, because its name is `oldName`, which differs
    // from `name` here.
    if (name != oldName && std::any_of(store_.begin(), store_.end(),
                                       [&](const Saved& o) { return o.name == name; })) {
      host_.journal().log("account library: " + name + " is saved already; nothing changed");
      return;
    }
    s.name = name;
    s.password = next;
    return;
  }
  host_.journal().log("account library: no saved account " + oldName + " with that password");
}

// Not beginning with "_" (2), and digits, letters and "_" only (0 otherwise).
int Accounts::isaccountname(const std::string& name) const {
  // "abc_1" gives 1, "_abc" gives 2, and "a-b" or an empty name gives 0. The underscore test comes
  // first because the rule below would accept a leading one.
  if (name.empty()) return 0;
  if (name.front() == '_') return 2;
  bool allowed = std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return c < 0x80 && (std::isalnum(c) || c == '_');
  });
  return allowed ? 1 : 0;
}

bool Accounts::numAndchar(const std::string& text) const {
  // The bound at 0x80 keeps the result independent of the locale, in which std::isalnum may accept
  // further bytes. An empty text is refused explicitly, since all_of is true for it.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return c < 0x80 && std::isalnum(c);
  });
}

void Accounts::login(const std::string& name, const host::AccountPassword& pwd, int kind) {
  std::set<std::size_t> secret;
  if (!pwd.isSaved()) secret.insert(1);
  host_.journal().host("ScriptLib.login", {Value(name), journalValue(pwd), Value(kind)},
                       std::move(secret));
  // The library keeps the accounts used to log in or register as saved accounts: a new one
  // goes last, a saved one keeps its place and notes the server.
  add(name, resolve(name, pwd), targetServer_);
}

void Accounts::quicklyRegist() {
  host_.journal().host("ScriptLib.quicklyRegist");
  // Both parts use the number of saved accounts before the insertion: with two saved, the new one
  // is guest1002 with password quick2. It goes first, where doStartgame looks.
  std::string name = "guest" + std::to_string(1000 + store_.size());
  store_.insert(store_.begin(), Saved{name, "quick" + std::to_string(store_.size()), targetServer_});
}

void Accounts::setInstGameSvr(std::int64_t serverId, std::int64_t roleId) {
  // Login, quicklyRegist and doStartgame note this server on an account, so the choice of server
  // has to come before them.
  targetServer_ = serverId;
  targetRole_ = roleId;
  host_.journal().host("ScriptLib.setInstGameSvr", {Value(serverId), Value(roleId)});
}

void Accounts::doStartgame() {
  host_.journal().host("ScriptLib.doStartgame");
  // The server is noted on the first saved account; with none saved only the journal changes.
  if (!store_.empty()) store_.front().server = targetServer_;
}

void Accounts::doStartgameInSDK() { host_.journal().host("ScriptLib.doStartgameInSDK"); }

void Accounts::add(const std::string& name, const std::string& password, std::int64_t server) {
  for (auto& s : store_) {
    // A nameless entry is not matched, so an empty name is appended each time as a row of its own.
    if (s.name == name && !name.empty()) {
      s.password = password;
      // Server 0 means none chosen and leaves the noted one: an account on server 5 stays on 5
      // when it is added again with 0.
      s.server = server ? server : s.server;
      return;
    }
  }
  store_.push_back({name, password, server});
}

// A gap takes up a row number while getAccount gives empty texts for its fields.
void Accounts::addGap() { store_.push_back({}); }

bool Accounts::holds(const std::string& name, const std::string& password) const {
  return std::any_of(store_.begin(), store_.end(),
                     [&](const Saved& s) { return s.name == name && s.password == password; });
}

// ---------------------------------------------------------------- sound, pictures, animations

void Audio::playEffect(const std::string& name) {
  // Sounds and music have journal kinds of their own, so they can be told from ordinary host
  // calls; the entry carries just the name.
  JournalEntry e;
  e.kind = JournalEntry::Kind::Sound;
  e.what = name;
  host_.journal().add(std::move(e));
}

void Audio::playMusic(const std::string& name) {
  JournalEntry e;
  e.kind = JournalEntry::Kind::Music;
  e.what = name;
  playing_ = true;
  host_.journal().add(std::move(e));
}

void Audio::stopMusic() {
  playing_ = false;
  host_.journal().host("AudioManage.stopMusic");
}

void Audio::playSceneEffect(int soundId) {
  host_.journal().host("AudioManage.playSceneEffect", {Value(soundId)});
}

void Audio::pauseMusic() {
  playing_ = false;
  host_.journal().host("AudioManage.pauseMusic");
}

void Audio::resumeMusic() {
  playing_ = true;
  host_.journal().host("AudioManage.resumeMusic");
}

int Audio::playXYEffect(const std::string& name, int where) {
  host_.journal().host("AudioManage.playXYEffect", {Value(name), Value(where)});
  // Every call gives a new id, one higher than the last, which stopEffect can name later.
  return ++lastEffect_;
}

void Audio::stopEffect(int id) { host_.journal().host("AudioManage.stopEffect", {Value(id)}); }

// ---------------------------------------------------------------- the guide board

namespace {
Value px(float v) {
  // Rounding to four decimals hides the noise of float: 0.1f widens to about 0.1000000015 and is
  // journaled as 0.1. A whole result becomes an integer, so 12.0 is shown as 12; the bound keeps
  // the conversion well inside 64 bits.
  double d = std::round(static_cast<double>(v) * 1e4) / 1e4;
  if (std::floor(d) == d && std::abs(d) < 1e15) return Value(static_cast<std::int64_t>(d));
  return Value(d);
}
}  // namespace

host::WidgetPtr Board::getUIBoardLayer() {
  return host_.windowManager().getLayer(host::LayerId::UIBoard);
}
void Board::setDownEvent(bool down) {
  downEvent = down;
  host_.journal().host("UIBoardLayer.setDownEvent", {Value(down)});
}
void Board::setFloatGuideType(int type) {
  floatType = type;
  host_.journal().host("UIBoardLayer.setFloatGuideType", {Value(type)});
}
void Board::addGuideRect(float x, float y, float w, float h) {
  // The rectangle is kept with its exact floats, and only the journal sees the rounded ones.
  rects.push_back({x, y, w, h});
  host_.journal().host("UIBoardLayer.addGuideRect", {px(x), px(y), px(w), px(h)});
}
void Board::setRectMask(bool m, bool l) {
  mask = m;
  lock = l;
  host_.journal().host("UIBoardLayer.setRectMask", {Value(m), Value(l)});
}
void Board::addGuideMoveRect(float x, float y, float w, float h) {
  // A move rectangle is only journaled and does not join `rects`, so clearAllRect has nothing to
  // remove for it.
  host_.journal().host("UIBoardLayer.addGuideMoveRect", {px(x), px(y), px(w), px(h)});
}
void Board::clearAllRect() {
  rects.clear();
  host_.journal().host("UIBoardLayer.clearAllRect");
}
void Board::setTouchFocus(bool focus) {
  touchFocus = focus;
  host_.journal().host("UIBoardLayer.setTouchFocus", {Value(focus)});
}
void Board::setSlitherDownEvent(bool on) {
  slither = on;
  host_.journal().host("UIBoardLayer.setSlitherDownEvent", {Value(on)});
}
bool Board::isPointInRectByGuide(float x, float y, float x1, float y1, float x2, float y2) {
  // The last four arguments are two corners, not a corner and a size as in addGuideRect, and the
  // smaller one must come first. The edges belong to the rectangle: (10, 5) lies inside (0, 0) to
  // (10, 5).
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}
void Board::setGuideEnable(bool enable) {
  enabled = enable;
  host_.journal().host("UIBoardLayer.setGuideEnable", {Value(enable)});
}

void Upload::downfile(const std::string& name) {
  host_.journal().host("uploadMgr.downfile", {Value(name)});
}

void Upload::downfile(const std::string& url, const std::string& name) {
  host_.journal().host("uploadMgr.downfile", {Value(url), Value(name)});
}

void Upload::postfile(const std::string& path) {
  host_.journal().host("uploadMgr.postfile", {Value(path)});
}

void Animations::setStaticBlendFunc(int src, int dst) {
  host_.journal().host("AnimationPlayer.setStaticBlendFunc", {Value(src), Value(dst)});
}

void Animations::setXYZRoate(host::Widget& player, float x, float y, float z, float angle,
                             float depth, bool flag) {
  host_.journal().host("AnimationPlayer.setXYZRoate",
                       {Value(static_cast<double>(x)), Value(static_cast<double>(y)),
                        Value(static_cast<double>(z)), Value(static_cast<double>(angle)),
                        Value(static_cast<double>(depth)), Value(flag)});
}

void Animations::wipeXYZRoate(host::Widget&) {
  host_.journal().host("AnimationPlayer.wipeXYZRoate");
}

void Animations::setHoldFrameID(host::Widget&, int frame) {
  host_.journal().host("AnimationPlayer.setHoldFrameID", {Value(frame)});
}

host::WidgetPtr Animations::createInUI(const std::string& skeleton, const std::string& animation,
                                       float x, float y, bool loop) {
  host_.journal().host("SkeletonPlayer.createInUI",
                       {Value(skeleton), Value(animation), Value(static_cast<double>(x)),
                        Value(static_cast<double>(y)), Value(loop)});
  // The node's name is the skeleton and its text the animation; getDuration joins the two to find
  // the length. The second argument of startPlay means "once", hence the negation of `loop`.
  auto n = makeNode("SkeletonPlayer", skeleton);
  n->setString(animation);
  n->setPosition({x, y});
  n->setClock(&host_.clock());
  n->startPlay(host_.clock().nowMicros(), !loop);
  return n;
}

double Animations::getDuration(const host::Widget& player) const {
  // The key looks like "hero/run". A pair without an entry lasts one second.
  auto it = lengths.find(player.getName() + "/" + player.getString());
  return it == lengths.end() ? 1.0 : it->second;
}

namespace {
// Gives null for anything but a skeleton player, so the callers below still journal the call but
// leave other widgets' timing alone.
Node* skeletonNode(host::Widget& player) {
  auto* n = dynamic_cast<Node*>(&player);
  return n && n->getClassName() == "SkeletonPlayer" ? n : nullptr;
}
}  // namespace

void Animations::setTime(host::Widget& player, double seconds, int mode) {
  host_.journal().host("SkeletonPlayer.setTime",
                       {Value(player.getName()), Value(seconds), Value(mode)});
  if (Node* n = skeletonNode(player)) {
    // A seek moves the start back instead of storing a position: at 5,000,000 microseconds a seek
    // to 2 s sets the start to 3,000,000. Whether it plays once is kept, and `mode` only reaches
    // the journal.
    n->startPlay(host_.clock().nowMicros() - static_cast<std::int64_t>(seconds * 1e6),
                 n->playsOnce());
  }
}

void Animations::setAction(host::Widget& player, const std::string& animation, bool loop) {
  // The text is replaced first because it is half of the key for the length; isOver then measures
  // the new animation.
  player.setString(animation);
  host_.journal().host("SkeletonPlayer.setAction",
                       {Value(player.getName()), Value(animation), Value(loop)});
  if (Node* n = skeletonNode(player)) n->startPlay(host_.clock().nowMicros(), !loop);
}

void Animations::setRestart(host::Widget& player) {
  host_.journal().host("SkeletonPlayer.setRestart", {Value(player.getName())});
  if (Node* n = skeletonNode(player)) n->startPlay(host_.clock().nowMicros(), n->playsOnce());
}

// A player told to stop is over; so is an animation played once, when its length (`lengths`,
// 1 s by default) has passed since it began, as a native host reports it. A looping one never
// ends by itself.
bool Animations::isOver(const host::Widget& player) const {
  if (!player.isLive()) return true;
  const auto* n = dynamic_cast<const Node*>(&player);
  if (!n || !n->playsOnce()) return false;
  // Lengths are in seconds and the clock in microseconds. An animation of 1 s begun at 3,000,000
  // is over from 4,000,000 on, that instant included.
  const auto length = static_cast<std::int64_t>(getDuration(player) * 1e6);
  return host_.clock().nowMicros() - n->playedFrom() >= length;
}

host::WidgetPtr Animations::playParticleWithId(int id, host::Widget* parent, float x, float y) {
  host_.journal().host("ParticleUtils.playParticleWithId",
                       {Value(id), Value(parent ? parent->getName() : std::string()),
                        Value(static_cast<double>(x)), Value(static_cast<double>(y))});
  // The request is journaled even without a parent, but there is nothing to attach a particle to,
  // so the caller gets null.
  if (!parent) return nullptr;
  auto n = makeNode("Particle", std::to_string(id));
  n->setPosition({x, y});
  n->setClock(&host_.clock());
  parent->addChild(n);
  return n;
}

host::WidgetPtr Animations::playParticleWithId(int id, host::Widget* parent, float x, float y,
                                               int value, host::Guarded<void()> finish) {
  host_.journal().host("ParticleUtils.playParticleWithId",
                       {Value(id), Value(parent ? parent->getName() : std::string()),
                        Value(static_cast<double>(x)), Value(static_cast<double>(y)),
                        Value(value), Value(static_cast<bool>(finish))});
  if (!parent) return nullptr;
  auto n = makeNode("Particle", std::to_string(id));
  n->setPosition({x, y});
  n->setClock(&host_.clock());
  parent->addChild(n);
  // The end of the effect is an action sequence on the particle's node: wait `particleSeconds`,
  // then call `finish`. It is moved here, after the journal above has read whether it is set.
  // Without a parent the function has returned already and `finish` is not called.
  if (finish) {
    auto delay = std::make_shared<host::Action>();
    delay->kind = host::Action::Kind::Delay;
    delay->duration = particleSeconds;
    auto call = std::make_shared<host::Action>();
    call->kind = host::Action::Kind::Call;
    call->fn = std::move(finish);
    auto seq = std::make_shared<host::Action>();
    seq->kind = host::Action::Kind::Sequence;
    seq->children = {delay, call};
    n->runAction(seq);
  }
  return n;
}

// The headless host draws no particles: a stopped one is journaled with its id and stays.
void Animations::stopSystem(host::Widget& particle) {
  host_.journal().host("ParticleUtils.stopSystem", {Value(particle.getName())});
}

host::WidgetPtr Animations::create(int action, const std::string& actor) {
  auto n = makeNode("AniBridger", actor);
  // The actor serves as the sheet and the action as the picture id in state 0. getCurRectSize
  // builds its key from them, so action 3 of "wolf" is looked up as "wolf/3".
  host::Picture p;
  p.atlas = actor;
  p.id = action;
  n->setWidgetState(0, p);
  n->setClock(&host_.clock());
  return n;
}

host::Size Animations::getCurRectSize(const host::Widget& bridge) const {
  auto pic = bridge.getWidgetState(0);
  // A bridge without a picture, or with one that has no entry, has the common `frameSize`.
  if (!pic) return frameSize;
  auto it = frames.find(pic->atlas + "/" + std::to_string(pic->id));
  return it == frames.end() ? frameSize : it->second;
}

host::WidgetPtr Animations::create(host::Widget& player, int alpha, int interval, int time) {
  host_.journal().host("AnimGhost.create",
                       {Value(player.getName()), Value(alpha), Value(interval), Value(time)});
  auto n = makeNode("AnimGhost", player.getName());
  // Only the opacity acts on the node; the interval and the time are journaled and have no further
  // effect.
  n->setOpacity(alpha);
  n->setClock(&host_.clock());
  return n;
}

void Animations::setRepeatCount(host::Widget& bridge, int count) {
  host_.journal().host("AniBridger.setRepeatCount", {Value(bridge.getName()), Value(count)});
}

// The bridge's picture is its normal state: the new one replaces the sheet and picture and keeps
// the state's sound and press effect.
void Animations::resetQuorelAnimate(host::Widget& bridge, const std::string& atlas, int picture) {
  host_.journal().host("AniBridger.resetQuorelAnimate",
                       {Value(bridge.getName()), Value(atlas), Value(picture)});
  // Starting from the present picture keeps its other fields. The frame name is cleared because it
  // belonged to the sheet being replaced.
  host::Picture p = bridge.getWidgetState(0).value_or(host::Picture{});
  p.atlas = atlas;
  p.id = picture;
  p.frame.clear();
  bridge.setWidgetState(0, p);
}

void Extension::startRec(const std::string& fileName) {
  host_.journal().host("ExtensionLib.startRec", {Value(fileName)});
}
void Extension::stopRec() { host_.journal().host("ExtensionLib.stopRec", {}); }
void Extension::playRec(const std::string& fileName) {
  host_.journal().host("ExtensionLib.playRec", {Value(fileName)});
}
void Extension::stopplay() { host_.journal().host("ExtensionLib.stopplay", {}); }

void Extension::scriptBattleAccount(std::int64_t victory) {
  host_.journal().host("ExtensionLib.scriptBattleAccount", {Value(victory)});
}

host::WidgetPtr Extension::getBattlePlayUI() {
  host_.journal().host("ExtensionLib.getBattlePlayUI");
  // The node is made once and handed out again, so whatever the layer hangs on it is still there
  // at the next call.
  if (!battleNode) battleNode = makeNode("Widget", "battle");
  return battleNode;
}

host::WidgetPtr Extension::getHeadNode(const std::string& actor, int kind, float dx, float dy,
                                       std::int64_t netId) {
  host_.journal().host("ExtensionLib.getHeadNode",
                       {Value(actor), Value(kind), Value(static_cast<double>(dx)),
                        Value(static_cast<double>(dy)), Value(netId)});
  if (actor.empty() || noFigure.contains(actor)) return nullptr;
  // A net id of -1 gives a skeleton player, which setTime, setAction and setRestart can drive; a
  // HeadNode is passed over by them.
  auto n = makeNode(netId == -1 ? "SkeletonPlayer" : "HeadNode", actor);
  n->setClock(&host_.clock());
  return n;
}

std::int64_t SimRandom::next(std::int64_t lo, std::int64_t hi) {
  // Both bounds are included and may come in either order.
  if (hi < lo) std::swap(lo, hi);
  // Forced values are used up first, in order, and do not advance the engine, so the random
  // sequence after them is unchanged. A forced 12 asked for in [1, 6] is journaled and becomes 6.
  if (!forced_.empty()) {
    std::int64_t v = forced_.front();
    forced_.pop_front();
    if (v < lo || v > hi) {
      host_.journal().log("random value " + std::to_string(v) + " outside [" +
                          std::to_string(lo) + ", " + std::to_string(hi) + "], clamped");
      v = std::clamp(v, lo, hi);
    }
    return v;
  }
  std::uniform_int_distribution<std::int64_t> d(lo, hi);
  return d(engine_);
}

// ---------------------------------------------------------------- entry points

void Registry::registHandles(const std::string& name, Entry entry) {
  // Registering a name again replaces the earlier entry.
  entries_[name] = std::move(entry);
}

Value Registry::call(const std::string& name, const List& args) {
  // The host announces the scene it enters to the main face; it then answers that scene's type
  // when asked, whether or not the layer took the announcement.
  if (name == "_initMainface" && args.size() >= 2 && args[1].is_number()) {
    host_.ext().enterScene(args[1].as_int());
  }
  auto it = entries_.find(name);
  // An entry registered with an empty function counts as missing, because calling it would throw.
  if (it == entries_.end() || !it->second) {
    host_.journal().log("host entry not registered: " + name);
    return {};
  }
  // The function is copied before the call, since a handler may register its own name anew and
  // would otherwise destroy itself while running.
  auto entry = it->second;
  return entry(args);
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : entries_) out.push_back(k);
  return out;
}

// ---------------------------------------------------------------- network

namespace {

// An outgoing request kept as values instead of bytes. Each append adds one letter and one value
// through `add`, so the letter at a position tells the type of the value there; script_flush
// passes both to the journal.
class SimRequest : public host::UiRequest {
 public:
  explicit SimRequest(std::uint32_t code) : code(code) {}
  // The value is narrowed to the width of its field first, so the journal shows what a signed
  // field of that size holds: 200 appended as a byte becomes -56.
  void append_byte(std::int64_t v) override { add('b', Value(static_cast<std::int8_t>(v))); }
  void append_short(std::int64_t v) override { add('h', Value(static_cast<std::int16_t>(v))); }
  void append_integer(std::int64_t v) override { add('i', Value(static_cast<std::int32_t>(v))); }
  void append_long(std::int64_t v) override { add('l', Value(v)); }
  void append_string8(const std::string& v) override { add('s', Value(v)); }
  void append_string16(const std::string& v) override { add('w', Value(v)); }
  void add(char letter, Value v) {
    letters += letter;
    values.push_back(std::move(v));
  }
  std::uint32_t code;
  std::string letters;
  List values;
};

}  // namespace

std::unique_ptr<host::UiRequest> Network::produceUiReq(std::uint32_t code) {
  return std::make_unique<SimRequest>(code);
}

void Network::script_flush(std::unique_ptr<host::UiRequest> request) {
  // A null request or one of another class is dropped without a journal line. The request is owned
  // here and destroyed on return, so it can be flushed once.
  auto* r = dynamic_cast<SimRequest*>(request.get());
  if (!r) return;
  host_.journal().sent(r->code, r->letters, r->values);
}

bool Network::readPastEnd() {
  // Only the first failing read is logged; `short_` silences the rest of the same delivery.
  if (!short_) {
    host_.journal().log(delivering_ ? "push short: read past the end of the push"
                                    : "push read outside a push delivery");
  }
  short_ = true;
  // Jumping to the end makes the later reads fail too. With three bytes left, a failed read of
  // four is not followed by a read of one that would take a byte out of its place.
  pos_ = buffer_.size();
  return false;
}

bool Network::probeRead(char letter) {
  // A probe steps in only after the real bytes are used up. True means that the read has been
  // answered here and the caller must return a made-up value.
  if (!probed_ || pos_ < buffer_.size()) return false;
  // The allowance bounds handlers that would go on reading; once it is spent the push counts as
  // short, and reads give 0 or an empty text.
  if (probeLeft_ == 0) {
    short_ = true;
    return true;
  }
  --probeLeft_;
  *probed_ += letter;
  return true;
}

std::string Network::probePush(std::uint16_t code, std::size_t most) {
  std::string letters;
  probed_ = &letters;
  probeLeft_ = most;
  // Finds out which fields a handler reads by delivering just the two-byte code, high byte first,
  // and recording a letter for each read after it. Those reads give 1 or "1", so a count read this
  // way asks for one element.
  const std::uint8_t head[] = {static_cast<std::uint8_t>(code >> 8),
                               static_cast<std::uint8_t>(code & 0xFF)};
  deliverPush(head);
  // `probed_` points at a local text, so it must be cleared before the function returns.
  probed_ = nullptr;
  return letters;
}

// The common read (a delivery with the bytes there) is one test; a probe, a read outside a
// delivery and a read past the end take the full road below.
template <std::size_t N>
std::int64_t Network::readNumber() {
  // The subtraction is unsigned and relies on `pos_` never passing the end of the buffer; every
  // advance is made after a test like this one.
  if (delivering_ && buffer_.size() - pos_ >= N) [[likely]] {
    const std::uint8_t* p = buffer_.data() + pos_;
    pos_ += N;
    std::uint64_t v = 0;
    // Numbers arrive with the high byte first, as PushWriter::put writes them.
    for (std::size_t k = 0; k < N; ++k) v = (v << 8) | p[k];
    if constexpr (N < 8) {
      // sign-extend
      constexpr unsigned kShift = 64 - 8 * N;
      // The value is moved to the top of the 64 bits and back with an arithmetic shift, which
      // copies its sign. For one byte 0xFF the shift is 56 and the result is -1.
      return static_cast<std::int64_t>(v << kShift) >> kShift;
    }
    return static_cast<std::int64_t>(v);
  }
  return readInt(N);
}

std::int64_t Network::readInt(std::size_t n) {
  // The letter follows from the width. During a probe the answer is 1, or 0 once the allowance is
  // spent.
  if (probeRead(n == 1 ? 'b' : n == 2 ? 'h' : n == 4 ? 'i' : 'l')) return short_ ? 0 : 1;
  if (!take(n)) return 0;
  std::uint64_t v = 0;
  for (std::size_t k = 0; k < n; ++k) v = (v << 8) | buffer_[pos_++];
  // sign-extend
  if (n < 8 && (v & (std::uint64_t{1} << (n * 8 - 1)))) v |= ~std::uint64_t{0} << (n * 8);
  return static_cast<std::int64_t>(v);
}

std::string Network::readText(std::size_t lengthBytes) {
  // The whole text there: its length and its bytes taken in one test, its bytes checked once
  // where they lie and copied once into the string the reader gets.
  if (delivering_ && buffer_.size() - pos_ >= lengthBytes) [[likely]] {
    const unsigned char* at = buffer_.data() + pos_;
    std::size_t len = 0;
    for (std::size_t k = 0; k < lengthBytes; ++k) len = (len << 8) | at[k];
    // The position has not moved yet, so a text that is too short falls through to the slow road,
    // which reads the length again and reports the failure. Taking the prefix off the remaining
    // count avoids a sum that could overflow: with 5 bytes left and a 2-byte prefix, length 3 fits
    // and 4 does not.
    if (buffer_.size() - pos_ - lengthBytes >= len) [[likely]] {
      const unsigned char* text = at + lengthBytes;
      pos_ += lengthBytes + len;
      if (sim::utf8::valid(text, len)) [[likely]] {
        return std::string(reinterpret_cast<const char*>(text), len);
      }
      return replaceInvalid(text, len);
    }
  }
  if (probeRead(lengthBytes == 1 ? 's' : 'w')) return short_ ? std::string() : std::string("1");
  if (!take(lengthBytes)) return {};
  std::size_t len = 0;
  for (std::size_t k = 0; k < lengthBytes; ++k) len = (len << 8) | buffer_[pos_++];
  // A text cut short gives an empty one, not the part that arrived.
  if (!take(len)) return {};
  const unsigned char* text = buffer_.data() + pos_;
  pos_ += len;
  if (!sim::utf8::valid(text, len)) return replaceInvalid(text, len);
  return std::string(reinterpret_cast<const char*>(text), len);
}

std::string Network::replaceInvalid(const unsigned char* text, std::size_t len) {
  // Each invalid sequence becomes U+FFFD. The result can be longer than the input, so it is
  // appended to a new string and the buffer stays as it was.
  host_.journal().log("push text is not UTF-8; invalid bytes replaced");
  std::string fixed;
  ::utf8::replace_invalid(text, text + len, std::back_inserter(fixed));
  return fixed;
}

std::int64_t Network::read_byte() { return readNumber<1>(); }
std::int64_t Network::read_short() { return readNumber<2>(); }
std::int64_t Network::read_int() { return readNumber<4>(); }
std::int64_t Network::read_long() { return readNumber<8>(); }
// The 8 and 16 are the bits of the length prefix, one byte or two; the text is UTF-8 in both cases
// and its length counts bytes.
std::string Network::read_string8() { return readText(1); }
std::string Network::read_string16() { return readText(2); }

void Network::deliverPush(std::span<const std::uint8_t> bytes) {
  // A push delivered from inside another (a handler that makes the host push) keeps the outer
  // one's place.
  auto saved = buffer_;
  auto savedPos = pos_;
  bool savedDelivering = delivering_, savedShort = short_;
  // The bytes are borrowed, not copied, so the caller must keep them until this returns. The
  // handler runs within the call below, which is why a buffer on the stack is enough.
  buffer_ = bytes;
  pos_ = 0;
  delivering_ = true;
  short_ = false;
  host_.entries().call("handlemoudle");
  // Taken before the outer push is restored. If a handler reads 7 of 10 bytes, 3 are left; a short
  // read gives 0 here and is told by `lastShort_`.
  lastUnread_ = short_ ? 0 : buffer_.size() - pos_;
  lastShort_ = short_;
  buffer_ = saved;
  pos_ = savedPos;
  delivering_ = savedDelivering;
  short_ = savedShort;
}

void Network::complete(std::uint32_t code, std::int64_t status, std::int64_t reply) {
  if (!completion_) {
    host_.journal().log("no completion handler registered");
    return;
  }
  // The handler is called through a copy because it may replace `completion_` while it runs. It
  // takes the reply first, then the code and the status, an order different from this function's.
  auto handler = completion_;
  handler(reply, static_cast<std::int64_t>(code), status);
}

void PushWriter::put(std::int64_t v, int n) {
  auto u = static_cast<std::uint64_t>(v);
  // Writes the lowest n bytes, highest first: -2 in two bytes is FF FE. Higher bits are lost, so a
  // value has to fit the width to be read back unchanged.
  for (int k = n - 1; k >= 0; --k) bytes_.push_back(static_cast<std::uint8_t>(u >> (k * 8)));
}
PushWriter& PushWriter::b(std::int64_t v) { put(v, 1); return *this; }
PushWriter& PushWriter::h(std::int64_t v) { put(v, 2); return *this; }
PushWriter& PushWriter::i(std::int64_t v) { put(v, 4); return *this; }
PushWriter& PushWriter::l(std::int64_t v) { put(v, 8); return *this; }
PushWriter& PushWriter::s(const std::string& v) {
  // The length has one byte, so a text of 300 bytes is cut to 255, and prefix and content agree. A
  // cut inside a character leaves broken UTF-8, which the reader repairs in replaceInvalid.
  std::size_t n = std::min<std::size_t>(v.size(), 0xFF);
  put(static_cast<std::int64_t>(n), 1);
  bytes_.insert(bytes_.end(), v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
  return *this;
}
PushWriter& PushWriter::w(const std::string& v) {
  // As for `s`, but with a two-byte length and so a limit of 65535 bytes.
  std::size_t n = std::min<std::size_t>(v.size(), 0xFFFF);
  put(static_cast<std::int64_t>(n), 2);
  bytes_.insert(bytes_.end(), v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
  return *this;
}
PushWriter& PushWriter::field(char letter, const Value& v) {
  // The letters are those probePush returns, so a push can be filled field by field from a probed
  // layout. A letter outside the list writes nothing.
  switch (letter) {
    case 'b': return b(v.as_int());
    case 'h': return h(v.as_int());
    case 'i': return i(v.as_int());
    case 'l': return l(v.as_int());
    case 's': return s(v.is_text() ? v.as_text() : v.to_display());
    case 'w': return w(v.is_text() ? v.as_text() : v.to_display());
    default: return *this;
  }
}

// ---------------------------------------------------------------- host

namespace {
std::shared_ptr<host::Action> reelAction(double duration, host::WidgetPtr start,
                                         host::WidgetPtr end) {
  // An action of the Native kind that carries the cells of the reel's start and end. A negative
  // duration becomes 0.
  auto rest = std::make_shared<ReelRest>();
  rest->start = std::move(start);
  rest->end = std::move(end);
  auto a = std::make_shared<host::Action>();
  a->kind = host::Action::Kind::Native;
  a->duration = std::max(0.0, duration);
  a->native = std::move(rest);
  return a;
}
Value cellName(const host::WidgetPtr& cell) { return cell ? Value(cell->getName()) : Value(); }
}  // namespace

host::ActionPtr Reels::create(double duration, const std::vector<host::WidgetPtr>& cells,
                              host::WidgetPtr start, host::WidgetPtr end) {
  // Journaled before `start` and `end` are moved into the action, since a moved pointer would be
  // logged as empty. Of the cells only the number is noted.
  host_.journal().host("ReelPickerAction.create",
                       {Value(duration), Value(static_cast<std::int64_t>(cells.size())),
                        cellName(start), cellName(end)});
  return reelAction(duration, std::move(start), std::move(end));
}

host::ActionPtr Reels::create(double duration, const std::vector<host::WidgetPtr>& cells,
                              int stop) {
  host_.journal().host("LuckyCatReelAction.create",
                       {Value(duration), Value(static_cast<std::int64_t>(cells.size())),
                        Value(stop)});
  host::WidgetPtr cell;
  // An index outside the cells, negative ones included, gives an action without an end cell; this
  // form of the reel has no start cell either.
  if (stop >= 0 && static_cast<std::size_t>(stop) < cells.size()) cell = cells[stop];
  return reelAction(duration, nullptr, std::move(cell));
}

// The factory receives the host while it is still being built, so its constructor may keep the
// reference but must not call into other services.
Host::Host(HostOptions options) : factory_(*this, std::move(options.layoutDir)) {}

Host::~Host() = default;

}  // namespace pilgrim::sim
