// A text digest of what the layer's feature handlers hold, read through their public queries:
// the activity state, the role, partner and title records, the bag, the forge's members,
// previews, materials and gems, the tasks and tips, the mail, the guild, the main face, the world map, the
// login road's roles and names, the message boxes, notices and invitations, the rule text, the
// floating queues, the open screens and the countdowns. Two digests are equal when a player
// could tell no difference between the two states from anything these records feed.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "activity/huodong_handle.h"
#include "activity/posts.h"
#include "activity/tournament.h"
#include "arena/pk_handle.h"
#include "welfare/fuli_handle.h"
#include "welfare/type1_cumulative.h"
#include "welfare/type2_streak.h"
#include "welfare/type3_growth.h"
#include "welfare/type4_stage.h"
#include "welfare/type5_content.h"
#include "welfare/type6_content.h"
#include "welfare/type7_content.h"
#include "activity/tower.h"
#include "teamdungeon/team_handle.h"
#include "tavern/cards_handle.h"
#include "tavern/tavern_handle.h"
#include "activity/xiangmolu.h"
#include "activity/vitality.h"
#include "core/client.h"
#include "escort/escort.h"
#include "events/general_stage.h"
#include "events/havoc.h"
#include "events/secret_area.h"
#include "escort/pavilion.h"
#include "marriage/marry_handle.h"
#include "goals/fs_handle.h"
#include "framework/countdown.h"
#include "framework/effects/rules.h"
#include "framework/screen_registry.h"
#include "gift/gift_handle.h"
#include "guild/faction_handle.h"
#include "recharge/first_recharge.h"
#include "recharge/wheel.h"
#include "recharge/limited_shop.h"
#include "login/login_handle.h"
#include "lineup/formation_handle.h"
#include "login/notice_handle.h"
#include "mail/mail_handle.h"
#include "playerinfo/around.h"
#include "playerinfo/friends.h"
#include "playerinfo/rank.h"
#include "mainface/mainface.h"
#include "map/world_map.h"
#include "messages/msgbox_handle.h"
#include "messages/roll_messages.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"
#include "skills/skill_handle.h"
#include "skills/spirit_handle.h"
#include "treasure/fabao_handle.h"
#include "treasure/weapon_handle.h"
#include "strengthen/strengthen_handle.h"
#include "tasks/task_handle.h"
#include "tasks/tip_popup.h"
#include "treasure/ride_handle.h"

namespace pilgrim::testing {

namespace digest {

// Every value writes itself as text; records list their fields in braces.
class Out {
 public:
  // Copies out the text gathered so far and leaves the stream as it was, so writing could go on
  // afterwards. stateDigest calls it once, after its last section.
  std::string str() const { return out_.str(); }

  // The numeric overloads fix which number types a field may hold. A size_t converts equally well
  // to int, int64_t, bool and double, so passing one is ambiguous and does not compile. That is
  // why callers cast sizes to int64_t before handing them over.
  void put(std::int64_t v) { out_ << v; }
  void put(int v) { out_ << v; }
  // Words keep a flag apart from a number: false and 0 give different text. A bare char pointer
  // would also land here, because pointer to bool is a built-in conversion and beats building a
  // string, so text has to arrive as std::string or std::string_view.
  void put(bool v) { out_ << (v ? "true" : "false"); }
  // Uses the stream's default of six significant digits: 0.25 is written as 0.25, and a double of
  // 1000000 becomes 1e+06 where the integer overloads write 1000000.
  void put(double v) { out_ << v; }
  void put(float v) { out_ << v; }
  // The quotes keep text apart from the bare words used below: a string holding none is written
  // with quotes, an empty optional without them. An empty string still shows, as a pair of quotes.
  void put(const std::string& v) { out_ << '"' << v << '"'; }
  // Same form as for std::string, so a member can change between the two types without changing
  // the digest.
  void put(std::string_view v) { out_ << '"' << v << '"'; }
  // The text is whatever to_debug returns, so two Values count as different here exactly when that
  // text differs.
  void put(const Value& v) { out_ << v.to_debug(); }
  // A filled optional gets no wrapper: one holding 5 reads just like a plain 5, and an empty one
  // reads none. Absence therefore differs from zero, from an empty string and from an empty list.
  template <class T>
  void put(const std::optional<T>& v) {
    if (v) {
      // Overload resolution starts again for the contained type, so an optional of a vector of
      // records unwinds one layer per call.
      put(*v);
    } else {
      out_ << "none";
    }
  }
  // Follows the pointer and writes the object, not its address. Addresses differ between two
  // clients that hold the same data and would make their digests unequal.
  template <class T>
  void put(const std::shared_ptr<T>& v) {
    if (v) {
      put(*v);
    } else {
      out_ << "null";
    }
  }
  // Vector, deque and array share one form, so moving a member from one of these containers to
  // another leaves the digest unchanged. Element order counts: 1 then 2 is different from 2 then
  // 1.
  template <class T>
  void put(const std::vector<T>& v) { list(v); }
  template <class T>
  void put(const std::deque<T>& v) { list(v); }
  template <class T, std::size_t N>
  void put(const std::array<T, N>& v) { list(v); }
  // std::map iterates in key order, so two maps with the same entries give the same text whatever
  // order they were filled in. The entries 1 to true and 2 to false become {1:true 2:false }.
  template <class K, class V>
  void put(const std::map<K, V>& v) {
    out_ << '{';
    for (const auto& [k, x] : v) {
      put(k);
      out_ << ':';
      put(x);
      out_ << ' ';
    }
    out_ << '}';
  }
  // Both halves go through put separately, so they can be of different kinds: the number 3 with
  // the text a becomes (3,"a").
  template <class A, class B>
  void put(const std::pair<A, B>& v) {
    out_ << '(';
    put(v.first);
    out_ << ',';
    put(v.second);
    out_ << ')';
  }
  // A record: `put` of each named field.
  template <class T>
  void put(const T& v)
    requires requires(Out& o, const T& t) { describe(o, t); }
  {
    // This overload exists only for types that have a describe. The lookup follows the record's
    // own namespace when the template is instantiated, so the describe functions may stand below
    // this class but must sit in the namespace of the type they take. A type with neither an
    // overload nor a describe stops the build rather than dropping out of the digest unnoticed.
    out_ << '{';
    // describe writes the fields and leaves the braces to this function. A nested record thus gets
    // its own pair, and a label used both inside and outside it stays unambiguous.
    describe(*this, v);
    out_ << '}';
  }

  // Writes the name, an equals sign, the value and a space: n with a vector of 1 and 2 gives n=[1
  // 2 ] and then the space. Because the name is part of the text, a value that moves from one
  // field to another changes the digest. Returning the same object is what lets the describe
  // functions chain their calls.
  template <class T>
  Out& field(const char* name, const T& v) {
    out_ << name << '=';
    put(v);
    out_ << ' ';
    return *this;
  }

 private:
  // Needs nothing from the container but iteration. Each element is followed by a space, the last
  // one too, so 1 and 2 give [1 2 ] and an empty container gives [].
  template <class C>
  void list(const C& c) {
    out_ << '[';
    for (const auto& x : c) {
      put(x);
      out_ << ' ';
    }
    out_ << ']';
  }
  // The stream keeps its default flags, which the number formats above depend on. It also makes
  // Out impossible to copy, so Out is passed by reference throughout.
  std::ostringstream out_;
};

}  // namespace digest

}  // namespace pilgrim::testing

