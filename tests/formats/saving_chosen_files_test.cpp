// Every writer saves the file the user chose as other programs do: a read-only file is
// refused and kept, a link leads to the file it names and stays a link, the set-id bits
// are not carried onto new content, and the new content is on the disk before it takes
// the old file's place.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Model3dsFile.h"
#include "PnmFiles.h"
#include "chunk_bytes.h"
#include "file_sync_journal.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

bool save3ds(const char* path) {
    ScopedRecord record;
    Model3dsFile writer;
    if (!writer.openOutput(path)) return false;
    const int saved = writer.save();
    return writer.closeOutput() && saved == 0;
}

bool savePgm(const char* path) {
    GreyImage image;
    allocGreyImage(&image, 2, 3);
    setMaxval(&image, 255);
    for (int i = 0; i < 6; ++i) image.pixels[i] = static_cast<unsigned char>(i);
    const int written = writePgm(&image, path);
    freeGreyImage(&image);
    return written == 0;
}

bool savePpm(const char* path) {
    ColourImage image;
    allocColourImage(&image, 2, 2);
    setMaxval(&image, 255);
    for (int i = 0; i < 4; ++i) image.red[i] = image.green[i] = image.blue[i] = static_cast<unsigned char>(i);
    const int written = writePpm(&image, path);
    freeColourImage(&image);
    return written == 0;
}

struct Writer {
    const char* name;
    const char* ending;
    bool (*save)(const char* path);
    const char* start;  // what the saved file begins with
};

const Writer kWriters[] = {{"model3ds", ".3ds", save3ds, "\x4D\x4D"},
                           {"pgm", ".pgm", savePgm, "P5\n"},
                           {"ppm", ".ppm", savePpm, "P6\n"}};

// Cases named by their writer, not by their bytes.
void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

mode_t modeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class SavingChosenFiles : public InScratchFolder, public ::testing::WithParamInterface<Writer> {
protected:
    std::string named(const std::string& stem) const { return stem + GetParam().ending; }
    bool save(const std::string& path) const { return GetParam().save(path.c_str()); }
    bool savedHere(const std::string& path) const { return readFile(path).rfind(GetParam().start, 0) == 0; }
};

// Whoever runs the program, root included: the platform writes no read-only file.
TEST_P(SavingChosenFiles, AReadOnlyFileIsRefusedAndKept) {
    for (mode_t mode : {0444, 0400, 0555}) {
        const std::string target = named("kept");
        writeFile(target, "the user's own");
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        EXPECT_FALSE(save(target)) << std::oct << mode;
        EXPECT_EQ(readFile(target), "the user's own") << std::oct << mode;
        EXPECT_EQ(modeOf(target), mode) << std::oct << mode;
        EXPECT_EQ(entries(), std::vector<std::string>{target}) << std::oct << mode;
        fs::remove(target);
    }
}

TEST_P(SavingChosenFiles, ALinkLeadsToTheFileItNamesAndStays) {
    fs::create_directory("kept");
    const std::string real = "kept/" + named("real");
    writeFile(real, "old");
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    fs::create_symlink(named("real"), "kept/" + named("near"));
    fs::create_symlink(real, named("far"));
    for (const std::string& link : {"kept/" + named("near"), named("far")}) {
        writeFile(real, "old");
        ASSERT_TRUE(save(link)) << link;
        EXPECT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_TRUE(savedHere(real)) << link;
        EXPECT_EQ(modeOf(real), 0640u) << link;
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{named("far"), "kept"}));
    std::vector<std::string> inKept;
    for (const auto& entry : fs::directory_iterator("kept")) inKept.push_back(entry.path().filename().string());
    std::sort(inKept.begin(), inKept.end());
    EXPECT_EQ(inKept, (std::vector<std::string>{named("near"), named("real")}));
}

TEST_P(SavingChosenFiles, TheReplacedFilesPermissionBitsAreKeptWithoutSetIds) {
    struct Case {
        mode_t before, after;
    };
    for (Case c : {Case{04750, 0750}, Case{02770, 0770}, Case{06755, 0755}, Case{0640, 0640}, Case{0604, 0604}}) {
        const std::string target = named("program");
        writeFile(target, "old");
        ASSERT_EQ(chmod(target.c_str(), c.before), 0);
        ASSERT_TRUE(save(target)) << std::oct << c.before;
        EXPECT_TRUE(savedHere(target)) << std::oct << c.before;
        EXPECT_EQ(modeOf(target), c.after) << std::oct << c.before;
    }
}

TEST_P(SavingChosenFiles, TheNewContentIsOnTheDiskBeforeItTakesThePlace) {
    writeFile(named("old"), "old");
    for (const std::string& target : {named("old"), named("new")}) {
        syncjournal::Journal journal;
        ASSERT_TRUE(save(target)) << target;
        EXPECT_EQ(syncjournal::whyNotSavedToLast(journal.entries(), target), "") << target;
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, SavingChosenFiles, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
