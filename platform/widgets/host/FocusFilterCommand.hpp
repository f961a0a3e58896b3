#pragma once
// varnel-widget-host focus-filter: the app's focus filter from the command line, through the
// configuration extension (which knows the filter's definitions and keeps the file the app reads).
//   focus-filter                                  the filter's title and summary
//   focus-filter set theme|from|to [VALUE] [--search TEXT]
//                                                 without VALUE: the choices; VALUE: a theme or a
//                                                 currency by name or code, a currency also by
//                                                 search text; "none" unsets a currency
//   focus-filter clear                            removes the filter
#include <string>
#include <vector>

#include "platform/widgets/WidgetExtensionClient.hpp"

namespace widgets {

// The exit status: 0, 1 when the extension or the filter fails, 64 for a bad command line.
int focusFilterCommand(const WidgetExtensionClient& client, const std::vector<std::string>& args);

} // namespace widgets
