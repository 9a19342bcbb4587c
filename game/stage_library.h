// The headers of every stage file in the stage folder, for the music select screen.
// Filled by ScanStageFolder at start-up and after the player picks another stage folder.
#pragma once

struct StageLibrary {};
