#pragma once
// Which setting an option list edits.
enum class TableMode { updateFreq, denomination, fontMode, applePencilOption };
