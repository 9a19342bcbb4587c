// The header of the worked example stage (tests/data/library/night.sdt and the line the stage
// and library tests build from it), written out once for every test that expects it read back.
#pragma once

#include "stage/stage_text.h"

inline const stage::StageHeader WorkedStageHeader{.stageName = "Night Train",
                                                  .subTitle = "Remix",
                                                  .genre = "Techno",
                                                  .artist = "NoName",
                                                  .musicFile = "night.mid",
                                                  .bgFile = "nightbg.png",
                                                  .objFile = "ball.png",
                                                  .titleBpm = "140",
                                                  .level = 3};
