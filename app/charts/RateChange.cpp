/*
 * A missing rate is shown as 0 and so gets the up arrow, while a negative one keeps its minus sign
 * beside the down arrow: -3 reads "-3%".
 */
#include "app/charts/RateChange.hpp"

#include <string>

#include "platform/declarative/Image.hpp"
#include "platform/declarative/ImageView.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

AnyView rateChangeRow(std::optional<int> rateValue) {
    int value = rateValue.value_or(0);
    const char* symbol = value >= 0 ? "arrow.up" : "arrow.down";
    return HStack({ImageView(Image::systemName(symbol)), Text::verbatim(std::to_string(value) + "%")});
}
