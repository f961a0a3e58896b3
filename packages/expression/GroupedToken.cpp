/*
 * Reads the payload of a token kind whichever alternative it holds; a getter that does not apply
 * yields zero or a static empty value, so its returned reference stays valid.
 */
#include "packages/expression/GroupedToken.hpp"

double GroupedToken::Kind::numberValue() const {
    const auto* number = std::get_if<Number>(&value_);
    return number != nullptr ? number->value : 0;
}

const std::string& GroupedToken::Kind::name() const {
    static const std::string none;
    if (const auto* variable = std::get_if<Variable>(&value_)) return variable->name;
    if (const auto* call = std::get_if<Call>(&value_)) return call->name;
    return none;
}

const std::shared_ptr<Operator>& GroupedToken::Kind::resolvedOperator() const {
    static const std::shared_ptr<Operator> none;
    const auto* item = std::get_if<OperatorItem>(&value_);
    return item != nullptr ? item->op : none;
}

const std::vector<GroupedToken>& GroupedToken::Kind::items() const {
    static const std::vector<GroupedToken> none;
    // A call without arguments also gives an empty list, so only kindCase() tells it from a
    // number.
    if (const auto* call = std::get_if<Call>(&value_)) return call->arguments;
    if (const auto* group = std::get_if<Group>(&value_)) return group->items;
    return none;
}
