// The warning the screens show when the records cannot be kept or read: told once per run, after
// a play's end (ShowPlayEnd) or on the music select screen, and the game plays on.
#pragma once

#include "game/records/sqlite_db.h"

struct Session;

inline constexpr const char* RecordsWarning = "記録を保存できません。";

// RecordsWarning, then the reason on its own line.
void ShowRecordsWarning(Session& session, const records::DbError& error);
