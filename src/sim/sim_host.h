// The headless host: an in-memory implementation of every host object, driven by tests and by
// the scenario runner. Widgets come from layout files, time from a virtual clock, the server from
// pushes and completions a test gives; everything the layer asks of the host is journaled.
//
// In detail: the headless host: `sim::Host` with a widget tree loaded from
// `layouts/xml/<screen>.xml` (pugixml; each layout is read once into a `PreparedLayout`, its nodes
// in depth-first order with each form's tag table as positions, and every form of it is made in one
// pass over that array, its nodes from blocks the host keeps for nodes), a virtual clock (`Clock`,
// 20 ms frames) that runs scheduler entries and timed actions, a loopback network service
// (`Network`: requests recorded, pushes as bytes read field by field, short reads give 0/"" and
// log), accounts and server list in memory, a seedable random source, the rich-text creator, a
// bounded `Journal` of everything the layer asks of the host (what a reader lets go of is reused;
// detail log lines are kept only when a test asks), and for tools: the list of host calls it
// journals (`host_calls.*`), laid-out copies of layouts with the line and column of a malformed
// one, a probe push that records the field letters a module's handler reads, and for tests and the
// soak the forms of each layout that still exist (`Factory::existingForms`) and the widgets that
// exist (`Node::liveCount`).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "host/services.h"
#include "sim/clock.h"
#include "sim/journal.h"
#include "sim/mainface.h"
#include "sim/node.h"

namespace pilgrim::sim {

class Host;

class SimLog : public host::LogSink {
 public:
  explicit SimLog(Journal& j) : journal_(j) {}
  void write(const std::string& line) override { journal_.log(line); }
  bool keeps(Kind kind) const override { return kind == Kind::Line || journal_.keepsDetail(); }
  void KXLogEnable(bool on) override { native_ = on; }
  bool nativeLogEnabled() const { return native_; }

 private:
  Journal& journal_;
  bool native_ = false;
};

// Layout files: "xml/<name>.xml" is read from the layout folder.
class Factory : public host::UiTrellFactory {
 public:
  Factory(Host& host, std::string layoutDir);
  host::WidgetPtr CreateLightUI(const std::string& path) override;
  void loadUI_XML(const std::string& path) override;
  host::WidgetPtr CreateUtf8Text(const std::string& markup, bool widthConstrained,
                                 float width) override;
  host::WidgetPtr createNode(const std::string& className) override;
  void setDefaultPictureSheet(const std::string& sheet) override;
  const std::string& defaultPictureSheet() const { return pictureSheet_; }
  // Packaged pictures (under the extension's package folder) and downloaded files the upload
  // service holds make sprites of `spriteSize`; any other path, or one in `brokenPictures`,
  // makes none.
  host::WidgetPtr createSprite(const std::string& path) override;
  host::WidgetPtr createScale9Sprite(const std::string& path, float inset) override;
  host::WidgetPtr createMultiLineTextInput(const std::string& text, const std::string& font,
                                           float size) override;
  std::optional<std::string> DecryptBase64File(const std::string& path) override;
  // What DecryptBase64File gives for a path (tests set it); any other path gives nothing.
  std::map<std::string, std::string> encodedFiles;
  host::Size spriteSize{96, 96};
  std::set<std::string> brokenPictures;

  const std::string& layoutDir() const { return dir_; }
  // A further folder searched after the layout folder (test fixtures).
  void addLayoutDir(std::string dir) { extraDirs_.push_back(std::move(dir)); }
  // The file of a layout name, or "" when no folder has it.
  std::string layoutFile(const std::string& name) const;
  // The newest live form made from the layout `name`.
  NodePtr newestForm(const std::string& name) const;
  // The forms this factory made (screens, rows, child forms, tab pages of a layout of their own)
  // that still exist, closed or not, by layout name: what something of the layer still holds.
  std::map<std::string, int> existingForms() const;
  // Every layout name in the layout folder.
  std::vector<std::string> layoutNames() const;
  // A fresh copy of a layout as laid out, not counted among the live forms (tools read it); null
  // when it cannot be loaded.
  NodePtr layoutTree(const std::string& name);
  // Why a layout cannot be loaded, as "FILE:LINE:COLUMN: what" (or "FILE: what"); "" when it
  // loads or no folder has it.
  std::string layoutError(const std::string& name) const;
  // Rich text: turns markup into spans; set by the rich-text creator when it is built.
  using TextCreator = std::function<NodePtr(const std::string&, bool, float)>;
  void setTextCreator(TextCreator c) { textCreator_ = std::move(c); }

