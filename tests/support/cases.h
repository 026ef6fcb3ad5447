// Names for the cases of a table of test cases.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a table after its `name` (or, in the game's Spanish tables, `nombre`), for
// INSTANTIATE_TEST_SUITE_P.
struct ByName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    if constexpr (requires { info.param.name; }) {
      return std::string(info.param.name);
    } else {
      return std::string(info.param.nombre);
    }
  }
};
