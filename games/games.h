#pragma once

// The two games whose directories and extra config files the program keeps.
enum class GameDirectory { Quake2, Q3Test };
enum class GameConfig { Quake2, Q3Test };
