// The members of `effect` by name, for callers that go by name; `formSlightComeIn` and
// `formSlightComeOut` are globals of the same names too.
#include "core/client.h"
#include "framework/install.h"
#include "framework/effects/effects.h"
#include "core/value_args.h"
#include "framework/widgets/actions.h"

namespace pilgrim {

namespace {

using args::at;

std::optional<int> intArg(const List& a, std::size_t i) {
  auto v = args::integer(a, i);
  return v ? std::optional(static_cast<int>(*v)) : std::nullopt;
}
std::optional<float> floatArg(const List& a, std::size_t i) {
  auto v = args::number(a, i);
  return v ? std::optional(static_cast<float>(*v)) : std::nullopt;
}
std::optional<std::string> textArg(const List& a, std::size_t i) {
  return at(a, i).is_text() ? std::optional(at(a, i).as_text()) : std::nullopt;
}
Effects::RowFill rowFill(const Value& f) {
  if (!f.is_function()) return {};
  return [f](const host::WidgetPtr& row, int k, int nth) {
    f.call({Value(row), Value(k), Value(nth)});
  };
}
std::function<void(int)> indexFn(const Value& f) {
  if (!f.is_function()) return {};
  return [f](int index) { f.call({Value(index)}); };
}
std::function<void()> afterOf(const Value& v) {
  if (!v.is_function()) return {};
  return [v] { v.call({}); };
}

Function functionOf(const Value& v) {
  if (!v.is_function()) return {};
  return [v](const List& a) { return v.call(a); };
}

int opacityOr(const List& a, std::size_t i, int fallback) {
  auto n = args::integer(a, i);
  return n ? static_cast<int>(*n) : fallback;
}

std::vector<float> fractionsOf(const Value& v) {
  std::vector<float> out;
  for (const auto& x : v.as_list()) out.push_back(static_cast<float>(x.as_number()));
  return out;
}

std::vector<host::WidgetPtr> widgets(const Value& v) {
  std::vector<host::WidgetPtr> out;
  for (const auto& w : v.as_list()) out.push_back(w.object<host::Widget>());
  return out;
}
std::vector<std::optional<Effects::RewardItem>> rewards(const Value& v) {
  std::vector<std::optional<Effects::RewardItem>> out;
  for (const auto& r : v.as_list()) out.push_back(Effects::rewardItemOf(r));
  return out;
}

}  // namespace

void installEffectOps(Client& client) {
  client.install<Effects>();
  auto& ops = client.ops();
  Client* c = &client;
  auto fx = [c]() -> Effects& { return c->get<Effects>(); };

  // ----- screens entering and leaving, fades

  // formSlightComeIn(proxy, name, afterShown); also a global of the same name.
  Operations::Op comeIn = [fx](const List& a) -> Value {
    ProxyPtr p = args::proxy(a, 0);
    std::string name = args::text(a, 1);
    fx().formSlightComeIn(p, name.empty() && p ? p->xmlName : name, functionOf(at(a, 2)));
    return {};
  };
  // formSlightComeOut(proxy, name, after); the name may be left out: (proxy, after).
  Operations::Op comeOut = [fx](const List& a) -> Value {
    bool named = at(a, 1).is_text();
    fx().formSlightComeOut(args::proxy(a, 0), named ? at(a, 1).as_text() : std::string(),
                           afterOf(at(a, named ? 2 : 1)));
    return {};
  };
  ops.define("effect.formSlightComeIn", comeIn);
  ops.define("formSlightComeIn", comeIn);
  ops.define("effect.formSlightComeOut", comeOut);
  ops.define("formSlightComeOut", comeOut);
  ops.define("effect.BigFormAppear", [fx](const List& a) -> Value {
    fx().BigFormAppear(args::proxy(a, 0), args::text(a, 1), functionOf(at(a, 2)));
    return {};
  });
  ops.define("effect.SmallFormAppear", [fx](const List& a) -> Value {
    fx().SmallFormAppear(args::proxy(a, 0), args::text(a, 1), args::widget(a, 2),
                         opacityOr(a, 3, Effects::kDefaultOpacity));
    return {};
  });
  ops.define("effect.formInFromUpside", [fx](const List& a) -> Value {
    fx().formInFromUpside(args::proxy(a, 0), args::text(a, 1), args::widget(a, 2),
                          opacityOr(a, 3, Effects::kDefaultOpacity));
    return {};
  });
  ops.define("effect.SmallFormDisappear", [fx](const List& a) -> Value {
    fx().SmallFormDisappear(args::proxy(a, 0), args::widget(a, 1),
                            opacityOr(a, 2, Effects::kDefaultOpacity), afterOf(at(a, 3)));
    return {};
  });
  ops.define("effect.formOutFromUpside", [fx](const List& a) -> Value {
    fx().formOutFromUpside(args::proxy(a, 0), args::widget(a, 1),
                           static_cast<float>(args::number(a, 2).value_or(600)), opacityOr(a, 3, 0),
                           opacityOr(a, 4, Effects::kDefaultOpacity), afterOf(at(a, 5)));
    return {};
  });
  ops.define("effect.fadeInorOut", [fx](const List& a) -> Value {
    if (auto n = args::widget(a, 0)) {
      fx().fadeInorOut(*n, fractionsOf(at(a, 1)), args::number(a, 2).value_or(0.15));
    }
    return {};
  });
  ops.define("effect.TabTransition", [fx](const List& a) -> Value {
    if (auto n = args::widget(a, 0)) fx().TabTransition(*n);
    return {};
  });
  ops.define("effect.blink", [fx](const List& a) -> Value {
    if (auto n = args::widget(a, 0)) {
      fx().blink(*n, args::number(a, 1).value_or(0.5),
                 static_cast<float>(args::number(a, 2).value_or(0)),
                 static_cast<float>(args::number(a, 3).value_or(1)));
    }
    return {};
  });
  ops.define("effect.rotateBeforeRemove", [fx](const List& a) -> Value {
    auto target = actions::pointOf(at(a, 3)).value_or(host::Point{1000, 0});
    fx().rotateBeforeRemove(args::proxy(a, 0), args::widget(a, 1),
                            static_cast<float>(args::number(a, 2).value_or(90)), target,
                            afterOf(at(a, 4)));
    return {};
  });
  ops.define("effect.labelPageButtonComein", [](const List&) -> Value { return {}; });

  // ----- list rows and pictures
  ops.define("effect.getCantMoveNum", [fx](const List& a) -> Value {
    auto list = args::widget(a, 1);
    return Value(list ? fx().getCantMoveNum(intArg(a, 0).value_or(1), *list) : 0);
  });
  ops.define("effect.getMoveAction", [fx](const List& a) -> Value {
    if (auto list = args::widget(a, 1)) {
      fx().getMoveAction(intArg(a, 0).value_or(1), *list, intArg(a, 2).value_or(0),
                         args::number(a, 3), intArg(a, 4), intArg(a, 5));
    }
    return {};
  });
  ops.define("effect.roleEffection", [fx](const List& a) -> Value {
    auto list = args::widget(a, 3);
    auto desc = args::descriptor(at(a, 4));
    auto newIndex = intArg(a, 2);
    if (!list || !desc || !newIndex) return {};
    Value after = at(a, 7);
    Effects::RowPair pair;
    if (after.is_function()) {
      pair = [after](const host::WidgetPtr& o, const host::WidgetPtr& n) {
        after.call({Value(o), Value(n)});
      };
    }
    fx().roleEffection(args::proxy(a, 0), intArg(a, 1), *newIndex, *list, *desc, args::text(a, 5),
                       args::text(a, 6), pair);
    return {};
  });
  ops.define("effect.list_remove_effects", [fx](const List& a) -> Value {
    fx().list_remove_effects(intArg(a, 0).value_or(0), args::widget(a, 1), intArg(a, 2),
                             indexFn(at(a, 3)));
    return {};
  });
  ops.define("effect.insertAnimotionAppear", [fx](const List& a) -> Value {
    fx().insertAnimotionAppear(args::proxy(a, 0), args::text(a, 1), args::widget(a, 2),
                               intArg(a, 3).value_or(0), indexFn(at(a, 4)), args::callback(a, 5));
    return {};
  });
  ops.define("effect.saodangUp_Actions", [fx](const List& a) -> Value {
    fx().saodangUp_Actions(args::proxy(a, 0), args::widget(a, 1), args::text(a, 2),
                           intArg(a, 3).value_or(0), args::number(a, 4).value_or(0.3),
                           rowFill(at(a, 5)), rowFill(at(a, 6)), args::callback(a, 7));
    return {};
  });
  ops.define("effect.zhanbaoUp_Actions", [fx](const List& a) -> Value {
    fx().zhanbaoUp_Actions(args::proxy(a, 0), args::widget(a, 1), args::text(a, 2), at(a, 3),
                           intArg(a, 4).value_or(0), args::number(a, 5).value_or(0.3),
                           rowFill(at(a, 6)), rowFill(at(a, 7)), args::callback(a, 8));
    return {};
  });
  ops.define("effect.ListStepwiseAppear", [fx](const List& a) -> Value {
    fx().ListStepwiseAppear(args::widget(a, 1), intArg(a, 2));
    return {};
  });
  ops.define("effect.ListStepwiseAppear2", [fx](const List& a) -> Value {
    fx().ListStepwiseAppear2(args::widget(a, 0), args::callback(a, 1));
    return {};
  });
  ops.define("effect.nodefloatup", [fx](const List& a) -> Value {
    if (!at(a, 1).is_list()) return {};
    fx().nodefloatup(widgets(at(a, 0)), rewards(at(a, 1)), floatArg(a, 2), floatArg(a, 3),
                     args::callback(a, 4));
    return {};
  });
  ops.define("effect.nodefloatup2", [fx](const List& a) -> Value {
    if (!at(a, 1).is_list()) return {};
    fx().nodefloatup2(widgets(at(a, 0)), rewards(at(a, 1)), args::callback(a, 2));
    return {};
  });
  ops.define("effect.widgetreplace", [fx](const List& a) -> Value {
    auto desc = args::descriptor(at(a, 1));
    if (!desc) return {};
    fx().widgetreplace(args::widget(a, 0), *desc, at(a, 2), floatArg(a, 3).value_or(0),
                       args::number(a, 4), args::callback(a, 5), floatArg(a, 6), floatArg(a, 7));
    return {};
  });
  ops.define("effect.widgetreplace2", [fx](const List& a) -> Value {
    fx().widgetreplace2(args::widget(a, 0), at(a, 1), floatArg(a, 2).value_or(0),
                        args::number(a, 3), args::callback(a, 4), floatArg(a, 5), floatArg(a, 6));
    return {};
  });
  ops.define("effect.Particle_effect", [fx](const List& a) -> Value {
    return Value(fx().Particle_effect(intArg(a, 0), args::widget(a, 1), floatArg(a, 2),
                                      floatArg(a, 3), floatArg(a, 4), floatArg(a, 5), intArg(a, 6),
                                      args::callback(a, 7)));
  });
  ops.define("effect.changeEquip_effect", [fx](const List& a) -> Value {
    fx().changeEquip_effect(args::widget(a, 0), textArg(a, 1), intArg(a, 2).value_or(0),
                            args::integer(a, 3), args::integer(a, 4), args::integer(a, 5));
    return {};
  });
  ops.define("effect.SetRoleSkeletonPicture", [fx](const List& a) -> Value {
    return Value(fx().SetRoleSkeletonPicture(
        args::widget(a, 0), args::text(a, 1), intArg(a, 2).value_or(0), floatArg(a, 3),
        floatArg(a, 4).value_or(0), floatArg(a, 5).value_or(0), args::integer(a, 6)));
  });
  ops.define("effect.SetAnimationPicture", [fx](const List& a) -> Value {
    auto pic =
        fx().SetAnimationPicture(args::widget(a, 0), args::text(a, 1), intArg(a, 2).value_or(0));
    return List{Value(pic.node), Value(pic.actor)};
  });
  ops.define("effect.Create_Pic_Dynamic", [fx](const List& a) -> Value {
    auto pic = fx().Create_Pic_Dynamic(intArg(a, 0).value_or(0), args::text(a, 1));
    return List{Value(pic.node), Value(pic.actor), Value(pic.loaded)};
  });
  ops.define("effect.UpSkeletonAnimation", [fx](const List& a) -> Value {
    fx().UpSkeletonAnimation(args::proxy(a, 0), args::text(a, 1), args::callback(a, 2),
                             args::text(a, 3), args::text(a, 4), floatArg(a, 5).value_or(0),
                             floatArg(a, 6).value_or(0), at(a, 7).truthy());
    return {};
  });
  for (const char* name :
       {"Guide.dispatchPauseEvent", "setScriptEffectWiatState", "disScriptEffctWait"}) {
    ops.refer("effect", name);
  }
}

}  // namespace pilgrim
