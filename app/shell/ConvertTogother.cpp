/*
 * Supplies the localised title and generic kind the group activity is offered with.
 */
#include "app/shell/ConvertTogother.hpp"

#include "platform/foundation/StringTable.hpp"

connectivity::GroupActivityMetadata ConvertTogother::metadata() {
    return {foundation::T("Convert Together"), connectivity::GroupActivityMetadata::Kind::generic};
}
