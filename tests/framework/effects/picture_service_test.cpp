/*
 * Checks how a widget gets a picture by file name: from the package, from the avatar folder, or by
 * a download while a placeholder stands in. addNodePic shows what is there already; otherwise it
 * files the widget under a screen name and asks the host for the file. The host's answer arrives
 * through downPicCallBack and only updates the download's state. A later updateHeadPic tries the
 * waiting widgets again and puts the pictures on. The waiting lists and the downloads in flight
 * are separate, so clearing one leaves the other alone.
 */
#include "framework/effects/picture_service.h"

#include "harness.h"
#include "framework/screens.h"

namespace pilgrim {
namespace {

using testing::Harness;

// The simulated host has no files in the avatar folder until a test inserts their paths, which is
// how a test decides whether a picture is missing or has landed.
class PictureServiceTest : public ::testing::Test {
 protected:
  UpLoadManager& svc() { return h.client.get<UpLoadManager>(); }
  // A handle to each widget is kept in widgets, so one passed straight into addNodePic as a
  // temporary still has an owner while its picture is waiting.
  host::WidgetPtr widget() {
    auto w = h.host.layouts().createNode("Widget");
    w->setContentSize({100, 50});
    widgets.push_back(w);
    return w;
  }
  // The file the widget's normal look shows, or "" when it has none.
  static std::string shown(const host::WidgetPtr& w) {
    auto look = w->getWidgetStateNode(0);
    return look ? look->getName() : std::string();
  }
  // Counts since the last mark(). Downloads by name and by address go through the same host call,
  // so both are included.
  std::size_t downloads() const { return h.hostCalls("uploadMgr.downfile").size(); }

