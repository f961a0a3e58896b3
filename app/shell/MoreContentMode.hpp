#pragma once
// The two modes of the more-content screen: the ways to bookmark the current conversion, and the
// other screens of the app. Raw values 0 and 1.
enum class currentMode { bookmark = 0, openWindow = 1 };
