#pragma once
// The order in which the main window lists the crops: the catalogue file's, or by level, name
// or price.

enum class TSortOrder { File, Level, Name, Cost };