// Each record's fields, beside its type so that the digest finds them.
namespace pilgrim {
// With an id of 7 and an atlas named x this yields id=7 atlas="x", and put adds the braces around
// it. The label atlas carries the member actorname.
inline void describe(testing::digest::Out& o, const PictureSpec& p) {
  o.field("id", p.actionId).field("atlas", p.actorname);
}
// The format and its values are written separately and not joined into a sentence. Two prompts
// that would read the same but were built from different parts therefore still give different
// digests.
inline void describe(testing::digest::Out& o, const ConfirmRecord& r) {
  o.field("desc", r.desc).field("button", r.butstr).field("ismsgid", r.ismsgid)
      .field("msgid", r.msgid).field("num", r.num).field("format", r.fmt).field("values", r.param);
}
namespace host {
// The three channels are written as separate numbers, so 1, 2, 3 becomes r=1 g=2 b=3 and swapping
// two channels shows.
inline void describe(testing::digest::Out& o, const Color3& c) {
  o.field("r", c.r).field("g", c.g).field("b", c.b);
}
}  // namespace host

namespace role {
// The label star carries startUp here. In EquipBody the same label carries starlevel, so look at
// the enclosing record before tracing a star value back to its member.
inline void describe(testing::digest::Out& o, const StatLine& r) {
  o.field("type", r.statstype).field("value", r.statsvalue).field("star", r.startUp)
      .field("icon", r.statsicon).field("name", r.statsname);
}
// The type and value of the gem's stat are written beside its icon and name, so a gem with the
// right number but the wrong picture or name still differs. The level at which the slot opens is
// written whatever the slot's state is.
inline void describe(testing::digest::Out& o, const GemSlot& r) {
  o.field("state", r.state).field("iconid", r.iconid).field("level", r.level)
      .field("type", r.statstype).field("value", r.statsvalue).field("icon", r.icon)
      .field("statsicon", r.statsicon).field("name", r.statsname).field("open", r.openlevel);
}
// Three flags, intens, starup and inlay, stand next to the levels themselves, so a changed flag
// shows even when star and enchant stay the same. EquipRecord uses the labels intens and starup
// again for its own members.
inline void describe(testing::digest::Out& o, const EquipBody& r) {
  o.field("star", r.starlevel).field("enchant", r.enchantlvl).field("fighting", r.fighting)
      .field("subtype", r.subtype).field("intens", r.isintens).field("starup", r.isstarup)
      .field("inlay", r.isinlay).field("stats", r.basestats).field("gems", r.embedstones);
}
// Covers how a quality is shown: colour, label, two frames and a particle. It is kept as a record
// of its own so that others can nest it under one look field.
inline void describe(testing::digest::Out& o, const QualityLook& r) {
  o.field("colour", r.namecolor).field("label", r.levelquality).field("small", r.frame_small)
      .field("frame", r.frame).field("particle", r.particle);
}
// filled is written as a field and not used as a condition. The cost and gains of an unfilled
// preview are listed too, so values left in them count as a difference.
inline void describe(testing::digest::Out& o, const EnchantPreview& r) {
  o.field("filled", r.filled).field("max", r.isMAX).field("cost", r.cost).field("second", r.second)
      .field("next", r.nenchantlvl).field("gain1", r.gain1).field("gain2", r.gain2);
}
// num is the count and stands apart from the descriptive columns, so using up one piece of a
// material changes a single number in the digest.
inline void describe(testing::digest::Out& o, const StarMaterial& r) {
  o.field("id", r.id).field("iconid", r.iconid).field("name", r.name).field("grade", r.equipgrade)
      .field("num", r.num).field("desc", r.desc).field("colour", r.namecolor)
      .field("small", r.frame_small).field("particle", r.particle).field("icon", r.icon);
}
// As with the enchant preview, the whole record is written whether or not filled is set. The
// current and next values come in pairs, as do the material ids, counts and records, and the
// suffix 1 or 2 tells which of the two a value belongs to.
inline void describe(testing::digest::Out& o, const StarPreview& r) {
  o.field("filled", r.filled).field("id1", r.id1).field("id2", r.id2).field("max", r.isMAX)
      .field("current1", r.current1).field("current2", r.current2).field("next1", r.next1)
      .field("next2", r.next2).field("num1", r.materialnum1).field("num2", r.materialnum2)
      .field("material1", r.material1).field("material2", r.material2);
}
// An item carries more than its bag columns: the body, the look and the two forge previews are
// nested inside it. Opening a preview that stores its result in the item therefore changes the
// digest wherever that item appears. The label new carries ifNEW.
inline void describe(testing::digest::Out& o, const EquipRecord& r) {
  o.field("uid", r.uid).field("types", r.types).field("goodId", r.goodId).field("iconid", r.iconid)
      .field("name", r.name).field("grade", r.equipgrade).field("price", r.price)
      .field("level", r.equiplevel).field("num", r.num).field("sell", r.sell).field("use", r.use)
      .field("desc", r.desc).field("body", r.body).field("icon", r.icon).field("look", r.look)
      .field("actor", r.actor).field("new", r.ifNEW).field("intens", r.intens)
      .field("starup", r.starup);
}
// The labels are plainer than the members they carry: weapon is weapen, power is zhanli,
// attributes is shuxing, spirit is spiritcolor. To trace a difference back to the code, go by the
// right-hand side of the call.
inline void describe(testing::digest::Out& o, const HeroRecord& r) {
  o.field("name", r.name).field("actor", r.actorname).field("school", r.school)
      .field("schoolactor", r.schoolactor).field("schoolactor1", r.schoolactor1)
      .field("weapon", r.weapen).field("wing", r.wing).field("level", r.level)
      .field("power", r.zhanli).field("attributes", r.shuxing).field("guild", r.guild)
      .field("realm", r.realm).field("spirit", r.spiritcolor).field("p1", r.position1)
      .field("p2", r.position2).field("p3", r.position3).field("p4", r.position4)
      .field("equip", r.equip);
}
// eMark and iMark keep their member names as labels, while sum carries sumnum and piece carries
// piece_actor. The costs, flags and needs come in pairs, each pair written with the suffixes 1 and
// 2.
inline void describe(testing::digest::Out& o, const Godhood& r) {
  o.field("cost1", r.cost1).field("cost2", r.cost2).field("pillars", r.pillars)
      .field("flag1", r.flag1).field("flag2", r.flag2).field("need1", r.need1)
      .field("need2", r.need2).field("eMark", r.eMark).field("sum", r.sumnum)
      .field("piece", r.piece_actor).field("iMark", r.iMark);
}
// Four separate yes or no columns follow a partner: follow, fight, lock and on. They are written
// one by one, so two partners that agree in three of them and differ in the fourth are told apart.
inline void describe(testing::digest::Out& o, const PartnerRecord& r) {
  o.field("id", r.partnerId).field("equip", r.equip).field("flag", r.flag)
      .field("quality", r.quality).field("type", r.type).field("name", r.name)
      .field("actor", r.actorname).field("level", r.level).field("power", r.zhanli)
      .field("attributes", r.shuxing).field("follow", r.follow_flag).field("fight", r.isfight)
      .field("fate", r.ifact).field("mark", r.exmark).field("yfname", r.yfname)
      .field("yfdesc", r.yfdesc).field("lock", r.islock).field("on", r.is_on).field("sg", r.sg);
}
// need is written for open slots as well as locked ones, so a requirement left behind after
// unlocking stays part of the comparison.
inline void describe(testing::digest::Out& o, const PetSlot& r) {
  o.field("partner", r.partner).field("lock", r.islock).field("on", r.is_on)
      .field("need", r.unlock_need);
}
inline void describe(testing::digest::Out& o, const TitleLine& r) {
  o.field("type", r.statstype).field("value", r.statsvalue);
}
inline void describe(testing::digest::Out& o, const TitleDesc& r) {
  o.field("icon", r.icon).field("text", r.text);
}
// unlock and need are independent fields here, and nothing is left out for a title that is already
// unlocked. The stats are nested, so their own type and value labels do not clash with the title's
// type.
inline void describe(testing::digest::Out& o, const TitleRecord& r) {
  o.field("uid", r.uid).field("iconid", r.iconid).field("type", r.type).field("unlock", r.unlock)
      .field("name", r.name).field("stats", r.basestats).field("need", r.need)
      .field("actor", r.actor).field("desc", r.desc);
}
// This type is nested in RoleHandle. Lookup for a nested class uses the namespace around the outer
// class, so its describe belongs in role like the others.
inline void describe(testing::digest::Out& o, const RoleHandle::PartnerSlots& r) {
  o.field("id", r.partnerId).field("slots", r.slots);
}
}  // namespace role

namespace strengthen {
// zbs and equips are both written, so a member whose one list changes without the other shows as
// different.
inline void describe(testing::digest::Out& o, const ForgeMember& r) {
  o.field("name", r.name).field("fight", r.is_fight).field("colour", r.namecolor)
      .field("actor", r.actorName).field("id", r.partnerId).field("zbs", r.zbs)
      .field("equips", r.equips);
}
inline void describe(testing::digest::Out& o, const Jewel& r) {
  o.field("id", r.id).field("iconid", r.iconid).field("name", r.name).field("grade", r.equipgrade)
      .field("num", r.num).field("desc", r.desc).field("icon", r.icon);
}
// sum carries litlaysum and next carries nextvalue. The drawing columns gicon, gframe and particle
// are compared too, so an upgrade with the right numbers but an old picture still differs.
inline void describe(testing::digest::Out& o, const InlayDetail& r) {
  o.field("iconid", r.iconid).field("name", r.name).field("grade", r.equipgrade)
      .field("level", r.level).field("sum", r.litlaysum).field("type", r.statstype)
      .field("value", r.statsvalue).field("max", r.isMAX).field("next", r.nextvalue)
      .field("needed", r.needed).field("gicon", r.gicon).field("gframe", r.gframe)
      .field("particle", r.particle).field("statsname", r.statsname).field("rdata", r.rdata);
}
}  // namespace strengthen

namespace rewards {
// num and numstr are both written, so a count that is right but shown with the wrong text still
// gives a different digest. The cast hands put only the base part with the quality columns.
// Passing r itself would come straight back to this function and recurse without end.
inline void describe(testing::digest::Out& o, const RewardRecord& r) {
  o.field("iconid", r.iconid).field("name", r.name).field("grade", r.equipgrade)
      .field("num", r.num).field("desc", r.desc).field("numstr", r.numstr).field("icon", r.icon)
      .field("look", static_cast<const QualityColumns&>(r));
}
// Uses the same cast as the reward record, for the same reason: it picks the describe of the base
// instead of this one. quality is a column of this record and is separate from the nested look.
inline void describe(testing::digest::Out& o, const FullItemRecord& r) {
  o.field("types", r.types).field("iconid", r.iconid).field("name", r.name)
      .field("grade", r.equipgrade).field("price", r.price).field("level", r.equiplevel)
      .field("num", r.num).field("quality", r.quality).field("desc", r.desc)
      .field("body", r.body).field("icon", r.icon)
      .field("look", static_cast<const QualityColumns&>(r));
}
}  // namespace rewards

namespace goals {
// progress is compared as it is stored, so two goals that are both unfinished but at different
// points give different digests.
inline void describe(testing::digest::Out& o, const Goal& r) {
  o.field("desc", r.desc).field("progress", r.progress).field("rewards", r.rewards);
}
inline void describe(testing::digest::Out& o, const GoalGroup& r) {
  o.field("title", r.title).field("goals", r.goals);
}
// The label final carries postTarget. The day count and the titles are separate fields, so a
// header with the right number of days but wrong titles still shows.
inline void describe(testing::digest::Out& o, const EventHeader& r) {
  o.field("final", r.postTarget).field("desc", r.desc).field("time", r.time)
      .field("days", r.days).field("titles", r.titles);
}
inline void describe(testing::digest::Out& o, const FinalReward& r) {
  o.field("rewards", r.rewards).field("desc", r.desc);
}
}  // namespace goals

namespace skills {
// levelNeeded and needLevel are two different members with nearly the same name, as are
// copperNeeded and need. The labels follow the member names closely to keep them apart.
inline void describe(testing::digest::Out& o, const SkillDetail& r) {
  o.field("name", r.name).field("desc", r.description).field("levelNeeded", r.levelNeeded)
      .field("copperNeeded", r.copperNeeded).field("params", r.params).field("top", r.atTop)
      .field("needLevel", r.needLevel).field("need", r.need);
}
// up tells whether the skill can be raised and is written apart from level and min, so a button
// state that lags behind the level shows. kind carries types, and colour carries color.
inline void describe(testing::digest::Out& o, const SkillRecord& r) {
  o.field("id", r.sklid).field("kind", r.types).field("min", r.minlevel).field("up", r.canUp)
      .field("level", r.level).field("icon", r.icon).field("frame", r.frame)
      .field("levelText", r.levelText).field("badge", r.badge).field("colour", r.color)
      .field("desc", r.desc);
}
inline void describe(testing::digest::Out& o, const SkillList& r) {
  o.field("member", r.memberId).field("skills", r.skills);
}
// An update repeats up, level and desc, which SkillRecord also has. stateDigest writes the fresh
// data next to the lists, so an update that was received but not merged into its list can be seen.
inline void describe(testing::digest::Out& o, const SkillUpdate& r) {
  o.field("member", r.memberId).field("id", r.sklid).field("level", r.level)
      .field("up", r.canUp).field("mark", r.mark).field("desc", r.desc);
}
inline void describe(testing::digest::Out& o, const MarkEntry& r) {
  o.field("id", r.id).field("mark", r.mark);
}
// Only uid names the role in this text. stateDigest asks the same role for its memberId when it
// fetches the skills, and that id is not written here.
inline void describe(testing::digest::Out& o, const SkillRole& r) {
  o.field("name", r.name).field("actor", r.actorname).field("colour", r.namecolor)
      .field("fight", r.is_fight).field("uid", r.uid).field("mark", r.mark);
}
// The present values and those after the next step stand side by side: totals carries c_shuxing,
// after carries n_shuxing. lineup is p_num, essence is zhenyuan and flag is dujie_flag.
inline void describe(testing::digest::Out& o, const SpiritRecord& r) {
  o.field("totals", r.c_shuxing).field("level", r.s_lv).field("essence", r.zhenyuan)
      .field("lineup", r.p_num).field("ifmax", r.ifmax).field("present", r.present)
      .field("need", r.need).field("stage", r.stage).field("cost", r.cost)
      .field("times", r.times).field("after", r.n_shuxing).field("flag", r.dujie_flag);
}
// Uses the same labels as SpiritRecord for the same members, so level, totals, lineup and need can
// be compared by eye between the two.
inline void describe(testing::digest::Out& o, const SpiritPreview& r) {
  o.field("level", r.level).field("totals", r.c_shuxing).field("lineup", r.p_num)
      .field("need", r.need);
}
}  // namespace skills

namespace tasks {
// type carries _type. netId is written next to id, so a task that keeps its own id while its
// network id changes counts as different.
inline void describe(testing::digest::Out& o, const TaskView& r) {
  o.field("id", r.id).field("actor", r.actor).field("type", r._type).field("netId", r.netId)
      .field("name", r.name).field("text1", r.text1).field("text2", r.text2)
      .field("awardnum", r.awardnum).field("awards", r.awards);
}
// flag and kind are followed by the marks drawn for them, kindMark and stateMark. A row whose
// state is right but whose mark is stale therefore still differs.
inline void describe(testing::digest::Out& o, const TaskRow& r) {
  o.field("id", r.id).field("name", r.name).field("level", r.level).field("flag", r.flag)
      .field("kind", r.kind).field("kindMark", r.kindMark).field("stateMark", r.stateMark)
      .field("colour", r.color).field("desc", r.desc);
}
// The text that a button sends is kept in three parts: the code, the format and its values.
// sendable records separately whether that format may be sent, so the digest shows the difference
// even where the three parts agree.
inline void describe(testing::digest::Out& o, const NpcDialog& r) {
  o.field("sound", r.yinxiao).field("isTask", r.isTask).field("notclose", r.notclose)
      .field("id", r.id).field("name", r.name).field("desc", r.desc).field("state", r.state)
      .field("button", r.btnname).field("code", r.messagecode).field("format", r.canshustr)
      .field("values", r.canshu).field("sendable", r.formatSendable).field("npc", r.NPCname)
      .field("npcc", r.NPCCname).field("npcact", r.NPCactname).field("awards", r.awards);
}
// hide is one more field and does not suppress the rest. A hidden tip is written in full, so
// hiding a tip is told apart from dropping it.
inline void describe(testing::digest::Out& o, const TipRecord& r) {
  o.field("id", r.id).field("types", r.types).field("hide", r.isHide).field("title", r.title)
      .field("desc", r.desc).field("pic", r.picname).field("btn", r.btnact)
      .field("icon0", r.icon0).field("icon1", r.icon1).field("entry", r.entryid)
      .field("awards", r.awards);
}
}  // namespace tasks

namespace mainface {
// net and scene are written beside able and up, so the inputs behind an icon's state are compared
// and not just the state itself.
inline void describe(testing::digest::Out& o, const IconFlag& r) {
  o.field("able", r.isable).field("up", r.isup).field("net", r.net).field("scene", r.isScene);
}
// task, head and entry are three separate ids of the same trace, and a change in one of them shows
// on its own label.
inline void describe(testing::digest::Out& o, const TaskTrace& r) {
  o.field("task", r.taskId).field("actor", r.actor).field("head", r.headId)
      .field("entry", r.entryId).field("text", r.text).field("flag", r.flag);
}
// actor and popup are two pictures: actor carries the member of that name and popup carries
// popupActor. Both are written even when flag says nothing is due.
inline void describe(testing::digest::Out& o, const SoonToGain& r) {
  o.field("flag", r.flag).field("figure", r.figureId).field("actor", r.actor)
      .field("title", r.title).field("desc", r.desc).field("popup", r.popupActor)
      .field("action", r.action).field("kind", r.kind).field("quality", r.quality);
}
}  // namespace mainface

namespace login {
// school appears twice, as the stored school and as schoolName, which carries heroSchool. A wrong
// name beside a right school is therefore visible.
inline void describe(testing::digest::Out& o, const RoleRecord& r) {
  o.field("id", r.heroid).field("school", r.school).field("name", r.heroName)
      .field("realm", r.jingjie).field("vip", r.heroVIP).field("level", r.heroLevel)
      .field("pic", r.heroPic).field("schoolName", r.heroSchool).field("colour", r.namecolor);
}
// Besides the names themselves the position matters: cur and start are written, so two lists with
// the same names but different places in them are unequal.
inline void describe(testing::digest::Out& o, const NameList& r) {
  o.field("names", r.names).field("cur", r.curnum).field("start", r.startnum);
}
// An invitation keeps types, faction and level together with the inviter's name, so two
// invitations from one player to different places do not collapse into the same text.
inline void describe(testing::digest::Out& o, const InviteRecord& r) {
  o.field("types", r.types).field("name", r.name).field("realm", r.jingjie)
      .field("colour", r.namecolor).field("faction", r.faction).field("level", r.level);
}
// The values stay a separate field beside desc, as in the confirm record, so a notice is compared
// by its parts.
inline void describe(testing::digest::Out& o, const NoticeRecord& r) {
  o.field("types", r.types).field("desc", r.desc).field("route", r.tujing)
      .field("entry", r.entryid).field("values", r.canshu);
}
}  // namespace login

namespace tavern {
// recruit is a flag next to the counts num and maxnum, so a card that has enough pieces but is not
// yet marked as recruitable differs from one that is. grade carries qualitytype.
inline void describe(testing::digest::Out& o, const TavernCard& r) {
  o.field("uid", r.uid).field("recruit", r.recruit).field("desc", r.desc)
      .field("skeleton", r.skeletonactor).field("actor", r.actor).field("grade", r.qualitytype)
      .field("profession", r.professiontype).field("name", r.name).field("maxnum", r.maxnum)
      .field("num", r.num);
}
inline void describe(testing::digest::Out& o, const FragmentSource& r) {
  o.field("uid", r.uid).field("name", r.name).field("desc", r.desc);
}
}  // namespace tavern

namespace tavern {
// Three limits, two times and a free time are written as stored. Differences in the timers alone,
// with the same prices and chances left, are enough to make two boxes unequal.
inline void describe(testing::digest::Out& o, const TreasureBox& r) {
  o.field("max1", r.MAXTime1).field("max2", r.MAXTime2).field("max3", r.MAXTime3)
      .field("cishu", r.cishu).field("time1", r.time1).field("type", r._type)
      .field("time2", r.time2).field("goldtime", r.goldtime).field("one", r.one_gold)
      .field("ten", r.tens_gold).field("has", r.hasNum).field("single", r.oneGetDesc)
      .field("tens", r.tenGetDesc).field("show", r.IsShow).field("positions", r.positions)
      .field("badge", r.tensActor);
}
// item and debris are separate fields, and had tells whether the prize was owned already. A full
// figure and its replacement by fragments therefore give different text.
inline void describe(testing::digest::Out& o, const BoxReward& r) {
  o.field("item", r.item).field("debris", r.debris).field("figure", r.aniactor)
      .field("had", r.had).field("hint", r.hint);
}
// num is the stored count and is not computed from the rewards, so a count that disagrees with the
// list below it is visible.
inline void describe(testing::digest::Out& o, const BoxAwards& r) {
  o.field("num", r.box_awards_num).field("inlist", r.InList).field("rewards", r.rewards)
      .field("desc", r.boxDesc).field("gold", r.gold);
}
}  // namespace tavern

namespace activity {
// done and all carry the progress of a task and get tells about its reward, so a finished task
// with its reward still open differs from one already collected.
inline void describe(testing::digest::Out& o, const VitalityTask& r) {
  o.field("id", r.id).field("title", r.title).field("done", r.done).field("all", r.all)
      .field("get", r.get).field("point", r.activity_point).field("unlock", r.if_unlock)
      .field("open_time", r.open_time);
}
inline void describe(testing::digest::Out& o, const VitalityChest& r) {
  o.field("id", r.id).field("flag", r.flag).field("goal", r.goal).field("des1", r.des1)
      .field("des2", r.des2).field("items", r.items);
}
// Nests the tasks and the chests below the two point totals. The points come from the record and
// are not summed from the tasks here.
inline void describe(testing::digest::Out& o, const VitalityRecord& r) {
  o.field("tasks", r.list_data).field("my", r.my_point).field("total", r.total_point)
      .field("gift", r.gift);
}
// power and own, the strength needed and the strength held, are both written. A change in the
// player's own power therefore changes the description even if the boss stays the same.
inline void describe(testing::digest::Out& o, const BossDesc& r) {
  o.field("name", r.name).field("text", r.text).field("power", r.powerNeeded)
      .field("own", r.ownPower).field("stamina", r.staminaNeeded).field("attempts", r.attempts)
      .field("colour", r.color).field("phycolor", r.phycolor).field("awards", r.awards);
}
inline void describe(testing::digest::Out& o, const Boss& r) {
  o.field("id", r.id).field("name", r.name).field("actor", r.actor).field("desc", r.desc);
}
inline void describe(testing::digest::Out& o, const TowerFloor& r) {
  o.field("name", r.name).field("number", r.number);
}
// attempts carries ChallNum. The text is compared next to it, so an outdated sentence shows beside
// a right count.
inline void describe(testing::digest::Out& o, const TowerRecord& r) {
  o.field("floors", r.floors).field("text", r.text).field("attempts", r.ChallNum);
}
// The single and the batch price are separate from their yields, and the VIP cap is separate from
// the current maximum. nextfree is written as stored, whether or not free tries are left.
inline void describe(testing::digest::Out& o, const MoneyTreeRecord& r) {
  o.field("left", r.leftOpp).field("max", r.maxOpp).field("vipcap", r.MAXVip)
      .field("cost", r.oneCost).field("yield", r.oneYield).field("batchcost", r.batchCost)
      .field("batchyield", r.batchYield).field("nextfree", r.nextFree);
}
inline void describe(testing::digest::Out& o, const SlotPicture& r) {
  o.field("atlas", r.atlas).field("id", r.id);
}
// A slot holds a text, a picture or nothing, and the loop asks for each in turn. Indexing starts
// at 1 and runs up to and including size().
inline void describe(testing::digest::Out& o, const Slots& r) {
  for (int k = 1; k <= r.size(); ++k) {
    // Takes the slot by reference, so the pointers that get_if returns below stay valid for the
    // rest of this pass.
    const Slot& v = r[k];
    if (const auto* t = std::get_if<std::string>(&v)) {
      o.field("text", *t);
    } else if (const auto* p = std::get_if<SlotPicture>(&v)) {
      o.field("picture", *p);
    } else {
      // An empty slot still writes none=0. Without it, text, empty, picture would read the same as
      // text, picture, and a value that moved by one slot would go unnoticed.
      o.field("none", 0);
    }
  }
}
// The slots of a row are nested in braces of their own, so the repeated labels text, picture and
// none cannot run into the columns before them.
inline void describe(testing::digest::Out& o, const RankEntry& r) {
  o.field("actor", r.actor).field("name", r.name).field("id", r.id).field("vip", r.vip)
      .field("colour", r.color).field("slots", r.slots);
}
// time carries _time and is written as held. Two states that agree in everything except the
// remaining time are therefore unequal.
inline void describe(testing::digest::Out& o, const OwnLines& r) {
  o.field("time", r._time).field("slots", r.slots).field("list", r.list)
      .field("left", r.leftOppr).field("all", r.allOppr);
}
inline void describe(testing::digest::Out& o, const InspireRecord& r) { o.field("slots", r.slots); }
inline void describe(testing::digest::Out& o, const QualifierRecord& r) {
  o.field("entries", r.entries).field("my", r.myMegs).field("inspire", r.insprie)
      .field("opentype", r.Opentype);
}
// dead, win, buy and line describe an entrant's standing in the tree and are compared separately
// from its identity. id and uid are both written because they are separate members.
inline void describe(testing::digest::Out& o, const BracketEntry& r) {
  o.field("id", r.id).field("uid", r.uid).field("actor", r.actor).field("name", r.name)
      .field("vip", r.vip).field("price", r.price).field("colour", r.color)
      .field("slots", r.slots).field("dead", r.dead).field("buy", r.buy).field("line", r.Line)
      .field("win", r.win);
}
// Writes the rounds from the seeds to the champion as separate lists, so an entrant who reaches a
// later round changes that round's list while the earlier ones keep their text.
inline void describe(testing::digest::Out& o, const Bracket& r) {
  o.field("seeds", r.seeds).field("quarters", r.quarters).field("fight", r.fight)
      .field("semis", r.semis).field("champion", r.champion).field("champ", r.champ)
      .field("eight", r.eight);
}
// A whole bracket is nested here, with the viewer's own side around it: own id, price and bets.
// my, price and bets carry myId, myprice and buyid.
inline void describe(testing::digest::Out& o, const DecisiveBracket& r) {
  o.field("my", r.myId).field("bracket", r.bracket).field("champid", r.champid)
      .field("header", r.header).field("phase", r.phase).field("left", r.lefttime)
      .field("state", r.state).field("price", r.myprice).field("bets", r.buyid)
      .field("opentype", r.openType);
}
inline void describe(testing::digest::Out& o, const GuessRecord& r) {
  o.field("champid", r.champid).field("price", r.price);
}
inline void describe(testing::digest::Out& o, const CrossStage& r) {
  o.field("slots", r.slots).field("type", r._type);
}
inline void describe(testing::digest::Out& o, const ServerArea& r) {
  o.field("name", r.name).field("rows", r.rows);
}
// main, own and servers can share the same row layouts, and their labels tell which part a
// difference belongs to. own carries myState and servers carries saiqu.
inline void describe(testing::digest::Out& o, const CrossOverview& r) {
  o.field("main", r.main).field("own", r.myState).field("servers", r.saiqu);
}
// A unit is compared by its icon id and by the picture chosen for it, so the right id with the
// wrong picture is not taken for equal.
inline void describe(testing::digest::Out& o, const SubmittedLineup::Unit& r) {
  o.field("icon", r.iconId).field("picture", r.icon);
}
inline void describe(testing::digest::Out& o, const SubmittedLineup& r) {
  o.field("head", r.Headactor).field("units", r.units).field("power", r.zhanli);
}
inline void describe(testing::digest::Out& o, const CrossQualification& r) {
  o.field("entries", r.entries).field("time", r._time).field("type", r._type)
      .field("my", r.myMegs).field("lineup", r.zhenrong).field("refresh", r.refresh);
}
// hide is written beside the slots, so a hidden row keeps its content in the digest and differs
// from a row that is not there.
inline void describe(testing::digest::Out& o, const ProgressRow& r) {
  o.field("slots", r.slots).field("colour", r.color).field("hide", r.hide);
}
inline void describe(testing::digest::Out& o, const Progress& r) {
  o.field("rows", r.rows).field("time", r._time).field("num", r.num);
}
// guess is part of the group, not of the bracket, so a bet placed on a champion changes the group
// without touching the tree.
inline void describe(testing::digest::Out& o, const KnockoutGroup& r) {
  o.field("my", r.myId).field("bracket", r.bracket).field("guess", r.ChampionGuess);
}
// progress carries jieduan. state and type stand apart from it, so a stage change shows even when
// the groups and the progress rows are the same.
inline void describe(testing::digest::Out& o, const Knockout& r) {
  o.field("groups", r.groups).field("array", r.arrayNum).field("state", r.state)
      .field("type", r._type).field("progress", r.jieduan);
}
inline void describe(testing::digest::Out& o, const PostRecord& r) {
  o.field("id", r.id).field("name", r.name).field("picname", r.picname)
      .field("entryid", r.entryid).field("desc", r.desc).field("awards", r.awards);
}
}  // namespace activity
namespace kit {
// Has just the parts that change a hero's figure. Level and name are absent, so a change in those
// does not reach this text.
inline void describe(testing::digest::Out& o, const HeroLook& r) {
  o.field("weapon", r.weapon).field("wing", r.wing).field("school", r.school);
}
// fight and marker are written next to the unit's id and actor, so placing a unit differs from
// merely listing it.
inline void describe(testing::digest::Out& o, const CellUnit& r) {
  o.field("id", r.id).field("actor", r.actor).field("fight", r.fight).field("marker", r.marker)
      .field("hero", r.hero);
}
// captain and ready are separate flags, and member identifies who sits here. The pet has its own
// name and colour columns, apart from those of the player.
inline void describe(testing::digest::Out& o, const Seat& r) {
  o.field("member", r.member).field("captain", r.captain).field("ready", r.ready)
      .field("pic", r.pic).field("name", r.name).field("colour", r.nameColor)
      .field("pet", r.petName).field("petcolour", r.petNameColor);
}
}  // namespace kit
namespace teamdungeon {
// own carries my_pos and pos carries the member of that name. They are two different positions, so
// the labels must not be swapped. captain carries AMI_CAP.
inline void describe(testing::digest::Out& o, const RoomRecord& r) {
  o.field("name", r.name).field("team", r.team).field("lv", r.lv).field("own", r.my_pos)
      .field("seats", r.seats).field("pos", r.pos).field("captain", r.AMI_CAP);
}
inline void describe(testing::digest::Out& o, const TeamEntry& r) {
  o.field("name", r.name).field("team", r.team).field("members", r.members)
      .field("level", r.level).field("text", r.text);
}
// more carries _IFTHERE and sum carries SumC. num is stored beside the teams and is not their
// counted size, so a mismatch between the two shows.
inline void describe(testing::digest::Out& o, const TeamList& r) {
  o.field("time", r.StartTime).field("left", r.RemainC).field("sum", r.SumC)
      .field("more", r._IFTHERE).field("num", r.num).field("teams", r.teams);
}
inline void describe(testing::digest::Out& o, const DungeonReward& r) {
  o.field("icon", r.icon).field("name", r.name).field("quality", r.quality).field("num", r.num)
      .field("desc", r.desc);
}
inline void describe(testing::digest::Out& o, const DungeonChoice& r) {
  o.field("id", r.id).field("name", r.name).field("quality", r.quality).field("image", r.image)
      .field("level", r.level).field("open", r.open).field("awards", r.awards);
}
}  // namespace teamdungeon
namespace welfare {
inline void describe(testing::digest::Out& o, const RankingRow& r) {
  o.field("rank", r.paiming).field("name", r.name).field("score", r.jifen);
}
// The player's own score and rank come before the rows and use the same two labels as a row does.
// The braces around the rows keep them apart.
inline void describe(testing::digest::Out& o, const Ranking& r) {
  o.field("score", r.jifen).field("rank", r.paiming).field("rows", r.rows);
}
inline void describe(testing::digest::Out& o, const SlotPrize& r) {
  o.field("id", r.id).field("reward", r.reward);
}
inline void describe(testing::digest::Out& o, const EliteDrawContent& r) {
  o.field("time", r.huodongTime).field("title", r.title).field("one", r.oneTime)
      .field("ten", r.tenTime).field("actor", r.jlactorname).field("name", r.jlname)
      .field("grade", r.pinzhi).field("colour", r.namecolor).field("ranking", r.ranking);
}
// at carries awardsIndex, the place in the awards. A machine with the same prizes but stopped at
// another place is therefore a different state.
inline void describe(testing::digest::Out& o, const SlotMachineContent& r) {
  o.field("time", r.huodongTime).field("price", r.needYuanbao).field("awards", r.awards)
      .field("at", r.awardsIndex).field("fanbei", r.fanbei).field("ranking", r.ranking);
}
inline void describe(testing::digest::Out& o, const MoneyCatContent& r) {
  o.field("left", r.remainTimes).field("all", r.sumTimes).field("price", r.needYuanbao)
      .field("time", r.huodongTime).field("desc", r.desc).field("gold", r.awardGold)
      .field("at", r.awardsIndex);
}
// A type's content by the records the layer's types keep; a type added later adds its record.
inline void describe(testing::digest::Out& o, const CumulativeTier& r) {
  o.field("state", r.isLingQu).field("need", r.needChongzhi).field("awards", r.awards);
}
// need and mine give the amount asked for and the amount reached, while state carries isLingQu.
// Reaching the amount and collecting the reward thus show as two separate changes.
inline void describe(testing::digest::Out& o, const StreakDay& r) {
  o.field("state", r.isLingQu).field("need", r.needChongzhi).field("mine", r.myChongzhi)
      .field("today", r.nowDay).field("awards", r.awards);
}
inline void describe(testing::digest::Out& o, const GrowthRow& r) {
  o.field("state", r.isLingQu).field("title", r.title).field("desc", r.desc)
      .field("iconid", r.iconid).field("icon", r.icon);
}
inline void describe(testing::digest::Out& o, const StageRow& r) {
  o.field("state", r.isLingQu).field("stage", r.leveluid).field("actor", r.actname)
      .field("title", r.title).field("awards", r.awards);
}
// An offer holds its content through the common base, so the real type has to be found at run
// time. The casts are tried in turn and the first that fits decides the fields. Content of none of
// these types writes nothing and leaves an empty pair of braces, so a new type needs a branch here
// before changes in it can show.
inline void describe(testing::digest::Out& o, const OfferContent& c) {
  if (auto* t = dynamic_cast<const CumulativeContent*>(&c)) {
    // The fields are written straight into the braces that put opened for the content. The type is
    // not named; the labels that follow tell it, here leiji.
    o.field("pic", t->picname).field("time", t->huodongTime).field("leiji", t->leiji)
        .field("rows", t->rows);
  } else if (auto* t = dynamic_cast<const StreakContent*>(&c)) {
    o.field("pic", t->picname).field("time", t->huodongTime).field("today", t->nowDay)
        .field("days", t->leijiDay).field("state", t->isLingQu).field("streak", t->ewAward)
        .field("rows", t->rows);
  } else if (auto* t = dynamic_cast<const GrowthContent*>(&c)) {
    o.field("pic", t->picname).field("time", t->huodongTime).field("bought", t->isGoumai)
        .field("price", t->needYuanbao).field("rows", t->rows);
  } else if (auto* t = dynamic_cast<const StageContent*>(&c)) {
    o.field("pic", t->picname).field("time", t->huodongTime).field("rows", t->rows);
  } else if (const auto* r = dynamic_cast<const EliteDrawOffer*>(&c)) {
    // The cast picks the describe written for the plain content record. Passing the offer object
    // unchanged would also match the base overload, which is this very function. Calling describe
    // directly, without put, avoids a second pair of braces.
    describe(o, static_cast<const EliteDrawContent&>(*r));
  } else if (const auto* r = dynamic_cast<const SlotMachineOffer*>(&c)) {
    describe(o, static_cast<const SlotMachineContent&>(*r));
  } else if (const auto* r = dynamic_cast<const MoneyCatOffer*>(&c)) {
    describe(o, static_cast<const MoneyCatContent&>(*r));
  }
}
// loaded is written even for an offer whose content has not arrived, so an offer still waiting for
// its content differs from one that was loaded and has nothing to show.
inline void describe(testing::digest::Out& o, const Offer& r) {
  o.field("id", r.id).field("types", r.types).field("iconid", r.iconid).field("icon", r.icon)
      .field("name", r.name).field("desc", r.desc).field("loaded", r.isINITed)
      .field("content", r.content);
}
}  // namespace welfare
namespace arena {
// cd and cdgold are the wait and the price that belongs to it, written separately. mark carries
// reportwarning, the flag for the report.
inline void describe(testing::digest::Out& o, const ArenaHeader& r) {
  o.field("left", r.remaintimes).field("cd", r.CD).field("cdgold", r.CD_gold)
      .field("added", r.zengjiatimes).field("mark", r.reportwarning);
}
inline void describe(testing::digest::Out& o, const ArenaReport& r) {
  o.field("ranking", r.ranking).field("wins", r.wintimes).field("best", r.topranking)
      .field("bestwins", r.topwintimes).field("total", r.winsumtimes).field("gold", r.awardGold)
      .field("honour", r.awardHonor).field("time", r.awordstime).field("lines", r.listdata);
}
// glow carries weapen here and in StageArena, while HeroRecord and LineupMember label the same
// member name weapon. A search by label alone misses two of the four.
inline void describe(testing::digest::Out& o, const Rival& r) {
  o.field("id", r.id).field("school", r.school).field("glow", r.weapen).field("wing", r.wing)
      .field("level", r.level).field("realm", r.jingjie).field("name", r.name)
      .field("power", r.power).field("ranking", r.ranking).field("enemy", r.isenemy)
      .field("gold", r.challengegold).field("actor", r.actname);
}
inline void describe(testing::digest::Out& o, const Goods& r) {
  o.field("id", r.id).field("icon", r.actionId).field("name", r.name).field("price", r.price)
      .field("units", r.setNum).field("limit", r.xianliang).field("level", r.needgrade)
      .field("desc", r.desc).field("grade", r.equipgrade);
}
inline void describe(testing::digest::Out& o, const RankRow& r) {
  o.field("id", r.id).field("school", r.school).field("name", r.name).field("portrait", r.pnpath)
      .field("vip", r.VIP).field("level", r.level);
}
}  // namespace arena
namespace lineup {
// position, fight and support are three separate facts about a member, so moving a unit to another
// place shows even if it stays in the fight.
inline void describe(testing::digest::Out& o, const LineupMember& r) {
  o.field("id", r.id).field("name", r.name).field("fight", r.fight).field("quality", r.quality)
      .field("actor", r.actorname).field("school", r.school).field("weapon", r.weapen)
      .field("position", r.position).field("flag", r.flag).field("support", r.supportFlag);
}
inline void describe(testing::digest::Out& o, const FormationBonus& r) {
  o.field("attribute", r.attribute).field("percent", r.percent);
}
// eyes carries f_eye and eye carries the member eye; they are two different members whose labels
// differ by one letter. cost and team follow the same rule and are written whether or not the
// formation is in use.
inline void describe(testing::digest::Out& o, const FormationRecord& r) {
  o.field("id", r.id).field("name", r.name).field("icon", r.icon).field("eyes", r.f_eye)
      .field("flag", r.flag).field("cost", r.cost).field("team", r.team).field("eye", r.eye);
}
// sum and on are stored counts, not taken from the members listed before them. scrolls carries
// canjuan, so spending one changes the lineup's digest without a change in the members.
inline void describe(testing::digest::Out& o, const LineupModel& r) {
  o.field("members", r.list_data).field("sum", r.sum_num).field("on", r.on_num)
      .field("next", r.next_need).field("scrolls", r.canjuan).field("formations", r.f_list);
}
}  // namespace lineup

namespace mail {
// read carries isold, so opening a mail changes its text here even if nothing else moves. The
// attachments are nested, so taking them out shows separately from reading.
inline void describe(testing::digest::Out& o, const InboxMail& r) {
  o.field("id", r.id).field("kind", r.kind).field("pic", r.pnpath).field("vip", r.vip)
      .field("time", r.time).field("title", r.title).field("read", r.isold)
      .field("sender", r.addressor).field("text", r.text).field("attachments", r.fujian);
}
// Has no read flag and no attachments, and names a receiver where the inbox record names a sender.
inline void describe(testing::digest::Out& o, const OutboxMail& r) {
  o.field("id", r.id).field("pic", r.pnpath).field("vip", r.vip).field("title", r.title)
      .field("time", r.time).field("text", r.text).field("receiver", r.addressee);
}
}  // namespace mail

namespace guild {
// applied carries yishenqing and cant carries cantchallenge. These depend on who is looking, so
// two players who view the same guild can get different rows.
inline void describe(testing::digest::Out& o, const GuildRow& r) {
  o.field("id", r.id).field("name", r.name).field("level", r.level).field("leader", r.leader)
      .field("place", r.place).field("bzid", r.bzid).field("pic", r.pnpath).field("vip", r.VIP)
      .field("member", r.member).field("summember", r.summember).field("applied", r.yishenqing)
      .field("cant", r.cantchallenge);
}
inline void describe(testing::digest::Out& o, const GuildPage& r) {
  o.field("size", r.pagesize).field("rows", r.rows);
}
// The pages are nested with their own size and rows, and cur tells which one is open. Loading one
// more page therefore changes the digest even if the open page stays the same.
inline void describe(testing::digest::Out& o, const GuildList& r) {
  o.field("creatmoney", r.creatmoney).field("times", r.times).field("cur", r.curpage)
      .field("sum", r.sumpage).field("pages", r.pages);
}
// week carries benzhoujianshezhi and all carries jianshezhi. GuildUpgrade labels a member of the
// same name need, so the two labels mean different things despite the shared member name.
inline void describe(testing::digest::Out& o, const MyGuild& r) {
  o.field("lv", r.factionlel).field("week", r.benzhoujianshezhi).field("all", r.jianshezhi)
      .field("member", r.member).field("summember", r.summember).field("notice", r.notice)
      .field("name", r.unionname).field("contri", r.contri);
}
// f4 and f5 carry figure4 and figure5 unchanged. position is written beside positionName, so a
// promotion that updates the number but not the name is visible.
inline void describe(testing::digest::Out& o, const MemberRow& r) {
  o.field("id", r.id).field("position", r.position).field("career", r.career)
      .field("name", r.name).field("school", r.schoolName).field("level", r.level)
      .field("f4", r.figure4).field("f5", r.figure5).field("positionName", r.positionName)
      .field("pic", r.pnpath).field("vip", r.VIP).field("friend", r.isfriend)
      .field("online", r.isonline);
}
inline void describe(testing::digest::Out& o, const MemberList& r) {
  o.field("hassq", r.hassq).field("size", r.size).field("rows", r.rows);
}
// Resembles a member row but has no position, friend or online column, so the two kinds of row do
// not read alike even for the same player.
inline void describe(testing::digest::Out& o, const ApplicantRow& r) {
  o.field("id", r.id).field("name", r.name).field("school", r.schoolName).field("level", r.level)
      .field("f4", r.figure4).field("pic", r.pnpath).field("vip", r.VIP).field("career", r.career);
}
inline void describe(testing::digest::Out& o, const ApplicantList& r) {
  o.field("size", r.size).field("rows", r.rows);
}
inline void describe(testing::digest::Out& o, const GuildUpgrade& r) {
  o.field("need", r.jianshezhi).field("desc", r.desc);
}
inline void describe(testing::digest::Out& o, const BossRow& r) {
  o.field("id", r.id).field("actor", r.actorName).field("name", r.name).field("desc", r.desc)
      .field("need", r.needlevel).field("level", r.level).field("grade", r.grade)
      .field("colour", r.namecolor).field("hp", r.BossHP).field("awards", r.awards);
}
// remain and sum give the tries left and their total. max carries maxflag and is written apart
// from them.
inline void describe(testing::digest::Out& o, const BossList& r) {
  o.field("remain", r.remaintimes).field("sum", r.sumtimes).field("max", r.maxflag)
      .field("rows", r.rows);
}
inline void describe(testing::digest::Out& o, const BossFixed& r) {
  o.field("actor", r.actorName).field("name", r.name).field("level", r.level)
      .field("desc", r.desc).field("guild", r.guildName).field("f5", r.figure5)
      .field("times", r.timesText).field("cd", r.CDtime).field("max", r.BossMAXHP);
}
inline void describe(testing::digest::Out& o, const DamageEntry& r) {
  o.field("name", r.name).field("damage", r.shanghai);
}
// The hit points appear as a number, as a text and as a percentage. All three are written, so a
// bar that was not redrawn after a hit shows even where the number is right.
inline void describe(testing::digest::Out& o, const BossLive& r) {
  o.field("hp", r.BossHP).field("f3", r.figure3).field("hpText", r.hpText)
      .field("percent", r.percent).field("ranking", r.zhanji).field("size", r.size)
      .field("names", r.names).field("damages", r.damages);
}
// Splits the fight into the part labelled fixed and the part labelled live, so a refresh that
// touches one leaves the text of the other alone.
inline void describe(testing::digest::Out& o, const BossFight& r) {
  o.field("id", r.id).field("fixed", r.gudingdata).field("live", r.refreshdata);
}
inline void describe(testing::digest::Out& o, const BattleBefore& r) {
  o.field("own", r.ownGuild).field("other", r.otherGuild).field("t3", r.text3)
      .field("f4", r.figure4).field("f5", r.figure5);
}
// Keeps the names and the two maxima, while the changing hit points are in BattleLive. own and
// other also appear in BattleBefore, and the labels before and running in BattleRecord tell the
// two apart.
inline void describe(testing::digest::Out& o, const BattleFixed& r) {
  o.field("own", r.ownGuild).field("other", r.otherGuild).field("max1", r.MAXHP1)
      .field("max2", r.MAXHP2).field("f3", r.figure3);
}
inline void describe(testing::digest::Out& o, const Fighter& r) {
  o.field("name", r.name).field("win", r.win).field("lose", r.lose);
}
// The suffixes 1 and 2 mark the two sides throughout: hit points, fighters, names, records, text
// and percentage. A value that lands on the wrong side thus changes two labels.
inline void describe(testing::digest::Out& o, const BattleLive& r) {
  o.field("hp1", r.HP1).field("hp2", r.HP2).field("side1", r.zhanji1).field("side2", r.zhanji2)
      .field("names1", r.names1).field("names2", r.names2).field("rec1", r.records1)
      .field("rec2", r.records2).field("hpText1", r.hpText1).field("hpText2", r.hpText2)
      .field("pct1", r.percent1).field("pct2", r.percent2).field("f9", r.figure9)
      .field("wins", r.winsText);
}
inline void describe(testing::digest::Out& o, const BattleRunning& r) {
  o.field("fixed", r.gudingdata).field("live", r.refreshdata);
}
inline void describe(testing::digest::Out& o, const BattleRecord& r) {
  o.field("cd", r.CDtime).field("before", r.weikaishi).field("running", r.yikaishi);
}
// Nested in PrayerRecord, and its labels construction and contribution are used again by the outer
// record. The braces around each censer keep its own amounts apart from the outer ones.
inline void describe(testing::digest::Out& o, const PrayerRecord::Censer& r) {
  o.field("construction", r.construction).field("contribution", r.contribution)
      .field("cost", r.cost);
}
inline void describe(testing::digest::Out& o, const PrayerRecord& r) {
  o.field("censers", r.censers).field("left", r.prayersLeft).field("construction", r.construction)
      .field("contribution", r.contribution);
}
// t1, t2 and t3 are the finished sentences for level, bonus and cost, written after the numbers
// level, value and cost. A sentence that was not rebuilt after an upgrade shows here.
inline void describe(testing::digest::Out& o, const LibraryBook& r) {
  o.field("level", r.level).field("max", r.ISMAX).field("value", r.levelValue)
      .field("cost", r.cost).field("t1", r.levelText).field("t2", r.bonusText)
      .field("t3", r.costText);
}
// slot and id are separate, so the same goods in another slot count as a change. setNum and count
// are the number and the text made for it.
inline void describe(testing::digest::Out& o, const ShopItem& r) {
  o.field("slot", r.slotIdx).field("id", r.id).field("icon", r.actionId).field("name", r.name)
      .field("price", r.price).field("enchant", r.enchantlvl).field("grade", r.equipgrade)
      .field("desc", r.desc).field("setNum", r.setNum).field("count", r.countText)
      .field("limit", r.xianliang).field("colour", r.namecolor);
}
inline void describe(testing::digest::Out& o, const ShopRecord& r) {
  o.field("size", r.size).field("items", r.items);
}
}  // namespace guild
namespace playerinfo {
// home, flag and finish sit beside the online state, so a friend who goes offline changes one
// field while the rest of the row stays.
inline void describe(testing::digest::Out& o, const FriendRecord& r) {
  o.field("id", r.id).field("actor", r.actor).field("name", r.name).field("lv", r.lv)
      .field("home", r.home).field("online", r.online).field("flag", r.flag)
      .field("finish", r.finish).field("vip", r.vip).field("married", r.ifMarry);
}
inline void describe(testing::digest::Out& o, const FriendRequestRecord& r) {
  o.field("id", r.id).field("actor", r.actor).field("name", r.name).field("lv", r.lv)
      .field("home", r.home).field("flag", r.flag).field("faction", r.faction).field("vip", r.vip);
}
inline void describe(testing::digest::Out& o, const RankClassRecord& r) {
  // The detail may be absent. Copying it into an optional gives put a type it can write in both
  // cases: the full record when there is one, none when there is not. The describe for RankDetail
  // stands further down and is found when the template is instantiated.
  o.field("uid", r.uid).field("name", r.name)
      .field("detail", r.detail ? std::optional<RankDetail>(*r.detail) : std::nullopt);
}
inline void describe(testing::digest::Out& o, const RankRowRecord& r) {
  o.field("id", r.id).field("level", r.level).field("head", r.head).field("vip", r.vip)
      .field("friend", r.friendFlag).field("union", r.unionFlag).field("bzid", r.bzid)
      .field("apply", r.apply).field("guildLevel", r.guildLevel).field("own", r.own);
  // One column= entry per column, with the name repeated. Order tells them apart, and the number
  // of entries shows how many columns the row has.
  for (const auto& c : r.columns) o.field("column", c);
}
inline void describe(testing::digest::Out& o, const RankDetail& r) {
  o.field("type", r.rankType).field("rows", r.rows).field("myId", r.myId)
      .field("place", r.mine_rank);
  // Headers follow the same pattern as the columns of a row: repeated label, order kept, no entry
  // at all when there are none.
  for (auto h : r.headers) o.field("header", h);
}
inline void describe(testing::digest::Out& o, const NearbyPlayerRecord& r) {
  o.field("id", r.id).field("head", r.head).field("name", r.name).field("level", r.level)
      .field("school", r.school).field("vip", r.vip).field("flag", r.flag);
}
// x and y are part of the record, so an NPC of the same name and type at another spot is
// different.
inline void describe(testing::digest::Out& o, const NearbyNpcRecord& r) {
  o.field("actor", r.actor).field("name", r.name).field("type", r.type).field("x", r.x)
      .field("y", r.y).field("desc", r.desc);
}
}  // namespace playerinfo

namespace treasure {
// have and need are written beside line1 and line2, so both the amounts and the two lines of text
// are compared.
inline void describe(testing::digest::Out& o, const TreasureDetail& r) {
  o.field("attributes", r.attributes).field("desc", r.description).field("kind", r.kind)
      .field("need", r.need).field("have", r.have).field("line1", r.line1)
      .field("line2", r.line2).field("colour", r.color).field("name", r.name);
}
inline void describe(testing::digest::Out& o, const TreasureUpgrade& r) {
  o.field("attributes", r.attributes).field("stage", r.stage).field("stageText", r.stageText)
      .field("needText", r.needText).field("next", r.next).field("need", r.need)
      .field("name", r.name);
}
inline void describe(testing::digest::Out& o, const TreasureLook& r) {
  o.field("actor", r.actname).field("caption", r.caption);
}
// canUp carries ISNMAX, and stateDigest gives the same member name of the treasure data the label
// fabao_canUp. stars carries starnum.
inline void describe(testing::digest::Out& o, const CurrentTreasure& r) {
  o.field("id", r.id).field("left", r.left).field("fore", r.fore).field("desc", r.desc)
      .field("stars", r.starnum).field("canUp", r.ISNMAX).field("active", r.active);
}
inline void describe(testing::digest::Out& o, const TreasureEntry& r) {
  o.field("state", r.state).field("uid", r.uid).field("name", r.name).field("actor", r.actname)
      .field("mark", r.mark).field("desc", r.desc).field("fore", r.fore).field("left", r.left)
      .field("stars", r.starnum);
}
inline void describe(testing::digest::Out& o, const WeaponStat& r) {
  o.field("type", r.statstype).field("value", r.statsvalue).field("name", r.statsname)
      .field("next", r.nextvalue);
}
// The cast passes the reward part as one nested record, with its own describe. Handing over r
// itself would call this function again and not return. countOnly is a column of this type and
// stays outside the nested part.
inline void describe(testing::digest::Out& o, const WeaponMaterial& r) {
  o.field("id", r.id).field("countOnly", r.countOnly)
      .field("reward", static_cast<const rewards::RewardRecord&>(r));
}
// Both refine texts and their size are written before the refine and forge records, so an empty
// record under a filled text shows. power carries zhandouli.
inline void describe(testing::digest::Out& o, const WeaponRecord& r) {
  o.field("id", r.id).field("iconid", r.iconid).field("name", r.name).field("jie", r.jie)
      .field("stats", r.shuxing).field("grade", r.equipgrade).field("star", r.star)
      .field("skeleton", r.bigskeleton).field("power", r.zhandouli).field("isMAX", r.isMAX)
      .field("refinedesc", r.refinedesc).field("refinedesc2", r.refinedesc2)
      .field("refinesize", r.refinesize).field("refine", r.refine).field("forge", r.forge);
}
inline void describe(testing::digest::Out& o, const RidePicture& r) {
  o.field("sheet", r.actorname).field("action", r.actionId);
}
// now and next carry c_shuxing and n_shuxing. RideShape labels its own c_shuxing values, so the
// label depends on the record.
inline void describe(testing::digest::Out& o, const RideRecord& r) {
  o.field("id", r.id).field("name", r.name).field("actor", r.actor).field("actor1", r.actor1)
      .field("desc", r.desc).field("follow", r.follow_flag).field("lv", r.lv)
      .field("active", r.active).field("now", r.c_shuxing).field("next", r.n_shuxing)
      .field("cost1", r.cost1).field("cost2", r.cost2).field("piece", r.piece);
}
// detailed is written as a plain flag, and the fields after it are listed either way. A shape
// whose details have not been filled in thus differs from one whose details happen to be blank.
inline void describe(testing::digest::Out& o, const RideShape& r) {
  o.field("flag", r.flag).field("id", r.id).field("name", r.name).field("actor", r.actor)
      .field("GT", r.GT).field("detailed", r.detailed).field("kind", r.need_flag)
      .field("need_num", r.need_num).field("need_sum", r.need_sum).field("need", r.need)
      .field("need1", r.need1).field("values", r.c_shuxing).field("desc", r.desc);
}
inline void describe(testing::digest::Out& o, const RideList& r) {
  o.field("num", r.num).field("entries", r.entries);
}
}  // namespace treasure
namespace recharge {
// changenum is outside the nested reward, so a changed count is visible even if the reward record
// stays the same.
inline void describe(testing::digest::Out& o, const FirstRechargeReward& r) {
  o.field("types", r.types).field("changenum", r.changenum).field("actor", r.actorname)
      .field("reward", r.reward);
}
inline void describe(testing::digest::Out& o, const FirstRecharge& r) {
  o.field("lqflag", r.lqflag).field("rewards", r.rewards);
}
// leftCount is separate from limit, so each purchase changes one number. grade carries equipgrade,
// as in most of the item records in this header.
inline void describe(testing::digest::Out& o, const LimitedGoods& r) {
  o.field("id", r.id).field("vip", r.vip).field("moneyType", r.moneyType).field("price", r.price)
      .field("limit", r.limit).field("leftCount", r.leftCount).field("actionId", r.actionId)
      .field("name", r.name).field("grade", r.equipgrade).field("num", r.num).field("desc", r.desc);
}
inline void describe(testing::digest::Out& o, const LimitedShop& r) {
  o.field("time", r.time).field("desc", r.desc).field("goods", r.goods);
}
// ishidden is just another field: a hidden wheel is still written with its times, level and
// result.
inline void describe(testing::digest::Out& o, const WheelRecord& r) {
  o.field("desc", r.desc).field("times", r.times).field("ishidden", r.ishidden)
      .field("level", r.level).field("result", r.result);
}
}  // namespace recharge
namespace events {
inline void describe(testing::digest::Out& o, const StageReward& r) {
  o.field("icon", r.iconid).field("name", r.name).field("grade", r.equipgrade).field("num", r.num)
      .field("desc", r.desc);
}
// timer and fight are compared along with the defender's looks, so an arena that changes state
// while the same defender holds it is different. glow carries weapen.
inline void describe(testing::digest::Out& o, const StageArena& r) {
  o.field("id", r.id).field("actor", r.actor).field("school", r.school).field("glow", r.weapen)
      .field("wing", r.wing).field("name", r.name).field("timer", r.timer).field("fight", r.fight)
      .field("cost", r.cost).field("awards", r.awards);
}
inline void describe(testing::digest::Out& o, const HavocRankRow& r) {
  o.field("uid", r.uid).field("avatar", r.avatar).field("vip", r.vip).field("name", r.PlaName)
      .field("level", r.level).field("value", r.value);
}
inline void describe(testing::digest::Out& o, const HavocReward& r) {
  o.field("icon", r.iconid).field("name", r.name).field("grade", r.equipgrade).field("desc", r.desc);
}
inline void describe(testing::digest::Out& o, const HavocDetail& r) {
  o.field("number", r.number).field("left", r.left).field("most", r.most).field("awards", r.awards);
}
// Puts the row for a player and the matching detail side by side, so a detail that belongs to
// another player than the row shows.
inline void describe(testing::digest::Out& o, const HavocRecord& r) {
  o.field("player", r.player).field("detail", r.detail);
}
// pro, pro1, pro2 and pro3 are four separate members and keep their names, so a value that slides
// from one to the next is seen.
inline void describe(testing::digest::Out& o, const BuffCard& r) {
  o.field("id", r.id).field("pro", r.pro).field("pro1", r.pro1).field("pro2", r.pro2)
      .field("pro3", r.pro3).field("gold", r.gold);
}
inline void describe(testing::digest::Out& o, const BuffOffer& r) {
  o.field("attack", r.attack).field("defense", r.defense).field("cards", r.cards);
}
inline void describe(testing::digest::Out& o, const SecretReward& r) {
  o.field("icon", r.iconid).field("name", r.name).field("grade", r.equipgrade).field("num", r.num)
      .field("desc", r.desc);
}
inline void describe(testing::digest::Out& o, const SecretMonster& r) {
  o.field("grade", r.equipgrade).field("name", r.name).field("icon", r.icon);
}
// state and challenge are independent columns, and the monster is nested, so its name cannot be
// taken for a name of the floor.
inline void describe(testing::digest::Out& o, const SecretFloor& r) {
  o.field("id", r.id).field("state", r.state).field("challenge", r.challenge)
      .field("awards", r.awards).field("monster", r.monster).field("desc", r.desc);
}
inline void describe(testing::digest::Out& o, const SecretFloors& r) {
  o.field("current", r.currLevel).field("left", r.residueOppr).field("most", r.maxOppr)
      .field("floors", r.floors);
}
inline void describe(testing::digest::Out& o, const SecretCost& r) {
  o.field("coin", r.coinid).field("num", r.num);
}
inline void describe(testing::digest::Out& o, const SecretGoods& r) {
  o.field("id", r.id).field("icon", r.iconid).field("name", r.name).field("grade", r.equipgrade)
      .field("num", r.num).field("desc", r.desc).field("bought", r.hasBuy).field("coin", r.coin);
}
// The coins held are part of the shop's text, so earning coins changes the digest even when no
// goods were bought. cap carries maxCoin and coins carries mjcoin.
inline void describe(testing::digest::Out& o, const SecretShop& r) {
  o.field("refresh", r.refreshTime).field("coins", r.mjcoin).field("cap", r.maxCoin)
      .field("goods", r.goods);
}
inline void describe(testing::digest::Out& o, const SecretRankRow& r) {
  o.field("id", r.id).field("name", r.name).field("portrait", r.pnpath).field("vip", r.VIP)
      .field("floor", r.level);
}
// own carries myId, which is written whether or not a row with that id is in the list.
inline void describe(testing::digest::Out& o, const SecretRank& r) {
  o.field("own", r.myId).field("rows", r.rows);
}
}  // namespace events

namespace escort {
inline void describe(testing::digest::Out& o, const PavilionTier& r) {
  o.field("minl", r.minl).field("maxl", r.maxl).field("canJoin", r.canJoin);
}
// Each tier says for itself whether it can be joined, so a level gained that opens a tier shows in
// that tier. pro and oppt belong to the whole record.
inline void describe(testing::digest::Out& o, const PavilionRecord& r) {
  o.field("tiers", r.tiers).field("pro", r.pro).field("oppt", r.oppt);
}
inline void describe(testing::digest::Out& o, const OwnCart& r) {
  o.field("remineTime", r.remineTime).field("berobed", r.berobed).field("award", r.award);
}
inline void describe(testing::digest::Out& o, const EscortCart& r) {
  o.field("id", r.id).field("name", r.name).field("enemy", r.enemy).field("namecolor", r.namecolor)
      .field("level", r.level).field("finish", r.finish).field("quality", r.quality);
}
// times and robtimes stand beside their totals, so a changed limit is told apart from a used-up
// try. own is the player's cart and carts holds the others on the road.
inline void describe(testing::digest::Out& o, const EscortOverview& r) {
  o.field("own", r.own).field("times", r.times).field("robtimes", r.robtimes)
      .field("total", r.total).field("robtotal", r.robtotal).field("carts", r.carts);
}
inline void describe(testing::digest::Out& o, const CartDetail& r) {
  o.field("zhanli", r.zhanli).field("remain", r.remain).field("robedtimes", r.robedtimes)
      .field("totaltimes", r.totaltimes).field("award", r.award);
}
// The type is nested in CartOffer, but its describe still belongs in escort, because lookup uses
// the namespace around the outer class.
inline void describe(testing::digest::Out& o, const CartOffer::Grade& r) {
  o.field("transport", r.transport).field("award", r.award);
}
inline void describe(testing::digest::Out& o, const CartOffer& r) {
  o.field("grades", r.grades).field("refreshcost", r.refreshcost).field("flag", r.flag);
}
}  // namespace escort

namespace marriage {
inline void describe(testing::digest::Out& o, const MarryData& r) {
  o.field("haspeiou", r.haspeiou).field("peiou", r.peiou).field("jnr", r.jnr)
      .field("qinmidu", r.qinmidu);
}
// Both cdtime and tickBase are written. Two rows with the same remaining time but another base
// therefore count as different.
inline void describe(testing::digest::Out& o, const MarryRow& r) {
  o.field("id", r.id).field("iszhaoqin", r.iszhaoqin).field("renqi", r.renqi).field("name", r.name)
      .field("state", r.state).field("cdtime", r.cdtime).field("school", r.school)
      .field("tickBase", r.tickBase);
}
inline void describe(testing::digest::Out& o, const Candidate& r) {
  o.field("id", r.id).field("name", r.name).field("school", r.school)
      .field("actorname", r.actorname);
}
// Has no school column, unlike a candidate, but adds the portrait, VIP level and realm, so the two
// kinds of record do not read alike.
inline void describe(testing::digest::Out& o, const SpouseRecord& r) {
  o.field("id", r.id).field("name", r.name).field("pnpath", r.pnpath).field("vip", r.vip)
      .field("jingjie", r.jingjie).field("namecolor", r.namecolor);
}
}  // namespace marriage

}  // namespace pilgrim

