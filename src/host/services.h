// The native host's objects that the layer calls, apart from the widgets. Names follow the
// host's own (`CGame`, `ExtensionLib`, `ScriptServiceManager` ...); each is an abstract class so
// that the headless host and a real engine can stand behind it alike.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/action.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim::host {

// The engine log.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const std::string& line) = 0;
  // KXLogEnable
  virtual void setNativeLogEnabled(bool on) = 0;
};

// Repeating script entries of the engine's frame scheduler.
class Scheduler {
 public:
  virtual ~Scheduler() = default;
  // Calls fn(dt) every `interval` seconds (0: every frame) until unscheduled; returns an id > 0.
  virtual int scheduleScriptFunc(std::function<void(double)> fn, double interval, bool paused) = 0;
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
  using CompletionHandler = std::function<void(std::int64_t, std::int64_t, std::int64_t)>;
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
  using Entry = std::function<Value(const List&)>;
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
  // A sprite showing a picture file at its own size, or null when the file cannot be made into
  // a picture.
  virtual WidgetPtr createSprite(const std::string& path) = 0;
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
  virtual std::int64_t getPropValue(int propId) const = 0;
  virtual std::string getName() const = 0;
  // the actor (skeleton) the hero is drawn with
  virtual std::string getActorName() const = 0;
};

class CGame {
 public:
  virtual ~CGame() = default;
  virtual GameHero& getHero() = 0;
  virtual std::int64_t getPartnerPropValue(std::int64_t partnerId, int propId) const = 0;
  // The hero's partners, in the hero's order.
  virtual std::vector<std::int64_t> getPartnerIds() const = 0;
  virtual int getState() const = 0;
  virtual float getGameScreenScaleX() const = 0;
  virtual float getGameScreenScaleY() const = 0;
  // Calls the layer makes of the game core that return nothing (leave battle, guide pause ...).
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
  virtual std::string getDeviceValue(const std::string& key) const = 0;  // imei, androidid ...
  virtual std::int64_t getMemory() const = 0;
  // Every other call of the library (TalkToNpcFail, payment, sharing, clipboard ...).
  virtual Value call(const std::string& method, const List& args) = 0;
};

struct Server {
  std::int64_t id = 0;
  std::string name;
  int state = 1;  // 1-5; 5 maintenance
  int type = 0;
  std::string notice;
};

class ServerList {
 public:
  virtual ~ServerList() = default;
  virtual std::vector<Server> getServers() const = 0;
  // asks the host to fetch the list; it answers through "callbackServerList"
  virtual void requestServerList() = 0;
};

struct SavedAccount {
  std::string name;
  std::int64_t lastServer = 0;
};

// The account library. Passwords go in and never come back out in the clear.
class ScriptLib {
 public:
  virtual ~ScriptLib() = default;
  virtual std::vector<SavedAccount> getSavedAccounts() const = 0;  // at most 10
  virtual bool isaccountname(const std::string& name) const = 0;
  virtual bool numAndchar(const std::string& text) const = 0;
  // Whether a saved account has a password kept (the field shows a mask then).
  virtual bool hasSavedPassword(const std::string& name) const = 0;
  virtual void login(const std::string& name, const std::string& password) = 0;
  virtual void loginSaved(const std::string& name) = 0;
  virtual void registerAccount(const std::string& name, const std::string& password) = 0;
  virtual void quickRegister() = 0;
  virtual void editAccount(const std::string& name, const std::string& password) = 0;
  virtual void forgetAccount(const std::string& name) = 0;
  virtual void setTargetServer(std::int64_t serverId) = 0;
  virtual void setTargetRole(std::int64_t roleId) = 0;
  virtual void startGame(bool ownAccountSystem) = 0;
  // Closes the connection to the game server, when one is open.
  virtual void closeSockConn() = 0;
};

class AudioManage {
 public:
  virtual ~AudioManage() = default;
  virtual void playEffect(const std::string& name) = 0;
  virtual void playMusic(const std::string& name) = 0;
  virtual void stopMusic() = 0;
};

// Picture transfer.
class UploadMgr {
 public:
  virtual ~UploadMgr() = default;
  virtual void downfile(const std::string& fileName) = 0;
  // The same from a given address.
  virtual void downfileFrom(const std::string& url, const std::string& fileName) = 0;
  virtual bool fileExists(const std::string& path) const = 0;
  virtual void postFile(const std::string& path) = 0;
};

// Skeletons, particles and frame animations; the layer only starts and stops them.
class AnimationPlayer {
 public:
  virtual ~AnimationPlayer() = default;
  virtual void setStaticBlendFunc(int src, int dst) = 0;
  // A node that plays a named skeleton animation, a particle or frame animation.
  virtual WidgetPtr createSkeleton(const std::string& name, const std::string& animation,
                                   bool loop) = 0;
  virtual WidgetPtr playParticleWithId(int id) = 0;
  virtual WidgetPtr createAnimation(const std::string& atlas, int actionId) = 0;
  // Skeletal players (nodes of createSkeleton): length in seconds of the current animation, a
  // jump to a time, a switch of animation, a restart.
  virtual double getDuration(const Widget& player) const = 0;
  virtual void setTime(Widget& player, double seconds, int mode) = 0;
  virtual void setAction(Widget& player, const std::string& animation, bool loop) = 0;
  virtual void setRestart(Widget& player) = 0;
  // A particle that calls `finished` once when it has played out.
  virtual WidgetPtr playParticle(int id, std::function<void()> finished) = 0;
  // The host's figure of an actor (a skeletal player when netId is -1), or null.
  virtual WidgetPtr getHeadNode(const std::string& actor, int kind, float dx, float dy,
                                std::int64_t netId) = 0;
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
  virtual AnimationPlayer& animation() = 0;
  virtual Random& random() = 0;
};

}  // namespace pilgrim::host
