// The state of the play in progress: clock, working lanes, tally and judgement flash.
// Reset by StartPlay; advanced by the play loop and the judgement.
#pragma once

struct PlayState {};
