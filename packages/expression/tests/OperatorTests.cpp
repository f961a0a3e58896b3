/*
 * Checks how an operator set gives its members precedence levels, finds them by spelling and
 * changes when operators, spellings or the percent mode change. Levels are stored in the operator
 * objects, which the set shares with its callers, so a move inside the set is visible through
 * pointers taken earlier. The helpers turn sets and lookups into plain names and numbers that can
 * be compared whole. Within a test the steps build on each other, so inserting one earlier can
 * shift the numbers expected later.
 */
#include <gtest/gtest.h>

#include <map>

#include "packages/expression/OperatorSet.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using Arity = Operator::Arity;
using Associativity = Operator::Associativity;

// Function name -> precedences of the set's operators with that name, in list order.
std::map<std::string, std::vector<int>> levels(const OperatorSet& set) {
    std::map<std::string, std::vector<int>> out;
    // One name can hold several levels, as add does for plain addition and for fractions. An
    // operator without a level shows as -1.
    for (const auto& op : set.operators())
        out[op->function()].push_back(op->precedence().value_or(-1));
    return out;
}

// Gives entries such as "add/6" in the order of the lookup, so a comparison also checks that
// order.
std::vector<std::string> functions(const std::vector<std::shared_ptr<Operator>>& ops) {
    std::vector<std::string> out;
    for (const auto& op : ops)
        out.push_back(op->function() + "/" + std::to_string(op->precedence().value_or(-1)));
    return out;
}

void expectSpecialsFollowMembers(const OperatorSet& set) {
    const auto& ops = set.operators();
    // The search compares pointers, not operators. The special operators must be the very objects
    // in the list, or they would miss later level changes, and the two equal add operators could
    // be mistaken for each other.
    for (const auto* special : {&set.addFractionOperator(), &set.multiplyOperator(),
                                &set.implicitMultiplyOperator(), &set.powerOperator()}) {
        EXPECT_NE(std::find(ops.begin(), ops.end(), *special), ops.end()) << (*special)->description();
    }
}