  Harness h;
  std::vector<host::WidgetPtr> widgets;
  const std::string placeholder = "/sim/package/img/-7.png";
  const std::string avatarA = "/sim/project/avatar/a.png";
};

TEST_F(PictureServiceTest, PackagedPictureShowsAtOnceWithoutDownload) {
  auto w = widget();
  svc().addNodePic("-5.png", w, "haoyou_main");
  EXPECT_EQ(shown(w), "/sim/package/img/-5.png");
  EXPECT_EQ(downloads(), 0u);
  EXPECT_EQ(svc().pendingCount("haoyou_main"), 0u);
  // the sprite is fitted to the widget, anchor centred without moving it
  auto look = w->getWidgetStateNode(0);
  // Pictures in the simulator are 100 by 100, and each axis is fitted on its own to the 100 by 50
  // widget, so the proportions are not kept.
  EXPECT_FLOAT_EQ(look->getScaleX(), 100.f / 100.f);
  EXPECT_FLOAT_EQ(look->getScaleY(), 50.f / 100.f);
  EXPECT_EQ(w->getAnchorPoint(), (host::Point{0.5f, 0.5f}));
  // Moving the anchor from the corner to the centre would shift the widget by half its size, so
  // the position is raised by (100 / 2, 50 / 2) to make up for it.
  EXPECT_EQ(w->getPosition(), (host::Point{50, 25}));
}

TEST_F(PictureServiceTest, MissingAvatarShowsPlaceholderAndIsFetchedOnceThenShownOnRetry) {
  auto w1 = widget(), w2 = widget();
  svc().addNodePic("a.png", w1, "haoyou_main");
  EXPECT_EQ(shown(w1), placeholder);
  ASSERT_EQ(downloads(), 1u);
  EXPECT_EQ(h.hostCalls("uploadMgr.downfile")[0]->values, List{Value("a.png")});
  EXPECT_TRUE(h.logged("downFileByName start filename:a.png"));

  svc().addNodePic("a.png", w2, "haoyou_main");
  EXPECT_EQ(shown(w2), placeholder);
  EXPECT_EQ(downloads(), 1u) << "a name in flight is not asked for again";
  // One download serves both widgets, but each has its own waiting entry, since each must be given
  // the picture later.
  EXPECT_EQ(svc().pendingCount("haoyou_main"), 2u);

  // The file lands and the host answers: the answer alone changes no widget.
  h.host.uploads().files.insert(avatarA);
  h.entry("downPicCallBack", {Value("a.png"), Value(1)});
  EXPECT_FALSE(svc().inFlight("a.png"));
  EXPECT_EQ(shown(w1), placeholder);

  svc().updateHeadPic();
  EXPECT_EQ(shown(w1), avatarA);
  EXPECT_EQ(shown(w2), avatarA);
  EXPECT_EQ(svc().pendingCount("haoyou_main"), 0u);
}

TEST_F(PictureServiceTest, NamesThatAreNotPlainFileNamesAreRefused) {
  for (std::string name : {"../x.png", "a/b.png", "a\\b.png", ".hidden.png", "..", "a..b.png",
                           "a b.png", "a.png\n", "%2e%2e.png", "名字.png"}) {
    SCOPED_TRACE(name);
    h.mark();
    auto w = widget();
    svc().addNodePic(name, w, "haoyou_main");
    // A refused name still gives the widget its placeholder, but leaves nothing waiting, so no
    // later updateHeadPic tries it again.
    EXPECT_EQ(shown(w), placeholder);
    EXPECT_EQ(downloads(), 0u);
    EXPECT_TRUE(h.logged("picture name refused: "));
    EXPECT_EQ(svc().pendingCount("haoyou_main"), 0u);
  }
  // a refused name is never asked for directly either
  h.mark();
  svc().downFileByName("../../etc/passwd");
  EXPECT_EQ(downloads(), 0u);
}

TEST_F(PictureServiceTest, PlainNames) {
  EXPECT_TRUE(isPlainPictureName("a.png"));
  EXPECT_TRUE(isPlainPictureName("-5.png"));
  EXPECT_TRUE(isPlainPictureName("10086_head-2.jpg"));
  EXPECT_FALSE(isPlainPictureName(""));
  // Every character here is allowed; it is the length of 129 that gets the name refused.
  EXPECT_FALSE(isPlainPictureName(std::string(129, 'a')));
}

TEST_F(PictureServiceTest, FailedDownloadKeepsThePlaceholderForTheRun) {
  auto w = widget();
  svc().addNodePic("a.png", w, "haoyou_main");
  // An answer of 0 means the download failed. The failure is remembered by file name and not by
  // screen, so the ask from another screen below starts no new download.
  h.entry("downPicCallBack", {Value("a.png"), Value(0)});
  EXPECT_TRUE(h.logged("downFileName start filename:a.png"));
  h.mark();
  auto w2 = widget();
  svc().addNodePic("a.png", w2, "paihang_main");
  EXPECT_EQ(shown(w2), placeholder);
  EXPECT_EQ(downloads(), 0u);
}

TEST_F(PictureServiceTest, WithoutDefaultNoPlaceholderAndTheFileComesFromTheAddress) {
  auto w = widget();
  svc().addNodePic("qr.png", w, "erweima", false, "http://pics.example/qr.png");
  EXPECT_EQ(shown(w), "");
  auto calls = h.hostCalls("uploadMgr.downfile");
  ASSERT_EQ(calls.size(), 1u);
  // With an address the host gets two values, the address and the name to store the file under;
  // without one it gets the name alone.
  EXPECT_EQ(calls[0]->values, (List{Value("http://pics.example/qr.png"), Value("qr.png")}));
}

TEST_F(PictureServiceTest, PendingListsShrinkByWidgetScreenAndReset) {
  auto w = widget();
  svc().addNodePic("a.png", w, "haoyou_main");
  svc().addNodePic("b.png", w, "haoyou_main");
  // A widget can show only one picture, so the ask for b.png replaces the one for a.png. Otherwise
  // a late a.png could overwrite the picture wanted last.
  EXPECT_EQ(svc().pendingCount("haoyou_main"), 1u) << "the same widget keeps its later ask";
  EXPECT_TRUE(h.logged("clearSameWidget  is  suncess"));

  auto gone = widget();
  svc().addNodePic("c.png", gone, "paihang_main");
  gone->close();
  h.host.uploads().files.insert("/sim/project/avatar/c.png");
  svc().updateHeadPic();
  EXPECT_EQ(svc().pendingCount("paihang_main"), 0u) << "a widget that is gone is dropped";

  svc().clearNeedDowFileNameByXmlName("haoyou_main");
  EXPECT_EQ(svc().pendingCount("haoyou_main"), 0u);
  EXPECT_TRUE(svc().inFlight("b.png")) << "downloads already asked for go on";

  svc().addNodePic("d.png", widget(), "a");
  svc().addNodePic("e.png", widget(), "b");
  svc().clearAllNeedDownFileName();
  EXPECT_EQ(svc().pendingCount("a") + svc().pendingCount("b"), 0u);
}

// Rows file their pictures under the row's layout: the screen's teardown takes them too, while
// a row of a screen still open keeps its picture waiting under the same name.
TEST_F(PictureServiceTest, AClosedScreensRowsLeaveNoPictureWaiting) {
  auto& screens = h.client.get<Screens>();
  auto closing = screens.openForm("ceshi_main").proxy, staying = screens.openForm("ceshi_popup").proxy;
  ASSERT_TRUE(closing && staying);
  // The row is attached to the screen's form, which is what lets the screen's teardown reach it.
  // The returned node is the one that carries the picture.
  auto rowOf = [&](const ProxyPtr& screen) {
    host::WidgetPtr row = makeForm(h.client, "ceshi_row");
    screen->form->addChild(row);
    return row->getNodeByTag(3);
  };
  for (const char* name : {"a.png", "b.png", "c.png"}) svc().addNodePic(name, rowOf(closing), "ceshi_row");
  auto kept = rowOf(staying);
  svc().addNodePic("d.png", kept, "ceshi_row");
  // Three entries from the closing screen and one from the open one share a single name, so
  // clearing by name would also drop the row that must stay.
  ASSERT_EQ(svc().pendingCount("ceshi_row"), 4u);

  screens.close(closing);
  h.wait(1);
  EXPECT_EQ(svc().pendingCount("ceshi_row"), 1u);
  EXPECT_EQ(svc().pendingTotal(), 1u);
  // The picture of the open screen's row still shows when its file comes.
  h.host.uploads().files.insert("/sim/project/avatar/d.png");
  svc().downFileSucess("d.png", Value(1));
  svc().updateHeadPic();
  EXPECT_EQ(shown(kept), "/sim/project/avatar/d.png");
  EXPECT_EQ(svc().pendingTotal(), 0u);
}

TEST_F(PictureServiceTest, AFileThatMakesNoPictureLeavesTheWidgetAndLogs) {
  // The file is present but marked as unreadable, so the service takes the path of a found
  // picture: no placeholder and no download, only the log line.
  h.host.uploads().files.insert(avatarA);
  h.host.layouts().brokenPictures.insert(avatarA);
  auto w = widget();
  svc().addNodePic("a.png", w, "haoyou_main");
  EXPECT_EQ(shown(w), "");
  EXPECT_TRUE(h.logged("ani is nil:" + avatarA));
}

TEST_F(PictureServiceTest, EmptyNamesAndDeadWidgetsDoNothing) {
  auto w = widget();
  // Unlike a refused name, these do not even bring up the placeholder.
  for (std::string name : {"", " "}) svc().addNodePic(name, w, "x");
  auto dead = widget();
  dead->close();
  svc().addNodePic("a.png", dead, "x");
  EXPECT_EQ(shown(w), "");
  EXPECT_EQ(downloads(), 0u);
  EXPECT_EQ(h.happened(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pilgrim