 private:
  std::string pictureSheet_;
  NodePtr load(std::string_view name);
  NodePtr parse(const std::string& name);
  Host& host_;
  std::string dir_;
  std::vector<std::string> extraDirs_;
  std::vector<std::weak_ptr<Node>> forms_;
  std::size_t sweepAt_ = 64;  // forms_ is rid of closed forms when it reaches this size
  std::map<std::string, PreparedLayout, std::less<>> prototypes_;  // each layout as first read
  TextCreator textCreator_;
};

class Windows : public host::WindowManager {
 public:
  explicit Windows(Host& host);
  host::WidgetPtr getLayer(host::LayerId layer) override;
  void setUiRoot(host::WidgetPtr root) override;
  host::WidgetPtr getUiRoot() const override { return uiRoot_; }
  void setTopWindow(host::Widget& form) override;
  void setTopMost(host::Widget& form, bool on) override;
  void setMaxLongPressOffset(float d) override { longPress_ = d; }
  void addWindow(host::WidgetPtr window) override;
  void removeWindow(host::Widget& window) override;
  host::Size getWinSize() const override { return winSize_; }
  void setFrameSize(float width, float height) override;
  // The windows above every screen, oldest first.
  std::vector<host::WidgetPtr> windowNodes() const;
  float maxLongPressOffset() const { return longPress_; }
  NodePtr scene() const { return scene_; }

 private:
  Host& host_;
  NodePtr scene_;
  std::map<host::LayerId, NodePtr> layers_;
  host::WidgetPtr uiRoot_;
  float longPress_ = 0;
  host::Size winSize_{1280, 720};
  NodePtr windowLayer_;
};

class Game;

class Hero : public host::GameHero {
 public:
  explicit Hero(const Game& game) : game_(game) {}
  // The value set in `props`; nothing for a property that was never set.
  std::optional<std::int64_t> getPropValue(int propId) const override;
  std::string chName() const override { return name; }
  std::string getActorName() const override { return actorName; }
  std::string getUnionName() const override { return unionName; }
  std::string getPetSpecialProp(std::int64_t partnerId, int propId) const override;
  // The partners of the game core (`Game::partnerIds`).
  int getPetNum() const override;
  std::int64_t getPetByID(int index) const override;
  std::map<int, std::int64_t> props;
  std::string name = "玄奘";
  std::string actorName = "xuanzang";
  std::string unionName;
  // partner id and property -> text
  std::map<std::pair<std::int64_t, int>, std::string> petTexts;

 private:
  const Game& game_;
};

class Game : public host::CGame {
 public:
  explicit Game(Host& host) : hero(*this), host_(host) {}
  host::GameHero& getGameHero() override { return hero; }
  // The hero's partners: `partnerOrder` when set, else the ids of `partners` in ascending order.
  std::vector<std::int64_t> partnerIds() const;
  int getState() const override { return state; }
  float getGameScreenScaleX() const override { return scaleX; }
  float getGameScreenScaleY() const override { return scaleY; }
  void ChangeRoleSucc() override;
  void gameBattleLeave() override;
  // Journaled; the flag of the last GameGuideExecute is what getGameGuideExecute answers.
  void GameGuideExecute(bool flag) override;
  void gameGuideFinish() override;
  void GameBattlePauseByGuide(bool flag) override;
  void call(const std::string& method, const List& args) override;

  Hero hero;
  std::map<std::pair<std::int64_t, int>, std::int64_t> partners;
  std::vector<std::int64_t> partnerOrder;
  int state = 5;
  float scaleX = 1, scaleY = 1;

