/*
 * Shows avatar pictures on widgets, fetching those that are not on disk yet, and holds the name
 * check that the picture effects use too. A request either paints its widget at once or files it
 * under its screen in pending_ and asks the host for the file, with the name marked in inFlight_.
 * The host's answer comes back through the bound entry and lifts that mark on success. It paints
 * nothing itself: a later updateHeadPic pass does, for the widgets still live whose file has
 * arrived. Widgets are held weakly, so waiting does not keep a closed screen alive.
 */
#include "framework/effects/picture_service.h"
#include "framework/install.h"

#include <algorithm>
#include <cctype>

#include "core/startup.h"
#include "core/client.h"
#include "core/value_args.h"
#include "framework/widgets/lists.h"

namespace pilgrim {

// Accepted names are joined to a folder path, so they must stay a single path component:
// "hero_01.png" passes, while "a/b" fails on the slash and ".x" on its first character. The
// characters are taken as unsigned because isalnum is undefined for negative values.
bool isPlainPictureName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
  });
}

// Keeps a raw name on one log line. A newline becomes \x0a, and a real backslash is doubled so
// that it cannot be mistaken for such an escape. Only the first 64 bytes are kept, with dots to
// show the cut; bytes from 0x80 up pass unchanged.
std::string printableName(std::string_view raw) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : raw.substr(0, 64)) {
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += char(c);
    }
  }
  if (raw.size() > 64) out += "...";
  return out;
}

bool acceptPlainName(Client& client, std::string_view what, std::string_view name) {
  if (isPlainPictureName(name)) return true;
  client.log().line(std::string(what) + " refused: " + printableName(name));
  return false;
}

namespace {

// A refused name goes to the log as printable text only.
std::string printable(std::string_view raw) { return printableName(raw); }

}  // namespace

// Joins the name as it stands. addNodePic checks names before they get here or into pending_, and
// a new caller must do the same.
std::string UpLoadManager::avatarPath(const std::string& name) const {
  return client_.host().extension().getProjectPath() + "avatar/" + name;
}

bool UpLoadManager::fileThere(const std::string& path) const {
  return client_.host().upload().fileExists(path);
}

void UpLoadManager::setWidgetPic(host::Widget& widget, const std::string& path) {
  lists::setNodeAnchorPoint(widget, 0.5f, 0.5f);
  host::WidgetPtr sprite = client_.host().factory().createSprite(path);
  if (!sprite) {
    client_.log().line("ani is nil:" + path);
    return;
  }
  host::Size w = widget.getContentSize(), s = sprite->getContentSize();
  // The 4 extra units leave a small margin: a sprite 96 wide in a widget 100 wide keeps scale 1.
  // Width and height are scaled apart, so the picture's proportions may change.
  sprite->setScaleX(w.width / (s.width + 4));
  sprite->setScaleY(w.height / (s.height + 4));
  widget.setWidgetStateNode(0, std::move(sprite));
}

void UpLoadManager::showPlaceholder(host::Widget& widget) {
  setWidgetPic(widget, client_.host().extension().getFilePath(std::string(kPlaceholder)));
}

void UpLoadManager::dropSameWidget(const std::string& screen, const host::Widget& widget) {
  auto it = pending_.find(screen);
  if (it == pending_.end()) return;
  auto& list = it->second;
  // Compares addresses. An entry whose widget is gone locks to null and so does not match. One
  // erase is enough, because addNodePic calls this before each new entry.
  auto same = std::find_if(list.begin(), list.end(),
                           [&](const Pending& p) { return p.widget.lock().get() == &widget; });
  if (same == list.end()) return;
  list.erase(same);
  client_.log().line("clearSameWidget  is  suncess");
}

void UpLoadManager::addNodePic(const std::string& name, const host::WidgetPtr& widget,
                               const std::string& screen, bool useDefault, const std::string& url) {
  if (name.empty() || name == " ") return;
  if (!widget || !widget->isLive()) return;
  // A reused widget may still wait for its former picture, which would later be painted over the
  // new one. The old entry goes before any of the branches below.
  dropSameWidget(screen, *widget);
  if (!isPlainPictureName(name)) {
    client_.log().line("picture name refused: " + printable(name));
    showPlaceholder(*widget);
    return;
  }
  // Names with a leading dash are read from the img folder and are not downloaded.
  if (name.front() == '-') {
    inFlight_.erase(name);
    setWidgetPic(*widget, client_.host().extension().getFilePath("img/" + name));
    return;
  }
  std::string path = avatarPath(name);
  if (fileThere(path)) {
    // The file is there, so a mark left by a failed download is dropped as well.
    inFlight_.erase(name);
    setWidgetPic(*widget, path);
    return;
  }
  if (useDefault) showPlaceholder(*widget);
  auto [it, fresh] = pending_.try_emplace(screen);
  // noted_ lists the waiting screens in order of arrival, and updateHeadPic walks it. A screen
  // missing from it would not be painted.
  if (fresh || std::find(noted_.begin(), noted_.end(), screen) == noted_.end()) {
    noted_.push_back(screen);
  }
  it->second.push_back(Pending{name, widget});
  if (useDefault) {
    downFileByName(name);
  } else {
    downFileByUrl(url, name);
  }
}

