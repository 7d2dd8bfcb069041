// Open list: the pick rule depends on insertion order, and gaps left by taken entries never change a
// pick, whatever the mix of appends, cost updates and takes.
#include "game/board/open_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "game/board/node.hpp"

namespace {

using game::Node;
using game::OpenList;

struct Costs {
    int f, h;
};

TEST(OpenListTest, PickDependsOnInsertionOrder) {
    // A(10, 5), B(10, 4), C(8, 4): in the order A B C the scan keeps B, in A C B it keeps C.
    const Costs costs[] = {{10, 5}, {10, 4}, {8, 4}};
    struct Case {
        std::vector<int> order;
        int picked;
    };
    const Case cases[] = {{{0, 1, 2}, 1}, {{0, 2, 1}, 2}, {{2, 0, 1}, 2}, {{1, 2, 0}, 1}, {{0}, 0}};
    std::vector<Node> nodes;
    for (int k = 0; k < 3; ++k)
        nodes.emplace_back(true, engine::Vec3(0.0f), k, 0, nullptr);
    for (const auto& c : cases) {
        OpenList list;
        list.Reset(3);
        for (int k : c.order)
            list.Append(static_cast<std::size_t>(k), &nodes[k], costs[k].f, costs[k].h);
        EXPECT_EQ(list.TakeBest(), &nodes[c.picked]) << "order starting " << c.order[0];
        EXPECT_FALSE(list.Contains(static_cast<std::size_t>(c.picked)));
    }
}

TEST(OpenListTest, BehavesLikeAPlainListUnderRandomUse) {
    constexpr int kNodes = 200;
    std::vector<Node> nodes;
    for (int k = 0; k < kNodes; ++k)
        nodes.emplace_back(true, engine::Vec3(0.0f), k, 0, nullptr);
    std::mt19937 rng(7);
    OpenList list;
    for (int round = 0; round < 50; ++round) {
        list.Reset(kNodes);
        std::vector<std::pair<int, Costs>> plain;  // id and costs, in list order
        for (int step = 0; step < 2000; ++step) {
            const int action = static_cast<int>(rng() % 3);
            const int id = static_cast<int>(rng() % kNodes);
            const Costs c{static_cast<int>(rng() % 40), static_cast<int>(rng() % 20)};
            auto it = std::find_if(plain.begin(), plain.end(), [&](const auto& e) { return e.first == id; });
            ASSERT_EQ(list.Contains(static_cast<std::size_t>(id)), it != plain.end());
            if (action == 0 && it == plain.end()) {
                list.Append(static_cast<std::size_t>(id), &nodes[id], c.f, c.h);
                plain.emplace_back(id, c);
            } else if (action == 1 && it != plain.end()) {
                list.UpdateCosts(static_cast<std::size_t>(id), c.f, c.h);
                it->second = c;
            } else if (action == 2 && !plain.empty()) {
                std::size_t pick = 0;
                for (std::size_t i = 1; i < plain.size(); ++i) {
                    if (plain[i].second.f <= plain[pick].second.f && plain[i].second.h < plain[pick].second.h)
                        pick = i;
                }
                ASSERT_EQ(list.TakeBest(), &nodes[plain[pick].first])
                    << "round " << round << " step " << step;
                plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(pick));
            }
            ASSERT_EQ(list.empty(), plain.empty());
        }
    }
}