 private:
  Host& host_;
};

class Extension : public host::ExtensionLib {
 public:
  explicit Extension(Host& host) : host_(host) {}
  int getTargetPlatform() const override { return platform; }
  std::string getProjectPath() const override { return projectPath; }
  std::string getFilePath(const std::string& relative) const override {
    return packagePath + relative;
  }
  bool isUseKXSDK() const override { return useOwnAccounts; }
  bool isScriptEnable() const override { return scripted; }
  void openUiNotDraw(bool notDraw) override;
  std::string getIMEI() const override { return imei; }
  std::string getAndroidId() const override { return androidId; }
  std::string getChannelId() const override { return channelId; }
  std::int64_t getMemory() const override { return memory; }
  // The value in Game::partners; 0 when it has none.
  std::int64_t getHeroPetProp(std::int64_t partnerId, int propId) const override;
  host::WidgetPtr getHeadNode(const std::string& actor, int kind, float dx, float dy,
                              std::int64_t netId) override;
  // A partner without a name of its own is "武将<id>", drawn with "actor_<id>".
  std::string getHeroPetName(std::int64_t partnerId) const override;
  std::string getHeroPetActorName(std::int64_t partnerId) const override;
  // The battle look of `petFightActors`, else "fight_<id>".
  std::string getHeroPetFightName(std::int64_t partnerId) const override;
  void setHeroPathStop() override;
  void openExitDialog() override;
  std::int64_t getGameHeroPosX() const override { return heroX; }
  std::int64_t getGameHeroPosY() const override { return heroY; }
  // The actor of `sceneActors`, else "actor_<object>".
  std::string getSceneObjActorName(const std::string& objectName) override;
  void setHeroToMove(std::int64_t x, std::int64_t y) override;
  void setActorLiftBookRun(bool run) override;
  void scriptBattleAccount(std::int64_t victory) override;
  void startRec(const std::string& fileName) override;
  void stopRec() override;
  void playRec(const std::string& fileName) override;
  void stopplay() override;
  // The one battle node of the headless host (made at the first ask).
  host::WidgetPtr getBattlePlayUI() override;
  host::WidgetPtr battleNode;
  void OpenImgFileDialog() override;
  void shareToWX(const std::string& text1, const std::string& text2, const std::string& text3,
                 const std::string& text4, std::int64_t n) override;
  void pay(std::int64_t appId, const std::string& otherStr, std::int64_t id, const std::string& name,
           const std::string& goodIcon, const std::string& desc, std::int64_t fen) override;
  // Answered by `answers["getSceneType"]` when a test gives one, else the scene type the host
  // last announced to the main face (0 before any).
  std::int64_t getSceneType() override;
  bool getGameGuideExecute() const override { return guideExecute; }
  bool guideExecute = false;
  // The host enters a scene of this type (it announces it through "_initMainface").
  void enterScene(std::int64_t sceneType) { sceneType_ = sceneType; }
  Value call(const std::string& method, const List& args) override;

  int platform = 5;  // Linux
  std::string projectPath = "/sim/project/";
  std::string packagePath = "/sim/package/";
  bool useOwnAccounts = true;
  bool scripted = false;
  bool worldDrawn = true;
  // How the library answers a call of `call` by its method name (nil for any other method).
  std::map<std::string, std::function<Value(const List&)>> answers;
  std::string imei, androidId, channelId;
  std::int64_t memory = 2048;
  // Actors the host has no figure of.
  std::set<std::string> noFigure;
  std::map<std::int64_t, std::string> petNames, petActors, petFightActors;
  std::map<std::string, std::string> sceneActors;  // scene object name -> actor
  // The hero's position in the world scene.
  std::int64_t heroX = 320, heroY = 240;

 private:
  Host& host_;
  std::int64_t sceneType_ = 0;
};

// The settings store: every setting starts on; saving keeps the values and gives them as one
// integer, setting i in bit i - 1.
class Settings : public host::Systemset {
 public:
  explicit Settings(Host& host) : host_(host) { values.fill(1); }
  // The value of setting i, 0 for an i outside 1-9.
  int getOneset(int i) const override;
  std::int64_t SaveSysset(const std::array<int, 9>& v) override;
  std::array<int, 9> values;

 private:
  Host& host_;
};

class Servers : public host::ServerList {
 public:
  explicit Servers(Host& host) : host_(host) {}
  std::vector<host::Server> getMServerList() const override { return servers; }
  void refreshServerList() override;
  std::vector<host::Server> servers;

