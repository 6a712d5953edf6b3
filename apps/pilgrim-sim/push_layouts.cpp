#include "pilgrim-sim/push_layouts.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>

#include "sim/sim_host.h"

namespace pilgrim::scenario::layouts {

namespace {

// ---------------------------------------------------------------- the descriptions

// Records that several pushes share, by name.
const std::map<std::string_view, std::string_view>& named() {
  static const std::map<std::string_view, std::string_view> records{
      // A piece of equipment after its common fields: stars, strengthening, stats and the
      // three gem sockets.
      {"body", "b stars, h strengthen, i power, b subtype, w desc, b flags, "
               "b stats × {b stat, i value, b startup}, 3 × {<socket>}"},
      // A gem socket: -1 holds a gem, -2 is empty, -3 locked (nothing more follows either).
      // A seed of the decisive bracket (its popularity) and of a cross-server group (its
      // server); a bracket's seed count comes before the own seed, so the seeds follow it by
      // count.
      // The arena's header and a rival on offer.
      {"arenaheader", "b left, i cooldown, h price, b added, b mark"},
      {"rival", "i id, b school, b glow, b wing, h level, b realm, s name, i power, i rank, "
                "b enemy, h gold, s actor"},
      // A product of the recharge list: a month card (kind 0) carries its days.
      {"product", "i id, s icon(file), s order, w desc, s name, b kind(0..1) [kind 0: s gold, "
                  "b picture, i days, h price, b mark | else: s gold, b picture, h price, b mark]"},
      {"dseed", "b id, i uid, s actor(file), s name, b vip, i price"},
      // A floor of the secret area: a reached floor carries its details.
      {"secretfloor", "i id, b state(0..2) [state 0: | else: b rounds, b rewards × {h icon, s name, "
                      "b grade, i count, s desc}, b monsters × {b grade, s name, s figure(file)}, w desc]"},
      // A card of Havoc in Heaven's buff offer: the paid card (3) carries three values and a
      // price, the others one value.
      {"buffcard", "b id(0..3) [id 3: b pro1, b pro2, b pro3, b gold | else: b pro]"},
      // A seat of a dungeon room: an empty seat is its first byte alone.
      {"teamseat", "b member(0..1) [member 1: b captain, b ready, <teammember> | else: ]"},
      // A member on his seat: his hero on a cell and, on a cell below 6, his partner.
      {"teammember", "s avatar(file), s name, b realm, b herocell(0..5), s actor(file), i hero, "
                     "b weapon, b wing, b school, i power, b partnercell(0..6) "
                     "[partnercell 6: | else: s partner, b quality, s actor(file), i partner, i power]"},
      {"xseed", "b id, i uid, s actor, s name, s server, b vip"},
      {"socket", "b state(-3..-1) [state -1: h icon, b level, b stat, i value | else: ]"},
      // A reward of a task, a tip or a chest: the item's look and count.
      {"reward", "h icon, s name, b grade, i count, s desc"},
      // A gift of the gift centre: its body by its type.
      {"giftrow", "b id, i icon, s name, b type(1..7) [type 1: b sub(0..1) [sub 0: i seconds, "
                  "<giftaward> | else: ] | 2: b claimed, <giftaward> | 4: b state(0..2) "
                  "[state 2: <giftaward> | else: <giftaward>, h days] | 5: b sign(0..3) "
                  "[sign 0: s text, <giftaward> | else: <giftaward>] | 6: b level(0..2) "
                  "[level 0: s award | 1: s award, h need | else: ] | else: b packs]"},
      {"giftaward", "h icon, b grade, i count, s desc"},
      // A login gift that runs: its days, each with its rewards, and a showcased partner.
      {"loginbody", "b max(0..1) [max 0: b left, b days, b pet(0..1) [pet 0: h icon, s name, "
                    "s figure(file), b grade, s desc | else: ], b daylist × {b flag(0..2), "
                    "b rewards(0..6) × {<reward>}} | else: ]"},
      // A dungeon's reward: kind 1 carries a count.
      {"item", "b kind(0..2) [kind 1: h icon, s name, b grade, i count, w desc "
               "| else: h icon, s name, b grade, w desc]"},
      // A full item of a kind: goods carry a count, a hero card its quality, anything else is a
      // piece of equipment.
      {"fullitem", "b kind [kind 1: h icon, s name, b grade, i price, h level, i count, w desc "
                   "| -1: h icon, s name, b grade, i price, h level, b quality, w desc "
                   "| else: h icon, s name, b grade, i price, h level, <body>]"},
      // A reward of a tavern box: goods carry the fragment mark first, a whole hero its figure
      // and, when it was had already, what it became.
      {"boxreward", "b kind [kind 1: b debris, h icon, s name, b grade, i price, h level, i count, w desc "
                    "| -1: h icon, s name, b grade, i price, h level, b quality, w desc, s figure(file), "
                    "b had [had 1..127: s hint | else: ] "
                    "| else: h icon, s name, b grade, i price, h level, <body>]"},
      // A value of a confirm's request, by its type: 0-5 are b h i l s w.
      {"typed", "b type(0..5) [type 0: b value | 1: h value | 2: i value | 3: l value "
                "| 4: s value | 5: w value]"},
      // The live part of a guild war or challenge: HP, the two sides' fighters, the record.
      {"battle", "i hp1, i hp2, b side1 × {s name, b win, b lose}, "
                 "b side2 × {s name, b win, b lose}, h figure, b win, b lose"},
      // The live part of a guild boss fight: HP and the damage ranking.
      {"bossfight", "i hp, h figure, b ranks × {b rank, s name, i damage}"},
  };
  return records;
}

struct Row {
  std::string_view module, text;
};

// One row per module whose push a feature reads, in module-name order.
constexpr Row kRows[] = {
    // Chat messages: a voice carries its file and length, a link message its links, each read
    // by its own format; the server's own messages (sender -1) may name any channel.
    {"CHAT_MOD",
     "b messages × {b kind(0..2) [kind 1: s file, h seconds "
     "| 2: b links × {b entry, s format -> fields} | else: ], "
     "b channel(0..4), i sender, w name, s head, b vip, h level, w content}"},
    // A loudspeaker message: its title and its content, both markup.
    {"CHAT_TIP", "w title, w content"},
    // What a member wears: the hero (owner 1) or a partner by id, then slots; flag -1 empties
    // the slot.
    {"EQUIPMOD",
     "b owner(0..2) [owner 1: | else: i partner], "
     "b slots × {b slot(0..6), b flag(-1..0) [flag -1: "
     "| else: h icon, s name, b grade, i price, h level, <body>]}"},
    // A message box: 0 a text, 1 a confirm whose request carries typed values, 2 a text,
    // 3 a text and a quick entry.
    {"MSGBOX_MOD",
     "b kind(0..4) [kind 0: w text | 1: w text, s buttons, b hasid(0..1) "
     "[hasid 1: i request, b values × {<typed>} | else: ] | 2: w text | 3: w text, b entry "
     "| else: ]"},
    // The bag: cells by position; a negative kind empties the cell, 0 is a piece of equipment,
    // 1 goods with an id, more goods without one.
    {"PACKMOD",
     "b cells × {b pos(0..79), b kind(-2..3) [kind -128..-1: "
     "| 0: h icon, s name, b grade, i price, h level, <body> "
     "| 1: i id, h icon, s name, b grade, i price, h level, h count, b sell, b use, w desc "
     "| else: h icon, s name, b grade, i price, h level, h count, b sell, b use, w desc]}"},
    {"UI_TYPE_ADD_STONES",
     "b gems × {b id, b form(0..1) [form 0: b icon, s name, b grade, i count, s desc "
     "| else: i count]}"},
    // A page of nearby players; with flag 1 the scene's NPCs follow.
    {"UI_TYPE_AROUND_VIEW",
     "b npcs(0..1), b players × {i id, s head(file), b vip, h level, s name, b school(0..3), "
     "b mark}, [npcs 1: b count × {s object, s name, b kind(0..2), i x, i y, s desc} | else: ]"},
    {"UI_TYPE_ALL_STAR_DATA",
     "b materials × {b id, b form(0..1) [form 0: b icon, s name, b grade, i count, s desc "
     "| else: i count]}"},
    // Combat-power advice rows, each with its jump buttons; pictures come atlas first.
    {"UI_TYPE_BESTRONGER",
     "b rows × {s atlas1, h picture1, s atlas2, h picture2, b star, i fight, "
     "b buttons × {i entry, s atlas, h normal, s atlas1, h pressed, b flag(0..1)}}"},
    {"UI_TYPE_BUTTON_WILL_GAIN",
     "b flag(0..1) [flag 1: h figure(-1..500), s actor(file), "
     "[figure -1: | else: s popup(file)], h action, s title, w desc, "
     "b kind(0..4) [kind 3: b quality | else: ] | else: ]"},
    // A sweep: the catalogue of what dropped, then each battle with its drops by catalogue
    // position.
    {"UI_TYPE_CLEAR_DUNGEON_REWARD",
     "b items × {s name, h icon, b grade, s desc}, "
     "b battles × {i amount1, i amount2, b drops × {b item, i count}}"},
    {"UI_TYPE_DISPLAY_NOTICE", "b kind(0..1), w text, h way, b entry, s format -> fields"},
    // A card answer: the slot turned and the card under it (from 0).
    {"UI_TYPE_DUNGEON_DROP_CARDS", "b slot(1..5), b card(0..4)"},
    {"UI_TYPE_DUNGEON_FAILED",
     "i power, b rows × {b entry, h normal, h pressed, s name, s desc, b ring(0..1)}"},
    // A stage clear: the first clear's rows, the turns and the five cards.
    {"UI_TYPE_DUNGEON_PASSED_RESULT",
     "b first(0..1) [first 1: b stars(1..3), i amount1, i amount2, h mine, s text, h best "
     "| else: ], b turns × {b index}, "
     "5 × {b flag(0..1) [flag 1: b slot(1..5) | else: ], h icon, s name, b grade, i count, "
     "s desc}"},
    {"UI_TYPE_ENCHANT",
     "b slots × {b slot(0..6), b max(0..3) [max 0 2: i cost, i chance, h next, i gain1, i gain2 "
     "| else: ]}"},
    {"UI_TYPE_ENCHANT_HINT", "b flag, h x, h y, b lines × {w text}"},
    {"UI_TYPE_EQUIP_COLOR", "b levels × {b level}, b stars × {b star}, b vips × {b vip}"},
    {"UI_TYPE_EQUIP_HINT", "b strengthen, b starup"},
    // Resource sources; a source's icon comes atlas first, a resource's picture first.
    {"UI_TYPE_GETRESOURCE",
     "b sources × {b id, s name, s atlas, i picture, i entry, "
     "b resources × {b id, h picture, s atlas, s name, b star}}"},
    {"UI_TYPE_END_DEVIL",
     "b activity, h picture1, b over(0..2), h picture2, b seconds, h picture3, h picture4, "
     "i number5, h picture6, h number7, h picture8, s text9, i number10, "
     "b rewards × {h icon, s name, i count, b grade, w desc}"},
    {"UI_TYPE_ENTER_DEVIL_SCENE",
     "b rows × {s name, i damage}, h rank(0..3) [rank 0: | else: i damage], s text1, s text2, "
     "s figure(file), i max, i current, i seconds"},
    {"UI_TYPE_HINT_TEXT", "s title, w text"},
    {"UI_TYPE_MAIL_SHOW_CREATENEWMAIL", "h names × {s name}"},
    // An inbox entry: only player mail (kind 1) carries the sender's avatar and VIP level.
    {"UI_TYPE_MAIL_SHOW_RECEIVEBOX_LIST",
     "b mails × {l id, b kind(0..2) [kind 1: s avatar(file), b vip | else: ], s time, s title, "
     "b read(0..1)}"},
    {"UI_TYPE_MAIL_SHOW_SENDBOX_LIST",
     "b flag, b mails × {l id, s avatar(file), b vip, s title, s time, w body, s receiver}"},
    {"UI_TYPE_MAIL_SHOW_SENDINGMAIL",
     "l id, s avatar(file), b vip, s title, s time, w body, s receiver"},
    // A mail viewed: a system mail (kind 2) not yet read carries its attachments.
    {"UI_TYPE_MAIL_VIEW",
     "l id, s sender, b kind(0..2), b read(0..1) "
     "[kind 2: [read 0: b attachments × {<reward>} | else: ] | else: ], w body"},
    // The members with a skill to raise (-1 the hero).
    {"UI_TYPE_MEMBER_HAS_CAN_LEARN", "b members × {i id, b mark(0..1)}"},
    {"UI_TYPE_MF_ICON_VIS", "b icons × {b icon(0..57), b op(0..3)}"},
    {"UI_TYPE_MY_ACCOUNT_PLAYERS",
     "b roles × {i id, b school(0..2), s name, b realm(0..5), b vip(0..12), h level(1..120), "
     "s picture(file)}"},
    {"UI_TYPE_QUEST_GET_LIST", "b tasks × {i id, s name, h level, b flag(0..1), b kind}"},
    {"UI_TYPE_QUEST_VIEW",
     "i id, s actor(file), b type, h net, s name, w text1, w text2, b rewards × {<reward>}"},
    {"UI_TYPE_RANDOM_NAME", "b male × {s name}, b female × {s name}"},
    // The exclamation flags of the treasures and the mount shapes, by position.
    {"UI_TYPE_REFRESH_HINT", "b flags × {b flag}"},
    {"UI_TYPE_REVIEW_STARLVLUP",
     "b slots × {b slot(0..6), h material1, h material2, b max(0..3), b have1, b have2 "
     "[max 0 2: b next1, b next2, h need1, h need2 | else: ]}"},
    {"UI_TYPE_RESET_ATTEND_TIMES", "b left, b most"},
    {"UI_TYPE_TIP_FLAG", "b mode"},
    {"UI_TYPE_TOUCH_NPC",
     "s sound, b istask, b notclose, i id, s name, w desc, b state(0..3) "
     "[state 3: s button, i request, s format -> fields | else: ], s npc(file), s npcname, "
     "b rewards × {<reward>}"},
    // A skill raised: what its next level needs unless it is at the top, then the member's mark.
    {"UI_TYPE_UPDATE_MEMBER_SKILLS",
     "b hero(0..1) [hero 1: | else: i partner], i skill, b level, b up(0..1), b top(0..1), "
     "b params × {s text}, [top 0: h need, i copper | else: ], b mark(0..1)"},
    {"UI_TYPE_VIEW_ALLY_PK_INVITE",
     "b kind(0..3) [kind 1: s name, b realm, s guild, b level | else: s name, b realm]"},
    // A chapter page: 0 a full page, 1 an update of stages the cached page holds (each
    // condition stage's entry ends in its condition byte), 2 the header only. The elite page
    // carries the attempts.
    {"UI_TYPE_VIEW_ACTIVITY",
     "s title, b id, w text, s short, h level, b rewards × {b kind, h icon, s name, b grade, "
     "w desc}"},
    {"UI_TYPE_VIEW_ACTIVITY_LIST", "b activities × {b id, h picture, h second, b join}"},
    // The multi-day goal event: the header with the day titles, a day's groups and goals, the
    // final reward, the marks (kind 0 brings the day marks) and a day's claim states.
    // The tavern's hero cards (a state above 1 carries the server's text) and a card's fragment
    // sources.
    {"UI_TYPE_VIEWALLPETS",
     "b cards × {b uid, b state(0..4) [state 0..1: | else: w text], s figure(file), s actor(file), "
     "b grade, b profession, s name, h needed, h owned}"},
    {"UI_TYPE_HIREMERCENARY", "h sources × {h uid, s name, s desc}"},
    {"UI_TYPE_VIEW_BIGGIFT", "b final(0..2), w desc, i time, b days × {s title}"},
    {"UI_TYPE_VIEW_BIGGIFT_DETIAL",
     "b day, b groups × {s title, b goals × {s desc, s progress, b rewards × {<reward>}}}"},
    {"UI_TYPE_VIEW_BIGGIFT_TOTAL", "b rewards × {<reward>}, w desc"},
    {"UI_TYPE_VIEW_BIGGIFT_STATE",
     "b kind(0..1) [kind 0: b days × {b flag} | else: ], b day, b groups × {b flag}"},
    {"UI_TYPE_VIEW_BIGGIFT_BUTTON", "b day, b groups × {b goals × {b state(0..2)}}"},
    {"UI_TYPE_VIEW_ALL_DUNGEONS",
     "b mode(0..2), b elite(0..1), b page(0..1), s chapter, h task, h current, "
     "[mode 0: b stages × {h id, [page 1: b left, b full | else: ], "
     "b lock(0..2) [lock 0: b stars(0..3) | else: ], s name, b diff(0..2) "
     "[diff 2: s condition | else: ], s figure(file), b stamina, i power, b rewards × {<item>}, "
     "[diff 2: b met | else: ]}, "
     "3 × {b need, b state(0..1) [state 0: b rewards × {<reward>} | else: ]} "
     "| 1: b stages(0..0) × {h id} | else: ]"},
    // The formations: a locked one carries its cost in scrolls.
    // The pets: the list with the rename cost, a pet's information, its skills and training.
    {"UI_TYPE_VIEW_PET_LIST",
     "b pets × {i id, s name, s look, b fight, b quality}, h consume"},
    {"UI_TYPE_VIEW_PET",
     "i id, s look, i power, h level, i exp, i next, b quality, w intro, b area(0..3), w desc, "
     "4 × {w areadesc}"},
    {"UI_TYPE_PET_SKILLS",
     "b awake, b unlock, i icon, s name, w desc, b skills × {i icon, s name, w desc}"},
    {"UI_TYPE_PET_ATTRIBUTES", "h wild, h sprite, h agility, h tenacity, h max, 8 × {i prop}"},
    // The exp items: count 0 answers the level-up view, others an item's use.
    {"UI_TYPE_PET_LEVEL_UP",
     "3 × {i id, i count, h icon, b quality, w desc}, i datacount"},
    {"UI_TYPE_PET_EVOLUTION", "b highest(0..1) [highest 1: | else: w cur, w max]"},
    {"UI_TYPE_PET_UPGODHOOD", "w cur, w max"},
    {"UI_TYPE_PET_AWAKEN", "s look, 8 × {i value, i gain}, w cur, w max"},
    {"UI_TYPE_PET_LEARN_SKILLS", "2 × {i count, w desc}, w tips"},
    // The pet embattle: six seats of a fighter and a pet, then the field list when flag is 0.
    {"UI_TYPE_PET_ZHENXING",
     "6 × {b fighter(0..1) [fighter 1: s look, b attack, b hero | else: ], "
     "b pet(0..1) [pet 1: s look, s name, b quality | else: ]}, s embattle, b field, "
     "s fieldname, b flag(0..1) [flag 0: b fields × {b id, h nameicon, h icon, s name, s desc} "
     "| else: ]"},
    {"UI_TYPE_VIEW_ALL_ZHENXING",
     "b formations × {b id, s name, h icon, b eyes × {b cell(0..5)}, b state(0..2) "
     "[state 0: i cost | else: ], b team × {b attribute, b percent}, "
     "b eye × {b attribute, b percent}}"},
    {"UI_TYPE_VIEW_DUNGEON_PASSED",
     "b victory(0..1), b school, b tuichu(0..1), b rewards × {<item>}"},
    // The magic treasure in use: flag 0 carries its identity; the qiling needed follows only
    // while it can still be upgraded.
    {"UI_TYPE_VIEW_FABAO",
     "b flag(0..1) [flag 0: b id, s name, s caption, s actor(file) | else: ], w desc, "
     "b stage, b stars(0..5), 8 × {i value}, b canup(0..1) [canup 1: i next, i need | else: ], "
     "b active"},
    // A treasure's detail: a fragment treasure carries the need and what is owned, a VIP one
    // the level needed only.
    {"UI_TYPE_VIEW_FABAOPATTERN",
     "w desc, b kind(0..2) [kind 0: | 1: h need, i have | else: h need], 8 × {i value}"},
    // The treasures, then the pooled fragments.
    {"UI_TYPE_VIEW_FABAOPATTERNLIST",
     "b treasures × {b state(0..2), b uid, s name, s actor(file), b mark(0..1)}, i fragments"},
    // The lock-demon tower: its floors (name and number) and the attempts left.
    // A friend: the stamina progress comes only while the stamina is in progress (flag 0).
    {"UI_TYPE_VIEW_FRIENDS",
     "b new, i friends × {i id, s head(file), s name, h level, s home, b online, "
     "b flag(0..2) [flag 0: h progress | else: ], b vip, b married}"},
    // A friend request: the guild's name comes only for a requester in a guild (1).
    {"UI_TYPE_VIEW_FRIENDSASK",
     "i requests × {i id, s head(file), s name, h level, b school(0..3), "
     "b guild(0..1) [guild 1: s guild_name | else: ], b vip}"},
    // The ranking classes.
    {"UI_TYPE_VIEW_RANK", "b classes × {b uid, s name}"},
    // One ranking: a player ranking (0) or a guild ranking (any other).
    {"UI_TYPE_VIEW_RANK_TYPES",
     "b kind(0..1), h header1, h header2, h header3, h header4, "
     "[kind 0: b rows × {i id, h level, s head(file), b vip, b friend, b union, s name, s col3, "
     "s col4, s col5} | else: b rows × {i id, i leader, b apply, s name, s col3, s col4, s col5}], "
     "i place"},
    {"UI_TYPE_VIEW_LOCK_DEMON_TOWER", "b floors × {s name, h number}, b attempts, s text"},
    // The team room: a snapshot with its three seats, or one change of it.
    {"UI_TYPE_MY_TEAMING_DUNGEON",
     "b op(0..6) [op 0: i team, h level, s name, b seat(0..2), 3 × {<teamseat>} "
     "| 1: b seat(0..2), b herocell(0..5), b partnercell(0..6), b captain(0..2) "
     "| 2: b first(0..5), b second(0..5) "
     "| 3: b cell(0..5), b quality, s actor(file), i partner, s name, b seat(0..2), i power "
     "| 4: b seat(0..2), <teammember> | 5: b seat(0..2), b ready | else: ]"},
    // A page of the team lobby: the head, then the teams.
    {"UI_TYPE_TEAMING_DUNGEONS",
     "b kind, s time, b left, b total, b more, "
     "b teams × {i team, s name, b members, b capacity, h level, s text}"},
    // The dungeons a team can be made for, with their rewards.
    {"UI_TYPE_WANNA_CREATE_TEAMING_DUNGEON",
     "b dungeons × {b id, s name, b quality, h image, h level, b open, b rewards × {<reward>}}"},
    // The couple room: a snapshot with its dungeons and two seats, or one change of it.
    {"UI_TYPE_MY_COUPLES_DUNGEON",
     "b op(0..7) [op 0: b dungeons(1..3) × {b id, s name, h level, b grade}, b current(0..0), "
     "b header, "
     "b seat(0..1), 2 × {<teamseat>} "
     "| 1: b seat(0..1), b herocell(0..5), b partnercell(0..6), b captain(0..1) "
     "| 2: b first(0..5), b second(0..5) "
     "| 3: b cell(0..5), b quality, s actor(file), i partner, s name, b seat(0..1), i power "
     "| 4: b seat(0..1), <teammember> | 5: b seat(0..1), b ready | 7: b dungeon | else: ]"},
    {"UI_TYPE_VIEW_CANGBAOGE", "4 × {h minl, h maxl, b canJoin}, b pro, b oppt"},
    // The marriage hall (the spouse only when married), a row of it (its fields only while it
    // exists), the proposal candidates and the two spouses of the couple overlay.
    {"UI_TYPE_MARRYS_VIEW",
     "b haspeiou [haspeiou 1: s spouse, s anniversary, i intimacy | else: ], "
     "b rows × {i id, b contest, i popularity, s name, b state, i countdown, b school}"},
    {"UI_TYPE_REFRESH_MARRY",
     "i id, b exists [exists 1: b contest, i popularity, b state, i countdown, b school | else: ]"},
    {"UI_TYPE_WANNA_MARRY_WITH", "b candidates × {i id, s name, b school, s actor(file)}"},
    {"UI_TYPE_MARRY_COUPLES_INFO", "2 × {i id, s name, s avatar(file), b vip, b realm}"},
    {"UI_TYPE_RUNNING_ESCORTS_VIEW",
     "b if_on [if_on 1: i remineTime, b berobed, i award | else: ], b times, b robtimes, b total, "
     "b robtotal, b carts × {i id, s name, b enemy, b realm, h level, b finish, b quality}, "
     "b lines × {w line}"},
    {"UI_TYPE_VIEW_THE_ESCORT", "i zhanli, i remain, b robedtimes, b totaltimes, i award"},
    {"UI_TYPE_VIEW_WANNA_ESCORTS",
     "b kind, b flag [kind 1: | else: 3 × {i transport, i award}, h refreshcost]"},
    // Another player's view: the player, then his partners.
    {"UI_TYPE_VIEW_PLAYER_MERGODHOOD",
     "i id, s actor, s name, s avatar(file), b vip, h level, i power, i info2, b school, "
     "b glow, b wing, s info3, s info5, b realm, w motto, s spouse, b married, b friend, "
     "b partners × {i id, s actor, s name, h level, i info2, b type, h info3, h info4, "
     "h info5, h info6, b grade}"},
    // The seven worn slots of the viewed player (1) or of one of his partners.
    {"UI_TYPE_VIEW_MER",
     "b player(0..1) [player 1: | else: i partner], b slots × {b slot(0..6), "
     "b kind(-1..0) [kind -1: | else: h icon, s name, b grade, i price, h level, <body>]}"},
    // The own profile; a QR picture's link and name when it has one.
    {"UI_TYPE_VIEW_MY_INFO",
     "s avatar(file), h price, w sign, s code, b qr(0..1) [qr 1: s link, s picture(file) | else: ]"},
    {"UI_TYPE_UPLOAD_FILE_NAME", "s name(file)"},
    // A share the server asks for: its id, four texts and a number for the host's share.
    {"UI_TYPE_VIEW_SHARE", "b id, w text1, w text2, w text3, w text4, i number"},
    // The arena's pages: each starts with the header (challenges left, cooldown, its price, a
    // purchase's challenges, the report mark).
    {"UI_TYPE_VIEW_ARENA_CHALLENGE", "<arenaheader>, i ranking, i wins, 4 × {<rival>}"},
    {"UI_TYPE_VIEW_ARENA_LOG",
     "<arenaheader>, i ranking, i wins, i best, i bestwins, i total, h gold, i honour, s time, "
     "b lines × {w line}"},
    {"UI_TYPE_VIEW_ARENA_EXCHANGE",
     "<arenaheader>, b goods × {i id, b types, h icon, s name, i price, i units, b limit, "
     "i level, h enchant, w desc, b grade}"},
    {"UI_TYPE_VIEW_ARENA_RANKS", "b rows × {i id, b school, s name, s portrait, b vip, h level}"},
    {"UI_TYPE_VRENA_COUNT", "b rows × {i id, b school, s name, s portrait, b vip, h level}"},
    // The decisive qualifier's ranking, the own lines and the message log.
    {"UI_TYPE_VIEW_JUEZHAN_PLAYER",
     "b kind(0..3), h rows × {s actor(file), s name, i score, i id, b vip}, i seconds, h rank, "
     "i score, h messages × {w text}, i unused"},
    {"UI_TYPE_VIEW_GOLDENCOURAGE", "h first, h second, i cost"},
    // Havoc in Heaven: the ranking, the player's details, the buff offer (cards 1 and 2 by
    // their kind, the paid card's values).
    {"UI_TYPE_VIEW_HAVOC_HEAVEN",
     "b rows × {i uid, s avatar(file), b vip, s name, h level, h value}"},
    {"UI_TYPE_VIEW_HEAVEN_PLAYER_INFO",
     "b number, b left, b most, b rewards × {h icon, s name, b grade, w desc}"},
    {"UI_TYPE_VIEW_ATTRI_BUFF",
     "h attack, h defense, 2 × {<buffcard>}, b pro1, b pro2, b pro3, b gold"},
    // The secret area: the floors (a locked floor carries its id and state alone), the shop
    // (kind 0 the goods, any other an update) and the ranking.
    {"UI_TYPE_VIEW_SECRET",
     "i current, b left, b most, 3 × {<secretfloor>}"},
    {"UI_TYPE_VIEW_SECRET_SHOP",
     "b kind(0..1), i refresh, i coins, i cap, [kind 0: b goods × {i id, h icon, s name, b grade, "
     "i count, s desc, b bought, b costs × {b coin, i amount}} | else: b goods × {b bytes × {b byte}}]"},
    {"UI_TYPE_VIEW_SECRET_RANK",
     "i own, b rows × {i id, s name, s portrait(file), b vip, i floor}"},
    // The General's Stage: the held arenas, each with its holder and rewards.
    {"UI_TYPE_VIEW_GENERAL_ARENA",
     "b arenas × {b id(0..2), s actor(file), b school, b glow, b wing, s name, i hold, i power, "
     "i cost, b rewards × {h icon, s name, b grade, i count, w desc}}"},
    // The decisive bracket, or the own value alone.
    {"UI_TYPE_VIEW_JUEZHAN_FINAL",
     "b kind(0..2) [kind 2: i value | else: b seeds(0..8) [seeds 0: b own | 1: b own, 1 × {<dseed>} | 2: b own, 2 × {<dseed>} | 3: b own, 3 × {<dseed>} | 4: b own, 4 × {<dseed>} | 5: b own, 5 × {<dseed>} | 6: b own, 6 × {<dseed>} | 7: b own, 7 × {<dseed>} | 8: b own, 8 × {<dseed>}], "
     "b quarters(0..4) × {b winner}, b semis(0..2) × {b winner}, b champion, h phase, "
     "i seconds, b standing, i value, b bets × {b value}]"},
    {"UI_TYPE_VIEW_GUESS_CHAMPION", "b pick, b seeds × {i price}"},
    // The recharge list, the VIP progress (another player's carries his name) and today's
    // recharge ranking.
    // The tavern's box page: the three cooldowns, the free singles left, the timers, the prices
    // and gold, the recruit flag, the server's two texts and whether the promises show.
    {"UI_TYPE_OPENTAVERN",
     "i max1, i max2, i max3, b left, i time1, b type, i time2, i goldtime, i one, i ten, i gold, "
     "b free, b recruit, s single, s ten, b show"},
    // A box result: a negative count ends the push after the card flags.
    {"UI_TYPE_OPENTREASUREBOX",
     "b rewards(-1..2) [rewards -1: b inlist, b recruit | 0: b inlist, b recruit, s desc "
     "| 1: b inlist, b recruit, 1 × {<boxreward>}, s desc "
     "| 2: b inlist, b recruit, 2 × {<boxreward>}, s desc]"},
    {"UI_TYPE_VIEW_CHARGE_VIP",
     "i app, s text, b products(0..4) [products 0: | 1: 1 × {<product>}, 1 × {b status} | 2: 2 × {<product>}, 2 × {b status} | 3: 3 × {<product>}, 3 × {b status} | 4: 4 × {<product>}, 4 × {b status}]"},
    {"UI_TYPE_VIEW_CHARGE",
     "b top, b vip, s actor, i remaining, i made, i needed, b other(0..1) [other 1: s name | else: ]"},
    // The first-recharge reward: its flag and four rewards, a partner card with its fragments
    // and figure; the lucky wheel's opening, more draws or a draw; its winner lines.
    {"UI_TYPE_VIEW_FIRST_CHARGE",
     "b flag, 4 × {b type(0..1) [type 1: b fragments, s figure(file), 1 × {<reward>} | else: 1 × {<reward>}]}"},
    {"UI_TYPE_VIEW_LUCKYDRAW",
     "b kind(0..2) [kind 0: w desc, h times, b hidden | 1: h times | else: h times, b level, s result]"},
    {"UI_TYPE_LUCKYDRAW_REPORT", "b lines × {w line}"},
    // The limited-time shop: a limited goods carries the units left.
    {"UI_TYPE_VIEW_SHOP",
     "i time, s text, b goods × {i id, b vip, b currency, i price, b limit(0..1) [limit 1: b left, "
     "h icon, s name, b grade, i units, s desc | else: h icon, s name, b grade, i units, s desc]}"},
    {"UI_TYPE_VIEW_TODAY_CHARGE_RANKS",
     "s time, i today, b top × {i id, b school, s actor(file), s name, b realm, b glow, b wing, "
     "s title}, b rows × {i id, s name, i amount}"},
    // The VIP levels with their gifts, the VIP shop's goods and the decorations.
    {"UI_TYPE_VIEW_VIPS", "b levels × {w desc, b state, b rewards × {<reward>}}"},
    {"UI_TYPE_VIEW_VIPSHOP",
     "b goods × {i id, i price, b vip, b limit(0..1) [limit 1: b left | else: ], h icon, s name, "
     "b grade, i pieces, s desc}"},
    {"UI_TYPE_VIP_ROUND_EFFECTS", "b worn, b decorations × {s name, s desc, b id, b state}"},
    {"UI_TYPE_VIEW_KUAFU_ROUNDS", "3 × {s first, s second, b state}, s own"},
    {"UI_TYPE_VIEW_KUAFU_SERVERS", "s area, b servers × {s name}"},
    // The cross-server qualification, or its time alone.
    {"UI_TYPE_VIEW_KUAFU_PLAYERS",
     "b kind(0..2) [kind 2: i seconds | else: i seconds, i own, h rows × {s actor(file), s name, "
     "i score, i id, b vip, s server}, h rank, i score, h messages × {w text}, h left, h all]"},
    {"UI_TYPE_VIEW_KUAFU_MERICON", "s head(file), b units × {h icon}, i power"},
    // One knockout group's bracket (group 8 the final).
    {"UI_TYPE_VIEW_KUAFU_FINAL",
     "b kind(0..1), b group(0..8), b seeds(0..8) [seeds 0: i own | 1: i own, 1 × {<xseed>} | 2: i own, 2 × {<xseed>} | 3: i own, 3 × {<xseed>} | 4: i own, 4 × {<xseed>} | 5: i own, 5 × {<xseed>} | 6: i own, 6 × {<xseed>} | 7: i own, 7 × {<xseed>} | 8: i own, 8 × {<xseed>}], "
     "b quarters(0..4) × {b winner}, b semis(0..2) × {b winner}, b champion, s state"},
    // The results of the last group's games and where the games stand.
    {"UI_TYPE_VIEW_KUAFU_STATE",
     "b seeds × {b code}, b quarters × {b code}, b semis × {b code}, b stage, b status, "
     "i seconds"},
    {"UI_TYPE_VIEW_KUAFU_GUESS", "b pick, b seeds × {i price}"},
    // The ridden mount: its identity only in a full record (type 0); at the highest level (full
    // 0) the eight values alone, else each value with the next level's and the two costs.
    {"UI_TYPE_VIEW_HORSE",
     "b type(0..1) [type 0: b id, s name, s sheet(file), h action, b follow, s desc, i piece "
     "| else: ], b level, b full(0..1) [full 0: 8 × {i value} "
     "| else: 8 × {i value, i next}, i cost1, i cost2], b active"},
    // One shape's detail: the VIP and fragment kinds carry their need, fragments the count owned.
    {"UI_TYPE_VIEW_HORSETYPE",
     "b id, w desc, b kind(0..2) [kind 0: | 1: h need, i owned | else: h need], 8 × {i value}"},
    {"UI_TYPE_VIEW_HORSETYPE_LIST",
     "b shapes × {b flag, b id, s name, s sheet(file), h action, b mark}"},
    // A member's skills, each with what its next level needs unless it is at the top.
    {"UI_TYPE_VIEW_MEMBER_SKILLS",
     "b hero(0..1) [hero 1: | else: i partner], b skills × {i id, b kind, h learn, b up(0..1), "
     "i icon, s name, b level, s desc, b top(0..1), b params × {s text}, "
     "[top 0: h need, i copper | else: ]}"},
    {"UI_TYPE_VIEW_MERGODHOOD",
     "b flag1(-1..2) [flag1 -1: | else: s need1], b flag2(-1..2) [flag2 -1: | else: s need2], "
     "i sum, h piece, b mark"},
    {"UI_TYPE_VIEW_MERTRAINGODHOOD_VALS", "4 × {b value}"},
    // The owned counts of divine weapon materials, by item id.
    {"UI_TYPE_VIEW_METERIAL_SUM", "b materials × {i item, i owned}"},
    {"UI_TYPE_VIEW_MY_TITLES",
     "b titles × {h id, b icon, b type, b unlock(0..2), s name, b lines × {b stat, i value}, "
     "w need}"},
    {"UI_TYPE_VIEW_SEND_FLOWER", "i flowers"},
    // The money tree: the uses, the VIP cap, a shake's and a batch's cost and yield.
    {"UI_TYPE_VIEW_SHAKE_MONEY_TREE",
     "h left, h most, b vipcap, h cost, i yield, h batchcost, i batchyield, h nextfree"},
    // The operator posts: each with its picture's file name, what its button does and its
    // rewards.
    // The divine weapons: the total combat power, then each weapon with its stat lines.
    {"UI_TYPE_VIEW_SHENBING",
     "i power, b weapons × {b id, h icon, s name, b stage, b stats × {b type, i value}}"},
    // Their details. The stat count comes before a forged weapon's top flag, which decides
    // whether the lines carry next values; a forged weapon then has its refine materials, the
    // extra one after them (in full, or form 2: only the needed counts), an unforged one its
    // forge materials.
    {"UI_TYPE_VIEW_SHENBING_DETAIL",
     "i power, b weapons × {b id, s skeleton, i power, b stage(0..20), b stats(0..3) "
     "[stage 0: [stats 0: | 1: 1 × {b type, i value} | 2: 2 × {b type, i value} | 3: 3 × {b type, i value}], b forges × {i item, <reward>} "
     "| else: b top(0..1), [stats 0: | 1: 1 × {b type, i value, [top 0: i next | else: ]} | 2: 2 × {b type, i value, [top 0: i next | else: ]} | 3: 3 × {b type, i value, [top 0: i next | else: ]}], b form(1..2), s desc, s desc2, "
     "[form 2: b refines × {b need}, b need "
     "| else: b refines × {i item, <reward>}, i item, <reward>]]}"},
    // The hint flags of the eight weapon positions.
    {"UI_TYPE_VIEW_SHENBING_HINT", "8 × {b flag}"},
    {"UI_TYPE_VIEW_SYS_POSTS",
     "b posts × {i id, s name, s picture(file), b entry, w desc, b rewards × {<reward>}}"},
    {"UI_TYPE_VIEW_STONES",
     "h icon, s name, b grade, b level, h inlaid, b stat, i value, b max(0..3) "
     "[max 0 2: i next, h needed | else: ]"},
    // The day's vitality: the tasks (a locked one with its opening text), the points and three
    // chests: not met with its reward lines, claimable with its items, or claimed.
    {"UI_TYPE_VIEW_VITALITY",
     "i tasks × {i id, s title, b done, b all, h get, h points, b unlock [unlock 0: s opens "
     "| else: ]}, h mine, h total, 3 × {h id, b flag(0..2), h goal, [flag 0: b lines × {s line} "
     "| 1: b items × {<fullitem>} | else: ]}"},
    {"UI_TYPE_VIEW_WORLD_MAP", "b current(1..6), b target(0..6), b open × {b region(1..6)}"},
    // A demon-subduing boss's description; open 1 asks to show the record on the boss named.
    {"UI_TYPE_VIEW_XIANGMOLU_BOSS",
     "w text, i power, h stamina, s attempts, b rewards × {b kind, h icon, s name, b grade, "
     "w desc}, b open [open 1: b boss | else: ]"},
    {"UI_TYPE_VIEW_XIANGMOLU_BOSSLIST", "b bosses × {b id, s name, s figure(file)}"},
    // The spirit's state. The next unlock's text follows when its level is above the spirit's:
    // the layout holds the spirit at level 0, so any unlock level from 1 brings the text.
    {"UI_TYPE_VIEW_YUANSHEN",
     "b totals × {i total}, b level(0..0), i essence, b lineup, b complete(-1..0), "
     "b present(0..7), b next(0..9) [next 1..9: s need | else: ], b stage, i cost, b times, "
     "i after, b flag(0..2)"},
    // Another level's totals: the text follows when the unlock's level is above the level
    // previewed, held at 0 here.
    {"UI_TYPE_VIEW_YUANSHENATT",
     "b totals × {i total}, b lineup, b level(0..0), b next(0..9) [next 1..9: s need | else: ]"},
    // The lineup: how many may stand, the hero's cell, the partners standing (the fifth is the
    // support member) and what the next widening needs.
    {"UI_TYPE_VIEW_ZHENXING",
     "b sum, b hero(0..5), b partners × {i id, b cell(0..5)}, s next"},
    {"UI_TYPE_VIEWWAYGETRESOURCE", "b rows × {i id, s text, b flag}"},
    {"UI_TYPE_WAKEY_SHOW",
     "i id, b kind, b hide, s title, w text, s picture, s action, i icon0, i icon1, b entry, "
     "b rewards × {<reward>}"},
    {"UI_TYPE_WELFARE_HINT", "b lines × {w text}"},
    // The welfare offers, their marks and an offer's content: the offer id, then the record of
    // the type the list gave it (nothing is read for an id the list lacks, as here).
    {"UI_TYPE_VIEW_WELFARE_ACT_LIST", "b offers × {b id, b type, h icon, s name, s desc}"},
    {"UI_TYPE_WELFARE_LIST_FLAG", "b marks × {b offer, b flag}"},
    {"UI_TYPE_VIEW_WELFARE_ACT_CONTENT", "b offer"},
    // The guild: a page of the guild list (pages from 1), the own guild, members, applications,
    // the upgrade, prayer, library (-1 all eight books), shop, the live war, boss and challenge
    // pushes (jump byte first), the matching result, the rules and the reports.
    {"UI_TYPE_VIEW_ALLY",
     "i cost, h page(1..50), h pages, b guilds × {i id, s name, b level, i leader, "
     "s leadername, s picture(file), b vip, i members, i capacity, b applied(0..1)}"},
    {"UI_TYPE_VIEW_MYALLY_INFO", "b badge(0..1), b level, l week, l all, h members, h capacity, "
                                 "s notice"},
    {"UI_TYPE_VIEW_MYALLY",
     "b badge(0..1), i members × {i id, b position(0..3), b school(0..3), s name, "
     "s picture(file), b vip, h level, i figure4, i figure5, b friend(0..1), b online(0..1)}"},
    {"UI_TYPE_VIEW_ALLY_RELATION",
     "h applicants × {i id, s name, s picture(file), b vip, h level, b school(0..3), i figure}"},
    {"UI_TYPE_REVIEW_Ally_UP", "l need, w desc"},
    {"UI_TYPE_Ally_Bless", "3 × {i construction, i contribution, i cost}, b left, l construction"},
    {"UI_TYPE_Ally_GOLDCLUB",
     "b book(-1..7) [book -1: 8 × {b level, b max(0..1), h value, i cost} "
     "| else: b level, b max(0..1), h value, i cost]"},
    {"UI_TYPE_Ally_STORE",
     "i items × {b slot, i id, h icon, s name, i price, h enchant, b grade, w desc, h setnum, "
     "b limit}"},
    {"UI_TYPE_Ally_BATTLE",
     "b jump(0..2), b kind(0..3) [kind 0: b countdown, s text, i figure4, i figure5 "
     "| 1: i countdown, s other, s text, i figure4, i figure5 "
     "| 2: i countdown, s other, i max1, i max2, b figure, <battle> | else: <battle>]"},
    {"UI_TYPE_Ally_BOSS",
     "b jump(0..2), b kind(0..2) [kind 0: b left, b all, b maxflag, b bosses × {i id, "
     "s actor(file), s name, w desc, b need, h level, b grade, i hp, b rewards × {<reward>}} "
     "| 1: i id, s actor(file), s name, h level, w desc, i figure, b left, b all, i countdown, "
     "i max, <bossfight> | else: <bossfight>]"},
    {"UI_TYPE_Ally_DEKARON",
     "b jump(0..2), b kind(0..3) [kind 0: b times, h page(1..50), h pages, b guilds × {i id, "
     "s name, b level, i leader, s leadername, s picture(file), b vip, h members, h capacity, "
     "b cant(0..1)} | 1: i countdown, s other, s text, i figure4, i figure5 "
     "| 2: i countdown, s other, i max1, i max2, b figure, <battle> | else: <battle>]"},
    {"UI_TYPE_ALLY_MATCH", "b kind(1..3), b state(0..1)"},
    {"UI_TYPE_REVIEW_Ally_RULE", "w text"},
    {"UI_TYPE_Ally_REPROT", "b reports × {s text}"},
    // The gift centre's list (mode 0) or one row of it (mode 1), and a login gift: the own one
    // (kind 0) or another with its pictures; a finished one is its head alone.
    {"UI_TYPE_VIEW_GIFTPACKET", "b mode(0..1), b rows × {<giftrow>}"},
    {"UI_TYPE_VIEW_LOGIN_PACKET",
     "b kind(0..3) [kind 0: <loginbody> | else: h title, h back, <loginbody>]"},
    // The guide script the server starts, by name.
    {"UI_ACTIVEGUIDE", "s name"},
};

// ---------------------------------------------------------------- reading a description

struct Parser {
  std::string_view module;
  std::string_view text;
  std::size_t at = 0;
  int depth = 0;

  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error("the push layout of " + std::string(module) + ": " + why + " at " +
                             std::to_string(at) + " of \"" + std::string(text) + "\"");
  }
  void blanks() {
    while (at < text.size() && (text[at] == ' ' || text[at] == ',')) ++at;
  }
  bool take(std::string_view token) {
    blanks();
    if (text.substr(at, token.size()) != token) return false;
    at += token.size();
    return true;
  }
  void expect(std::string_view token) {
    if (!take(token)) fail("expected " + std::string(token));
  }
  bool peekNumber() {
    blanks();
    return at < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[at])) ||
            (text[at] == '-' && at + 1 < text.size() &&
             std::isdigit(static_cast<unsigned char>(text[at + 1]))));
  }
  std::int64_t number() {
    blanks();
    std::size_t start = at;
    if (at < text.size() && text[at] == '-') ++at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    if (start == at) fail("expected a number");
    return std::stoll(std::string(text.substr(start, at - start)));
  }
  std::string word() {
    blanks();
    std::size_t start = at;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
      ++at;
    if (start == at) fail("expected a name");
    return std::string(text.substr(start, at - start));
  }
  bool atEnd(std::string_view closers) {
    blanks();
    return at >= text.size() || closers.find(text[at]) != std::string_view::npos;
  }

  Items items(std::string_view closers) {
    Items out;
    while (!atEnd(closers)) item(out);
    return out;
  }

  void item(Items& out) {
    if (take("<")) {
      std::string name = word();
      expect(">");
      auto it = named().find(name);
      if (it == named().end()) fail("no record named " + name);
      if (++depth > 8) fail("records named inside themselves");
      Parser inner{module, it->second, 0, depth};
      Items spliced = inner.items("");
      --depth;
      out.insert(out.end(), spliced.begin(), spliced.end());
      return;
    }
    if (take("[")) {
      Item v;
      v.kind = Item::Kind::Variant;
      v.name = word();
      do {
        Branch b;
        if (take("else")) {
          b.otherwise = true;
        } else {
          while (peekNumber()) {
            std::int64_t lo = number();
            b.values.emplace_back(lo, take("..") ? number() : lo);
          }
          if (b.values.empty()) fail("a variant without its values");
        }
        expect(":");
        b.items = items("|]");
        v.branches.push_back(std::move(b));
      } while (take("|"));
      expect("]");
      out.push_back(std::move(v));
      return;
    }
    if (peekNumber()) {
      Item r;
      r.kind = Item::Kind::Repeated;
      r.times = static_cast<int>(number());
      expect("×");
      expect("{");
      r.items = items("}");
      expect("}");
      out.push_back(std::move(r));
      return;
    }
    std::string letter = word();
    if (letter.size() != 1 || std::string_view("bhilsw").find(letter[0]) == std::string_view::npos)
      fail("not a field letter: " + letter);
    Item f;
    f.letter = letter[0];
    f.name = word();
    if (take("(")) {
      if (take("file")) {
        if (f.letter != 's' && f.letter != 'w') fail("only a text is a file name");
        f.file = true;
      } else {
        f.lo = number();
        expect("..");
        f.hi = number();
      }
      expect(")");
    }
    if (take("->")) {
      if (f.letter != 's' && f.letter != 'w') fail("only a text says the letters of fields");
      expect("fields");
      f.kind = Item::Kind::Format;
    } else if (take("×")) {
      f.kind = Item::Kind::Counted;
      expect("{");
      f.items = items("}");
      expect("}");
    }
    out.push_back(std::move(f));
  }
};

