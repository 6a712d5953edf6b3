// The install functions of `App` and tag lookup: neither has names of its own.
#include "core/client.h"
#include "framework/app.h"
#include "framework/install.h"
#include "framework/tag_allocator.h"

namespace pilgrim {

void installApp(Client& client) { client.install<App>(); }

void installTags(Client& client) { client.install<TagAllocator>(); }

}  // namespace pilgrim
