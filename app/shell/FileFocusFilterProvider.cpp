/*
 * Makes the file-backed reader the process's focus filter provider.
 */
#include "app/shell/FileFocusFilterProvider.hpp"

std::shared_ptr<FocusFilterProvider> FocusFilterProvider::makeShared() {
    return std::make_shared<FileFocusFilterProvider>();
}
