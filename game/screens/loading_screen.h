// The loading screen that stands while the stage folder is read: "NOW LOADING..." with the busy
// pointer. Run by start-up and by the music select screen after the player picked another
// folder.
#pragma once

#include <cstddef>
#include <string>

struct Session;

// Rebuilds the session's library from its stage folder (ReadStageLibrary) behind "NOW
// LOADING...", selects the first entry, and tells each file's problem in list order while the
// busy pointer still shows.
// A long scan also shows ScanProgressText in the top band and keeps the window answering.
void ScanStageFolder(Session& session);

// "SCANNING 640/10000": files read of the folder's stage files.
std::string ScanProgressText(std::size_t read, std::size_t total);

// The start of the message that says the stage folder of the last run is gone; the folder
// follows it, then FolderGoneMessageTail.
inline constexpr const char* FolderGoneMessageHead = "前回のステージフォルダ(";
inline constexpr const char* FolderGoneMessageTail =
    ")が見つかりません。\r標準のフォルダを開きます。";

// The stage folder chosen last (kept in the preferences) when it is still a folder, else the
// default one, with a warning naming the folder that is gone. The choice stays kept: a drive
// that is not mounted now may be back at the next start.
std::string StartingStageFolder(Session& session);
