// The native host's objects that the layer calls, apart from the widgets. Names follow the
// host's own (`CGame`, `ExtensionLib`, `ScriptServiceManager` ...); each is an abstract class so
// that the headless host and a real engine can stand behind it alike.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/action.h"
#include "host/guarded.h"
#include "host/mainface.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim::host {

// The engine log.
class LogSink {
 public:
  // Ordinary lines, and detail lines: the scheduler's trace and the data settors' steps. A sink
  // that declines detail lines is never handed one (the layer does not even format them).
  enum class Kind { Line, Detail };
  virtual ~LogSink() = default;
  virtual void write(const std::string& line) = 0;
  virtual bool keeps(Kind kind) const { return true; }
  // Switches the host's native log on or off.
  virtual void KXLogEnable(bool on) = 0;
};

// Repeating script entries of the engine's frame scheduler.
class Scheduler {
 public:
  virtual ~Scheduler() = default;
  // Calls fn(dt) every `interval` seconds (0: every frame) until unscheduled; returns an id > 0.
  virtual int scheduleScriptFunc(Guarded<void(double)> fn, double interval, bool paused) = 0;
  virtual void unscheduleScriptEntry(int id) = 0;
  // Wall-clock seconds since some fixed point (os.time of the script layer).
  virtual std::int64_t time() const = 0;
  // Seconds with fractions, for stopwatches.
  virtual double clock() const = 0;
};

// A request under construction (`UiRequest`).
class UiRequest {
 public:
  virtual ~UiRequest() = default;
  virtual void append_byte(std::int64_t v) = 0;
  virtual void append_short(std::int64_t v) = 0;
  virtual void append_integer(std::int64_t v) = 0;
  virtual void append_long(std::int64_t v) = 0;
  virtual void append_string8(const std::string& v) = 0;
  virtual void append_string16(const std::string& v) = 0;
};

// The network service: requests out, completions and pushes in.
class ScriptServiceManager {
 public:
  virtual ~ScriptServiceManager() = default;
  virtual std::unique_ptr<UiRequest> produceUiReq(std::uint32_t code) = 0;
  virtual void script_flush(std::unique_ptr<UiRequest> request) = 0;
  // The completion handler: (reply code, request code, status).
  using CompletionHandler = Guarded<void(std::int64_t, std::int64_t, std::int64_t)>;
  virtual void registHandle(CompletionHandler handler) = 0;
  // Reads of the push being delivered, in order. A read past the end gives 0 or "" and marks the
  // push as short; it never reads outside the push.
  virtual std::int64_t read_byte() = 0;
  virtual std::int64_t read_short() = 0;
  virtual std::int64_t read_int() = 0;
  virtual std::int64_t read_long() = 0;
  virtual std::string read_string8() = 0;
  virtual std::string read_string16() = 0;
  // Whether a read of the push being delivered went past its end. Readers of counted records
  // stop there instead of trusting the count. A host that cannot tell answers false.
  virtual bool push_exhausted() const { return false; }
};

// The host's callback registry of named entry points.
class UiScriptCall {
 public:
  virtual ~UiScriptCall() = default;
  using Entry = Guarded<Value(const List&)>;
  virtual void registHandles(const std::string& name, Entry entry) = 0;
};

// The UI factory.
class UiTrellFactory {
 public:
  virtual ~UiTrellFactory() = default;
  // The form of a layout file ("xml/<name>.xml"), or null when it cannot be loaded.
  virtual WidgetPtr CreateLightUI(const std::string& path) = 0;
  // Preloads a layout.
  virtual void loadUI_XML(const std::string& path) = 0;
  // The rich-text creator: a node for markup, or null when the markup cannot be rendered.
  virtual WidgetPtr CreateUtf8Text(const std::string& markup, bool widthConstrained,
                                   float width) = 0;
  // A plain node of a widget class ("Widget", "WidgetBatch", "Sprite", "ColorLayer" ...).
  virtual WidgetPtr createNode(const std::string& className) = 0;
  // The picture sheet the rich-text creator draws a span's `i` from ("biaoqing", the emotes).
  virtual void setDefaultPictureSheet(const std::string& sheet) = 0;
  // A sprite showing a picture file at its own size, or null when the file cannot be made into
  // a picture.
  virtual WidgetPtr createSprite(const std::string& path) = 0;
  // A nine-slice sprite of the picture at `path`: `inset` of every side stays as drawn and the
  // centre stretches to the widget's size. Null when the file cannot be made into a picture.
  virtual WidgetPtr createScale9Sprite(const std::string& path, float inset) = 0;
  // The decoded text of a base64-encoded packaged file, or nothing when it cannot be read.
  virtual std::optional<std::string> DecryptBase64File(const std::string& path) = 0;
  // A multi-line text input holding `text`, in a font and size.
  virtual WidgetPtr createMultiLineTextInput(const std::string& text, const std::string& font,
                                             float size) = 0;
};

