// The command line's uses of the stored plays, none of which writes the records: `--records
// --weak STAGE` (the weak spots of a stage file), `--export-replay` (the best play's key file)
// and the look-up before `--replay-best` opens its window.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "game/records/record_book.h"
#include "game/records/records_report.h"

// The records' identity of a stage file (its plain or scrambled form), or why there is none.
struct StageFileIdentity {
    std::optional<std::string> id;
    std::string whyNone;
};
StageFileIdentity IdentityOfStageFile(const std::string& file);

// The best replay of a stage file in a mode, read without writing; the error names why there is
// none ("no replay ...", "cannot read ...") in a line for the terminal.
struct CommandLineReplay {
    std::optional<records::BestReplay> replay;
    std::string whyNone;
};
CommandLineReplay FindBestReplay(const std::optional<std::string>& recordsPath,
                                 const std::string& stageFile, records::RecordedMode mode);

// `tovar_orb --records --weak STAGE`; the answer is the exit status (records::
// NoRecordsExitStatus when there are none or they cannot be read).
int PrintWeakSpots(const std::optional<std::string>& recordsPath, const std::string& stageFile,
                   std::FILE* out, std::FILE* err);

// `tovar_orb --export-replay STAGE [--mode] [FILE]`: the key file onto `out` when no file is
// named, else written whole beside FILE and renamed over it (a failed write leaves FILE as it
// was); the answer is the exit status.
int ExportBestReplay(const std::optional<std::string>& recordsPath, const std::string& stageFile,
                     records::RecordedMode mode, const std::optional<std::string>& outputFile,
                     std::FILE* out, std::FILE* err);
