// The client's features: one instance of each, found by type in whichever client installed it
// and in no other, destroyed newest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

template <int N>
struct Probe {
  explicit Probe(Client&) {}
  int value = N;
};

struct Gauge {
  explicit Gauge(Client&) {}
  int uses = 0;
};

TEST(ClientFeatures, EachInstalledFeatureIsFoundAsTheOneInstance) {
  Harness h(false);
  auto& first = h.client.install<Probe<1>>();
  h.client.install<Probe<2>>();
  h.client.install<Probe<3>>();
  h.client.install<Probe<4>>();
  auto& last = h.client.install<Probe<5>>();
  EXPECT_EQ(&h.client.get<Probe<1>>(), &first);
  EXPECT_EQ(&h.client.get<Probe<5>>(), &last);
  EXPECT_EQ(h.client.get<Probe<1>>().value, 1);
  EXPECT_EQ(h.client.get<Probe<3>>().value, 3);
  EXPECT_EQ(h.client.get<Probe<5>>().value, 5);
  // Installing again gives the same instance, with what it holds.
  first.value = 10;
  EXPECT_EQ(&h.client.install<Probe<1>>(), &first);
  EXPECT_EQ(h.client.get<Probe<1>>().value, 10);
  EXPECT_TRUE(h.client.has<Probe<4>>());
  EXPECT_TRUE(h.logs().empty());
}

// A feature one client installed is not another client's: the second neither has it nor makes
// it when asked, and says which feature was missing.
TEST(ClientFeatures, AFeatureOfOneClientIsNotFoundInAnother) {
  Harness a(false);
  Harness b(false);
  a.client.install<Gauge>().uses = 3;
  EXPECT_TRUE(a.client.has<Gauge>());
  EXPECT_FALSE(b.client.has<Gauge>());
  EXPECT_THROW(b.client.get<Gauge>(), NotInstalled);
  EXPECT_TRUE(b.logged("feature pilgrim::(anonymous namespace)::Gauge is not installed by any module"))
      << ::testing::PrintToString(b.logs());
  EXPECT_FALSE(b.client.has<Gauge>());
  // The other client's own is untouched, and the second installs one of its own.
  EXPECT_EQ(a.client.get<Gauge>().uses, 3);
  EXPECT_EQ(b.client.install<Gauge>().uses, 0);
  EXPECT_NE(&a.client.get<Gauge>(), &b.client.get<Gauge>());
}

TEST(ClientFeatures, AFeatureNeverInstalledAnywhereIsNotFound) {
  Harness h(false);
  h.client.install<Probe<1>>();
  EXPECT_FALSE(h.client.has<Probe<99>>());
  EXPECT_THROW(h.client.get<Probe<99>>(), NotInstalled);
  EXPECT_TRUE(h.logged("feature pilgrim::(anonymous namespace)::Probe<99> is not installed by any module"))
      << ::testing::PrintToString(h.logs());
}

// What a feature's constructor installs is found beside it.
struct Outer {
  explicit Outer(Client& c) : inner(c.install<Probe<7>>()) {}
  Probe<7>& inner;
};

TEST(ClientFeatures, WhatAFeatureInstallsAsItIsMadeIsFoundBesideIt) {
  Harness h(false);
  auto& outer = h.client.install<Outer>();
  EXPECT_EQ(&h.client.get<Outer>(), &outer);
  EXPECT_EQ(&h.client.get<Probe<7>>(), &outer.inner);
}

// Features go newest first; one being destroyed is no longer found, the ones before it still are.
struct Witness {
  std::vector<std::string> lines;
};
template <int N>
struct Mortal {
  explicit Mortal(Client& c) : client(c) {}
  ~Mortal() {
    witness->lines.push_back(std::to_string(N) + (client.has<Mortal<N>>() ? " found" : " gone") +
                             (client.has<Mortal<1>>() ? ", 1 found" : ", 1 gone"));
  }
  Client& client;
  Witness* witness = nullptr;
};

TEST(ClientFeatures, FeaturesAreDestroyedNewestFirst) {
  Witness w;
  {
    Harness h(false);
    h.client.install<Mortal<1>>().witness = &w;
    h.client.install<Mortal<2>>().witness = &w;
    h.client.install<Mortal<3>>().witness = &w;
  }
  EXPECT_EQ(w.lines, (std::vector<std::string>{"3 gone, 1 found", "2 gone, 1 found", "1 gone, 1 gone"}));
}

}  // namespace
}  // namespace pilgrim
