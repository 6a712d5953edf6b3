/*
 * Registers the skill and spirit features with the client: their records, screens, push handlers,
 * openers and account resets. Pushes reach the records through handlers bound by name, while the
 * openers lead to the screens' own open functions. Each install function puts its records in place
 * before the callbacks that look them up.
 */
#include "core/client.h"
#include "core/startup.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "kit/member_rows.h"
#include "skills/install.h"
#include "skills/requests.h"
#include "skills/skill_handle.h"
#include "skills/skill_screen.h"
#include "skills/spirit_handle.h"
#include "skills/spirit_screen.h"

namespace pilgrim::skills {

void installSkillHandle(Client& client) {
  // Adds the full request set here; `installSpiritHandle` adds none.
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<SkillHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<SkillScreen>();
  // The skill row's layout is registered as a form only, because `SkillScreen` fills its list with
  // it and it has no screen class.
  screens.form("jinengliebiao");
  auto& ops = client.ops();
  ops.bind("SkillHandle.getSvrData", &SkillHandle::getSvrData);
  ops.bind("SkillHandle.updateSkillData", &SkillHandle::updateSkillData);
  ops.bind("SkillHandle.UpSkillMarks", &SkillHandle::UpSkillMarks);
  // A tap on a member row of the skill screen chooses that member.
  client.get<kit::MemberRows>().setOwner("jineng", &SkillScreen::onRoleRow);
  // The callbacks keep this pointer, so the client must outlive them.
  Client* c = &client;
  client.get<Openers>().add(openers::Skill_Open, [c] { SkillScreen::Skill_Open(*c); });
  // Nothing of one account's skills and marks shows to the next.
  auto& resets = client.get<Resets>();
  for (Reset r : {Reset::ScriptTables, Reset::GameExit}) {
    resets.add(r, 1, [c] { c->get<SkillHandle>().resetAccount(); });
  }
}

void installSpiritHandle(Client& client) {
  client.install<SpiritHandle>();
  client.get<ScreenCatalogue>().install<SpiritScreen>();
  auto& ops = client.ops();
  ops.bind("SpiritHandle.getSvrData", &SpiritHandle::getSvrData);
  ops.bind("SpiritHandle.ViewSpiritDec", &SpiritHandle::ViewSpiritDec);
  Client* c = &client;
  client.get<Openers>().add(openers::Spirit_Open, [c] { SpiritScreen::Spirit_Open(*c); });
  // Nothing of one account's spirit shows to the next.
  auto& resets = client.get<Resets>();
  // Both resets clear the spirit records, so either one alone is enough.
  for (Reset r : {Reset::ScriptTables, Reset::GameExit}) {
    resets.add(r, 1, [c] { c->get<SpiritHandle>().resetAccount(); });
  }
}

}  // namespace pilgrim::skills
