#pragma once
// Outcomes of the scanner's camera set-up and of its last recognition.
enum class SessionSetupResult { success = 0, notAuthorized = 1, configurationFailed = 2 };
enum class DetectionStatus { success = 0, detecting = 1, failed = 2 };