 private:
  Host& host_;
};

// Saved accounts with their passwords; the passwords never leave this object.
class Accounts : public host::ScriptLib {
 public:
  explicit Accounts(Host& host) : host_(host) {}
  void getAllAcount() override;
  std::string getAccount(int i, int field) const override;
  void removeAccount(const std::string& name) override;
  void editAccount(const std::string& oldName, const host::AccountPassword& oldPwd,
                   const std::string& name, const host::AccountPassword& pwd) override;
  int isaccountname(const std::string& name) const override;
  bool numAndchar(const std::string& text) const override;
  void login(const std::string& name, const host::AccountPassword& pwd, int kind) override;
  void quicklyRegist() override;
  void setInstGameSvr(std::int64_t serverId, std::int64_t roleId) override;
  void doStartgame() override;
  void doStartgameInSDK() override;
  void closeSockConn() override;

  // A saved account in the store (a later getAllAcount lists it); an existing name keeps its
  // place and takes the new password and, when one is given, the new last server.
  void add(const std::string& name, const std::string& password, std::int64_t server);
  // The store with an empty place (a gap): getAccount of that place gives "".
  void addGap();
  // Whether the store keeps `password` for `name` (tests of editing and registering).
  bool holds(const std::string& name, const std::string& password) const;
  // The server and role set for the next start.
  std::int64_t targetServer() const { return targetServer_; }
  std::int64_t targetRole() const { return targetRole_; }

 private:
  struct Saved {
    std::string name, password;
    std::int64_t server = 0;
  };
  // The password a call means: the typed one, or the one kept for `name`.
  std::string resolve(const std::string& name, const host::AccountPassword& pwd) const;
  Value journalValue(const host::AccountPassword& pwd) const;
  Host& host_;
  std::vector<Saved> store_;   // the device's store
  std::vector<Saved> loaded_;  // as the last getAllAcount read it
  std::int64_t targetServer_ = 0, targetRole_ = 0;
};

class Audio : public host::AudioManage {
 public:
  explicit Audio(Host& host) : host_(host) {}
  void playEffect(const std::string& name) override;
  void playMusic(const std::string& name) override;
  void stopMusic() override;
  void playSceneEffect(int soundId) override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool isMusicPlay() const override { return playing_; }
  // Journaled; the ids count up from 1.
  int playXYEffect(const std::string& name, int where) override;
  void stopEffect(int id) override;
  // Music the player stopped elsewhere (another app, a phone call): nothing plays.
  void setMusicPlaying(bool on) { playing_ = on; }

 private:
  Host& host_;
  bool playing_ = false;
  int lastEffect_ = 0;
};

// The guide board: every call that changes it is journaled as `UIBoardLayer.<call>`; it keeps
// its rectangles (board pixels, lower-left corner) and modes for the tests to read.
class Board : public host::UIBoardLayer {
 public:
  explicit Board(Host& host) : host_(host) {}
  host::WidgetPtr getUIBoardLayer() override;
  void setDownEvent(bool down) override;
  void setFloatGuideType(int type) override;
  void addGuideRect(float x, float y, float w, float h) override;
  void setRectMask(bool mask, bool lock) override;
  void addGuideMoveRect(float x, float y, float w, float h) override;
  void clearAllRect() override;
  void setTouchFocus(bool focus) override;
  void setSlitherDownEvent(bool on) override;
  bool isPointInRectByGuide(float x, float y, float x1, float y1, float x2, float y2) override;
  void setGuideEnable(bool enable) override;
  bool isMaskRect() const override { return lock; }

  std::vector<host::GuideRect> rects;
  bool mask = false, lock = false, downEvent = false, touchFocus = true, slither = false,
       enabled = true;
  int floatType = 0;

 private:
  Host& host_;
};

class Constants : public host::Constant {
 public:
  float sw() const override { return 1280; }
  float sh() const override { return 720; }
};

// The avatar cropper: journals every call; `openFails` makes the next loads fail.
class Cropper : public host::FaceHeadModify {
 public:
  explicit Cropper(Host& host) : host_(host) {}
  host::WidgetPtr getInstance() override;
  bool openFileDialog(const std::string& path, host::Size size) override;
  std::string saveCurSelRect(const std::string& fileName) override;
  void releaseInstance() override;
  bool openFails = false;