enum class LayerId { Ui, RollHint, UIBoard, Mainface };

class WindowManager {
 public:
  virtual ~WindowManager() = default;
  virtual WidgetPtr getLayer(LayerId layer) = 0;  // getUiLayer, getRollLayer ...
  virtual void setUiRoot(WidgetPtr root) = 0;
  virtual WidgetPtr getUiRoot() const = 0;
  virtual void setTopWindow(Widget& form) = 0;
  virtual void setTopMost(Widget& form, bool on) = 0;
  // how far (squared, device pixels) a finger may move and still count as a long press
  virtual void setMaxLongPressOffset(float squaredDistance) = 0;
  // windows: nodes above every screen (colour layers that swallow the touches landing on them,
  // letterbox bars, global animations)
  virtual void addWindow(WidgetPtr window) = 0;
  virtual void removeWindow(Widget& window) = 0;
  // the window in design pixels
  virtual Size getWinSize() const = 0;
  // the frame size and design resolution, the whole design shown
  virtual void setFrameSize(float width, float height) = 0;
};

// The hero and partners of the game core.
class GameHero {
 public:
  virtual ~GameHero() = default;
  // A numbered property of the hero, or nothing when the hero has no value for it (callers
  // put their own default in its place: the wing look's -1, a level's 0).
  virtual std::optional<std::int64_t> getPropValue(int propId) const = 0;
  // The hero's name (the hero object's field `chName`).
  virtual std::string chName() const = 0;
  // the actor (skeleton) the hero is drawn with
  virtual std::string getActorName() const = 0;
  // The name of the hero's guild ("" without one).
  virtual std::string getUnionName() const = 0;
  // A text property of one of the hero's partners (29: fate bond name, 30: its description).
  virtual std::string getPetSpecialProp(std::int64_t partnerId, int propId) const = 0;
  // The hero's partners in the hero's order: how many, and the id at a position from 0 (0 for a
  // position outside them).
  virtual int getPetNum() const = 0;
  virtual std::int64_t getPetByID(int index) const = 0;
};

class CGame {
 public:
  virtual ~CGame() = default;
  virtual GameHero& getGameHero() = 0;
  virtual int getState() const = 0;
  virtual float getGameScreenScaleX() const = 0;
  virtual float getGameScreenScaleY() const = 0;
  // The script side has left the game: the host goes back to the login road.
  virtual void ChangeRoleSucc() = 0;
  // Leaves the battle scene when a dungeon run ends.
  virtual void gameBattleLeave() = 0;
  // The new-player guide: whether a guide step is executing (true before every step command,
  // false when a step gives up, a close rule applies or the guide stops), that the guide has
  // finished, and whether the battle is held while a guide step is live.
  virtual void GameGuideExecute(bool flag) = 0;
  virtual void gameGuideFinish() = 0;
  virtual void GameBattlePauseByGuide(bool flag) = 0;
  // Calls the layer makes of the game core that return nothing (leave battle ...).
  virtual void call(const std::string& method, const List& args) = 0;
};

