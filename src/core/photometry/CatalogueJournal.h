// The record that makes an import into the catalogue safe against a kill at any
// moment. An import replaces table files, descriptions and pictures and commits the
// rows of eight databases; files and rows cannot change in one step. So before it
// touches anything the import writes a record of every file it will place (the new
// file's temporary, the old file's backup) and of the mark its commit gives the
// catalogue. Whoever finds the record later (the next import, or the next opening of
// the catalogue) reads the mark: committed, the new files are completed and the
// backups removed; not committed, the old files are put back. Either way the rows and
// the files describe the same luminaires again and no temporary is left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvak {

struct JournalFile
{
    std::string target;
    std::string temporary; // the new file before it is placed
    std::string backup;    // the old file while the import runs
    bool hadOld = false;   // the target existed when the import began
};

struct ImportJournal
{
    std::uint32_t mark = 0; // the catalogue's mark once this import is committed
    std::vector<JournalFile> files;
};

// Holds the import lock of a catalogue directory (an advisory lock on the directory
// itself, so no lock file is left behind); released when destroyed or when the
// process ends, however it ends.
class CatalogueImportLock
{
public:
    CatalogueImportLock() = default;
    ~CatalogueImportLock();
    CatalogueImportLock(const CatalogueImportLock&) = delete;
    CatalogueImportLock& operator=(const CatalogueImportLock&) = delete;

    // `wait`: block until another import ends; otherwise false at once while one runs.
    bool acquire(const std::string& directory, bool wait, std::string& error);

private:
    int fd_ = -1;
};

// The record's path in the luminaires directory.
std::string importJournalPath(const std::string& matrices);

// Writes the record (atomically, synced) before anything is placed. False when a path
// cannot be recorded (a line break in it) or the record cannot be written.
bool writeImportJournal(const std::string& matrices, const ImportJournal& journal, std::string& error);

// The catalogue's commit mark (0 for a catalogue without one). Opens the eight table
// files for writing, so that SQLite rolls back what a killed commit left half done.
bool readCatalogueMark(const std::string& matrices, std::uint32_t& mark, std::string& error);

// A new mark, different from `current` and from 0.
std::uint32_t newCatalogueMark(std::uint32_t current);

// With the lock held: completes or undoes the import a record describes, if any, and
// removes the record, the leftovers of killed imports and saves (hidden ".name.XXXXXX",
// ".name.new-XXXXXXXX" and ".name.old-XXXXXXXX" files) in `directories` and in the
// folders the record names, and SQLite super-journals nobody needs any more.
bool recoverCatalogueImportLocked(const std::string& matrices, const std::vector<std::string>& directories,
                                  std::string& error);

// For readers of the catalogue: when a record of an import is there and no import is
// running, completes or undoes it. True when there was nothing to do. Cheap when no
// record exists.
bool completeInterruptedImport(const std::string& matrices, std::string& error);

} // namespace norvak