 private:
  Host& host_;
  host::WidgetPtr instance_;
};

class Upload : public host::UploadMgr {
 public:
  explicit Upload(Host& host) : host_(host) {}
  void downfile(const std::string& fileName) override;
  void downfile(const std::string& url, const std::string& fileName) override;
  bool fileExists(const std::string& path) const override { return files.contains(path); }
  void postfile(const std::string& path) override;
  std::set<std::string> files;

 private:
  Host& host_;
};

// Skeletons, particles and frame animations: nodes that tests read back.
class Animations : public host::AnimationPlayer,
                   public host::SkeletonPlayer,
                   public host::ParticleUtils,
                   public host::AniBridger,
                   public host::Frame,
                   public host::AnimGhost {
 public:
  explicit Animations(Host& host) : host_(host) {}
  void setStaticBlendFunc(int src, int dst) override;
  void setXYZRoate(host::Widget& player, float x, float y, float z, float angle, float depth,
                   bool flag) override;
  void wipeXYZRoate(host::Widget& player) override;
  void setHoldFrameID(host::Widget& player, int frame) override;

  host::WidgetPtr createInUI(const std::string& skeleton, const std::string& animation, float x,
                             float y, bool loop) override;
  double getDuration(const host::Widget& player) const override;
  void setTime(host::Widget& player, double seconds, int mode) override;
  void setAction(host::Widget& player, const std::string& animation, bool loop) override;
  void setRestart(host::Widget& player) override;
  bool isOver(const host::Widget& player) const override;

  host::WidgetPtr playParticleWithId(int id, host::Widget* parent, float x, float y) override;
  host::WidgetPtr playParticleWithId(int id, host::Widget* parent, float x, float y, int value,
                                     host::Guarded<void()> finish) override;
  void stopSystem(host::Widget& particle) override;

  host::WidgetPtr create(int action, const std::string& actor) override;
  host::Size getCurRectSize(const host::Widget& bridge) const override;
  void setRepeatCount(host::Widget& bridge, int count) override;
  void resetQuorelAnimate(host::Widget& bridge, const std::string& atlas, int picture) override;

  // What a player's current frame carries; tests say it (`frameOf`), else a plain frame.
  struct FrameInfo {
    bool key = false, end = false;
    int sound = -1;
    std::vector<int> effects;
  };
  std::function<FrameInfo(const host::Widget&)> frameOf;
  bool isKeyFrame(const host::Widget& player) const override { return info(player).key; }
  bool isPlayEnd(const host::Widget& player) const override { return info(player).end; }
  int getFrameSound(const host::Widget& player) const override { return info(player).sound; }
  std::vector<int> getFrameEffect(const host::Widget& player) const override {
    return info(player).effects;
  }
  host::WidgetPtr create(host::Widget& player, int alpha, int interval, int time) override;

  // Length of a skeleton's animation, by "skeleton/animation"; 1 s when not given. The
  // loudspeaker's banner animation is 12 s long.
  std::map<std::string, double> lengths{{"laba/animation", 12.0}};
  // How long a particle plays before it reports that it is done.
  double particleSeconds = 1.0;
  // Size of an animation's current frame, by "actor/action"; `frameSize` when not given.
  std::map<std::string, host::Size> frames;
  host::Size frameSize{120, 160};

 private:
  FrameInfo info(const host::Widget& player) const {
    return frameOf ? frameOf(player) : FrameInfo{};
  }
  Host& host_;
};

class SimRandom : public host::Random {
 public:
  explicit SimRandom(Host& host) : host_(host) {}
  std::int64_t next(std::int64_t lo, std::int64_t hi) override;
  void seed(std::uint64_t s) { engine_.seed(s); }
  // The next values drawn, in order, before the seeded source goes on.
  void force(std::vector<std::int64_t> values) {
    forced_.insert(forced_.end(), values.begin(), values.end());
  }

