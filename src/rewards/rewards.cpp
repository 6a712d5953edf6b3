/*
 * Reads rewards and full items out of a push and converts them for award cells, tips and the
 * framework's field-named tables. The readers take the fields in wire order and then derive the
 * icon and the quality look from the icon id and grade just read. The converters work from the
 * finished record alone and never touch the push. Equipment bodies are left to the reader in the
 * role namespace, so their layout is kept in one place.
 */
#include "rewards/rewards.h"

#include <memory>
#include <utility>

#include "framework/formats.h"
#include "framework/widgets/richtext.h"
#include "role/equip_reader.h"

namespace pilgrim::rewards {

namespace {

// Both record types derive from QualityColumns, so a record passed here has just that base part
// overwritten and keeps its own fields.
void decorate(QualityColumns& look, std::int64_t equipgrade) {
  look = qualityColumns(equipgrade);
}

Value picture(std::string_view atlas, int id) {
  return Value::table({{"actorname", Value(atlas)}, {"actionId", Value(id)}});
}
// A missing picture becomes an empty Value, in the same way as a negative frame or particle number
// below.
Value pictureOf(const std::optional<PictureSpec>& p) {
  return p ? picture(p->actorname, p->actionId) : Value();
}

void putLook(Table& t, const QualityColumns& look) {
  t.fields["namecolor"] = Value(look.namecolor);
  t.fields["levelquality"] = Value(look.levelquality);
  // A grade whose row has no particle gives none (nil), as the reward fly reads it.
  t.fields["frame_small"] = look.frame_small >= 0 ? picture("ui", look.frame_small) : Value();
  t.fields["frame"] = look.frame >= 0 ? picture("ui", look.frame) : Value();
  t.fields["particle"] = look.particle >= 0 ? Value(look.particle) : Value();
}

Value statLines(const std::vector<role::StatLine>& lines) {
  List out;
  for (const auto& line : lines) {
    auto t = std::make_shared<Table>();
    t->fields["statstype"] = Value(line.statstype);
    t->fields["statsvalue"] = Value(line.statsvalue);
    t->fields["startUp"] = Value(line.startUp);
    // A stat without a picture leaves the field out of its table.
    if (line.statsicon) t->fields["statsicon"] = Value(*line.statsicon);
    out.emplace_back(std::move(t));
  }
  return Value(std::move(out));
}

Value gemSlots(const std::array<role::GemSlot, 3>& gems) {
  List out;
  for (const auto& gem : gems) {
    auto t = std::make_shared<Table>();
    t->fields["state"] = Value(gem.state);
    // Only a slot in state -1 holds a gem. In other states these fields are still at their
    // defaults, and writing them would show a gem with id 0.
    if (gem.state == -1) {
      t->fields["iconid"] = Value(gem.iconid);
      t->fields["level"] = Value(gem.level);
      t->fields["statstype"] = Value(gem.statstype);
      t->fields["statsvalue"] = Value(gem.statsvalue);
      t->fields["icon"] = pictureOf(gem.icon);
      if (gem.statsicon) t->fields["statsicon"] = Value(*gem.statsicon);
    }
    if (gem.openlevel) t->fields["openlevel"] = Value(*gem.openlevel);
    out.emplace_back(std::move(t));
  }
  return Value(std::move(out));
}

}  // namespace

std::string numstr(std::optional<std::int64_t> count) {
  if (!count) return {};
  return formats::ReturnNumStrByNum(static_cast<double>(*count), 1, 1);
}

QualityColumns qualityColumns(std::int64_t equipgrade) { return role::qualityLook(equipgrade); }

void awards_get_Desc_Data(PushReader& in, RewardRecord& record) {
  record.iconid = in.h();
  record.name = in.s();
  // The grade is shifted to count from 1, since row 0 of the quality table is not used for a
  // grade: a wire grade of 0 is row 1.
  record.equipgrade = in.b() + 1;
  record.num = in.i();
  record.desc = in.s();
  record.numstr = numstr(record.num);
  record.icon = formats::retuniconactor(record.iconid);
  // Has to follow the read of equipgrade, which selects the row.
  decorate(record, record.equipgrade);
}

void tgetawardsAllData(PushReader& in, FullItemRecord& record, std::int64_t kind) {
  record.types = kind;
  record.iconid = in.h();
  record.name = in.s();
  record.equipgrade = in.b() + 1;
  record.price = in.i();
  record.equiplevel = in.h();
  // A record may be filled a second time, and each kind sets only its own optionals. Without the
  // resets an equipment body could stay behind in a goods record, and toValue would write it out,
  // because it goes by which optionals are set and not by types.
  record.num.reset();
  record.quality.reset();
  record.body.reset();
  if (kind == 1) {
    record.num = in.i();
    record.desc = in.w();
  } else if (kind == -1) {
    record.quality = in.b();
    record.desc = in.w();
  } else {
    // The one equipment-body reader, in its variant for this record.
    role::EquipRecord equip;
    // The body reader fills an EquipRecord, so a temporary one takes its output and only the
    // description and body move on. The head has already been read into this record and must not
    // be read again.
    role::readEquipBody(in, equip, role::BodyVariant::Item);
    record.desc = std::move(equip.desc);
    record.body = std::move(equip.body);
  }
  record.icon = formats::retuniconactor(record.iconid);
  decorate(record, record.equipgrade);
}

std::vector<RewardRecord> readRewards(PushReader& in, std::int64_t count) {
  std::vector<RewardRecord> out;
  for (std::int64_t k = 0; k < PushReader::count(count); ++k) {
    RewardRecord r;
    awards_get_Desc_Data(in, r);
    // Tested after the read and before the push_back, so the record in which the data ran out is
    // dropped. With a count of 3 and a push that ends inside the third record, two come back.
    if (in.exhausted()) break;
    out.push_back(std::move(r));
  }
  return out;
}

namespace {

// The fields a reward and a full item both have: the head, the tips text, the icon and the look.
template <class R>
std::shared_ptr<Table> commonFields(const R& r) {
  // A template, because the two record types share field names but no base that declares them.
  auto t = std::make_shared<Table>();
  t->fields["iconid"] = Value(r.iconid);
  t->fields["name"] = Value(r.name);
  t->fields["equipgrade"] = Value(r.equipgrade);
  t->fields["desc"] = Value(r.desc);
  t->fields["icon"] = pictureOf(r.icon);
  putLook(*t, r);
  return t;
}

}  // namespace

Value toValue(const RewardRecord& r) {
  auto t = commonFields(r);
  t->fields["num"] = Value(r.num);
  t->fields["numstr"] = Value(r.numstr);
  return Value(std::move(t));
}

Value toValue(const FullItemRecord& r) {
  auto t = commonFields(r);
  t->fields["types"] = Value(r.types);
  t->fields["price"] = Value(r.price);
  t->fields["equiplevel"] = Value(r.equiplevel);
  // num and quality appear in the table only for the kind that carries them, so a reader of the
  // table can tell a missing count from a count of 0.
  if (r.num) t->fields["num"] = Value(*r.num);
  if (r.quality) t->fields["quality"] = Value(*r.quality);
  // Equipment only. The body's flags and stat names are not passed on, as the Item variant does
  // not fill them.
  if (r.body) {
    t->fields["starlevel"] = Value(r.body->starlevel);
    t->fields["enchantlvl"] = Value(r.body->enchantlvl);
    t->fields["fighting"] = Value(r.body->fighting);
    t->fields["subtype"] = Value(r.body->subtype);
    t->fields["basestats"] = statLines(r.body->basestats);
    t->fields["embedstones"] = gemSlots(r.body->embedstones);
  }
  return Value(std::move(t));
}

kit::AwardLook awardLook(const RewardRecord& award) {
  return kit::AwardLook{award.frame_small, award.icon, award.numstr, award.particle};
}

// Gives one look per award in the same order, so an index into the result is also the index of the
// award.
std::vector<kit::AwardLook> awardLooks(const std::vector<RewardRecord>& awards) {
  std::vector<kit::AwardLook> out;
  out.reserve(awards.size());
  for (const RewardRecord& a : awards) out.push_back(awardLook(a));
  return out;
}

kit::Tip awardTip(const RewardRecord& award) {
  constexpr int kTipsSize = 20;
  return kit::Tip{award.name, formats::ConvertRGB(award.namecolor),
                  richtext::paragraph({{award.desc, kTipsSize}})};
}

}  // namespace pilgrim::rewards
