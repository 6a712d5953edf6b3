/*
 * Holds the fixed tables of call names and answers whether a given "Object.method" is among them.
 * Each table is built on the first request for it, sorted where it will be searched, and then
 * handed out by reference for the rest of the run. The lookup goes through the fixed calls first
 * and then the passed-through ones, so a name belongs in just one of the two tables. The list of
 * objects is separate and takes no part in the lookup.
 */
#include "sim/host_calls.h"

#include <algorithm>

namespace pilgrim::sim {

// The views point at string literals, which live as long as the program, so neither the table nor
// a copied view can outlast its text.
const std::vector<std::string_view>& hostCalls() {
  // A local static is initialised once, on the first call, even when several threads arrive
  // together. The lambda lets the vector be filled and sorted before it becomes const.
  static const std::vector<std::string_view> calls = [] {
    std::vector<std::string_view> v{
        "AniBridger.resetQuorelAnimate",
        "AniBridger.setRepeatCount",
        "AnimationPlayer.setHoldFrameID",
        "AnimationPlayer.setStaticBlendFunc",
        "AnimationPlayer.setXYZRoate",
        "AnimationPlayer.wipeXYZRoate",
        "AudioManage.pauseMusic",
        "AudioManage.playXYEffect",
        "AudioManage.stopEffect",
        "AudioManage.resumeMusic",
        "AudioManage.stopMusic",
        "CGame.ChangeRoleSucc",
        "CGame.GameBattlePauseByGuide",
        "CGame.GameGuideExecute",
        "CGame.gameGuideFinish",
        "CGame.gameBattleLeave",
        "ExtensionLib.getHeadNode",
        "ExtensionLib.openExitDialog",
        "ExtensionLib.setHeroPathStop",
        "ExtensionLib.OpenImgFileDialog",
        "ExtensionLib.shareToWX",
        "ExtensionLib.pay",
        "ExtensionLib.getSceneType",
        "FaceHeadModify.getInstance",
        "FaceHeadModify.openFileDialog",
        "FaceHeadModify.saveCurSelRect",
        "FaceHeadModify.releaseInstance",
        "ExtensionLib.getSceneObjActorName",
        "ExtensionLib.setHeroToMove",
        "ExtensionLib.openUiNotDraw",
        "ExtensionLib.setActorLiftBookRun",
        "ExtensionLib.scriptBattleAccount",
        "ExtensionLib.getBattlePlayUI",
        "ExtensionLib.startRec",
        "ExtensionLib.stopRec",
        "ExtensionLib.playRec",
        "ExtensionLib.stopplay",
        "MainfaceLayer.clearFloatIcons",
        "MainfaceLayer.copyIcon",
        "UIBoardLayer.addGuideMoveRect",
        "UIBoardLayer.addGuideRect",
        "UIBoardLayer.clearAllRect",
        "UIBoardLayer.setDownEvent",
        "UIBoardLayer.setFloatGuideType",
        "UIBoardLayer.setGuideEnable",
        "UIBoardLayer.setRectMask",
        "UIBoardLayer.setSlitherDownEvent",
        "UIBoardLayer.setTouchFocus",
        "MainFace.addChild",
        "MainFace.addIcon",
        "MainFace.addLabel",
        "MainFace.addNotice",
        "MainFace.getSceneName",
        "MainFace.removeChild",
        "MainFace.reorderChild",
        "MainFace.setIconMoveStart",
        "MainFace.setIconMoveState",
        "MainFace.touchFubenAutoMove",
        "MainFaceIcon.addSkeleton",
        "MainFaceIcon.addSkeletonHead",
        "MainFaceIcon.buildNumber",
        "MainFaceIcon.create",
        "MainFaceIcon.removeSkeleton",
        "MainFaceIcon.runAction",
        "MainFaceIcon.setFrontPlay",
        "MainFaceIcon.setImgID",
        "MainFaceIcon.setInstalPos",
        "MainFaceIcon.setPosition",
        "MainFaceIcon.setProgress",
        "MainFaceIcon.setRotation",
        "MainFaceIcon.setScaleX",
        "MainFaceIcon.setScaleY",
        "MainFaceIcon.setTouchOffset",
        "MainFaceIcon.setVisible",
        "MainFaceIcon.stopAllActions",
        "MainFaceLabel.create",
        "MainFaceLabel.runAction",
        "MainFaceLabel.setBcColor",
        "MainFaceLabel.setColor",
        "MainFaceLabel.setInstalPos",
        "MainFaceLabel.setPosition",
        "MainFaceLabel.setRotation",
        "MainFaceLabel.setString",
        "MainFaceLabel.setVisible",
        "MainFaceLabel.stopAllActions",
        "MainfaceLayer.getMainFace",
        "XHero.getBigMapActionID",
        "ParticleUtils.playParticleWithId",
        "ParticleUtils.stopSystem",
        "LuckyCatReelAction.create",
        "ReelPickerAction.create",
        "ScriptLib.closeSockConn",
        "ScriptLib.doStartgame",
        "ScriptLib.doStartgameInSDK",
        "ScriptLib.editAccount",
        "ScriptLib.getAllAcount",
        "ScriptLib.login",
        "ScriptLib.quicklyRegist",
        "ScriptLib.removeAccount",
        "ScriptLib.setInstGameSvr",
        "ServerList.refreshServerList",
        "Systemset.SaveSysset",
        "SkeletonPlayer.createInUI",
        "SkeletonPlayer.setAction",
        "SkeletonPlayer.setRestart",
        "SkeletonPlayer.setTime",
        "UiTrellFactory.loadUI_XML",
        "UiTrellFactory.setDefaultPictureSheet",
        "WindowManager.setFrameSize",
        "WindowManager.setTopMost",
        "WindowManager.setTopWindow",
        "uploadMgr.downfile",
        "uploadMgr.postfile",
    };
    // The entries above are grouped loosely, not ordered, so a new one can go anywhere. The sort
    // compares bytes, with capitals before small letters: "CGame.GameGuideExecute" comes before
    // "CGame.gameBattleLeave", and "MainFaceLabel.create" before "MainfaceLayer.copyIcon". Without
    // it the binary search could miss names that are present.
    std::sort(v.begin(), v.end());
    return v;
  }();
  return calls;
}

// Bare object names without a method. Naming an object here does not make its methods known: each
// method also needs its own entry in the table of passed-through calls.
const std::vector<std::string_view>& passThroughObjects() {
  static const std::vector<std::string_view> objects{"CGame", "ExtensionLib"};
  return objects;
}

// Whole "Object.method" names, in the same form as the fixed calls, so that one search key serves
// both tables.
const std::vector<std::string_view>& passThroughCalls() {
  static const std::vector<std::string_view> calls = [] {
    std::vector<std::string_view> v{
        "CGame.changeEquipSystem",
        "CGame.gameBattleGoinPlayer",
        "CGame.initGameParticleSuitWithTable",
        "ExtensionLib.TalkToNpcFail",
        "ExtensionLib.callPartDown",
        "ExtensionLib.getDownPart",
        "ExtensionLib.getSkeletonActorPlay",
        "ExtensionLib.initUIDownAnimPlay",
        "ExtensionLib.loadUIActionIdPNG",
        "ExtensionLib.setRoleFlowers",
        "ExtensionLib.zipDownDialogOK",
        "ExtensionLib.zipDownDialogSet",
    };
    // Sorted for the same reason as the fixed calls, since this table is binary searched too.
    std::sort(v.begin(), v.end());
    return v;
  }();
  return calls;
}

// The match is exact and case-sensitive. "ExtensionLib.setRoleFlowers" is not in the first table
// but is found in the second, so it gives true; "ExtensionLib" alone, or with a method that has no
// entry, gives false.
bool isHostCall(std::string_view what) {
  const auto& calls = hostCalls();
  if (std::binary_search(calls.begin(), calls.end(), what)) return true;
  const auto& pass = passThroughCalls();
  return std::binary_search(pass.begin(), pass.end(), what);
}

}  // namespace pilgrim::sim