namespace pilgrim::activity {
// frame carries smallFrame here and in the settlement reward.
inline void describe(testing::digest::Out& o, const HubReward& r) {
  o.field("icon", r.icon).field("name", r.name).field("grade", r.equipgrade).field("desc", r.desc)
      .field("namecolor", r.namecolor).field("frame", r.smallFrame);
}
inline void describe(testing::digest::Out& o, const ActivityDesc& r) {
  o.field("title", r.title).field("id", r.id).field("text", r.text).field("short", r.shortText)
      .field("level", r.level).field("levelText", r.levelText).field("color", r.color)
      .field("awards", r.awards);
}
inline void describe(testing::digest::Out& o, const SettlementReward& r) {
  o.field("icon", r.iconid).field("name", r.name).field("num", r.num).field("grade", r.equipgrade)
      .field("desc", r.desc).field("namecolor", r.namecolor).field("frame", r.smallFrame)
      .field("picture", r.icon).field("count", r.count);
}
// The labels keep the member's kind and number: p for picture, n for number, t for text. Together
// they run from 1 to 10 without a gap or a repeat, with pictures at 1, 2, 3, 4, 6 and 8, numbers
// at 5, 7 and 10, and a text at 9.
inline void describe(testing::digest::Out& o, const SettlementRecord& r) {
  o.field("uid", r.uid).field("over", r.over).field("counttime", r.counttime)
      .field("p1", r.picture1).field("p2", r.picture2).field("p3", r.picture3)
      .field("p4", r.picture4).field("p6", r.picture6).field("p8", r.picture8)
      .field("n5", r.number5).field("n7", r.number7).field("t9", r.text9)
      .field("n10", r.number10).field("awards", r.awards);
}
inline void describe(testing::digest::Out& o, const DemonKingRecord::Row& r) {
  o.field("name", r.name).field("damage", r.damage);
}
// left carries timeLeft and seconds carries leftTime, two members whose names are easy to swap. hp
// is separate from max and cur in the same way, so both forms of the hit points are compared.
inline void describe(testing::digest::Out& o, const DemonKingRecord& r) {
  o.field("t1", r.text1).field("t2", r.text2).field("hp", r.hitPoints).field("left", r.timeLeft)
      .field("rank", r.ownRank).field("damage", r.ownDamage).field("ranking", r.ranking)
      .field("actor", r.actor).field("max", r.maxHp).field("cur", r.currHp)
      .field("seconds", r.leftTime);
}
inline void describe(testing::digest::Out& o, const ActivityEntry& r) {
  o.field("id", r.id).field("picture", r.picture).field("second", r.secondPicture)
      .field("canJoin", r.canJoin).field("desc", r.desc);
}
}  // namespace pilgrim::activity

