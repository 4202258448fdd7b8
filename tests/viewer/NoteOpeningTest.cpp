/*
 * Checks AudioNoteToOpen, which takes a note's path and the log's folder and returns the canonical
 * path to open, or an empty string when the note must not be opened. The first test varies the
 * name's extension, the file's leading bytes, the folder it lies in and empty arguments. The
 * second puts symlinks into the log folder that point at a file outside it or at a file with
 * another extension, so a link is judged by its target. Each case writes its file with PutFile
 * into the fresh temporary tree that Folders builds.
 */
#include "viewer/NoteOpening.h"

#include "recording/RecordingTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace dz;
using dz::test::TempDir;
using dz::test::Wav8;

namespace {

// Gives each test its own temporary tree with a log folder and a sibling folder outside it.
struct Folders {
    TempDir dir;
    Folders() {
        std::filesystem::create_directories(dir.file("log"));
        std::filesystem::create_directories(dir.file("other"));
    }
    // Every call here passes the folder with a trailing slash.
    std::string LogFolder() const { return dir.file("log") + "/"; }
};

} // namespace

TEST(NoteOpening, OnlyWavFilesOfTheLogFolderThatAreRiffWave) {
    Folders f;
    const std::string wav = Wav8({1, 2, 3, 4});
    const std::string ok = PutFile(f.dir, "log/note.wav", wav);
    EXPECT_EQ(AudioNoteToOpen(ok, f.LogFolder()), std::filesystem::canonical(ok).string());
    // Upper-case names and extensions are still accepted.
    EXPECT_NE(AudioNoteToOpen(PutFile(f.dir, "log/NOTE2.WAV", wav), f.LogFolder()), "");
    // A sound file under another name would start whatever the system runs for that name.
    EXPECT_EQ(AudioNoteToOpen(PutFile(f.dir, "log/note.bat", wav), f.LogFolder()), "");
    EXPECT_EQ(AudioNoteToOpen(PutFile(f.dir, "log/notewav", wav), f.LogFolder()), "");
    EXPECT_EQ(AudioNoteToOpen(PutFile(f.dir, "log/.wav", wav), f.LogFolder()), "");
    // Not a RIFF/WAVE file (any more).
    EXPECT_EQ(AudioNoteToOpen(PutFile(f.dir, "log/fake.wav", "#!/bin/sh\necho hi\n"), f.LogFolder()), "");
    // Starts like a RIFF file but ends after four bytes, so it is refused too.
    EXPECT_EQ(AudioNoteToOpen(PutFile(f.dir, "log/short.wav", "RIFF"), f.LogFolder()), "");
    // Outside the log's folder, missing, or no folder known.
    EXPECT_EQ(AudioNoteToOpen(PutFile(f.dir, "other/note.wav", wav), f.LogFolder()), "");
    EXPECT_EQ(AudioNoteToOpen(f.dir.file("log/missing.wav"), f.LogFolder()), "");
    EXPECT_EQ(AudioNoteToOpen(ok, ""), "");
    EXPECT_EQ(AudioNoteToOpen("", f.LogFolder()), "");
}

TEST(NoteOpening, LinksAreJudgedByWhatTheyLeadTo) {
    Folders f;
    const std::string wav = Wav8({1, 2, 3, 4});
    PutFile(f.dir, "other/target.wav", wav);
    PutFile(f.dir, "log/script.sh", wav);
    std::filesystem::create_symlink(f.dir.file("other/target.wav"), f.dir.file("log/away.wav"));
    std::filesystem::create_symlink(f.dir.file("log/script.sh"), f.dir.file("log/disguised.wav"));
    EXPECT_EQ(AudioNoteToOpen(f.dir.file("log/away.wav"), f.LogFolder()), "");
    EXPECT_EQ(AudioNoteToOpen(f.dir.file("log/disguised.wav"), f.LogFolder()), "");
}
