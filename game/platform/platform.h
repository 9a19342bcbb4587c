// The one seam between the game and the machine, as the screens hold it: every concern of the
// platform in one object. Each concern is an interface of its own (clock, input, game window,
// text, dialogs, picture files, sound); code that needs only one takes that one. The real
// platform and the simulated one implement them all; platform_relay.h passes them on.
#pragma once

#include "game/platform/clock.h"
#include "game/platform/dialogs.h"
#include "game/platform/game_window.h"
#include "game/platform/input.h"
#include "game/platform/picture_files.h"
#include "game/platform/sound.h"
#include "game/platform/text_painter.h"

class Platform : public Clock,
                 public Input,
                 public GameWindow,
                 public TextPainter,
                 public Dialogs,
                 public PictureFiles,
                 public Sound {};