void UpLoadManager::downFileByName(const std::string& name) {
  if (!isPlainPictureName(name) || inFlight_.contains(name)) return;
  // Marked before the host is called, so that an answer arriving during the call finds the mark
  // and can lift it. Many widgets may wait for one name with a single request.
  inFlight_.insert(name);
  client_.log().line("downFileByName start filename:" + name);
  client_.host().upload().downfile(name);
}

void UpLoadManager::downFileByUrl(const std::string& url, const std::string& name) {
  // Both ways of downloading share the marks, so a name already asked for by one is not asked for
  // again by the other.
  if (!isPlainPictureName(name) || inFlight_.contains(name)) return;
  inFlight_.insert(name);
  client_.log().line("downFileByName start filename:" + name);
  client_.host().upload().downfile(url, name);
}

void UpLoadManager::clearNeedDowFileNameByXmlName(const std::string& screen) {
  pending_.erase(screen);
  // Rows file their pictures under the row's layout, not the screen's: whatever a closed
  // screen's rows left is dead by now and goes in the same pass, in time linear in what waits.
  dropDeadEntries();
}

bool UpLoadManager::Pending::dead() const {
  host::WidgetPtr w = widget.lock();
  return !w || !w->isLive();
}

void UpLoadManager::dropDeadEntries() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Entries go first, then lists left empty, then the names in noted_ that have no list any
    // more. This keeps noted_ and pending_ in step.
    std::erase_if(it->second, [](const Pending& p) { return p.dead(); });
    it = it->second.empty() ? pending_.erase(it) : std::next(it);
  }
  std::erase_if(noted_, [this](const std::string& name) { return !pending_.contains(name); });
}

std::size_t UpLoadManager::pendingTotal() const {
  std::size_t n = 0;
  for (const auto& [screen, list] : pending_) n += list.size();
  return n;
}

void UpLoadManager::clearAllNeedDownFileName() {
  pending_.clear();
  noted_.clear();
}

void UpLoadManager::downFileSucess(const std::string& name, const Value& ok) {
  // The host answers true or false, or a number (0 a failure).
  if (ok.is_bool() ? !ok.as_bool() : ok.as_int(0) == 0) {
    // The mark stays: that name is not asked for again in this run.
    client_.log().line("downFileName start filename:" + printable(name));
    return;
  }
  client_.log().line("downFileSucess start filename:" + printable(name));
  inFlight_.erase(name);
}

void UpLoadManager::updateHeadPic() {
  if (pending_.empty()) return;
  auto screens = noted_;
  for (const auto& screen : screens) {
    auto it = pending_.find(screen);
    if (it == pending_.end()) continue;
    // One pass: the entries that stay move down over those that go (dead, or shown now).
    auto& list = it->second;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      host::WidgetPtr widget = list[i].widget.lock();
      if (!widget || !widget->isLive()) continue;
      std::string path = avatarPath(list[i].name);
      client_.log().line("setWidgetPic : " + path);
      // A file can exist while its download is still marked as running, so both tests are needed
      // before it is shown.
      if (fileThere(path) && !inFlight_.contains(list[i].name)) {
        setWidgetPic(*widget, path);
        continue;
      }
      // With entries dead, waiting, shown, waiting, the second moves to place 0 and the fourth to
      // place 1; kept ends at 2 and the resize drops the rest. The test avoids moving an entry
      // onto itself.
      if (kept != i) list[kept] = std::move(list[i]);
      ++kept;
    }
    list.resize(kept);
  }
}

std::size_t UpLoadManager::pendingCount(const std::string& screen) const {
  auto it = pending_.find(screen);
  return it == pending_.end() ? 0 : it->second.size();
}

// ---------------------------------------------------------------- operations

void installPictureService(Client& client) {
  client.install<UpLoadManager>();
  // The host reports finished downloads under this name. Without the binding the marks would stay
  // and updateHeadPic would leave those widgets waiting.
  client.get<HostEntries>().bind("downPicCallBack", &UpLoadManager::downFileSucess);
}

}  // namespace pilgrim
