/*
 * Builds an error's texts: localizedDescription puts only the fixed labels through the string
 * table, never the payload.
 */
#include "packages/rates/KTForexError.hpp"

#include "platform/foundation/StringTable.hpp"

std::string KTForexError::localizedDescription() const {
    using foundation::T;
    switch (kind_) {
    case Kind::serverError:
        return T("Server Error") + " - " + text_;
    case Kind::objectSerialization:
        return T("Error encoding exchange data for plist") + " - " + text_;
    case Kind::other:
        return text_;
    case Kind::dateError:
        return T("Date Error");
    case Kind::noInternet:
        return T("No Internet Connection");
    }
    return text_;
}

std::string KTForexError::genericDescription() const {
    // Cases are numbered from 0 in the order Kind declares them, so dateError gives 3 and
    // reordering Kind changes this text.
    return "The operation couldn\u2019t be completed. (KTForex.KTForexError error " +
           std::to_string(static_cast<int>(kind_)) + ".)";
}