TEST(OpenListTest, BehavesLikeAPlainListWhenLongAndTakenFromTheEnd) {
    // Lists of several blocks of entries whose later entries keep winning, as in a search: picks come
    // from the end, and new entries keep landing where the end was taken back.
    constexpr int kNodes = 1200;
    std::vector<Node> nodes;
    for (int k = 0; k < kNodes; ++k)
        nodes.emplace_back(true, engine::Vec3(0.0f), k, 0, nullptr);
    std::mt19937 rng(11);
    OpenList list;
    int fromEnd = 0;
    for (int round = 0; round < 12; ++round) {
        list.Reset(kNodes);
        std::vector<std::pair<int, Costs>> plain;  // id and costs, in list order
        std::vector<int> free;                     // ids not in the list
        for (int k = 0; k < kNodes; ++k)
            free.push_back(k);
        std::shuffle(free.begin(), free.end(), rng);
        for (int step = 0; step < 3000; ++step) {
            // The costs of new entries fall as the round goes on, with noise.
            const int level = 4000 - step;
            const int action = step < 400 ? 0 : static_cast<int>(rng() % 10);
            if (action < 5 && !free.empty()) {
                const int id = free.back();
                free.pop_back();
                const Costs c{level + static_cast<int>(rng() % 60), level / 2 + static_cast<int>(rng() % 40)};
                list.Append(static_cast<std::size_t>(id), &nodes[id], c.f, c.h);
                plain.emplace_back(id, c);
            } else if (action < 6 && !plain.empty()) {
                auto& e = plain[rng() % plain.size()];
                e.second.f -= static_cast<int>(rng() % 30);  // lower costs, as a better way gives
                list.UpdateCosts(static_cast<std::size_t>(e.first), e.second.f, e.second.h);
            } else if (!plain.empty()) {
                std::size_t pick = 0;
                for (std::size_t i = 1; i < plain.size(); ++i) {
                    if (plain[i].second.f <= plain[pick].second.f && plain[i].second.h < plain[pick].second.h)
                        pick = i;
                }
                fromEnd += pick + 1 == plain.size();
                ASSERT_EQ(list.TakeBest(), &nodes[plain[pick].first])
                    << "round " << round << " step " << step;
                free.push_back(plain[pick].first);
                plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(pick));
            }
            ASSERT_EQ(list.empty(), plain.empty());
        }
    }
    EXPECT_GT(fromEnd, 2000) << "most picks should come from the end";
}

TEST(OpenListTest, RivalSearchSeesEntriesAddedWhereTheEndWasTakenBack) {
    // The rival search skips blocks of entries by cost bounds made when it passed them. Here the end of
    // the list is taken back into a block that has bounds, a cheaper entry lands there, and a new
    // search for the head's rivals must still find it.
    constexpr int kNodes = 200, kFirst = 130;
    std::vector<Node> nodes;
    for (int k = 0; k < kNodes; ++k)
        nodes.emplace_back(true, engine::Vec3(0.0f), k, 0, nullptr);
    OpenList list;
    list.Reset(kNodes);
    for (int k = 0; k < kFirst; ++k)
        list.Append(static_cast<std::size_t>(k), &nodes[k], 100, 50);  // equal: none beats the head
    ASSERT_EQ(list.TakeBest(), &nodes[0]) << "the head, and a search for the new head's rivals";
    for (int k = kFirst - 1; k >= 127; --k) {
        // The last entry made the best, and taken: the end moves back over it.
        list.UpdateCosts(static_cast<std::size_t>(k), 100, 10);
        ASSERT_EQ(list.TakeBest(), &nodes[k]);
    }
    list.Append(150, &nodes[150], 90, 5);  // where entry 127 was
    list.UpdateCosts(1, 95, 8);            // the head's own costs: its rivals are searched again
    EXPECT_EQ(list.TakeBest(), &nodes[150]) << "(90, 5) beats the head (95, 8)";
    EXPECT_EQ(list.TakeBest(), &nodes[1]);
}

TEST(OpenListTest, CopiesAndRegrowthKeepTheirOwnEntries) {
    // The list works on raw views of its buffers: a copy must look at its own, and a list that takes
    // more appends than it has nodes (nodes appended again after they were taken) must grow them.
    constexpr int kNodes = 4;
    std::vector<Node> nodes;
    for (int k = 0; k < kNodes; ++k)
        nodes.emplace_back(true, engine::Vec3(0.0f), k, 0, nullptr);
    auto list = std::make_unique<OpenList>();
    list->Reset(kNodes);
    for (int round = 0; round < 40; ++round) {
        // Each round appends all four and takes all four: 160 appends into room for a few dozen.
        for (int k = 0; k < kNodes; ++k)
            list->Append(static_cast<std::size_t>(k), &nodes[k], 10, kNodes - k);
        for (int k = kNodes - 1; k >= 0; --k)
            ASSERT_EQ(list->TakeBest(), &nodes[k]) << "round " << round;
    }
    for (int k = 0; k < kNodes; ++k)
        list->Append(static_cast<std::size_t>(k), &nodes[k], 10, kNodes - k);
    OpenList copy = *list;
    OpenList assigned;
    assigned = *list;
    while (!list->empty())
        list->TakeBest();  // marks and gaps in the original's buffers only
    list.reset();          // and then the buffers are gone
    for (OpenList* other : {&copy, &assigned}) {
        for (int k = kNodes - 1; k >= 0; --k) {
            ASSERT_TRUE(other->Contains(static_cast<std::size_t>(k)));
            EXPECT_EQ(other->TakeBest(), &nodes[k]);
        }
        EXPECT_TRUE(other->empty());
    }
}

}  // namespace
