/*
 * Reads equipment from a push for worn items, bag items and plain item records. The bytes are the
 * same for all three; BodyVariant decides only which derived names, icons and flags are kept, so
 * each variant must still read every field. getRoleEquipInfoMode reads a whole record, head first,
 * while readEquipBody can also be called alone by code that has read the head itself and then sets
 * its own icon and look.
 */
#include "role/equip_reader.h"

#include "framework/formats.h"

namespace pilgrim::role {

namespace {

// The attribute row of a stored stat type (1-14), or null.
const BaseStat* statRow(std::int64_t statstype) {
  // The bounds are tested before the cast, since a negative type would turn into a huge index. Row
  // 0 is refused as well: stored types are the wire's number plus 1.
  if (statstype < 1 || statstype >= static_cast<std::int64_t>(Role_basestats_T.size())) {
    return nullptr;
  }
  return &Role_basestats_T[static_cast<std::size_t>(statstype)];
}
const BaseStat* iconRow(std::int64_t statstype) {
  const BaseStat* row = statRow(statstype);
  // A row with a negative picture number counts as no row here, so code that takes the name from
  // this row loses the name too.
  return row && row->picture >= 0 ? row : nullptr;
}

Picture iconPicture(std::int64_t iconid) { return Picture{static_cast<int>(iconid), "icon"}; }

void readGem(PushReader& in, GemSlot& gem, std::size_t slotNumber, BodyVariant variant) {
  // The state decides how many bytes follow: a gem's fields for -1, nothing for any other. Reading
  // more or fewer would shift every later slot.
  gem.state = in.b();
  if (gem.state == -1) {
    gem.iconid = in.h();
    gem.level = in.b();
    gem.statstype = in.b() + 1;
    gem.statsvalue = in.i();
    const BaseStat* row = statRow(gem.statstype);
    const BaseStat* withIcon = iconRow(gem.statstype);
    // Worn names the stat even when it has no picture, Bag takes name and picture together or
    // neither, and Item keeps no name.
    switch (variant) {
      case BodyVariant::Worn:
        gem.icon = iconPicture(gem.iconid);
        gem.statsname = row ? std::string(row->name) : std::string();
        break;
      case BodyVariant::Bag:
        gem.icon = iconPicture(gem.iconid);
        if (withIcon) {
          gem.statsicon = withIcon->picture;
          gem.statsname = std::string(withIcon->name);
        }
        break;
      case BodyVariant::Item:
        gem.icon = formats::retuniconactor(gem.iconid);
        if (withIcon) gem.statsicon = withIcon->picture;
        break;
    }
  } else if (gem.state == -3) {
    // The slot number counts from 1 and indexes the table directly; a slot beyond the table gets
    // no level.
    if (slotNumber < XIANGQIAN_OPEN_LEVEL.size()) gem.openlevel = XIANGQIAN_OPEN_LEVEL[slotNumber];
  }
  // Any other state (-2 empty, or one this layer does not know) carries nothing more.
}

}  // namespace

QualityLook qualityLook(std::int64_t grade) {
  QualityLook look;
  if (grade >= 1 && grade < static_cast<std::int64_t>(EQUIP_QUALITY.size())) {
    const Quality& q = EQUIP_QUALITY[static_cast<std::size_t>(grade)];
    look.namecolor = q.nameColor;
    look.levelquality = q.label;
    look.frame_small = q.smallFrame;
    look.frame = q.frame;
    look.particle = q.particle;
    return look;
  }
  const Quality& first = EQUIP_QUALITY[1];
  look.namecolor = first.nameColor;
  look.levelquality = EQUIP_QUALITY[2].label;
  look.frame_small = first.smallFrame;
  look.frame = first.frame;
  look.particle = first.particle;
  return look;
}

void decorate(EquipRecord& record) {
  record.icon = iconPicture(record.iconid);
  record.look = qualityLook(record.equipgrade);
}

void readEquipBody(PushReader& in, EquipRecord& record, BodyVariant variant) {
  // emplace replaces any earlier body, so the flags are back at their defaults even in the Item
  // variant, which never sets them.
  EquipBody& body = record.body.emplace();
  body.starlevel = in.b();
  body.enchantlvl = in.h();
  body.fighting = in.i();
  body.subtype = in.b();
  record.desc = in.w();
  // Read in every variant to keep the position right. The value packs three decimal digits: 110
  // gives isintens 1, isstarup 1 and isinlay 0.
  std::int64_t flags = in.b();
  if (variant != BodyVariant::Item) {
    body.isintens = flags / 100;
    body.isstarup = (flags % 100) / 10;
    body.isinlay = flags % 10;
  }
  std::int64_t n = PushReader::count(in.b());
  body.basestats.clear();
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    StatLine line;
    line.statstype = in.b() + 1;
    line.statsvalue = in.i();
    line.startUp = in.b();
    if (const BaseStat* row = iconRow(line.statstype)) {
      line.statsicon = row->picture;
      if (variant != BodyVariant::Item) line.statsname = std::string(row->name);
    }
    body.basestats.push_back(std::move(line));
  }
  for (std::size_t slot = 0; slot < body.embedstones.size(); ++slot) {
    // readGem writes only what the slot's state carries, so each slot starts from defaults.
    body.embedstones[slot] = GemSlot{};
    readGem(in, body.embedstones[slot], slot + 1, variant);
  }
}

void getRoleEquipInfoMode(PushReader& in, EquipRecord& record, std::int64_t slotFlag,
                          BodyVariant variant) {
  // An empty slot has no bytes behind its flag. Reading on would consume the next record, so only
  // types is set and the other fields keep their values.
  if (slotFlag == -1) {
    record.types = -1;
    return;
  }
  record.types = 0;
  record.iconid = in.h();
  record.name = in.s();
  record.equipgrade = in.b() + 1;
  record.price = in.i();
  record.equiplevel = in.h();
  readEquipBody(in, record, variant);
  decorate(record);
}

}  // namespace pilgrim::role