// The platform library: target platform, device ids, payment, sharing, downloads and the rest.
class ExtensionLib {
 public:
  virtual ~ExtensionLib() = default;
  virtual int getTargetPlatform() const = 0;
  virtual std::string getProjectPath() const = 0;
  // The full path of a file packaged with the game ("img/-7.png").
  virtual std::string getFilePath(const std::string& relative) const = 0;
  virtual bool isUseKXSDK() const = 0;
  virtual bool isScriptEnable() const = 0;  // a scripted scene plays
  virtual void openUiNotDraw(bool notDraw) = 0;
  // Device and channel ids, as texts.
  virtual std::string getIMEI() const = 0;
  virtual std::string getAndroidId() const = 0;
  virtual std::string getChannelId() const = 0;
  virtual std::int64_t getMemory() const = 0;
  // A numbered property of one of the hero's partners (0 when it has none).
  virtual std::int64_t getHeroPetProp(std::int64_t partnerId, int propId) const = 0;
  // Voice messages: records into the voice file of that name until `stopRec`, plays a voice file
  // (fetching it first when needed) and stops playing; the host reports each through the entry
  // "onRecStateChange" (name, state 1-7, seconds, recognised text).
  virtual void startRec(const std::string& fileName) = 0;
  virtual void stopRec() = 0;
  virtual void playRec(const std::string& fileName) = 0;
  virtual void stopplay() = 0;
  // The host's figure of an actor (a skeletal player when netId is -1), or null.
  virtual WidgetPtr getHeadNode(const std::string& actor, int kind, float dx, float dy,
                                std::int64_t netId) = 0;
  // A partner's name and the actor (model) it is drawn with.
  virtual std::string getHeroPetName(std::int64_t partnerId) const = 0;
  virtual std::string getHeroPetActorName(std::int64_t partnerId) const = 0;
  // The actor a partner is drawn with in battle (its figure in the lineup's cells).
  virtual std::string getHeroPetFightName(std::int64_t partnerId) const = 0;
  // Stops the hero's automatic walk.
  virtual void setHeroPathStop() = 0;
  // The host's own dialog that asks whether to quit the application.
  virtual void openExitDialog() = 0;
  // The hero's position in the world scene.
  virtual std::int64_t getGameHeroPosX() const = 0;
  virtual std::int64_t getGameHeroPosY() const = 0;
  // The hero starts walking to that point of the current scene.
  virtual void setHeroToMove(std::int64_t x, std::int64_t y) = 0;
  // The actor a scene object (an NPC of the world scene, by its object name) is drawn with.
  virtual std::string getSceneObjActorName(const std::string& objectName) = 0;
  // Tells the host whether the story cut-in's book runs (false: it has closed).
  virtual void setActorLiftBookRun(bool run) = 0;
  // Tells the host the outcome of the battle whose result shows (1 won).
  virtual void scriptBattleAccount(std::int64_t victory) = 0;
  // The battle scene's UI node (the battle overlay goes on it), or null outside a battle.
  virtual WidgetPtr getBattlePlayUI() = 0;
  // Shows the platform's picture picker; the host answers through "openPicFileDialog" with the
  // chosen picture's path.
  virtual void OpenImgFileDialog() = 0;
  // Shares to the messenger the four texts and the number the server gave, as given.
  virtual void shareToWX(const std::string& text1, const std::string& text2,
                         const std::string& text3, const std::string& text4, std::int64_t n) = 0;
  // Hands a product to the platform's payment: the application id, the order string, the product
  // id, its name, icon name and description, and the amount in fen. Nothing comes back.
  virtual void pay(std::int64_t appId, const std::string& otherStr, std::int64_t id,
                   const std::string& name, const std::string& goodIcon, const std::string& desc,
                   std::int64_t fen) = 0;
  // The kind of scene the player is in; 3 is the one the couple overlay shows in.
  virtual std::int64_t getSceneType() = 0;
  // Whether the game core reports a guide step executing (the last `GameGuideExecute`).
  virtual bool getGameGuideExecute() const = 0;
  // Every other call of the library (TalkToNpcFail, clipboard ...).
  virtual Value call(const std::string& method, const List& args) = 0;
};

// The avatar cropper: one instance at a time, from `getInstance` until `releaseInstance`.
class FaceHeadModify {
 public:
  virtual ~FaceHeadModify() = default;
  // The cropper's node (made at the first call, the same one until released).
  virtual WidgetPtr getInstance() = 0;
  // Loads the picture at `path` for a crop area of `size`; false when it cannot.
  virtual bool openFileDialog(const std::string& path, Size size) = 0;
  // Saves the current selection under the file name; the saved file's path.
  virtual std::string saveCurSelRect(const std::string& fileName) = 0;
  virtual void releaseInstance() = 0;
};

// One server of the list; its getters (`getServerId`, `getName`, `getStatus`, `getType`,
// `getExpire`) are fields.
struct Server {
  std::int64_t serverId = 0;
  std::string name;
  int status = 1;  // 1-5; 5 maintenance
  int type = 0;
  std::optional<std::string> expire;  // the maintenance notice, when the server has one
};

