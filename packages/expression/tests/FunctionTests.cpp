/*
 * Pins the table of standard functions by size, by the position of a few entries and by its names,
 * then looks up each name in an evaluator.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/Function.hpp"
#include "packages/expression/Graphemes.hpp"

TEST(FunctionTest, StandardTableOrderAndNames) {
    const std::vector<Function>& table = Function::standardFunctions();
    // This must stop the test on failure, because the fixed indexes below would read past a
    // shorter table.
    ASSERT_EQ(table.size(), 96U);
    EXPECT_EQ(table.front().names(), std::set<std::string>{"add"});
    EXPECT_EQ(table[72].names(), std::set<std::string>{"rtod"});
    EXPECT_EQ(table[73].names(), (std::set<std::string>{"true", "yes"}));
    EXPECT_EQ(table.back().names(), (std::set<std::string>{"l_if", "if"}));
    std::set<std::string> names;
    std::set<std::string> folded;
    std::size_t count = 0;
    for (const Function& function : table) {
        for (const std::string& name : function.names()) {
            ++count;
            names.insert(name);
            folded.insert(expression_text::lowercased(name));
        }
    }
    // Equal counts for all names, distinct names and lowercased names prove that no two clash,
    // even when case is ignored. Registration would refuse a clash.
    EXPECT_EQ(count, 129U);
    EXPECT_EQ(names.size(), 129U);
    EXPECT_EQ(folded.size(), 129U);
    // Every name answers in a case-insensitive evaluator.
    const Evaluator evaluator(false);
    for (const std::string& name : names)
        EXPECT_NE(evaluator.functionSet()->evaluator(name), nullptr) << name;
}
