/*
 * Gives the words that describe a screen layout or a main-face icon, from two fixed tables. A
 * screen name goes to screenPurpose, which answers fixture names itself and looks up the others in
 * the screen table; an icon id goes to iconName or iconOpens, which read the two halves of one row
 * of the icon table. Each table is built at its first use and not changed after, so the lookups
 * can be called in any order. An unknown name or id is no error: the answer is an empty text. The
 * texts are views of string literals, so a caller may keep them.
 */
#include "pilgrim-sim/purposes.h"

#include <map>

namespace pilgrim::scenario::purposes {

namespace {

// One line per screen layout of the built features, in the words of the feature that owns it.
// A test holds this table to the screen catalogue: every bound screen has its line.
const std::map<std::string_view, std::string_view>& table() {
  // Built once, by the first call; if several threads arrive together, the language makes the
  // others wait until it is complete. Keys and values are views, so a row must use string
  // literals: a view of a temporary string would dangle. A key must equal the layout name byte for
  // byte, capitals included (zuoqiLeft1, not zuoqileft1). The order of rows and the group comments
  // have no effect on the lookup. A key entered twice still compiles, but the map keeps just one
  // of the rows. Neighbouring literals join without a blank, so a split text carries its own, as
  // after "drags figures between,".
  static const std::map<std::string_view, std::string_view> lines{
      // login road
      {"denglu2", "the login screen: the chosen server, account management, enter the game"},
      {"fuwuqi2", "the server select: pages of servers, four to a row"},
      {"denglu_liebiao1", "a server-select row: a page of servers"},
      {"denglu_liebiao2", "a server-select row: four servers with their states"},
      {"denglu_liebiao3", "an account-management row: a saved account of the drop list"},
      {"guanli", "account management: account and password, the saved accounts, log in"},
      {"zhuce", "account registration: account, password twice, register"},
      {"bianji", "the account edit form: a saved account's new name and password"},
      {"xzjs", "the role choice: the account's roles on this server, create or enter"},
      {"xzjs_liebiao", "a role-choice row: one role with its level and portrait"},
      {"denglu_xuanjiang", "role creation: school, sex, a name (random or typed)"},
      {"qiecuoyaoqing", "the duel invitation: accept or refuse a challenge"},
      {"zhujiemiantishi", "the top banner: a notice rolling across the top"},
      {"zhujiemiantishi2", "the centre banner: a notice in the middle of the screen"},
      {"renwuzhuanyong", "the story cut-in: a book with two names and the hero's"},
      // framework
      {"querenjiemian", "the confirm dialog: a text with confirm and cancel"},
      {"tips", "the tips popup: a title and a rich text"},
      {"fudongtishi", "a floating message: the text that rises and fades"},
      {"chakan_main", "the player action menu: view, chat, add friend ... about a player"},
      {"chakan_liebiao0", "a player-action-menu row: one action"},
      {"wupinchakan", "the goods tooltip: an item's name, count, text, use and sell"},
      {"zhuangbeichakan", "the equipment tooltip: a piece's stats, gems, wear, strengthen"},
      {"zhuangbeichakan2", "the wing tooltip: a wing's stats"},
      {"shiyong", "the use count dialog: how many of an item to use"},
      {"chushou", "the sell count dialog: how many of an item to sell, at what price"},
      {"jiuiguan_tanchu", "the chest reward popup: the rewards a chest gave"},
      {"jiuguan_tankuang2", "a chest-reward cell: one reward"},
      {"jiuguan_07", "the hero reveal: a new partner shown full screen"},
      {"jiuguan_01", "the tavern: the box and hero-card tabs, copper, gold, the card mark, top-up, close"},
      {"jiuguan_04", "the tavern's box page: the four openings, their statuses, timers and prices"},
      {"jiuguan_02", "the tavern's hero-card page: the card list and its arrows"},
      {"lingquxiaoguo", "the claim effect: the picture that flies to the bag"},
      {"guize", "the rules popup: a title and the rules in a scrolling list"},
      {"kong", "the battle overlay: an empty form for its skeletal player"},
      {"zhandouli", "the battle-power counter: the figure that counts up"},
      {"suibian", "an empty form with one rich text (tests and tools)"},
      {"linshi_ceshiyong", "a developer's test form: a list and a close button"},
      // role screen
      {"juese", "the role screen: members, attributes, bag, godhood"},
      {"juese_liebiao1", "a role-screen row: one member with portrait, level and lineup mark"},
      {"jueseshuxing", "the attributes page: the member's figure, stats, equipment, titles"},
      {"juesebeibao", "the bag page: the member's equipment and the bag's cells"},
      {"juese_beibaoliebiao", "a bag cell: one item with its count"},
      {"jueseshengepeiyang", "the godhood panel: train and evolve the member's godhood"},
      {"juesechenghao", "the titles popup: the titles the hero holds, wear or take off"},
      {"juesechenghaoliebiao", "a titles row: one title"},
      {"juesehuanzhuang", "the swap popup: the pieces that could take a slot"},
      {"juese_huanzhuangliebiao", "a swap row: one candidate piece"},
      {"mingcheng_liebiao1", "a member-list row (not selected): the member's name"},
      {"mingcheng_liebiao2", "a member-list row (selected): the member's portrait"},
      // forge
      {"zhuangbeimain", "the forge: members, strengthen, star-up and gem tabs, money"},
      {"qianghuamain", "the strengthen tab: the worn pieces, cost and chance, strengthen"},
      {"qianghualiebiao", "a strengthen row: one piece with its level"},
      {"shengxingmain", "the star-up tab: the piece's stars, the ring, star up"},
      {"shengxingliebiao", "a star-up row: one piece with its stars"},
      {"xiangqianmain", "the gem tab: the piece's sockets, inlay, level up, remove"},
      {"xiangqian2", "the gem pick: the gems the player owns, with their counts"},
      {"xiangqian2liebiao", "a gem-pick row: one gem"},
      {"xiangqiantankuang", "the inlaid gem popup: level the gem up or take it out"},
      {"guangwu", "the weapon-glow preview: each glow level and what it needs"},
      // tasks
      {"renwu_01", "the task dialog: an NPC's talk, its task and the answer buttons"},
      {"renwu_02", "the task list: the tasks with their detail, rewards and go"},
      {"renwu_04", "a task-list row: one task"},
      {"xiaotieshi", "the tips popup of the server (UI_TYPE_WAKEY_SHOW): a hint with its rewards"},
      // the small activities
      {"huoyuedu_main", "the daily vitality: the points, three chests and the day's tasks"},
      {"huoyuedu_liebiao", "a vitality task: its progress, points and enter button"},
      {"yy_main", "the operator posts: the list and the post shown with its rewards"},
      {"yy_liebiao1", "an operator post in the list"},
      // the tavern's hero cards
      {"jiuguan_03", "a cell of the tavern's hero cards: two cards with their figures and fragment progress"},
      {"jiuguan_05", "the tavern's recruit dialog: the card whose fragments are complete and the confirm"},
      {"jiuguan_06", "the tavern's fragment sources: its boxes or the demon-subduing record"},
      // the multi-day goal event
      {"fs_01", "the multi-day goal event: time left, the days, a day's goal groups and goals, the final reward"},
      {"fs_02", "a day of the multi-day goal event: its title and mark"},
      {"fs_03", "a goal of the multi-day goal event: its progress, rewards and claim"},
      {"fs_04", "the multi-day goal event's final reward: its rewards and claim"},
      {"huodong_xiangmolu", "the demon-subduing record: the bosses, the one shown, challenge and buy"},
      {"huodong_liebiao2", "a demon-subduing boss: its figure and name"},
      {"huodong_liebiao3", "a Havoc in Heaven ranking row: place, medal, portrait, name, value, VIP"},
      {"mj_02", "the secret area's floors page: the floor cards, the selected floor's rewards and monsters"},
      {"mj_03", "the secret area's shop page: the goods, the secret coins, the refresh countdown"},
      {"mj_04", "a secret shop cell: two goods with their costs and bought marks"},
      {"huodong_suoyaota", "the lock-demon tower: four floors by the hero's level, attempts, money"},
      {"huodong_dianjiangtai", "the General's Stage: three arenas with their holders, hold countdowns, challenges"},
      {"huodong_danaotiangong", "Havoc in Heaven: the ranking, attempts, rewards and the join of a run"},
      {"mj_01", "the secret area: the floors and shop pages, their tabs, rules and Close"},
      {"mj_05", "the secret shop's buy dialog: the goods, its costs and the exchange"},
      {"mj_06", "the secret area's ranking: players by the highest floor reached"},
      {"huodong_buff", "the buff picker between Havoc in Heaven's stations: three cards, give up, next station"},
      {"huodong_liebiao12", "a partner of the picker: the figure, the power, the lineup mark"},
      {"huodong_liebiao10", "a row of the team lobby: two teams with their join buttons"},
      {"huodong_liebiao14", "a dungeon of the create screen: image, level, name, three rewards"},
      {"huodong_drfb2", "the team room: three seats, six cells the captain drags figures between, "
                        "ready or start, kick or summon, change partner, exit"},
      {"huodong_drfb3", "the partner picker of a dungeon room: the hero's partners, one a row"},
      {"huodong_drfb", "the team lobby: the open teams two to a row in pages, search, quick join, "
                       "create"},
      {"huodong_chuangjianfuben", "the team create screen: the dungeons a team can be made for, "
                                  "their rewards, the locked ones chained"},
      {"huodong_yaoqianshu", "the money tree: its uses, a shake's or a batch's cost and yield, shake"},
      {"huodong_cangbaoge", "the Treasure Pavilion: four tiers by the hero's level, their marks, money"},
      {"huodong_biaoche", "the escort carts: the road and its carts, the own cart's time, the counters, the fight log"},
      {"huodong_xiaobiaoche", "a cart on the escort road: its owner, its grade, the enemy mark and the badge"},
      {"huodong_liebiao4", "a line of the escort's fight log"},
      {"huodong_huoqubiaoche", "the cart offer: the three grades, roll, refresh and its price, start"},
      {"huodong_jiequbiaoche", "a cart looked at on the road: its owner, power, time left, robberies, reward, rob"},
      {"jjhd_01", "the upcoming reward: its title, text and picture"},
      // the guild's people and the own guild
      {"bangpai_yaoq", "the guild invitation toast: the inviter, the guild and its level, accept or decline"},
      {"bangpai_wdbp", "the my-guild page: the guild's figures, the notice, the six events, upgrade and leave"},
      {"bangpai_liebiao3", "a guild event row: one event with its picture and name"},
      {"bangpai_shengji", "the guild upgrade popup: the construction needed, the description, upgrade"},
      {"bangpai_xiugaigonggao", "the guild notice editor: the notice, its character count, save"},
      {"bangpai_chengyuan", "the guild members page: the members and the applications button"},
      {"bangpai_liebiao1", "a guild member row: name, school, level, two numbers, position"},
      {"bangpai_zhiwei", "the set-position popup: four exclusive positions and OK"},
      {"bangpai_shenqing", "the guild applications view: the players who asked to join"},
      {"bangpai_shenqingliebiao", "an applicant row: name, school, level, refuse and accept"},
      // dungeons and the become-stronger screen
      {"fuben_02", "the stage list: a chapter's stages, stars, boxes, stamina, enter and sweep"},

      {"fuben_03", "a stage-list cell: one stage with its stars or lock"},
      {"fuben_sd", "the sweep dialog: one or more sweeps of a stage and their battles"},
      {"fuben_08", "a sweep row: one battle with its drops"},
      {"fuben_09", "the sweep-complete banner"},
      {"fuben_05", "the first-clear result: the stars won and the clear's values, then the card flip"},
      {"fuben_04", "the card flip: five cards over a stage's rewards"},
      {"fuben_06", "the battle result: victory or defeat, the rewards, then leave"},
      {"fuben_10", "the failure advice: the powers and the ways to grow stronger"},
      {"fuben_11", "a failure-advice row: one way with its button"},
      {"guanzhan", "the battle overlay: both fighters' names, portraits and VIP"},
      // player info
      {"chakan_ziliao", "another player's view: his rows, figure, info and seven slots"},
      {"ziliao_main", "the own profile: avatar, nickname, signature, invitation code, gift code"},
      {"ziliao_shangchuan", "the avatar crop: the host's cropper on the chosen picture, OK"},
      {"erweima", "the player's QR picture"},
      {"xianhuazengsong", "the flower dialog: 1 to 99 roses at 20 gold, sent to a player"},
      {"fx_01", "the share prompt: the server's text, share or cancel"},
      {"lianxikefu", "the customer service: a message filtered as it is typed, then sent"},
      // arena
      {"huodong_juezhan", "the decisive battle's qualifier: ranking, own score, join, inspire"},
      {"huodong_liebiao7", "a qualifier ranking row: rank, medal, portrait, name, score, VIP"},
      {"huodong_kuafu04", "the cross-server knockout: a group's bracket, lines, dots, progress, guess"},
      {"huodong_kuafu05", "a knockout player cell: portrait, name, VIP, loser mark, server, game dots"},
      {"huodong_kuafuliebiao4", "a knockout progress row: state, round, game, time"},
      {"huodong_gzxz", "the replay picker: the first, second or third game of a match"},
      {"huodong_kuafucx", "the cross-server champion guess: eight players, popularity, the pick"},
      {"huodong_liebiao9", "a line of the qualifier's message log"},
      {"huodong_juezhan2", "the decisive battle's bracket: fifteen cells, lines, bets and views"},
      {"huodong_juezhan3", "a bracket cell: portrait, name, loser and bet marks, VIP"},
      // recharge
      {"cz_01", "the recharge centre: the VIP progress and its pages, here the recharge list"},
      {"cz_02", "a product of the recharge list: name, days, picture, ingots, price, badge"},
      {"cz_03", "the recharge list page: the products on sale"},
      {"cz_04", "the VIP privileges page: the levels, what the one shown grants, its gift"},
      {"cz_05", "a VIP level row: its name and the mark of a gift to claim"},
      {"cz_06", "the VIP shop page: the goods bought with gold"},
      {"cz_07", "a goods row of the VIP shop: icon, name, pieces, price, VIP needed, limit, sold out"},
      {"cz_08", "the buy-quantity dialog: the goods, the count, the total, buy"},
      {"zs_01", "the VIP decorations: the list, the hero with the preview, use"},
      {"zs_02", "a decoration row: its name"},
      {"czb_01", "today's recharge ranking: the first three with their figures, the list"},
      {"czb_02", "a row of today's recharge ranking: position, name, amount"},
      // marriage
      {"jh_01", "the marriage hall: the own marriage, the weddings and contests with countdowns"},
      {"jh_02", "a wedding or contest of the hall: host, popularity, state, countdown, join"},
      {"jh_04", "the proposal: the candidates offered, the one chosen marked, propose"},
      {"jh_05", "a proposal candidate: figure and name"},
      {"jh_06", "a proposal or couple-dungeon invitation sliding in from the top: accept, refuse"},
      {"jh_07", "the wedding certificate: both names unrolled, closable once they have"},
      {"jh_08", "the couple overlay on the main face: both spouses' VIP, avatar and name"},
      {"jh_tongxin", "the couple room: two seats, six cells the captain drags figures between, "
                     "the dungeon, ready or start, exit and close"},
      {"jh_tongxin1", "the couple room's dungeon picker"},
      {"jh_tongxin2", "a dungeon of the couple room's picker: its name and level"},
      {"libao_01", "the gift centre: copper and gold, the gift list"},
      {"libao_02", "a gift of the gift centre: picture, name, status, award text, days left"},
      {"sc", "the first-recharge reward: four rewards and the claim or recharge button"},
      {"choujiang_01", "the lucky wheel: the pointer, draws left, description and winners ticker"},
      {"choujiang_02", "a line of the lucky wheel's winners ticker"},
      {"xssc_01", "the limited-time shop: the event's countdown, copper and gold, the goods"},
      {"xssc_02", "a goods of the limited-time shop: icon, name, price, limit and sold-out marks"},
      {"duihuan", "the gift-code dialog: the code's input, OK and cancel"},
      // welfare
      {"fuli_01", "the welfare window: the offer list, the shown offer's panel and the gold"},
      {"fuli_02", "an offer of the welfare list: icon, name, description and mark"},
      {"fuli_03", "the recharge streak's panel: head picture, time, days reached, the streak reward"},
      {"fuli_04", "a day of the recharge streak: day, amount, four awards, claim button and mark"},
      {"libao_05", "the login gift: the showcased partner, the day count and the days"},
      {"libao_06", "a day of the login gift: its number, four rewards, claim button and mark"},
      {"fuli_05", "the cumulative recharge's panel: head picture, time, amount recharged, recharge"},
      {"fuli_06", "a tier of the cumulative recharge: amount, four awards, claim button and mark"},
      {"fuli_07", "the growth plan's panel: head picture, time, buy button or bought mark, recharge"},
      {"fuli_08", "a row of the growth plan: title, icon, description, claim button and mark"},
      {"fuli_09", "the stage challenge's panel: head picture, time, the stages"},
      {"fuli_10", "a stage of the stage challenge: title, three awards, figure, action button, mark"},
      {"huodong_gjcx", "the decisive battle's champion guess: eight finalists and one bet"},
      {"huodong_kuafumain", "the cross-server tournament's hub: the three stages, the own state"},
      {"huodong_kuafu02", "the cross-server area's servers, three a row"},
      {"huodong_kuafuliebiao1", "a row of the cross-server area: three servers"},
      {"huodong_kuafu03", "the cross-server qualification: ranking, own score, match, lineup"},
      {"huodong_kuafuliebiao2", "a cross-server qualification row: rank, medal, name, score, server"},
      {"huodong_kuafuliebiao3", "a line of the cross-server qualification's message log"},
      {"jingji_01", "the arena: challenges left, the cooldown, honour and ingots over its tabs"},
      {"jingji_02", "the arena's challenge page: the own card and the four rivals"},
      {"jingji_liebiao1", "an arena rival: level, name, power, rank and the challenge button"},
      {"jingji_03", "the arena's report page: the own record, the reward and the battle log"},
      {"jingji_04", "a line of the arena's battle log"},
      {"jingji_05", "the arena's exchange page: goods for honour, two to a cell"},
      {"jingji_06", "an exchange cell: two goods with price, limit and level needed"},
      {"jingji_07", "the arena ranking: every row at once, a row opens its player"},
      {"jingji_08", "a ranking row: place, medal, portrait, VIP, name and level"},
      {"jingji_09", "the exchange's quantity dialog: the count, the largest count, exchange"},
      {"bq_01", "the become-stronger screen: the combat-power and resource tabs"},
      {"liaotianmain", "the chat window: six tabs of messages, the input, emotes, voice and loudspeaker"},
      {"biaoqianliebiao", "a tab of the chat window: its list of messages"},
      {"liaotianneirong", "a chat message: the sender's head, the VIP badge and the text"},
      {"biaoqingliebiao", "a cell of the chat window's emote list: three emotes"},
      {"pindaoxuanze", "the chat's channel picker: world, scene, guild, private"},
      {"liaotianyulan", "the mini chat on the main face: the latest messages"},
      {"laba", "the loudspeaker banner: a broadcast message at a time"},
      {"tanchuang", "the loudspeaker popup: the text to broadcast"},
      {"yuyin", "the player's own voice message: its bubble and seconds"},
      {"biaoqianliebiao2", "another player's voice message: its bubble and seconds"},
      {"bq_07", "the combat-power page: the hero's power and the advice rows"},
      {"bq_02", "an advice row: pictures, stars, power and jump buttons"},
      {"bq_03", "the resource page: copper, gold and the sources"},
      {"bq_06", "a source row: its icon, name and the resources it yields"},
      // activities
      {"huodong_mian", "the activity hub: today's activities, the selected one's description and "
                       "rewards, and the way into each"},
      {"huodong_liebiao1", "an activity-hub row: one activity and whether it can be joined"},
      {"huodong_jiesuan", "an activity run's settlement: its figures, three rewards and the "
                          "countdown to leaving"},
      {"huodong_mowangsl", "the demon-king overlay on the main face: the boss, its hit points, "
                           "the time left and the damage ranking"},
      // the lineup
      {"zhenxingmain", "the lineup: the partner list, the current-lineup and formation tabs, money"},
      {"zhenxingliebiao", "a lineup partner row: figure, name, power, the standing badge; drag source"},
      {"dangqianzhenxing", "the current-lineup tab: six cells to drag members between, counters, "
                           "the formation in use"},
      {"huanzhen", "the change-formation tab: the formations, activate or use"},
      {"huanzhenliebiao", "a formation row: bonuses, eye cells, in-use and lock marks"},
      // friends
      {"haoyou_main", "the friends screen: the friend and request tabs, their marks, close"},
      {"haoyou_haoyouliebiao", "the friends' friend page: the friends, their count, add a friend"},
      {"haoyou_haoyoushenqing", "the friends' request page: the requests, the friend count, add"},
      {"haoyou_liebiao1", "a friend row: head, name, level, online state, VIP, stamina, menu"},
      {"haoyou_liebiao2", "a request row: head, name, level, school, guild, VIP, refuse, accept"},
      {"haoyou_tianjia", "the add-friend popup: the name field and confirm"},
      // rankings
      {"paihang_main", "the rankings: the classes, the chosen class's ranking, the own place"},
      {"paihangbang_liebiao1", "a ranking class row: its button and name"},
      {"paihangbang_liebiao2", "a ranking row: place, medal, head, four columns, VIP, application"},
      // nearby
      {"zhouwei_main", "the nearby screen: the scene badge, the nearby players and the NPCs"},
      {"zhouwei_liebiao1", "a nearby player row: head, name, level, school, VIP, mark, menu"},
      {"zhouwei_liebiao2", "a nearby NPC row: figure, name, description, kind's badge; walk there"},
      // the pets
      {"cw_01", "the pets: the pet list, the selected pet's figure, three tabs, rename and release"},
      {"cw_02", "a pet row: portrait, quality frame, fight mark and highlight"},
      {"cw_03", "the pet information tab: exp, texts, fields, embattle, fight and exp items"},
      {"cw_04", "the pet skill tab: the awakening skill, eight skill slots, awaken and learn"},
      {"cw_05", "the pet training tab: four aptitudes with bars, eight attributes, wash, evolve"},
      {"cw_gm", "the pet rename dialog: the new name and its cost"},
      {"cw_ys", "the pet exp items: the pet's level and exp, three items to tap or hold"},
      {"cw_bz", "the pet embattle: six seats of fighters and pets to drag pets between, the fields"},
      {"cw_bzliebiao", "a pet embattle field row: its icon (the active one in colour) and name"},
      {"cw_jinhua", "pet evolution: this grade's frame and the next, four aptitude bars, evolve"},
      {"cw_xisui", "pet marrow wash: four aptitude bars, the wash and its counts"},
      {"cw_py", "pet awakening: the look now and awakened, eight attribute gains, awaken"},
      {"cw_jnxz", "pet skill learning: two ways to learn, their counts, learn"},
      // mail
      {"youjian", "the mailbox: the inbox and the outbox, clear and write"},
      {"bangpai_main", "the guild window: the my-guild and members tabs, the other views, Back and close"},
      {"bangpai_chushi", "the guild list for a hero without a guild: pages of guilds, money, create"},
      {"bangpai_liebiao", "a guild row: name, level, leader, members, place, avatar, medal and marks"},
      {"bangpai_chuangjian", "the create-guild popup: the name, the cost, and the scroll of the two names"},
      {"bangpai_bangzhan1", "a guild fight before it starts: the two guilds, a text, two figures, the countdown"},
      {"bangpai_bangzhan2", "a guild fight running: both sides' fighters, results and HP, the countdown, join or cancel"},
      {"bangpai_tiaozhan", "the guild challenge list: pages of guilds to challenge, challenges left"},
      {"bangpai_boss1", "the guild bosses: the bosses with their rewards, the chosen one's panel, summon"},
      {"bangpai_bossliebiao1", "a guild boss row: its model, the level needed and five reward slots"},
      {"bangpai_boss2", "a guild boss fight: the boss, the damage ranking, HP, the countdown, join"},
      {"bangpai_qifu", "the guild's prayer: three censers with their gains and costs, the prayers left, money"},
      {"bangpai_cjg", "the guild's library: eight attribute books, their levels, bonuses and costs, upgrade"},
      {"bangpai_shangdian", "the guild's shop: the goods two to an entry, contribution and gold, recharge"},
      {"bangpai_liebiao2", "a guild shop entry: two goods with icon, frame, name, price, limit and sold-out marks"},
      {"bangpai_duihuan", "the guild shop's exchange popup: the good, the count, maximum, the total and exchange"},
      {"youjianliebiao", "the mailbox's inbox page: the mails sent to the player"},
      {"youjianliebiao2", "the mailbox's outbox page: the mails the player sent, and write"},
      {"youjianliebiao1", "a mail row: the title, time, sender and read mark"},
      {"youjianliebiao3", "a receiver row of the picker: one name"},
      {"shoujiantankuang", "a notice, player or sent mail: its sender, body, reply and delete"},
      {"xitongyoujian", "a system mail: its body, five attachments and the take button"},
      {"xiexintankuang", "the mail writer: the receiver, the body and send"},
      {"shoujianren", "the receiver picker of the mail writer"},
      // skills and spirit
      {"jineng", "the skills: members, their skills, a skill's detail, upgrade and one-key upgrade"},
      {"jinengliebiao", "a skill row: one skill with its level or learn level"},
      {"yuanshen", "the spirit: nine levels, eight lotuses, the totals, the level-up press"},
      {"fabao2", "the magic treasures: the upgrade view and the grid of every treasure, the "
                 "divine-power bar, unlock and use"},
      {"fabaomain", "the treasure in use: its picture, caption, stage and the divine-power bar"},
      {"fabaomain1", "the treasure upgrade: eight values, the qiling needed, five stars"},
      {"fabaomain2", "the treasure grid: pages of six cells and their dots"},
      {"fabaomain3", "a treasure's detail: its values, description and unlock condition"},
      {"fabaoliebiao2", "a treasure cell: its picture, badge and name"},
      // mounts
      {"zuoqi", "the mounts: the ridden mount with its level-up and follow switch, the shapes"},
      {"zuoqiLeft1", "the ridden mount's panel: figure, follow switch, list button"},
      {"zuoqiRight1", "the mount's level-up panel: level, values, fruit cost, level-up buttons"},
      {"zuoqiLeft2", "the mount shapes: six cells a page, the page dots"},
      {"zuoqiRight2", "a mount shape's detail: unlock lines, values, unlock or ride"},
      {"zuoqi2", "a mount shape cell: picture, name, ridden mark, lock"},
      // divine weapons
      {"sb_01", "the divine weapons: eight slots with stages, stars and stats, the hero's figure"},
      {"sb_02", "the divine weapon forge: the weapons, the chosen one's materials, forge or refine"},
      {"sb_03", "a divine weapon row: icon, name, stage, stars and hint mark"},
      // the welfare games
      {"fuli_14", "the elite draw: the featured reward, one or ten draws, score, rank and ranking"},
      {"fuli_11", "the slot machine: three reels, the spin, score, rank and ranking"},
      {"fuli_12", "a slot-machine reel cell: a prize's icon, frame and count"},
      {"fuli_13", "a welfare ranking row: rank or badge, name, score"},
      {"fuli_15", "the money cat: six digit drums, the try, tries left and in all, recharge"},
      {"fuli_16", "a money-cat drum cell: one digit"},
      // system menu and world map
      {"xitongcaidan", "the system menu: settings, switch account, leave"},
      {"gamesetting", "the settings: music, sounds, what the world shows"},
      {"ditu_main", "the world map: the regions, the hero's place, travel"},
  };
  // Handed out by reference, so that each call gives the same map. screenPurpose relies on this:
  // one lookup calls the function twice, once for find and once for end, and comparing the two
  // iterators is defined only when both belong to one container. With a copy as the return type
  // the code would still compile, but the iterator from find would point into a temporary map
  // destroyed at the end of its statement.
  return lines;
}

// The two texts of one icon row, kept together so that iconName and iconOpens answer from the same
// entry. Both members are views that own no characters, so a row is only as good as the text
// behind it; the literals in the table last for the whole run. There is no constructor: the inner
// braces of a row fill the members in the order they are declared, so {4, {"stamina plus", "asks
// whether to buy stamina"}} sets name first and opens second. Both have the same type, so texts
// put in the wrong order compile without complaint.
struct IconWords {
  std::string_view name;
  // The filled rows come in two styles. Some say with a verb what the tap does, as 4 "asks whether
  // to buy stamina" or 35 "switches the dungeon's auto-move". Others name the screen together with
  // its layout name, as 22 gives the system menu xitongcaidan, while 32 and 42 both give juese, on
  // different pages. These layout names are also keys of the screen table, but no code here ties
  // the two together, so a layout that is renamed has to be changed in both places.
  std::string_view opens;  // what the built opener does; "" for a row that names its opener
};

// The main face's icons that a tap reaches, by id. A test holds this table to the icon
// dispatch: every row has its name, and every built opener says what it opens.
const std::map<int, IconWords>& icons() {
  // The ids have gaps (2 is followed by 4, and 36 by 40), so rows are found by key and not by
  // position. An id in a gap simply has no row, and both icon lookups answer it with an empty
  // text. A new row may stand anywhere, since the map sorts by id, but an id entered twice
  // compiles and leaves just one of its rows. Give each row a name that is not empty: a caller of
  // iconName could not tell an empty name from a missing row. Close names are kept apart by their
  // words, as 7 "become-stronger plus" and 43 "become stronger".
  static const std::map<int, IconWords> words{
      {2, {"recharge list", ""}},
      {4, {"stamina plus", "asks whether to buy stamina"}},
      {7, {"become-stronger plus", ""}},
      {8, {"VIP privileges", ""}},
      {10, {"mailbox", ""}},
      {11, {"the bar's toggle", "folds the bar, or opens it"}},
      {14, {"chat", ""}},
      {15, {"task trace", "follows the trace's quick entry"}},
      {17, {"activity hub", ""}},
      {18, {"arena", ""}},
      {19, {"tavern", ""}},
      {20, {"money tree", ""}},
      {22, {"system menu", "the system menu xitongcaidan"}},
      {23, {"rankings", ""}},
      {24, {"friends", ""}},
      {25, {"guild", ""}},
      {26, {"lineup", ""}},
      {27, {"mounts", ""}},
      {28, {"magic treasures", ""}},
      {29, {"spirit", ""}},
      {30, {"skills", ""}},
      {31, {"task list", "the task list renwu_02"}},
      {32, {"role", "the role screen juese on its attributes page"}},
      {33, {"forge", "the forge zhuangbeimain on its strengthen tab"}},
      {34, {"leave the dungeon", "asks whether to leave the dungeon"}},
      {35, {"dungeon auto-move", "switches the dungeon's auto-move"}},
      {36, {"own profile", ""}},
      {40, {"nearby", ""}},
      {41, {"VIP shop", ""}},
      {42, {"bag", "the role screen juese on its bag page"}},
      {43, {"become stronger", ""}},
      {44, {"gift centre", ""}},
      {45, {"first recharge", ""}},
      {46, {"soon to gain", ""}},
      {47, {"operator posts", ""}},
      {51, {"divine weapons", ""}},
      {52, {"lucky wheel", ""}},
      {53, {"pets", ""}},
      {54, {"welfare", ""}},
      {55, {"cross-server tournament", ""}},
      {56, {"multi-day goals", ""}},
      {57, {"limited-time shop", ""}},
  };
  // The map is const and local to this function, so this reference is the one way to reach it and
  // nobody writes through it; lookups from several threads need no lock once it is built. Building
  // it on the first call also means that it is complete for a caller that runs before main, such
  // as the initialiser of a global in another source file. A map at namespace scope would give no
  // such promise, because the order in which globals of different source files are set up is not
  // fixed.
  return words;
}

}  // namespace

// Finds the short name of an icon. Any int may be asked, zero and negative values too, because the
// id is searched for and never used as an index: 19 gives "tavern", 21 has no row and gives an
// empty text. Each row of the table has a name, so an empty answer here does mean that the id is
// not listed. The parameter is an int, while whyIconOpensNothing in inspect.h takes its icon id as
// a std::int64_t: a caller holding the wider type has to make sure that the value fits, or a
// different id is looked up.
std::string_view iconName(int id) {
  // A search with find leaves the table as it is and reports a miss as the end iterator. The other
  // ways into a map do not fit here: operator[] would insert an empty row for an unknown id, and
  // does not compile on a const map, while at would throw an exception where callers are to get an
  // empty text.
  auto it = icons().find(id);
  // The end test has to come first, since following the end iterator is undefined; the conditional
  // evaluates only the branch it chooses, so second is not touched on a miss. For a miss the view
  // is made without any text: its size is 0 and its data() is a null pointer. Test the answer with
  // empty(), and pass on the view itself or a std::string made from it, not its data(), where a C
  // string is wanted.
  return it == icons().end() ? std::string_view() : it->second.name;
}

// Finds what a tap on the icon opens, for rows that spell it out. An empty answer has two
// meanings, and this function alone does not tell them apart: 11 gives "folds the bar, or opens
// it"; 18 has a row whose second text is empty; 21 has no row at all. The last two both come back
// empty. A caller that needs the difference asks iconName with the same id, which gives "arena"
// for 18 and an empty text for 21.
std::string_view iconOpens(int id) {
  // Searches the same map as iconName, so for one id the two functions agree on whether there is a
  // row. Nothing is remembered between calls: each does its own search, which takes a handful of
  // comparisons in a sorted map of this size, so neither function has to be called before the
  // other and a caller may use just one of them.
  auto it = icons().find(id);
  // Hands the text over as the row has it, with no fallback to the icon's name or to the screen
  // table; filling in words for an empty answer is left to the caller. An empty text from a row
  // and the empty view for a missing row both have size 0 but need not have the same data()
  // pointer, so compare contents or use empty(), never the pointers. Returning copies only a
  // pointer and a length, so the answer does not depend on the iterator, which ends with the call.
  return it == icons().end() ? std::string_view() : it->second.opens;
}

// Finds the line that describes a screen layout, in two steps: the fixture prefix first, then the
// table. So "guanli" gives the account management line, a name such as "ceshi_a" gives the fixture
// text though no row has it, and a name that fits neither gives an empty text. The name is taken
// as it is: no folding of case, no trimming, no cutting of a path or file ending. The answer never
// points into the argument, so the caller's string need only live until the call returns.
std::string_view screenPurpose(std::string_view screen) {
  // Searching backwards from position 0 lets rfind match at the very start and nowhere else, which
  // makes this a prefix test that does not scan the rest of the name. "ceshi_a" matches at 0;
  // "linshi_ceshiyong" holds similar letters further on, gives npos and goes to its own row in the
  // table. The underscore is part of the prefix, so plain "ceshi" does not match, and neither does
  // an empty name. Because this test comes before the lookup, a row added to the table under a key
  // with this prefix would never be shown.
  if (screen.rfind("ceshi_", 0) == 0) return "a test fixture screen";
  // The table's keys are views as well, so the name is compared where it lies, without a
  // std::string being made for the search. Views are compared by length and bytes, so the name
  // does not need a zero byte at its end and may be a part of a longer string. An empty name is a
  // valid question: no row has an empty key, so it ends as a miss like any other unknown name.
  auto it = table().find(screen);
  // A layout without a row gives an empty view here, not an exception or a made-up text, so
  // listings can go on to the next screen and the caller decides what to print in its place. Each
  // row of the table has a text that is not empty, so an empty answer means that the name is
  // neither a fixture's nor a key. Keep it so when adding rows: a key with an empty text would
  // look just like a missing one.
  return it == table().end() ? std::string_view() : it->second;
}

}  // namespace pilgrim::scenario::purposes
