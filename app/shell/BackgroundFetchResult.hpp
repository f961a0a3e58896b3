#pragma once
// What a handler of a remote notification tells the system it fetched.
enum class BackgroundFetchResult { newData = 0, noData = 1, failed = 2 };