 private:
  Host& host_;
  std::mt19937_64 engine_{20261226};
  std::deque<std::int64_t> forced_;
};

class Registry : public host::UiScriptCall {
 public:
  explicit Registry(Host& host) : host_(host) {}
  void registHandles(const std::string& name, Entry entry) override;
  bool has(const std::string& name) const { return entries_.contains(name); }
  // The host calls an entry point; a name nobody registered is logged.
  Value call(const std::string& name, const List& args = {});
  std::vector<std::string> names() const;

 private:
  Host& host_;
  std::map<std::string, Entry> entries_;
};

// The loopback network service. Pushes are bytes: big-endian integers, "s" texts an 8-bit length
// and UTF-8, "w" texts a 16-bit length and UTF-8.
class Network : public host::ScriptServiceManager {
 public:
  explicit Network(Host& host) : host_(host) {}
  std::unique_ptr<host::UiRequest> produceUiReq(std::uint32_t code) override;
  void script_flush(std::unique_ptr<host::UiRequest> request) override;
  void registHandle(CompletionHandler handler) override { completion_ = std::move(handler); }
  std::int64_t read_byte() override;
  std::int64_t read_short() override;
  std::int64_t read_int() override;
  std::int64_t read_long() override;
  std::string read_string8() override;
  std::string read_string16() override;
  bool push_exhausted() const override { return short_; }

  // The server pushes `bytes` (module code first): the host calls "handlemoudle", which reads
  // the bytes where they are (they are not copied; they outlive the call).
  void deliverPush(std::span<const std::uint8_t> bytes);
  // The host reports the end of a request.
  void complete(std::uint32_t code, std::int64_t status, std::int64_t reply = 0);
  bool pushWasShort() const { return short_; }
  // Tools: delivers a push of module `code` whose every field reads as 1 (texts as "1"), up to
  // `most` fields, and gives the letters of the fields the layer read after the module code.
  std::string probePush(std::uint16_t code, std::size_t most = 64);
  std::size_t unread() const { return buffer_.size() - pos_; }
  // The bytes of the last push delivered that its reader left unread (0 after a short push).
  std::size_t lastUnread() const { return lastUnread_; }
  // Whether the last push delivered was read past its end.
  bool lastPushWasShort() const { return lastShort_; }

 private:
  // Whether `n` more bytes are there to read; a short read is logged once and ends the push.
  bool take(std::size_t n) { return (delivering_ && buffer_.size() - pos_ >= n) || readPastEnd(); }
  bool readPastEnd();
  template <std::size_t N>
  std::int64_t readNumber();
  std::int64_t readInt(std::size_t n);
  std::string readText(std::size_t lengthBytes);
  // A text that is not UTF-8, its invalid bytes replaced (logged).
  std::string replaceInvalid(const unsigned char* text, std::size_t len);
  Host& host_;
  CompletionHandler completion_;
  std::span<const std::uint8_t> buffer_;
  std::size_t pos_ = 0;
  bool delivering_ = false;
  bool short_ = false;
  std::size_t lastUnread_ = 0;
  bool lastShort_ = false;
  std::string* probed_ = nullptr;  // letters read by a probe push
  std::size_t probeLeft_ = 0;
  bool probeRead(char letter);
};

// Builds push bodies for tests and scenarios.
class PushWriter {
 public:
  PushWriter& b(std::int64_t v);
  PushWriter& h(std::int64_t v);
  PushWriter& i(std::int64_t v);
  PushWriter& l(std::int64_t v);
  PushWriter& s(const std::string& v);
  PushWriter& w(const std::string& v);
  // One field by format letter.
  PushWriter& field(char letter, const Value& v);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void put(std::int64_t v, int n);
  std::vector<std::uint8_t> bytes_;
};

struct HostOptions {
  std::string layoutDir;  // empty: the project's layouts/xml
};

// The text helpers: characters are counted as UTF-8 sequences (a byte that does not continue a
// sequence starts a character).
class TrellUtil : public host::UiTrellUtil {
 public:
  int utf8CharCount(const std::string& text) const override;
};

// The reel actions: each `create` is journaled (duration, the number of cells, and the start and
// end cell's names or the stop position) and gives a `ReelRest` action (clock.h).
class Reels : public host::ReelPickerAction, public host::LuckyCatReelAction {
 public:
  explicit Reels(Host& host) : host_(host) {}
  host::ActionPtr create(double duration, const std::vector<host::WidgetPtr>& cells,
                         host::WidgetPtr start, host::WidgetPtr end) override;
  host::ActionPtr create(double duration, const std::vector<host::WidgetPtr>& cells,
                         int stop) override;

