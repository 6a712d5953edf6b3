// The openers of the pet screen's dialogs: each asks the server for the dialog's record and
// opens the dialog when that request completes, so the dialog always shows what the server
// pushed for it.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::pet {

class PetDialogs {
 public:
  explicit PetDialogs(Client& client) : client_(client) {}

  // The embattle button: the embattle record, then the embattle screen. False, with nothing
  // sent, while a fight toggle is still out (the two share one request code).
  bool openEmbattle();

 private:
  Client& client_;
};

}  // namespace pilgrim::pet