Layout parse(const Row& row) {
  Parser p{row.module, row.text};
  Layout l{row.module, row.text, p.items("")};
  if (p.at < row.text.size()) p.fail("text after the layout");
  return l;
}

// ---------------------------------------------------------------- writing a push of it

struct Writer {
  std::mt19937& rng;
  int mostCount;
  sim::PushWriter out;

  std::int64_t pick(std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  }
  // The values a field of the letter may take when its description does not bound them: kept
  // small and positive, as ids, counts and amounts are.
  std::pair<std::int64_t, std::int64_t> bounds(const Item& f) {
    std::int64_t lo = 0, hi = f.letter == 'b' ? 100 : f.letter == 'h' ? 30000 : 1000000;
    return {f.lo.value_or(lo), f.hi.value_or(hi)};
  }
  std::string text() {
    static const char* words[] = {"长安", "花果山", "水帘洞", "金箍棒", "a", ""};
    std::string s;
    for (int n = static_cast<int>(pick(0, 3)); n > 0; --n) s += words[pick(0, 5)];
    return s;
  }

  // A value for a marker field that the variant branch takes.
  std::int64_t markerValue(const Item& field, const Item& variant) {
    const Branch& b = variant.branches[static_cast<std::size_t>(
        pick(0, static_cast<std::int64_t>(variant.branches.size()) - 1))];
    if (!b.otherwise) {
      auto [lo, hi] = b.values[static_cast<std::size_t>(
          pick(0, static_cast<std::int64_t>(b.values.size()) - 1))];
      return pick(lo, hi);
    }
    auto [lo, hi] = bounds(field);
    for (int tries = 0; tries < 1000; ++tries) {
      std::int64_t v = pick(lo, hi);
      if (!chooses(variant, v)) return v;
    }
    throw std::runtime_error("no value of " + field.name + " chooses its else branch");
  }