 private:
  Host& host_;
};

class Host : public host::Host {
 public:
  explicit Host(HostOptions options = {});
  ~Host() override;

  host::LogSink& log() override { return log_; }
  host::Scheduler& scheduler() override { return clock_; }
  host::ScriptServiceManager& network() override { return network_; }
  host::UiScriptCall& uiScriptCall() override { return registry_; }
  host::UiTrellFactory& factory() override { return factory_; }
  host::WindowManager& windows() override { return windows_; }
  host::CGame& game() override { return game_; }
  host::ExtensionLib& extension() override { return extension_; }
  host::ServerList& serverList() override { return servers_; }
  host::ScriptLib& scriptLib() override { return accounts_; }
  host::AudioManage& audio() override { return audio_; }
  host::UploadMgr& upload() override { return upload_; }
  host::AnimationPlayer& animationPlayer() override { return animations_; }
  host::SkeletonPlayer& skeletonPlayer() override { return animations_; }
  host::ParticleUtils& particleUtils() override { return animations_; }
  host::AniBridger& aniBridger() override { return animations_; }
  host::Frame& frame() override { return animations_; }
  host::AnimGhost& animGhost() override { return animations_; }
  host::Random& random() override { return random_; }
  host::MainfaceLayer& mainface() override { return mainface_; }
  host::XHero& xhero() override { return xhero_; }
  host::FaceHeadModify& faceHeadModify() override { return cropper_; }
  Cropper& cropper() { return cropper_; }
  host::Systemset& getSystemSet() override { return settings_; }
  host::UiTrellUtil& trellUtil() override { return trellUtil_; }
  host::ReelPickerAction& reelPickerAction() override { return reels_; }
  host::LuckyCatReelAction& luckyCatReelAction() override { return reels_; }
  host::UIBoardLayer& board() override { return board_; }
  const host::Constant& constant() const override { return constants_; }
  Board& guideBoard() { return board_; }

  Journal& journal() { return journal_; }
  const Journal& journal() const { return journal_; }
  Clock& clock() { return clock_; }
  Network& net() { return network_; }
  Registry& entries() { return registry_; }
  Factory& layouts() { return factory_; }
  Windows& windowManager() { return windows_; }
  Game& gameCore() { return game_; }
  Extension& ext() { return extension_; }
  Servers& servers() { return servers_; }
  Accounts& accounts() { return accounts_; }
  Upload& uploads() { return upload_; }
  Audio& sound() { return audio_; }
  SimRandom& rng() { return random_; }
  Animations& animations() { return animations_; }
  FaceLayer& faces() { return mainface_; }
  Settings& settings() { return settings_; }
  // The main face, or null while the host has none.
  Face* face() { return mainface_.face(); }

  // N scheduler ticks of 0.1 s.
  void tick(int n = 1) { clock_.advance(0.1 * n); }
  void wait(double seconds) { clock_.advance(seconds); }

 private:
  Journal journal_;
  SimLog log_{journal_};
  Clock clock_;
  Network network_{*this};
  Registry registry_{*this};
  Factory factory_;
  Windows windows_{*this};
  Game game_{*this};
  Extension extension_{*this};
  Servers servers_{*this};
  Accounts accounts_{*this};
  Audio audio_{*this};
  Upload upload_{*this};
  Animations animations_{*this};
  SimRandom random_{*this};
  FaceLayer mainface_{*this};
  MapHero xhero_{*this};
  Cropper cropper_{*this};
  Settings settings_{*this};
  TrellUtil trellUtil_;
  Reels reels_{*this};
  Board board_{*this};
  Constants constants_;
};

// The project's layout folder, as built in.
std::string defaultLayoutDir();

inline void Accounts::closeSockConn() { host_.journal().host("ScriptLib.closeSockConn"); }

}  // namespace pilgrim::sim