namespace pilgrim::gift {
inline void describe(testing::digest::Out& o, const GiftAward& r) {
  o.field("icon", r.iconid).field("grade", r.grade).field("num", r.num).field("desc", r.desc)
      .field("picture", r.icon).field("frame", r.frame);
}
// days carries daysLeft and time carries _time. award and awardText are both written, so a right
// award with the wrong sentence still shows.
inline void describe(testing::digest::Out& o, const GiftRow& r) {
  o.field("id", r.id).field("icon", r.iconid).field("name", r.name).field("type", r._type)
      .field("flag", r.flag).field("desc", r.desc).field("time", r._time).field("award", r.award)
      .field("awardText", r.awardText).field("days", r.daysLeft).field("level", r.level);
}
inline void describe(testing::digest::Out& o, const ShowcasedPartner& r) {
  o.field("icon", r.iconid).field("actor", r.Actor).field("name", r.Name)
      .field("skeleton", r.Skeleton).field("look", r.look).field("desc", r.Desc);
}
inline void describe(testing::digest::Out& o, const LoginGiftDay& r) {
  o.field("flag", r.flag).field("rewards", r.rewards);
}
// byExit carries _OpenByExit, so how the window was opened counts, not just what it lists. days
// and dayList are two fields; the second one holds the entries.
inline void describe(testing::digest::Out& o, const LoginGiftRecord& r) {
  o.field("type", r._type).field("title", r.titleicon).field("back", r.backicon)
      .field("ifMax", r._ifMax).field("left", r._leftDays).field("days", r.days)
      .field("pet", r.Petflag).field("partner", r.partner).field("dayList", r.dayList)
      .field("byExit", r._OpenByExit);
}
}  // namespace pilgrim::gift