  // The branch (not `else`) whose values hold v, or null.
  static const Branch* chooses(const Item& variant, std::int64_t v) {
    for (const auto& b : variant.branches) {
      for (auto [lo, hi] : b.values) {
        if (v >= lo && v <= hi) return &b;
      }
    }
    return nullptr;
  }

  void sequence(const Items& items, std::map<std::string, std::int64_t> scope) {
    // A marker's value is chosen with the branch it selects.
    std::map<std::string, std::int64_t> forced;
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (items[k].kind != Item::Kind::Variant) continue;
      for (std::size_t j = k; j-- > 0;) {
        if (items[j].kind == Item::Kind::Field && items[j].name == items[k].name) {
          if (!forced.contains(items[j].name)) forced[items[j].name] = markerValue(items[j], items[k]);
          break;
        }
      }
    }
    for (const auto& item : items) {
      switch (item.kind) {
        case Item::Kind::Field: {
          std::int64_t v = 0;
          if (item.letter == 's' || item.letter == 'w') {
            out.field(item.letter,
                      Value(item.file ? "head_" + std::to_string(pick(1, 99)) + ".png" : text()));
            break;
          }
          auto [lo, hi] = bounds(item);
          v = forced.contains(item.name) ? forced[item.name] : pick(lo, hi);
          scope[item.name] = v;
          out.field(item.letter, Value(v));
          break;
        }
        case Item::Kind::Format: {
          // A format of letters, then one field of each letter.
          static constexpr std::string_view letters = "bhilsw";
          std::string format;
          for (int n = static_cast<int>(pick(0, 4)); n > 0; --n) format += letters[pick(0, 5)];
          out.field(item.letter, Value(format));
          Item field;
          for (char letter : format) {
            field.letter = letter;
            if (letter == 's' || letter == 'w') {
              out.field(letter, Value(text()));
            } else {
              auto [lo, hi] = bounds(field);
              out.field(letter, Value(pick(lo, hi)));
            }
          }
          break;
        }
        case Item::Kind::Counted: {
          auto [lo, hi] = bounds(item);
          std::int64_t n = pick(std::max<std::int64_t>(lo, 0), std::min<std::int64_t>(hi, mostCount));
          out.field(item.letter, Value(n));
          for (std::int64_t k = 0; k < n; ++k) sequence(item.items, scope);
          break;
        }
        case Item::Kind::Repeated:
          for (int k = 0; k < item.times; ++k) sequence(item.items, scope);
          break;
        case Item::Kind::Variant: {
          auto it = scope.find(item.name);
          if (it == scope.end()) throw std::runtime_error("a variant on " + item.name + ", read nowhere before it");
          const Branch* chosen = chooses(item, it->second);
          if (!chosen) {
            for (const auto& b : item.branches) {
              if (b.otherwise) chosen = &b;
            }
          }
          if (chosen) sequence(chosen->items, scope);
          break;
        }
      }
    }
  }
};

}  // namespace

const std::vector<Layout>& all() {
  static const std::vector<Layout> layouts = [] {
    std::vector<Layout> v;
    for (const auto& row : kRows) v.push_back(parse(row));
    return v;
  }();
  return layouts;
}

const Layout* find(std::string_view module) {
  for (const auto& l : all()) {
    if (l.module == module) return &l;
  }
  return nullptr;
}

std::vector<std::string> namedRecords() {
  std::vector<std::string> out;
  for (const auto& [name, text] : named()) out.push_back(std::string(name) + " = " + std::string(text));
  return out;
}

std::vector<std::uint8_t> generate(const Layout& layout, std::mt19937& rng, int mostCount) {
  Writer w{rng, mostCount, {}};
  w.sequence(layout.items, {});
  return w.out.bytes();
}

}  // namespace pilgrim::scenario::layouts
