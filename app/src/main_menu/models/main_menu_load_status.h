#pragma once

// The outcome of loading the user or the growing areas of the main menu.
enum class MainMenuLoadStatus { success, serverUnavailable, failed };