class ServerList {
 public:
  virtual ~ServerList() = default;
  // The servers in the host's order (a count and the object at an index).
  virtual std::vector<Server> getMServerList() const = 0;
  // Asks the host for a fresh list; it answers through "callbackServerList".
  virtual void refreshServerList() = 0;
};

// A password handed to the account library: what the player typed, or the one the library keeps
// for the saved account named in the same call. Saved passwords never come out of the library,
// so the layer can log in, or change, a saved account without ever holding its password.
class AccountPassword {
 public:
  static AccountPassword typed(std::string text) { return AccountPassword(false, std::move(text)); }
  static AccountPassword saved() { return AccountPassword(true, {}); }
  bool isSaved() const { return saved_; }
  // The typed text ("" for the saved one).
  const std::string& text() const { return text_; }

 private:
  AccountPassword(bool saved, std::string text) : saved_(saved), text_(std::move(text)) {}
  bool saved_;
  std::string text_;
};

// What `getAccount(i, 1)` answers for an account whose password the library keeps: a mask for
// the password input, never the password.
inline constexpr const char* kSavedPasswordMask = "******";

// The account library (`loginlib`).
class ScriptLib {
 public:
  virtual ~ScriptLib() = default;
  // Reloads the saved accounts from the library's store; called before they are read.
  virtual void getAllAcount() = 0;
  // Saved account i (1..10): field 0 its name ("" when there is no account i); 1 the mask
  // `kSavedPasswordMask` when a password is kept, "" when none; 3 the id of the server it
  // logged into last, as text ("" when none).
  virtual std::string getAccount(int i, int field) const = 0;
  virtual void removeAccount(const std::string& name) = 0;
  // Changes a saved account's name and password.
  virtual void editAccount(const std::string& oldName, const AccountPassword& oldPwd,
                           const std::string& name, const AccountPassword& pwd) = 0;
  // 0: a character other than digits, letters and "_"; 2: begins with "_"; other: acceptable.
  virtual int isaccountname(const std::string& name) const = 0;
  // false when the text holds a character other than digits and letters
  virtual bool numAndchar(const std::string& text) const = 0;
  // kind 0 logs in, kind 1 registers; the host then enters the server set by setInstGameSvr.
  virtual void login(const std::string& name, const AccountPassword& pwd, int kind) = 0;
  virtual void quicklyRegist() = 0;
  // The server and the role (0: none chosen yet) of the next login or start.
  virtual void setInstGameSvr(std::int64_t serverId, std::int64_t roleId) = 0;
  // Starts with saved account 1 (own account system) / through the channel's account system.
  virtual void doStartgame() = 0;
  virtual void doStartgameInSDK() = 0;
  // Closes the connection to the game server, when one is open.
  virtual void closeSockConn() = 0;
};

class AudioManage {
 public:
  virtual ~AudioManage() = default;
  virtual void playEffect(const std::string& name) = 0;
  virtual void playMusic(const std::string& name) = 0;
  virtual void stopMusic() = 0;
  // A sound of an animation frame, by sound id, played as a scene effect.
  virtual void playSceneEffect(int soundId) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual bool isMusicPlay() const = 0;
  // A voice line played at a point (the guide passes 0); the id names it for `stopEffect`.
  virtual int playXYEffect(const std::string& name, int where) = 0;
  // Stops a line `playXYEffect` started; an id that no longer plays does nothing.
  virtual void stopEffect(int id) = 0;
};

// The guide board (`UIBoardLayer`): the layer over every screen that dims the screen outside
// the highlighted rectangles, holds touches back or lets them through, and reports the touches
// on it through the entries "onGSLayerClick" and "onGSLayerMoveClick". Rectangles are screen
// pixels, lower-left corner, y up.
class UIBoardLayer {
 public:
  virtual ~UIBoardLayer() = default;
  // The node of the window manager's board layer: the guide's nodes are placed on it.
  virtual WidgetPtr getUIBoardLayer() = 0;
  // Which touch phase completes a tab-item step (true: the touch down).
  virtual void setDownEvent(bool down) = 0;
  // 0 none, 1 a main-face icon's copy floats on the board, 2 a battle button's.
  virtual void setFloatGuideType(int type) = 0;
  virtual void addGuideRect(float x, float y, float w, float h) = 0;
  // mask: dim outside the rectangles; lock: hold back the touches outside them.
  virtual void setRectMask(bool mask, bool lock) = 0;
  // The drop rectangle of a drag step.
  virtual void addGuideMoveRect(float x, float y, float w, float h) = 0;
  // No rectangle, tip, frame or floating copy of an earlier step shows any more.
  virtual void clearAllRect() = 0;
  // false: the board does not take the touch focus (the screens below keep it).
  virtual void setTouchFocus(bool focus) = 0;
  // A drag step waits: the board reports the moves too.
  virtual void setSlitherDownEvent(bool on) = 0;
  // Whether (x, y) lies in the rectangle from (x1, y1) to (x2, y2).
  virtual bool isPointInRectByGuide(float x, float y, float x1, float y1, float x2,
                                    float y2) = 0;
  virtual void setGuideEnable(bool enable) = 0;
  // Whether the board holds back the touches outside its rectangles.
  virtual bool isMaskRect() const = 0;
};

