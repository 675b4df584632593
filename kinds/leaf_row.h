#pragma once
// Each family's classes take their numbers from a table of leaves, one row
// per class, found by the class's name while the program is compiled: a
// misspelt name does not compile.
#include <string_view>

template <typename Leaves>
consteval const auto& FindLeaf(const Leaves& leaves, std::string_view name) {
    for (const auto& leaf : leaves)
        if (name == leaf.name) return leaf;
    throw "no such leaf";
}