namespace pilgrim::testing {

// The digest of everything the feature handlers of `client` hold.
inline std::string stateDigest(Client& client) {
  // One writer collects the sections in a fixed order. Names and order are part of the text, so
  // two digests can be compared only when the same build of this function made them. Names such as
  // gold occur in more than one section and are told apart by their place. The blocks let short
  // locals like r, t and m be used again.
  digest::Out o;
  {
    // Reads the role, partner and title records. The labels back_role_data and Back_Role_Data
    // differ only in their capitals, as the two queries do, so both must keep their spelling.
    // makeupFlag and shengeIndex are read directly from role_mind.
    auto& r = client.get<role::RoleHandle>();
    o.field("role_data", r.role_data()).field("zhujue", r.zhujue()).field("partners", r.partners())
        .field("back_role_data", r.back_role_data()).field("Back_Role_Data", r.Back_Role_Data())
        .field("pet_data", r.pet_data()).field("titles", r.title_data())
        .field("sgpy", r.partnersgpy()).field("makeup", r.role_mind.makeupFlag)
        .field("shenge", r.role_mind.shengeIndex);
  }
  {
    auto& b = client.get<role::RolePackHandle>();
    o.field("cells", b.cells()).field("backpack_data", b.backpack_data())
        .field("updateFlag", b.UpdateFlag());
  }
  {
    // The forge's money is written as a number and as the text shown for it. Gems come with their
    // INITed flag, which tells a gem list that was not yet loaded from one that was loaded and is
    // empty.
    auto& s = client.get<strengthen::StrengthenHandle>();
    o.field("forge_hero", s.hero()).field("forge_partners", s.partnerMembers())
        .field("forge_members", s.Strengthen_Data.members).field("money", s.Strengthen_Data.money)
        .field("moneystr", s.Strengthen_Data.moneystr).field("gold", s.Strengthen_Data.gold)
        .field("intens", s.intens()).field("starup", s.starup())
        .field("materials", s.Strengthen_StarMaterials())
        .field("gems", s.Strengthen_jewel().gems).field("gemsInited", s.Strengthen_jewel().INITed)
        .field("inlay", s.Xiangqian_Data()).field("marks", s.Strengthen_gantanhao());
  }
  {
    // The tip comes from TipPopup, a separate handler, and is written here so that tasks and tips
    // stand together.
    auto& t = client.get<tasks::TaskHandle>();
    o.field("tasks", t.cur_data().rows).field("taskdesc", t.taskdesc())
        .field("npc", t.TaskRewards_Data()).field("tip", client.get<tasks::TipPopup>().AFewTips());
  }
  {
    // scaleState goes through int so that it meets the exact numeric overload; put has none for an
    // enum type.
    auto& m = client.get<mainface::Mainface>();
    o.field("icons", m.mf_icon_flag()).field("addIcon", m.mf_addIcon_flag())
        .field("popOut", m.mf_popOut_flag()).field("tableflag", m.mf_ecmove_icon().tableflag)
        .field("scaleIdx", m.mf_ecmove_icon().scaleIdx)
        .field("scaleState", static_cast<int>(m.mf_ecmove_icon().scaleState))
        .field("scene", m.mf_sceneType()).field("curLevel", m.mf_hero_curLevel())
        .field("trace", m.mf_task_trace()).field("jjhd", m.mf_jjhd_table());
  }
  {
    o.field("vitality", client.get<activity::ActivityHandle>().activity_data())
        .field("posts", client.get<activity::PostsHandle>().YunyingData());
    // References bound as const from here on allow only const queries, so the digest cannot alter
    // these handlers by calling them through such a name. pendingBoss is written with the list, so
    // a description still being waited for is part of the state.
    const auto& x = client.get<activity::XiangmoluHandle>();
    o.field("bosses", x.xiangmolu_Data().molu).field("currindex", x.xiangmolu_Data().currindex)
        .field("opentype", x.xiangmolu_Data().Opentype).field("pendingBoss", x.pendingDesc());
    const auto& t = client.get<activity::TowerHandle>();
    o.field("tower", t.suoyaota_Data()).field("tree", t.MoneyTree_Data());
    // stage_answers_rejoin is a decision the handler gives, not a record. It is written because
    // two clients with the same stage data could still react differently to a rejoin.
    const auto& stage = client.get<events::GeneralStageHandle>();
    o.field("stage", stage.MusterData()).field("stage_answers_rejoin", stage.answersRejoin());
    const auto& havoc = client.get<events::HavocHandle>();
    o.field("havoc", havoc.tigong_Data()).field("buff", havoc.buffData());
    // secret_stale and secret_page are written next to the three records, so a page that is due
    // for a refresh differs from a fresh one with the same content.
    const auto& secret = client.get<events::SecretAreaHandle>();
    o.field("secret_floors", secret.mijing()).field("secret_shop", secret.exchange())
        .field("secret_rank", secret.rank()).field("secret_stale", secret.needRefresh())
        .field("secret_page", secret.page());
    // Room, list and search results are joined by the handler's own flags: whether it is
    // searching, which kind of list came last and whether a change was cancelled. They affect what
    // happens to the next answer, not what is on the screen now.
    const auto& team = client.get<teamdungeon::TeamDungeonHandle>();
    o.field("team_room", team.PepCopy_RoomData()).field("team_list", team.PepCopy_ListData())
        .field("team_search", team.PepCopy_SearchData())
        .field("team_dungeons", team.PepCopy_RoomNameList())
        .field("team_searching", team.searching()).field("team_kind", team.lastListKind())
        .field("team_cancelled", team.changeFlag());
    o.field("pavilion", client.get<escort::PavilionHandle>().Cangbao_data());
    const auto& marry = client.get<marriage::MarryHandle>();
    o.field("marry_data", marry.marry_data()).field("marry_rows", marry.marry_marrylist())
        .field("marry_candidates", marry.marry_friendlist())
        .field("marry_first_spouse", marry.jh_08_xldata())
        .field("marry_second_spouse", marry.jh_08_xndata());
    // opened and backHidden are read from the handler's mind record, since they describe the
    // window and not the road, the log or the carts.
    const auto& e = client.get<escort::EscortHandle>();
    o.field("escort_road", e.finaceCar_Data()).field("escort_log", e.finaceCar_Fighting())
        .field("escort_cart", e.finaceCar_One()).field("escort_offer", e.newfinaceCar_Data())
        .field("escort_opened", e.finaceCar_mind().opened)
        .field("escort_backhidden", e.finaceCar_mind().backHidden);
    // Holds the domestic rounds first, then the cross-server ones. The two guess records have
    // separate labels, guess and crossguess, because both can be filled at the same time.
    const auto& tm = client.get<activity::TournamentHandle>();
    o.field("qualifier", tm.battle_Data()).field("inspire", tm.insprie())
        .field("bracket", tm.battle_Data2()).field("guess", tm.gjcxPriceData())
        .field("cross", tm.kuafu_Data()).field("zige", tm.zige()).field("knockout", tm.taotai())
        .field("crossguess", tm.kuafu_gjcx());
    const auto& tv = client.get<tavern::TavernHandle>();
    o.field("tavern_box", tv.treasureBox()).field("tavern_free", tv.free_openbox())
        .field("tavern_recruit", tv.canRecruit()).field("tavern_awards", tv.box_awards_data());
    // tavern_cell is the chosen place in the cards, so the same cards with another selection give
    // another digest.
    const auto& tc = client.get<tavern::TavernCards>();
    o.field("tavern_cards", tc.cards()).field("tavern_cell", tc.currentIndex())
        .field("tavern_sources", tc.cards_fuben());
    // The offer read last as the window finds it: an id outside the list names none.
    const auto& fuli = client.get<welfare::FuliHandle>();
    o.field("welfare", fuli.fuliWelfare()).field("welfare_marks", fuli.fuliIsMark())
        .field("welfare_shown", fuli.returnIndex(fuli.curId()));
    // One reference to the arena data serves five fields. Header, report, rivals, goods and
    // ranking are stored separately, so an answer that refreshes one of them leaves the text of
    // the others as it was.
    const auto& pk = client.get<arena::PKHandle>().PK_DATA();
    o.field("arena_header", pk.header).field("arena_report", pk.report)
        .field("arena_rivals", pk.challenge).field("arena_goods", pk.exchange)
        .field("arena_ranking", pk.ranking_list);
  }
  {
    // Marks for days, groups and buttons are written beside the goals, and goals_marks_seen
    // records separately whether the marks were seen.
    const auto& g = client.get<goals::FsHandle>();
    o.field("goals_header", g.fsExtraData()).field("goals_day", g.curDay())
        .field("goals_days", g.fsListData()).field("goals_final", g.fsFinalItemData())
        .field("goals_daymarks", g.dayMarks()).field("goals_groupmarks", g.groupMarks())
        .field("goals_states", g.fsIsBtnsMark()).field("goals_marks_seen", g.marksSeen());
  }
  {
    const auto& map = client.get<worldmap::WorldmapHandle>().worldMap_data();
    o.field("map_current", map.current).field("map_target", map.target)
        .field("map_state", map.state);
  }
  {
    auto& l = client.get<login::LoginHandle>();
    o.field("roles", l.xzjsChangeHero()).field("male", l.Rolename().maleName)
        .field("female", l.Rolename().femaleName);
  }
  {
    // Invitations and notices are written in full, but their popups and banners are only counted.
    // The sizes are cast because a size_t would be ambiguous among the put overloads.
    auto& n = client.get<login::NoticeHandle>();
    o.field("invites", n.inviteroll_data())
        .field("invitePopups", static_cast<std::int64_t>(n.inviteroll_f().size()))
        .field("notices", n.noticeroll_data()).field("notices2", n.noticeroll_data2())
        .field("banners", static_cast<std::int64_t>(n.noticeroll_widget().size()))
        .field("banners2", static_cast<std::int64_t>(n.noticeroll_widget2().size()));
  }
  {
    // The query returns a pointer that can be null. Given to put directly it would turn into a
    // bool and hide the content, so the model is copied into an optional: the whole lineup when
    // there is one, none when there is not.
    const auto* m = client.get<lineup::FormationHandle>().formation_data();
    o.field("lineup", m ? std::optional<lineup::LineupModel>(*m) : std::nullopt);
  }
  {
    // Receivers are written along with the two boxes, so the list of possible addressees counts as
    // part of the mail state.
    const auto& mail = client.get<mail::MailHandle>().Mail_data();
    o.field("inbox", mail.Inbox).field("outbox", mail.Outbox).field("receivers", mail.Addressee);
  }
  {
    // Most guild fields come from one data record, but the prayer, library and shop records have
    // queries of their own on the handler, so both g and d are needed.
    const auto& g = client.get<guild::FactionHandle>();
    const auto& d = g.Faction_data();
    o.field("myfaction", d.myfaction).field("badge", d.chengyuangantanhao)
        .field("events", d.eventlist).field("gangslist", d.gangslist)
        .field("memberlist", d.memberlist).field("shenqinglist", d.shenqinglist)
        .field("ghsj", d.ghsj).field("bosslist", d.bosslist).field("boss", d.boss)
        .field("bangzhan", d.bangzhan).field("tiaozhan", d.tiaozhan)
        .field("tiaozhanlist", d.tiaozhanlist).field("myposition", d.myposition)
        .field("qifu", g.Faction_qifu()).field("cjg", g.Faction_cjg())
        .field("shangdian", g.Faction_shangdian());
    // friendCount is the stored number and friends holds the rows, so a count that was not updated
    // with the list is visible. friendsNew is the separate mark for new entries.
    const auto& f = client.get<playerinfo::GoodFriendHandle>().goodfriend_data();
    o.field("friends", f.friend_data.rows).field("friendsNew", f.friend_data.New)
        .field("friendCount", f.friend_data.num).field("friendRequests", f.apply);
    const auto& r = client.get<playerinfo::RankHandle>();
    o.field("rankClasses", r.rank_data()).field("ranking", r.detail_data());
    const auto& a = client.get<playerinfo::AroundHandle>().around_data();
    o.field("nearby", a.player).field("nearbySize", a.size).field("npcs", a.npc);
  }
  {
    auto& sk = client.get<skills::SkillHandle>();
    // Joins the skills of the roles into one list, in the order of roles(). The handler is asked
    // role by role, so lists kept for ids that are not among the roles do not appear.
    std::vector<skills::SkillRecord> kept;
    for (const auto& role : sk.roles()) {
      // skillsOf can return null, in which case the role adds nothing, the same as a role with an
      // empty list. Two roles with 2 and 3 skills give 5 entries in a row. skill_roles, written
      // next, gives the order of the roles.
      if (const auto* list = sk.skillsOf(role.memberId())) kept.insert(kept.end(), list->begin(), list->end());
    }
    o.field("skill_roles", sk.roles()).field("skill_lists", kept)
        .field("skill_data", sk.skill_data()).field("skill_fresh", sk.freshData())
        .field("skill_marks", sk.MarkData());
    auto& sp = client.get<skills::SpiritHandle>();
    o.field("spirit", sp.spirit_data()).field("spirit_preview", sp.spirit_viewData());
  }
  {
    // f is the handler and m its data. The list, counts and flags come from m, while the
    // description and the current treasure come from queries on f.
    const auto& f = client.get<treasure::FabaoHandle>();
    const auto& m = f.magic_data();
    o.field("fabao", m.fabao).field("fabao_num", m.num).field("cindex", m.cindex)
        .field("deris", m.deris).field("fabao_canUp", m.ISNMAX).field("curdesc", m.curdesc)
        .field("fabao_active", m.active).field("fabao_desc", f.descData())
        .field("fabao_current", f.currentData());
    const auto& sb = client.get<treasure::SbHandle>();
    o.field("sb_power", sb.sbMagical().zongzhanli).field("sbMagical", sb.sbMagical().weapons)
        .field("sbMaterials", sb.sbMaterials());
    // Slots count from 1 up to and including kWeaponSlots. The label is repeated, so the order of
    // the entries says which slot a mark belongs to.
    for (int p = 1; p <= treasure::kWeaponSlots; ++p) o.field("sbIsMark", sb.mark(p));
  }
  {
    // Refresh_GT is written after the record and the list, so a pending refresh makes two
    // otherwise equal ride states differ.
    auto& r = client.get<treasure::RideHandle>();
    o.field("ride_data", r.ride_data()).field("ride_list", r.ride_list())
        .field("Refresh_GT", r.Refresh_GT());
  }
  {
    // Writes the confirm prompt and the message box separately, so a prompt that is recorded but
    // not yet shown in a box can be told from one that is.
    auto& mb = client.get<MsgboxHandle>();
    o.field("confirm", mb.confirmRecord()).field("messageBox", mb.messageBox());
  }
  {
    // f does not own what it refers to, so the digest writes just whether that object still
    // exists. A reference that was never set and one whose object is gone both give false. copper
    // carries money.
    auto& a = client.get<activity::HuodongHandle>();
    const auto& d = a.activity_Data();
    o.field("gold", d.gold).field("copper", d.money).field("phypower", d.phypower)
        .field("max_phypower", d.max_phypower).field("my_level", d.my_level)
        .field("activitys", d.activitys).field("curIndex", d.curIndex)
        .field("f", !d.f.expired()).field("addUid", d.addUid).field("addNum", d.addNum)
        .field("Bateselected", d.Bateselected).field("descData", a.descData())
        .field("Clear", d.Clear).field("devils_Data", d.devils_Data);
  }
  {
    // The player's own login gift and the other one are separate records, and login_shown says
    // which kind the window shows. Switching between them changes that field alone.
    const auto& g = client.get<gift::GiftHandle>();
    o.field("gifts", g.GiftData()).field("login_own", g.GiftLoad())
        .field("login_other", g.GiftOtherLoad()).field("login_shown", g.shownKind());
    o.field("firstPay", client.get<recharge::FirstRechargeHandle>().firstPay());
    // The wheel's record and its list of winners come from two queries, so a new winner changes
    // the digest while the player's own times stay the same.
    const auto& wheel = client.get<recharge::WheelHandle>();
    o.field("choujiangDraw", wheel.choujiangDraw()).field("choujiangHJ", wheel.winners());
    o.field("Xssc_data", client.get<recharge::LimitedShopHandle>().Xssc_data());
  }
  {
    // GameRule is a public member and is read directly. The text stays in it after use, so the
    // last rule set counts even if no window shows it.
    const auto& rule = client.get<Rules>().GameRule;
    o.field("rule_title", rule.title).field("rule_desc", rule.desc);
  }
  {
    // Two queues, numbered 0 and 1, are compared by how many messages wait in them. The messages
    // themselves are not written.
    auto& roll = client.get<RollMessages>();
    o.field("roll0", static_cast<std::int64_t>(roll.waiting(0)))
        .field("roll1", static_cast<std::int64_t>(roll.waiting(1)));
  }
  {
    // Takes the names of the open screens and leaves the proxies out, since put has no form for
    // them. The names follow the order in which the registry iterates.
    std::vector<std::string> open;
    for (const auto& [name, proxy] : client.get<ScreenRegistry>().open) open.push_back(name);
    std::vector<std::int64_t> countdowns;
    // Only the second half of each table entry is kept; the key is not written. An added or
    // removed countdown changes the length of the list.
    for (const auto& [key, id] : client.get<Countdowns>().table()) countdowns.push_back(id);
    o.field("open", open).field("countdowns", countdowns);
  }
  // Takes the finished text. The writer is local to this call, so a later digest starts from an
  // empty stream.
  return o.str();
}

}  // namespace pilgrim::testing
