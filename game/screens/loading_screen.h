// The loading screen that stands while the stage folder is read: "NOW LOADING..." with the busy
// pointer. Run by start-up and by the music select screen after the player picked another
// folder.
#pragma once

struct Session;

// Rebuilds the session's library from its stage folder (ReadStageLibrary) behind "NOW
// LOADING...", selects the first entry, and tells each file's problem in list order while the
// busy pointer still shows.
void ScanStageFolder(Session& session);