// The host's `constant` table: the design space's width and height.
class Constant {
 public:
  virtual ~Constant() = default;
  virtual float sw() const = 0;
  virtual float sh() const = 0;
};

// Picture transfer.
class UploadMgr {
 public:
  virtual ~UploadMgr() = default;
  // Fetches a player picture by name, from wherever the host keeps them, or from an address;
  // either answers through "downPicCallBack" and stores the file as "avatar/<name>".
  virtual void downfile(const std::string& fileName) = 0;
  virtual void downfile(const std::string& url, const std::string& fileName) = 0;
  virtual bool fileExists(const std::string& path) const = 0;
  virtual void postfile(const std::string& path) = 0;
};

// The engine's animation settings.
class AnimationPlayer {
 public:
  virtual ~AnimationPlayer() = default;
  virtual void setStaticBlendFunc(int src, int dst) = 0;
  // The 3D turn of what plays a widget's picture (`setXYZRoate` of its animation player): the
  // forge pages give their backdrops (0, 1, 0, 0, -1, false).
  virtual void setXYZRoate(Widget& player, float x, float y, float z, float angle, float depth,
                           bool flag) = 0;
  // Ends the turn `setXYZRoate` started (the card flip's turns).
  virtual void wipeXYZRoate(Widget& player) = 0;
  // Holds the picture's animation on one frame (`setHoldFrameID`): a flying picture stays still.
  virtual void setHoldFrameID(Widget& player, int frame) = 0;
};

// Skeletal players: nodes that play a named animation of a skeleton.
class SkeletonPlayer {
 public:
  virtual ~SkeletonPlayer() = default;
  virtual WidgetPtr createInUI(const std::string& skeleton, const std::string& animation, float x,
                               float y, bool loop) = 0;
  // Length in seconds of the current animation.
  virtual double getDuration(const Widget& player) const = 0;
  // Jumps the animation to a time (mode 1).
  virtual void setTime(Widget& player, double seconds, int mode) = 0;
  virtual void setAction(Widget& player, const std::string& animation, bool loop) = 0;
  virtual void setRestart(Widget& player) = 0;
  virtual bool isOver(const Widget& player) const = 0;
};

// The particle player (`ShareParticleUtils()`).
class ParticleUtils {
 public:
  virtual ~ParticleUtils() = default;
  // A particle added to `parent` at (x, y); null when the parent is not given.
  virtual WidgetPtr playParticleWithId(int id, Widget* parent, float x, float y) = 0;
  // The same with a value the host passes on (the layer gives 1000) and a callback run once
  // when the particle has played out.
  virtual WidgetPtr playParticleWithId(int id, Widget* parent, float x, float y, int value,
                                       Guarded<void()> finish) = 0;
  // The particle's own `stopSystem()`: it emits no more; what it has emitted plays out, and the
  // node stays where it is.
  virtual void stopSystem(Widget& particle) = 0;
};

// Frame animations of an actor's sheet (`AniBridger`).
class AniBridger {
 public:
  virtual ~AniBridger() = default;
  virtual WidgetPtr create(int action, const std::string& actor) = 0;
  // Size of the current frame.
  virtual Size getCurRectSize(const Widget& bridge) const = 0;
  // The repeat count of the bridge's animation player (`getAnimatePlayer()`); 0 for ever.
  virtual void setRepeatCount(Widget& bridge, int count) = 0;
  // Restarts the bridge on picture `picture` of sheet `atlas`. Given a widget, it acts on the
  // bridge that plays the widget's normal-state picture (state 0's `getAnimate()`), which is how
  // screens change a button's look.
  virtual void resetQuorelAnimate(Widget& bridge, const std::string& atlas, int picture) = 0;
};

