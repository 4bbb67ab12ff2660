#pragma once
// Random three-character names (GBK) for the benchmarks: a common surname and two characters
// drawn from the boys' and girls' pools in turn, the same names on every run.
#include "numerology/pools.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> randomNames(size_t count) {
    using divuza::numerology::characterPool;
    using divuza::numerology::Pool;
    const char *surnames[] = {"李", "王", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
    const std::string_view pools[] = {characterPool(Pool::Boys), characterPool(Pool::Girls)};
    std::mt19937 rng(42);
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string_view pool = pools[i % 2];
        std::uniform_int_distribution<size_t> pick(0, pool.size() / 2 - 1);
        names.push_back(std::string(surnames[rng() % 10]) + std::string(pool.substr(2 * pick(rng), 2)) +
                        std::string(pool.substr(2 * pick(rng), 2)));
    }
    return names;
}