TEST(OperatorSetTest, PrecedenceTableInEachPercentMode) {
    struct Case {
        const char* name;
        std::shared_ptr<OperatorSet> set;
        std::map<std::string, std::vector<int>> expected;
        int fraction, multiply, implicit, power;
    };
    // Switching takes "mod" away but leaves its level 9 empty, so the levels above do not move
    // down. Power stays at 13 here, while a set built in percent mode has it at 12.
    auto switched = std::make_shared<OperatorSet>(true);
    switched->setInterpretsPercentSignAsModulo(false); // what the converter does to the shared set

    // These levels lie at or below implicitMultiply at 8. The modulo level goes in above that, so
    // they are the same in all three cases.
    const std::map<std::string, std::vector<int>> common = {
        {"l_or", {1}}, {"l_and", {2}},    {"l_eq", {3}},   {"l_neq", {3}},    {"l_lt", {3}},
        {"l_gt", {3}}, {"l_ltoe", {3}},   {"l_gtoe", {3}}, {"subtract", {6}}, {"or", {6}},
        {"xor", {6}},  {"multiply", {7}}, {"divide", {7}}, {"and", {7}},      {"implicitMultiply", {8}}};
    // The extra entries replace or join the common ones. add is among them because its fraction
    // level depends on the mode, although its plain level stays at 6.
    auto with = [&](std::map<std::string, std::vector<int>> extra) {
        auto out = common;
        for (auto& [k, v] : extra)
            out[k] = v;
        return out;
    };
    // In modulo mode "mod" has level 9 to itself, which lifts the shifts to 10 and all that
    // follows. In percent mode "percent" shares the level of the factorials and needs no new one.
    std::vector<Case> cases = {
        {"new modulo set", std::make_shared<OperatorSet>(true),
         with({{"add", {6, 14}},
               {"mod", {9}},
               {"lshift", {10}},
               {"rshift", {10}},
               {"not", {11}},
               {"negate", {11}},
               {"positive", {11}},
               {"sqrt", {11}},
               {"cuberoot", {11}},
               {"l_not", {11}},
               {"factorial2", {12}},
               {"factorial", {12}},
               {"dtor", {12}},
               {"pow", {13}},
               {"open_paren", {15}},
               {"close_paren", {15}},
               {"comma", {16}}}),
         14, 7, 8, 13},
        {"new percent set", std::make_shared<OperatorSet>(false),
         with({{"add", {6, 13}},
               {"lshift", {9}},
               {"rshift", {9}},
               {"not", {10}},
               {"negate", {10}},
               {"positive", {10}},
               {"sqrt", {10}},
               {"cuberoot", {10}},
               {"l_not", {10}},
               {"factorial2", {11}},
               {"factorial", {11}},
               {"dtor", {11}},
               {"percent", {11}},
               {"pow", {12}},
               {"open_paren", {14}},
               {"close_paren", {14}},
               {"comma", {15}}}),
         13, 7, 8, 12},
        {"modulo set switched to percent", switched,
         with({{"add", {6, 14}},
               {"lshift", {10}},
               {"rshift", {10}},
               {"not", {11}},
               {"negate", {11}},
               {"positive", {11}},
               {"sqrt", {11}},
               {"cuberoot", {11}},
               {"l_not", {11}},
               {"factorial2", {12}},
               {"factorial", {12}},
               {"dtor", {12}},
               {"percent", {12}},
               {"pow", {13}},
               {"open_paren", {15}},
               {"close_paren", {15}},
               {"comma", {16}}}),
         14, 7, 8, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There are 32 different names, add is there twice, and just one of "mod" and "percent" is
        // present at a time.
        EXPECT_EQ(c.set->operators().size(), 33u);
        EXPECT_EQ(levels(*c.set), c.expected);
        EXPECT_EQ(c.set->addFractionOperator()->precedence(), c.fraction);
        EXPECT_EQ(c.set->multiplyOperator()->precedence(), c.multiply);
        EXPECT_EQ(c.set->implicitMultiplyOperator()->precedence(), c.implicit);
        EXPECT_EQ(c.set->powerOperator()->precedence(), c.power);
        EXPECT_EQ(c.set->powerOperator()->function(), "pow");
        EXPECT_EQ(c.set->addFractionOperator()->function(), "add");
        EXPECT_EQ(c.set->implicitMultiplyOperator()->function(), "implicitMultiply");
        expectSpecialsFollowMembers(*c.set);
    }
    // The percent operator joins last.
    EXPECT_EQ(cases[0].set->operators().back()->function(), "mod");
    EXPECT_EQ(cases[1].set->operators().back()->function(), "percent");
}

TEST(OperatorSetTest, PercentModeWritesAndTheSharedSet) {
    OperatorSet set(true);
    const auto before = levels(set);
    set.setInterpretsPercentSignAsModulo(true); // the current value: nothing changes
    EXPECT_EQ(levels(set), before);

    // Each return to modulo opens a new level at 9 even though the old one stands empty. Power
    // therefore goes from 13 to 14, and the fraction add from 14 to 15. The numbers drift with
    // repeated switches, while the order of the operators holds.
    set.setInterpretsPercentSignAsModulo(false);
    set.setInterpretsPercentSignAsModulo(true);
    // Every level above implicitMultiply is one higher than after the first switch to modulo ("%" itself
    // goes back directly above implicitMultiply).
    for (const auto& [function, precedences] : levels(set)) {
        // "mod" is back at 9, its first level, so the rule for the others would wrongly expect 10.
        if (function == "mod") continue;
        for (std::size_t k = 0; k < precedences.size(); ++k) {
            const int first = before.at(function)[k];
            EXPECT_EQ(precedences[k], first > 8 ? first + 1 : first) << function;
        }
    }
    // The operator of the former mode must be gone, or "%" would have two meanings.
    EXPECT_EQ(set.operatorForToken("%").size(), 1u);
    EXPECT_EQ(set.operatorForToken("%").front()->function(), "mod");

    auto shared = OperatorSet::defaultSet();
    // Repeated calls hand out the same object, which is why a mode change reaches all users of the
    // default set.
    EXPECT_EQ(shared, OperatorSet::defaultSet());
    shared->setInterpretsPercentSignAsModulo(false);
    const auto percent = shared->operatorForToken("%");
    ASSERT_EQ(percent.size(), 1u);
    EXPECT_EQ(percent.front()->function(), "percent");
    // Compared with the factorial and not with a fixed number, since earlier switches of the
    // shared set may have raised its levels.
    EXPECT_EQ(percent.front()->precedence(),
              shared->operatorForToken("!", Arity::unary, Associativity::left).front()->precedence());
}

TEST(OperatorSetTest, OperatorForToken) {
    OperatorSet set(false);
    // One spelling can belong to several operators, and the lookup returns them all: addition, the
    // prefix plus and the fraction add. Arity and associativity narrow the choice.
    EXPECT_EQ(functions(set.operatorForToken("+")),
              (std::vector<std::string>{"add/6", "positive/10", "add/13"}));
    EXPECT_EQ(functions(set.operatorForToken("-")), (std::vector<std::string>{"subtract/6", "negate/10"}));
    // The mathematical minus sign is a second spelling of the same operators as the hyphen.
    EXPECT_EQ(functions(set.operatorForToken("\u2212", Arity::unary)),
              (std::vector<std::string>{"negate/10"}));
    // Both products are binary, left-associative and spelled "*", so even a full filter leaves
    // two, with the looser one first.
    EXPECT_EQ(functions(set.operatorForToken("*", Arity::binary, Associativity::left)),
              (std::vector<std::string>{"multiply/7", "implicitMultiply/8"}));
    EXPECT_EQ(functions(set.operatorForToken("!")), (std::vector<std::string>{"l_not/10", "factorial/11"}));
    EXPECT_EQ(functions(set.operatorForToken("%")), (std::vector<std::string>{"percent/11"}));
    EXPECT_TRUE(set.operatorForToken("AND").empty());
    EXPECT_TRUE(set.operatorForToken("and").empty()); // a function name is no spelling
}

TEST(OperatorSetTest, AddOperatorPlacesMergesAndRefuses) {
    // Captures the log lines so that the refused operator further down can be checked by its
    // message.
    varnel_testing::ConsoleCapture console;
    OperatorSet set(false);
    // A separate object that serves as a reference: the set finds its own member by equality, so
    // this one needs no level.
    const Operator power(BuiltInOperator::power);

    // lessThan: takes the existing level, which moves up with everything above it.
    auto below = Operator::make("below", Arity::binary, Associativity::left, {"@<"});
    // Power stood at 12, so the new operator takes 12, power moves to 13 and the fraction add from
    // 13 to 14. The factorial at 11 lies below and does not move.
    set.addOperator(below, OperatorSet::Relation::lessThan, power);
    EXPECT_EQ(below->precedence(), 12);
    EXPECT_EQ(set.powerOperator()->precedence(), 13);
    EXPECT_EQ(set.addFractionOperator()->precedence(), 14);
    EXPECT_EQ(set.operatorForToken("!", Arity::unary, Associativity::left).front()->precedence(), 11);

    // greaterThan: the level directly above the existing one.
    auto above = Operator::make("above", Arity::binary, Associativity::left, {"@>"});
    // Multiply stays at 7 and the new operator gets level 8 to itself, which pushes
    // implicitMultiply from 8 to 9 and lifts everything above it.
    set.addOperator(above, OperatorSet::Relation::greaterThan, Operator(BuiltInOperator::multiply));
    EXPECT_EQ(above->precedence(), 8);
    EXPECT_EQ(set.implicitMultiplyOperator()->precedence(), 9);
    EXPECT_EQ(set.multiplyOperator()->precedence(), 7);
    EXPECT_EQ(set.operators().size(), 35u);
    EXPECT_TRUE(set.knownTokens().count("@>"));

    // An operator equal to a member only lends it its spellings.
    set.addOperator(Operator::make("factorial", Arity::unary, Associativity::left, {"fact!"}),
                    OperatorSet::Relation::lessThan, Operator(BuiltInOperator::add));
    EXPECT_EQ(set.operators().size(), 35u);
    EXPECT_EQ(functions(set.operatorForToken("fact!")), (std::vector<std::string>{"factorial/12"}));
    EXPECT_EQ(set.operatorForToken("+").front()->precedence(), 6);

    // Conflicting spellings: a log line and no change.
    const auto beforeConflict = levels(set);
    // The spelling "%" belongs to percent. "mod" is free as a spelling, but one conflict refuses
    // the whole operator, and the message lists the conflicting spelling alone.
    set.addOperator(Operator::make("modulus", Arity::binary, Associativity::left, {"%", "mod"}),
                    OperatorSet::Relation::lessThan, power);
    EXPECT_EQ(levels(set), beforeConflict);
    EXPECT_EQ(console.lines(),
              (std::vector<std::string>{"cannot add operator with conflicting tokens: [\"%\"]"}));

    // An existing operator the set does not hold: nothing happens.
    set.addOperator(Operator::make("x", Arity::binary, Associativity::left, {"@x"}),
                    OperatorSet::Relation::equalTo,
                    Operator("nothing", Arity::binary, Associativity::left, {}));
    EXPECT_EQ(set.operators().size(), 35u);
}

TEST(OperatorSetTest, AddTokensAndTheCachedTokenSet) {
    OperatorSet set(false);
    // The returned pointer is a snapshot: it stays usable after the set changes and can be
    // compared with later ones.
    const auto cached = set.operatorTokenSet();
    EXPECT_EQ(cached, set.operatorTokenSet()); // kept while nothing changes
    EXPECT_TRUE(cached->tokens.count("\u00F7"));
    EXPECT_TRUE(cached->characters.count("*"));
    // The prefix test tells a reader of tokens whether taking one more character can still lead to
    // an operator: "**" can, "***" cannot.
    EXPECT_TRUE(cached->anyTokenBeginsWith("*") && cached->anyTokenBeginsWith("**") &&
                !cached->anyTokenBeginsWith("***"));

    // New spellings are lowercased before they are stored, so "PLUS" becomes "plus". The "+" is
    // already there and changes nothing.
    set.addTokens({"PLUS", "-", "+"}, Operator(BuiltInOperator::add));
    const auto add = set.operatorForToken("plus");
    ASSERT_EQ(add.size(), 1u); // both add operators are equal; the first one gets the spelling
    EXPECT_EQ(add[0]->tokens(), (std::set<std::string>{"+", "plus"}));
    EXPECT_EQ(add[0]->precedence(), 6);
    // The second add must stay without the new spelling, or "plus" would find two operators.
    EXPECT_EQ(set.addFractionOperator()->tokens(), (std::set<std::string>{"+"}));
    EXPECT_EQ(set.operatorForToken("-").size(), 2u); // "-" already carried elsewhere: not added
    // The lookup itself does not fold case, so a caller has to pass the spelling in lower case.
    EXPECT_TRUE(set.operatorForToken("PLUS").empty());

    const auto rebuilt = set.operatorTokenSet();
    // Adding a spelling drops the cached set, and the next request builds a new object with the
    // new spelling and its characters.
    EXPECT_NE(rebuilt, cached);
    EXPECT_TRUE(rebuilt->tokens.count("plus"));
    EXPECT_TRUE(rebuilt->characters.count("p"));

    // An operator the set does not hold has nowhere to put the spelling, so the call has no
    // effect.
    set.addTokens({"times"}, Operator("nothing", Arity::binary, Associativity::left, {}));
    EXPECT_TRUE(set.operatorForToken("times").empty());
}

TEST(OperatorTest, BuiltInOperatorsEqualityAndDescription) {
    EXPECT_EQ(builtin_operator::allCases().size(), 33u);
    // The raw name must lead back to the same operator, which also rules out two built-in
    // operators sharing one name.
    for (BuiltInOperator op : builtin_operator::allCases())
        EXPECT_EQ(builtin_operator::fromRawValue(rawValue(op)), op) << rawValue(op);
    EXPECT_EQ(rawValue(BuiltInOperator::doubleFactorial), "factorial2");
    EXPECT_EQ(rawValue(BuiltInOperator::unaryPlus), "positive");
    // Raw names are matched with their case.
    EXPECT_FALSE(builtin_operator::fromRawValue("Add").has_value());

    EXPECT_EQ(Operator(BuiltInOperator::add), Operator(BuiltInOperator::add));
    // Spellings play no part in equality, so "x" and the built-in spellings compare equal. This is
    // what lets a plain Operator pick out a member of a set.
    EXPECT_EQ(Operator(BuiltInOperator::multiply),
              Operator("multiply", Arity::binary, Associativity::left, {"x"}));
    // Both are spelled with a minus, but function and arity differ.
    EXPECT_FALSE(Operator(BuiltInOperator::minus) == Operator(BuiltInOperator::unaryMinus));
    EXPECT_EQ(Operator(BuiltInOperator::power).associativity(), Associativity::left);
    // Levels are given out by a set, so an operator made on its own prints its precedence as
    // unknown. Unary with left associativity is the form written after its operand.
    EXPECT_EQ(Operator(BuiltInOperator::percent).description(),
              "{[%] -> percent(), Unary Left, precedence: UNKNOWN}");

    OperatorSet set(false);
    // Taken from a set, the operator prints its level. The spellings come out in the order of a
    // std::set, by bytes, so the hyphen precedes the longer minus sign.
    EXPECT_EQ(set.operatorForToken("-", Arity::binary).front()->description(),
              "{[-, \u2212] -> subtract(), Binary Left, precedence: 6}");
}

} // namespace