// What an animation player's current frame carries (`Frame`): whether it is a key frame, whether
// the animation has played to its end, the frame's sound (-1 none) and its effect ids.
class Frame {
 public:
  virtual ~Frame() = default;
  virtual bool isKeyFrame(const Widget& player) const = 0;
  virtual bool isPlayEnd(const Widget& player) const = 0;
  virtual int getFrameSound(const Widget& player) const = 0;
  virtual std::vector<int> getFrameEffect(const Widget& player) const = 0;
};

// Afterimages of an animation (`AnimGhost`): a node that trails the player.
class AnimGhost {
 public:
  virtual ~AnimGhost() = default;
  virtual WidgetPtr create(Widget& player, int alpha, int interval, int time) = 0;
};

// The reel of the welfare slot machine (`ReelPickerAction`): an action for a reel widget that runs
// through `cells` for `duration` seconds and comes to rest showing `end`; `start` (or null) is the
// cell it starts from; with duration 0 it shows `end` at once. While it runs the reel widget
// reports a running action (`numberOfRunningActions`).
class ReelPickerAction {
 public:
  virtual ~ReelPickerAction() = default;
  virtual ActionPtr create(double duration, const std::vector<WidgetPtr>& cells, WidgetPtr start,
                           WidgetPtr end) = 0;
};

// The digit drum of the money cat (`LuckyCatReelAction`): an action for a drum widget that rolls
// through its ten digit cells for `duration` seconds and stops on the cell at `stop` (0-9); with
// duration 0 it shows that cell at once. While it runs the drum reports a running action.
class LuckyCatReelAction {
 public:
  virtual ~LuckyCatReelAction() = default;
  virtual ActionPtr create(double duration, const std::vector<WidgetPtr>& cells, int stop) = 0;
};

// The settings store of the device: nine settings, each 0 (off) or 1 (on).
class Systemset {
 public:
  virtual ~Systemset() = default;
  // Setting i (1-9).
  virtual int getOneset(int i) const = 0;
  // Stores the nine values, setting 1 first; gives the one integer that stands for all nine.
  virtual std::int64_t SaveSysset(const std::array<int, 9>& values) = 0;
};

// The toolkit's text helpers (`UiTrellUtil`).
class UiTrellUtil {
 public:
  virtual ~UiTrellUtil() = default;
  // The number of characters of a UTF-8 text (not its bytes).
  virtual int utf8CharCount(const std::string& text) const = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  // A whole number in [lo, hi].
  virtual std::int64_t next(std::int64_t lo, std::int64_t hi) = 0;
};

// Everything the host gives, in one place.
class Host {
 public:
  virtual ~Host() = default;
  virtual LogSink& log() = 0;
  virtual Scheduler& scheduler() = 0;
  virtual ScriptServiceManager& network() = 0;
  virtual UiScriptCall& uiScriptCall() = 0;
  virtual UiTrellFactory& factory() = 0;
  virtual WindowManager& windows() = 0;
  virtual CGame& game() = 0;
  virtual ExtensionLib& extension() = 0;
  virtual ServerList& serverList() = 0;
  virtual ScriptLib& scriptLib() = 0;
  virtual AudioManage& audio() = 0;
  virtual UploadMgr& upload() = 0;
  virtual AnimationPlayer& animationPlayer() = 0;
  virtual SkeletonPlayer& skeletonPlayer() = 0;
  virtual ParticleUtils& particleUtils() = 0;
  virtual AniBridger& aniBridger() = 0;
  virtual Frame& frame() = 0;
  virtual AnimGhost& animGhost() = 0;
  virtual Random& random() = 0;
  virtual MainfaceLayer& mainface() = 0;
  virtual XHero& xhero() = 0;
  virtual FaceHeadModify& faceHeadModify() = 0;
  virtual Systemset& getSystemSet() = 0;
  virtual UiTrellUtil& trellUtil() = 0;
  virtual ReelPickerAction& reelPickerAction() = 0;
  virtual LuckyCatReelAction& luckyCatReelAction() = 0;
  virtual UIBoardLayer& board() = 0;
  virtual const Constant& constant() const = 0;
};

}  // namespace pilgrim::host
