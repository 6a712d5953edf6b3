// The role screen's module: the shared member rows, loaded at start-up with the forms of the
// lists that use them.
#include "core/client.h"
#include "framework/screen_binding.h"
#include "rolescreen/install.h"
#include "rolescreen/member_rows.h"

namespace pilgrim::rolescreen {

void installMemberRows(Client& client) {
  client.install<MemberRows>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.form(std::string(NormalRow::name));
  screens.form(std::string(SelectedRow::name));
}

}  // namespace pilgrim::rolescreen
