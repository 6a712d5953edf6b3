/*
 * Attaches loaded layout forms to the UI root, pairs each with a proxy, and finds or closes them
 * later; dialog answers and the tick go to the client's treller. The root comes from the window
 * service, where init puts it. Without a root openForm still returns a proxy, but its form is
 * attached nowhere.
 */
#include "core/system.h"

#include "core/client.h"

namespace pilgrim {

ProxyPtr System::openForm(const std::string& xmlPath, const MakeProxy& make, const Init& init) {
  host::WidgetPtr form = client_.host().factory().CreateLightUI(xmlPath);
  if (!form) {
    client_.log().formatLog("Open form by xml %s failure!", xmlPath);
    return nullptr;
  }
  // Opening shows the form: it goes on the UI root, above the forms open before it.
  if (host::WidgetPtr root = client_.host().windows().getUiRoot()) root->addChild(form);
  ProxyPtr proxy = make ? make() : client_.treller().create_proxy();
  proxy->form = std::move(form);
  proxy->TagList.clear();
  // Runs last, so that init finds the proxy with its form set and its TagList empty.
  if (init) init(*proxy);
  return proxy;
}

void System::closeForm(Proxy* proxy) {
  if (!proxy || !proxy->form) {
    client_.log().line("Close form error, proxy or form is nil!");
    return;
  }
  proxy->form->close();
}

void System::returnValue(const ArgsPtr& args, Value value) {
  client_.treller().ret_back(args, std::move(value));
}

host::WidgetPtr System::getForm(host::Widget* node) {
  host::WidgetPtr root = client_.host().windows().getUiRoot();
  if (!root) {
    client_.log().line("[get form error]Ui root is nil!");
    return nullptr;
  }
  // Climbs until the parent is the root: for a button in a panel in a form, the third step returns
  // the form. The root itself or a detached node ends in null.
  for (host::Widget* n = node; n; n = n->getParent()) {
    if (n->getParent() == root.get()) return n->shared_from_this();
  }
  return nullptr;
}

bool System::init(host::WidgetPtr uiRoot, std::optional<double> interval) {
  if (!uiRoot || !interval) {
    client_.log().line("parameter [uiroot/interval] should not be nil");
    return false;
  }
  client_.host().windows().setUiRoot(std::move(uiRoot));
  if (client_.launch.initSettors) client_.launch.initSettors();
  client_.treller().start(*interval);
  return true;
}

}  // namespace pilgrim
